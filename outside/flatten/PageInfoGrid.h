#pragma once
// The circuit grid of a page record, for the libraries that work on pages
// without the program's page grid: the same cells as the program's.

class CPageInfo;

// The height of a paper kind (0 A4 portrait .. 6 A0) in 0.1 mm; an unknown
// kind counts as A3 portrait.
int KvPaperKindHeight(int paperKind);

// The circuit row of a page point, from 0 at the top of the grid (on an
// exchanged layout, whose circuits run along the columns, the column); -1
// outside the grid or on a page without one. The point is first rounded to
// five decimals, so that a point stored a hair off a grid line stays on it.
int KvCircuitRowOfPoint(const CPageInfo& page, double x, double y);
