// A small page drawn into a memory bitmap: the pixels land where the
// view's transform puts the figures. With KV_RENDER_PICTURE set to a file
// name the picture is also written there (PPM) for a look.

#include "render/EntityRenderer.h"
#include "render/tests/RenderTestFixture.h"
#include "render/tests/RenderTestView.h"

#include "outside/entcore/Arc.h"
#include "outside/entcore/Circle.h"
#include "outside/entcore/Line.h"
#include "outside/entcore/MovePen.h"
#include "outside/entcore/Paint.h"
#include "outside/entcore/PlLine.h"
#include "platform/gdi/Bitmap.h"
#include "platform/gdi/DC.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

using RendererPixels = KvRenderTest;

TEST_F(RendererPixels, APageLandsWhereTheTransformPutsIt)
{
    KvRenderTestView view;
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateBitmap(420, 297, 1, 32, nullptr));
    CBitmap* old = dc.SelectObject(&bitmap);
    dc.FillSolidRect(0, 0, 420, 297, 0xFFFFFF);

    CObList page;
    auto add = [&](CEntity* e) {
        e->m_Color = 0x000000;
        page.AddTail(e);
        return e;
    };
    // A frame 1000..3000 x 500..2500 as one line chain, pen 2.
    add(new CMovePen(CDoublePoint(1000, 500)));
    for (const CDoublePoint& p : {CDoublePoint(3000, 500), CDoublePoint(3000, 2500), CDoublePoint(1000, 2500),
                                  CDoublePoint(1000, 500)})
        add(new CLine(p))->m_nPen = 1;
    auto* circle = static_cast<CCircle*>(add(new CCircle));
    circle->m_ptCenter = CDoublePoint(2000, 1500);
    circle->m_dRadius = 600;
    circle->m_Color = 0xFF0000;
    auto* arc = static_cast<CArc*>(add(new CArc));
    arc->m_ptCenter = CDoublePoint(2000, 1500);
    arc->m_dRadius = 800;
    arc->m_dStartAngle = 0.0;
    arc->m_dSweepAngle = 3.14159265;
    arc->m_nLst = 1;
    auto* paint = static_cast<CPaint*>(add(new CPaint));
    paint->SetRect(CDoublePoint(1200, 700), CDoublePoint(1600, 1100));
    paint->m_Color = 0x00A000;
    auto* hatch = static_cast<CPaint*>(add(new CPaint));
    hatch->SetRect(CDoublePoint(2400, 700), CDoublePoint(2800, 1100));
    hatch->m_nHatch = 3;
    hatch->m_bOutline = 1;
    auto* poly = static_cast<CPlLine*>(add(new CPlLine));
    const CDoublePoint pts[2] = {CDoublePoint(3500, 2000), CDoublePoint(4000, 500)};
    poly->SetPoints(CDoublePoint(3500, 500), pts, 2);

    CEntityRenderer r(&view);
    r.DrawEntityList(&dc, &page);

    if (const char* out = std::getenv("KV_RENDER_PICTURE")) {
        if (FILE* f = std::fopen(out, "wb")) {
            std::fprintf(f, "P6\n420 297\n255\n");
            for (int y = 0; y < 297; ++y) {
                for (int x = 0; x < 420; ++x) {
                    const COLORREF c = dc.GetPixel(x, y);
                    const unsigned char rgb[3] = {GetRValue(c), GetGValue(c), GetBValue(c)};
                    std::fwrite(rgb, 1, 3, f);
                }
            }
            std::fclose(f);
        }
    }

    // The frame's lower edge: world y 500 is pixel row 247.
    EXPECT_EQ(dc.GetPixel(150, 247), 0x000000u);
    EXPECT_EQ(dc.GetPixel(150, 240), 0xFFFFFFu);
    // Its left edge at x 100, upper edge at row 47.
    EXPECT_EQ(dc.GetPixel(100, 150), 0x000000u);
    EXPECT_EQ(dc.GetPixel(150, 47), 0x000000u);
    // The circle's rightmost point (260, 147), blue; its inside stays white.
    EXPECT_EQ(dc.GetPixel(260, 147), 0xFF0000u);
    EXPECT_EQ(dc.GetPixel(230, 147), 0xFFFFFFu);
    // The solid paint is filled green.
    EXPECT_EQ(dc.GetPixel(140, 208), 0x00A000u);
    // The styled arc draws only the upper half, with gaps.
    int on = 0, off = 0;
    for (int x = 180; x <= 220; ++x) {
        const bool drawn = dc.GetPixel(x, 67) != 0xFFFFFFu || dc.GetPixel(x, 68) != 0xFFFFFFu;
        (drawn ? on : off) += 1;
    }
    EXPECT_GT(on, 8);
    EXPECT_GT(off, 8);
    EXPECT_EQ(dc.GetPixel(200, 227), 0xFFFFFFu);
    // The polyline's upright leg at x 350.
    EXPECT_EQ(dc.GetPixel(350, 200), 0x000000u);

    dc.SelectObject(old);
    while (!page.IsEmpty())
        delete static_cast<CEntity*>(page.RemoveHead());
}

// Dashed and dotted arcs on screen come in pieces of 4 pixels, each piece
// drawn or left out by its style's pattern. An arc of radius 80 pixels over
// the upper half: its pieces start at the left end (device angle pi) and
// step 4 / 80 radians clockwise on the screen.
TEST_F(RendererPixels, StyledArcsDrawTheirPiecesByTheStylesPattern)
{
    struct Case {
        WORD style;
        const char* pieces;  // 1: the piece is drawn
    };
    const Case cases[] = {
        {5, "111110011001111100110011111001"},
        {6, "111010101110101011101010111010"},
        {7, "111110011001100111110011001100"},
        {2, "110011001100110011001100110011"},
    };
    for (const Case& k : cases) {
        KvRenderTestView view;
        CDC dc;
        ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
        CBitmap bitmap;
        ASSERT_TRUE(bitmap.CreateBitmap(420, 297, 1, 32, nullptr));
        CBitmap* old = dc.SelectObject(&bitmap);
        dc.FillSolidRect(0, 0, 420, 297, 0xFFFFFF);
        CObList page;
        auto* arc = new CArc;
        arc->m_Color = 0x000000;
        arc->m_ptCenter = CDoublePoint(2000, 1500);
        arc->m_dRadius = 800;
        arc->m_dStartAngle = 0.0;
        arc->m_dSweepAngle = M_PI;
        arc->m_nLst = k.style;
        page.AddTail(arc);
        CEntityRenderer r(&view);
        r.DrawEntityList(&dc, &page);

        // The centre lands on pixel (200, 147).
        const double step = 4.0 / 80.0;
        for (int i = 0; k.pieces[i] != '\0'; ++i) {
            const double a = M_PI + (i + 0.5) * step;
            const int x = static_cast<int>(std::lround(200 + 80 * std::cos(a)));
            const int y = static_cast<int>(std::lround(147 + 80 * std::sin(a)));
            bool ink = false;
            for (int dx = -1; dx <= 1; ++dx)
                for (int dy = -1; dy <= 1; ++dy)
                    ink = ink || dc.GetPixel(x + dx, y + dy) != 0xFFFFFFu;
            if (k.pieces[i] == '1')
                EXPECT_TRUE(ink) << "style " << k.style << " piece " << i;
            else
                EXPECT_EQ(dc.GetPixel(x, y), 0xFFFFFFu) << "style " << k.style << " piece " << i;
        }
        dc.SelectObject(old);
        while (!page.IsEmpty())
            delete static_cast<CEntity*>(page.RemoveHead());
    }
}

} // namespace
