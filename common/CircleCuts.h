#pragma once
// Where a circle crosses a segment or another circle, which part of an arc a
// circle covers, angle classes and snapping, and small numeric helpers.
// Points are two doubles (x then y); angles are radians unless degrees.

class CDoublePoint;

int IsOutsideRadius(const double* centre, double radius, const double* point);
// Count 0..2; a tangent line gives one point.
int CrossCircleWithSegment(const double* centre, double radius, const double* p1, const double* p2, double* out1,
                           double* out2);
// out gets (s, e): the counter-clockwise arc of circle 2 facing centre 1.
int GetArcInsideCircle(const double* c1, double r1, const double* c2, double r2, double* out);
// Pieces of the arc of circle 2 inside circle 1, as (start, end) pairs in out
// (four angles); pieces under one whole degree are dropped and flagged.
int ClipArcToCircle(const double* c1, double r1, const double* c2, double r2, double start, double sweep,
                    double* out, int* tooShort);
CDoublePoint CirclePointTransformed(const double* centre, double radius, double angle, const double* offset,
                                    double rotation, const double* rotationOrigin, double scale,
                                    const double* scaleOrigin);
// 0 <= result < 360; an angle that is not a number gives 0.
double NormalizeDegrees360(double degrees);
double SnapRightAngleDegrees(double degrees);
// Rounded half up at one decimal, then cut to whole degrees (89.96 gives 90,
// 89.94 gives 89); an angle outside the int range or not a number gives 0.
int TruncateAngleToDegrees(double degrees);
// 1 horizontal, 2 vertical, 0 other.
int ClassifyAxisAngle(double radians);
// Points are two doubles each; a stable sort on x (or y).
void SortPointArray(double* points, int count, int byY, int descending);
double ScaleRatio(const wchar_t* a, const wchar_t* b);
int Modulo(int a, int b);
int IsOdd(int a);
