/*
 * Declares constructions that share one calling pattern: shapes and signs go in, the result is
 * written through the trailing pointers, and the return value tells whether those were filled.
 * Line directions are expected as unit vectors, because offsets are measured along their normals
 * without rescaling.
 */
#pragma once
// Circles of a given radius touching lines, circles and points, fillets,
// circles touching three circles, and tangents. Signs choose among the
// solutions; a configuration without a solution gives 0.

#include "geometry/GeoVector.h"

int GeoTangentCircleOf2Lines(const double* p1, const double* d1, double s1, const double* p2, const double* d2,
                             double s2, double radius, double* centreOut);
// sL = 1 puts the centre left of d and -1 right of it; sC = 1 touches the circle from outside.
int GeoTangentCircleOfCircleAndLine(const double* p, const double* d, double sL, const double* c, double r,
                                    double sC, double radius, double side, double* centreOut);
int GeoTangentCircleOf2Circles(const double* c1, double r1, double s1, const double* c2, double r2, double s2,
                               double radius, double side, double* centreOut);
// k = 1 touches the circle (p, a) from outside; a single crossing is returned whatever side is.
int GeoCircleThroughPointTouchingCircle(const double* p, double a, const double* c, double b, double k,
                                        double side, double* centreOut);
int GeoCircleThroughPointTouchingLine(const double* p, const double* d, const double* c, double r, double side,
                                      double* centreOut);
int GeoFillet2Lines(const double* p1, const double* d1, double s1, const double* p2, const double* d2, double s2,
                    double radius, double* centreOut, double* normal1Out, double* normal2Out);
// With s1 = 1 the first touching point is centreOut + radius * dir1Out; with s1 = -1 and radius
// below r1 it lies the opposite way from the centre.
int GeoFillet2Circles(const double* c1, double r1, double s1, const double* c2, double r2, double s2,
                      double radius, double side, double* centreOut, double* dir1Out, double* dir2Out);
int GeoFilletCircleAndLine(const double* p, const double* d, double sL, const double* c, double r, double sC,
                           double radius, double side, double* centreOut, double* lineNormalOut,
                           double* circleDirOut);
// solutionsOut holds two triples (centre x, centre y, radius).
int GeoCircleTouching3Circles(const double* c1, double r1, double s1, const double* c2, double r2, double s2,
                              const double* c3, double r3, double s3, double* solutionsOut);
// Returns the length from the touching point to p, with dirOut pointing that way.
double GeoTangentFromPoint(const double* c, double r, double side, const double* p, double* touchOut,
                           double* dirOut);
// The length returned runs between the two touching points; only the one on circle c is written.
double GeoCommonTangent(const double* c, double r, double side, const double* p, double e, double k,
                        double* touchOut, double* dirOut);
