// The window kits' stand-ins: the message hook, the tool-bar control, the
// title tip, the image button, the path static and the resizable sheet.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "platform/core/ResourceTable.h"
#include "platform/gdi/ResourceImage.h"
#include "platform/win/ButtonST.h"
#include "platform/win/ResizableSheet.h"
#include "platform/win/StaticFilespec.h"
#include "platform/win/SubclassWnd.h"
#include "platform/win/KitTitleTip.h"
#include "platform/win/ToolBarCtrl.h"
#include "platform/win/WinApi.h"

namespace {

// Drives the kit controls as a user or program would, by sending messages to real windows, and
// reads the results back from the control, its parent or a log. The parent windows below record
// what reaches them, so a test can check both the control's state and what it told its parent.
// This number is the message the hook test sends: each hook logs it, and the window at the end of
// the chain answers it.
constexpr UINT kProbe = WM_USER + 500;

// A top-level parent that notes the low word of each WM_COMMAND, the control's or button's id, and
// then handles the command as usual. The notification code in the high word is not kept.
class CTopWindow : public CWnd {
public:
    std::vector<UINT> m_commands;
    BOOL Make(int cx = 400, int cy = 300)
    {
        return CreateEx(0, nullptr, L"kits", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, cx, cy, nullptr, nullptr);
    }
    BOOL OnCommand(WPARAM w, LPARAM l) override
    {
        m_commands.push_back(LOWORD(w));
        return CWnd::OnCommand(w, l);
    }
};

class CProbeWindow : public CTopWindow {
public:
    // Must be set before kProbe is sent, because the handler uses it unchecked.
    std::vector<std::string>* m_log = nullptr;

protected:
    LRESULT WindowProc(UINT msg, WPARAM w, LPARAM l) override
    {
        if (msg == kProbe) {
            m_log->push_back("window");
            // Differs from the 1 of a consuming hook, so the result of SendMessage shows who
            // answered.
            return 7;
        }
        return CTopWindow::WindowProc(msg, w, l);
    }
};

// Logs its name for kProbe, then either ends the message with 1 or hands it on through Default,
// whose result it returns. It holds a reference to the log, so the log must outlive it.
class CLogHook : public CSubclassWnd {
public:
    CLogHook(std::vector<std::string>& log, const char* name, bool consume) : m_log(log), m_name(name), m_consume(consume) {}
    std::vector<std::string>& m_log;
    std::string m_name;
    bool m_consume;

protected:
    LRESULT WindowProc(UINT msg, WPARAM w, LPARAM l) override
    {
        // Other messages pass straight on, so a hooked window still works normally.
        if (msg != kProbe)
            return Default();
        m_log.push_back(m_name);
        return m_consume ? 1 : Default();
    }
};

// Makes the test module and language 1033 current for resource lookups. Tests declare it first, so
// it is destroyed last, after the windows and controls declared below it.
struct ResourceScope {
    ResourceScope()
    {
        AfxSetResourceHandle(KvModuleHandle(L"platformwintest"));
        KvSetResourceLanguage(1033);
    }
    ~ResourceScope()
    {
        KvSetResourceLanguage(0);
        AfxSetResourceHandle(AfxGetInstanceHandle());
        KvPumpPendingMessages();
    }
};

// Gives a window's rectangle in another window's client coordinates. A CRect holds left, top,
// right, bottom in a row, so each corner can be converted in place as a POINT.
CRect RectIn(HWND w, HWND in)
{
    CRect r;
    ::GetWindowRect(w, &r);
    ::ScreenToClient(in, reinterpret_cast<POINT*>(&r.left));
    ::ScreenToClient(in, reinterpret_cast<POINT*>(&r.right));
    return r;
}

}  // namespace

TEST(SubclassWnd, HooksSeeMessagesFirstNewestFirstAndLetGo)
{
    std::vector<std::string> log;
    CProbeWindow w;
    w.m_log = &log;
    ASSERT_TRUE(w.Make());
    CLogHook older(log, "older", false), newer(log, "newer", false);
    ASSERT_TRUE(older.HookWindow(&w));
    ASSERT_TRUE(newer.HookWindow(w.GetSafeHwnd()));
    // The window's 7 comes back unchanged through the Default calls of both hooks.
    EXPECT_EQ(w.SendMessage(kProbe), 7);
    EXPECT_EQ(log, (std::vector<std::string>{"newer", "older", "window"}));

    // One that consumes the message ends it there.
    log.clear();
    CLogHook eater(log, "eater", true);
    // Hooked last, so it is asked first; the two older hooks and the window log nothing.
    eater.HookWindow(&w);
    EXPECT_EQ(w.SendMessage(kProbe), 1);
    EXPECT_EQ(log, std::vector<std::string>{"eater"});

    // Unhooked, in any order, the window is as before.
    log.clear();
    // This one sits in the middle of the chain, between eater and older, so its removal must join
    // its neighbours.
    newer.Unhook();
    eater.Unhook();
    EXPECT_EQ(w.SendMessage(kProbe), 7);
    EXPECT_EQ(log, (std::vector<std::string>{"older", "window"}));
    older.Unhook();
    log.clear();
    w.SendMessage(kProbe);
    EXPECT_EQ(log, std::vector<std::string>{"window"});

    // A destroyed window takes its hooks' handles with it.
    older.HookWindow(&w);
    w.DestroyWindow();
    EXPECT_FALSE(older.IsHooked());
    // A handle that belongs to no window is refused.
    EXPECT_FALSE(older.HookWindow(reinterpret_cast<HWND>(0x1234)));
}

TEST(ToolBarCtrl, ButtonsHitTestAndMessages)
{
    CTopWindow top;
    ASSERT_TRUE(top.Make());
    CToolBarCtrl bar;
    ASSERT_TRUE(bar.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 30), &top, 1));
    TBBUTTON buttons[4];
    // Id 0 marks the separator at index 2, so id 102 has index 3.
    const int ids[] = {100, 101, 0, 102};
    for (int i = 0; i < 4; ++i) {
        buttons[i].idCommand = ids[i];
        buttons[i].iBitmap = ids[i] == 0 ? 0 : i;
        buttons[i].fsStyle = ids[i] == 0 ? TBSTYLE_SEP : TBSTYLE_BUTTON;
        buttons[i].fsState = TBSTATE_ENABLED;
    }
    ASSERT_TRUE(bar.AddButtons(4, buttons));
    ASSERT_EQ(bar.GetButtonCount(), 4);
    bar.SetButtonSize(CSize(24, 22));
    CRect r[4];
    for (int i = 0; i < 4; ++i)
        bar.GetItemRect(i, &r[i]);
    EXPECT_EQ(r[0].Size(), CSize(24, 22));
    EXPECT_EQ(r[2].Width(), 8) << "a separator's own width";

    // A button gives its index, and a separator its index negated, here -2 for index 2. Callers
    // must test for a negative result, not just for -1.
    struct Hit {
        CPoint pt;
        int expected;
    };
    const Hit hits[] = {
        {CPoint(r[0].left + 2, 5), 0},
        {CPoint(r[1].left + 2, 5), 1},
        {CPoint(r[2].left + 2, 5), -2},  // a separator: negative
        {CPoint(r[3].right + 40, 5), -1},  // empty space
    };
    for (const Hit& h : hits) {
        // HitTest takes a pointer to a changeable point, so it gets a copy.
        CPoint pt = h.pt;
        EXPECT_EQ(bar.HitTest(&pt), h.expected) << pt.x;
    }

    // Insert before the first, delete it again.
    TBBUTTON extra = buttons[0];
    extra.idCommand = 99;
    ASSERT_TRUE(bar.InsertButton(0, &extra));
    EXPECT_EQ(bar.CommandToIndex(99), 0);
    // The new first button moves 102 from index 3 to 4. DeleteButton takes an index, not an id,
    // and refuses 10 as out of range.
    EXPECT_EQ(bar.CommandToIndex(102), 4);
    ASSERT_TRUE(bar.DeleteButton(0));
    EXPECT_EQ(bar.CommandToIndex(99), -1);
    EXPECT_FALSE(bar.DeleteButton(10));

    // A check button flips when clicked and tells its parent.
    bar.SetState(101, TBSTATE_ENABLED);
    TBBUTTONINFO info;
    // The mask names the style as the only field to take from info.
    info.dwMask = TBIF_STYLE;
    info.fsStyle = TBSTYLE_CHECK;
    ASSERT_TRUE(bar.SetButtonInfo(101, &info));
    // Read again, since the rectangle was taken before the buttons and the style changed.
    bar.GetItemRect(1, &r[1]);
    const CPoint c = r[1].CenterPoint();
    // A click is the press and the release on the same button; together they send one command.
    bar.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(c.x, c.y));
    bar.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(c.x, c.y));
    EXPECT_TRUE(bar.IsButtonChecked(101));
    EXPECT_EQ(top.m_commands, std::vector<UINT>{101});
    // A disabled one does nothing.
    bar.EnableButton(100, FALSE);
    bar.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(r[0].left + 2, 5));
    bar.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(r[0].left + 2, 5));
    EXPECT_EQ(top.m_commands.size(), 1u);

    // Hot tracking: the button under the pointer, none over a disabled one or
    // once the pointer has left.
    const CPoint overThird = r[3].CenterPoint();
    bar.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(overThird.x, overThird.y));
    EXPECT_EQ(bar.GetHotItem(), 3);
    bar.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(r[0].left + 2, 5));
    EXPECT_EQ(bar.GetHotItem(), -1) << "disabled";
    // The disabled button left no hot item, so one is set again for the leave to clear.
    bar.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(overThird.x, overThird.y));
    bar.SendMessage(WM_MOUSELEAVE);
    EXPECT_EQ(bar.GetHotItem(), -1);
    top.DestroyWindow();
}

TEST(TitleTip, AppearsOnlyForClippedText)
{
    CTopWindow grid;
    ASSERT_TRUE(grid.Make());
    CKitTitleTip tip;
    ASSERT_TRUE(tip.Create(&grid));
    LOGFONT lf{};
    lf.lfHeight = -12;
    const char16_t face[] = u"MS Gothic";
    // The range covers the whole array, so the closing zero is copied too.
    std::copy(std::begin(face), std::end(face), lf.lfFaceName);
    struct Case {
        const wchar_t* text;
        int cellWidth;
        bool shown;
    };
    const Case cases[] = {
        {L"ab", 80, false},
        {L"a rather long cell text that cannot fit", 80, true},
        {L"fits exactly?", 400, false},
    };
    for (const Case& c : cases) {
        // Starts each case hidden, so a tip from the case before cannot count as shown.
        tip.Hide();
        CRect cell(10, 10, 10 + c.cellWidth, 30);
        tip.Show(cell, c.text, 0, &cell, &lf);
        EXPECT_EQ(tip.IsShown() != FALSE, c.shown) << std::wstring(c.text).size();
        if (c.shown) {
            CRect at;
            // This rectangle is in screen coordinates, so the cell's corner is converted before
            // they are compared.
            tip.GetWindowRect(&at);
            CPoint origin(cell.left, cell.top);
            grid.ClientToScreen(&origin);
            EXPECT_EQ(at.TopLeft(), origin) << "over the cell";
            EXPECT_GT(at.Width(), c.cellWidth) << "as wide as the text";
        }
    }
    // Leaving the cell, or the owner's scrolling, hides it.
    CRect cell(10, 10, 90, 30);
    tip.Show(cell, L"a rather long cell text that cannot fit", 0, &cell, &lf);
    ASSERT_TRUE(tip.IsShown());
    // Outside the cell, which spans 10 to 90 across and 10 to 30 down. The point goes through
    // screen coordinates into the tip's own, as a mouse message carries the receiver's client
    // coordinates.
    CPoint outside(200, 200);
    grid.ClientToScreen(&outside);
    tip.ScreenToClient(&outside);
    tip.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(outside.x, outside.y));
    EXPECT_FALSE(tip.IsShown());
    grid.DestroyWindow();
}

TEST(ButtonST, KeepsItsLatchedLookAndTip)
{
    ResourceScope rs;
    CTopWindow top;
    ASSERT_TRUE(top.Make());
    CButtonST load;
    ASSERT_TRUE(load.Create(L"", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(10, 10, 50, 50), &top, 1214));
    // Created as a push button, it has turned itself into an owner-drawn one.
    EXPECT_EQ(load.GetButtonStyle() & BS_TYPEMASK, static_cast<UINT>(BS_OWNERDRAW));
    // SetIcon returns 0 for success and an error value otherwise, so its result must not be read
    // as a BOOL.
    EXPECT_EQ(load.SetIcon(110), 0u);
    EXPECT_NE(load.GetShownIcon(), nullptr);
    EXPECT_NE(load.SetIcon(9999), 0u) << "no such icon";
    load.SetTooltipText(L"Loads a configuration file.");
    EXPECT_EQ(load.GetTooltipText(), CString(L"Loads a configuration file."));

    // Latched while its dialog is open: clicks and repaints keep it so.
    load.SetCheck(1);
    // Without check box mode a click leaves the check alone but still sends the command. SetCheck
    // sends none, hence the single 1214 below.
    load.Click();
    load.Invalidate();
    load.UpdateWindow();
    EXPECT_EQ(load.GetCheck(), 1);
    load.SetCheck(0);
    EXPECT_EQ(load.GetCheck(), 0);
    EXPECT_EQ(top.m_commands, std::vector<UINT>{1214});

    // A toggle (Bold, Italic) flips on each click.
    CButtonST bold;
    ASSERT_TRUE(bold.Create(L"B", WS_CHILD | WS_VISIBLE, CRect(60, 10, 90, 40), &top, 1300));
    // In this mode the button changes its own check on a click; the parent need not call SetCheck.
    bold.SetCheckBoxMode(TRUE);
    bold.Click();
    EXPECT_EQ(bold.GetCheck(), 1);
    bold.Click();
    EXPECT_EQ(bold.GetCheck(), 0);
    top.DestroyWindow();
}

TEST(StaticFilespec, ShortensThePathInTheMiddle)
{
    CTopWindow top;
    ASSERT_TRUE(top.Make());
    CStaticFilespec path;
    ASSERT_TRUE(path.Create(L"", WS_CHILD | WS_VISIBLE, CRect(10, 10, 160, 30), &top, 1142));
    const CString longPath = L"C:\\Projects\\Plant line 4\\Control panels\\Main cabinet\\drawing.kvg";
    path.SetWindowText(longPath);
    // The control is 150 wide, too narrow for the long path. The shown text differs from the text
    // that was set.
    const CString shown = path.GetShownText();
    EXPECT_NE(shown, longPath);
    EXPECT_NE(shown.Find(L"..."), -1);
    // The 12 characters are the backslash and the 11 of the file name.
    EXPECT_TRUE(shown.Right(12) == L"\\drawing.kvg") << "the file name stays whole";
    EXPECT_TRUE(shown.Left(2) == L"C:");

    path.SetWindowText(L"C:\\a.kvg");
    EXPECT_EQ(path.GetShownText(), CString(L"C:\\a.kvg")) << "a path that fits is left alone";

    // Set before the text, so the new text is shortened the plain way.
    path.SetPath(FALSE);
    path.SetWindowText(longPath);
    const CString cut = path.GetShownText();
    EXPECT_TRUE(cut.Right(3) == L"...") << "without path shortening the end gives way";
    top.DestroyWindow();
}

TEST(ResizableSheet, KeepsItsControlsAnchored)
{
    ResourceScope rs;
    CPropertyPage first(101), second(102);
    CResizableSheet sheet(L"Settings");
    sheet.AddPage(&first);
    sheet.AddPage(&second);
    ASSERT_TRUE(sheet.Create(nullptr, WS_POPUP | WS_CAPTION | WS_SYSMENU));
    // The sheet adds the sizing border itself; the style passed to Create has none.
    EXPECT_NE(sheet.GetStyle() & WS_THICKFRAME, 0u);
    const HWND ok = ::GetDlgItem(sheet, IDOK);
    const HWND tabs = ::GetDlgItem(sheet, AFX_IDC_TAB_CONTROL);
    ASSERT_NE(ok, nullptr);
    CRect client;
    sheet.GetClientRect(&client);
    const CRect okBefore = RectIn(ok, sheet);
    const CRect tabsBefore = RectIn(tabs, sheet);
    // Only the first page is measured here; the second has not been made active yet.
    const CRect pageBefore = RectIn(first.GetSafeHwnd(), sheet);

    CRect window;
    sheet.GetWindowRect(&window);
    sheet.SetWindowPos(nullptr, 0, 0, window.Width() + 120, window.Height() + 60, SWP_NOMOVE | SWP_NOZORDER);
    CRect grown;
    sheet.GetClientRect(&grown);
    // The frame's thickness stays the same, so the client area grows by the same 120 and 60. The
    // sums below rest on this.
    ASSERT_EQ(grown.Size(), CSize(client.Width() + 120, client.Height() + 60));
    const CRect okAfter = RectIn(ok, sheet);
    // Moving by the full growth keeps the button's distance to the bottom right corner, while the
    // tabs and the page stretch instead.
    EXPECT_EQ(okAfter.TopLeft(), okBefore.TopLeft() + CPoint(120, 60)) << "buttons keep the corner";
    EXPECT_EQ(okAfter.Size(), okBefore.Size());
    EXPECT_EQ(RectIn(tabs, sheet).Width(), tabsBefore.Width() + 120);
    EXPECT_EQ(RectIn(first.GetSafeHwnd(), sheet).Size(), pageBefore.Size() + CSize(120, 60));
    // A page made after the resize comes at the grown size.
    sheet.SetActivePage(1);
    EXPECT_EQ(RectIn(second.GetSafeHwnd(), sheet).Size(), pageBefore.Size() + CSize(120, 60));

    // It does not shrink below its first size.
    MINMAXINFO mmi{};
    sheet.SendMessage(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi));
    // window was read before the sheet grew, so this is the first width without the added 120.
    EXPECT_EQ(mmi.ptMinTrackSize.x, window.Width());
    sheet.DestroyWindow();
}

TEST(SplitCursors, TheClassLibrarysSplitBarCursorsAreThere)
{
    // A splitter of the program's own loads them by number from whichever
    // module is current.
    ResourceScope rs;
    for (UINT id : {30980u, 30981u}) {
        const HCURSOR c = KvLoadResourceCursor(nullptr, MAKEINTRESOURCE(id));
        EXPECT_NE(c, nullptr) << id;
    }
    // An unknown number gives null and no substitute cursor, so the checks above do show that the
    // two cursors were found.
    EXPECT_EQ(KvLoadResourceCursor(nullptr, MAKEINTRESOURCE(30999)), nullptr);
}
