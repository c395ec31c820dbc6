#pragma once
// Geometry of the stretch edit: how far a picked corner moves.

#include "uitools/DoublePoint.h"

// The part of (cursor - base) across the edge direction: the offset that
// stretches along the edge only. (0, 0) when the cursor lies along the edge.
CDoublePoint CalcExpandedCorner(const CDoublePoint& base, double edgeAngle, const CDoublePoint& cursor);
