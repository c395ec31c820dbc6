#pragma once
// Tests of a new circuit line segment: whether it is a plain horizontal
// segment, and whether it runs through a symbol's connection point (then
// the line carries the divide flag, so the wire is split there).

#include "platform/core/Types.h"

class CEntity;
class CWnd;

// Messages a drawing view answers: 1 when its document is a drawing; its
// current page container.
constexpr UINT WM_VIEW_IS_DRAWING = 32990;
constexpr UINT WM_VIEW_CURRENT_PAGE = 32992;

// 1 when prev is a move pen or a line, line is a line, neither is an
// auxiliary segment, and the segment from prev's point to line's point is
// horizontal (y within 1e-4) with a length.
int IsHorizontalLineSegment(const CEntity* prev, const CEntity* line);
// Sets the divide flag of the line from the connection points of the view's
// current page; changes nothing when dividing is off (the circuit settings'
// divideLine) or the view shows no drawing.
void SetLineDivideFlag(const CEntity* prev, CEntity* line, CWnd* view);
