#pragma once
// Small tests and helpers of the measurement grip edits and the line tools.

#include "platform/core/Point.h"

class CPageInfo;

// Fits the offset of a dimension line so that it ends at coordinate c beyond
// the larger (side +1) or the smaller (side -1) of a and b; 0 when c lies
// on the wrong side of them.
int FitDimensionOffset(double a, double b, double& offset, double c, int side);
// Turned about the centre, truncated back to integers.
CPoint RotateCPoint(CPoint p, double angle, CPoint centre);
// 1 left half, 2 right half of a two-column page, 0 any other page.
int GetPageHalfOfPoint(const CPageInfo* page, double x);
