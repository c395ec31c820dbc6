// The painting model of windows: WM_PAINT only for an invalid area, client
// devices that draw at once without a repaint, XOR figures that undo
// themselves, scrolling that repaints only the uncovered band, and the
// scripted mouse reaching the handlers.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/gdi/Bitmap.h"
#include "platform/gdi/Pen.h"
#include "platform/gdi/Rgn.h"
#include "platform/testing/ScriptedMouse.h"
#include "platform/testing/ScriptedUser.h"
#include "platform/win/ClientDC.h"
#include "platform/win/PaintDC.h"
#include "platform/win/WinApi.h"
#include "platform/win/Wnd.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// The ways in which a handler can make the window valid again. If it did none of them, WM_PAINT
// would keep coming.
enum class Validation { PaintDC, BeginEndPaint, ValidateRect };

class CCanvasWnd : public CWnd {
public:
    Validation how = Validation::PaintDC;
    int paints = 0;
    std::vector<CRect> painted;  // rcPaint of each WM_PAINT
    std::vector<std::string> mouse;
    bool shiftSeen = false;

    // A popup without a border, so the client area is the full w by h; the scroll tests count on
    // 200 by 120. Returns after the first paint has settled.
    BOOL CreateTop(int w = 200, int h = 120)
    {
        if (!CreateEx(0, AfxRegisterWndClass(CS_DBLCLKS), L"canvas", WS_POPUP, 0, 0, w, h, nullptr, nullptr))
            return FALSE;
        ShowWindow(SW_SHOW);
        Settle();
        return TRUE;
    }
    // Lets the first paint and anything queued happen. On a real display the
    // window system shows the window (and asks for its paint) in its own
    // time, so this waits until paints have stopped arriving for a while.
    void Settle()
    {
        // Ends after ten rounds in a row without a new paint, about 20 ms. A count of 0 does not
        // pass as quiet, so a slow first paint is waited for. The limit of 400 rounds, somewhat
        // under a second of sleeping, ends the wait when no paint comes.
        int last = paints, quiet = 0;
        for (int i = 0; i < 400 && quiet < 10; ++i) {
            CScriptedUser::Pump();
            if (paints != last || paints == 0) {
                last = paints;
                quiet = 0;
            } else {
                ++quiet;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }

protected:
    afx_msg void OnPaint()
    {
        ++paints;
        CRect update;
        // Read before the switch because beginning a paint validates the window and would leave
        // nothing to read. The ValidateRect case has no rcPaint and records this rectangle
        // instead.
        GetUpdateRect(&update);
        switch (how) {
        case Validation::PaintDC: {
            // The constructor begins the paint and the destructor ends it, hence the braces around
            // this case.
            CPaintDC dc(this);
            painted.push_back(CRect(dc.m_ps.rcPaint));
            dc.FillSolidRect(&dc.m_ps.rcPaint, RGB(255, 255, 255));
            dc.MoveTo(0, 0);
            dc.LineTo(50, 50);
            break;
        }
        case Validation::BeginEndPaint: {
            PAINTSTRUCT ps;
            CDC* dc = BeginPaint(&ps);
            painted.push_back(CRect(ps.rcPaint));
            dc->FillSolidRect(&ps.rcPaint, RGB(255, 255, 255));
            EndPaint(&ps);
            break;
        }
        case Validation::ValidateRect:
            painted.push_back(update);
            // Null validates the whole client area, and nothing is drawn.
            ValidateRect(nullptr);
            break;
        }
    }
    afx_msg void OnLButtonDown(UINT flags, CPoint p) { Log("down", flags, p); }
    afx_msg void OnMouseMove(UINT flags, CPoint p) { Log("move", flags, p); }
    afx_msg void OnLButtonUp(UINT flags, CPoint p) { Log("up", flags, p); }
    afx_msg void OnRButtonDown(UINT flags, CPoint p) { Log("rdown", flags, p); }
    afx_msg BOOL OnMouseWheel(UINT flags, short delta, CPoint)
    {
        mouse.push_back("wheel " + std::to_string(delta) + " " + std::to_string(flags));
        return TRUE;
    }
    void Log(const char* what, UINT flags, CPoint p)
    {
        mouse.push_back(std::string(what) + " " + std::to_string(p.x) + "," + std::to_string(p.y) + " " +
                        std::to_string(flags));
        // GetKeyState sets the high bit of a short for a key that is down, so a held key reads as
        // negative. The flag stays set once Shift has been seen.
        if (GetKeyState(VK_SHIFT) < 0)
            shiftSeen = true;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CCanvasWnd, CWnd)
    ON_WM_PAINT()
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
    ON_WM_RBUTTONDOWN()
    ON_WM_MOUSEWHEEL()
END_MESSAGE_MAP()

// The client pixels of a window as bytes, read through a client device.
std::vector<BYTE> Pixels(CWnd& w)
{
    CRect rc;
    w.GetClientRect(&rc);
    CClientDC dc(&w);
    CDC mem;
    mem.CreateCompatibleDC(&dc);
    CBitmap bm;
    bm.CreateBitmap(rc.Width(), rc.Height(), 1, 32, nullptr);
    CBitmap* old = mem.SelectObject(&bm);
    mem.BitBlt(0, 0, rc.Width(), rc.Height(), &dc, 0, 0, SRCCOPY);
    // The bitmap is taken out of the device before its bits are read and before it is destroyed,
    // which happens ahead of the device at the end of the function.
    mem.SelectObject(old);
    // At 32 bits a pixel takes four bytes and rows need no padding, so pixel (x, y) starts at (y *
    // width + x) * 4. The scroll test relies on this.
    std::vector<BYTE> bits(static_cast<size_t>(rc.Width() * rc.Height() * 4));
    bm.GetBitmapBits(static_cast<DWORD>(bits.size()), bits.data());
    return bits;
}

COLORREF PixelAt(CWnd& w, int x, int y)
{
    CClientDC dc(&w);
    return dc.GetPixel(x, y);
}

TEST(Painting, APaintedWindowIsNotPaintedAgainUntilInvalidated)
{
    for (Validation how : {Validation::PaintDC, Validation::BeginEndPaint, Validation::ValidateRect}) {
        CCanvasWnd w;
        w.how = how;
        ASSERT_TRUE(w.CreateTop());
        ASSERT_GE(w.paints, 1) << "a shown window is painted";
        // The baseline is what was counted, not 1, since a display may ask for more than one first
        // paint.
        const int first = w.paints;
        w.Settle();
        EXPECT_EQ(w.paints, first) << "painting must not cause more painting";

        for (int round = 1; round <= 3; ++round) {
            w.Invalidate(FALSE);
            w.Settle();
            EXPECT_EQ(w.paints, first + round) << "one WM_PAINT per invalidation, kind " << static_cast<int>(how);
        }
        // Invalidations before the pump merge into one paint of their union.
        const CRect a(10, 10, 30, 20), b(50, 40, 70, 60);
        // The two rectangles do not touch, so the paint covers the box around both: (10, 10, 70,
        // 60), including the space between them.
        w.InvalidateRect(&a, FALSE);
        w.InvalidateRect(&b, FALSE);
        w.Settle();
        EXPECT_EQ(w.paints, first + 4);
        EXPECT_EQ(w.painted.back(), CRect(10, 10, 70, 60));
        w.DestroyWindow();
    }
}

TEST(Painting, ClientDevicesDrawAtOnceWithoutAPaint)
{
    CCanvasWnd w;
    ASSERT_TRUE(w.CreateTop());
    const int before = w.paints;
    for (int i = 0; i < 5; ++i) {
        CClientDC dc(&w);
        dc.FillSolidRect(100 + i, 10, 1, 1, RGB(255, 0, 0));
        // A raw device is fetched and released without drawing; that must not invalidate the
        // window either.
        HDC raw = ::GetDC(w.m_hWnd);
        ::ReleaseDC(w.m_hWnd, raw);
    }
    EXPECT_EQ(PixelAt(w, 102, 10), RGB(255, 0, 0)) << "in the image before any pump";
    w.Settle();
    EXPECT_EQ(w.paints, before) << "a released client device brings no WM_PAINT";
    EXPECT_EQ(PixelAt(w, 104, 10), RGB(255, 0, 0)) << "and nothing repainted it away";
    w.DestroyWindow();
}

TEST(Painting, XorRubberBandDrawnTwiceLeavesTheImageAsItWas)
{
    CCanvasWnd w;
    ASSERT_TRUE(w.CreateTop());
    {
        // Something under the band on every bit.
        CClientDC dc(&w);
        // Stripes two rows high in every three, each with its own colour, so the band crosses many
        // different values.
        for (int y = 0; y < 120; y += 3)
            dc.FillSolidRect(0, y, 200, 2, RGB(y * 2, 255 - y, (y * 7) & 0xFF));
    }
    w.Settle();
    const std::vector<BYTE> before = Pixels(w);
    // Both drawing modes undo themselves when repeated. NOT flips the bits and flips them back;
    // XOR with one value does the same: 0x5A ^ 0xFF = 0xA5, and 0xA5 ^ 0xFF = 0x5A. The empty
    // brush leaves the inside of the rectangle alone.
    auto band = [&](CPoint from, CPoint to, int style) {
        CClientDC dc(&w);
        CPen pen(style, 1, RGB(0, 0, 0));
        CPen* old = dc.SelectObject(&pen);
        dc.SelectStockObject(NULL_BRUSH);
        dc.SetROP2(R2_NOT);
        dc.Rectangle(from.x, from.y, to.x, to.y);
        dc.SetROP2(R2_XORPEN);
        dc.MoveTo(from);
        dc.LineTo(to);
        // The old pen goes back first because the local pen is destroyed before the device.
        dc.SelectObject(old);
    };
    for (int style : {PS_SOLID, PS_DOT}) {
        band(CPoint(5, 7), CPoint(150, 90), style);
        w.Settle();
        EXPECT_NE(Pixels(w), before) << "the band shows";
        band(CPoint(5, 7), CPoint(150, 90), style);
        w.Settle();
        EXPECT_EQ(Pixels(w), before) << "drawn again it is gone, style " << style;
    }
    w.DestroyWindow();
}

TEST(Painting, ScrollingMovesThePixelsAndInvalidatesOnlyTheBand)
{
    struct Case {
        const char* name;
        int dx, dy;
        bool withRect;
        CRect scroll, clip;
        CRect band;       // expected update rectangle
        CPoint from, to;  // a marker pixel moves from, to
    };
    // Fills the rows that scroll without rectangles; withRect keeps it from being passed on.
    const CRect none;
    const Case cases[] = {
        {"up", 0, -10, false, none, none, CRect(0, 110, 200, 120), CPoint(5, 30), CPoint(5, 20)},
        {"down", 0, 15, false, none, none, CRect(0, 0, 200, 15), CPoint(5, 30), CPoint(5, 45)},
        {"left", -20, 0, false, none, none, CRect(180, 0, 200, 120), CPoint(60, 30), CPoint(40, 30)},
        {"inside a rectangle", 0, -5, true, CRect(20, 20, 100, 80), CRect(0, 0, 200, 120), CRect(20, 75, 100, 80),
         CPoint(30, 50), CPoint(30, 45)},
        // Only pixels inside the clip rectangle change; the band is cut to it.
        {"clipped", 0, 10, true, CRect(0, 0, 200, 120), CRect(0, 0, 200, 50), CRect(0, 0, 200, 10),
         CPoint(5, 30), CPoint(5, 40)},
    };
    for (const Case& c : cases) {
        CCanvasWnd w;
        ASSERT_TRUE(w.CreateTop());
        {
            CClientDC dc(&w);
            dc.FillSolidRect(c.from.x, c.from.y, 1, 1, RGB(0, 0, 255));
        }
        w.Settle();
        const int before = w.paints;
        if (c.withRect)
            w.ScrollWindow(c.dx, c.dy, &c.scroll, &c.clip);
        else
            w.ScrollWindow(c.dx, c.dy);
        CRect update;
        // Has to be read before Settle, whose paint validates the band and empties the update
        // rectangle.
        w.GetUpdateRect(&update);
        // The band is the strip the move uncovers: with dy = -10 the 120 rows move up and rows 110
        // to 120 are left over.
        EXPECT_EQ(update, c.band) << c.name;
        EXPECT_EQ(PixelAt(w, c.to.x, c.to.y), RGB(0, 0, 255)) << c.name << ": the pixels moved";
        w.Settle();
        EXPECT_EQ(w.paints, before + 1) << c.name;
        EXPECT_EQ(w.painted.back(), c.band) << c.name << ": only the band is painted";
        w.DestroyWindow();
    }
}

// Every moved pixel lands where its source was shifted to, in each
// direction: rows must be read before the move overwrites them.
TEST(Painting, ScrollingMovesEveryPixelOfTheArea)
{
    // Both signs on both axes, then both axes together, because the order in which pixels can be
    // copied without overwriting their source depends on the direction.
    const struct {
        int dx, dy;
    } cases[] = {{0, -7}, {0, 9}, {-13, 0}, {11, 0}, {6, 5}, {-4, -8}};
    for (const auto& c : cases) {
        CCanvasWnd w;
        ASSERT_TRUE(w.CreateTop());
        CRect rc;
        w.GetClientRect(&rc);
        {
            CClientDC dc(&w);
            // Red holds x and green holds y, and both stay below 256 in a 200 by 120 window. No
            // two pixels are alike, so a pixel from a wrong place is noticed.
            for (int y = 0; y < rc.Height(); ++y)
                for (int x = 0; x < rc.Width(); ++x)
                    dc.SetPixel(x, y, RGB(x, y, (x * 7 + y * 3) & 0xFF));
        }
        const std::vector<BYTE> before = Pixels(w);
        // With flags 0 nothing is invalidated, so no paint disturbs the comparison.
        EXPECT_NE(w.ScrollWindowEx(c.dx, c.dy, nullptr, nullptr, nullptr, nullptr, 0), ERROR);
        const std::vector<BYTE> after = Pixels(w);
        int wrong = 0;
        for (int y = 0; y < rc.Height(); ++y)
            for (int x = 0; x < rc.Width(); ++x) {
                // The pixel now at (x, y) came from (x - dx, y - dy). With dx = 6, x = 2 gives -4:
                // that column was uncovered, has no source and is skipped.
                const int sx = x - c.dx, sy = y - c.dy;
                if (sx < 0 || sy < 0 || sx >= rc.Width() || sy >= rc.Height())
                    continue;
                const size_t at = static_cast<size_t>(y * rc.Width() + x) * 4;
                const size_t from = static_cast<size_t>(sy * rc.Width() + sx) * 4;
                // Compares the three colour bytes and leaves out the fourth, which carries no
                // colour.
                wrong += std::equal(after.begin() + at, after.begin() + at + 3, before.begin() + from) ? 0 : 1;
            }
        EXPECT_EQ(wrong, 0) << c.dx << "," << c.dy;
        w.DestroyWindow();
    }
}

TEST(Painting, ScrollWindowExReportsTheUncoveredRegionWithoutInvalidating)
{
    CCanvasWnd w;
    ASSERT_TRUE(w.CreateTop());
    CRgn rgn;
    // The region has to exist before the call, which replaces its contents; an empty one is
    // enough.
    rgn.CreateRectRgn(0, 0, 0, 0);
    CRect update;
    EXPECT_EQ(w.ScrollWindowEx(-30, 0, nullptr, nullptr, &rgn, &update, 0), SIMPLEREGION);
    // Moving 30 to the left uncovers the columns from 200 - 30 = 170 to 200. The region and the
    // rectangle must report the same strip.
    EXPECT_EQ(update, CRect(170, 0, 200, 120));
    CRect box;
    rgn.GetRgnBox(&box);
    EXPECT_EQ(box, update);
    CRect none;
    EXPECT_FALSE(w.GetUpdateRect(&none)) << "without SW_INVALIDATE nothing is invalid";
    // A scroll by nothing uncovers nothing, so the region is empty even with SW_INVALIDATE.
    EXPECT_EQ(w.ScrollWindowEx(0, 0, nullptr, nullptr, nullptr, &update, SW_INVALIDATE), NULLREGION);
    w.DestroyWindow();
}

TEST(Painting, ScriptedMouseReachesTheHandlersWithPointsAndKeys)
{
    CCanvasWnd w;
    ASSERT_TRUE(w.CreateTop());
    CScriptedMouse mouse(&w);
    // The keys stay held until the next HoldKeys call, so the whole drag carries Shift.
    mouse.HoldKeys(MK_SHIFT);
    // Two steps from (10, 20) to (50, 60) give moves at (30, 40) and (50, 60), after an initial
    // move to the start. The button flag is present from the press to the last move and missing on
    // the release.
    mouse.Drag(CPoint(10, 20), CPoint(50, 60), 2);
    mouse.HoldKeys(MK_CONTROL);
    mouse.Wheel(CPoint(30, 30), -WHEEL_DELTA);
    mouse.HoldKeys(0);
    mouse.Click(CPoint(7, 8), MK_RBUTTON);
    const std::string shift = std::to_string(MK_SHIFT), lshift = std::to_string(MK_LBUTTON | MK_SHIFT);
    const std::vector<std::string> want = {
        "move 10,20 " + shift,
        "down 10,20 " + lshift,
        "move 30,40 " + lshift,
        "move 50,60 " + lshift,
        "up 50,60 " + shift,
        "wheel -120 " + std::to_string(MK_CONTROL),
        "rdown 7,8 " + std::to_string(MK_RBUTTON),
    };
    EXPECT_EQ(w.mouse, want);
    EXPECT_TRUE(w.shiftSeen) << "Shift reads as held while it is";
    EXPECT_GE(GetKeyState(VK_SHIFT), 0) << "and as released afterwards";
    w.DestroyWindow();
}

TEST(Painting, ScriptedMouseFollowsTheCapture)
{
    CCanvasWnd a, b;
    ASSERT_TRUE(a.CreateTop());
    ASSERT_TRUE(b.CreateTop());
    // Moves b to screen x = 300 while a stays at 0, so that one screen point has different client
    // coordinates in the two windows.
    b.SetWindowPos(nullptr, 300, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    a.SetCapture();
    CScriptedMouse mouse(&b);
    // The point (5, 5) in b is (305, 5) on the screen. a holds the capture and gets it in its own
    // coordinates, although it lies outside its 200 by 120 client area.
    mouse.Move(CPoint(5, 5));
    ReleaseCapture();
    mouse.Move(CPoint(6, 6));
    ASSERT_EQ(a.mouse.size(), 1u);
    EXPECT_EQ(a.mouse[0], "move 305,5 0") << "the capturing window gets it at the same screen point";
    ASSERT_EQ(b.mouse.size(), 1u);
    EXPECT_EQ(b.mouse[0], "move 6,6 0");
    a.DestroyWindow();
    b.DestroyWindow();
}

}  // namespace
