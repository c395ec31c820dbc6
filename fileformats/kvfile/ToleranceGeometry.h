#pragma once
// Point and box tests of the file library; points are two doubles (x, y).

// The angle of P seen from F, the foot of the perpendicular from P to the
// line through A and B, and the distance from F to P (F is P when P lies
// on the line).
void PointLineOffset(const double* p, const double* a, const double* b, double* angle, double* distance);
// 1 when P lies in the box spanned by A and B with 0.1 of slack on each
// side; an axis on which A and B agree within 0.00001 is not tested.
int PointInBoxLoose(const double* a, const double* b, const double* p);
// The same without slack, bounds included.
int PointInBox(const double* a, const double* b, const double* p);
// The segment from P - 100 (cos, sin) to P + 100 (cos, sin) of the angle in
// degrees: out holds the two points.
void SegmentThroughPoint(const double* p, double degrees, double* out);
