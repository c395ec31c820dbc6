#pragma once
// Arcs, elliptic arcs and interpolating splines as polylines. The point
// arrays belong to the caller; a routine refuses (returns 0) rather than
// write beyond the capacity it is given.

// Arc record: centre x, centre y, radius, start angle, signed sweep.
// The first point goes to firstOut; the array gets the points after it.
int GeoArcPoints(const double* arc, double step, double* firstOut, double* pointsOut, int capacity);
void GeoEllipsePoint(const double* centre, double a, double b, double sinRot, double cosRot, double angle,
                     double* out);
// Ellipse record: centre x, centre y, radius a, radius b, rotation, start parameter, signed sweep.
int GeoEllipseArcPoints(const double* ellipse, double step, double* firstOut, double* pointsOut, int capacity);

// Splines: data points P0 (apart) and P1..Pn in an array, control points
// Q0 (apart) and Q1..Qn likewise. open != 0 is an open curve; a closed curve
// is passed with Pn equal to P0.
void GeoSplineControlPoints(const double* p0, const double* points, int n, int open, double* q0Out,
                            double* controlOut);
void GeoSplineKnotPoints(const double* q0, const double* control, int n, int open, double* k0Out,
                         double* knotsOut);
void GeoSplineControlPoint(const double* q0, const double* control, int n, int open, int index, double* out);
// Span record: A, B, C, D (x, y each) and 3A, with S(t) = A t^3 + B t^2 + C t + D.
void GeoSplineSpanCoefficients(const double* k0, const double* qa, const double* qb, const double* k1,
                               double* spanOut);
void GeoCubicPoint(const double* span, double t, double* out);
double GeoSplineStep(const double* span, double t);
// Sets the process-wide step of GeoSplineStep; call it before GeoSplinePoints.
void GeoSetCurveStep(double step);
int GeoSplinePoints(const double* q0, const double* control, int n, int open, double* firstOut,
                    double* pointsOut, int capacity);
