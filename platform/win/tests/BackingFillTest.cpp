// A new window's pixels are white wherever nothing has drawn them, by every
// way of reading them, even when its memory held a closed window's pixels;
// and what the screen shows of a scrolled window is what it drew.

#include <gtest/gtest.h>

#include <QImage>
#include <QScreen>
#include <QWidget>

#include "platform/gdi/Bitmap.h"
#include "platform/gdi/Brush.h"
#include "platform/gdi/Gdi.h"
#include "platform/testing/ScriptedUser.h"
#include "platform/win/ClientDC.h"
#include "platform/win/PaintDC.h"
#include "platform/win/WinApi.h"
#include "platform/win/WinImpl.h"
#include "platform/win/Wnd.h"

#include <chrono>
#include <string>
#include <thread>

namespace {

// Large enough that a closed window's backing is kept for the next one.
constexpr int kFillW = 640;
constexpr int kFillH = 480;

// XorRow inverts row 200, reading what lies under it within the paint.
enum class FillPaint { Nothing, LeftHalf, Whole, Line, XorRow };

class CFillProbeWnd : public CWnd {
public:
    FillPaint paint = FillPaint::Nothing;
    int paints = 0;
    // A view's way: each row's colour follows the row of the content shown.
    bool rows = false;
    int scrolled = 0;

    BOOL CreateProbe(HBRUSH brush)
    {
        if (!CreateEx(0, AfxRegisterWndClass(0, nullptr, brush), L"fill", WS_POPUP, 0, 0, kFillW, kFillH, nullptr,
                      nullptr))
            return FALSE;
        ShowWindow(SW_SHOW);
        Settle();
        return TRUE;
    }
    void Settle()
    {
        for (int i = 0; i < 40; ++i) {
            CScriptedUser::Pump();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    static COLORREF RowColour(int row) { return RGB(row & 0xFF, (row * 3) & 0xFF, 90); }

protected:
    afx_msg void OnPaint()
    {
        CPaintDC dc(this);
        ++paints;
        if (rows) {
            const CRect& r = dc.m_ps.rcPaint;
            for (int y = r.top; y < r.bottom; ++y)
                dc.FillSolidRect(r.left, y, r.Width(), 1, RowColour(y + scrolled));
            return;
        }
        switch (paint) {
        case FillPaint::Nothing: break;
        case FillPaint::LeftHalf: dc.FillSolidRect(0, 0, kFillW / 2, kFillH, RGB(200, 0, 0)); break;
        case FillPaint::Whole: dc.FillSolidRect(0, 0, kFillW, kFillH, RGB(200, 0, 0)); break;
        case FillPaint::Line:
            dc.MoveTo(0, 10);
            dc.LineTo(kFillW, 10);
            break;
        case FillPaint::XorRow:
            dc.SetROP2(R2_NOT);
            dc.MoveTo(0, 200);
            dc.LineTo(kFillW, 200);
            break;
        }
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CFillProbeWnd, CWnd)
    ON_WM_PAINT()
END_MESSAGE_MAP()

// A window of the same size painted magenta and closed: its backing is
// what the next window of that size starts from.
void LeaveMagentaBacking()
{
    CFillProbeWnd dirty;
    ASSERT_TRUE(dirty.CreateProbe(nullptr));
    {
        CClientDC dc(&dirty);
        dc.FillSolidRect(0, 0, kFillW, kFillH, RGB(255, 0, 255));
    }
    dirty.DestroyWindow();
    CScriptedUser::Pump();
}

COLORREF ReadThroughGetPixel(CWnd& w, CPoint p)
{
    CClientDC dc(&w);
    return dc.GetPixel(p.x, p.y);
}

COLORREF ReadThroughBitBlt(CWnd& w, CPoint p)
{
    CClientDC dc(&w);
    CDC mem;
    mem.CreateCompatibleDC(&dc);
    CBitmap bm;
    bm.CreateCompatibleBitmap(&dc, 1, 1);
    CBitmap* old = mem.SelectObject(&bm);
    mem.BitBlt(0, 0, 1, 1, &dc, p.x, p.y, SRCCOPY);
    const COLORREF c = mem.GetPixel(0, 0);
    mem.SelectObject(old);
    return c;
}

// What the toolkit shows: the window widget rendered again.
COLORREF ReadShown(CWnd& w, CPoint p)
{
    kvwin::WndData* d = kvwin::Data(w.GetSafeHwnd());
    if (d == nullptr || d->widget == nullptr)
        return CLR_INVALID;
    const QImage img = d->widget->grab().toImage();
    const QPoint at = kvwin::ClientOriginInWidget(d) + QPoint(p.x, p.y);
    const QRgb c = img.pixel(at);
    return RGB(qRed(c), qGreen(c), qBlue(c));
}

}  // namespace

TEST(BackingFill, WhatNoPaintCoversIsWhiteOrTheClassBrushByEveryRead)
{
    CBrush grey(RGB(128, 128, 128));
    const HBRUSH white = reinterpret_cast<HBRUSH>(static_cast<std::uintptr_t>(COLOR_WINDOW + 1));
    const COLORREF red = RGB(200, 0, 0);
    const COLORREF windowColour = GetSysColor(COLOR_WINDOW);
    const struct Case {
        const char* name;
        HBRUSH brush;
        FillPaint paint;
        COLORREF left, right;  // at (100, 200) and (500, 200)
    } cases[] = {
        {"no brush, no paint", nullptr, FillPaint::Nothing, RGB(255, 255, 255), RGB(255, 255, 255)},
        {"no brush, left half", nullptr, FillPaint::LeftHalf, red, RGB(255, 255, 255)},
        {"no brush, a line", nullptr, FillPaint::Line, RGB(255, 255, 255), RGB(255, 255, 255)},
        {"no brush, whole", nullptr, FillPaint::Whole, red, red},
        {"no brush, inverted in the paint", nullptr, FillPaint::XorRow, RGB(0, 0, 0), RGB(0, 0, 0)},
        {"window brush, no paint", white, FillPaint::Nothing, windowColour, windowColour},
        {"window brush, left half", white, FillPaint::LeftHalf, red, windowColour},
        {"grey brush, no paint", static_cast<HBRUSH>(grey.m_hObject), FillPaint::Nothing, RGB(128, 128, 128),
         RGB(128, 128, 128)},
        {"grey brush, left half", static_cast<HBRUSH>(grey.m_hObject), FillPaint::LeftHalf, red,
         RGB(128, 128, 128)},
        {"grey brush, inverted in the paint", static_cast<HBRUSH>(grey.m_hObject), FillPaint::XorRow,
         RGB(127, 127, 127), RGB(127, 127, 127)},
    };
    using Read = COLORREF (*)(CWnd&, CPoint);
    const struct {
        const char* name;
        Read read;
    } reads[] = {{"GetPixel", ReadThroughGetPixel}, {"BitBlt", ReadThroughBitBlt}, {"shown", ReadShown}};
    for (const Case& c : cases)
        for (const auto& r : reads) {
            LeaveMagentaBacking();
            CFillProbeWnd w;
            w.paint = c.paint;
            ASSERT_TRUE(w.CreateProbe(c.brush));
            EXPECT_GE(w.paints, 1) << c.name;
            EXPECT_EQ(r.read(w, CPoint(100, 200)), c.left) << c.name << ", " << r.name;
            EXPECT_EQ(r.read(w, CPoint(500, 200)), c.right) << c.name << ", " << r.name;
            w.DestroyWindow();
        }
}

// Pixels moved by a scroll before anything drew them are white too, and a
// window made larger is white in its new part.
TEST(BackingFill, ScrolledAndGrownPartsAreWhite)
{
    LeaveMagentaBacking();
    CFillProbeWnd w;
    w.paint = FillPaint::LeftHalf;
    ASSERT_TRUE(w.CreateProbe(nullptr));
    w.ScrollWindowEx(-100, 0, nullptr, nullptr, nullptr, nullptr, 0);
    EXPECT_EQ(ReadThroughGetPixel(w, CPoint(450, 100)), RGB(255, 255, 255)) << "moved from the unpainted half";
    EXPECT_EQ(ReadThroughGetPixel(w, CPoint(200, 100)), RGB(200, 0, 0)) << "moved from the painted half";
    w.paint = FillPaint::Nothing;
    w.SetWindowPos(nullptr, 0, 0, kFillW + 80, kFillH + 60, SWP_NOZORDER | SWP_NOMOVE);
    w.Settle();
    EXPECT_EQ(ReadThroughGetPixel(w, CPoint(kFillW + 40, 100)), RGB(255, 255, 255));
    EXPECT_EQ(ReadThroughGetPixel(w, CPoint(100, kFillH + 30)), RGB(255, 255, 255));
    EXPECT_EQ(ReadShown(w, CPoint(kFillW + 40, kFillH + 30)), RGB(255, 255, 255));
    w.DestroyWindow();
}

// The screen's copy of a window moves with its pixels at a scroll; what it
// shows after a run of scrolls up and down, each repainting its band, is row
// for row what the window drew, as a full repaint would draw it.
TEST(BackingFill, TheScreenShowsWhatAScrolledWindowDrew)
{
    CFillProbeWnd w;
    w.rows = true;
    ASSERT_TRUE(w.CreateProbe(nullptr));
    const int steps[] = {48, 48, -20, 48, -96, 7, 7, -33};
    for (int dy : steps) {
        w.ScrollWindow(0, -dy);
        w.scrolled += dy;
        w.UpdateWindow();
        CScriptedUser::Pump();
    }
    w.Settle();
    kvwin::WndData* d = kvwin::Data(w.GetSafeHwnd());
    ASSERT_NE(d, nullptr);
    QWidget* top = d->widget->window();
    QScreen* screen = top->screen();
    ASSERT_NE(screen, nullptr);
    const QPoint at = d->widget->mapTo(top, kvwin::ClientOriginInWidget(d));
    const QImage shown = screen->grabWindow(top->winId(), at.x(), at.y(), kFillW, kFillH).toImage();
    ASSERT_EQ(shown.size(), QSize(kFillW, kFillH));
    int wrongRows = 0;
    std::string first;
    for (int y = 0; y < kFillH; ++y) {
        const COLORREF want = CFillProbeWnd::RowColour(y + w.scrolled);
        for (int x : {0, kFillW / 2, kFillW - 1}) {
            const QRgb c = shown.pixel(x, y);
            if (RGB(qRed(c), qGreen(c), qBlue(c)) != want) {
                if (first.empty())
                    first = "row " + std::to_string(y) + ", x " + std::to_string(x);
                ++wrongRows;
                break;
            }
        }
    }
    EXPECT_EQ(wrongRows, 0) << "first at " << first;
    w.DestroyWindow();
}
