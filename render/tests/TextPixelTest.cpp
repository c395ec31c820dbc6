// Texts drawn into a memory bitmap land where their origin and alignment put
// them. With KV_TEXT_PICTURE set to a file name the picture is also written
// there (PPM) for a look.

#include "render/EntityRenderer.h"
#include "render/TextResolution.h"
#include "render/tests/RenderTestFixture.h"
#include "render/tests/RenderTestView.h"

#include "outside/entcore/CircumStr.h"
#include "outside/entcore/Text.h"
#include "platform/gdi/Bitmap.h"
#include "platform/gdi/DC.h"

#include <cstdio>
#include <cstdlib>

namespace {

using TextPixels = KvRenderTest;

// Count of non-white pixels inside [x0, x1) x [y0, y1).
int TextInk(CDC& dc, int x0, int y0, int x1, int y1)
{
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            n += dc.GetPixel(x, y) != 0xFFFFFFu ? 1 : 0;
    return n;
}

TEST_F(TextPixels, TextsLandAtTheirOriginsAndAlignment)
{
    KvRenderTestView view;
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateBitmap(420, 297, 1, 32, nullptr));
    CBitmap* old = dc.SelectObject(&bitmap);
    dc.FillSolidRect(0, 0, 420, 297, 0xFFFFFF);

    CObList page;
    auto text = [&](const wchar_t* s, double x, double y, double h, int layout) {
        auto* t = new CText;
        t->SetText(s);
        t->m_ptOrigin = CDoublePoint(x, y);
        t->m_dHeight = h;
        t->m_nLayoutMode = layout;
        t->m_nPosiH = 1;
        t->m_nPosiV = 0;
        t->m_FontName = L"MS Gothic";
        t->m_nCharSet = 128;
        t->m_Color = 0x000000;
        page.AddTail(t);
        return t;
    };
    // Top-left aligned at (500, 2500): pixels from (50, 47) right and down.
    text(L"TOP LEFT", 500, 2500, 220, 1);
    // Two lines, character by character.
    text(L"LINE 1\r\n漢字 2", 500, 2000, 220, 0);
    // Turned a quarter: runs upwards from (3000, 500).
    CText* turned = text(L"UP", 3000, 500, 220, 1);
    turned->m_dAngle = 90.0;
    // Frame text with its grey frame.
    CText* framed = text(L"FRAME", 500, 1000, 160, 1);
    framed->m_nAreaKind = 1;
    framed->m_rcArea = CDoubleRect(450, 1050, 1800, 700);
    auto* ring = new CCircumStr;
    ring->SetText(L"CIRCUMSTRING");
    ring->m_ptCenter = CDoublePoint(2800, 1900);
    ring->m_dRadius = 350;
    ring->m_dHeight = 120;
    ring->m_dSweepAngle = 2 * 3.14159265358979;
    ring->m_Color = 0x0000C0;
    page.AddTail(ring);

    CEntityRenderer r(&view);
    r.DrawEntityList(&dc, &page);

    if (const char* out = std::getenv("KV_TEXT_PICTURE")) {
        if (FILE* f = std::fopen(out, "wb")) {
            std::fprintf(f, "P6\n420 297\n255\n");
            for (int y = 0; y < 297; ++y)
                for (int x = 0; x < 420; ++x) {
                    const COLORREF c = dc.GetPixel(x, y);
                    const unsigned char rgb[3] = {GetRValue(c), GetGValue(c), GetBValue(c)};
                    std::fwrite(rgb, 1, 3, f);
                }
            std::fclose(f);
        }
    }

    // The first text hangs below and right of its origin.
    EXPECT_GT(TextInk(dc, 50, 47, 130, 68), 40);
    EXPECT_EQ(TextInk(dc, 20, 30, 49, 46), 0);
    // The second line of the two-line text, 0.6 x 22 pixels lower at least.
    EXPECT_GT(TextInk(dc, 50, 111, 130, 135), 40);
    // The turned text runs up from its origin (300, 247), its body to the right.
    EXPECT_GT(TextInk(dc, 300, 215, 330, 249), 20);
    EXPECT_EQ(TextInk(dc, 260, 200, 298, 297), 0);
    EXPECT_EQ(TextInk(dc, 300, 252, 340, 297), 0);
    // The frame's left edge at x 45 is grey.
    EXPECT_EQ(dc.GetPixel(45, 210), 0x808080u);
    // Ring characters around (280, 107), none at its centre.
    EXPECT_GT(TextInk(dc, 230, 55, 330, 160), 60);
    EXPECT_EQ(TextInk(dc, 270, 97, 290, 117), 0);

    dc.SelectObject(old);
    while (!page.IsEmpty())
        delete static_cast<CEntity*>(page.RemoveHead());
}

// Laid out a character at a time, each letter keeps to its cell even where
// the face standing in for a fixed-pitch one draws Latin letters wider:
// the blank's cell after an "M" stays empty.
TEST_F(TextPixels, ALetterWiderThanItsCellKeepsToIt)
{
    KvRenderTestView view;
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateBitmap(200, 297, 1, 32, nullptr));
    CBitmap* old = dc.SelectObject(&bitmap);
    dc.FillSolidRect(0, 0, 200, 297, 0xFFFFFF);
    for (const wchar_t* face : {L"MS Mincho", L"MS Gothic"}) {
        dc.FillSolidRect(0, 0, 200, 297, 0xFFFFFF);
        CText text;
        text.SetText(L"MWM M");
        text.m_ptOrigin = CDoublePoint(500, 2000);
        text.m_dHeight = 220;
        text.m_nLayoutMode = 0;
        text.m_nPosiH = 1;
        text.m_nPosiV = 0;
        text.m_FontName = face;
        text.m_nCharSet = 128;
        text.m_Color = 0x000000;
        CEntityRenderer r(&view);
        r.DrawEntity(&dc, &text);
        // Half cells of 11 pixels from x 50; the text's rows from y 97.
        EXPECT_GT(TextInk(dc, 50, 90, 61, 125), 10) << CStringA(face).GetString();
        EXPECT_EQ(TextInk(dc, 84, 80, 93, 130), 0) << CStringA(face).GetString();
        EXPECT_GT(TextInk(dc, 94, 90, 105, 125), 10) << CStringA(face).GetString();
    }
    dc.SelectObject(old);
}

} // namespace
