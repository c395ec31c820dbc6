// The road of a signature symbol: persons entered in the seal database's
// Data Control, a new sign-symbol library from the File menu, and the page
// property of its open sign symbol registering person, comment, data type
// and number, which the save writes into the library.

#include "app/MainFrame.h"
#include "app/tests/RoadSupport.h"
#include "common/PathNames.h"
#include "document/LentraxDoc.h"
#include "outside/entcore/Line.h"
#include "outside/entcore/MovePen.h"
#include "outside/streamer/DLL_Rawfile.h"
#include "platform/core/files/FileSystem.h"
#include "platform/testing/DialogDriver.h"
#include "platform/testing/ScriptedMenu.h"
#include "platform/testing/ScriptedUser.h"

#include <filesystem>

namespace {

constexpr UINT kSignRegDataControl = 33586;
constexpr UINT kSignRegNewLibrary = 33587;
constexpr UINT kSignRegPageProperty = 33014;
constexpr UINT kSignRegDialog = 556;

class AppRoadSignRegistration : public KvRoadProgramTest {
protected:
    KvScratchFolder drawings;
};

}  // namespace

KV_ROAD_IN_BOTH_LANGUAGES(AppRoadSignRegistration);

TEST_P(AppRoadSignRegistration, ANewSignSymbolTakesItsPersonCommentTypeAndNumber)
{
    ASSERT_TRUE(StartProgram(KvMakeThreePageRoadDrawing(drawings, "signreg.pdn")));
    CMainFrame* frame = Frame();
    ASSERT_NE(frame, nullptr);
    CScriptedUser user;

    // Tool > Design Change > Data Control: two persons.
    user.OnDialog(7206, [&](CDialogDriver& d) {
        d.SetText(1041, L"K01");
        d.SetText(1042, L"Kato");
        d.Click(1007);
        d.SetText(1041, L"S02");
        d.SetText(1042, L"Sato");
        d.Click(1007);
        d.Click(IDOK);
    });
    ASSERT_TRUE(KvScriptedMenuChoose(frame->GetSafeHwnd(), kSignRegDataControl));
    CScriptedUser::Pump();

    // File > New Signature Symbol File opens the library at its first place.
    CString signFolder;
    user.OnDialog(314, [&](CDialogDriver& d) {
        signFolder = d.Text(1118);
        std::filesystem::create_directories(KvNativePath(signFolder));
        d.SetText(1119, L"ROADSEAL");
        d.Click(IDOK);
    });
    ASSERT_TRUE(KvScriptedMenuChoose(frame->GetSafeHwnd(), kSignRegNewLibrary));
    CScriptedUser::Pump();
    const CString library = signFolder + L"\\ROADSEAL.SSW";
    ASSERT_TRUE(FileExists(library));
    CLentraxView* view = ActiveView();
    ASSERT_NE(view, nullptr);
    CLentraxDoc* doc = view->GetDocument();
    ASSERT_NE(doc, nullptr);
    ASSERT_EQ(view->GetDocKind(), 5);
    EXPECT_EQ(view->GetViewPageNo(), 1);

    // Something to keep: a stroke on the sign symbol.
    CDataContainer* page = view->GetRenderPage();
    ASSERT_NE(page, nullptr);
    ASSERT_NE(page->m_pList, nullptr);
    page->m_pList->AddTail(new CMovePen(CDoublePoint(0, 0)));
    page->m_pList->AddTail(new CLine(CDoublePoint(100, 50)));
    page->SetModified(TRUE);

    // Edit > Page Property: the registration dialog. The page's empty ID is
    // not in the database, so the first person is shown; a number of 0 is
    // refused; choosing Sato shows his name.
    bool shown = false;
    user.OnDialog(kSignRegDialog, [&](CDialogDriver& d) {
        shown = true;
        EXPECT_TRUE(d.IsEnabled(IDOK));
        EXPECT_EQ(d.Text(2010), L"Kato");
        EXPECT_EQ(d.Text(2008), L"1");
        d.SetText(2008, L"0");
        user.QueueMessageBoxAnswer(IDOK);
        d.Click(IDOK);
        EXPECT_TRUE(d.IsOpen());
        // The comment field takes no more than 30 characters.
        d.SetText(2011, CString(L'x', 31));
        EXPECT_EQ(d.Text(2011).GetLength(), 30);
        d.SetText(2008, L"12");
        d.SetText(2011, L"Checked by");
        d.Select(2009, 1);
        EXPECT_EQ(d.Text(2010), L"Sato");
        d.Select(2012, 1);
        d.Click(IDOK);
    });
    ASSERT_TRUE(KvScriptedMenuChoose(frame->GetSafeHwnd(), kSignRegPageProperty));
    CScriptedUser::Pump();
    ASSERT_TRUE(shown) << "the page property of a sign symbol is its registration";
    EXPECT_EQ(view->GetViewPageNo(), 12);

    // Saved, the library holds the symbol at 12 with what was registered
    // (the save shows the registration again; the user confirms it).
    user.AnswerDialog(kSignRegDialog, IDOK);
    frame->SendMessage(WM_COMMAND, ID_FILE_SAVE, 0);
    CScriptedUser::Pump();
    CObList list;
    CDLL_Rawfile reader(&list);
    SymbolHeader header{};
    SignSymHeader sign{};
    UINT count = 0;
    ASSERT_NE(reader.SignSymDataRead(library, &header, 12, count, &sign, 0), 0);
    EXPECT_EQ(CString(sign.signCode), L"S02");
    EXPECT_EQ(CString(sign.signText), L"Checked by");
    EXPECT_EQ(sign.tailByte, 1);
    EXPECT_FALSE(list.IsEmpty());
    while (!list.IsEmpty())
        delete static_cast<CObject*>(list.RemoveHead());

    // Another place of the same library: moving it onto 12, which the open
    // library already holds, is refused with 24407.
    ASSERT_TRUE(program->OpenSignSymbolFileAt(L"ROADSEAL", 7));
    CScriptedUser::Pump();
    CLentraxView* second = ActiveView();
    ASSERT_NE(second, nullptr);
    ASSERT_EQ(second->GetViewPageNo(), 7);
    CString used;
    used.LoadString(24407);
    user.OnDialog(kSignRegDialog, [&](CDialogDriver& d) {
        d.SetText(2008, L"12");
        user.QueueMessageBoxAnswer(IDOK);
        d.Click(IDOK);
        EXPECT_TRUE(d.IsOpen());
        EXPECT_EQ(user.LastMessageBoxText(), used);
        d.Click(IDCANCEL);
    });
    ASSERT_TRUE(KvScriptedMenuChoose(frame->GetSafeHwnd(), kSignRegPageProperty));
    CScriptedUser::Pump();
    EXPECT_EQ(second->GetViewPageNo(), 7);
}
