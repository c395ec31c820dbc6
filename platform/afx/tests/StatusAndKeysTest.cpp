// What the user sees of bars and keys: prompts in the status bar while a
// menu item or tool-bar button is under the pointer, the idle text, tips,
// grey disabled buttons, panes as wide as their text, shortcut keys, the
// keyboard focus of a new main frame, the View menu's bars.
#include <gtest/gtest.h>

#include <memory>

#include "platform/afx/StatusBar.h"
#include "platform/afx/ToolBar.h"
#include "platform/afx/tests/Sketch.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Gdi.h"
#include "platform/testing/ScriptedMenu.h"
#include "platform/win/Accel.h"
#include "platform/win/ClientDC.h"
#include "platform/win/Menu.h"
#include "platform/win/ToolTipCtrl.h"
#include "platform/win/UserInput.h"
#include "platform/win/WinApi.h"

namespace {

// The sketch program's main frame with a status bar and a tool bar, as a
// program's OnCreate makes them.
struct StatusKeysSession {
    CSketchSession s;
    CStatusBar status;
    CToolBar bar;
    StatusKeysSession()
    {
        EXPECT_TRUE(s.app.InitInstance());
        const UINT indicators[] = {ID_SEPARATOR, ID_INDICATOR_XY};
        EXPECT_TRUE(status.Create(s.Main()));
        EXPECT_TRUE(status.SetIndicators(indicators, 2));
        EXPECT_TRUE(bar.Create(s.Main(), WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_TOOLTIPS | CBRS_FLYBY));
        EXPECT_TRUE(bar.LoadToolBar(IDR_TESTBAR));
        s.Main()->RecalcLayout();
    }
    ~StatusKeysSession()
    {
        s.app.CloseAllDocuments(FALSE);
        if (CWnd* main = s.Main())
            main->DestroyWindow();
        KvPumpPendingMessages();
    }
    void Idle() { s.Main()->SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0); }
    CString Message() const { return status.GetPaneText(0); }
    CPoint ButtonCenter(int i)
    {
        CRect r;
        bar.GetItemRect(i, &r);
        return r.CenterPoint();
    }
};

CString Prompt(UINT id)
{
    CString full;
    full.LoadString(id);
    const int nl = full.Find(L'\n');
    return nl >= 0 ? full.Left(nl) : full;
}

}  // namespace

TEST(StatusText, IdleTextMenuPromptsAndTheirEnd)
{
    StatusKeysSession t;
    t.Idle();
    EXPECT_EQ(t.Message(), Prompt(AFX_IDS_IDLEMESSAGE));
    EXPECT_EQ(t.Message(), L"Ready");

    // The menu bar's own popup, its first item under the pointer.
    const HMENU menu = ::LoadMenu(nullptr, MAKEINTRESOURCE(IDR_SKETCHMENU));
    ASSERT_NE(menu, nullptr);
    const HMENU before = ::GetMenu(t.s.Main()->GetSafeHwnd());
    ::SetMenu(t.s.Main()->GetSafeHwnd(), menu);
    t.s.Main()->m_bAutoMenuEnable = FALSE;  // nobody here takes these commands
    ASSERT_TRUE(KvScriptedMenuHighlight(t.s.Main()->GetSafeHwnd(), 0, 0));
    EXPECT_EQ(t.Message(), CString(L"Marks the sketch")) << t.Message().GetString();
    ASSERT_TRUE(KvScriptedMenuHighlight(t.s.Main()->GetSafeHwnd(), 0, 1));
    EXPECT_EQ(t.Message(), CString(L"Clears the marks")) << t.Message().GetString();
    KvScriptedMenuClose(t.s.Main()->GetSafeHwnd());
    EXPECT_EQ(t.Message(), L"Ready");

    // A text the program sets stays through idle time.
    t.s.Main()->SetMessageText(L"Pick the first point");
    t.Idle();
    EXPECT_EQ(t.Message(), L"Pick the first point");
    ::SetMenu(t.s.Main()->GetSafeHwnd(), before);
    ::DestroyMenu(menu);
}

TEST(StatusText, ToolBarButtonsShowPromptAndTip)
{
    StatusKeysSession t;
    t.Idle();
    const CPoint one = t.ButtonCenter(0);
    t.bar.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(one.x, one.y));
    EXPECT_EQ(t.Message(), L"Draws a line");
    CToolTipCtrl* tip = t.bar.GetToolTips();
    ASSERT_NE(tip, nullptr);
    EXPECT_TRUE(tip->IsWindowVisible());
    CString text;
    tip->GetWindowText(text);
    EXPECT_EQ(text, L"Line");

    // A button without a string: no prompt, no tip.
    const CPoint two = t.ButtonCenter(1);
    t.bar.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(two.x, two.y));
    EXPECT_EQ(t.Message(), L"");
    EXPECT_FALSE(tip->IsWindowVisible());

    t.bar.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(one.x, one.y));
    t.bar.SendMessage(WM_MOUSELEAVE, 0, 0);
    EXPECT_EQ(t.Message(), L"Ready");
    EXPECT_FALSE(tip->IsWindowVisible());
}

// The indicator's pane holds its whole text in the font it is drawn with.
TEST(StatusText, PanesAreAsWideAsTheirText)
{
    StatusKeysSession t;
    CRect pane;
    t.status.GetItemRect(1, &pane);
    CClientDC dc(&t.status);
    CFont* old = t.status.GetFont() != nullptr ? dc.SelectObject(t.status.GetFont()) : nullptr;
    const CSize text = dc.GetTextExtent(CString(L"X 00000 Y 00000"));
    if (old != nullptr)
        dc.SelectObject(old);
    // The sunken border and the text's inset come on both sides.
    EXPECT_GE(pane.Width(), text.cx + 8);
    CRect message;
    t.status.GetItemRect(0, &message);
    EXPECT_LE(message.right, pane.left);
}

// Buttons of commands nobody takes are drawn as the system draws disabled
// ones: an embossed shape in the bar's shadow and highlight, never tinted.
TEST(ToolBarLook, DisabledButtonsAreGrey)
{
    StatusKeysSession t;
    t.Idle();
    ASSERT_NE(t.bar.GetButtonStyle(0) & TBBS_DISABLED, 0u);
    t.bar.Invalidate();
    t.bar.UpdateWindow();
    CRect r;
    t.bar.GetItemRect(0, &r);
    CClientDC dc(&t.bar);
    const COLORREF face = ::GetSysColor(COLOR_BTNFACE);
    const COLORREF light = ::GetSysColor(COLOR_BTNHIGHLIGHT);
    int ink = 0;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) {
            const COLORREF c = dc.GetPixel(x, y);
            EXPECT_TRUE(c == face || c == light || c == ::GetSysColor(COLOR_BTNSHADOW))
                << "pixel " << x << "," << y << " is " << std::hex << c;
            if (c == ::GetSysColor(COLOR_BTNSHADOW))
                ++ink;
            if (HasFailure())
                return;
        }
    EXPECT_GT(ink, 0) << "the picture's shape is still there";
}

// The button follows its command each time: gone with the last document,
// back with a new one, whatever its update handler leaves alone.
TEST(ToolBarLook, IdleUpdateReachesEveryButtonEachTime)
{
    StatusKeysSession t;
    const UINT ids[] = {ID_NOT_VIEW, ID_ONLY_VIEW};
    t.bar.SetButtons(ids, 2);
    auto disabled = [&](int i) { return (t.bar.GetButtonStyle(i) & TBBS_DISABLED) != 0; };
    ASSERT_NE(t.s.app.OpenDocumentFile(t.s.WriteSketch(L"a.skt", L"one")), nullptr);
    t.Idle();
    // ID_NOT_VIEW's update handler only relabels; its command has handlers.
    EXPECT_FALSE(disabled(0));
    EXPECT_FALSE(disabled(1));
    t.s.app.CloseAllDocuments(FALSE);
    t.Idle();
    EXPECT_TRUE(disabled(1));
    // Grey from an earlier state: the next update must bring it back.
    t.bar.SetButtonStyle(0, t.bar.GetButtonStyle(0) | TBBS_DISABLED);
    ASSERT_NE(t.s.app.OpenDocumentFile(t.s.WriteSketch(L"b.skt", L"two")), nullptr);
    t.Idle();
    EXPECT_FALSE(disabled(0));
    EXPECT_FALSE(disabled(1));
    SketchLog().clear();
    const CPoint p = t.ButtonCenter(1);
    t.bar.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(p.x, p.y));
    t.bar.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(p.x, p.y));
    EXPECT_EQ(SketchLog(), std::vector<std::string>{"view"});
}

TEST(CmdUIState, AHandlerThatLeavesTheStateAloneGetsTheCommandsState)
{
    CSketchSession s;
    ASSERT_TRUE(s.app.InitInstance());
    ASSERT_NE(s.app.OpenDocumentFile(s.WriteSketch(L"a.skt", L"one")), nullptr);
    CCmdUI ui;
    ui.m_nID = ID_NOT_VIEW;
    EXPECT_TRUE(ui.DoUpdate(s.Main(), TRUE));
    EXPECT_EQ(ui.m_strText, L"from doc");
    EXPECT_EQ(ui.m_nEnabled, 1);
    // Without bDisableIfNoHndler the item stays as it is.
    CCmdUI kept;
    kept.m_nID = ID_NOT_VIEW;
    kept.DoUpdate(s.Main(), FALSE);
    EXPECT_EQ(kept.m_nEnabled, -1);
    s.app.CloseAllDocuments(FALSE);
}

TEST(ShortcutKeys, TheFramesTableTurnsKeysIntoCommands)
{
    StatusKeysSession t;
    ASSERT_NE(t.s.app.OpenDocumentFile(t.s.WriteSketch(L"a.skt", L"one")), nullptr);
    CView* view = t.s.Main()->MDIGetActive()->GetActiveView();
    ASSERT_NE(view, nullptr);
    SketchLog().clear();
    KvUserKey(view->GetSafeHwnd(), 'M');
    EXPECT_TRUE(SketchLog().empty()) << "M alone is no shortcut";
    KvUserSetKeyDown(VK_CONTROL, TRUE);
    KvUserKey(view->GetSafeHwnd(), 'M');
    KvUserSetKeyDown(VK_CONTROL, FALSE);
    EXPECT_EQ(SketchLog(), std::vector<std::string>{"main"});
    // F6 stands for a command the view disables: nothing runs.
    SketchLog().clear();
    KvUserKey(view->GetSafeHwnd(), VK_F6);
    EXPECT_TRUE(SketchLog().empty());
}

TEST(ShortcutKeys, ATemplatesTableServesItsFramesInPlaceOfTheMainFrames)
{
    StatusKeysSession t;
    auto* keyed = new CMultiDocTemplate(IDR_SKETCHMENU, RUNTIME_CLASS(CSketchDoc), RUNTIME_CLASS(CSketchFrame),
                                        RUNTIME_CLASS(CSketchView));
    t.s.app.AddDocTemplate(keyed);
    ASSERT_NE(keyed->OpenDocumentFile(t.s.WriteSketch(L"k.skt", L"one")), nullptr);
    CView* view = t.s.Main()->MDIGetActive()->GetActiveView();
    ASSERT_NE(view, nullptr);
    auto ctrl = [](HWND at, UINT key) {
        SketchLog().clear();
        KvUserSetKeyDown(VK_CONTROL, TRUE);
        KvUserKey(at, key);
        KvUserSetKeyDown(VK_CONTROL, FALSE);
        return SketchLog();
    };
    const HWND main = t.s.Main()->GetSafeHwnd();
    struct Case {
        const char* what;
        HWND at;
        UINT key;
        std::vector<std::string> log;
    } cases[] = {
        {"the template's key in the view", view->GetSafeHwnd(), 'K', {"view"}},
        {"the template's key on the main frame", main, 'K', {"view"}},
        {"the main frame's key stands aside", view->GetSafeHwnd(), 'M', {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ctrl(c.at, c.key), c.log) << c.what;
    // With no child frame the main frame's own table answers again.
    t.s.app.CloseAllDocuments(FALSE);
    EXPECT_EQ(ctrl(main, 'M'), std::vector<std::string>{"main"});
    EXPECT_TRUE(ctrl(main, 'K').empty());
}

TEST(ShortcutKeys, TablesMadeAtRunTime)
{
    CSketchSession s;
    ASSERT_TRUE(s.app.InitInstance());
    const ACCEL keys[] = {{FVIRTKEY | FSHIFT, VK_F2, ID_ONLY_MAIN}, {0, 'q', ID_ONLY_APP}};
    HACCEL table = ::CreateAcceleratorTable(keys, 2);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(::CopyAcceleratorTable(table, nullptr, 0), 2);
    const HWND main = s.Main()->GetSafeHwnd();
    MSG f2{main, WM_KEYDOWN, VK_F2, 1, 0, POINT{0, 0}};
    MSG q{main, WM_CHAR, 'q', 1, 0, POINT{0, 0}};
    SketchLog().clear();
    EXPECT_EQ(::TranslateAccelerator(main, table, &f2), 0) << "Shift is not held";
    KvUserSetKeyDown(VK_SHIFT, TRUE);
    EXPECT_EQ(::TranslateAccelerator(main, table, &f2), 1);
    KvUserSetKeyDown(VK_SHIFT, FALSE);
    EXPECT_EQ(::TranslateAccelerator(main, table, &q), 1);
    EXPECT_EQ(SketchLog(), (std::vector<std::string>{"main", "app"}));
    EXPECT_TRUE(::DestroyAcceleratorTable(table));
    EXPECT_EQ(::TranslateAccelerator(main, table, &q), 0);
    EXPECT_EQ(::LoadAccelerators(nullptr, MAKEINTRESOURCE(999)), nullptr);
}

TEST(FrameFocus, AShownMainFrameHasTheKeyboard)
{
    CSketchSession s;
    ASSERT_TRUE(s.app.InitInstance());
    KvPumpPendingMessages();
    const HWND main = s.Main()->GetSafeHwnd();
    const HWND focus = ::GetFocus();
    EXPECT_TRUE(focus == main || ::IsChild(main, focus));
    if (KvHasDisplay()) {
        EXPECT_EQ(::GetForegroundWindow(), main);
    }
    s.Main()->DestroyWindow();
    KvPumpPendingMessages();
}

TEST(FrameBars, ViewMenuShowsAndHidesBarsAndFindsThemDeepDown)
{
    StatusKeysSession t;
    CMainFrame* main = t.s.Main();
    EXPECT_EQ(main->GetDescendantWindow(AFX_IDW_STATUS_BAR), &t.status);
    EXPECT_EQ(main->GetDescendantWindow(AFX_IDW_TOOLBAR, TRUE), &t.bar);
    EXPECT_EQ(main->GetDescendantWindow(12345), nullptr);
    auto checked = [&](UINT id) {
        CCmdUI ui;
        ui.m_nID = id;
        ui.DoUpdate(main, TRUE);
        return ui.m_nChecked;
    };
    EXPECT_EQ(checked(ID_VIEW_STATUS_BAR), 1);
    main->SendMessage(WM_COMMAND, ID_VIEW_STATUS_BAR);
    EXPECT_FALSE(t.status.IsWindowVisible());
    EXPECT_EQ(checked(ID_VIEW_STATUS_BAR), 0);
    main->SendMessage(WM_COMMAND, ID_VIEW_TOOLBAR);
    EXPECT_FALSE(t.bar.IsWindowVisible());
    main->SendMessage(WM_COMMAND, ID_VIEW_TOOLBAR);
    main->SendMessage(WM_COMMAND, ID_VIEW_STATUS_BAR);
    EXPECT_TRUE(t.bar.IsWindowVisible());
    EXPECT_TRUE(t.status.IsWindowVisible());
    EXPECT_EQ(checked(ID_VIEW_TOOLBAR), 1);
}
