/*
 * Draws on a CRecordingDC and reads back the list of calls it kept. An entry holds the call's
 * arguments together with the state it was made in, so changing the mode or selecting a brush
 * afterwards does not alter entries already recorded. Calls made inside another call, as DrawText
 * makes them for its lines, are marked nested and left out unless asked for.
 */
#include "platform/gdi/Brush.h"
#include "platform/gdi/Font.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/Pen.h"
#include "platform/gdi/RecordingDC.h"

#include <gtest/gtest.h>

namespace {

TEST(Recording, KeepsCallsWithArgumentsAndState)
{
    CRecordingDC dc;
    CPen band(PS_SOLID, 1, RGB(255, 127, 255));
    dc.SelectObject(&band);
    dc.SetROP2(R2_XORPEN);
    dc.SetWindowOrg(10, 20);
    dc.MoveTo(1, 2);
    dc.LineTo(30, 40);
    dc.SetROP2(R2_COPYPEN);
    CBrush hatch(HS_BDIAGONAL, RGB(0, 0, 0));
    dc.SelectObject(&hatch);
    dc.Rectangle(0, 0, 5, 6);
    RECT r{0, 0, 100, 20};
    dc.DrawText(L"two\nlines", -1, &r, DT_LEFT);

    const std::vector<GdiCall> calls = dc.GetCalls();
    // Selecting objects and setting the mode or origin make no entries; only the four drawing
    // calls do.
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[0].name, "MoveTo");
    const GdiCall& line = calls[1];
    EXPECT_EQ(line.name, "LineTo");
    EXPECT_EQ(line.args, (std::vector<int>{30, 40}));
    ASSERT_EQ(line.points.size(), 1u);
    EXPECT_EQ(CPoint(line.points[0]), CPoint(1, 2)) << "where the line starts";
    EXPECT_EQ(line.rop2, R2_XORPEN);
    EXPECT_EQ(line.pen.lopnColor, RGB(255, 127, 255));
    EXPECT_EQ(line.windowOrg.x, 10);
    EXPECT_EQ(calls[2].name, "Rectangle");
    EXPECT_EQ(calls[2].brush.lbStyle, static_cast<UINT>(BS_HATCHED));
    EXPECT_EQ(calls[2].brush.lbHatch, static_cast<ULONG_PTR>(HS_BDIAGONAL));
    EXPECT_EQ(calls[3].name, "DrawText");
    EXPECT_EQ(calls[3].text, L"two\nlines");
    // The lines DrawText was made of, on request.
    const std::vector<GdiCall> texts = dc.GetCalls("ExtTextOut", true);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[1].text, L"lines");
    // Arg(1) is the y of the text, so the second line is below the first.
    EXPECT_GT(texts[1].Arg(1), texts[0].Arg(1));
    EXPECT_TRUE(texts[0].nested);
    // Measuring works as on the screen.
    EXPECT_GT(dc.GetTextExtent(L"abc", 3).cx, 0);
    dc.ClearCalls();
    EXPECT_TRUE(dc.GetCalls(true).empty());
    dc.SelectStockObject(BLACK_PEN);
    dc.SelectStockObject(WHITE_BRUSH);
}

}  // namespace
