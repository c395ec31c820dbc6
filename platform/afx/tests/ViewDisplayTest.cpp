// Views and frames as a user sees them: a changed or scrolled view shows no
// trace of its old picture, scroll views have bars and follow the wheel,
// and bars made before the frame is shown get their places.
#include <gtest/gtest.h>

#include "platform/afx/AfxRes.h"
#include "platform/afx/CreateContext.h"
#include "platform/afx/FrameWnd.h"
#include "platform/afx/ScrollView.h"
#include "platform/afx/StatusBar.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Gdi.h"
#include "platform/win/ClientDC.h"
#include "platform/win/WinApi.h"

#include <algorithm>

namespace {

// A black band across a tall drawing.
class CBandView : public CScrollView {
    DECLARE_DYNCREATE(CBandView)
public:
    int m_at = 20;
    void OnDraw(CDC* pDC) override { pDC->FillSolidRect(10, m_at, 50, 10, RGB(0, 0, 0)); }
};
IMPLEMENT_DYNCREATE(CBandView, CScrollView)

// A frame that makes its status bar in OnCreate, before anyone shows it.
class CEarlyBarFrame : public CFrameWnd {
public:
    CStatusBar m_status;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpcs)
    {
        if (CFrameWnd::OnCreate(lpcs) == -1)
            return -1;
        static const UINT indicators[] = {ID_SEPARATOR};
        if (!m_status.Create(this) || !m_status.SetIndicators(indicators, 1))
            return -1;
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CEarlyBarFrame, CFrameWnd)
    ON_WM_CREATE()
END_MESSAGE_MAP()

struct BandFrame {
    CFrameWnd* frame = nullptr;
    CBandView* view = nullptr;
    explicit BandFrame(CFrameWnd* f = new CFrameWnd())
    {
        frame = f;
        CCreateContext context;
        context.m_pNewViewClass = RUNTIME_CLASS(CBandView);
        if (!frame->Create(nullptr, L"Band", WS_OVERLAPPEDWINDOW, CRect(0, 0, 400, 300), nullptr, nullptr, 0, &context)) {
            frame = nullptr;
            return;
        }
        view = static_cast<CBandView*>(frame->GetDlgItem(AFX_IDW_PANE_FIRST));
        frame->ShowWindow(SW_SHOW);
        view->SetScrollSizes(MM_TEXT, CSize(200, 2000));
        view->UpdateWindow();
        KvPumpPendingMessages();
    }
    ~BandFrame()
    {
        if (frame != nullptr && ::IsWindow(frame->GetSafeHwnd()))
            frame->DestroyWindow();
        KvPumpPendingMessages();
    }
    COLORREF Pixel(int x, int y)
    {
        CClientDC dc(view);
        return dc.GetPixel(x, y);
    }
};

const COLORREF kBlack = RGB(0, 0, 0);

}  // namespace

TEST(ViewDisplay, AChangedViewIsErasedBeforeItDrawsAgain)
{
    BandFrame b;
    ASSERT_NE(b.view, nullptr);
    const COLORREF window = GetSysColor(COLOR_WINDOW);
    EXPECT_EQ(b.Pixel(20, 25), kBlack);
    EXPECT_EQ(b.Pixel(20, 105), window);
    b.view->m_at = 100;
    b.view->Invalidate();
    b.view->UpdateWindow();
    EXPECT_EQ(b.Pixel(20, 25), window) << "the old band is gone";
    EXPECT_EQ(b.Pixel(20, 105), kBlack);
}

TEST(ViewDisplay, ScrollViewShowsTheBarsItNeedsAndScrollsByTheWheel)
{
    BandFrame b;
    ASSERT_NE(b.view, nullptr);
    EXPECT_NE(b.view->GetStyle() & WS_VSCROLL, 0u) << "2000 pixels do not fit";
    EXPECT_EQ(b.view->GetStyle() & WS_HSCROLL, 0u) << "200 do";
    CRect client;
    b.view->GetClientRect(&client);
    SCROLLINFO si{sizeof(SCROLLINFO), SIF_ALL, 0, 0, 0, 0, 0};
    b.view->GetScrollInfo(SB_VERT, &si);
    EXPECT_EQ(si.nMax, 1999);
    EXPECT_EQ(static_cast<int>(si.nPage), client.Height());

    // One notch towards the user: the system's wheel lines, at most a page.
    UINT lines = 0;
    ASSERT_TRUE(::SystemParametersInfo(SPI_GETWHEELSCROLLLINES, 0, &lines, 0));
    const int expected = std::min(static_cast<int>(lines) * 20, 200);
    b.view->m_at = 100;
    b.view->Invalidate();
    b.view->UpdateWindow();
    b.view->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)), 0);
    b.view->UpdateWindow();
    EXPECT_EQ(b.view->GetScrollPosition(), CPoint(0, expected));
    EXPECT_EQ(b.view->GetScrollPos(SB_VERT), expected);
    EXPECT_EQ(b.Pixel(20, 105 - expected), kBlack) << "the band moved up";
    EXPECT_EQ(b.Pixel(20, 105), GetSysColor(COLOR_WINDOW)) << "and left nothing behind";

    // Back up; with Ctrl the wheel is the program's, not a scroll.
    b.view->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(WHEEL_DELTA)), 0);
    EXPECT_EQ(b.view->GetScrollPosition(), CPoint(0, 0));
    b.view->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(MK_CONTROL, static_cast<WORD>(-WHEEL_DELTA)), 0);
    EXPECT_EQ(b.view->GetScrollPosition(), CPoint(0, 0));

    // The bar's own messages scroll too.
    b.view->SendMessage(WM_VSCROLL, MAKEWPARAM(SB_PAGEDOWN, 0), 0);
    EXPECT_EQ(b.view->GetScrollPosition(), CPoint(0, 200));

    // Made wide enough, the view drops the bar and its client grows by it.
    b.view->SetScrollSizes(MM_TEXT, CSize(200, 100));
    EXPECT_EQ(b.view->GetStyle() & WS_VSCROLL, 0u);
    EXPECT_EQ(b.view->GetScrollPosition(), CPoint(0, 0));
    CRect wider;
    b.view->GetClientRect(&wider);
    EXPECT_EQ(wider.Width(), client.Width() + GetSystemMetrics(SM_CXVSCROLL));
}

TEST(ViewDisplay, BarsMadeBeforeTheFrameIsShownAreLaidOut)
{
    auto* frame = new CEarlyBarFrame();
    BandFrame b(frame);
    ASSERT_NE(b.frame, nullptr);
    CRect client, bar, view;
    frame->GetClientRect(&client);
    frame->m_status.GetWindowRect(&bar);
    frame->ScreenToClient(&bar);
    b.view->GetWindowRect(&view);
    frame->ScreenToClient(&view);
    EXPECT_GT(bar.Height(), 0);
    EXPECT_EQ(bar.Width(), client.Width());
    EXPECT_EQ(bar.bottom, client.bottom);
    EXPECT_EQ(view.bottom, bar.top) << "the view ends where the bar starts";
}
