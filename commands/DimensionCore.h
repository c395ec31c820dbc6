#pragma once
// What the dimension commands and the dimension previews share: the geometry
// of a linear dimension for a placement point, the value text moved out of a
// short dimension, the offset rounded to a pitch, the older-form mark and the
// value texts.

#include "platform/core/String.h"
#include "uitools/DoubleLine.h"
#include "uitools/DoublePoint.h"

class CMeasurement;

// One record for the program's run: the direction mode survives from one
// dimension command to the next; the geometry is overwritten by every
// CalcLinearDimension, the preview's included.
struct LinearDimensionState {
    int mode = 0;                 // 0 aligned, 1 horizontal, 2 vertical
    int suppressShortText = 0;    // keep the value text centred whatever its length
    CDoubleLine extension[2];     // from the gap to the overshoot
    CDoubleLine dimensionLine;
    CDoublePoint mid;             // middle of the dimension line
    CDoublePoint textPoint;
    double textAngle = 0.0;       // degrees
    int textOriginH = 0;          // 0 centre, 1 text starts at its point, 2 ends there
};
LinearDimensionState& TheLinearDimensionState();

// The radius dimension's choices, kept for the program's run and read by
// its preview: 0 diameter or 1 radius; the outside-text display mode 0, 1
// or 2 (a shoulder to the right or to the left).
struct RadiusDimensionState {
    int radiusChoice = 0;
    int displayMode = 0;
};
RadiusDimensionState& TheRadiusDimensionState();

// The page scale factor multiplies the gap and the default offset of a new
// linear dimension while this is on (a switch of the dimension settings).
int IsDimensionAffectedByScale();

// Fills TheLinearDimensionState() and offset for a dimension from a to b
// placed at p; 0 when the placement is refused (the state may still be
// filled).
int CalcLinearDimension(const CDoublePoint& a, const CDoublePoint& b, const CDoublePoint& p, int mode, int free,
                        double& offset);
// Moves the value text of a dimension line shorter than the border out
// towards p; 1 when it moved.
int PlaceShortDimensionText(const CDoublePoint& p);
// value rounded to a whole number (at least one) of pitches; an exact half
// rounds down.
double RoundToPitch(double pitch, double value);
// Marks 2, 3 and 4 become 1 in the older drawing form.
int CollapseMeasureStyle(int mark);
// The number with the dimension's decimals: trailing zeros kept when
// keepZeros, else dropped with a trailing point.
CString FormatDimensionNumber(double value, int decimals, int keepZeros);
// The value text of a dimension kind: the number, "φ" before a diameter,
// "R" before a radius, the half-width degree mark after an angle.
CString FormatDimensionValue(int kind, double value, int decimals, int keepZeros);
// Sets the value text of m from value with its own decimals and zero setting.
void SetDimensionValueText(CMeasurement& m, double value);
