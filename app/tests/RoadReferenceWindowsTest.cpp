// The road of the reference windows, the REF file and the batch deletion
// of imported contact comments: View > Search and
// reference equipment opens the Search and Reference window, a typed name
// lists its places and a double click shows one; a middle click on a coil
// with DEVICE_REFERENCE off opens the reference list of its name; closing
// the drawing writes the REF file, and the next open takes it.
#include "app/FrameMessages.h"
#include "app/MainFrame.h"
#include "app/tests/RoadSupport.h"
#include "circuit/ReferenceWindows.h"
#include "common/SystemHelpers.h"
#include "document/LentraxDoc.h"
#include "outside/entcore/Line.h"
#include "outside/entcore/MovePen.h"
#include "outside/entcore/SymAttText.h"
#include "outside/entcore/Text.h"
#include "outside/entcore/Symbol.h"
#include "platform/core/files/File.h"
#include "platform/core/files/FileSystem.h"
#include "platform/testing/DialogDriver.h"
#include "platform/testing/ScriptedMenu.h"
#include "platform/testing/ScriptedMouse.h"
#include "platform/testing/ScriptedUser.h"
#include "platform/win/ClientDC.h"
#include "platform/win/WinApi.h"
#include "settings/ProgramSettings.h"
#include "view/LentraxView.h"

#include <memory>
#include <vector>

namespace {

constexpr UINT ID_ROAD_SEARCH_REFERENCE = 33745;

void AddCoil(const CString& path, short page, const wchar_t* name, CDoublePoint at)
{
    CSymbol* coil = KvRoadSymbol(at, {{L"*CS", name}});
    // A drawing of its own, so that a click finds it without a library.
    coil->m_bOwn = 1;
    coil->m_pOwnList = new CEntityList(10);
    coil->m_pOwnList->AddTail(new CMovePen(CDoublePoint(-50, 0)));
    coil->m_pOwnList->AddTail(new CLine(CDoublePoint(50, 0)));
    KvRoadAddToPage(path, page, {coil});
}

void AddImportedComments(const CString& path, short page, int count)
{
    CFile file;
    ASSERT_TRUE(file.Open(path, CFile::modeReadWrite | CFile::shareDenyNone));
    CEntityList list;
    CDLL_Rawfile raw(&list);
    ZbnHeaderED header;
    UINT read = 0;
    CPageInfo info;
    ASSERT_EQ(raw.OpenedZbnDataRead(file, &header, page, read, &info), 1);
    for (int i = 0; i < count; ++i) {
        auto* t = new CText;
        t->SetText(L"old comment");
        t->SetPoint(CDoublePoint(100, 100 + 50 * i));
        t->m_dHeight = 20;
        t->m_bImported = 1;
        list.AddTail(t);
    }
    auto* kept = new CText;
    kept->SetText(L"drawn text");
    kept->SetPoint(CDoublePoint(900, 900));
    kept->m_dHeight = 20;
    list.AddTail(kept);
    EXPECT_EQ(raw.OpenedZbnDataWrite(file, &header, page, &info, 0), 1);
    while (!list.IsEmpty())
        delete list.RemoveHead();
}

// The texts of a page as the file holds it: (imported, all).
std::pair<int, int> TextsOnFile(const CString& path, short page)
{
    CFile file;
    EXPECT_TRUE(file.Open(path, CFile::modeRead | CFile::shareDenyNone));
    CEntityList list;
    CDLL_Rawfile raw(&list);
    ZbnHeaderED header;
    UINT read = 0;
    CPageInfo info;
    EXPECT_EQ(raw.OpenedZbnDataRead(file, &header, page, read, &info), 1);
    std::pair<int, int> counts{0, 0};
    while (!list.IsEmpty()) {
        CEntity* e = list.RemoveHead();
        if (auto* t = dynamic_cast<CText*>(e)) {
            counts.second++;
            counts.first += t->m_bImported != 0 ? 1 : 0;
        }
        delete e;
    }
    return counts;
}

class AppRoadReferenceWindows : public KvRoadProgramTest {
protected:
    KvRecordingFrameLink link;
    CScriptedUser user;
    KvScratchFolder dir;
    CString path;
    CProgramSettings::Search savedSearch = TheProgramSettings().search;

    CLentraxView* Start(bool makeDrawing = true)
    {
        if (makeDrawing) {
            path = KvMakeThreePageRoadDrawing(dir, "windows.pdn");
            AddCoil(path, 1, L"K7", CDoublePoint(500, 500));
            AddCoil(path, 3, L"K7", CDoublePoint(800, 600));
        }
        link.reallyOpen = true;
        return StartProgram(path) ? ActiveView() : nullptr;
    }
    void Popups(CWnd*& list, CWnd*& search) { Frame()->GetReferencePopups(list, search); }
    void Stop()
    {
        StopProgram();
    }
    void TearDown() override
    {
        Stop();
        TheProgramSettings().search = savedSearch;
        KvRoadProgramTest::TearDown();
    }
};

}  // namespace

KV_ROAD_IN_BOTH_LANGUAGES(AppRoadReferenceWindows);

TEST_P(AppRoadReferenceWindows, SearchAndReferenceListsTheNameAndShowsAPlace)
{
    CLentraxView* view = Start();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(KvScriptedMenuChoose(Frame()->GetSafeHwnd(), ID_ROAD_SEARCH_REFERENCE));
    CScriptedUser::Pump();
    CWnd* list = nullptr;
    CWnd* search = nullptr;
    Popups(list, search);
    auto* window = dynamic_cast<CReflistSearchDialog*>(search);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->IsWindowVisible());
    CString caption;
    window->GetWindowText(caption);
    EXPECT_EQ(caption, RoadLanguage() == 1033 ? L"Search and Reference" : L"検索と参照");

    CDialogDriver d(window);
    EXPECT_EQ(d.Items(CReflistSearchDialog::IDC_NAME).size(), 2u);
    EXPECT_TRUE(d.Items(CReflistSearchDialog::IDC_LIST).empty());
    ASSERT_TRUE(d.SetText(CReflistSearchDialog::IDC_NAME, L"k7"));
    CScriptedUser::Pump();
    ASSERT_EQ(d.Items(CReflistSearchDialog::IDC_LIST).size(), 2u);
    // While the user types in the window the frame tells the view, which
    // asks before it follows the pointer, that the keys are the window's.
    window->m_Name.SetFocus();
    CScriptedUser::Pump();
    ASSERT_TRUE(window->HasFocusWithin());
    EXPECT_EQ(Frame()->SendMessage(FM_ISFOCUSINTOOLWINDOW), 1);

    // A double click on the second line shows page 3 in a window of its own.
    CLentraxDoc* doc = view->GetDocument();
    ASSERT_EQ(doc->GetPageData(3), nullptr);
    // (The list box's double click, as the control reports it.)
    ASSERT_TRUE(d.Select(CReflistSearchDialog::IDC_LIST, 1));
    window->SendMessage(WM_COMMAND, MAKEWPARAM(CReflistSearchDialog::IDC_LIST, LBN_DBLCLK),
                        reinterpret_cast<LPARAM>(window->m_List.GetSafeHwnd()));
    CScriptedUser::Pump();
    EXPECT_NE(doc->GetPageData(3), nullptr);

    d.Click(IDCANCEL);
    CScriptedUser::Pump();
    Popups(list, search);
    EXPECT_EQ(search, nullptr);
    EXPECT_EQ(list, nullptr);
}

// A left drag across the drawing is no zoom window while the Search and
// Reference window has the keys: the view leaves the pointer's moves alone,
// and the keys stay with the window. (The window opens while the button is
// held: a press in the drawing closes it.)
TEST_P(AppRoadReferenceWindows, ADragInTheDrawingIsNoZoomWindowWhileTheSearchWindowHasTheKeys)
{
    CLentraxView* view = Start();
    ASSERT_NE(view, nullptr);
    KvWaitUntilTheViewTakesClicks();
    CRect client;
    view->GetClientRect(&client);
    const CPoint from = client.CenterPoint() - CPoint(60, 40);
    const CPoint to = from + CPoint(120, 80);
    CDoubleRect shownBefore;
    view->GetVisibleWorldRect(shownBefore);
    CScriptedMouse mouse(view);
    mouse.Move(from);
    mouse.Down(from);
    ASSERT_TRUE(KvScriptedMenuChoose(Frame()->GetSafeHwnd(), ID_ROAD_SEARCH_REFERENCE));
    CScriptedUser::Pump();
    CWnd* list = nullptr;
    CWnd* search = nullptr;
    Popups(list, search);
    auto* window = dynamic_cast<CReflistSearchDialog*>(search);
    ASSERT_NE(window, nullptr);
    window->m_Name.SetFocus();
    CScriptedUser::Pump();
    ASSERT_EQ(Frame()->SendMessage(FM_ISFOCUSINTOOLWINDOW), 1);

    std::vector<COLORREF> rowBefore, rowAfter;
    auto row = [&](std::vector<COLORREF>& out) {
        CClientDC dc(view);
        for (int x = from.x; x <= to.x; ++x)
            out.push_back(dc.GetPixel(x, from.y));
    };
    row(rowBefore);
    for (int step = 1; step <= 4; ++step)
        mouse.Move(from + CPoint(30 * step, 20 * step));
    row(rowAfter);
    EXPECT_EQ(view->m_nZoomDrag, 0);
    EXPECT_EQ(rowAfter, rowBefore) << "no zoom frame is drawn";
    EXPECT_TRUE(window->HasFocusWithin());
    mouse.Up(to);
    CScriptedUser::Pump();
    CDoubleRect shownAfter;
    view->GetVisibleWorldRect(shownAfter);
    EXPECT_DOUBLE_EQ(shownAfter.x1, shownBefore.x1);
    EXPECT_DOUBLE_EQ(shownAfter.x2, shownBefore.x2);
    EXPECT_DOUBLE_EQ(shownAfter.y1, shownBefore.y1);
    EXPECT_DOUBLE_EQ(shownAfter.y2, shownBefore.y2);
    Popups(list, search);
    EXPECT_EQ(search, window);
}

TEST_P(AppRoadReferenceWindows, AMiddleClickOnACoilOpensItsReferenceList)
{
    CLentraxView* view = Start();
    ASSERT_NE(view, nullptr);
    TheProgramSettings().search.deviceReference = 0;
    ASSERT_EQ(view->m_nPage, 1);
    const CPoint at = view->ScrolledToClient(view->WorldToDevice(CDoublePoint(500, 500)));
    CScriptedMouse mouse(view);
    mouse.Click(at, MK_MBUTTON);
    CScriptedUser::Pump();
    CWnd* list = nullptr;
    CWnd* search = nullptr;
    Popups(list, search);
    auto* window = dynamic_cast<CRefListDialog*>(list);
    ASSERT_NE(window, nullptr);
    CString caption;
    window->GetWindowText(caption);
    EXPECT_EQ(caption, L"K7");
    EXPECT_EQ(window->m_List.GetCount(), 2);
    // The next middle click closes it.
    mouse.Click(at, MK_MBUTTON);
    CScriptedUser::Pump();
    Popups(list, search);
    EXPECT_EQ(list, nullptr);
    // Opened again, a left or a right click into the page closes it, and
    // that click does nothing more: no context menu comes up.
    for (UINT button : {MK_LBUTTON, MK_RBUTTON}) {
        mouse.Click(at, MK_MBUTTON);
        CScriptedUser::Pump();
        Popups(list, search);
        ASSERT_NE(list, nullptr);
        KvWaitUntilTheViewTakesClicks();
        const int menus = view->m_nContextMenus;
        mouse.Click(at + CPoint(40, 40), button);
        CScriptedUser::Pump();
        Popups(list, search);
        EXPECT_EQ(list, nullptr);
        EXPECT_EQ(view->m_nContextMenus, menus);
        EXPECT_EQ(view->m_bLButtonArmed, 0);
        EXPECT_EQ(view->m_bRButtonArmed, 0);
    }
}

// The windows show one drawing's entries: they go when it closes, so none
// reaches the freed drawing or one opened later where it stood.
TEST_P(AppRoadReferenceWindows, TheWindowsGoWithTheirDrawing)
{
    ASSERT_NE(Start(), nullptr);
    TheProgramSettings().search.deviceReference = 0;
    // Search and Reference from the menu; a coil's reference list by a
    // middle click (one of them shows at a time).
    for (const bool fromMenu : {true, false}) {
        SCOPED_TRACE(fromMenu ? "search" : "list");
        auto* view = ActiveView();
        if (view == nullptr) {
            ASSERT_TRUE(program->OpenDrawingAtPage(path, 1));
            CScriptedUser::Pump();
            view = ActiveView();
        }
        ASSERT_NE(view, nullptr);
        if (fromMenu) {
            ASSERT_TRUE(KvScriptedMenuChoose(Frame()->GetSafeHwnd(), ID_ROAD_SEARCH_REFERENCE));
        } else {
            CScriptedMouse mouse(view);
            mouse.Click(view->ScrolledToClient(view->WorldToDevice(CDoublePoint(500, 500))), MK_MBUTTON);
        }
        CScriptedUser::Pump();
        CWnd* list = nullptr;
        CWnd* search = nullptr;
        Popups(list, search);
        ASSERT_NE(fromMenu ? search : list, nullptr);

        view->GetDocument()->OnCloseDocument();
        CScriptedUser::Pump();
        Popups(list, search);
        EXPECT_EQ(list, nullptr);
        EXPECT_EQ(search, nullptr);
    }
}

TEST_P(AppRoadReferenceWindows, ClosingWritesTheRefFileAndTheNextOpenTakesIt)
{
    ASSERT_NE(Start(), nullptr);
    Stop();
    const CString ref = ReplaceExtWithRef(path);
    CFileStatus status;
    ASSERT_TRUE(CFile::GetStatus(ref, status));
    EXPECT_GT(status.m_size, 2u);

    // A coil added behind the program's back, the REF file then made newer
    // than the drawing: the open takes the REF file and does not see it.
    AddCoil(path, 2, L"K9", CDoublePoint(300, 300));
    FILETIME drawing{};
    ASSERT_TRUE(KvGetFileTimes(path, nullptr, nullptr, &drawing));
    ULONGLONG ticks = (static_cast<ULONGLONG>(drawing.dwHighDateTime) << 32) | drawing.dwLowDateTime;
    ticks += 10'000'000;
    FILETIME later{static_cast<DWORD>(ticks & 0xFFFFFFFF), static_cast<DWORD>(ticks >> 32)};
    ASSERT_TRUE(KvSetFileWriteTime(ref, later));
    const std::string before = KvReadTestBytes(std::string(CStringA(ref)));
    CLentraxView* view = Start(false);
    ASSERT_NE(view, nullptr);
    CLentraxDoc* doc = view->GetDocument();
    EXPECT_EQ(doc->m_RefManagers.GetCount(), 3);
    CObject* value = nullptr;
    EXPECT_TRUE(doc->m_pRefNameMap->Lookup(L"K7", value));
    EXPECT_FALSE(doc->m_pRefNameMap->Lookup(L"K9", value));
    Stop();
    EXPECT_EQ(KvReadTestBytes(std::string(CStringA(ref))), before);
}

// Edit > Circuit Batch Alteration > Batch Deletion of Imported Contact
// Comments: asks first (No changes nothing), deletes the imported texts of
// the open page and of the pages on file, keeps the others, and says how
// many went; a second run finds none.
TEST_P(AppRoadReferenceWindows, ImportedContactCommentsAreDeletedFromEveryPage)
{
    path = KvMakeThreePageRoadDrawing(dir, "imported.pdn");
    AddImportedComments(path, 1, 2);
    AddImportedComments(path, 3, 1);
    ASSERT_NE(Start(false), nullptr);
    const bool english = RoadLanguage() == 1033;

    user.QueueMessageBoxAnswer(IDNO);
    ASSERT_TRUE(KvScriptedMenuChoose(Frame()->GetSafeHwnd(), 33547));
    CScriptedUser::Pump();
    EXPECT_EQ(TextsOnFile(path, 3), (std::pair<int, int>{1, 2}));

    user.QueueMessageBoxAnswer(IDYES);
    ASSERT_TRUE(KvScriptedMenuChoose(Frame()->GetSafeHwnd(), 33547));
    CScriptedUser::Pump();
    EXPECT_EQ(user.LastMessageBoxText(),
              english ? L"3 contact comments were deleted." : L"3 個の接点コメントを削除しました。");
    EXPECT_EQ(TextsOnFile(path, 1), (std::pair<int, int>{0, 1}));
    EXPECT_EQ(TextsOnFile(path, 3), (std::pair<int, int>{0, 1}));

    user.QueueMessageBoxAnswer(IDYES);
    ASSERT_TRUE(KvScriptedMenuChoose(Frame()->GetSafeHwnd(), 33547));
    CScriptedUser::Pump();
    EXPECT_EQ(user.LastMessageBoxText(),
              english ? L"0 contact comments were deleted." : L"0 個の接点コメントを削除しました。");
}
