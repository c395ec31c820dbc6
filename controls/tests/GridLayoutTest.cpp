// Geometry and painting of the grids.
#include <gtest/gtest.h>

#include "controls/GridCtrl.h"
#include "platform/win/WinApi.h"
#include "controls/GridCtrl2.h"
#include "controls/tests/GridHost.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/RecordingDC.h"
#include "platform/win/ClientDC.h"

namespace {

class GridLayoutTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_host.CreateTop(600, 400)); }
    void TearDown() override { m_host.DestroyWindow(); }
    CGridHost m_host;
};

TEST_F(GridLayoutTest, CellRectanglesFollowTheScrollPosition)
{
    CGridCtrl grid;
    ASSERT_TRUE(m_host.Place(grid, 200, 150));
    ShapeGrid(grid, 20, 12);

    CRect r;
    ASSERT_TRUE(grid.GetCellRect(1, 1, &r));
    EXPECT_EQ(r, CRect(40, 20, 69, 39));
    ASSERT_TRUE(grid.GetCellRect(0, 0, &r));
    EXPECT_EQ(r, CRect(0, 0, 39, 19));
    EXPECT_EQ(grid.GetTopLeftScrolledCell(), CCellID(1, 1));

    grid.SetScrollPos32(SB_HORZ, 30);
    CPoint p;
    EXPECT_FALSE(grid.GetCellOrigin(1, 1, &p));
    ASSERT_TRUE(grid.GetCellOrigin(1, 2, &p));
    EXPECT_EQ(p, CPoint(40, 20));
    // Fixed cells never move.
    ASSERT_TRUE(grid.GetCellOrigin(0, 0, &p));
    EXPECT_EQ(p, CPoint(0, 0));

    // Any position inside the first column shows the second one first.
    grid.SetScrollPos32(SB_HORZ, 1);
    EXPECT_EQ(grid.GetTopLeftScrolledCell().col, 2);
    grid.SetScrollPos32(SB_HORZ, 0);

    ASSERT_TRUE(grid.GetCellRangeRect(CCellRange(1, 1, 2, 3), &r));
    EXPECT_EQ(r, CRect(40, 20, 129, 59));
    EXPECT_FALSE(grid.GetCellRect(20, 1, &r));
}

TEST_F(GridLayoutTest, VisibleRangesAndScrollRanges)
{
    CGridCtrl grid;
    ASSERT_TRUE(m_host.Place(grid, 200, 150));
    ShapeGrid(grid, 20, 12);
    // More than fits: both scroll bars show and take their room from the
    // window, which leaves 183 x 133 at 17-pixel bars.
    CRect client;
    grid.GetClientRect(&client);
    ASSERT_EQ(client, CRect(0, 0, 200 - GetSystemMetrics(SM_CXVSCROLL), 150 - GetSystemMetrics(SM_CYHSCROLL)));
    ASSERT_EQ(client.Width(), 183);
    ASSERT_EQ(client.Height(), 133);
    // 40 fixed + 30 * 4 = 160, the fifth column is cut at 183; 20 fixed +
    // 20 * 5 = 120, the sixth row is cut at 133.
    CRect vis;
    EXPECT_EQ(grid.GetVisibleCellRange(&vis), CCellRange(1, 1, 6, 5));
    EXPECT_EQ(vis, client);
    EXPECT_EQ(grid.GetFullyVisibleCellRange(), CCellRange(1, 1, 5, 4));
    // Content below and right of the fixed parts, less one.
    EXPECT_EQ(grid.m_nHScrollMax, 11 * 30 - 1);
    EXPECT_EQ(grid.m_nVScrollMax, 19 * 20 - 1);

    // Content that fits gets no range.
    CGridCtrl small;
    ASSERT_TRUE(m_host.Place(small, 200, 150, 101));
    ShapeGrid(small, 3, 3);
    EXPECT_EQ(small.m_nHScrollMax, 0);
    EXPECT_EQ(small.m_nVScrollMax, 0);
    int lo = -1, hi = -1;
    small.GetScrollRange(SB_VERT, &lo, &hi);
    EXPECT_EQ(hi, 0);
}

TEST_F(GridLayoutTest, CellUnderAPoint)
{
    CGridCtrl grid;
    ASSERT_TRUE(m_host.Place(grid, 200, 150));
    ShapeGrid(grid, 4, 4);
    struct Case {
        CPoint pt;
        BOOL fixedCount;
        CCellID expected;
    };
    const Case cases[] = {
        {{45, 25}, TRUE, {1, 1}},
        {{10, 5}, TRUE, {0, 0}},
        {{39, 19}, TRUE, {0, 0}},
        {{40, 20}, TRUE, {1, 1}},
        {{-1, 25}, TRUE, {1, -1}},
        {{135, 25}, TRUE, {1, -1}},   // right of the last column
        {{45, 85}, TRUE, {-1, 1}},    // below the last row
        {{10, 25}, FALSE, {1, -1}},   // fixed column not counting
        {{45, 5}, FALSE, {-1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pt.x << "," << c.pt.y);
        EXPECT_EQ(grid.GetCellFromPoint(c.pt, c.fixedCount), c.expected);
    }
}

TEST_F(GridLayoutTest, ResizeEdges)
{
    CGridCtrl grid;
    ASSERT_TRUE(m_host.Place(grid, 200, 150));
    ShapeGrid(grid, 4, 4);
    struct Case {
        CPoint pt;
        BOOL row, col;
    };
    const Case cases[] = {
        {{10, 1}, FALSE, FALSE},  // top edge of row 0: never
        {{10, 18}, TRUE, FALSE},  // bottom edge of row 0
        {{10, 22}, TRUE, FALSE},  // top edge of row 1
        {{10, 30}, FALSE, FALSE},
        {{50, 22}, FALSE, FALSE}, // outside the fixed column
        {{1, 10}, FALSE, FALSE},  // left edge of column 0: not a column edge
        {{68, 10}, FALSE, TRUE},
        {{72, 10}, FALSE, TRUE},
        {{55, 10}, FALSE, FALSE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pt.x << "," << c.pt.y);
        EXPECT_EQ(grid.IsOnRowResizeEdge(c.pt), c.row);
        EXPECT_EQ(grid.IsOnColumnResizeEdge(c.pt), c.col);
    }
}

class PaintTest : public GridLayoutTest {
protected:
    COLORREF Pixel(CGridCtrlBase& grid, int x, int y)
    {
        grid.Invalidate();
        grid.UpdateWindow();
        CClientDC dc(&grid);
        return dc.GetPixel(x, y);
    }
};

TEST_F(PaintTest, PaintedColours)
{
    CGridCtrl grid;
    ASSERT_TRUE(m_host.Place(grid, 300, 200));
    ShapeGrid(grid, 4, 4);
    grid.SetTextBkColor(RGB(255, 251, 240));
    grid.SetFixedBkColor(RGB(200, 200, 200));
    grid.SetBkColor(RGB(10, 20, 30));
    grid.SetItemBkColour(2, 2, RGB(0, 0, 255));
    grid.SetItemState(3, 1, GVIS_SELECTED);
    grid.SetItemBkColour(3, 1, RGB(0, 255, 0));  // ignored while selected

    EXPECT_EQ(Pixel(grid, 50, 30), RGB(255, 251, 240));      // default cell
    EXPECT_EQ(Pixel(grid, 80, 50), RGB(0, 0, 255));          // own colour
    EXPECT_EQ(Pixel(grid, 50, 70), ::GetSysColor(COLOR_HIGHLIGHT));
    EXPECT_EQ(Pixel(grid, 20, 50), RGB(200, 200, 200));      // fixed column
    EXPECT_EQ(Pixel(grid, 250, 100), RGB(10, 20, 30));       // right of the grid
    EXPECT_EQ(Pixel(grid, 20, 150), RGB(10, 20, 30));        // below it
    EXPECT_EQ(Pixel(grid, 69, 30), RGB(192, 192, 192));      // vertical grid line
    EXPECT_EQ(Pixel(grid, 50, 39), RGB(192, 192, 192));      // horizontal grid line

    // The focus cell keeps its own colour inside a black frame.
    grid.SetFocusCell(2, 2);
    EXPECT_EQ(Pixel(grid, 80, 50), RGB(0, 0, 255));
    EXPECT_EQ(Pixel(grid, 70, 45), RGB(0, 0, 0));
}

// The text call of a cell, drawn on a recording device.
GdiCall TextCall(CGridCtrlBase& grid, int row, int col, bool fixed)
{
    CRecordingDC dc;
    CRect r;
    EXPECT_TRUE(grid.GetCellRect(row, col, &r));
    if (fixed)
        grid.DrawFixedCell(&dc, row, col, r);
    else
        grid.DrawCell(&dc, row, col, r);
    const auto calls = dc.GetCalls("DrawText");
    return calls.empty() ? GdiCall{} : calls.back();
}

TEST_F(PaintTest, AmpersandsAndFocusHeaders)
{
    CGridCtrl grid;
    CGridCtrl2 grid2;
    ASSERT_TRUE(m_host.Place(grid, 300, 200));
    ASSERT_TRUE(m_host.Place(grid2, 300, 200, 101));
    for (CGridCtrlBase* g : {static_cast<CGridCtrlBase*>(&grid), static_cast<CGridCtrlBase*>(&grid2)}) {
        ShapeGrid(*g, 4, 4);
        g->SetItemText(1, 1, L"A&B");
    }
    const GdiCall one = TextCall(grid, 1, 1, false);
    EXPECT_EQ(one.text, L"A&B");
    EXPECT_TRUE(one.Arg(one.args.size() - 1) & DT_NOPREFIX) << "the first grid shows the ampersand";
    const GdiCall two = TextCall(grid2, 1, 1, false);
    EXPECT_FALSE(two.Arg(two.args.size() - 1) & DT_NOPREFIX);

    // Headers of the focus cell's row and column are bold and sunken.
    grid.SetFocusCell(2, 2);
    CRecordingDC dc;
    CRect r;
    grid.GetCellRect(2, 0, &r);
    grid.DrawFixedCell(&dc, 2, 0, r);
    EXPECT_EQ(dc.GetCalls("DrawEdge").size(), 1u);
    EXPECT_EQ(dc.GetCalls("DrawText").front().font.lfWeight, 600);
    EXPECT_EQ(TextCall(grid, 0, 2, true).font.lfWeight, 600);
    EXPECT_LT(TextCall(grid, 1, 0, true).font.lfWeight, 600);

    grid.SetFocusCell(-1, -1);
    CRecordingDC raised;
    grid.DrawFixedCell(&raised, 2, 0, r);
    EXPECT_TRUE(raised.GetCalls("DrawEdge").empty());
    EXPECT_LT(raised.GetCalls("DrawText").front().font.lfWeight, 600);
}

TEST_F(PaintTest, TableModeOfTheSecondGrid)
{
    CGridCtrl2 grid;
    ASSERT_TRUE(m_host.Place(grid, 300, 200));
    ShapeGrid(grid, 5, 4);
    grid.m_bTableMode = TRUE;
    grid.SetTextBkColor(RGB(255, 255, 255));
    grid.SetFixedBkColor(RGB(200, 200, 200));
    EXPECT_EQ(Pixel(grid, 50, 30), RGB(128, 255, 255));
    EXPECT_EQ(Pixel(grid, 50, 50), RGB(115, 225, 113));
    EXPECT_EQ(Pixel(grid, 50, 70), RGB(255, 255, 255));
    grid.m_bItemNameRowEnabled = FALSE;
    EXPECT_EQ(Pixel(grid, 50, 50), RGB(200, 200, 200));
    EXPECT_EQ(TextCall(grid, 2, 1, false).textColor, RGB(160, 160, 160));
    EXPECT_EQ(TextCall(grid, 2, 0, true).textColor, RGB(160, 160, 160));

    // A wrapped two-line text in a tall row is centred by moving its rectangle.
    grid.SetRowHeight(3, 100);
    grid.SetItemText(3, 1, L"a\nb");
    grid.SetItemFormat(3, 1, DT_WORDBREAK | DT_VCENTER);
    const GdiCall centred = TextCall(grid, 3, 1, false);
    grid.m_bTableMode = FALSE;
    const GdiCall plain = TextCall(grid, 3, 1, false);
    EXPECT_GT(centred.Arg(1), plain.Arg(1) + 20);
}

TEST_F(PaintTest, TextFitOfTheSecondGrid)
{
    CGridCtrl2 grid;
    ASSERT_TRUE(m_host.Place(grid, 300, 200));
    ShapeGrid(grid, 5, 4);
    grid.SetItemText(3, 2, L"a much longer text");
    grid.SetItemText(4, 2, L"short");
    grid.SetItemText(1, 2, L"an even much longer text in row one");  // rows below 2 do not count
    grid.SetItemText(4, 1, L"one\ntwo\nthree");
    int row = -1, col = -1;
    const int widest = grid.GetWidestTextInColumn(2, &row);
    EXPECT_EQ(row, 3);
    EXPECT_GT(widest, 0);
    EXPECT_GT(grid.GetColumnFitWidth(2), widest);
    const int tallest = grid.GetTallestTextInRow(4, &col);
    EXPECT_EQ(col, 1);
    EXPECT_EQ(grid.GetRowFitHeight(4), tallest);
    EXPECT_EQ(grid.GetWidestTextInColumn(9), 0);
    EXPECT_EQ(grid.GetTallestTextInRow(-1), 0);
    EXPECT_EQ(grid.GetRowFitHeight(0), grid.m_nDefCellHeight);

    EXPECT_TRUE(grid.FitCellSize(4, 1));
    EXPECT_EQ(grid.GetRowHeight(4), tallest);
    EXPECT_FALSE(grid.FitCellSize(4, 1));
}

}  // namespace
