#pragma once
// Angles in radians. Produced angles lie in [0, 2pi).

#include "geometry/GeoVector.h"

double GeoAngleOfXY(double x, double y);
double GeoAngleOf(const double* v);
// Counter-clockwise angle from a to b.
double GeoAngleBetween(const double* a, const double* b);
void GeoAngleRange(double a, double b, double* startOut, double* endOut);
// turn >= 1 counter-clockwise (result in [0, 2pi)); otherwise clockwise (in (-2pi, 0]).
double GeoSweepAngle(double from, double to, int turn);
double GeoAddAngles(double a, double b);
void GeoBisector(const double* a, const double* b, double* out);
void GeoOrientDirections(double* u, double* su, double* v, double* sv);
void GeoSortCcw(double* u, double* v);
