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
// The rounded corners step by smallStep radians for a radius of 10 or less,
// else by largeStep (the views use 0.03 for both; the format printer steps
// as its arcs do).
CDoublePoint* MakeFlowShapePoints(const CDoublePoint& p1, const CDoublePoint& p2, double t, double k, int c,
                                  int* countOut, double smallStep = 0.03, double largeStep = 0.03);
