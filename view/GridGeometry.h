#pragma once
// The geometry of a page's two grids on plain values: the page grid's
// lines around a point, and the circuit grid (its nodes, power lines,
// arrow-key moves and the scroll that brings a node into view). The view
// fills these from its page record and its own grid members.

#include "platform/core/Types.h"
#include "uitools/DoubleLine.h"
#include "uitools/DoublePoint.h"
#include "uitools/DoubleRect.h"

class CPageInfo;

// ---- page grid ----
struct KvPageGrid {
    double paperWidth = 0.0;
    double paperHeight = 0.0;
    double offset = 0.0;   // the margin left free on every side of the paper
    double pitchX = 0.0;   // already multiplied by the program-wide scale
    double pitchY = 0.0;
    CDoublePoint origin;   // where the grid counts from
};

// The grid origin of an origin mode: 0 the paper centre, 1 (offset,
// offset), 2 the given point.
CDoublePoint KvGridOrigin(int mode, double paperWidth, double paperHeight, double offset, const CDoublePoint& point);
// The grid lines around the world point w for the snap: 4 inside the grid
// area, 3 or 2 beyond its edges; 0 for a pitch that is not positive or a
// negative margin (such a grid has no lines).
int KvGridSnapLines(const KvPageGrid& grid, const CDoublePoint& w, CDoubleLine lines[4]);

// ---- circuit grid ----
struct KvCircuitGrid {
    double top = 0.0;        // y of the first row: paper height - origin y
    double originX = 0.0;    // x of the left power line
    int columns = 0;
    int rows = 0;
    double pitchX = 0.0;
    double pitchY = 0.0;
    int layout = 0;          // 2: two columns side by side
    int firstColumnRows = 0; // layout 2: rows of the first column
    double secondOffset = 0.0;  // layout 2: x of the second column from originX

    double RightLine() const { return originX + (columns - 1) * pitchX; }
    // The bottom line of the column x lies in (layout 2), else of the page.
    double BottomLineAt(double x) const;
};

// The circuit grid of a page record (paper height from its paper code).
KvCircuitGrid KvCircuitGridOf(const CPageInfo& info);

// The node nearest to w with the grid subdivided by d (1 = crossings
// only); the first found wins a tie. indices (may be null) receive the
// node's column and row. 0 when the grid has no node.
int KvNearestCircuitNode(const KvCircuitGrid& grid, int d, const CDoublePoint& w, CDoublePoint& node, int* indices);
// 1 when p is a node of the subdivided grid within 1e-10 on both axes.
int KvIsCircuitNode(const KvCircuitGrid& grid, int d, const CDoublePoint& p);
// The circuit line of a node's indices: the column on vertical pages,
// else the row; with d of 2 or more, ceiling(index / d).
int KvCircuitLineIndex(int column, int row, BOOL vertical, int d);

// The point with its x moved to the opposite power line across (1), or
// unchanged (0) when it lies on none; exact comparisons.
int KvOppositePowerLineAcross(const KvCircuitGrid& grid, const CDoublePoint& p, CDoublePoint& result);
// The same for the top and bottom lines along the column.
int KvOppositePowerLineAlong(const KvCircuitGrid& grid, const CDoublePoint& p, CDoublePoint& result);

// Where an arrow key (37 left, 38 up, 39 right, 40 down) moves the held
// point on a grid subdivided by d; Alt jumps to the power lines. Other
// keys leave the point where it is.
CDoublePoint KvCircuitArrowMove(const KvCircuitGrid& grid, int d, const CDoublePoint& held, UINT key, BOOL alt);

// The scroll by whole pitches that brings p into the visible world
// rectangle (x1 left, y1 bottom, x2 right, y2 top): the steps are rowStep
// pixels down (positive) or up, or columnStep pixels right or left. FALSE
// (and no scroll) when p is visible or outside both ranges.
BOOL KvPitchScrollFor(const CDoubleRect& visible, const CDoublePoint& p, double rowPitch, double columnPitch,
                      int rowStep, int columnStep, int& dx, int& dy);
