#pragma once
// The program's small geometry helpers: named tolerances, angle normalisers,
// distances, hit-test outlines and regions, segment clipping, arc point arrays
// and exchange helpers. Angles are radians unless a name says degrees.

#include "platform/core/Point.h"
#include "platform/core/Rect.h"

#include <cstdint>

class CDoublePoint;
class CDoubleRect;
class CRgn;

// Fixed tolerances; callers choose one by name.
int IsNearWithin1(double a, double b);
int IsNearWithinHundredth(double a, double b);
int IsNearlyEqual(double a, double b);
// The edge is included.
int IsNearWithin(double a, double b, double tolerance);

// [0, 360).
double NormalizeDegrees(double degrees);
// [0, 2pi]: exactly 2pi stays 2pi.
double NormalizeRadians(double radians);
// [0, pi): the direction of an undirected line.
double NormalizeRadiansPi(double radians);
// Start excluded, end included; a range through 0 when start >= end.
int IsAngleInRange(double angle, double start, double end);

double AbsValue(double x);
int SquaredDistanceInt(int x1, int y1, int x2, int y2);
double DistanceOfPoints(CPoint p1, CPoint p2);
// Distance of p from the infinite line a-b; angleOut gets the direction from
// the foot to p.
double PointLineDistanceXY(const double* p, const double* a, const double* b, double* angleOut);
double PointLineDistance(const CDoublePoint& p, const CDoublePoint& a, const CDoublePoint& b, double* angleOut);
int IsWithinSegmentSpan(const double* a, const double* b, const double* p);

// The corners of the band w around the segment and w past each end; returns 4.
int MakeLineOutlinePoints(CPoint p1, CPoint p2, POINT* out, int w);
// A new region the caller deletes: a disc, or a ring of width about 2w.
CRgn* CreateCircleRegion(int x, int y, int r, int w, int filled);
// A new[] array of the arc's points after the first one, or null.
double* MakeArcPointArray(const double* centre, double radius, double start, double sweep, double* firstOut,
                          int* countOut, double step);
double* MakeArcPointArrayOf(const CDoublePoint& centre, double radius, double start, double sweep,
                            double* firstOut, int* countOut, double step);

int ClipDoubleSegmentToRect(CDoubleRect& rect, CDoublePoint& p1, CDoublePoint& p2);
int ClipSegmentToRect(const CRect& rect, CPoint& p1, CPoint& p2);

void SwapDoubles(double* a, double* b);
void SwapDoubles2(double* a, double* b);
void SwapInts(int32_t* a, int32_t* b);
void SwapShorts(int16_t* a, int16_t* b);
void SwapChars(char* a, char* b);
void SwapIntPoints(POINT* a, POINT* b);
void SwapDoublePoints(CDoublePoint* a, CDoublePoint* b);
