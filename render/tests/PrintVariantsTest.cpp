// A batch print's changes to the renderer: offsets before and after the
// mapping, pen emphasis, white and monochrome, coil comment modes. A page of
// 2100 x 2970 world units on 210 x 297 pixels (0.1 pixel a unit).

#include "render/EntityRenderer.h"
#include "render/PrintVariants.h"

#include "outside/entcore/Line.h"
#include "outside/entcore/MovePen.h"
#include "outside/flatten/PageInfo.h"
#include "platform/core/ObList.h"
#include "platform/gdi/RecordingDC.h"

#include <gtest/gtest.h>

namespace {

// Checks how print variants change a renderer that has no view and gets its mapping from a WofP
// alone. PrintedPage bundles that mapping, a page record and the variants; a test fills them in,
// hands their addresses to the renderer and then converts points or draws a line. The renderer is
// given pointers, so the PrintedPage has to outlive it. Offsets are checked in both directions,
// pens through the recorded GDI calls, and comment hiding through a plain function without a
// renderer.
struct PrintedPage {
    WofP wofp;
    CPageInfo info;
    KvPrintVariants variants;
    PrintedPage()
    {
        wofp.cx = wofp.vx = 210;
        wofp.cy = wofp.vy = 297;
        wofp.left = 0.0;
        wofp.right = 2100.0;
        wofp.bottom = 0.0;
        wofp.top = 2970.0;
    }
};

TEST(PrintVariants, AreaOffsetGoesBeforeTheMappingAndPaperOffsetsAfterIt)
{
    struct Case {
        const char* name;
        bool withVariants;
        bool withPageRecord;
        int paperCode;
        int expectX, expectY;
    };
    // World (1000, 1000) is pixel (100, 197) without variants. The area
    // offset (100, 50) moves it 10 right and 5 down; then the vertical pair
    // (3, 4) for upright A4/A3, the horizontal pair (-7, 8) for the rest.
    const Case cases[] = {
        {"no variants", false, true, 0, 100, 197},
        {"A4 upright takes the vertical pair", true, true, 0, 113, 206},
        {"A3 upright takes the vertical pair", true, true, 2, 113, 206},
        {"A4 landscape takes the horizontal pair", true, true, 1, 103, 210},
        {"A3 landscape takes the horizontal pair", true, true, 3, 103, 210},
        {"no page record: no paper offset", true, false, 0, 110, 202},
    };
    for (const Case& c : cases) {
        PrintedPage page;
        page.info.paperKind = static_cast<WORD>(c.paperCode);
        page.variants.areaOffset = CDoublePoint(100.0, 50.0);
        page.variants.verticalPaperOffset = CPoint(3, 4);
        page.variants.horizontalPaperOffset = CPoint(-7, 8);
        CEntityRenderer r(nullptr, &page.info, &page.wofp, 2100.0, 2970.0);
        // The paper kind is read through m_pPageInfo, so the variants alone give the area offset
        // and no paper offset: (110, 202) in the last case.
        if (c.withPageRecord)
            r.m_pPageInfo = &page.info;
        if (c.withVariants)
            r.m_pPrintVariants = &page.variants;
        int d[2];
        r.WorldToDevice(1000.0, 1000.0, d);
        EXPECT_EQ(d[0], c.expectX) << c.name;
        EXPECT_EQ(d[1], c.expectY) << c.name;
        CDoublePoint exact;
        const CDoublePoint world(1000.0, 1000.0);
        r.WorldToDeviceExact(&world, exact);
        EXPECT_NEAR(exact.x, c.expectX, 1e-9) << c.name;
        EXPECT_NEAR(exact.y, c.expectY, 1e-9) << c.name;
        // Picking on a printed page finds the point it drew.
        double back[2];
        // The way back has to undo the steps in reverse order, pixels first and world units last.
        // For upright A4, x 113 - 3 = 110 gives 1100, less 100 is 1000; y 206 - 4 = 202 gives 950,
        // plus 50 is 1000.
        r.DeviceToWorld(c.expectX, c.expectY, back);
        EXPECT_NEAR(back[0], 1000.0, 1e-6) << c.name;
        EXPECT_NEAR(back[1], 1000.0, 1e-6) << c.name;
    }
}

TEST(PrintVariants, PenWidthsAndColoursOfPrintedLines)
{
    struct Case {
        const char* name;
        int penCode;
        COLORREF color;
        bool monochrome;
        bool whiteToBlack;
        int expectWidth;
        COLORREF expectColor;
    };
    // Emphasis 2 throughout.
    const Case cases[] = {
        {"code 0 gets code + 1 + emphasis", 0, 0x0000FF, false, true, 3, 0x0000FF},
        {"code 9 likewise", 9, 0x00FF00, false, true, 12, 0x00FF00},
        {"code 12 is one pixel and its kind's colour", 12, 0x123456, false, true, 1, 0x123456},
        {"white prints black", 0, 0xFFFFFF, false, true, 3, 0x000000},
        {"white stays white with the switch off", 0, 0xFFFFFF, false, false, 3, 0xFFFFFF},
        {"kind 20 (white) prints black", 20, 0x00FF00, false, true, 1, 0x000000},
        {"monochrome makes red black", 3, 0x0000FF, true, false, 6, 0x000000},
    };
    for (const Case& c : cases) {
        PrintedPage page;
        page.variants.emphasisWidth = 2;
        page.variants.whiteToBlack = c.whiteToBlack;
        CEntityRenderer r(nullptr, &page.info, &page.wofp, 2100.0, 2970.0);
        r.m_pPageInfo = &page.info;
        r.m_bPrinting = 1;
        r.m_bMonochrome = c.monochrome ? 1 : 0;
        r.m_pPrintVariants = &page.variants;
        CObList list;
        auto* pen = new CMovePen(CDoublePoint(100, 100));
        list.AddTail(pen);
        auto* line = new CLine(CDoublePoint(1500, 1500));
        // The start is linked by hand, as there is no view whose page list could supply it.
        line->m_pStart = pen;
        line->m_nPen = static_cast<BYTE>(c.penCode);
        line->m_Color = c.color;
        list.AddTail(line);
        CRecordingDC dc;
        r.DrawEntityList(&dc, &list, -1);
        // Either call may draw the line; both record the pen in use, which is what the test
        // compares.
        std::vector<GdiCall> drawn = dc.GetCalls("LineTo");
        if (drawn.empty())
            drawn = dc.GetCalls("Polyline");
        ASSERT_FALSE(drawn.empty()) << c.name;
        EXPECT_EQ(drawn.front().pen.lopnWidth.x, c.expectWidth) << c.name;
        // Code 12 takes its colour from the renderer's own table, so the expected value is asked
        // for there and the 0x123456 in the case is not used.
        const COLORREF expect = c.penCode == 12 ? CEntityRenderer::ResolveColorCode(12) : c.expectColor;
        EXPECT_EQ(drawn.front().pen.lopnColor, expect) << c.name;
        // The entities were made with new for this list, so they are taken out and deleted one by
        // one.
        while (!list.IsEmpty())
            delete static_cast<CEntity*>(list.RemoveHead());
    }
}

// Mode 0 hides neither code, mode 1 hides *GS and mode 2 hides *GC. The last two cases show that
// other codes stay visible while a mode is on.
TEST(PrintVariants, CoilCommentModesLeaveOutOneKindOfComment)
{
    struct Case {
        int mode;
        const wchar_t* code;
        bool hidden;
    };
    const Case cases[] = {
        {0, L"*GC", false}, {0, L"*GS", false}, {1, L"*GC", false}, {1, L"*GS", true},
        {2, L"*GC", true},  {2, L"*GS", false}, {1, L"*GE", false}, {2, L"*DN", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KvCoilCommentHidden(c.mode, c.code), c.hidden) << c.mode << " " << c.hidden;
}

} // namespace
