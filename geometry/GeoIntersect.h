#pragma once
// Equations, crossings and small constructions. A routine that finds no
// solution returns 0 and leaves its outputs unwritten.

#include "geometry/GeoVector.h"

// Real roots of a x^2 + 2 b x + c = 0; both roots are zeroed first.
int GeoSolveQuadratic(double a, double b, double c, double* root1, double* root2);
int GeoLineCross(const double* p1, const double* d1, const double* p2, const double* d2, double* out);
// d must be a unit vector; out holds two points.
int GeoLineCircleCross(const double* c, double r, const double* p, const double* d, double* out);
// out holds two points.
int GeoCircleCircleCross(const double* c1, double r1, const double* c2, double r2, double* out);
double GeoMidAndHalfDistance(const double* p, const double* q, double* midOut);
int GeoCircleThrough2Points(const double* p1, const double* p2, double r, double side, double* centreOut);
double GeoCircumcentre(const double* p1, const double* p2, const double* p3, double* centreOut);
double GeoArcFrom3Points(const double* p1, const double* p2, const double* p3, double* centreOut,
                         double* startOut, double* endOut);
int GeoLineCrossAndBisector(const double* p1, const double* d1, const double* p2, const double* d2,
                            double* crossOut, double* bisectorOut);
double GeoSlideParallel(const double* p, double t, const double* a, const double* d, double side, double* out);
// startsOut holds two points, lengthsOut two doubles.
int GeoCutSegmentGap(const double* a, const double* d, double length, const double* p1, const double* p2,
                     double* startsOut, double* lengthsOut);
