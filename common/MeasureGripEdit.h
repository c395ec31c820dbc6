#pragma once
// Grip edits of a dimension: cut it in two, move or stretch a measured
// point, move or offset its dimension line, and turn its text. Each edit
// recomputes the shown length. testOnly asks whether the edit is possible.

class CMeasurement;
class CDoublePoint;
class CObList;

// The page's scale factor that divides shown lengths (the view keeps it for
// the active page).
void SetMeasureScaleFactor(double factor);
double GetMeasureScaleFactor();
// The dimension's text for a length: its decimals kept, or trailing zeros
// cut when it does not keep them.
void SetMeasuredLengthText(CMeasurement& m, double length);

int SplitMeasurement(const CMeasurement& m, const CDoublePoint& cut, CObList* out);
int MoveMeasuredPoint(CMeasurement& m, int index, const CDoublePoint& target, int moveLine, int testOnly);
int StretchMeasuredPoint(CMeasurement& m, int index, const CDoublePoint& target, int testOnly);
int OffsetDimensionLine(CMeasurement& m, double distance);
int MoveDimensionLineTo(CMeasurement& m, const CDoublePoint& target, int testOnly);
int MoveAxisDimensionLine(CMeasurement& m, const CDoublePoint& target);
int CalcMeasureExtensionPoints(CMeasurement& m, const CDoublePoint& second, double angle,
                               const CDoublePoint& placement);
void SetMeasureTextAngle(CMeasurement& m, const CDoublePoint& point);
// 1 horizontal, 2 vertical, 0 neither, -1 a kind without a direction.
int GetMeasureOrientation(const CMeasurement& m);
