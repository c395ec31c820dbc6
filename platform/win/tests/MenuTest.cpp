// Menus: resources in both languages, editing by position and command,
// popups chosen by the scripted user, update handlers, menu bars, the
// system menu, menu images and keys on their way to PreTranslateMessage.
#include <gtest/gtest.h>

#include "platform/core/ResourceTable.h"
#include "platform/testing/ScriptedUser.h"
#include "platform/win/CmdUI.h"
#include "platform/win/Dialog.h"
#include "platform/win/Menu.h"
#include "platform/win/MsgMap.h"
#include "platform/win/UserInput.h"
#include "platform/win/WinApi.h"
#include "platform/win/Wnd.h"

#include <string>
#include <vector>

namespace {

// Exercises the menu functions and CMenu from loading a resource through editing, popup tracking
// and menu bars to the system menu and toolbar images. Most checks flatten a menu into a short
// string with Shape, so ids, nesting and marks are compared in one step. For popups, a scripted
// user is given its choice first, TrackPopupMenu then consumes it, and an owner window logs the
// messages it receives and can run update handlers as the popup opens. The last part sends keys to
// a child view and records the order in which view and frame see them.
constexpr UINT IDR_TEST_MENU = 200;
constexpr UINT IDR_TEST_BAR = 201;
constexpr UINT ID_T_NEW = 32001;
constexpr UINT ID_T_OPEN = 32002;
constexpr UINT ID_T_RECENT = 32003;
constexpr UINT ID_T_EXIT = 32004;
constexpr UINT ID_T_GRID = 32005;
constexpr UINT ID_T_RULER = 32006;
constexpr UINT IDD_SAMPLE = 100;

HINSTANCE TestModule() { return KvModuleHandle(L"platformwintest"); }

// What a menu holds, position by position: ids, popups, separators and
// the check and grey marks.
std::string Shape(HMENU menu)
{
    std::string s;
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        const UINT state = GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION);
        // Popups must be tested first. Their state holds the item count in the high byte, so a
        // popup with 8 items yields 0x800, which is the same bit as MF_SEPARATOR.
        if ((state & MF_POPUP) != 0)
            s += "[" + Shape(GetSubMenu(menu, i)) + "]";
        else if ((state & MF_SEPARATOR) != 0)
            s += "-";
        else
            s += std::to_string(GetMenuItemID(menu, i)) + ((state & MF_CHECKED) ? "c" : "") +
                 ((state & MF_GRAYED) ? "g" : "") + ((state & MF_DISABLED) ? "d" : "");
        // The comma also follows the last entry, so an expected string ends in one: "1,-,3cg,".
        s += ",";
    }
    return s;
}

std::wstring Text(HMENU menu, UINT item, UINT flags)
{
    // Room for 63 characters and the terminator, so a longer label would come back cut.
    wchar_t buffer[64];
    GetMenuString(menu, item, buffer, 64, flags);
    return buffer;
}

class MenuTest : public ::testing::Test {
protected:
    // The resource language outlives a single test, so it is put back here even when an assertion
    // has ended the test early.
    void TearDown() override { KvSetResourceLanguage(0); }
};

TEST_F(MenuTest, LoadedMenusHaveTheSamePositionsInBothLanguages)
{
    // The language counts at the moment of loading: the first menu keeps its Japanese text after
    // the switch to 1033, as the text checks below show.
    KvSetResourceLanguage(1041);
    const HMENU ja = LoadMenu(TestModule(), MAKEINTRESOURCE(IDR_TEST_MENU));
    KvSetResourceLanguage(1033);
    const HMENU en = LoadMenu(TestModule(), MAKEINTRESOURCE(IDR_TEST_MENU));
    ASSERT_NE(ja, nullptr);
    ASSERT_NE(en, nullptr);
    // Two popups at the top. The first has five positions: two commands, a separator, a nested
    // popup with one grey command, and a last command. The nested popup counts as one, which is
    // why its parent's item count below is 5.
    EXPECT_EQ(Shape(ja), "[32001,32002,-,[32003g,],32004,],[32005c,32006d,],");
    EXPECT_EQ(Shape(ja), Shape(en));
    EXPECT_EQ(Text(en, ID_T_OPEN, MF_BYCOMMAND), L"&Open...\tCtrl+O");
    EXPECT_EQ(Text(ja, ID_T_OPEN, MF_BYCOMMAND), L"開く(&O)...\tCtrl+O");
    EXPECT_EQ(Text(en, 1, MF_BYPOSITION), L"&View");
    EXPECT_EQ(GetMenuItemID(en, 0), static_cast<UINT>(-1));  // a popup
    EXPECT_EQ(GetMenuItemID(GetSubMenu(en, 0), 2), 0u);     // a separator
    EXPECT_EQ(GetMenuState(en, 0, MF_BYPOSITION) >> 8, 5u);  // a popup's item count
    EXPECT_EQ(LoadMenu(TestModule(), MAKEINTRESOURCE(999)), nullptr);
    EXPECT_TRUE(DestroyMenu(ja));
    EXPECT_FALSE(IsMenu(ja));
    EXPECT_TRUE(DestroyMenu(en));
}

TEST_F(MenuTest, EditingByPositionKeepsTheOtherPositions)
{
    CMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    ASSERT_TRUE(menu.AppendMenu(MF_STRING, 1, L"one"));
    ASSERT_TRUE(menu.AppendMenu(MF_SEPARATOR));
    ASSERT_TRUE(menu.AppendMenu(MF_STRING | MF_CHECKED | MF_GRAYED, 3, L"three"));
    EXPECT_EQ(Shape(menu), "1,-,3cg,");

    struct Step {
        const char* what;
        // Each edit is reduced to success or failure. CheckMenuItem and EnableMenuItem return the
        // earlier state or -1, and an earlier state of 0 is still a success, so they are compared
        // with -1 and not tested for zero.
        std::function<BOOL(CMenu&)> edit;
        const char* shape;
    } steps[] = {
        {"insert at 1", [](CMenu& m) { return m.InsertMenu(1, MF_BYPOSITION | MF_STRING, 2, L"two"); }, "1,2,-,3cg,"},
        {"insert a separator at 0", [](CMenu& m) { return m.InsertMenu(0, MF_BYPOSITION | MF_SEPARATOR); }, "-,1,2,-,3cg,"},
        {"insert past the end appends", [](CMenu& m) { return m.InsertMenu(99, MF_BYPOSITION | MF_STRING, 4, L"four"); }, "-,1,2,-,3cg,4,"},
        {"insert before a command", [](CMenu& m) { return m.InsertMenu(3, MF_BYCOMMAND | MF_STRING, 5, L"five"); }, "-,1,2,-,5,3cg,4,"},
        {"remove position 0", [](CMenu& m) { return m.RemoveMenu(0, MF_BYPOSITION); }, "1,2,-,5,3cg,4,"},
        {"delete by command", [](CMenu& m) { return m.DeleteMenu(5, MF_BYCOMMAND); }, "1,2,-,3cg,4,"},
        {"check by position", [](CMenu& m) { return m.CheckMenuItem(0, MF_BYPOSITION | MF_CHECKED) != static_cast<UINT>(-1); }, "1c,2,-,3cg,4,"},
        {"uncheck by command", [](CMenu& m) { return m.CheckMenuItem(3, MF_UNCHECKED) != static_cast<UINT>(-1); }, "1c,2,-,3g,4,"},
        {"enable by command", [](CMenu& m) { return m.EnableMenuItem(3, MF_ENABLED) != static_cast<UINT>(-1); }, "1c,2,-,3,4,"},
        {"grey by position", [](CMenu& m) { return m.EnableMenuItem(1, MF_BYPOSITION | MF_GRAYED) != static_cast<UINT>(-1); }, "1c,2g,-,3,4,"},
        {"relabel keeps the id", [](CMenu& m) { return m.ModifyMenu(4, MF_BYPOSITION | MF_STRING, 4, L"FOUR"); }, "1c,2g,-,3,4,"},
        {"remove past the end fails", [](CMenu& m) { return !m.RemoveMenu(9, MF_BYPOSITION); }, "1c,2g,-,3,4,"},
        {"an absent command fails", [](CMenu& m) { return m.CheckMenuItem(77, MF_CHECKED) == static_cast<UINT>(-1); }, "1c,2g,-,3,4,"},
    };
    // The steps share one menu, so each expected shape builds on the one before it; inserting,
    // removing or reordering a step changes all that follow. The last two steps expect a refused
    // edit and therefore an unchanged shape.
    for (const auto& s : steps) {
        EXPECT_TRUE(s.edit(menu)) << s.what;
        EXPECT_EQ(Shape(menu), s.shape) << s.what;
    }
    CString text;
    // The relabelled item sat at position 4 and was given id 4 again, so it can still be found by
    // command.
    menu.GetMenuString(4, text, MF_BYCOMMAND);
    EXPECT_EQ(text, L"FOUR");
}

TEST_F(MenuTest, PopupsGoWithTheirMenuUnlessRemoved)
{
    CMenu bar;
    ASSERT_TRUE(bar.CreateMenu());
    const HMENU kept = CreatePopupMenu();
    const HMENU deleted = CreatePopupMenu();
    AppendMenu(kept, MF_STRING, 10, L"ten");
    bar.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(kept), L"kept");
    bar.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(deleted), L"deleted");
    // By command, the submenus are searched.
    EXPECT_EQ(bar.CheckMenuItem(10, MF_CHECKED), static_cast<UINT>(MF_UNCHECKED));
    // The call above returned the state before the change, so the new mark is read from the popup
    // itself.
    EXPECT_EQ(GetMenuState(kept, 10, MF_BYCOMMAND) & MF_CHECKED, static_cast<UINT>(MF_CHECKED));
    EXPECT_TRUE(bar.RemoveMenu(0, MF_BYPOSITION));
    EXPECT_TRUE(IsMenu(kept));
    // Removing the first popup moved the second up to position 0. RemoveMenu only detaches a
    // popup, while DeleteMenu destroys it as well.
    EXPECT_TRUE(bar.DeleteMenu(0, MF_BYPOSITION));
    EXPECT_FALSE(IsMenu(deleted));
    // Attached once more, the surviving popup belongs to the bar again and is destroyed with it.
    bar.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(kept), L"again");
    EXPECT_TRUE(bar.DestroyMenu());
    EXPECT_FALSE(IsMenu(kept));
    EXPECT_EQ(bar.m_hMenu, nullptr);
}

// A window that logs the menu messages it gets and answers the update
// handlers of its commands.
class CMenuOwner : public CWnd {
public:
    std::vector<std::string> log;
    // Off by default, so popups show the states from the resource; a test that wants the update
    // handlers to run turns it on before opening a menu.
    bool update = false;

    BOOL CreateTop()
    {
        return CreateEx(0, AfxRegisterWndClass(0), L"owner", WS_OVERLAPPEDWINDOW, 10, 10, 400, 300, nullptr,
                        nullptr);
    }

    // Answers two kinds of question. For an update it adjusts the item through CCmdUI and returns
    // TRUE, or FALSE when there is no update handler. For CN_COMMAND with handler info the caller
    // only asks whether a handler exists, so nothing is run; the answer is no for ID_T_EXIT, which
    // is what leaves that item grey after an update.
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override
    {
        if (nCode == static_cast<int>(CN_UPDATE_COMMAND_UI)) {
            auto* ui = static_cast<CCmdUI*>(pExtra);
            switch (nID) {
            case ID_T_NEW: ui->Enable(FALSE); return TRUE;
            case ID_T_OPEN: ui->SetText(L"&Open Drawing...\tCtrl+O"); return TRUE;
            case ID_T_GRID: ui->SetCheck(0); return TRUE;
            case ID_T_RULER: ui->Enable(TRUE); ui->SetCheck(1); return TRUE;
            default: return FALSE;
            }
        }
        // Commands with a handler: all but Exit.
        if (nCode == CN_COMMAND && pHandlerInfo != nullptr)
            return nID != ID_T_EXIT && nID >= ID_T_NEW && nID <= ID_T_RULER;
        return CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
    }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_INITMENUPOPUP) {
            // Logged as the item count and the popup's position in its parent: the first popup
            // gives "init 5 at 0", and the one nested in it at position 3 gives "init 1 at 3".
            log.push_back("init " + std::to_string(GetMenuItemCount(reinterpret_cast<HMENU>(wParam))) + " at " +
                          std::to_string(LOWORD(lParam)));
            if (update)
                KvUpdateMenuItems(this, reinterpret_cast<HMENU>(wParam), TRUE);
            return 0;
        }
        // A zero lParam means the command did not come from a control; control notifications carry
        // a window handle there and go on to the base class.
        if (message == WM_COMMAND && lParam == 0) {
            log.push_back("command " + std::to_string(LOWORD(wParam)));
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

TEST_F(MenuTest, ScriptedPopupChoicesReturnOrSendTheCommand)
{
    KvSetResourceLanguage(1033);
    CScriptedUser user;
    CMenuOwner owner;
    ASSERT_TRUE(owner.CreateTop());
    CMenu menu;
    ASSERT_TRUE(menu.Attach(LoadMenu(TestModule(), MAKEINTRESOURCE(IDR_TEST_MENU))));
    CMenu* file = menu.GetSubMenu(0);
    ASSERT_NE(file, nullptr);

    struct Case {
        const char* what;
        std::function<void()> queue;
        UINT flags;
        // With TPM_RETURNCMD this is the chosen id, or 0 when nothing was chosen. Without it the
        // value only says whether a command was sent, and the id shows up in the log.
        BOOL result;
        std::vector<std::string> log;  // after the pump
    } cases[] = {
        {"by command, returned", [&] { user.QueuePopupMenuChoice(ID_T_OPEN); }, TPM_RETURNCMD, ID_T_OPEN, {"init 5 at 0"}},
        {"by command, sent", [&] { user.QueuePopupMenuChoice(ID_T_EXIT); }, TPM_RIGHTBUTTON, TRUE,
         {"init 5 at 0", "command 32004"}},
        {"by position", [&] { user.QueuePopupMenuPosition({1}); }, TPM_RETURNCMD, ID_T_OPEN, {"init 5 at 0"}},
        {"a separator cannot be chosen", [&] { user.QueuePopupMenuPosition({2}); }, TPM_RETURNCMD, 0, {"init 5 at 0"}},
        {"into a submenu, opening it", [&] { user.QueuePopupMenuPosition({3, 0}); }, TPM_RETURNCMD, 0,
         {"init 5 at 0", "init 1 at 3"}},
        {"a grey item by command", [&] { user.QueuePopupMenuChoice(ID_T_RECENT); }, TPM_RIGHTBUTTON, 0,
         {"init 5 at 0", "init 1 at 3"}},
        {"not in the menu", [&] { user.QueuePopupMenuChoice(ID_T_GRID); }, TPM_RETURNCMD, 0, {"init 5 at 0"}},
        {"dismissed", [&] { user.QueuePopupMenuChoice(0); }, TPM_RIGHTBUTTON, 0, {"init 5 at 0"}},
        {"no notification asked", [&] { user.QueuePopupMenuChoice(ID_T_NEW); }, TPM_RETURNCMD | TPM_NONOTIFY, ID_T_NEW, {}},
    };
    // A position list is a path, so {3, 0} opens the popup at 3 and picks its first item. Looking
    // for the grey command by id opens the same nested popup, hence the second init line, although
    // the choice itself fails.
    for (const auto& c : cases) {
        owner.log.clear();
        // The choice must be queued before tracking starts, because TrackPopupMenu takes it while
        // the popup is open.
        c.queue();
        EXPECT_EQ(file->TrackPopupMenu(c.flags, 50, 50, &owner), c.result) << c.what;
        // The log is compared only after the pump, so a command still waiting in the queue is
        // included.
        CScriptedUser::Pump();
        EXPECT_EQ(owner.log, c.log) << c.what;
    }

    // Nobody to answer: dismissed at once, never waited for.
    owner.log.clear();
    EXPECT_EQ(file->TrackPopupMenu(TPM_RETURNCMD, 50, 50, &owner), 0);
    owner.DestroyWindow();
}

TEST_F(MenuTest, UpdateHandlersSetThePopupWhenItOpens)
{
    KvSetResourceLanguage(1033);
    CScriptedUser user;
    CMenuOwner owner;
    // Makes the owner run its update handlers on WM_INITMENUPOPUP, before the scripted choice is
    // tried; otherwise the first item would still be enabled and could be chosen.
    owner.update = true;
    ASSERT_TRUE(owner.CreateTop());
    CMenu menu;
    ASSERT_TRUE(menu.Attach(LoadMenu(TestModule(), MAKEINTRESOURCE(IDR_TEST_MENU))));

    // New is disabled by its handler, so choosing it dismisses the menu.
    user.QueuePopupMenuChoice(ID_T_NEW);
    EXPECT_EQ(menu.GetSubMenu(0)->TrackPopupMenu(TPM_RETURNCMD, 0, 0, &owner), 0);
    // Exit has no command handler: grey.
    EXPECT_EQ(Shape(*menu.GetSubMenu(0)), "32001gd,32002,-,[32003g,],32004gd,");
    // The update replaced only the label. The item is found by its command through the parent
    // menu, by position in the popup, and its id is unchanged.
    EXPECT_EQ(Text(menu, ID_T_OPEN, MF_BYCOMMAND), L"&Open Drawing...\tCtrl+O");
    EXPECT_EQ(Text(*menu.GetSubMenu(0), 1, MF_BYPOSITION), L"&Open Drawing...\tCtrl+O");  // through the popup's positions
    EXPECT_EQ(GetMenuItemID(menu.GetSubMenu(0)->GetSafeHmenu(), 1), ID_T_OPEN);

    user.QueuePopupMenuChoice(ID_T_RULER);  // inactive in the resource, enabled and checked by its handler
    EXPECT_EQ(menu.GetSubMenu(1)->TrackPopupMenu(TPM_RETURNCMD, 0, 0, &owner), static_cast<BOOL>(ID_T_RULER));
    // The resource had "32005c,32006d,". The handlers cleared the first mark, then enabled and
    // checked the second item.
    EXPECT_EQ(Shape(*menu.GetSubMenu(1)), "32005,32006c,");
    owner.DestroyWindow();
}

TEST_F(MenuTest, AMenuBarTakesItsRoomFromTheClientArea)
{
    CMenuOwner owner;
    ASSERT_TRUE(owner.CreateTop());
    // Both rectangles are taken before the menu is set: the client area has to shrink by the bar's
    // height while the window keeps its outer size.
    CRect before, after, window;
    owner.GetClientRect(&before);
    owner.GetWindowRect(&window);
    CMenu menu;
    ASSERT_TRUE(menu.Attach(LoadMenu(TestModule(), MAKEINTRESOURCE(IDR_TEST_MENU))));
    ASSERT_TRUE(owner.SetMenu(&menu));
    EXPECT_EQ(owner.GetMenu(), &menu);
    owner.GetClientRect(&after);
    EXPECT_EQ(after.Height(), before.Height() - GetSystemMetrics(SM_CYMENU));
    EXPECT_EQ(after.Width(), before.Width());
    CRect still;
    owner.GetWindowRect(&still);
    EXPECT_EQ(still, window);
    // Client coordinates start below the bar.
    CPoint origin(0, 0);
    owner.ClientToScreen(&origin);
    CPoint plain(0, 0);
    // Taking the bar away between the two conversions is what makes them differ. Client point (0,
    // 0) is converted once with the bar and once without, and the gap in y is the bar's height.
    ASSERT_TRUE(owner.SetMenu(nullptr));
    owner.ClientToScreen(&plain);
    EXPECT_EQ(origin.y - plain.y, GetSystemMetrics(SM_CYMENU));
    owner.GetClientRect(&after);
    EXPECT_EQ(after, before);
    EXPECT_EQ(owner.GetMenu(), nullptr);
    owner.DestroyWindow();
}

TEST_F(MenuTest, AModalDialogCanHaveAMenuBar)
{
    CScriptedUser user;
    int height = 0, withBar = 0;
    HMENU seen = nullptr;
    // Registered before DoModal, since the function runs while the modal loop is active and the
    // code after that call has to wait until the dialog closes.
    user.OnDialog(IDD_SAMPLE, [&](CDialogDriver& d) {
        CWnd* dialog = d.Dialog();
        CRect r;
        dialog->GetClientRect(&r);
        // Measured before the menu is attached, so the two heights differ only by the bar.
        height = r.Height();
        const HMENU menu = LoadMenu(TestModule(), MAKEINTRESOURCE(IDR_TEST_MENU));
        ::SetMenu(dialog->GetSafeHwnd(), menu);
        dialog->DrawMenuBar();
        seen = ::GetMenu(dialog->GetSafeHwnd());
        dialog->GetClientRect(&r);
        withBar = r.Height();
        // Ends the modal loop; without it DoModal would have nothing to make it return.
        d.Click(IDCANCEL);
    });
    // The dialog template is looked up in the test module. The handle is set back to null after
    // DoModal so that later tests do not inherit it.
    AfxSetResourceHandle(TestModule());
    CDialog dialog(IDD_SAMPLE);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    AfxSetResourceHandle(nullptr);
    EXPECT_NE(seen, nullptr);
    EXPECT_EQ(withBar, height - GetSystemMetrics(SM_CYMENU));
    DestroyMenu(seen);
}

TEST_F(MenuTest, TheSystemMenuHasTheWindowCommandsInTheLanguage)
{
    CMenuOwner owner;
    ASSERT_TRUE(owner.CreateTop());
    for (const LANGID language : {static_cast<LANGID>(1041), static_cast<LANGID>(1033)}) {
        KvSetResourceLanguage(language);
        // TRUE throws away the window's current system menu. The next call with FALSE then builds
        // one with texts in the language just set; without this step the second pass would still
        // see the first language.
        owner.GetSystemMenu(TRUE);  // afresh, in this language
        CMenu* system = owner.GetSystemMenu(FALSE);
        ASSERT_NE(system, nullptr);
        // The decimal SC_ values for restore, move, size, minimize, maximize, a separator and
        // close.
        EXPECT_EQ(Shape(*system), "61728,61456,61440,61472,61488,-,61536,");
        CString close;
        system->GetMenuString(SC_CLOSE, close, MF_BYCOMMAND);
        EXPECT_EQ(close, language == 1041 ? CString(L"閉じる(&C)\tAlt+F4") : CString(L"&Close\tAlt+F4"));
        EXPECT_EQ(owner.GetSystemMenu(FALSE), system);  // the same menu until reverted
    }
    owner.GetSystemMenu(FALSE)->EnableMenuItem(SC_CLOSE, MF_GRAYED);
    // The menu is fetched again, so this shows that the grey mark stays on the window's own system
    // menu.
    EXPECT_NE(owner.GetSystemMenu(FALSE)->GetMenuState(SC_CLOSE, MF_BYCOMMAND) & MF_GRAYED, 0u);
    owner.DestroyWindow();
}

TEST_F(MenuTest, MenuImagesComeFromTheToolBarByCommand)
{
    // The images are shared beyond one test, so they are cleared at the start, against leftovers,
    // and again at the end.
    KvClearMenuImages();
    EXPECT_FALSE(KvAddMenuImages(999, TestModule()));
    ASSERT_TRUE(KvAddMenuImages(IDR_TEST_BAR, TestModule()));
    struct Case {
        UINT command;
        // Expected only for commands on the toolbar. Command 0, the id that separators report,
        // must not count as having an image.
        BOOL has;
    } cases[] = {{ID_T_NEW, TRUE}, {ID_T_OPEN, TRUE}, {ID_T_GRID, TRUE}, {ID_T_EXIT, FALSE}, {0, FALSE}};
    for (const auto& c : cases)
        EXPECT_EQ(KvHasMenuImage(c.command), c.has) << c.command;
    KvClearMenuImages();
    EXPECT_FALSE(KvHasMenuImage(ID_T_NEW));
}

// Keys pressed in a view reach the frame's PreTranslateMessage with their
// virtual-key codes, and the key states are there to ask.
class CKeyFrame : public CWnd {
public:
    std::vector<std::string> seen;
    bool take = false;

    BOOL PreTranslateMessage(MSG* msg) override
    {
        // GetKeyState is negative while a key is down, so F5 with Control held is logged as "down
        // 116 ctrl".
        if (msg->message == WM_KEYDOWN)
            seen.push_back("down " + std::to_string(msg->wParam) + ((GetKeyState(VK_CONTROL) < 0) ? " ctrl" : "") +
                           ((GetKeyState(VK_SHIFT) < 0) ? " shift" : ""));
        // TRUE ends the message's journey, so it is not dispatched to the window it was meant for.
        return take && msg->message == WM_KEYDOWN;
    }
};

class CKeyView : public CWnd {
public:
    std::vector<std::string> seen;

    BOOL PreTranslateMessage(MSG* msg) override
    {
        if (msg->message == WM_KEYDOWN)
            seen.push_back("view " + std::to_string(msg->wParam));
        // FALSE lets the message go on to the frame. The call and the later handling go into one
        // vector under different words, so their order can be checked too.
        return FALSE;
    }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_KEYDOWN)
            seen.push_back("handled " + std::to_string(wParam));
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

TEST_F(MenuTest, KeysReachPreTranslateMessageOfViewThenFrame)
{
    CKeyFrame frame;
    ASSERT_TRUE(frame.CreateEx(0, AfxRegisterWndClass(0), L"frame", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, nullptr,
                               nullptr));
    CKeyView view;
    ASSERT_TRUE(view.Create(AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 100), &frame, 59648));
    // This sets only the key state and sends no key message, which is why the frame's log has no
    // entry for Control itself.
    KvUserSetKeyDown(VK_CONTROL, TRUE);
    KvUserKey(view.GetSafeHwnd(), VK_F5);
    KvUserSetKeyDown(VK_CONTROL, FALSE);
    KvUserKey(view.GetSafeHwnd(), 'Z');
    // 116 is VK_F5 and 90 is 'Z'. The second entry has no " ctrl" because the state was cleared
    // before that key.
    EXPECT_EQ(frame.seen, (std::vector<std::string>{"down 116 ctrl", "down 90"}));
    EXPECT_EQ(view.seen, (std::vector<std::string>{"view 116", "handled 116", "view 90", "handled 90"}));
    // A key the frame takes (a shortcut) never reaches the view's handler.
    frame.take = true;
    view.seen.clear();
    KvUserKey(view.GetSafeHwnd(), VK_DELETE);
    // The view is asked first and logs 46, VK_DELETE, but there is no "handled 46" because the
    // frame took the message before dispatch.
    EXPECT_EQ(view.seen, (std::vector<std::string>{"view 46"}));
    frame.DestroyWindow();
}

}  // namespace
