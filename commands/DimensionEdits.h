#pragma once
// The pieces of the select command's dimension edits that do not need the
// command: where the value text goes, the value end of a diameter or radius,
// the height fit and the extension correction of a split half.

#include "uitools/DoublePoint.h"

class CMeasurement;
class CPDFunc;

// The value text's new position for a click at p with SHIFT (along) or CTRL
// (across) held; angle dimensions with SHIFT also give the text angle in
// degrees through textAngle (untouched otherwise).
CDoublePoint DimensionValueMovePoint(const CMeasurement& m, const CDoublePoint& p, int shift, int ctrl,
                                     double* textAngle);
// The value end of a diameter or radius for a click at p.
CDoublePoint DimensionEndPointLeader(const CMeasurement& m, const CDoublePoint& p, int shift, int ctrl);
// The text, the text base and the placement point at leader, the text read
// from the centre outwards.
void PlaceDimensionValueEnd(CMeasurement& m, const CDoublePoint& leader);
// A horizontal or vertical dimension line beyond both measured points goes
// to the point's coordinate; any other takes the general height. 0 when
// neither applies.
int FitOrChangeDimensionHeight(CMeasurement& m, const CDoublePoint& point);
// Moves the measured points of an axis-parallel half of a split to the
// elements their extension lines cross; its height never exceeds limit.
// 1 when something moved.
int CorrectSplitExtensions(CMeasurement& m, double limit, CPDFunc& command);
