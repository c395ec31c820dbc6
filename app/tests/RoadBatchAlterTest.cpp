// The layer batch alterations and the erase dialogs through the started
// program: each is an item of Edit > Batch Alteration and changes the open
// drawing's file; the commands that act on nothing are shown disabled.
#include "app/MainFrame.h"
#include "app/tests/RoadSupport.h"
#include "document/LentraxDoc.h"
#include "common/AppShell.h"
#include "exchange/CollectiveChangePageRecords.h"
#include "exchange/EraseDialogs.h"
#include "exchange/TitleImport.h"
#include "files/tests/DrawingFixture.h"
#include "document/DataContainer.h"
#include "outside/entcore/SymAttText.h"
#include "outside/entcore/Symbol.h"
#include "outside/entcore/Text.h"
#include "outside/streamer/DLL_Rawfile.h"
#include "platform/core/files/File.h"
#include "platform/core/files/Path.h"
#include "platform/testing/DialogDriver.h"
#include "platform/testing/ScriptedUser.h"
#include "platform/win/CmdUI.h"
#include "view/LentraxView.h"

#include <algorithm>
#include <cwchar>
#include <filesystem>

namespace {

// Looks at the progress window that is up when the posted message
// arrives: the run pumps messages through it while it works.
class ProgressWatcher : public CWnd {
public:
    // A message number from the WM_APP range, which Windows leaves to applications, so it cannot
    // be mistaken for a system message arriving at the watcher.
    static constexpr UINT kLook = WM_APP + 0x179;
    int seen = 0;
    // Counts the looks that arrived. While no progress window was found each look posts the next
    // one, up to the fiftieth, so a run without such a window still ends and lets the message pump
    // drain.
    int arrived = 0;
    bool barShown = false;
    // barShown and cancelShown start at the opposite of what the test expects, so the expectations
    // hold only after Look has really read the controls.
    bool cancelShown = true;
    CString status;

    // A top-level window that stays hidden, as the style lacks WS_VISIBLE. It exists to have a
    // handle on the program's thread, so that posted messages are delivered to it by whichever
    // loop pumps at that moment.
    ProgressWatcher() { CreateEx(0, AfxRegisterWndClass(0), L"", WS_POPUP, CRect(0, 0, 1, 1), nullptr, 0); }
    // Destroyed here while the derived part still exists; by the time the CWnd destructor runs,
    // WindowProc of this class can no longer be reached.
    ~ProgressWatcher() override { DestroyWindow(); }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == kLook) {
            ::EnumWindows(&Look, reinterpret_cast<LPARAM>(this));
            // EnumWindows has called Look for the windows by now, so seen is already up to date.
            // The look repeats only while seen is 0; after a find it stops, which keeps seen at 1
            // for one posted message.
            if (seen == 0 && ++arrived < 50)
                PostMessage(kLook, 0, 0);
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }

private:
    // The progress window: its bar (1003) and its status line (1180).
    static BOOL Look(HWND window, LPARAM self)
    {
        // The window is recognised by holding both controls. Its title would differ between the
        // two languages.
        HWND bar = ::GetDlgItem(window, 1003);
        HWND line = ::GetDlgItem(window, 1180);
        if (bar == nullptr || line == nullptr)
            return TRUE;
        auto* me = reinterpret_cast<ProgressWatcher*>(self);
        wchar_t text[256] = {};
        ::GetWindowText(line, text, 256);
        me->status = text;
        me->barShown = ::IsWindowVisible(bar) != FALSE;
        // A Cancel button that is missing and one that is hidden count alike: both leave
        // cancelShown false.
        HWND cancel = ::GetDlgItem(window, IDCANCEL);
        me->cancelShown = cancel != nullptr && ::IsWindowVisible(cancel) != FALSE;
        ++me->seen;
        // FALSE ends the enumeration at the first match, so one look adds at most one to seen.
        return FALSE;
    }
};

// The same value as ID_FILE_OPEN of MFC.
constexpr UINT ID_ROAD_BATCH_FILE_OPEN = 57601;

// Searches depth first and leaves in path the captions of the popups that lead to the command,
// outermost first, without the command's own caption. Edit > Batch Alteration > item therefore
// gives two entries. The captions are appended, so the caller passes an empty vector; after a
// failed search the vector is as it was before.
bool MenuHolds(HMENU menu, UINT command, std::vector<CString>& path)
{
    for (int i = 0; i < ::GetMenuItemCount(menu); ++i) {
        wchar_t text[256] = {};
        ::GetMenuString(menu, static_cast<UINT>(i), text, 255, MF_BYPOSITION);
        if (HMENU sub = ::GetSubMenu(menu, i)) {
            path.emplace_back(text);
            if (MenuHolds(sub, command, path))
                return true;
            // The popup did not hold the command, so its caption goes again before the next
            // sibling is tried; otherwise dead ends would stay in the path.
            path.pop_back();
        } else if (::GetMenuItemID(menu, i) == command) {
            return true;
        }
    }
    return false;
}

// Symbols are spread by their number so that they do not lie on one another: number 1 stands at x
// 300, number 3 at x 900, both at y 500.
CSymbol* Placed(int number, int layer)
{
    auto* symbol = new CSymbol;
    symbol->m_nSymNo = static_cast<WORD>(number);
    symbol->m_nLayer = static_cast<WORD>(layer);
    symbol->m_ptOrigin = CDoublePoint(300.0 * number, 500);
    return symbol;
}

// A symbol whose own definition shows only *DN.
CSymbol* WithOwnDefinition(int number)
{
    CSymbol* symbol = Placed(number, 1);
    // The flag and the list go together: the symbol carries its own definition, and that list
    // holds a single text, *DN.
    symbol->m_bOwn = 1;
    symbol->m_pOwnList = new CEntityList;
    auto* text = new CText;
    text->SetText(L"*DN");
    symbol->m_pOwnList->AddTail(text);
    // Three attributes against a definition that shows one. *DN is in use, *GC is not, and *fo is
    // not shown either but is still expected to survive the removal of unnecessary attributes.
    for (const wchar_t* code : {L"*DN", L"*GC", L"*fo"})
        symbol->m_AttList.AddTail(new CSymAttText(code, L"v"));
    return symbol;
}

// Reads the page back from the file, not from the open document, so it proves what was saved. The
// codes come in the order of the symbols on the page and of each symbol's attribute list.
std::vector<CString> FileAttributeCodes(const CString& path, int page)
{
    std::vector<CString> codes;
    KvReadFilePage(path, page, [&](CEntity* e) {
        // Entities that are not symbols fail the cast and are passed over.
        if (auto* s = dynamic_cast<CSymbol*>(e))
            for (POSITION pos = s->m_AttList.GetHeadPosition(); pos != nullptr;)
                codes.push_back(static_cast<CSymAttText*>(s->m_AttList.GetNext(pos))->m_Code);
    });
    return codes;
}

// The symbol numbers of a page as the file holds them, in file order; an empty result means that
// no symbol is left on the page.
std::vector<int> FileNumbers(const CString& path, int page)
{
    std::vector<int> numbers;
    KvReadFilePage(path, page, [&](CEntity* e) {
        if (auto* s = dynamic_cast<CSymbol*>(e))
            numbers.push_back(s->m_nSymNo);
    });
    return numbers;
}

// The fixture of the tests in this file. Each of them sets link.reallyOpen before StartProgram,
// then steers dialogs and message boxes through user by queueing the answers before the command
// that needs them.
class AppRoadBatchAlter : public KvRoadProgramTest {
protected:
    KvRecordingFrameLink link;
    CScriptedUser user;
};

}  // namespace

// Runs each test once per language. RoadLanguage() tells which one is on; 1033 is the Windows
// language id of US English, and other values take the Japanese texts.
KV_ROAD_IN_BOTH_LANGUAGES(AppRoadBatchAlter);

// Batch changes over an authenticated drawing ask the batch question; kept,
// the stamp stays and no page changes: Apply Layer State, Remove Specific
// Layer and a PLC run (Delete All Specified Device Address).
TEST_P(AppRoadBatchAlter, BatchChangesOfAnAuthenticatedDrawingAskTheBatchQuestion)
{
    link.reallyOpen = true;
    ASSERT_TRUE(StartProgram());
    CMainFrame* frame = Frame();
    const bool english = RoadLanguage() == 1033;
    KvScratchFolder dir;
    const CString path = dir.File("stamped.PDW");
    CSymbol* coil = Placed(1, 5);
    // The address M7 is what the PLC run at the end could delete; finding it again in the file
    // shows that the refusal held.
    coil->m_AttList.AddTail(new CSymAttText(L"*fw", L"M7"));
    // Both symbols lie on layer 5, the layer the second command is told to remove, so a run that
    // went through would leave both pages empty.
    KvWriteTestDrawing(path, {KvTestPage{KvPageRecord(L"P1", 1), {coil}}, KvTestPage{KvPageRecord(L"P2"), {Placed(2, 5)}}});
    {
        // The block matters: the file is held exclusively, and it has to be closed by the CFile
        // destructor before the program opens the same path.
        CFile file;
        ASSERT_TRUE(file.Open(path, CFile::modeReadWrite | CFile::shareExclusive));
        CDLL_Rawfile raw;
        // The header is read first and written back whole, so only the authentication mark differs
        // from the drawing the fixture wrote.
        ASSERT_NE(raw.ZumenHeaderRead(file), 0);
        raw.m_ZbnHeader.authenticated = 1;
        ASSERT_NE(raw.ZumenHeaderWrite(file, 0), 0);
    }
    // Queued before the command, because SendMessage returns only after the command has run, its
    // file dialog included.
    user.QueueFileDialogAnswer(path);
    frame->SendMessage(WM_COMMAND, ID_ROAD_BATCH_FILE_OPEN, 0);
    CScriptedUser::Pump();
    ASSERT_NE(program->GetActiveView(), nullptr);
    const CString question = english ? L"This drawing file is authenticated. If this is continued, authentication "
                                       L"information will be eliminated, but is it all right?"
                                     : L"この図面ファイルは認証されています。続行すると認証情報は削除されますが、よろしいですか？";
    // Searches all recorded boxes instead of the last one, since each command shows more than the
    // authentication question. The record is cleared before each command, so a question from an
    // earlier one cannot count.
    auto asked = [&]() {
        for (const auto& box : user.MessageBoxes())
            if (box.text == question)
                return true;
        return false;
    };

    user.ClearMessageBoxes();
    // Yes goes to the first box of the command and No to the second. On a drawing without the
    // stamp the same commands need just the one Yes, as the layer test below shows.
    user.QueueMessageBoxAnswer(IDYES);
    user.QueueMessageBoxAnswer(IDNO);
    frame->SendMessage(WM_COMMAND, 33603, 0);
    CScriptedUser::Pump();
    EXPECT_TRUE(asked()) << "Apply Layer State";

    user.ClearMessageBoxes();
    // The handler is registered before the command is sent, because the dialog runs inside that
    // SendMessage and the handler must act while it is open.
    user.OnDialog(CEraseLayerDataDialog::IDD, [&](CDialogDriver& d) {
        static_cast<CEraseLayerDataDialog*>(d.Dialog())->m_Layer.SetCurSel(5);
        // The answers must be waiting before OK is clicked: the click brings up the boxes and
        // comes back only when they are answered.
        user.QueueMessageBoxAnswer(IDYES);
        user.QueueMessageBoxAnswer(IDNO);
        d.Click(IDOK);
    });
    frame->SendMessage(WM_COMMAND, 33657, 0);
    CScriptedUser::Pump();
    EXPECT_TRUE(asked()) << "Remove Specific Layer";

    user.ClearMessageBoxes();
    user.OnDialog(716, [&](CDialogDriver& d) {
        // The entry is put into the dialog's list box by message, so the run has a device to work
        // on without going through the dialog's own input.
        d.Dialog()->SendDlgItemMessage(1733, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"m"));
        user.QueueMessageBoxAnswer(IDYES);
        user.QueueMessageBoxAnswer(IDNO);
        d.Click(IDOK);
    });
    frame->SendMessage(WM_COMMAND, 33831, 0);
    CScriptedUser::Pump();
    EXPECT_TRUE(asked()) << "Delete All Specified Device Address";

    // Read from the file after all three refusals: each page still has its one symbol, although
    // both stood on the layer chosen for removal.
    EXPECT_EQ(FileNumbers(path, 1), std::vector<int>{1});
    EXPECT_EQ(FileNumbers(path, 2), std::vector<int>{2});
    std::vector<CString> addresses;
    KvReadFilePage(path, 1, [&](CEntity* e) {
        if (auto* s = dynamic_cast<CSymbol*>(e))
            for (POSITION pos = s->m_AttList.GetHeadPosition(); pos != nullptr;) {
                auto* a = static_cast<CSymAttText*>(s->m_AttList.GetNext(pos));
                if (a->m_Code == L"*fw")
                    addresses.push_back(a->m_Value);
            }
    });
    EXPECT_EQ(addresses, std::vector<CString>{L"M7"});
    CDLL_Rawfile after;
    // A fresh reader takes the header from the file again; the mark set before the start must have
    // outlived the three commands.
    ASSERT_NE(after.ZumenHeaderRead(path), 0);
    EXPECT_NE(after.m_ZbnHeader.authenticated, 0);
}

// The version-4.0 cycle-diagram warning shows the warning sign beside its
// text when the view meets such data on its page.
TEST_P(AppRoadBatchAlter, TheVersionFourCycleWarningShowsTheWarningSign)
{
    link.reallyOpen = true;
    ASSERT_TRUE(StartProgram());
    CMainFrame* frame = Frame();
    KvScratchFolder dir;
    const CString path = dir.File("old.PDW");
    KvWriteTestDrawing(path, {KvTestPage{KvPageRecord(L"P1"), {Placed(1, 1), Placed(2, 1)}}});
    user.QueueFileDialogAnswer(path);
    frame->SendMessage(WM_COMMAND, ID_ROAD_BATCH_FILE_OPEN, 0);
    CScriptedUser::Pump();
    auto* view = dynamic_cast<CLentraxView*>(program->GetActiveView());
    ASSERT_NE(view, nullptr);
    CDataContainer* page = view->GetRenderPage();
    // The flag below is set on this very page object, so without a rendered page the test has
    // nothing to work on and stops.
    ASSERT_NE(page, nullptr);

    // Holds what was measured while the dialog was open. The controls are gone once it closes, so
    // the expectations work on these copies.
    struct Seen {
        SIZE picture{0, 0};
        COLORREF sign = 0;
        CRect icon, text;
    };
    auto look = [](CDialogDriver& d, Seen& seen) {
        seen.picture = CDialogDriver::ShownPicture(d.Control(1809));
        // The point is given as fractions of the picture, 0.4 across and 0.78 down, so it does not
        // depend on the size at which the picture is drawn.
        seen.sign = CDialogDriver::ShownPicturePixel(d.Control(1809), 0.4, 0.78);
        d.Dialog()->GetDlgItem(1809)->GetWindowRect(&seen.icon);
        for (CWnd* child = d.Dialog()->GetWindow(GW_CHILD); child != nullptr; child = child->GetWindow(GW_HWNDNEXT)) {
            const int id = child->GetDlgCtrlID();
            // Static texts without an id of their own carry -1, which reads as 0xFFFF when kept in
            // 16 bits; both forms are accepted. The first such child is taken as the warning's
            // text.
            if (id == -1 || id == 0xFFFF) {
                child->GetWindowRect(&seen.text);
                break;
            }
        }
        // Closing comes last, after all measurements.
        d.Click(IDOK);
    };
    Seen cycle;
    // The mark is set on the page in memory, as the drawing written above does not have it, and is
    // taken back after the command so that the rest of the run does not meet it.
    page->m_bCycle40 = 1;
    user.OnDialog(627, [&](CDialogDriver& d) { look(d, cycle); });
    view->SendMessage(WM_COMMAND, 33502, 0);
    CScriptedUser::Pump();
    page->m_bCycle40 = 0;

    for (const Seen* seen : {&cycle}) {
        EXPECT_GT(seen->picture.cx, 0);
        // High red, fairly high green and little blue make a yellow tone. The limits leave room
        // for scaling and blending of the picture.
        EXPECT_GT(GetRValue(seen->sign), 200);
        EXPECT_GT(GetGValue(seen->sign), 150);
        EXPECT_LT(GetBValue(seen->sign), 80);
        EXPECT_FALSE(seen->text.IsRectEmpty());
        // Both rectangles are in screen coordinates, so their edges can be compared directly.
        EXPECT_LE(seen->icon.right, seen->text.left) << "the text stands beside the sign";
    }
}

// The commands run one after another on the same file, and later expectations build on earlier
// steps: removing layer 5 leaves symbols 2 and 4, and the attribute step at the end needs symbol 4
// still there. A step that is moved or added has to respect that order.
TEST_P(AppRoadBatchAlter, LayerAndEraseCommandsChangeTheOpenDrawing)
{
    std::filesystem::create_directories(home.Native("Symbol"));
    std::filesystem::create_directories(home.Native("Format"));
    link.reallyOpen = true;
    ASSERT_TRUE(StartProgram());
    CMainFrame* frame = Frame();
    const bool english = RoadLanguage() == 1033;
    KvScratchFolder dir;
    const CString path = dir.File("layers.PDW");
    CPageInfo first = KvPageRecord(L"P1");
    // The three sets differ in value and in the word they use (0, 2 and 7), so sets that were
    // swapped or copied only in part would show up on page 2.
    first.m_dwLayerDisp[0] = 0x0000FFFFu;
    first.m_dwLayerLock[2] = 0x80000000u;
    first.m_dwLayerPrint[7] = 0x12345678u;
    first.m_strBasicDrawingInfo = L"BASE.PDW";
    first.m_strBasicDrawingNo = L"B-7";
    CPageInfo second = KvPageRecord(L"P2");
    second.m_strBasicDrawingNo = L"B-8";
    // Layer 5 holds symbol 1 on page 1 and symbol 3 on page 2. Symbol 2 is on layer 6 and symbol 4
    // on layer 1, so each page keeps exactly one symbol when layer 5 goes.
    KvWriteTestDrawing(path, {KvTestPage{first, {Placed(1, 5), Placed(2, 6)}},
                              KvTestPage{second, {Placed(3, 5), WithOwnDefinition(4)}}});
    user.QueueFileDialogAnswer(path);
    frame->SendMessage(WM_COMMAND, ID_ROAD_BATCH_FILE_OPEN, 0);
    CScriptedUser::Pump();
    ASSERT_NE(program->GetActiveView(), nullptr);

    HMENU bar = frame->GetMenu()->GetSafeHmenu();
    for (UINT id : {33603u, 33657u, 33737u, 33892u, 33397u, 33601u}) {
        std::vector<CString> at;
        ASSERT_TRUE(MenuHolds(bar, id, at)) << id;
        // Two captions mean that the command sits directly in a popup of a top-level menu.
        ASSERT_EQ(at.size(), 2u) << id;
        EXPECT_EQ(at[0], english ? L"&Edit" : L"編集(&E)");
        EXPECT_EQ(at[1], english ? L"Batch Alteration" : L"一括変更");
    }
    // String replacement and the DXF/DWG commands act on nothing: they are
    // on the drawing menus (the export under both its ids) and shown
    // disabled.
    const HMENU englishMenu = ::LoadMenu(AfxGetResourceHandle(), MAKEINTRESOURCE(539));
    // This menu is loaded from the resources and belongs to no window, so the test itself has to
    // destroy it after the placement checks.
    ASSERT_NE(englishMenu, nullptr);
    // One expected place of a command. A null top or sub means that this level is not checked, and
    // the command only has to be found somewhere in the menu.
    struct Placement {
        UINT id;
        HMENU menu;
        const wchar_t* top;
        const wchar_t* sub;
    };
    const Placement placements[] = {
        {33157u, bar, english ? L"&Edit" : L"編集(&E)", english ? L"&Import" : nullptr},
        {33233u, bar, english ? L"&Edit" : L"編集(&E)", english ? L"Exp&ort" : nullptr},
        {33348u, bar, english ? L"&Edit" : L"編集(&E)", english ? L"Exp&ort" : nullptr},
        {33010u, bar, english ? L"T&ool" : nullptr, nullptr},
        {33157u, englishMenu, nullptr, nullptr},
        {33233u, englishMenu, nullptr, nullptr},
        {33348u, englishMenu, nullptr, nullptr},
        {33010u, englishMenu, nullptr, nullptr},
    };
    for (const Placement& p : placements) {
        std::vector<CString> at;
        ASSERT_TRUE(MenuHolds(p.menu, p.id, at)) << p.id;
        if (p.top != nullptr) {
            EXPECT_EQ(at[0], p.top) << p.id;
        }
        if (p.sub != nullptr) {
            // The size is checked first because at[1] exists only when the command lies two popups
            // deep.
            ASSERT_EQ(at.size(), 2u) << p.id;
            EXPECT_EQ(at[1], p.sub) << p.id;
        }
    }
    ::DestroyMenu(englishMenu);
    // DXF/DWG stay grey; String replacement shows its window in a drawing window.
    for (UINT id : {33010u, 33157u, 33233u, 33348u}) {
        // Asks the command routing for the state directly, as a menu does when it opens. The id
        // has to be filled in by hand because no menu is behind this object.
        CCmdUI ui;
        ui.m_nID = id;
        frame->OnCmdMsg(id, CN_UPDATE_COMMAND_UI, &ui, nullptr);
        EXPECT_EQ(ui.m_nEnabled, id == 33010u ? 1 : 0) << id;
    }
    // The String replacement window itself (224): its buttons change nothing.
    {
        // Taken before the window opens; an equal time afterwards means that the file was not
        // written again, even with the same content.
        const auto before = std::filesystem::last_write_time(KvNativePath(path));
        // Shows that the handler ran at all. The expectations inside it would otherwise be skipped
        // without a failure.
        bool shown = false;
        user.OnDialog(224, [&](CDialogDriver& d) {
            shown = true;
            EXPECT_EQ(d.Caption(), english ? L"Replace" : L"置換");
            // P1 is the name of page 1, so a replacement that took effect would turn it into Q1;
            // the page name is read back below to rule that out.
            d.SetText(1028, L"P1");
            d.SetText(1029, L"Q1");
            d.Check(1032);
            for (int button : {1034, 1035, 1036})
                d.Click(button);
            d.Click(IDCANCEL);
        });
        frame->SendMessage(WM_COMMAND, 33010, 0);
        CScriptedUser::Pump();
        EXPECT_TRUE(shown);
        EXPECT_EQ(std::filesystem::last_write_time(KvNativePath(path)), before);
        EXPECT_EQ(KvReadFilePage(path, 1, [](CEntity*) {}).m_strPageName, L"P1");
    }

    // Applying layer state: page 2 takes page 1's three bit sets.
    user.QueueMessageBoxAnswer(IDYES);
    frame->SendMessage(WM_COMMAND, 33603, 0);
    CScriptedUser::Pump();
    // The empty callback drops the entities; only the returned page record is of interest here.
    const CPageInfo applied = KvReadFilePage(path, 2, [](CEntity*) {});
    EXPECT_EQ(applied.m_dwLayerDisp[0], 0x0000FFFFu);
    EXPECT_EQ(applied.m_dwLayerLock[2], 0x80000000u);
    EXPECT_EQ(applied.m_dwLayerPrint[7], 0x12345678u);
    // The page keeps its own name, so the layer bits were taken over and not the whole record of
    // page 1.
    EXPECT_EQ(applied.m_strPageName, L"P2");

    // Remove a layer: layer 5 goes from both pages. Its progress window
    // shows the bar and the status but no Cancel button.
    user.OnDialog(CEraseLayerDataDialog::IDD, [&](CDialogDriver& d) {
        static_cast<CEraseLayerDataDialog*>(d.Dialog())->m_Layer.SetCurSel(5);
        user.QueueMessageBoxAnswer(IDYES);
        d.Click(IDOK);
    });
    // Emptied here so that the last box read below comes from the removal.
    user.ClearMessageBoxes();
    ProgressWatcher watcher;
    ASSERT_NE(watcher.GetSafeHwnd(), nullptr);
    // The command as the menu posts it, the look behind it.
    frame->PostMessage(WM_COMMAND, 33657, 0);
    // Posted and not sent, so the look waits in the queue until the running command pumps
    // messages, and that is when the progress window can be seen. A sent look would arrive before
    // the command had even started.
    watcher.PostMessage(ProgressWatcher::kLook, 0, 0);
    CScriptedUser::Pump();
    // Stops here if no look met the window, because the fields below would then still hold their
    // starting values.
    ASSERT_EQ(watcher.seen, 1);
    EXPECT_EQ(watcher.status, english ? L"Now processing..." : L"処理中です...");
    EXPECT_TRUE(watcher.barShown);
    EXPECT_FALSE(watcher.cancelShown);
    // The two are symbol 1 of page 1 and symbol 3 of page 2, counted over the whole drawing.
    EXPECT_EQ(user.LastMessageBoxText(), english ? L"2 data was eliminated." : L"2 個のデータを消去しました。");
    EXPECT_EQ(FileNumbers(path, 1), std::vector<int>{2});
    EXPECT_EQ(FileNumbers(path, 2), std::vector<int>{4});

    // Basic drawing number and device code of every page set.
    user.OnDialog(CCollectiveChangeBaseName::IDD, [&](CDialogDriver& d) {
        // Select All and Execute belong to the page dialog whose ids the three batch dialogs here
        // share. Execute asks its question and does the change; OK afterwards closes the dialog.
        d.Click(CCollectiveChangePageDlg::IDC_SELECT_ALL);
        d.SetText(CCollectiveChangeBaseName::IDC_BASIC_NUMBER, L"B-9");
        user.QueueMessageBoxAnswer(IDYES);
        d.Click(CCollectiveChangePageDlg::IDC_EXECUTE);
        d.Click(IDOK);
    });
    frame->SendMessage(WM_COMMAND, 33601, 0);
    CScriptedUser::Pump();
    // Starts as a value that is not null, so the null expected below can only come from the
    // ImmGetContext call inside the dialog.
    HIMC deviceIme = reinterpret_cast<HIMC>(1);
    user.OnDialog(CCollectiveChangeDevice::IDD, [&](CDialogDriver& d) {
        // Asked while the dialog is open, as the edit field must exist. ImmGetContext gives null
        // for a window that has no input context.
        deviceIme = ImmGetContext(d.Dialog()->GetDlgItem(CCollectiveChangeDevice::IDC_DEVICE_CODE)->GetSafeHwnd());
        d.Click(CCollectiveChangePageDlg::IDC_SELECT_ALL);
        d.SetText(CCollectiveChangeDevice::IDC_DEVICE_CODE, L"M9");
        user.QueueMessageBoxAnswer(IDYES);
        d.Click(CCollectiveChangePageDlg::IDC_EXECUTE);
        d.Click(IDOK);
    });
    frame->SendMessage(WM_COMMAND, 33397, 0);
    CScriptedUser::Pump();
    // Device codes are typed without the input method.
    EXPECT_EQ(deviceIme, nullptr);
    for (int page : {1, 2}) {
        const CPageInfo info = KvReadFilePage(path, page, [](CEntity*) {});
        // The pages started with different numbers, B-7 and B-8, so equal values here mean that
        // both records were written.
        EXPECT_EQ(info.m_strBasicDrawingNo, L"B-9") << page;
        EXPECT_EQ(info.m_strDeviceCode, L"M9") << page;
    }

    // Basic drawing information of every page cleared.
    user.OnDialog(CEraseBaseDrawingInfoDialog::IDD, [&](CDialogDriver& d) {
        d.Click(CCollectiveChangePageDlg::IDC_SELECT_ALL);
        user.QueueMessageBoxAnswer(IDYES);
        d.Click(CCollectiveChangePageDlg::IDC_EXECUTE);
        d.Click(IDOK);
    });
    frame->SendMessage(WM_COMMAND, 33892, 0);
    CScriptedUser::Pump();
    for (int page : {1, 2}) {
        const CPageInfo info = KvReadFilePage(path, page, [](CEntity*) {});
        // Page 1 came in with BASE.PDW in this field, so its emptiness there is the work of the
        // command.
        EXPECT_TRUE(info.m_strBasicDrawingInfo.IsEmpty()) << page;
        EXPECT_TRUE(info.m_strBasicDrawingNo.IsEmpty()) << page;
    }

    // Unnecessary attributes: *GC is listed (*fo never), Delete removes it;
    // a second run finds nothing, says so and closes.
    std::vector<CString> listed;
    CString caption;
    user.OnDialog(CEraseUnnecessarySymAttDialog::IDD, [&](CDialogDriver& d) {
        caption = d.Caption();
        auto* dialog = static_cast<CEraseUnnecessarySymAttDialog*>(d.Dialog());
        // The rows are read before Delete, which empties the list. Columns 0, 2 and 3 are joined,
        // giving "2 4 *GC" for page 2, symbol 4, attribute *GC.
        for (int row = 0; row < dialog->m_List.GetItemCount(); ++row)
            listed.push_back(dialog->m_List.GetItemText(row, 0) + L" " + dialog->m_List.GetItemText(row, 2) + L" " +
                             dialog->m_List.GetItemText(row, 3));
        user.QueueMessageBoxAnswer(IDYES);
        d.Click(CEraseUnnecessarySymAttDialog::IDC_DELETE);
        EXPECT_EQ(dialog->m_List.GetItemCount(), 0);
        d.Click(IDCANCEL);
    });
    frame->SendMessage(WM_COMMAND, 33737, 0);
    CScriptedUser::Pump();
    EXPECT_EQ(listed, std::vector<CString>{L"2 4 *GC"});
    // The English caption keeps its "&" as the title shows it.
    EXPECT_EQ(caption, english ? CString(L"Batch Alteration for &Unnecessary Symbol Attribute")
                               : CString(L"不要なシンボル属性の一括削除"));
    // *DN stays because the symbol's definition shows it, and *fo stays although nothing shows it.
    EXPECT_EQ(FileAttributeCodes(path, 2), (std::vector<CString>{L"*DN", L"*fo"}));
    user.ClearMessageBoxes();
    user.OnDialog(CEraseUnnecessarySymAttDialog::IDD, [](CDialogDriver&) {});  // it closes itself
    frame->SendMessage(WM_COMMAND, 33737, 0);
    CScriptedUser::Pump();
    const CString none = english ? L"Symbol attributes found unnecessary!" : L"不要なシンボル属性は見つかりませんでした。";
    EXPECT_EQ(user.LastMessageBoxText(), none) << CStringA(user.LastMessageBoxText()).GetString() << " of "
                                               << user.MessageBoxes().size();
}

// Tool > LCS changes the strings the program folder's pairs name on every
// page; the view shows the page as rewritten. Edit > Import > Indexed
// Title Page opens its dialog, whose Execute waits for a format.
TEST_P(AppRoadBatchAlter, StringReplacementAndTheTitlePageDialog)
{
    std::filesystem::create_directories(home.Native("Symbol"));
    std::filesystem::create_directories(home.Native("Format"));
    link.reallyOpen = true;
    ASSERT_TRUE(StartProgram());
    CMainFrame* frame = Frame();
    const bool english = RoadLanguage() == 1033;
    // One pair per line, the old string and the new one with a tab between them. PUMP becomes FAN,
    // so "PUMP 1" on page 1 turns into "FAN 1"; MOTOR on page 2 has no pair.
    KvWriteTestBytes(KvNativePath(KvAppShell().GetProgramFolder() + L"\\StringChange.txt"), "PUMP\tFAN\r\n");
    KvScratchFolder dir;
    const CString path = dir.File("strings.PDW");
    auto text = [](const wchar_t* s) {
        auto* t = new CText;
        t->SetText(s);
        t->SetPoint(CDoublePoint(500, 500));
        return t;
    };
    KvWriteTestDrawing(path, {KvTestPage{KvPageRecord(L"P1"), {text(L"PUMP 1")}},
                              KvTestPage{KvPageRecord(L"P2"), {text(L"MOTOR")}}});
    user.QueueFileDialogAnswer(path);
    frame->SendMessage(WM_COMMAND, ID_ROAD_BATCH_FILE_OPEN, 0);
    CScriptedUser::Pump();
    ASSERT_NE(program->GetActiveView(), nullptr);

    HMENU bar = frame->GetMenu()->GetSafeHmenu();
    std::vector<CString> at;
    ASSERT_TRUE(MenuHolds(bar, 33661, at));
    EXPECT_EQ(at[0], english ? L"T&ool" : L"ツール(&O)");
    // MenuHolds appends to the vector, so the captions of the first search must go or at[0] and
    // at[1] would still be the old ones.
    at.clear();
    ASSERT_TRUE(MenuHolds(bar, 33435, at));
    ASSERT_EQ(at.size(), 2u);
    EXPECT_EQ(at[1], english ? L"&Import" : L"インポート(&I)");

    user.QueueMessageBoxAnswer(IDOK);
    frame->SendMessage(WM_COMMAND, 33661, 0);
    CScriptedUser::Pump();
    std::vector<CString> texts;
    KvReadFilePage(path, 1, [&](CEntity* e) {
        if (auto* t = dynamic_cast<CText*>(e))
            texts.push_back(t->m_Text);
    });
    EXPECT_EQ(texts, std::vector<CString>{L"FAN 1"});
    // The file is right by now; this checks that the page held by the open document was brought to
    // the same state.
    auto* doc = dynamic_cast<CLentraxDoc*>(program->GetActiveView()->GetDocument());
    ASSERT_NE(doc, nullptr);
    ASSERT_NE(doc->GetPageData(1), nullptr);
    // Page 1 was written with a single text, so the head of the list is that text and the cast
    // holds.
    EXPECT_EQ(static_cast<CText*>(doc->GetPageData(1)->m_pList->GetHead())->m_Text, L"FAN 1");

    // Starts true, so the check at the end fails if the dialog never came up.
    bool executeEnabled = true;
    user.OnDialog(CImportCoverDialog::IDD, [&](CDialogDriver& d) {
        executeEnabled = d.IsEnabled(IDOK);
        d.Click(IDCANCEL);
    });
    frame->SendMessage(WM_COMMAND, 33435, 0);
    CScriptedUser::Pump();
    EXPECT_FALSE(executeEnabled);
}

// Edit > Import > Indexed Title Page through the program: the format of the
// page's paper from the Format folder, inserted before the first page, the
// cover listing the drawing's pages read back from the file.
TEST_P(AppRoadBatchAlter, TheTitlePageIsWrittenIntoTheDrawing)
{
    std::filesystem::create_directories(home.Native("Symbol"));
    std::filesystem::create_directories(home.Native("Format"));
    {
        // CObList keeps plain pointers and does not delete what they point to. The texts must live
        // until the format is written, and are then deleted one by one.
        CObList fields;
        for (int row = 0; row < 4; ++row)
            for (const wchar_t* field : {L"*IXP", L"*IXN"}) {
                auto* text = new CText;
                text->SetText(field);
                // The fourth character tells the fields apart: *IXP goes to x 100 and *IXN to x
                // 300. Each row lies 100 lower than the one before, from y 2000 down to 1700,
                // which makes eight texts in four rows.
                text->SetPoint(CDoublePoint(field[3] == L'P' ? 100 : 300, 2000 - 100 * row));
                fields.AddTail(text);
            }
        CDLL_Rawfile writer(&fields);
        SymHeader info{};
        CSymHeaderImage::Defaults(info);
        std::wcsncpy(info.symbolText, L"index", 40);
        info.formatByte = 2;
        // The format has to be in the Format folder before the dialog is opened, and here it is
        // there even before the program starts.
        EXPECT_EQ(writer.FmtDataWrite(home.File("Format/IDX.FTW"), &info, nullptr, nullptr, 7), 1);
        while (!fields.IsEmpty())
            delete static_cast<CEntity*>(fields.RemoveHead());
    }
    link.reallyOpen = true;
    ASSERT_TRUE(StartProgram());
    CMainFrame* frame = Frame();
    KvScratchFolder dir;
    const CString path = dir.File("cover.PDW");
    auto page = [](const wchar_t* name) {
        CPageInfo info = KvPageRecord(name);
        // The same 2 as formatByte of the format written above, so the format and the pages agree
        // on the paper.
        info.paperKind = 2;
        return KvTestPage{info, {}};
    };
    KvWriteTestDrawing(path, {page(L"PUMPS"), page(L"MOTORS")});
    user.QueueFileDialogAnswer(path);
    frame->SendMessage(WM_COMMAND, ID_ROAD_BATCH_FILE_OPEN, 0);
    CScriptedUser::Pump();
    ASSERT_NE(program->GetActiveView(), nullptr);

    std::vector<CString> listed;
    user.OnDialog(CImportCoverDialog::IDD, [&](CDialogDriver& d) {
        auto* dialog = static_cast<CImportCoverDialog*>(d.Dialog());
        for (int row = 0; row < dialog->m_List.GetItemCount(); ++row)
            listed.push_back(dialog->m_List.GetItemText(row, 0));
        // With no format offered the dialog is cancelled, since it would otherwise stay open. The
        // comparison of the listed names after the command then reports the failure.
        if (dialog->m_List.GetItemCount() == 0) {
            d.Click(IDCANCEL);
            return;
        }
        // The row is given both the selected and the focused state, as a click by the user would
        // do.
        dialog->m_List.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        d.SetText(CImportCoverDialog::IDC_PAGE_NAME, L"INDEX");
        EXPECT_TRUE(d.IsEnabled(IDOK));
        user.QueueMessageBoxAnswer(IDYES);
        d.Click(IDOK);
        // OK may already have closed the dialog; Cancel is clicked only if it is still up, so that
        // the command can return.
        if (d.IsOpen())
            d.Click(IDCANCEL);
    });
    frame->SendMessage(WM_COMMAND, 33435, 0);
    CScriptedUser::Pump();
    // The entry is named after the file IDX.FTW without its extension, not after the text "index"
    // stored inside the format.
    ASSERT_EQ(listed, std::vector<CString>{L"IDX"});

    std::vector<CString> names;
    // Two pages went in and three are read: the title page takes number 1 and the old pages move
    // up by one.
    for (int n = 1; n <= 3; ++n)
        names.push_back(KvReadFilePage(path, n, [](CEntity*) {}).m_strPageName);
    EXPECT_EQ(names, (std::vector<CString>{L"INDEX", L"PUMPS", L"MOTORS"}));
    std::vector<CString> texts;
    KvReadFilePage(path, 1, [&](CEntity* e) {
        if (auto* t = dynamic_cast<CText*>(e))
            texts.push_back(t->m_Text);
    });
    // Only the presence of both page names on the cover is checked, not their row or their
    // position.
    for (const wchar_t* shown : {L"PUMPS", L"MOTORS"})
        EXPECT_NE(std::find(texts.begin(), texts.end(), CString(shown)), texts.end()) << CStringA(shown).GetString();
}
