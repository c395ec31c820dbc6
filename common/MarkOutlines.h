#pragma once
// Point arrays of the small position marks and of the balloon outline. Each
// array is new[]; the caller draws it and deletes it with delete[].

#include "platform/core/Point.h"

class CDoublePoint;

POINT* MakeDownArrowHeadPoints(int x, int y, int* countOut);
POINT* MakeLargeDownArrowHeadPoints(int x, int y, int* countOut);
POINT* MakeCrossMarkPoints(POINT centre, int* countOut);
// Tail point p1, body corner p2, tail ratio t, corner ratio k, kind c (0
// rectangle, 1 ellipse). Null and a count of 0 for a flat body or another kind.
CDoublePoint* MakeFlowShapePoints(const CDoublePoint& p1, const CDoublePoint& p2, double t, double k, int c,
                                  int* countOut);
