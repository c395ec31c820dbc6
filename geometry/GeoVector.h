/*
 * Supplies the arithmetic that the other geometry routines are written in. Points and vectors are
 * plain pointers to two doubles, so one array can hold several points and x + 2 names the second.
 * The constructions yield coordinates, while the tests yield signs or 0/1 flags with which callers
 * choose among solutions.
 */
#pragma once
// Vector primitives and sign tests on points held as two contiguous doubles
// (x then y). Outputs may alias inputs unless a routine says otherwise.

// The angle constants of the routines, as doubles with exactly these values.
inline constexpr double GEO_TWO_PI = 6.283185307179586;
inline constexpr double GEO_PI = 3.141592653589793;
inline constexpr double GEO_HALF_PI = 1.5707963267948966;
inline constexpr double GEO_THREE_HALF_PI = 4.71238898038469;

void GeoCopy(const double* src, double* dst);
void GeoAdd(const double* a, const double* b, double* out);
void GeoSub(const double* a, const double* b, double* out);
void GeoScale(double k, const double* v, double* out);
void GeoLinComb(double a, const double* p, double b, const double* q, double* out);
void GeoMidPoint(const double* p, const double* q, double* out);
double GeoDot(const double* a, const double* b);
double GeoCross(const double* a, const double* b);
void GeoPerp(const double* v, double* out);
// out = v / |v|; returns |v|. The zero vector gives (1, 0) and 0.
double GeoNormalize(const double* v, double* out);
// Returns out, so that the call can itself serve as an argument.
double* GeoUnitVector(double angle, double* out);
void GeoPointAlong(const double* p, const double* d, double t, double* out);
double GeoAlong(const double* a, const double* d, const double* p);
// Positive for p to the left of d, negative to the right; the perpendicular distance when d is a
// unit vector.
double GeoAcross(const double* a, const double* d, const double* p);
double GeoDistance(const double* p, const double* q);
double GeoSquaredDistance(const double* p, const double* q);
double GeoSquaredDistanceXY(double x1, double y1, double x2, double y2);
double GeoMax(double a, double b);
double GeoMin(double a, double b);
double GeoCos(double angle);
double GeoSin(double angle);
void GeoRotateByUnit(const double* v, const double* u, double* out);
// Mirrors v in the axis along u, which must be a unit vector to keep the length of v.
void GeoReflectVector(const double* v, const double* u, double* out);
double GeoUnitVectorFromTo(const double* a, const double* b, double* out);
void GeoOffsetPoint(const double* p, const double* d, double a, double b, double* out);
void GeoPerpBisector(const double* a, const double* b, double* midOut, double* dirOut);
// normalOut is d turned a quarter turn counter-clockwise and keeps the length of d.
void GeoPointAndNormal(const double* p, const double* d, double t, double* pointOut, double* normalOut);

// Sign and position tests.
double GeoSideSign(const double* a, const double* d, const double* p);
double GeoCross3(const double* a, const double* b, const double* c);
// 1 outside the circle, 0 exactly on it, -1 inside.
double GeoCircleSideSign(const double* c, double r, const double* p);
// Both ends count as within; length is in true units only if d is a unit vector.
int GeoIsProjectionWithin(const double* a, const double* d, double length, const double* p);
int GeoIsCcw3(const double* a, const double* b, const double* c);
int GeoPointsCoincide(const double* p, const double* q);
void GeoNormalTowards(const double* a, const double* d, const double* p, double* out);
// Looks from p along its normal to the line and tells on which side q lies; 0 if p is on the line.
double GeoSideOfNormal(const double* a, const double* d, const double* p, const double* q);
int GeoNotAllSet(int a, int b, int c, int flag);
