#pragma once
// Clipping of points, segments, circles and arcs against an axis-parallel
// rectangle given as xmin, ymin, xmax, ymax; edges belong to the inside.

// 1 x < xmin, else 2 x > xmax; plus 4 y < ymin, else 8 y > ymax; 0 inside.
int GeoOutcode(const double* rect, double x, double y);
// 3 both inside; 0 both beyond a common edge; 1 one beside a vertical edge and
// the other beside a horizontal one (test with GeoLineCrossesRect); 2 otherwise.
int GeoClassifyOutcodes(int code1, int code2);
int GeoLineCrossesRect(const double* rect, const double* p1, const double* p2);
int GeoClipSegment(const double* rect, double* x1, double* y1, int code1, double* x2, double* y2, int code2);
// 0 outline misses the rectangle (also when the circle encloses it); 2 crosses; 3 wholly inside.
int GeoCircleRectRelation(const double* rect, double cx, double cy, double r);
// Intersection of the counter-clockwise intervals [s, a] and [c, b]; out holds two intervals.
int GeoIntersectAngleRanges(double s, double a, double b, double c, double* out);
// The parts of the arc from start to end (counter-clockwise) inside the
// rectangle, as (start, end) pairs (an end may lie below its start when the
// piece runs across angle 0); sixteen intervals of room are always enough.
int GeoClipArcByRect(const double* rect, double cx, double cy, double r, double start, double end, double* out);
