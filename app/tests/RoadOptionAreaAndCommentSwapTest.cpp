// Two commands through the started program: Commands > Function > Option
// Area Setting spans an option area with two clicks and asks its values;
// Edit > Circuit Batch Alteration > Replace Main/Sub Comment swaps the
// main and sub comments of the chosen pages, in memory and in the file.

#include "app/tests/RoadSupport.h"
#include "commands/PDFuncManager.h"
#include "common/OptionMap.h"
#include "document/LentraxDoc.h"
#include "exchange/CollectiveChangeCommentMS.h"
#include "outside/entcore/Option.h"
#include "outside/streamer/DLL_Rawfile.h"
#include "platform/testing/DialogDriver.h"
#include "platform/testing/ScriptedMenu.h"
#include "platform/testing/ScriptedMouse.h"
#include "platform/win/CmdUI.h"
#include "tools/PDParameter.h"

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

namespace {

constexpr UINT ID_ROAD_OPTION_AREA = 33628;
constexpr UINT IDD_ROAD_OPTION_AREA = 593;
constexpr int IDC_ROAD_OPTION_NUMBER = 2073;
constexpr int IDC_ROAD_OPTION_MAIN = 2075;

// A symbol with its main and sub comment and a drawing of its own.
CSymbol* CommentedSymbol(CDoublePoint at, const wchar_t* main, const wchar_t* sub)
{
    CSymbol* s = KvRoadSymbol(at, {{L"*GC", main}, {L"*GS", sub}});
    s->m_bOwn = 1;
    s->m_pOwnList = new CEntityList(10);
    s->m_pOwnList->AddTail(new CMovePen(CDoublePoint(-50, 0)));
    s->m_pOwnList->AddTail(new CLine(CDoublePoint(50, 0)));
    return s;
}

// (main, sub) of the first symbol of a page as the file holds it.
std::pair<CString, CString> CommentsOnFile(const CString& path, short page)
{
    CFile file;
    EXPECT_TRUE(file.Open(path, CFile::modeRead | CFile::shareDenyNone));
    CEntityList list;
    CDLL_Rawfile raw(&list);
    ZbnHeaderED header;
    UINT read = 0;
    CPageInfo info;
    EXPECT_EQ(raw.OpenedZbnDataRead(file, &header, page, read, &info), 1);
    std::pair<CString, CString> out;
    bool found = false;
    while (!list.IsEmpty()) {
        CEntity* e = list.RemoveHead();
        if (auto* s = dynamic_cast<CSymbol*>(e); s != nullptr && !found) {
            found = true;
            for (POSITION pos = s->m_AttList.GetHeadPosition(); pos;) {
                auto* att = static_cast<CSymAttText*>(s->m_AttList.GetNext(pos));
                if (CString(att->m_Code) == L"*GC")
                    out.first = CString(att->m_Value);
                else if (CString(att->m_Code) == L"*GS")
                    out.second = CString(att->m_Value);
            }
        }
        delete e;
    }
    return out;
}

void Pause()
{
    CScriptedUser::Pump();
    KvWaitUntilTheViewTakesClicks();
    CScriptedUser::Pump();
}

class AppRoadOptionAreaAndCommentSwap : public KvRoadProgramTest {
protected:
    KvRecordingFrameLink link;
    CScriptedUser user;
    KvScratchFolder dir;

    void TearDown() override
    {
        CPDFuncManager::SetCommandSelection(FALSE);
        CPDFuncManager::Reset();
        KvRoadProgramTest::TearDown();
    }
    bool Enabled(UINT id)
    {
        CCmdUI ui;
        ui.m_nID = id;
        ui.DoUpdate(Frame(), TRUE);
        return ui.m_nEnabled != 0;
    }
};

} // namespace

KV_ROAD_IN_BOTH_LANGUAGES(AppRoadOptionAreaAndCommentSwap);

// The area is spanned from the lower right to the upper left: the entity
// keeps that corner order, the option map takes the number with its comment.
TEST_P(AppRoadOptionAreaAndCommentSwap, AnOptionAreaIsSpannedAndSetFromTheCommandsMenu)
{
    const CString path = KvMakeThreePageRoadDrawing(dir, "options.pdn");
    link.reallyOpen = true;
    ASSERT_TRUE(StartProgram(path));
    CLentraxView* view = ActiveView();
    ASSERT_NE(view, nullptr);
    CPDFuncManager::SetCommandSelection(TRUE);
    ASSERT_TRUE(KvMenuHoldsCommand(Frame()->GetMenu()->GetSafeHmenu(), ID_ROAD_OPTION_AREA));
    ASSERT_TRUE(KvScriptedMenuChoose(Frame()->GetSafeHwnd(), ID_ROAD_OPTION_AREA));
    Pause();
    ASSERT_NE(dynamic_cast<CPDParameter*>(CPDFuncManager::GetCurrentTool()), nullptr);

    CDataContainer* page = view->GetDocument()->GetPageData(1);
    ASSERT_NE(page, nullptr);
    const INT_PTR before = page->m_pList->GetCount();
    auto client = [&](CDoublePoint p) { return view->ScrolledToClient(view->WorldToDevice(p)); };
    CScriptedMouse mouse(view);
    int dialogs = 0;
    user.OnDialog(IDD_ROAD_OPTION_AREA, [&](CDialogDriver& d) {
        ++dialogs;
        d.SetText(IDC_ROAD_OPTION_NUMBER, L"OP7");
        d.SetText(IDC_ROAD_OPTION_MAIN, L"Heater");
        d.Click(IDOK);
    });
    mouse.Click(client(CDoublePoint(1200, 600)));
    Pause();
    EXPECT_EQ(CPDFuncManager::GetPointCount(), 1);
    mouse.Move(client(CDoublePoint(700, 1100)));
    mouse.Click(client(CDoublePoint(700, 1100)));
    Pause();
    EXPECT_EQ(dialogs, 1);
    ASSERT_EQ(page->m_pList->GetCount(), before + 1);
    auto* area = dynamic_cast<COption*>(page->m_pList->GetTail());
    ASSERT_NE(area, nullptr);
    // The clicks land on the view's pixels: the corners keep their order.
    EXPECT_GT(area->m_rcArea.x1, area->m_rcArea.x2);
    EXPECT_LT(area->m_rcArea.y1, area->m_rcArea.y2);
    EXPECT_NEAR(area->m_rcArea.x1, 1200, 10);
    EXPECT_NEAR(area->m_rcArea.y2, 1100, 10);
    EXPECT_EQ(area->m_strName, L"OP7");
    CString main, sub;
    EXPECT_TRUE(GetOptionMapEntry(view->GetDocument()->m_pOptionMap, L"OP7", main, sub));
    EXPECT_EQ(main, L"Heater");
}

// Replace Main/Sub Comment: the open page is chosen first; OK with nothing
// chosen refuses, No keeps the dialog open, Yes swaps the comments of the
// chosen pages, the open one in memory and the others in the file.
TEST_P(AppRoadOptionAreaAndCommentSwap, MainAndSubCommentsAreSwappedOnTheChosenPages)
{
    const CString path = KvMakeThreePageRoadDrawing(dir, "comments.pdn");
    for (short page : {1, 2, 3})
        KvRoadAddToPage(path, page, {CommentedSymbol(CDoublePoint(500, 500), L"Main", L"Sub")});
    link.reallyOpen = true;
    ASSERT_TRUE(StartProgram(path));
    const bool english = RoadLanguage() == 1033;
    ASSERT_TRUE(KvMenuHoldsCommand(Frame()->GetMenu()->GetSafeHmenu(), ID_SWAP_MAIN_SUB_COMMENTS));
    EXPECT_TRUE(Enabled(ID_SWAP_MAIN_SUB_COMMENTS));

    std::vector<WORD> openedWith;
    std::vector<CString> texts;
    user.OnDialog(CCollectiveChangeCommentMS::IDD, [&](CDialogDriver& d) {
        auto* dialog = static_cast<CCollectiveChangeCommentMS*>(d.Dialog());
        if (const char* shots = std::getenv("KV_SCREENSHOTS")) {
            const std::string picture = std::string(shots) + "/main-sub-comment-" + std::to_string(GetParam()) + ".png";
            KvScriptedWindowPicture(d.Dialog()->GetSafeHwnd(), picture.c_str());
        }
        CPageList& list = dialog->m_PageList;
        if (std::unique_ptr<CWordArray> chosen{list.GetSelectedPages()})
            for (INT_PTR i = 0; i < chosen->GetSize(); ++i)
                openedWith.push_back(chosen->GetAt(i));
        for (int row = 0; row < list.GetItemCount(); ++row)
            list.SetItemState(row, 0, LVIS_SELECTED);
        user.QueueMessageBoxAnswer(IDOK);
        d.Click(IDOK);
        texts.push_back(user.LastMessageBoxText());
        for (int row = 0; row < list.GetItemCount(); ++row) {
            const int page = static_cast<int>(list.GetItemData(row));
            list.SetItemState(row, page == 1 || page == 3 ? LVIS_SELECTED : 0, LVIS_SELECTED);
        }
        user.QueueMessageBoxAnswer(IDNO);
        d.Click(IDOK);
        texts.push_back(user.LastMessageBoxText());
        user.QueueMessageBoxAnswer(IDYES);
        d.Click(IDOK);
    });
    ASSERT_TRUE(KvScriptedMenuChoose(Frame()->GetSafeHwnd(), ID_SWAP_MAIN_SUB_COMMENTS));
    Pause();
    EXPECT_EQ(openedWith, std::vector<WORD>{1});
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0], english ? L"Select one or more pages." : L"ページを1つ以上選択してください。");
    EXPECT_EQ(texts[1], english ? L"The main/sub comments of the selected page will be replaced. Is it all right?"
                                : L"選択したページの主コメントと副コメントを入れ替えます。よろしいですか？");
    const std::pair<CString, CString> swapped{L"Sub", L"Main"}, kept{L"Main", L"Sub"};
    EXPECT_EQ(CommentsOnFile(path, 1), swapped);
    EXPECT_EQ(CommentsOnFile(path, 2), kept);
    EXPECT_EQ(CommentsOnFile(path, 3), swapped);
}
