// The view's window on its page: the first window of a page, FIT_WIDTH,
// the zoom with its stack of previous windows, the visible rectangle, and
// conversions that agree with the renderer's.

#include "view/tests/ViewTestKit.h"

#include "render/EntityRenderer.h"

#include <gtest/gtest.h>

namespace {

// Client size of a view as its transform took it.
double ClientRatio(const CLentraxView* view)
{
    return static_cast<double>(view->m_wofp.vx) / view->m_wofp.vy;
}

} // namespace

TEST(ViewZoom, FirstWindowShowsTheWholePaperOrItsTopStrip)
{
    for (int fitWidth : {0, 1}) {
        SCOPED_TRACE(fitWidth);
        ViewHarness h;
        TheProgramSettings().disp.fitWidth = fitWidth;
        CNotingView* view = h.OpenView(h.NewDocument(1, L"A4", {MakeTestPage(1)}));
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->m_userOrigin.x, 1050.0);
        EXPECT_EQ(view->m_userOrigin.y, 1485.0);
        EXPECT_EQ(view->m_nPrevWindowCount, 1);
        const double r = ClientRatio(view);
        const CDoubleRect asked = fitWidth ? CDoubleRect(0, 2970 - 2100 / r, 2110, 2970) : CDoubleRect(0, 0, 2100, 2970);
        KvZoomWindow expected;
        ASSERT_TRUE(KvZoomWindowFor(asked, view->m_prevWindows[0], view->m_userOrigin, view->m_paperHeight, expected));
        EXPECT_NEAR(view->m_wofp.right, expected.width, 1e-9);
        EXPECT_NEAR(view->m_wofp.top, expected.height, 1e-9);
        CDoubleRect visible;
        view->GetVisibleWorldRect(visible);
        // Scroll size and position are both truncated: two pixels at most.
        const double pixel = 2 * view->DeviceLengthToWorld(1);
        // First corner the lower one.
        EXPECT_LT(visible.y1, visible.y2);
        EXPECT_LT(visible.x1, visible.x2);
        if (fitWidth) {
            // The paper's full width and 10 more, from its top edge down; the
            // window's height follows those 2110 units, centred on the strip.
            EXPECT_NEAR(visible.y2, 2970.0 + 5.0 / r, pixel);
            EXPECT_NEAR(visible.x1, 0.0, pixel);
            EXPECT_GE(visible.x2, 2110.0 - pixel);
        } else {
            EXPECT_NEAR((visible.x1 + visible.x2) / 2, 1050.0, pixel);
            EXPECT_NEAR((visible.y1 + visible.y2) / 2, 1485.0, pixel);
            EXPECT_NEAR(visible.y2 - visible.y1, 2970.0, 1e-6);
        }
        // The frame heard of it.
        EXPECT_NEAR(h.frame->lastVisible.y2, visible.y2, 1e-9);
    }
}

TEST(ViewZoom, StackKeepsTheOldestThirtyTwoAndWalksBack)
{
    for (int minimum : {0, 1}) {
        SCOPED_TRACE(minimum);
        ViewHarness h;
        TheProgramSettings().disp.drawingMinimum = minimum;
        CDataContainer* page = MakeTestPage(1);
        CNotingView* view = h.OpenView(h.NewDocument(1, L"Z", {page}));
        ASSERT_NE(view, nullptr);
        view->SetPageWindow(page);
        EXPECT_EQ(view->m_nPrevWindowCount, 0);
        const double firstRight = view->m_wofp.right;
        for (int i = 0; i < 33; ++i) {
            const CDoubleRect r(100 + i, 100, 600 + 10 * i, 500);
            ASSERT_EQ(view->ZoomToWorldRect(&r, FALSE, FALSE), 1);
        }
        EXPECT_EQ(view->m_nPrevWindowCount, 32);
        EXPECT_DOUBLE_EQ(view->m_prevWindows[0].right, firstRight);  // the oldest stays
        int steps = 0;
        while (view->ZoomPrevious())
            ++steps;
        EXPECT_EQ(steps, minimum ? 31 : 32);
    }
}

TEST(ViewZoom, PreviousRestoresWindowAndScrollAndARefusedZoomChangesNothing)
{
    ViewHarness h;
    TheProgramSettings().disp.drawingMinimum = 0;
    CNotingView* view = h.OpenView(h.NewDocument(1, L"P", {MakeTestPage(1)}));
    ASSERT_NE(view, nullptr);
    const CDoubleRect a(200, 300, 800, 700);
    ASSERT_EQ(view->ZoomToWorldRect(&a, FALSE, TRUE), 1);
    const WofP shownA = view->m_wofp;
    const CPoint scrollA = view->GetScrollOrigin();
    const int count = view->m_nPrevWindowCount;

    // Test only: nothing moves.
    const CDoubleRect b(1500, 2000, 1700, 2100);
    EXPECT_EQ(view->ZoomToWorldRect(&b, TRUE, FALSE), 1);
    EXPECT_EQ(view->m_nPrevWindowCount, count);
    EXPECT_DOUBLE_EQ(view->m_wofp.right, shownA.right);

    // Too small: refused, nothing pushed.
    const CDoubleRect tiny(10, 10, 10.01, 10.01);
    EXPECT_EQ(view->ZoomToWorldRect(&tiny, FALSE, FALSE), 0);
    EXPECT_EQ(view->m_nPrevWindowCount, count);

    ASSERT_EQ(view->ZoomToWorldRect(&b, FALSE, FALSE), 1);
    EXPECT_EQ(view->m_nPrevWindowCount, count + 1);
    CDoubleRect visible;
    view->GetVisibleWorldRect(visible);
    EXPECT_NEAR((visible.x1 + visible.x2) / 2, 1600.0, 2 * view->DeviceLengthToWorld(1));

    view->commands.clear();
    ASSERT_EQ(view->ZoomPrevious(), 1);
    EXPECT_DOUBLE_EQ(view->m_wofp.right, shownA.right);
    EXPECT_DOUBLE_EQ(view->m_wofp.top, shownA.top);
    const CPoint back = view->GetScrollOrigin();
    EXPECT_NEAR(back.x, scrollA.x, 1);
    EXPECT_NEAR(back.y, scrollA.y, 1);
    KvPumpPendingMessages();
    EXPECT_TRUE(view->Got(ID_VIEW_ZOOM_FOLLOWUP));
    EXPECT_TRUE(view->Got(ID_VIEW_ZOOM_CHANGED));

    // The zoom through two device corners is the zoom of their world images.
    const CPoint c1 = view->WorldToDevice(CDoublePoint(300, 400));
    const CPoint c2 = view->WorldToDevice(CDoublePoint(500, 550));
    ASSERT_EQ(view->ZoomToDeviceRect(c1, c2, FALSE, FALSE), 1);
    view->GetVisibleWorldRect(visible);
    // The corners were truncated to pixels on the way: one more pixel.
    EXPECT_NEAR((visible.x1 + visible.x2) / 2, 400.0, 3 * view->DeviceLengthToWorld(1));
}

TEST(ViewZoom, ConversionsAgreeWithTheRendererAndWithEachOther)
{
    ViewHarness h;
    CNotingView* view = h.OpenView(h.NewDocument(1, L"C", {MakeTestPage(1)}));
    ASSERT_NE(view, nullptr);
    const CDoubleRect zoom(250, 333, 1234, 1500);
    ASSERT_EQ(view->ZoomToWorldRect(&zoom, FALSE, FALSE), 1);
    CEntityRenderer renderer(view);
    for (const CDoublePoint& p : {CDoublePoint(0, 0), CDoublePoint(-17.3, 2970), CDoublePoint(1050.55, 1485.25),
                                  CDoublePoint(2100, -3.5)}) {
        SCOPED_TRACE(p.x);
        CPoint expected;
        renderer.WorldToDevicePoint(&p, expected);
        const CPoint got = view->WorldToDevice(p);
        EXPECT_EQ(got.x, expected.x);
        EXPECT_EQ(got.y, expected.y);
        double world[2];
        renderer.DeviceToWorld(got.x, got.y, world);
        const CDoublePoint back = view->DeviceToWorld(got);
        EXPECT_DOUBLE_EQ(back.x, world[0]);
        EXPECT_DOUBLE_EQ(back.y, world[1]);
    }
    EXPECT_EQ(view->WorldLengthToDevice(500.0), renderer.WorldLengthToDevice(500.0));
    EXPECT_LT(view->WorldLengthToDevice(-500.0), 0);  // the sign stays
    EXPECT_DOUBLE_EQ(view->DeviceLengthToWorld(40), renderer.DeviceLengthToWorld(40));
    EXPECT_GT(view->DeviceLengthToWorld(-40, TRUE), 0.0);

    // Client and scrolled pixels differ by the scroll position.
    const CPoint s = view->GetScrollOrigin();
    EXPECT_EQ(view->ClientToScrolled(CPoint(5, 6)).x, 5 + s.x);
    EXPECT_EQ(view->ScrolledToClient(CPoint(5, 6)).y, 6 - s.y);
    const CRect r = view->ClientRectToScrolled(CRect(1, 2, 3, 4));
    EXPECT_EQ(r.right, 3 + s.x);
    EXPECT_EQ(view->ScrolledRectToClient(r).top, 2);

    // A pick box of n pixels around a point.
    const CDoubleRect pick = view->MakePickRect(CDoublePoint(100, 100), 8);
    EXPECT_NEAR(pick.x2 - pick.x1, view->DeviceLengthToWorld(8), 1e-9);
    EXPECT_NEAR((pick.y1 + pick.y2) / 2, 100.0, 1e-9);

    // The world rectangle's two corners, not normalised.
    const CRect dev = view->WorldRectToDevice(CDoubleRect(0, 0, 100, 100));
    EXPECT_GT(dev.top, dev.bottom);  // world y up, device y down
}
