#pragma once
// What the circle, arc, ellipse, polygon and tangent-circle commands share:
// the settings they read, the circle they build, arcs handed over alone or
// as a sector, the concentric copies of the offset step, and the bar with
// labelled fields of their own.

#include "platform/core/Types.h"
#include "platform/core/Point.h"
#include "uitools/DoublePoint.h"

#include <functional>

class CPDFunc;
class CArc;
class CCircle;

// View command (WM_COMMAND): close the page's open undo step.
constexpr UINT VC_CLOSE_UNDO_STEP = 32887;
// The arrow with a question mark shown while an offset is typed.
constexpr UINT kArcOffsetCursor = 639;
constexpr UINT IDS_ARC_NO_EFFECT = 24148;
constexpr UINT IDS_ARC_SAME_ELEMENT = 24143;
constexpr UINT IDS_ARC_OFFSET_STEP = 25069;
// The quantity field of the offset step counts 1 to 100.
constexpr int kArcMostOffsetCopies = 100;
// A polygon has 3 to this many vertices: a typed count of millions would
// hand the page millions of entities in one step and hang the program.
constexpr int kMostPolygonEdges = 1000;

namespace kvtools {

bool ArcOffsetInputOn();
bool ArcSectorOn();
int CirclePaintFlag();

// A circle (both radii r) or an ellipse; the paint flag as given.
CCircle* NewToolCircle(const CDoublePoint& centre, double r1, double r2, int paint);
CArc* NewToolArc(const CDoublePoint& centre, double r, double start, double sweep);

// The arc alone as one undo step, or with ARCFAN on as a sector: the arc
// and its two radius lines, the last closing the step.
void SendToolArc(CPDFunc& f, CArc* arc);
// The arc (and, as a sector, its lines) into the open undo step; commit
// closes it with the last entity.
void AddToolArc(CPDFunc& f, CArc* arc, bool commit);

// The arrow with a question mark while the offset step (offsetState) is
// due, else the command's own cursor.
void ArcOffsetCursor(CPDFunc& f, CPoint* pos, int offsetState);
// A finished circle or ellipse: the band dropped, the figure handed over
// (deleted without a view), then the offset step (offsetState) when it is on.
void HandOverRoundFigure(CPDFunc& f, CCircle* figure, int offsetState);

// The offset step: offset and quantity from the bar; for each copy the
// offset is added to m_radius (and, with both, m_radius2), and build makes
// and hands over the copy when it answers a figure (false: skipped). The
// copies form one undo step. Afterwards the command starts again.
void RunOffsetRepeat(CPDFunc& f, bool bothRadii, const std::function<void(bool commit)>& build);

// The bar with one field per label (no kind, no limit), the first showing
// firstText when it is not null.
void ShowLabelledBar(const CPDFunc& f, const UINT* labels, int count, const wchar_t* firstText = nullptr);

// The simple beep of a refused typed value; counted for the tests.
void ToolBeep();
int ToolBeepCount();

// The stored polygon vertex count brought into 3..kMostPolygonEdges.
int ClampPolygonEdges(double n);
int PolygonEdges();

} // namespace kvtools
