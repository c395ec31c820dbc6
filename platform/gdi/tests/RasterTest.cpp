// Pixel rules, raster operations, pens, brushes, clipping and origins on
// memory bitmaps.
#include "platform/gdi/Brush.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/Pen.h"
#include "platform/gdi/Rgn.h"

#include "Canvas.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

struct Figure {
    const char* name;
    std::function<void(CDC&)> draw;
};

TEST(Raster, XorDrawnTwiceRestoresEveryByte)
{
    const POINT star[] = {{30, 2}, {40, 58}, {2, 20}, {58, 20}, {20, 58}};
    const std::vector<Figure> figures = {
        {"line", [](CDC& dc) { dc.MoveTo(3, 5); dc.LineTo(57, 41); }},
        {"polyline", [](CDC& dc) {
             const POINT p[] = {{1, 1}, {50, 10}, {10, 50}, {59, 59}};
             dc.Polyline(p, 4);
         }},
        {"rectangle", [](CDC& dc) { dc.Rectangle(5, 6, 50, 40); }},
        {"ellipse", [](CDC& dc) { dc.Ellipse(4, 4, 56, 44); }},
        {"star", [&](CDC& dc) { dc.Polygon(star, 5); }},
        {"arc", [](CDC& dc) { dc.Arc(5, 5, 55, 55, 55, 30, 30, 5); }},
    };
    for (int width : {1, 3}) {
        for (const Figure& f : figures) {
            Canvas c(60, 60);
            c.Scramble();
            const std::vector<BYTE> before = c.Bytes();
            // With R2_XORPEN the pixel becomes d ^ p, and d ^ p ^ p is d again. A black pen would
            // change nothing, so the colours have nonzero channels.
            CPen pen(PS_SOLID, width, RGB(255, 127, 255));
            CBrush brush(RGB(127, 0, 127));
            CPen* oldPen = c.dc.SelectObject(&pen);
            CBrush* oldBrush = c.dc.SelectObject(&brush);
            c.dc.SetROP2(R2_XORPEN);
            f.draw(c.dc);
            // Without this check a figure that draws nothing would pass the comparison after the
            // second pass.
            EXPECT_NE(c.Bytes(), before) << f.name << " drew nothing";
            f.draw(c.dc);
            EXPECT_EQ(c.Bytes(), before) << f.name << " width " << width;
            // The pen and the brush are destroyed before the canvas, so they leave its device
            // first.
            c.dc.SelectObject(oldPen);
            c.dc.SelectObject(oldBrush);
        }
    }
}

// Each binary raster operation on every bit of a pen and a busy
// background, for a thin line (drawn in one pass) and for a filled figure
// (drawn on a layer first): both must follow the same truth table.
TEST(Raster, AllSixteenBinaryOperationsBitByBit)
{
    // Computes the expected colour from the pen p and the old pixel d. The complement also sets
    // the top byte, which is no part of the colour: for p = 0x0FC35A, ~p is 0xFFF03CA5 and the
    // mask leaves 0xF03CA5.
    auto expect = [](int rop, DWORD p, DWORD d) -> DWORD {
        DWORD r = 0;
        switch (rop) {
        case R2_BLACK: r = 0; break;
        case R2_NOTMERGEPEN: r = ~(p | d); break;
        case R2_MASKNOTPEN: r = ~p & d; break;
        case R2_NOTCOPYPEN: r = ~p; break;
        case R2_MASKPENNOT: r = p & ~d; break;
        case R2_NOT: r = ~d; break;
        case R2_XORPEN: r = p ^ d; break;
        case R2_NOTMASKPEN: r = ~(p & d); break;
        case R2_MASKPEN: r = p & d; break;
        case R2_NOTXORPEN: r = ~(p ^ d); break;
        case R2_NOP: r = d; break;
        case R2_MERGENOTPEN: r = ~p | d; break;
        case R2_COPYPEN: r = p; break;
        case R2_MERGEPENNOT: r = p | ~d; break;
        case R2_MERGEPEN: r = p | d; break;
        case R2_WHITE: r = 0xFFFFFF; break;
        }
        return r & 0xFFFFFF;
    };
    const COLORREF penColor = RGB(0x5A, 0xC3, 0x0F);
    for (bool line : {true, false}) {
        for (int rop = R2_BLACK; rop <= R2_WHITE; ++rop) {
            Canvas c(40, 8);
            c.Scramble();
            const Canvas::Snap before = c.Take();
            CPen pen(PS_SOLID, 1, penColor);
            // Pen and brush share a colour because row 3 of the rectangle is pen at x 2 and 37 and
            // brush between them; one expected value then fits the whole row.
            CBrush brush(penColor);
            CPen* oldPen = c.dc.SelectObject(&pen);
            CBrush* oldBrush = c.dc.SelectObject(&brush);
            c.dc.SetROP2(rop);
            if (line) {
                c.dc.MoveTo(2, 3);
                c.dc.LineTo(38, 3);
            } else {
                c.dc.Rectangle(2, 2, 38, 5);
            }
            const Canvas::Snap after = c.Take();
            for (int x = 0; x < 40; ++x) {
                // LineTo stops short of its end point and Rectangle leaves out its right edge, so
                // both figures cover x 2 to 37 and leave 38 alone.
                const bool covered = x >= 2 && x < 38;
                const COLORREF want = covered ? expect(rop, penColor, before.At(x, 3)) : before.At(x, 3);
                ASSERT_EQ(after.At(x, 3), want) << (line ? "line" : "rectangle") << " R2 " << rop << " x " << x;
            }
            for (int x = 0; x < 40; ++x)
                ASSERT_EQ(after.At(x, 6), before.At(x, 6)) << "R2 " << rop << " below the figure, x " << x;
            // The alpha byte of the image stays opaque.
            const std::vector<BYTE> bytes = c.Bytes();
            // Four bytes make a pixel and the last one is alpha. Operations such as R2_BLACK and
            // R2_NOT change the other three and must leave this one as it was.
            for (size_t i = 3; i < bytes.size(); i += 4)
                ASSERT_EQ(bytes[i], before.b[i]) << "R2 " << rop;
            c.dc.SelectObject(oldPen);
            c.dc.SelectObject(oldBrush);
        }
    }
}

TEST(Raster, NotInvertsAndGetRop2ReportsWhatWasSet)
{
    Canvas c(20, 20);
    c.Scramble();
    const std::vector<BYTE> before = c.Bytes();
    EXPECT_EQ(c.dc.GetROP2(), R2_COPYPEN);
    EXPECT_EQ(c.dc.SetROP2(R2_NOT), R2_COPYPEN);
    EXPECT_EQ(c.dc.GetROP2(), R2_NOT);
    c.dc.SelectStockObject(NULL_BRUSH);
    c.dc.Rectangle(2, 2, 18, 18);
    // Pixels are stored blue, green, red, alpha. For x 2, y 2 in a canvas 20 wide the offset is (2
    // * 20 + 2) * 4 = 168, so blue is byte 168, green 169 and red 170.
    const COLORREF was = RGB(before[(2 * 20 + 2) * 4 + 2], before[(2 * 20 + 2) * 4 + 1], before[(2 * 20 + 2) * 4]);
    EXPECT_EQ(c.At(2, 2), (~was) & 0xFFFFFF);
    c.dc.Rectangle(2, 2, 18, 18);
    EXPECT_EQ(c.Bytes(), before);
    EXPECT_EQ(c.dc.SetROP2(0), 0) << "an unknown operation is refused";
    EXPECT_EQ(c.dc.GetROP2(), R2_NOT);
}

TEST(Raster, InvertFocusAndPatInvertUndoThemselves)
{
    Canvas c(40, 30);
    c.Scramble();
    const std::vector<BYTE> before = c.Bytes();
    const RECT r{3, 4, 33, 25};
    // The two inversions cancel, so the difference found below comes from the focus rectangle
    // alone.
    c.dc.InvertRect(&r);
    c.dc.InvertRect(&r);
    c.dc.DrawFocusRect(&r);
    EXPECT_NE(c.Bytes(), before);
    c.dc.DrawFocusRect(&r);
    c.dc.SelectObject(CDC::GetHalftoneBrush());
    // PATINVERT combines brush and picture by XOR, so the second call undoes the first only if the
    // pattern falls on the same pixels again.
    c.dc.PatBlt(5, 5, 20, 3, PATINVERT);
    c.dc.PatBlt(5, 5, 20, 3, PATINVERT);
    const RECT a{2, 2, 20, 20}, b{6, 5, 30, 28};
    // A drag in three steps: show a, replace a by b, remove b. The second call erases the frame of
    // a from the last rectangle and size passed in, so these must equal what was drawn before. The
    // third passes size 0 for the new frame, which adds nothing.
    c.dc.DrawDragRect(&a, SIZE{2, 2}, nullptr, SIZE{0, 0});
    c.dc.DrawDragRect(&b, SIZE{2, 2}, &a, SIZE{2, 2});
    c.dc.DrawDragRect(&b, SIZE{0, 0}, &b, SIZE{2, 2});
    EXPECT_EQ(c.Bytes(), before);
}

TEST(Raster, LineToLeavesOutTheEndPixel)
{
    Canvas c(20, 12);
    c.dc.MoveTo(2, 1);
    c.dc.LineTo(10, 1);
    EXPECT_EQ(c.Row(1), "..########..........");
    c.dc.MoveTo(4, 3);
    c.dc.LineTo(4, 8);
    EXPECT_EQ(c.Column(4).substr(0, 10), ".#.#####..");  // row 1 is the first line
    // The position moves on to the end point although its pixel was not drawn, so that the next
    // LineTo continues from there.
    const CPoint cur = c.dc.GetCurrentPosition();
    EXPECT_EQ(cur, CPoint(4, 8));
    // A polyline: corners once, the last point left out.
    Canvas p(20, 12);
    // The corner (6, 1) is left out by the first segment and drawn as the start of the second. Row
    // 1 is therefore inked from x 1 to 6, and column 6 from y 1 to 4, without the last point (6,
    // 5).
    const POINT pts[] = {{1, 1}, {6, 1}, {6, 5}};
    p.dc.Polyline(pts, 3);
    EXPECT_EQ(p.Row(1), ".######.............");
    EXPECT_EQ(p.Column(6).substr(0, 7), ".####..");
}

TEST(Raster, RectanglesAndFillsLeaveOutRightAndBottomEdges)
{
    Canvas c(12, 12);
    c.dc.SelectStockObject(BLACK_BRUSH);
    c.dc.Rectangle(2, 2, 8, 6);
    EXPECT_EQ(c.Row(2), "..######....");
    EXPECT_EQ(c.Column(2), "..####......");
    // Without a pen the fill is one pixel smaller still.
    Canvas n(12, 12);
    n.dc.SelectStockObject(NULL_PEN);
    n.dc.SelectStockObject(BLACK_BRUSH);
    // The same box now gives columns 2 to 6 and rows 2 to 4, 5 by 3 pixels instead of 6 by 4: the
    // strip the pen would have drawn on the right and bottom stays empty.
    n.dc.Rectangle(2, 2, 8, 6);
    EXPECT_EQ(n.Row(2), "..#####.....");
    EXPECT_EQ(n.Column(2), "..###.......");

    Canvas f(12, 12);
    CBrush black(RGB(0, 0, 0));
    const RECT r{1, 3, 9, 7};
    f.dc.FillRect(&r, &black);
    EXPECT_EQ(f.Row(3), ".########...");
    EXPECT_EQ(f.Column(1), "...####.....");

    Canvas e(12, 12);
    e.dc.SelectStockObject(BLACK_BRUSH);
    e.dc.Ellipse(0, 0, 11, 11);
    // The ink box excludes right and bottom too: 11 means that the last inked column is 10.
    const RECT box = e.InkBox();
    EXPECT_EQ(box.left, 0);
    EXPECT_EQ(box.top, 0);
    EXPECT_EQ(box.right, 11);
    EXPECT_EQ(box.bottom, 11);
}

TEST(Raster, ArcRunsCounterClockwise)
{
    Canvas c(41, 41);
    // From 3 o'clock to 12 o'clock: the upper right quarter only.
    c.dc.Arc(0, 0, 41, 41, 40, 20, 20, 0);
    bool upperRight = false, elsewhere = false;
    const Canvas::Snap snap = c.Take();
    for (int y = 0; y < 41; ++y)
        for (int x = 0; x < 41; ++x)
            if (snap.Ink(x, y)) {
                // A pixel of slack past the centre lines at 20 allows for where the ends of the
                // arc are rounded to.
                if (x >= 19 && y <= 21)
                    upperRight = true;
                else
                    elsewhere = true;
            }
    EXPECT_TRUE(upperRight);
    EXPECT_FALSE(elsewhere);
    // Start and end swapped: the other three quarters.
    Canvas d(41, 41);
    d.dc.Arc(0, 0, 41, 41, 20, 0, 40, 20);
    EXPECT_TRUE(d.Ink(0, 20));
    EXPECT_TRUE(d.Ink(20, 40));
    // (34, 6) is halfway along the upper right quarter: 20 + 20 / sqrt(2) is about 34.1 and 20 -
    // 14.1 is about 5.9.
    EXPECT_FALSE(d.Ink(34, 6));
}

TEST(Raster, UserStyleDashesAreDeviceUnits)
{
    struct Case {
        int width;
        std::vector<DWORD> style;
        std::vector<int> runs;
    };
    // The runs expected equal the style entries for both widths: the entries are not multiplied by
    // the pen width. One period is 17 pixels for the thin pen and 51 for the thick one.
    const std::vector<Case> cases = {
        {1, {10, 2, 3, 2}, {10, 2, 3, 2, 10, 2, 3, 2}},
        {3, {30, 6, 9, 6}, {30, 6, 9, 6, 30, 6}},
    };
    for (const Case& k : cases) {
        Canvas c(120, 12);
        const LOGBRUSH lb{BS_SOLID, RGB(0, 0, 0), 0};
        const int type = k.width < 2 ? PS_COSMETIC : PS_GEOMETRIC;
        CPen pen(type | PS_USERSTYLE | PS_ENDCAP_FLAT, k.width, &lb, static_cast<int>(k.style.size()), k.style.data());
        ASSERT_NE(pen.m_hObject, nullptr);
        c.dc.SelectObject(&pen);
        c.dc.MoveTo(0, 5);
        c.dc.LineTo(118, 5);
        std::vector<int> runs = Runs(c.Row(5));
        // The 118 pixel line holds more runs than listed and its last one may be cut short, so
        // only the first ones are compared.
        runs.resize(std::min(runs.size(), k.runs.size()));
        EXPECT_EQ(runs, k.runs) << "width " << k.width << ": " << c.Row(5);
        // The thick line is as thick as its width, and ends flat at the point.
        EXPECT_EQ(c.Column(2).find('#'), static_cast<size_t>(5 - k.width / 2));
        EXPECT_EQ(Runs(c.Column(2)).front(), k.width);
    }
}

TEST(Raster, PenWidthsAndStockStyles)
{
    for (int width : {0, 1, 2, 3, 5}) {
        Canvas c(30, 20);
        CPen pen(PS_SOLID, width, RGB(0, 0, 0));
        c.dc.SelectObject(&pen);
        c.dc.MoveTo(5, 10);
        c.dc.LineTo(25, 10);
        EXPECT_EQ(Runs(c.Column(15)).front(), std::max(width, 1)) << "width " << width;
    }
    Canvas d(40, 4);
    CPen dot(PS_DOT, 1, RGB(0, 0, 0));
    d.dc.SelectObject(&dot);
    d.dc.MoveTo(0, 1);
    d.dc.LineTo(40, 1);
    EXPECT_EQ(d.Row(1).substr(0, 12), "###...###...");
    EXPECT_EQ(CreatePen(99, 1, 0), nullptr);
    const LOGBRUSH lb{BS_SOLID, 0, 0};
    EXPECT_EQ(ExtCreatePen(PS_COSMETIC | PS_USERSTYLE, 1, &lb, 0, nullptr), nullptr) << "a user style needs entries";
    EXPECT_EQ(ExtCreatePen(PS_COSMETIC | PS_SOLID, 3, &lb, 0, nullptr), nullptr) << "cosmetic pens are one pixel";
}

TEST(Raster, HatchLinesAreEightPixelsApart)
{
    for (int hatch : {HS_HORIZONTAL, HS_VERTICAL, HS_BDIAGONAL, HS_FDIAGONAL, HS_CROSS, HS_DIAGCROSS}) {
        Canvas c(40, 40);
        CBrush brush(hatch, RGB(0, 0, 0));
        c.dc.SetBkMode(TRANSPARENT);
        const RECT r{0, 0, 40, 40};
        c.dc.FillRect(&r, &brush);
        // Every pattern repeats with a period of 8 in both directions.
        const Canvas::Snap snap = c.Take();
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                ASSERT_EQ(snap.Ink(x, y), snap.Ink(x + 8, y)) << hatch;
                ASSERT_EQ(snap.Ink(x, y), snap.Ink(x, y + 8)) << hatch;
            }
        // Five lines across 40 pixels, one pixel each.
        const std::string row = c.Row(3), column = c.Column(3);
        if (hatch == HS_VERTICAL) {
            EXPECT_EQ(std::count(row.begin(), row.end(), '#'), 5);
        }
        if (hatch == HS_HORIZONTAL) {
            EXPECT_EQ(std::count(column.begin(), column.end(), '#'), 5);
        }
    }
    // An opaque background fills between the lines with the background colour.
    Canvas o(16, 16);
    CBrush brush(HS_HORIZONTAL, RGB(0, 0, 0));
    o.dc.SetBkMode(OPAQUE);
    o.dc.SetBkColor(RGB(255, 0, 0));
    const RECT r{0, 0, 16, 16};
    o.dc.FillRect(&r, &brush);
    EXPECT_EQ(o.At(3, 3), RGB(255, 0, 0));
}

TEST(Raster, ClippingWithARegion)
{
    Canvas c(30, 30);
    CRgn rgn;
    rgn.CreateEllipticRgn(5, 5, 25, 25);
    // COMPLEXREGION says that the clip is more than one rectangle. That is why (5, 5) stays blank
    // below: it is in the ellipse's box but outside the curve.
    EXPECT_EQ(c.dc.SelectClipRgn(&rgn), COMPLEXREGION);
    CBrush black(RGB(0, 0, 0));
    const RECT all{0, 0, 30, 30};
    c.dc.FillRect(&all, &black);
    EXPECT_TRUE(c.Ink(15, 15));
    EXPECT_FALSE(c.Ink(5, 5));
    EXPECT_FALSE(c.Ink(2, 15));
    EXPECT_FALSE(c.Ink(15, 27));
    // The region was copied: changing it later does not move the clip.
    rgn.SetRectRgn(0, 0, 30, 30);
    c.dc.SetPixel(1, 1, RGB(0, 0, 0));
    EXPECT_FALSE(c.Ink(1, 1));
    EXPECT_EQ(c.dc.SelectClipRgn(nullptr), SIMPLEREGION);
    c.dc.SetPixel(1, 1, RGB(0, 0, 0));
    EXPECT_TRUE(c.Ink(1, 1));
}

TEST(Raster, ClipBoxKinds)
{
    Canvas c(50, 40);
    RECT box{};
    EXPECT_EQ(c.dc.GetClipBox(&box), SIMPLEREGION);
    EXPECT_EQ(CRect(box), CRect(0, 0, 50, 40));
    EXPECT_EQ(c.dc.IntersectClipRect(10, 10, 30, 30), SIMPLEREGION);
    EXPECT_EQ(c.dc.ExcludeClipRect(15, 15, 20, 20), COMPLEXREGION);
    EXPECT_EQ(c.dc.GetClipBox(&box), COMPLEXREGION);
    EXPECT_EQ(CRect(box), CRect(10, 10, 30, 30));
    // The first rectangle lies within the hole, the second shares just the pixel (29, 29) with the
    // clip, and the third starts at 30, which the half-open clip no longer contains.
    const RECT inside{16, 16, 19, 19}, edge{29, 29, 35, 35}, outside{30, 30, 35, 35};
    EXPECT_FALSE(c.dc.RectVisible(&inside));
    EXPECT_TRUE(c.dc.RectVisible(&edge));
    EXPECT_FALSE(c.dc.RectVisible(&outside));
    // The box is in logical units.
    c.dc.SetWindowOrg(5, 0);
    c.dc.GetClipBox(&box);
    EXPECT_EQ(CRect(box), CRect(15, 10, 35, 30));
    EXPECT_EQ(c.dc.IntersectClipRect(100, 100, 120, 120), NULLREGION);
    EXPECT_EQ(c.dc.GetClipBox(&box), NULLREGION);
    EXPECT_EQ(CDC().GetClipBox(&box), ERROR);
}

TEST(Raster, RestoreDCBringsBackTheClipChangedSinceSave)
{
    const std::vector<Figure> changes = {
        {"offset", [](CDC& dc) { dc.OffsetClipRgn(5, 5); }},
        {"intersect", [](CDC& dc) { dc.IntersectClipRect(12, 12, 20, 20); }},
        {"exclude", [](CDC& dc) { dc.ExcludeClipRect(10, 10, 20, 20); }},
        {"select none", [](CDC& dc) { dc.SelectClipRgn(nullptr); }},
        {"select region", [](CDC& dc) {
             CRgn rgn;
             rgn.CreateRectRgn(0, 0, 5, 5);
             dc.SelectClipRgn(&rgn, RGN_OR);
         }},
    };
    for (const Figure& f : changes) {
        Canvas c(50, 40);
        c.dc.IntersectClipRect(10, 10, 30, 30);
        // The same change is applied on top of two saves. If a saved state shared its region with
        // the live one, the change would alter the saved copy as well: the offset, for example,
        // moves 10 to 30 on to 15 to 35 and then to 20 to 40.
        const int outer = c.dc.SaveDC();
        f.draw(c.dc);
        const int inner = c.dc.SaveDC();
        f.draw(c.dc);  // a second change on top of a saved, changed clip
        EXPECT_TRUE(c.dc.RestoreDC(inner)) << f.name;
        EXPECT_TRUE(c.dc.RestoreDC(outer)) << f.name;
        RECT box{};
        EXPECT_EQ(c.dc.GetClipBox(&box), SIMPLEREGION) << f.name;
        EXPECT_EQ(CRect(box), CRect(10, 10, 30, 30)) << f.name;
        CBrush black(RGB(0, 0, 0));
        const RECT all{0, 0, 50, 40};
        c.dc.FillRect(&all, &black);
        // Painting shows that the clip in use agrees with the box reported: (10, 10) and (29, 29)
        // are its first and last pixels, (30, 30) the first one past it.
        EXPECT_TRUE(c.Ink(10, 10)) << f.name;
        EXPECT_TRUE(c.Ink(29, 29)) << f.name;
        EXPECT_FALSE(c.Ink(2, 2)) << f.name;
        EXPECT_FALSE(c.Ink(30, 30)) << f.name;
    }
    // Without a clip, moving it changes nothing.
    Canvas c(20, 20);
    EXPECT_EQ(c.dc.OffsetClipRgn(3, 3), SIMPLEREGION);
    RECT box{};
    c.dc.GetClipBox(&box);
    EXPECT_EQ(CRect(box), CRect(0, 0, 20, 20));
}

TEST(Raster, OriginsMoveDrawingAndConvertPoints)
{
    Canvas c(40, 40);
    c.dc.SetWindowOrg(100, 200);
    // Device = logical - window origin + viewport origin, so (101, 202) becomes (101 - 100 + 5,
    // 202 - 200 + 6) = (6, 8).
    c.dc.SetViewportOrg(5, 6);
    c.dc.SetPixel(101, 202, RGB(0, 0, 0));
    EXPECT_TRUE(c.Ink(6, 8));
    POINT p{101, 202};
    c.dc.LPtoDP(&p);
    EXPECT_EQ(CPoint(p), CPoint(6, 8));
    c.dc.DPtoLP(&p);
    EXPECT_EQ(CPoint(p), CPoint(101, 202));
    EXPECT_EQ(c.dc.SetMapMode(8), 0) << "only MM_TEXT exists";
    EXPECT_EQ(c.dc.GetMapMode(), MM_TEXT);
    // SaveDC/RestoreDC(-1) bring back origins, objects and modes.
    CPen red(PS_SOLID, 1, RGB(255, 0, 0));
    const int saved = c.dc.SaveDC();
    EXPECT_GT(saved, 0);
    c.dc.SelectObject(&red);
    c.dc.SetROP2(R2_XORPEN);
    c.dc.SetWindowOrg(0, 0);
    // -1 means the latest saved state. It is used up by this call, so a second one has nothing to
    // go back to.
    EXPECT_TRUE(c.dc.RestoreDC(-1));
    EXPECT_EQ(c.dc.GetWindowOrg(), CPoint(100, 200));
    EXPECT_EQ(c.dc.GetROP2(), R2_COPYPEN);
    EXPECT_NE(c.dc.GetCurrentPen()->m_hObject, red.m_hObject);
    EXPECT_FALSE(c.dc.RestoreDC(-1)) << "nothing left to restore";
}

TEST(Raster, BlitsWithRasterOperations)
{
    Canvas src(10, 10, RGB(10, 20, 30));
    src.dc.SetPixel(2, 3, RGB(200, 100, 50));
    Canvas dst(20, 20);
    // Pixel (2, 3) of the source lands at (2 + 5, 3 + 5) = (7, 8). The copy starts at (5, 5), so
    // (4, 4) keeps the white of the canvas.
    dst.dc.BitBlt(5, 5, 10, 10, &src.dc, 0, 0, SRCCOPY);
    EXPECT_EQ(dst.At(7, 8), RGB(200, 100, 50));
    EXPECT_EQ(dst.At(5, 5), RGB(10, 20, 30));
    EXPECT_EQ(dst.At(4, 4), RGB(255, 255, 255));
    dst.dc.BitBlt(0, 0, 3, 3, nullptr, 0, 0, BLACKNESS);
    EXPECT_EQ(dst.At(1, 1), RGB(0, 0, 0));
    // A colour source onto a monochrome bitmap: the background colour becomes white.
    CDC mono;
    mono.CreateCompatibleDC(nullptr);
    CBitmap mask;
    mask.CreateBitmap(10, 10, 1, 1, nullptr);
    CBitmap* old = mono.SelectObject(&mask);
    // The source device's background colour makes the choice: pixels equal to it become 1, shown
    // as white, and others 0, shown as black.
    src.dc.SetBkColor(RGB(10, 20, 30));
    mono.BitBlt(0, 0, 10, 10, &src.dc, 0, 0, SRCCOPY);
    EXPECT_EQ(mono.GetPixel(0, 0), RGB(255, 255, 255));
    EXPECT_EQ(mono.GetPixel(2, 3), RGB(0, 0, 0));
    // ... and back onto colour: 0 takes the text colour, 1 the background.
    Canvas out(10, 10);
    out.dc.SetTextColor(RGB(0, 0, 255));
    out.dc.SetBkColor(RGB(0, 255, 0));
    out.dc.BitBlt(0, 0, 10, 10, &mono, 0, 0, SRCCOPY);
    EXPECT_EQ(out.At(2, 3), RGB(0, 0, 255));
    EXPECT_EQ(out.At(0, 0), RGB(0, 255, 0));
    mono.SelectObject(old);
    BITMAP bm{};
    mask.GetBitmap(&bm);
    EXPECT_EQ(bm.bmBitsPixel, 1);
}

TEST(Raster, BitmapRulesOfMemoryDevices)
{
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    // A fresh memory device holds a monochrome bitmap, so a compatible
    // bitmap made from it is monochrome.
    CBitmap b;
    b.CreateCompatibleBitmap(&dc, 8, 8);
    BITMAP bm{};
    b.GetBitmap(&bm);
    EXPECT_EQ(bm.bmBitsPixel, 1);
    CBitmap colour;
    colour.CreateBitmap(8, 8, 1, 32, nullptr);
    CBitmap* old = dc.SelectObject(&colour);
    ASSERT_NE(old, nullptr);
    EXPECT_FALSE(colour.DeleteObject()) << "a selected bitmap stays";
    EXPECT_NE(colour.m_hObject, nullptr);
    CDC other;
    other.CreateCompatibleDC(nullptr);
    EXPECT_EQ(other.SelectObject(&colour), nullptr) << "a bitmap is in one device at a time";
    dc.SelectObject(old);
    EXPECT_TRUE(colour.DeleteObject());
}

TEST(Raster, DeletingASelectedPenKeepsDrawingSafe)
{
    Canvas c(10, 10);
    {
        // The pen goes away at the end of this block while the device still has it selected, and
        // the line drawn afterwards must come out as if it were alive.
        CPen pen(PS_SOLID, 1, RGB(0, 0, 0));
        c.dc.SelectObject(&pen);
    }  // destroyed while selected
    c.dc.MoveTo(0, 2);
    c.dc.LineTo(5, 2);
    EXPECT_EQ(c.Row(2), "#####.....");
    c.dc.SelectStockObject(BLACK_PEN);
}

TEST(Raster, DIBitsRoundTrip)
{
    Canvas c(6, 4);
    c.dc.SetPixel(1, 0, RGB(255, 0, 0));
    c.dc.SetPixel(4, 3, RGB(0, 0, 255));
    // BITMAPINFO declares one colour entry, but a picture with 4 bits per pixel needs 16. The
    // struct puts them right behind the header: 40 + 16 * 4 = 104 bytes, which the assertion
    // checks because padding would break the cast.
    struct {
        BITMAPINFOHEADER h;
        RGBQUAD colours[16];
    } info{};
    static_assert(sizeof(info) == 104);
    info.h.biSize = sizeof(BITMAPINFOHEADER);
    info.h.biWidth = 6;
    info.h.biHeight = 4;
    info.h.biPlanes = 1;
    info.h.biBitCount = 4;
    auto* bi = reinterpret_cast<BITMAPINFO*>(&info);
    // With no buffer the call only fills in the header and the colour table, giving the size to
    // allocate for the second call.
    EXPECT_GT(GetDIBits(c.dc, c.bitmap, 0, 4, nullptr, bi, DIB_RGB_COLORS), 0);
    // A row is 6 * 4 = 24 bits, 3 bytes, padded to 4; four rows make 16.
    EXPECT_EQ(info.h.biSizeImage, 16u);
    EXPECT_EQ(info.colours[15].rgbRed, 255);
    std::vector<BYTE> bits(info.h.biSizeImage);
    EXPECT_EQ(GetDIBits(c.dc, c.bitmap, 0, 4, bits.data(), bi, DIB_RGB_COLORS), 4);
    HBITMAP copy = CreateDIBitmap(c.dc, &info.h, CBM_INIT, bits.data(), bi, DIB_RGB_COLORS);
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    HGDIOBJ old = dc.SelectObject(copy);
    EXPECT_EQ(dc.GetPixel(1, 0), RGB(255, 0, 0));
    EXPECT_EQ(dc.GetPixel(4, 3), RGB(0, 0, 255));
    EXPECT_EQ(dc.GetPixel(0, 0), RGB(255, 255, 255));
    dc.SelectObject(old);
    DeleteObject(copy);
}

TEST(Raster, SystemColoursAreTheClassicScheme)
{
    EXPECT_EQ(GetSysColor(COLOR_WINDOW), RGB(255, 255, 255));
    EXPECT_EQ(GetSysColor(COLOR_WINDOWTEXT), RGB(0, 0, 0));
    EXPECT_EQ(GetSysColor(COLOR_BTNFACE), RGB(0xD4, 0xD0, 0xC8));
    EXPECT_EQ(GetSysColor(COLOR_3DSHADOW), RGB(0x80, 0x80, 0x80));
    EXPECT_EQ(GetSysColor(COLOR_HIGHLIGHT), RGB(0x0A, 0x24, 0x6A));
    HBRUSH b = GetSysColorBrush(COLOR_BTNFACE);
    // The system's brush is shared: asking again gives the same handle, and a caller cannot delete
    // it.
    EXPECT_EQ(b, GetSysColorBrush(COLOR_BTNFACE));
    EXPECT_FALSE(DeleteObject(b));
    LOGBRUSH lb{};
    EXPECT_EQ(GetObject(b, sizeof lb, &lb), static_cast<int>(sizeof lb));
    EXPECT_EQ(lb.lbColor, GetSysColor(COLOR_BTNFACE));
    Canvas c(6, 6);
    RECT r{0, 0, 6, 6};
    // The raised edge is two pixels deep, an outer and an inner ring, with the face colour within.
    // BF_ADJUST shrinks r by that edge on each side, from 0..6 to 2..4.
    c.dc.DrawEdge(&r, EDGE_RAISED, BF_RECT | BF_MIDDLE | BF_ADJUST);
    EXPECT_EQ(c.At(0, 0), GetSysColor(COLOR_3DLIGHT));
    EXPECT_EQ(c.At(5, 5), GetSysColor(COLOR_3DDKSHADOW));
    EXPECT_EQ(c.At(1, 1), GetSysColor(COLOR_3DHIGHLIGHT));
    EXPECT_EQ(c.At(2, 2), GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(CRect(r), CRect(2, 2, 4, 4));
}

}  // namespace
