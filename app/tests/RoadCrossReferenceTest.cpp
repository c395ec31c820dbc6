// The road of a drawing's cross references: opening a drawing builds them
// from its pages, File > Remake Reference builds them again from the file,
// and closing the last window of a changed page whose save fails keeps the
// window and the change.
#include "app/MainFrame.h"
#include "app/tests/RoadSupport.h"
#include "document/DataContainer.h"
#include "document/LentraxDoc.h"
#include "document/MapIndex.h"
#include "outside/entcore/SymAttText.h"
#include "outside/entcore/Symbol.h"
#include "platform/core/files/File.h"
#include "platform/testing/ScriptedUser.h"
#include "platform/win/Menu.h"
#include "platform/win/WinApi.h"
#include "view/LentraxView.h"

#include <memory>

namespace {

constexpr UINT ID_ROAD_REMAKE_REFERENCE = 33606;

// Adds a coil symbol named name to page n of the drawing, past any program
// that holds the file shared.
void AddCoilToPage(const CString& path, short page, const wchar_t* name)
{
    KvRoadAddToPage(path, page, {KvRoadSymbol(CDoublePoint(500, 500), {{L"*CS", name}})});
}

// The pages the name map lists under a key, in its order.
std::vector<int> PagesOfKey(const CLentraxDoc& doc, const wchar_t* key)
{
    std::vector<int> pages;
    CObject* value = nullptr;
    if (doc.m_pRefNameMap == nullptr || !doc.m_pRefNameMap->Lookup(key, value) || value == nullptr)
        return pages;
    const CObList& refs = static_cast<CMapIndex*>(value)->m_RefList;
    for (POSITION pos = refs.GetHeadPosition(); pos;)
        pages.push_back(static_cast<CReference*>(refs.GetNext(pos))->Page);
    return pages;
}

class AppRoadCrossReference : public KvRoadProgramTest {
protected:
    KvRecordingFrameLink link;
    CScriptedUser user;
    KvScratchFolder dir;
    CString path;

    CLentraxView* Start()
    {
        path = KvMakeThreePageRoadDrawing(dir, "refs.pdn");
        AddCoilToPage(path, 2, L"K1");
        AddCoilToPage(path, 3, L"K1");
        link.reallyOpen = true;
        return StartProgram(path) ? ActiveView() : nullptr;
    }
};

}  // namespace

KV_ROAD_IN_BOTH_LANGUAGES(AppRoadCrossReference);

TEST_P(AppRoadCrossReference, OpeningBuildsTheReferencesAndTheFileMenuRemakesThem)
{
    CLentraxView* view = Start();
    ASSERT_NE(view, nullptr);
    CLentraxDoc* doc = view->GetDocument();
    EXPECT_EQ(PagesOfKey(*doc, L"K1"), (std::vector<int>{2, 3}));
    EXPECT_EQ(doc->m_PageTable.GetCount(), 3);

    // Another program changes page 1 behind the drawing's back.
    AddCoilToPage(path, 1, L"K1");
    EXPECT_EQ(PagesOfKey(*doc, L"K1"), (std::vector<int>{2, 3}));
    ASSERT_TRUE(KvMenuHoldsCommand(Frame()->GetMenu()->GetSafeHmenu(), ID_ROAD_REMAKE_REFERENCE));
    // No keeps the references as they were; Yes builds them again.
    user.QueueMessageBoxAnswer(IDNO);
    Frame()->SendMessage(WM_COMMAND, ID_ROAD_REMAKE_REFERENCE, 0);
    CScriptedUser::Pump();
    EXPECT_EQ(PagesOfKey(*doc, L"K1"), (std::vector<int>{2, 3}));
    user.QueueMessageBoxAnswer(IDYES);
    Frame()->SendMessage(WM_COMMAND, ID_ROAD_REMAKE_REFERENCE, 0);
    CScriptedUser::Pump();
    EXPECT_EQ(PagesOfKey(*doc, L"K1"), (std::vector<int>{1, 2, 3}));
    ASSERT_EQ(user.MessageBoxes().size(), 2u);
    EXPECT_EQ(user.LastMessageBoxText(), RoadLanguage() == 1033
                                             ? L"Reference information (REF file) will be re-made. Is it all right?"
                                             : L"参照情報(REFファイル)を作り直します。よろしいですか?");
}

TEST_P(AppRoadCrossReference, ClosingAPageWhoseSaveFailsKeepsItsWindowAndItsChange)
{
    CLentraxView* view = Start();
    ASSERT_NE(view, nullptr);
    CLentraxDoc* doc = view->GetDocument();
    const int page = view->m_nPage;
    CDataContainer* container = doc->GetPageData(page);
    ASSERT_NE(container, nullptr);
    container->m_bModified = 1;
    CWnd* child = view->GetParentFrame();
    const HWND childWindow = child->GetSafeHwnd();

    // Another program holds the file and denies writing.
    auto other = std::make_unique<CFile>();
    ASSERT_TRUE(other->Open(path, CFile::modeRead | CFile::shareDenyWrite));
    user.QueueMessageBoxAnswer(IDYES);
    child->SendMessage(WM_CLOSE, 0, 0);
    CScriptedUser::Pump();
    EXPECT_TRUE(IsWindow(childWindow));
    EXPECT_EQ(doc->GetPageData(page), container);
    EXPECT_TRUE(container->IsModified());
    EXPECT_EQ(user.MessageBoxes().size(), 2u);   // the question, the file error

    // Free again: the same close saves and the window goes.
    other->Close();
    user.ClearMessageBoxes();
    user.QueueMessageBoxAnswer(IDYES);
    child->SendMessage(WM_CLOSE, 0, 0);
    CScriptedUser::Pump();
    EXPECT_FALSE(IsWindow(childWindow));
    ASSERT_EQ(user.MessageBoxes().size(), 1u);   // the question alone
}
