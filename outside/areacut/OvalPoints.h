#pragma once
// Points along a circle, arc or oval record's curve, for the tests and
// outlines that take curves as chords.

#include <vector>

// Appends segments + 1 points (x, y) from start over the signed sweep. With
// an oval pair (second radius, inclination in radians) the curve is that
// ellipse and the angles are its parameter; without one, a circle of radius r.
void AreacutOvalPoints(double cx, double cy, double r, const double* ovalPair, int pairCount, double start,
                       double sweep, int segments, std::vector<double>& out);

// A chord count for the curve: chords stay within about 0.05 units of it
// and span at most 5 degrees, but at least half a degree.
int AreacutChordCount(double radius, double sweep);
