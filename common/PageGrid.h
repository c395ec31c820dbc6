#pragma once
// The invisible grid of rows and columns of a drawing page (the rungs and
// columns of a ladder), from a cell to a page point and back, and a point's
// reference text from the format's reference area or the grid's labels.
// World coordinates: 0.1 mm, y up; the grid hangs from its top-left corner.

#include "platform/core/String.h"
#include "platform/core/Types.h"

struct CPageInfo;
struct CDoublePoint;
class CElecLine;
class CObject;

// Width and height of a paper kind (0 A4 vertical .. 6 A0 horizontal);
// other kinds give A3 vertical.
void GetPaperSize(int paperKind, int size[2]);
// 1 and the top-left corner of the cell; 0 when the page has no grid.
int GetPageCellPoint(const CPageInfo& page, WORD row, WORD column, CDoublePoint& point);
// 0 and the cell holding the point, -1 outside the grid or without one. The
// point is rounded to 5 decimals in place first.
int GetPageCellAtPoint(const CPageInfo& page, double& x, double& y, WORD& row, WORD& column);
// 1 with a reference text, 0 without, -1 outside the grid and any area.
// drawing: the document the page belongs to, whose format the reference
// area comes from; null for the active drawing.
int MakePointReferenceText(const CPageInfo& page, double& x, double& y, WORD& row, WORD& column, CString& text,
                           BOOL bothLabels, BOOL keepAreaText, const CObject* drawing = nullptr);
// The n-th letter (from 0) at or after first that is not a skip letter.
wchar_t NthLetterSkipping(wchar_t first, int n, const wchar_t* skipLetters);
int IsPointOnRowLine(const CPageInfo& page, const CDoublePoint& point, int row);
int IsRowLineAtOrBeyond(const CPageInfo& page, const CDoublePoint& point, double xMargin, double yMargin, int row);
int IsPointInRowBand(const CDoublePoint& point, const CPageInfo& page, int rowA, int rowB);
// A vertical power line from (x, y1) to (x, y2), owned by the caller.
CElecLine* NewPowerLine(double x, double y1, double y2);
