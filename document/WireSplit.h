#pragma once
// Splitting a straight wire at the connection points of the symbols that
// sit on it. A horizontal wire (a row) or a vertical one (a column) is
// stored from end to end; what is drawn of it, and what the circuit tools
// reason about, are only the pieces between symbols: the stretch between
// two connection points of one symbol belongs to the symbol's drawing.
//
// The point array is sorted by value (x on a row, y on a column); every
// point of one symbol carries the symbol's group number. It grows as
// needed: a row with many symbols loses none of them.

#include "outside/entcore/Entity.h"
#include "platform/core/MapStringToOb.h"
#include "platform/core/ObList.h"
#include "platform/core/Types.h"

#include <vector>

class CPageInfo;

struct CConnectionEntry {
    double v;
    int g;
};
// Grows with the row: a fixed table of 256 points would write past its end,
// or drop points and split the wire wrongly, on a long row of symbols.
using CConnectionArray = std::vector<CConnectionEntry>;

// Exchanges the groups of two neighbours within 3.5 when the left one
// interrupts a group (g[i-2] == g[i] != g[i-1]); TRUE when any changed.
BOOL MergeInterleavedGroups(CConnectionArray& p);
// Some entry of the group lies within 3.5 of value.
BOOL HasGroupPointNear(const CConnectionArray& p, int group, double value);
// Some other group (0 .. groupCount-1) has entries on both sides of value.
BOOL IsInsideOtherGroup(const CConnectionArray& p, int groupCount, int group, double value);
int CountGroupPoints(const CConnectionArray& p, int group);
int CountGroupPointsInRange(const CConnectionArray& p, int group, double lo, double hi);
int CountPointsInRange(const CConnectionArray& p, double lo, double hi);
// Exactly one entry lies in [lo, hi], and it is hi itself.
BOOL IsOnlyPointAtEnd(const CConnectionArray& p, double lo, double hi);
// The symbol lies wholly inside an option area whose condition is off.
BOOL IsInInactiveOptionArea(const CObList* optionAreas, const CMapStringToOb* optionMap, const CPageInfo* page,
                            CEntity* symbol);

// The pieces of a row y from x1 to x2 between the symbols of list (and the
// pending points, CSymConnect), as a new list of new CDoubleLine in
// ascending order; the caller deletes both. page (may be NULL) brings the
// two-column split; optionAreas (may be NULL) hide the symbols of areas
// that are off. endInSymbol (may be NULL) tells whether the wire's given
// end x2 runs into a symbol. NULL only for a NULL list.
CObList* SplitRowAtSymbols(const CEntityList* list, const CObList* pending, double y, double x1, BOOL startFlag,
                           double x2, BOOL endFlag, int* endInSymbol, const CPageInfo* page,
                           const CObList* optionAreas, const CMapStringToOb* optionMap);
// The same for a column x from y1 to y2 (no column split, no option areas).
CObList* SplitColumnAtSymbols(const CEntityList* list, const CObList* pending, double x, double y1, BOOL startFlag,
                              double y2, BOOL endFlag, int* endInSymbol);

// The connection-point questions of a wire, over the symbols of list and
// the pending points (CSymConnect; either may be NULL), each within 3.5 of
// the row or column:
// - some symbol of list has a point within 3.5 of (x, y) in both coordinates;
BOOL HasConnectionNear(const CEntityList* list, double x, double y);
// - the smallest x from x1 to x2 of a point on the row y; page (may be NULL)
//   brings the two-column split (only points on x1's side count);
BOOL FindFirstConnectionOnRowIn(const CEntityList* list, const CObList* pending, const CPageInfo* page, double y,
                                double x1, double x2, double& x);
// - the largest y from y1 to y2 of a point on the column x.
BOOL FindLastConnectionOnColumnIn(const CEntityList* list, const CObList* pending, double x, double y1, double y2,
                                  double& y);

// Set while the view draws a page's original-drawing list: row splits of a
// page then take the symbols of that list.
void SetDrawingSecondList(int on);
int IsDrawingSecondList();
