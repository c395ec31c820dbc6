// The view as the document template makes it: its page, caption, grid and
// scale, the axis window, the close of a window without a page, keys,
// activation with the command manager, and the page fractions.

#include "view/tests/ViewTestKit.h"

#include "commands/PDFunc.h"
#include "document/RefManager.h"
#include "platform/gdi/Gdi.h"
#include "outside/entcore/Entity.h"
#include "view/FollowMouseWnd.h"
#include "view/ViewHost.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

TEST(ViewLife, OpensOnItsPageWithCaptionGridScaleAndAHiddenAxisWindow)
{
    ViewHarness h;
    CDataContainer* page = MakeTestPage(3, L"1/10");
    page->m_PageInfo.m_bGridShow = 0;
    page->m_PageInfo.m_dGridPitchX = 25.0;
    page->m_PageInfo.m_dGridPitchY = 12.5;
    page->m_PageInfo.m_dGridBind = 150.0;
    page->m_PageInfo.m_nOriginMode = 2;
    page->m_PageInfo.m_dOriginX = 30.0;
    page->m_PageInfo.m_dOriginY = 40.0;
    page->m_PageInfo.pageKind = 1;
    page->m_PageInfo.m_nDirection = 1;
    CLentraxDoc* doc = h.NewDocument(1, L"D", {MakeTestPage(1), page}, 3);
    CNotingView* view = h.OpenView(doc);
    ASSERT_NE(view, nullptr);

    EXPECT_EQ(view->m_nPage, 3);
    EXPECT_EQ(view->m_pPage, page);
    EXPECT_FALSE(view->m_bCloseRequest);
    EXPECT_EQ(h.Caption(view), L"D-3");
    EXPECT_EQ(view->m_bGrid, 0);
    EXPECT_EQ(view->m_dGridPitchX, 25.0);
    EXPECT_EQ(view->m_dGridPitchY, 12.5);
    EXPECT_EQ(view->m_dGridOriginOffset, 150.0);
    EXPECT_EQ(view->m_nGridOriginMode, 2);
    EXPECT_EQ(view->m_gridOrigin.x, 30.0);
    EXPECT_EQ(view->m_gridOrigin.y, 40.0);
    EXPECT_EQ(view->m_bVerticalPage, 1);
    EXPECT_DOUBLE_EQ(view->m_dScale10, 1.0);
    EXPECT_DOUBLE_EQ(TheViewState().currentScale10, 1.0);
    EXPECT_EQ(TheViewState().currentScaleText, CString(L"1/10"));
    EXPECT_DOUBLE_EQ(CEntity::GetCurrentScale(), 0.1);
    EXPECT_NE(view->m_hBackBitmap, nullptr);
    EXPECT_EQ(view->m_nTipCountdown, 1);
    // The version-4.0 warning command came back to the view; the page bar
    // was refreshed.
    EXPECT_TRUE(view->Got(ID_VIEW_V40_CYCLE_WARNING));
    EXPECT_TRUE(h.frame->GotCommand(ID_FRAME_REFRESH_PAGE_BAR));

    // One child window: the axis window, hidden, id 0xFFFF, without text.
    CWnd* axis = view->GetDlgItem(0xFFFF);
    ASSERT_NE(axis, nullptr);
    EXPECT_EQ(axis, view->m_pFollowWnd);
    wchar_t cls[64] = {};
    ::GetClassName(axis->GetSafeHwnd(), cls, 64);
    EXPECT_EQ(CString(cls), CString(L"AxisWindow"));
    EXPECT_FALSE(axis->IsWindowVisible());
    CString text;
    axis->GetWindowText(text);
    EXPECT_TRUE(text.IsEmpty());
    EXPECT_EQ(::GetWindow(view->GetSafeHwnd(), GW_CHILD), axis->GetSafeHwnd());

    // An update hint only resets the scroll sizes.
    view->OnUpdate(nullptr, 7, nullptr);
    int mode = 0;
    SIZE total{}, pageSize{}, line{};
    view->GetDeviceScrollSizes(mode, total, pageSize, line);
    EXPECT_EQ(total.cx, 1000);
    EXPECT_EQ(total.cy, 1000);
    EXPECT_EQ(view->m_pPage, page);
}

TEST(ViewLife, AViewWithoutAPageClosesItsWindowAtTheFirstPaint)
{
    ViewHarness h;
    // A drawing document without a file: page 5 can be neither found nor read.
    CLentraxDoc* doc = h.NewDocument(1, L"Lost", {MakeTestPage(1)}, 5);
    CNotingView* view = h.OpenView(doc);
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->m_bCloseRequest);
    ASSERT_NE(view->m_pPage, nullptr);
    EXPECT_EQ(view->m_pPage->m_pList, nullptr);  // the empty stand-in
    EXPECT_EQ(view->GetDlgItem(0xFFFF), nullptr);
    h.frame->commands.clear();
    view->Invalidate();
    view->UpdateWindow();
    KvPumpPendingMessages();
    EXPECT_TRUE(h.frame->GotCommand(ID_FRAME_CLOSE_ACTIVE_VIEW));
}

TEST(ViewLife, EscapeAndAltReachTheViewBeforeTheKeyIsDispatched)
{
    ViewHarness h;
    CNotingView* view = h.OpenView(h.NewDocument(1, L"K", {MakeTestPage(1)}));
    ASSERT_NE(view, nullptr);
    struct Case {
        UINT message;
        WPARAM key;
        UINT command;  // 0: none
    };
    const Case cases[] = {
        {WM_KEYDOWN, VK_ESCAPE, ID_VIEW_ESCAPE},  {WM_SYSKEYDOWN, VK_MENU, ID_VIEW_ALT_DOWN},
        {WM_SYSKEYUP, VK_MENU, ID_VIEW_ALT_UP},   {WM_KEYUP, VK_ESCAPE, 0},
        {WM_KEYDOWN, VK_MENU, 0},                 {WM_SYSKEYDOWN, 'A', 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        view->commands.clear();
        MSG msg{view->GetSafeHwnd(), c.message, c.key, 0, 0, {0, 0}};
        // The key itself is still dispatched: the base's answer stands.
        EXPECT_FALSE(view->PreTranslateMessage(&msg));
        if (c.command != 0) {
            ASSERT_EQ(view->commands.size(), 1u);
            EXPECT_EQ(view->commands[0], c.command);
        } else {
            EXPECT_TRUE(view->commands.empty());
        }
    }
}

TEST(ViewActivation, BindsTheCommandManagerAndMakesItsPageCurrent)
{
    ViewHarness h;
    CDataContainer* one = MakeTestPage(1, L"1/5");
    CDataContainer* two = MakeTestPage(2, L"2");
    one->m_strPath = two->m_strPath = L"/drawings/A.PDN";
    CLentraxDoc* doc = h.NewDocument(1, L"A", {one, two}, 1);
    CNotingView* first = h.OpenView(doc);
    doc->m_nFirstPage = 2;
    CNotingView* second = h.OpenView(doc);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    ASSERT_EQ(second->m_pPage, two);

    h.frame->messages.clear();
    h.frame->pageKindAnswer = 1;
    first->commands.clear();
    first->OnActivateView(TRUE, first, second);
    KvViewState& state = TheViewState();
    EXPECT_EQ(state.activeView, first);
    EXPECT_EQ(state.lastActivatedPage, 1);
    EXPECT_EQ(doc->m_nFirstPage, 1);
    EXPECT_TRUE(state.crossPointSwitch[0] && state.crossPointSwitch[1]);
    EXPECT_DOUBLE_EQ(state.currentScale10, 2.0);
    EXPECT_DOUBLE_EQ(CEntity::GetCurrentScale(), 0.2);
    EXPECT_DOUBLE_EQ(CEntity::GetWofP().right, first->m_wofp.right);
    EXPECT_DOUBLE_EQ(CEntity::m_Height, first->m_paperHeight);
    EXPECT_EQ(h.frame->activePageNumber, 1);
    CPDFunc* tool = CPDFuncManager::GetCurrentTool();
    ASSERT_NE(tool, nullptr);
    EXPECT_EQ(tool->GetView(), first);
    EXPECT_EQ(tool->GetDataContainer(), one);
    EXPECT_FALSE(first->Got(ID_VIEW_REACTIVATE_SAME));
    EXPECT_EQ(first->m_strActivePath, CString(L"/drawings/A.PDN"));
    EXPECT_EQ(first->m_nActivePage, 1);
    EXPECT_GT(h.frame->visibleReports, 0);

    // The same page again: the re-activation command instead of the cancel,
    // and the manager is still bound.
    first->OnActivateView(TRUE, first, nullptr);
    EXPECT_TRUE(first->Got(ID_VIEW_REACTIVATE_SAME));
    EXPECT_EQ(tool->GetView(), first);

    // Another page of the same file is another page.
    h.frame->pageKindAnswer = 0;
    second->commands.clear();
    second->OnActivateView(TRUE, second, first);
    EXPECT_FALSE(second->Got(ID_VIEW_REACTIVATE_SAME));
    EXPECT_EQ(tool->GetView(), second);
    EXPECT_EQ(tool->GetDataContainer(), two);
    EXPECT_DOUBLE_EQ(TheViewState().currentScale10, 20.0);
    EXPECT_FALSE(TheViewState().crossPointSwitch[0]);
    EXPECT_EQ(doc->m_nFirstPage, 2);

    // Deactivation forgets the announced page.
    first->OnActivateView(FALSE, second, first);
    EXPECT_TRUE(first->m_strActivePath.IsEmpty());
    EXPECT_EQ(first->m_nActivePage, 0);
    EXPECT_EQ(TheViewState().recordedActiveView, nullptr);
}

namespace {

// The application's side as a test sets it: a placement, a world window
// and a jump target for the next view.
struct KeptForNextView : CViewHost {
    RECT placement{0, 0, 0, 0};
    int showCommand = SW_SHOWNORMAL;
    CDoubleRect window;
    int jumpKind = 0;
    CDoublePoint jump;
    // Whether the new child frame was on the screen when the view, its page
    // switched in, asked for the pending world window (-1: not asked).
    HWND mdiClient = nullptr;
    int frameShownOnPage = -1;
    KeptForNextView() { SetViewHost(this); }
    ~KeptForNextView() override { SetViewHost(nullptr); }
    BOOL GetNextViewPlacement(RECT& rect, int& show) override
    {
        rect = placement;
        show = showCommand;
        return !IsRectEmpty(&placement);
    }
    CDoubleRect GetPendingWindowRect() override
    {
        if (HWND child = mdiClient != nullptr ? GetWindow(mdiClient, GW_CHILD) : nullptr)
            frameShownOnPage = IsWindowVisible(child) ? 1 : 0;
        return window;
    }
    void ClearPendingWindowRect() override { window.SetRectEmpty(); }
    int GetJumpTarget(CDoublePoint& point) override
    {
        point = jump;
        return jumpKind;
    }
    void ClearJumpTarget() override { jumpKind = 0; }
};

} // namespace

TEST(ViewLife, InitialUpdatePlacesTheWindowAndOpensOnThePendingWorldWindow)
{
    struct Case {
        RECT placement;
        int maxsize;
        int kind;
        bool wholeClient;
    };
    const Case cases[] = {
        {{20, 30, 420, 330}, 1, 1, false},  // a kept placement comes first
        {{0, 0, 0, 0}, 1, 1, true},
        {{0, 0, 0, 0}, 1, 6, false},        // an embedded symbol keeps its size
        {{0, 0, 0, 0}, 0, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind * 10 + c.maxsize);
        ViewHarness h;
        KeptForNextView kept;
        kept.placement = c.placement;
        kept.mdiClient = h.frame->m_hWndMDIClient;
        TheProgramSettings().window.maxsize = c.maxsize;
        CNotingView* view = h.OpenView(h.NewDocument(c.kind, L"W", {MakeTestPage(1)}));
        ASSERT_NE(view, nullptr);
        CWnd* child = view->GetParentFrame();
        // Shown once its view holds the page, and shown all the same.
        EXPECT_EQ(kept.frameShownOnPage, 0);
        EXPECT_TRUE(child->IsWindowVisible());
        CRect frameRect, client;
        child->GetWindowRect(&frameRect);
        child->GetParent()->ScreenToClient(&frameRect);
        child->GetParent()->GetClientRect(&client);
        if (c.placement.right != 0) {
            EXPECT_EQ(frameRect.left, 20);
            EXPECT_EQ(frameRect.Width(), 400);
        } else if (c.wholeClient) {
            EXPECT_EQ(frameRect.left, 0);
            EXPECT_EQ(frameRect.top, 0);
            EXPECT_EQ(frameRect.Width(), client.Width());
            EXPECT_EQ(frameRect.Height(), client.Height());
        } else {
            EXPECT_LT(frameRect.Width() * frameRect.Height(), client.Width() * client.Height());
        }
    }

    // A kept placement shown maximized is maximized before the page is laid
    // out in its client, which is then the whole MDI client.
    {
        ViewHarness h;
        KeptForNextView kept;
        kept.placement = RECT{20, 30, 420, 330};
        kept.showCommand = SW_SHOWMAXIMIZED;
        kept.mdiClient = h.frame->m_hWndMDIClient;
        CNotingView* view = h.OpenView(h.NewDocument(1, L"M", {MakeTestPage(1)}));
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(kept.frameShownOnPage, 1);
        EXPECT_TRUE(view->GetParentFrame()->IsZoomed());
    }

    // A window on a world rectangle (New Window) and a jump target.
    ViewHarness h;
    KeptForNextView kept;
    kept.window = CDoubleRect(500, 500, 700, 650);
    kept.jumpKind = 3;
    kept.jump = CDoublePoint(600, 575);
    CNotingView* view = h.OpenView(h.NewDocument(1, L"N", {MakeTestPage(1)}));
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(kept.window.IsRectEmpty());
    EXPECT_EQ(kept.jumpKind, 0);
    EXPECT_EQ(view->m_bLocationMark, 1);
    EXPECT_EQ(view->m_nLocationMarkKind, 3);
    CDoubleRect visible;
    view->GetVisibleWorldRect(visible);
    EXPECT_NEAR((visible.x1 + visible.x2) / 2, 600.0, 2 * view->DeviceLengthToWorld(1));
    EXPECT_LT(visible.x2 - visible.x1, 400.0);
}

namespace {

// A host whose screen size a test sets.
struct ScreenOfSize : CViewHost {
    int cx = 0;
    int cy = 0;
    ScreenOfSize(int w, int h) : cx(w), cy(h) { SetViewHost(this); }
    ~ScreenOfSize() override { SetViewHost(nullptr); }
    void GetScreenSize(int& w, int& h) override
    {
        w = cx;
        h = cy;
    }
};

CSize BackBitmapSize(const CNotingView* view)
{
    BITMAP info{};
    if (view->m_hBackBitmap == nullptr || GetObject(view->m_hBackBitmap, sizeof info, &info) != sizeof info)
        return CSize(0, 0);
    return CSize(info.bmWidth, info.bmHeight);
}

} // namespace

// A closed view's back bitmap serves the next view, but never two open views
// at once, and never a view of another screen size.
TEST(ViewLife, BackBitmapsAreTheScreensSizeAndNeverSharedByOpenViews)
{
    ViewHarness h;
    ScreenOfSize screen(640, 480);
    CLentraxDoc* first = h.NewDocument(1, L"A", {MakeTestPage(1)});
    CNotingView* a = h.OpenView(first);
    CLentraxDoc* second = h.NewDocument(1, L"B", {MakeTestPage(1)});
    CNotingView* b = h.OpenView(second);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(BackBitmapSize(a), CSize(1280, 480));
    EXPECT_EQ(BackBitmapSize(b), CSize(1280, 480));
    EXPECT_NE(a->m_hBackBitmap, b->m_hBackBitmap);

    const HBITMAP kept = a->m_hBackBitmap;
    first->OnCloseDocument();
    KvPumpPendingMessages();
    CNotingView* c = h.OpenView(h.NewDocument(1, L"C", {MakeTestPage(1)}));
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->m_hBackBitmap, kept) << "the closed view's bitmap is taken again";
    EXPECT_NE(c->m_hBackBitmap, b->m_hBackBitmap);

    // The screen changed: the kept bitmap is of the old size.
    second->OnCloseDocument();
    KvPumpPendingMessages();
    screen.cx = 800;
    screen.cy = 600;
    CNotingView* d = h.OpenView(h.NewDocument(1, L"D", {MakeTestPage(1)}));
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(BackBitmapSize(d), CSize(1600, 600));
    EXPECT_NE(d->m_hBackBitmap, c->m_hBackBitmap);
}
