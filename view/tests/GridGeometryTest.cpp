// The grid geometry on plain values: page-grid snap lines, circuit-grid
// nodes, power-line opposites, arrow-key moves and pitch scrolls.

#include "view/GridGeometry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// A4 portrait with a margin of 100 and pitch 50 from (100, 100).
KvPageGrid GeometryA4Grid()
{
    // Lengths are in tenths of a millimetre, A4 being 210 x 297 mm. The usable area is the paper
    // less the offset on each side: x 100 to 2000, y 100 to 2870.
    KvPageGrid g;
    g.paperWidth = 2100;
    g.paperHeight = 2970;
    g.offset = 100;
    g.pitchX = 50;
    g.pitchY = 50;
    g.origin = CDoublePoint(100, 100);
    return g;
}

void GeometrySplitLines(const CDoubleLine* lines, int n, std::vector<double>& xs, std::vector<double>& ys)
{
    // A line whose two x values are equal counts as vertical and gives its x, the others give
    // their y. Results are appended, so pass empty vectors.
    for (int i = 0; i < n; ++i) {
        if (lines[i].m_ptStart.x == lines[i].m_ptEnd.x)
            xs.push_back(lines[i].m_ptStart.x);
        else
            ys.push_back(lines[i].m_ptStart.y);
    }
    // Sorting lets the tests compare positions without depending on the order in which the lines
    // were produced.
    std::sort(xs.begin(), xs.end());
    std::sort(ys.begin(), ys.end());
}

// Three columns, ten rows; the first row at y 2670; pitches 100 x 200.
KvCircuitGrid GeometryLadder(int layout)
{
    // Columns stand at x 200, 300 and 400, and row r at y 2670 - 200 * r, so row 9 is at 870. With
    // layout 2 the first column holds rows 0 to 4, down to 1870, and rows 5 to 9 start again at
    // 2670, shifted right by 1000.
    KvCircuitGrid g;
    g.top = 2670;
    g.originX = 200;
    g.columns = 3;
    g.rows = 10;
    g.pitchX = 100;
    g.pitchY = 200;
    g.layout = layout;
    g.firstColumnRows = 5;
    g.secondOffset = 1000;
    return g;
}

} // namespace

TEST(GridGeometry, SnapLinesAroundAPointByWhereItLies)
{
    // Lines are expected at 100 + 50 * k: x 412 lies between k = 6 (400) and k = 7 (450), y 633
    // between 600 and 650. Outside the area the nearest edge takes the place of the pair in that
    // direction.
    struct Case {
        const char* name;
        CDoublePoint at;
        std::vector<double> xs;
        std::vector<double> ys;
    };
    // The area runs from (100, 100) to (2000, 2870); the last whole lines
    // are x 2000 and y 2850.
    const Case cases[] = {
        {"inside: four lines", {412, 633}, {400, 450}, {600, 650}},
        {"right of the area, between bottom and top: edge and two rows", {2050, 633}, {2000}, {600, 650}},
        {"below the area, between left and right: two columns and the edge", {412, 50}, {400, 450}, {100}},
        {"beyond a corner: the two edges", {2050, 2950}, {2000}, {2870}},
        {"inside the area above the last whole row: top edge and that row", {412, 2860}, {400, 450}, {2850, 2870}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Four is the most these cases produce: two vertical and two horizontal lines.
        CDoubleLine lines[4];
        const int n = KvGridSnapLines(GeometryA4Grid(), c.at, lines);
        // The count is asserted before the array is read, since entries from n on are not filled
        // with lines.
        ASSERT_EQ(n, static_cast<int>(c.xs.size() + c.ys.size()));
        std::vector<double> xs, ys;
        GeometrySplitLines(lines, n, xs, ys);
        EXPECT_EQ(xs, c.xs);
        EXPECT_EQ(ys, c.ys);
    }
    // Vertical lines span the area's height, horizontal ones its width.
    CDoubleLine lines[4];
    // The order matters here: entries 0 and 1 are the vertical lines, entries 2 and 3 the
    // horizontal ones.
    ASSERT_EQ(KvGridSnapLines(GeometryA4Grid(), {412, 633}, lines), 4);
    EXPECT_EQ(lines[0].m_ptStart.y, 100);
    EXPECT_EQ(lines[0].m_ptEnd.y, 2870);
    EXPECT_EQ(lines[2].m_ptStart.x, 100);
    EXPECT_EQ(lines[2].m_ptEnd.x, 2000);
}

TEST(GridGeometry, AGridWithoutAUsablePitchOrMarginHasNoLines)
{
    struct Case {
        const char* name;
        double pitchX, pitchY, offset;
    };
    const Case cases[] = {
        {"pitch 0 (an unreadable pitch text)", 0, 50, 100},
        {"negative pitch", 50, -5, 100},
        {"negative margin", 50, 50, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case spoils one value of a grid that gives four lines at this same point, so the 0
        // is due to that value.
        KvPageGrid g = GeometryA4Grid();
        g.pitchX = c.pitchX;
        g.pitchY = c.pitchY;
        g.offset = c.offset;
        CDoubleLine lines[4];
        EXPECT_EQ(KvGridSnapLines(g, {412, 633}, lines), 0);
    }
}

TEST(GridGeometry, GridOriginByMode)
{
    // Mode 0 takes the paper's middle, 2100 / 2 and 2970 / 2; mode 1 takes the margin for both
    // coordinates; mode 2 returns the given point, which the other two ignore.
    const CDoublePoint given(7, 9);
    EXPECT_EQ(KvGridOrigin(0, 2100, 2970, 100, given), CDoublePoint(1050, 1485));
    EXPECT_EQ(KvGridOrigin(1, 2100, 2970, 100, given), CDoublePoint(100, 100));
    EXPECT_EQ(KvGridOrigin(2, 2100, 2970, 100, given), given);
}

TEST(GridGeometry, CircuitNodesWithSubdivisionAndTwoColumns)
{
    // Row numbers run on from the first column into the second. With subdivision 2, the five rows
    // of the first column have 4 * 2 + 1 = 9 subdivided rows, 0 to 8, so the second column begins
    // at 9 and not at 10.
    struct Case {
        const char* name;
        int layout;
        int d;
        CDoublePoint at;
        CDoublePoint node;
        int column, row;
    };
    const Case cases[] = {
        {"first node", 0, 1, {190, 2690}, {200, 2670}, 0, 0},
        {"one column, last row", 0, 1, {405, 860}, {400, 870}, 2, 9},
        {"two columns: the row after the first column's last starts the second at the top", 2, 1, {1210, 2660},
         {1200, 2670}, 0, 5},
        {"two columns: second column's third row", 2, 1, {1410, 2280}, {1400, 2270}, 2, 7},
        {"subdivision 2 adds nodes between", 0, 2, {252, 2560}, {250, 2570}, 1, 1},
        {"subdivision 2 in the second column starts at subdivided row 9", 2, 2, {1210, 2660}, {1200, 2670}, 0, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CDoublePoint node;
        // Indices of -1 match no case, so a function that left them unwritten would fail.
        int indices[2] = {-1, -1};
        ASSERT_EQ(KvNearestCircuitNode(GeometryLadder(c.layout), c.d, c.at, node, indices), 1);
        EXPECT_EQ(node, c.node);
        EXPECT_EQ(indices[0], c.column);
        EXPECT_EQ(indices[1], c.row);
    }
    // A tie keeps the first node found (the upper one).
    CDoublePoint node;
    // y 2570 is 100 away from both row 0 at 2670 and row 1 at 2470. Passing nullptr for the
    // indices is allowed.
    ASSERT_EQ(KvNearestCircuitNode(GeometryLadder(0), 1, {200, 2570}, node, nullptr), 1);
    EXPECT_EQ(node, CDoublePoint(200, 2670));
    KvCircuitGrid empty = GeometryLadder(0);
    // A grid without rows has no nearest node, which is reported as 0 even for a point where the
    // first node would be.
    empty.rows = 0;
    EXPECT_EQ(KvNearestCircuitNode(empty, 1, {200, 2670}, node, nullptr), 0);
}

TEST(GridGeometry, NodeTestToleranceIsTenToTheMinusTen)
{
    const KvCircuitGrid g = GeometryLadder(2);
    // Column 1 and row 1: 200 + 100 and 2670 - 200.
    EXPECT_EQ(KvIsCircuitNode(g, 1, {300, 2470}), 1);
    EXPECT_EQ(KvIsCircuitNode(g, 1, {300 + 1e-11, 2470 - 1e-11}), 1);
    // An offset of 1e-11 is inside the tolerance and 1e-9 outside it.
    EXPECT_EQ(KvIsCircuitNode(g, 1, {300 + 1e-9, 2470}), 0);
    EXPECT_EQ(KvIsCircuitNode(g, 1, {250, 2470}), 0);
    // x 250 is halfway between two columns, so it is a node once the pitch is divided by 2.
    EXPECT_EQ(KvIsCircuitNode(g, 2, {250, 2470}), 1);
    // The second column's nodes.
    EXPECT_EQ(KvIsCircuitNode(g, 1, {1300, 2670}), 1);
    // Below the first column's last row there is no node.
    EXPECT_EQ(KvIsCircuitNode(g, 1, {300, 1670}), 0);
}

TEST(GridGeometry, CircuitLineIndexRoundsUpBySubdivision)
{
    // FALSE picks the second number and TRUE the first, then the pick is divided by the
    // subdivision and rounded up: 7 / 2 = 3.5 gives 4, 6 / 3 gives 2.
    EXPECT_EQ(KvCircuitLineIndex(4, 7, FALSE, 1), 7);
    EXPECT_EQ(KvCircuitLineIndex(4, 7, TRUE, 1), 4);
    EXPECT_EQ(KvCircuitLineIndex(4, 7, FALSE, 2), 4);
    EXPECT_EQ(KvCircuitLineIndex(4, 6, FALSE, 3), 2);
    EXPECT_EQ(KvCircuitLineIndex(0, 0, FALSE, 4), 0);
}

TEST(GridGeometry, OppositePowerLinesCompareExactly)
{
    // The coordinate must equal a line's position exactly, unlike the node test with its
    // tolerance. When no line matches, the function returns 0 and still writes the result, as a
    // copy of the input point.
    struct Case {
        const char* name;
        int layout;
        bool across;
        CDoublePoint p;
        int found;
        CDoublePoint result;
    };
    const Case cases[] = {
        {"left to right", 0, true, {200, 1000}, 1, {400, 1000}},
        {"right to left", 0, true, {400, 1000}, 1, {200, 1000}},
        {"a hair off the line is on none", 0, true, {200.0000001, 1000}, 0, {200.0000001, 1000}},
        {"second column only with layout 2", 0, true, {1200, 1000}, 0, {1200, 1000}},
        {"second column's left to its right", 2, true, {1200, 1000}, 1, {1400, 1000}},
        {"second column's right to its left", 2, true, {1400, 1000}, 1, {1200, 1000}},
        {"top to bottom", 0, false, {300, 2670}, 1, {300, 870}},
        {"bottom to top", 0, false, {300, 870}, 1, {300, 2670}},
        {"first column's bottom with layout 2", 2, false, {300, 2670}, 1, {300, 1870}},
        {"second column's bottom with layout 2", 2, false, {1300, 2670}, 1, {1300, 1870}},
        {"between top and bottom", 0, false, {300, 2000}, 0, {300, 2000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A start value of (-1, -1) equals no expected result, so an output that was not written
        // is caught.
        CDoublePoint result(-1, -1);
        const int found = c.across ? KvOppositePowerLineAcross(GeometryLadder(c.layout), c.p, result)
                                   : KvOppositePowerLineAlong(GeometryLadder(c.layout), c.p, result);
        EXPECT_EQ(found, c.found);
        EXPECT_EQ(result, c.result);
    }
    // Two columns of different heights: the second has rows - first - 1
    // pitches below its top.
    KvCircuitGrid uneven = GeometryLadder(2);
    // The first column keeps its 5 rows, so the second has 3: 8 - 5 - 1 = 2 pitches below 2670,
    // which is 2270.
    uneven.rows = 8;
    CDoublePoint result;
    ASSERT_EQ(KvOppositePowerLineAlong(uneven, {1300, 2670}, result), 1);
    EXPECT_EQ(result.y, 2670 - 2 * 200);
}

TEST(GridGeometry, ArrowMovesStepJumpAndCrossColumns)
{
    // Keys are Windows virtual key codes: 37 left, 38 up, 39 right, 40 down, and 65 is the letter
    // A. y grows upwards, so the up key adds to it.
    struct Case {
        const char* name;
        int layout;
        int d;
        CDoublePoint from;
        UINT key;
        bool alt;
        CDoublePoint to;
    };
    // A plain step is the pitch divided by the subdivision. At a column's outer line the step
    // crosses to the other column: 400 goes to 1200 and not to 500. With Alt the point goes to the
    // line at the end of its column, or, if it already stands there, to the far line of the other
    // column: 400 goes to 1400.
    const Case cases[] = {
        {"left by a pitch", 0, 1, {300, 2470}, 37, false, {200, 2470}},
        {"up by a pitch", 0, 1, {300, 2470}, 38, false, {300, 2670}},
        {"right by half a pitch with subdivision 2", 0, 2, {300, 2470}, 39, false, {350, 2470}},
        {"down by a third", 0, 3, {300, 2470}, 40, false, {300, 2470 - 200.0 / 3}},
        {"other keys stay", 0, 1, {300, 2470}, 65, false, {300, 2470}},
        {"Alt left: left power line", 0, 1, {300, 2470}, 37, true, {200, 2470}},
        {"Alt up: top line", 0, 1, {300, 2470}, 38, true, {300, 2670}},
        {"Alt right: right power line", 0, 1, {300, 2470}, 39, true, {400, 2470}},
        {"Alt down: bottom line", 0, 1, {300, 2470}, 40, true, {300, 870}},
        {"two columns: right from the first column's right line jumps across", 2, 1, {400, 2470}, 39, false,
         {1200, 2470}},
        {"two columns: left from the second column's left line jumps back", 2, 1, {1200, 2470}, 37, false,
         {400, 2470}},
        {"two columns: Alt right from the first column's right line", 2, 1, {400, 2470}, 39, true, {1400, 2470}},
        {"two columns: Alt right inside the first column", 2, 1, {300, 2470}, 39, true, {400, 2470}},
        {"two columns: Alt left inside the second column", 2, 1, {1300, 2470}, 37, true, {1200, 2470}},
        {"two columns: Alt left on the second column's left line", 2, 1, {1200, 2470}, 37, true, {200, 2470}},
        {"two columns: Alt down in the second column", 2, 1, {1300, 2470}, 40, true, {1300, 1870}},
        {"two columns: Alt down in the first column", 2, 1, {300, 2470}, 40, true, {300, 1870}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CDoublePoint to = KvCircuitArrowMove(GeometryLadder(c.layout), c.d, c.from, c.key, c.alt ? TRUE : FALSE);
        // A third of 200 has no exact double, so the comparison allows for rounding.
        EXPECT_DOUBLE_EQ(to.x, c.to.x);
        EXPECT_DOUBLE_EQ(to.y, c.to.y);
    }
}

TEST(GridGeometry, PitchScrollStepsByWhereThePointLies)
{
    // Visible: x 0..1000, y 500..1500; pitches 200 (rows) and 100
    // (columns); steps 21 and 10 pixels.
    const CDoubleRect visible(0, 500, 1000, 1500);
    // The distance outside the view is divided by the pitch, truncated, and one is added. For y
    // 100 that is (500 - 100) / 200 + 1 = 3 rows, or 3 * 21 = 63 pixels; for y 1750 it is 250 /
    // 200 + 1 = 2 rows, or -42; for x -250 it is 3 columns, or -30.
    struct Case {
        const char* name;
        CDoublePoint p;
        BOOL scrolled;
        int dx, dy;
    };
    const Case cases[] = {
        {"visible: no scroll", {500, 1000}, FALSE, 0, 0},
        {"just below: one row down", {500, 450}, TRUE, 0, 21},
        {"two pitches and more below: three rows down", {500, 100}, TRUE, 0, 63},
        {"above: rows up", {500, 1750}, TRUE, 0, -42},
        {"left within the vertical range: whole columns left", {-250, 1000}, TRUE, -30, 0},
        {"right: columns right", {1050, 1000}, TRUE, 10, 0},
        {"outside both ranges: no scroll", {-250, 100}, FALSE, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Start values of 99 show that both outputs are set to 0 even when nothing scrolls.
        int dx = 99, dy = 99;
        EXPECT_EQ(KvPitchScrollFor(visible, c.p, 200, 100, 21, 10, dx, dy), c.scrolled);
        EXPECT_EQ(dx, c.dx);
        EXPECT_EQ(dy, c.dy);
    }
    int dx = 0, dy = 0;
    // This point scrolls with a pitch of 200; with a row pitch of 0 the function must return
    // FALSE.
    EXPECT_EQ(KvPitchScrollFor(visible, {500, 100}, 0, 100, 21, 10, dx, dy), FALSE);
}
