#pragma once
// Rows of a circuit page: the two power rails of a new ladder page, which
// elements lie in a range of rows or on a row's line, how far the wire
// bundles through a point reach, and the wires that a placed symbol's
// connection points cut.

#include <vector>

class CEntity;
class CObList;
class CPageInfo;
class IWorldLineRenderer;
struct CDoublePoint;

// Adds the left and right power rails to the empty list of a ladder page.
void CreateLadderPowerLines(const CPageInfo& page, CObList* list);
// 1 when the element counts as lying in rows first..last; previous is the
// element before it in its list (the start of a line).
int IsEntityInRowRange(CEntity* entity, CEntity* previous, const CPageInfo& page, int first, int last);
// Appends the elements of rows first..last to out; out's count.
int CollectEntitiesInRowRange(const CPageInfo& page, CObList* list, CObList* out, int first, int last);
// 1 when a symbol, wire or OR point lies exactly on the row's line.
int IsEntityOnRowLine(CObList* list, const CPageInfo& page, int row);
// 1 when every tested point, moved by (dx, dy), stays on or before the row's line.
int AreEntitiesWithinRow(const CPageInfo& page, CObList* list, double dx, double dy, int row);
// How far the wire bundles through the point reach beyond it.
double GetParallelLineOffset(CObList* list, const CPageInfo& page, const CDoublePoint& point);
// Marks and redraws the lines that the connection points (CSymConnect)
// cut, when dividing lines at symbols is on.
void MarkLinesThroughPoints(IWorldLineRenderer* renderer, CObList* list, CObList* points);
// 1 when a symbol's connection point lies on the span: within 5 across it
// and y1 <= y <= y2 along it (x for the horizontal span).
int IsConnectionPointOnVerticalSpan(double x, double y1, double y2, CObList* list);
int IsConnectionPointOnHorizontalSpan(double y, double x1, double x2, CObList* list);
