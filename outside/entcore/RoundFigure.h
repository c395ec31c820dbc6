#pragma once
// What circles and arcs share: both lie on an ellipse about a centre, turned
// by an inclination, and round when the second radius is unset or equal.

#include "uitools/DoublePoint.h"
#include "uitools/DoubleRect.h"

// An ellipse when the second radius is set and differs from the first.
bool KvIsOvalRadii(double radius, double radius2);
// The point at angle (radians from the first axis) of the turned figure.
CDoublePoint KvRoundPoint(const CDoublePoint& centre, double radius, double radius2, double inclination,
                          double angle);
// A square that holds the figure however it is turned: the larger radius
// about the centre.
void KvRoundBounds(const CDoublePoint& centre, double radius, double radius2, CDoubleRect& out);
