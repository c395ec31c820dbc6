// MDI child frames: activation, maximise and restore, cascade and tile;
// scroll views; idle updates of the frame's bars.
#include <gtest/gtest.h>

#include "platform/afx/AfxRes.h"
#include "platform/afx/tests/Sketch.h"
#include "platform/testing/ScriptedMouse.h"
#include "platform/win/Menu.h"
#include "platform/gdi/DC.h"
#include "platform/win/WinApi.h"

namespace {

CSketchFrame* FrameOf(CDocument* doc)
{
    POSITION pos = doc->GetFirstViewPosition();
    return static_cast<CSketchFrame*>(doc->GetNextView(pos)->GetParentFrame());
}

CSketchView* ViewOf(CDocument* doc)
{
    POSITION pos = doc->GetFirstViewPosition();
    return static_cast<CSketchView*>(doc->GetNextView(pos));
}

CRect RectInClient(CWnd* w)
{
    CRect r;
    w->GetWindowRect(&r);
    w->GetParent()->ScreenToClient(&r);
    return r;
}

struct ThreeFrames {
    CSketchSession s;
    CSketchFrame* f[3]{};
    ThreeFrames()
    {
        s.app.InitInstance();
        for (int i = 0; i < 3; ++i) {
            CString name;
            name.Format(L"%d.skt", i);
            f[i] = FrameOf(s.app.OpenDocumentFile(s.WriteSketch(name, L"t")));
        }
    }
};

TEST(MDI, ActivationReachesTheFramesLosingAndGainingIt)
{
    ThreeFrames t;
    CMainFrame* main = t.s.Main();
    EXPECT_EQ(main->MDIGetActive(), t.f[2]);  // the newest
    for (auto* f : t.f)
        f->m_activations.clear();

    main->MDIActivate(t.f[0]);
    EXPECT_EQ(main->MDIGetActive(), t.f[0]);
    EXPECT_EQ(t.f[2]->m_activations, (std::vector<std::pair<BOOL, HWND>>{{FALSE, t.f[0]->GetSafeHwnd()}}));
    EXPECT_EQ(t.f[0]->m_activations, (std::vector<std::pair<BOOL, HWND>>{{TRUE, t.f[2]->GetSafeHwnd()}}));
    EXPECT_TRUE(t.f[1]->m_activations.empty());
    // The active frame is on top of the client's children, and commands go to it.
    EXPECT_EQ(::GetWindow(main->m_hWndMDIClient, GW_CHILD), t.f[0]->GetSafeHwnd());
    EXPECT_EQ(main->GetActiveDocument(), t.f[0]->GetActiveDocument());
    CString caption;
    main->GetWindowText(caption);
    EXPECT_EQ(caption, L"Sketcher - 0.skt");

    // A click into another frame's view activates that frame.
    ViewOf(t.f[1]->GetActiveDocument())->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    EXPECT_EQ(main->MDIGetActive(), t.f[1]);
    main->MDIActivate(t.f[0]);

    // Closing the active frame hands activation to the next in z-order.
    t.f[0]->SendMessage(WM_CLOSE);
    EXPECT_NE(main->MDIGetActive(), nullptr);
    EXPECT_NE(main->MDIGetActive(), static_cast<CMDIChildWnd*>(nullptr));
    EXPECT_EQ(t.s.app.GetOpenDocumentCount(), 2);
}

TEST(MDI, TheWindowMenuListsTheFramesInAStableOrderAndChoosingOneActivatesIt)
{
    ThreeFrames t;
    CMainFrame* main = t.s.Main();
    CMenu window;
    window.CreatePopupMenu();
    window.AppendMenu(MF_STRING, ID_WINDOW_CASCADE, L"&Cascade");
    window.AppendMenu(MF_STRING, ID_WINDOW_TILE_HORZ, L"&Tile");
    auto listed = [&]() {
        main->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(window.GetSafeHmenu()), 0);
        std::vector<CString> items;
        for (UINT i = 0; i < window.GetMenuItemCount(); ++i) {
            CString text;
            window.GetMenuString(i, text, MF_BYPOSITION);
            if (window.GetMenuItemID(static_cast<int>(i)) >= AFX_IDM_FIRST_MDICHILD &&
                (window.GetMenuState(i, MF_BYPOSITION) & MF_CHECKED))
                text += L" *";
            items.push_back(text);
        }
        return items;
    };
    EXPECT_EQ(listed(), (std::vector<CString>{L"&Cascade", L"&Tile", L"", L"&1 0.skt", L"&2 1.skt", L"&3 2.skt *"}));
    // Activating changes the check, not the numbers; the list is built afresh each time.
    main->MDIActivate(t.f[0]);
    EXPECT_EQ(listed(), (std::vector<CString>{L"&Cascade", L"&Tile", L"", L"&1 0.skt *", L"&2 1.skt", L"&3 2.skt"}));
    main->SendMessage(WM_COMMAND, AFX_IDM_FIRST_MDICHILD + 1, 0);
    EXPECT_EQ(main->MDIGetActive(), t.f[1]);
    t.f[1]->SendMessage(WM_CLOSE);
    EXPECT_EQ(listed().size(), 5u);
    // A menu without the Window commands is left alone.
    CMenu other;
    other.CreatePopupMenu();
    other.AppendMenu(MF_STRING, ID_FILE_PRINT, L"&Print");
    main->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(other.GetSafeHmenu()), 0);
    EXPECT_EQ(other.GetMenuItemCount(), 1u);
}

TEST(MDI, TheMouseMovesAFrameByItsCaptionAndSizesItByItsBorder)
{
    ThreeFrames t;
    CMainFrame* main = t.s.Main();
    main->MDIActivate(t.f[0]);
    CSketchFrame* f = t.f[1];
    const CRect before = RectInClient(f);
    // Client points of the frame: its caption lies above the client.
    CRect client;
    f->GetClientRect(&client);
    const int caption = ::GetSystemMetrics(SM_CYCAPTION);
    CScriptedMouse mouse(f);
    // One step: the scripted mouse counts from the frame, which moves with it.
    mouse.Drag(CPoint(40, -caption / 2), CPoint(70, -caption / 2 + 25), 1);
    EXPECT_EQ(main->MDIGetActive(), f);  // a press on the caption activates
    CRect moved = RectInClient(f);
    EXPECT_EQ(moved, CRect(before.left + 30, before.top + 25, before.right + 30, before.bottom + 25));

    // The lower right corner sizes; the caption's place stays.
    CRect outer;
    f->GetWindowRect(&outer);
    f->ScreenToClient(&outer);
    mouse.Drag(CPoint(outer.right - 1, outer.bottom - 1), CPoint(outer.right + 19, outer.bottom - 11));
    CRect sized = RectInClient(f);
    EXPECT_EQ(sized.TopLeft(), moved.TopLeft());
    EXPECT_EQ(sized.Width(), moved.Width() + 20);
    EXPECT_EQ(sized.Height(), moved.Height() - 10);
    // Never smaller than a caption and a little client.
    f->GetWindowRect(&outer);
    f->ScreenToClient(&outer);
    mouse.Drag(CPoint(outer.right - 1, outer.bottom - 1), CPoint(outer.left - 500, outer.top - 500));
    EXPECT_GE(RectInClient(f).Width(), 100);
    EXPECT_GT(RectInClient(f).Height(), caption);

    // A double click on the caption maximises; clicks in the client stay the view's.
    mouse.DoubleClick(CPoint(40, -caption / 2));
    mouse.Up(CPoint(40, -caption / 2));
    BOOL maximized = FALSE;
    main->MDIGetActive(&maximized);
    EXPECT_TRUE(maximized);
}

TEST(MDI, FullScreenIsAPopupOverTheScreenWithoutItsMenuAndComesBack)
{
    ThreeFrames t;
    CMainFrame* main = t.s.Main();
    CMenu* menu = main->GetMenu();
    ASSERT_NE(menu, nullptr);
    const HMENU kept = menu->GetSafeHmenu();
    CRect before;
    main->GetWindowRect(&before);
    const DWORD style = main->GetStyle();

    // What the full-screen command does: no caption or border, no menu, on top, over the whole screen.
    const int cx = ::GetSystemMetrics(SM_CXSCREEN), cy = ::GetSystemMetrics(SM_CYSCREEN);
    main->ModifyStyle(WS_CAPTION | WS_THICKFRAME, WS_POPUP);
    main->SetMenu(nullptr);
    main->SetWindowPos(reinterpret_cast<const CWnd*>(HWND_TOPMOST), 0, 0, cx, cy, SWP_FRAMECHANGED);
    CRect r, client;
    main->GetWindowRect(&r);
    main->GetClientRect(&client);
    EXPECT_EQ(r, CRect(0, 0, cx, cy));
    EXPECT_EQ(client, CRect(0, 0, cx, cy));
    EXPECT_EQ(main->GetMenu(), nullptr);
    EXPECT_NE(main->GetExStyle() & WS_EX_TOPMOST, 0u);

    // And back.
    main->ModifyStyle(WS_POPUP, style & (WS_CAPTION | WS_THICKFRAME));
    ::SetMenu(main->GetSafeHwnd(), kept);
    main->SetWindowPos(reinterpret_cast<const CWnd*>(HWND_NOTOPMOST), before.left, before.top, before.Width(), before.Height(), SWP_FRAMECHANGED);
    main->GetWindowRect(&r);
    EXPECT_EQ(r, before);
    ASSERT_NE(main->GetMenu(), nullptr);
    EXPECT_EQ(main->GetMenu()->GetSafeHmenu(), kept);
    EXPECT_EQ(main->GetExStyle() & WS_EX_TOPMOST, 0u);
}

TEST(MDI, MaximiseFillsTheClientAndPassesToTheNextActiveFrame)
{
    ThreeFrames t;
    CMainFrame* main = t.s.Main();
    CRect client;
    ::GetClientRect(main->m_hWndMDIClient, &client);
    const CRect normal = RectInClient(t.f[2]);

    main->MDIMaximize(t.f[2]);
    BOOL maximized = FALSE;
    EXPECT_EQ(main->MDIGetActive(&maximized), t.f[2]);
    EXPECT_TRUE(maximized);
    EXPECT_EQ(RectInClient(t.f[2]), client);

    main->MDIActivate(t.f[1]);
    EXPECT_TRUE(t.f[1]->IsZoomed());
    EXPECT_FALSE(t.f[2]->IsZoomed());
    EXPECT_EQ(RectInClient(t.f[2]), normal);

    main->MDIRestore(t.f[1]);
    EXPECT_FALSE(t.f[1]->IsZoomed());
    EXPECT_NE(RectInClient(t.f[1]), client);
}

TEST(MDI, CascadeAndTileArrangeEveryFrame)
{
    ThreeFrames t;
    CMainFrame* main = t.s.Main();
    CRect client;
    ::GetClientRect(main->m_hWndMDIClient, &client);

    main->SendMessage(WM_COMMAND, ID_WINDOW_TILE_HORZ, 0);  // stacked, top to bottom
    int top = 0;
    for (HWND c = ::GetWindow(main->m_hWndMDIClient, GW_CHILD); c != nullptr; c = ::GetWindow(c, GW_HWNDNEXT)) {
        const CRect r = RectInClient(CWnd::FromHandle(c));
        EXPECT_EQ(r.left, 0);
        EXPECT_EQ(r.Width(), client.Width());
        EXPECT_EQ(r.top, top);
        top = r.bottom;
    }
    EXPECT_EQ(top, client.Height());

    main->SendMessage(WM_COMMAND, ID_WINDOW_TILE_VERT, 0);  // side by side
    int left = 0;
    for (HWND c = ::GetWindow(main->m_hWndMDIClient, GW_CHILD); c != nullptr; c = ::GetWindow(c, GW_HWNDNEXT)) {
        const CRect r = RectInClient(CWnd::FromHandle(c));
        EXPECT_EQ(r.top, 0);
        EXPECT_EQ(r.Height(), client.Height());
        EXPECT_EQ(r.left, left);
        left = r.right;
    }
    EXPECT_EQ(left, client.Width());

    // Cascade: the same size, each one caption lower and further right, the
    // active frame last (in front).
    main->SendMessage(WM_COMMAND, ID_WINDOW_CASCADE, 0);
    const CRect back = RectInClient(t.f[0]), middle = RectInClient(t.f[1]), front = RectInClient(t.f[2]);
    EXPECT_EQ(back.Size(), front.Size());
    EXPECT_GT(middle.top, back.top);
    EXPECT_GT(front.top, middle.top);
    EXPECT_EQ(front.left - middle.left, middle.left - back.left);
    EXPECT_EQ(main->MDIGetActive(), t.f[2]);

    // The views follow their frames.
    CRect frameClient, viewRect;
    t.f[2]->GetClientRect(&frameClient);
    ViewOf(t.f[2]->GetActiveDocument())->GetWindowRect(&viewRect);
    EXPECT_EQ(viewRect.Size(), frameClient.Size());
}

TEST(ScrollView, PositionsBeyondSixteenBitsMoveTheViewportOrigin)
{
    CSketchSession s;
    ASSERT_TRUE(s.app.InitInstance());
    CSketchView* view = ViewOf(s.app.OpenDocumentFile(s.WriteSketch(L"a.skt", L"t")));
    view->SetScrollSizes(MM_TEXT, CSize(120000, 90000), CSize(800, 600), CSize(80, 60));
    CRect rc;
    view->GetClientRect(&rc);

    struct Case {
        CPoint asked, expected;
    } cases[] = {
        {{40000, 35000}, {40000, 35000}},
        {{-5, -7}, {0, 0}},
        {{500000, 500000}, {120000 - rc.Width(), 90000 - rc.Height()}},
    };
    for (const Case& c : cases) {
        view->ScrollToPosition(c.asked);
        EXPECT_EQ(view->GetScrollPosition(), c.expected);
        view->m_drawOrigins.clear();
        view->UpdateWindow();  // the scrolled-in band is repainted
        view->Invalidate();
        view->UpdateWindow();
        ASSERT_FALSE(view->m_drawOrigins.empty());
        EXPECT_EQ(view->m_drawOrigins.back(), CPoint(-c.expected.x, -c.expected.y));
    }

    // The scroll messages move by a line and a page.
    view->ScrollToPosition(CPoint(40000, 40000));
    view->SendMessage(WM_HSCROLL, SB_LINEDOWN, 0);
    view->SendMessage(WM_VSCROLL, SB_PAGEUP, 0);
    EXPECT_EQ(view->GetScrollPosition(), CPoint(40080, 39400));
    view->SendMessage(WM_VSCROLL, SB_TOP, 0);
    EXPECT_EQ(view->GetScrollPosition(), CPoint(40080, 0));
}

// A bar of the frame: follows one command's state on idle.
class CStateBar : public CWnd {
public:
    UINT m_id = 0;
    int m_enabled = -1;
    int m_checked = -1;
    int m_updates = 0;
    void OnUpdateCmdUI(void* target, BOOL disableIfNoHandler) override
    {
        ++m_updates;
        CCmdUI ui;
        ui.m_nID = m_id;
        ui.DoUpdate(static_cast<CFrameWnd*>(target), disableIfNoHandler);
        m_enabled = ui.m_nEnabled;
        m_checked = ui.m_nChecked;
    }
};

TEST(Idle, UpdatesReachTheBarsOfTheFrames)
{
    CSketchSession s;
    ASSERT_TRUE(s.app.InitInstance());
    CSketchFrame* child = FrameOf(s.app.OpenDocumentFile(s.WriteSketch(L"a.skt", L"t")));
    CStateBar mainBar, childBar;
    mainBar.m_id = ID_MAIN_AND_APP;
    childBar.m_id = ID_ALL;
    ASSERT_TRUE(mainBar.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), s.Main(), 1001));
    ASSERT_TRUE(childBar.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), child, 1002));

    EXPECT_TRUE(s.app.OnIdle(0));
    EXPECT_EQ(mainBar.m_updates, 1);
    EXPECT_EQ(mainBar.m_checked, 1);  // the main frame's handler
    EXPECT_EQ(childBar.m_updates, 1);
    EXPECT_EQ(childBar.m_enabled, 0);  // through the child frame to its view
    EXPECT_EQ(childBar.m_checked, 1);
    EXPECT_FALSE(s.app.OnIdle(1));
    EXPECT_EQ(mainBar.m_updates, 1);
    mainBar.DestroyWindow();
    childBar.DestroyWindow();
}

TEST(Run, IdleWorkThenCommandsThenTheQuitEndsTheLoop)
{
    CSketchSession s;
    ASSERT_TRUE(s.app.InitInstance());
    // Idle work runs while the queue is empty: 0, then 1, which asks for no more.
    s.app.m_onFirstIdle = [&s] {
        s.Main()->PostMessage(WM_COMMAND, ID_ONLY_APP, 0);
        s.Main()->PostMessage(WM_CLOSE);  // the main window gone ends the loop
    };
    EXPECT_EQ(s.app.Run(), 0);
    ASSERT_GE(s.app.m_idleCounts.size(), 1u);
    EXPECT_EQ(s.app.m_idleCounts[0], 0);
    EXPECT_EQ(SketchLog(), std::vector<std::string>{"app"});
    EXPECT_EQ(s.app.m_pMainWnd, nullptr);
    EXPECT_FALSE(s.app.IsRunning());
}

}  // namespace
