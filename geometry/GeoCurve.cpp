/*
 * Turns arcs, elliptic arcs and splines into polylines. Arcs advance by a fixed angle that
 * StepCount checks against the capacity beforehand. For splines, GeoSplineControlPoints first
 * solves for control points whose curve passes through the data points; GeoSplinePoints then walks
 * the spans, building a cubic for each and advancing its parameter by GeoSplineStep. That step
 * size depends on three shared values which GeoSetCurveStep must have set.
 */
#include "geometry/GeoCurve.h"

#include "geometry/GeoVector.h"

#include <cmath>

namespace {

constexpr double kDefaultArcStep = 0.052359876;   // 3 degrees
constexpr double kDefaultCurveStep = 0.0209439504; // 1.2 degrees

// sin(theta), sqrt(sin(theta)) and their product; 0 until set.
double g_stepSin = 0.0;
double g_stepSqrt = 0.0;
double g_stepMin = 0.0;

// Number of stepped points and whether a remainder point follows; false when
// they would not fit (also for a sweep or step that is not a number).
bool StepCount(double sweep, double& step, int capacity, int& steps, bool& extra)
{
    if (step == 0.0)
        step = kDefaultArcStep;
    if (step < 0.0)
        step = -step;
    // The step takes the sign of the sweep, which makes the quotient below non-negative in either
    // direction.
    if (sweep < 0.0)
        step = -step;
    // Rounding may leave the quotient just under a whole number: 0.3 by 0.1 floors to 2, and the
    // remainder point then supplies the third.
    const double n = std::floor(sweep / step);
    extra = std::fmod(sweep, step) != 0.0;
    // Compared as doubles: a tiny step must not overflow the count.
    if (!(n + (extra ? 1.0 : 0.0) <= static_cast<double>(capacity)))
        return false;
    steps = static_cast<int>(n);
    return true;
}

double Coefficient(const double* c, int i)
{
    // The coefficients converge to 2 - sqrt(3), about 0.268, and by index 14 they no longer change
    // at double precision, so the last one stands for all later ones.
    return c[i > 14 ? 14 : i];
}

void BuildCoefficients(double* c)
{
    // These are the elimination factors of a tridiagonal system with 4 on the diagonal and 1
    // beside it: 0.25, then 1 / 3.75 = 0.2667, and so on.
    c[0] = 0.25;
    for (int k = 1; k < 15; ++k)
        c[k] = 1.0 / (4.0 - c[k - 1]);
}

} // namespace

int GeoArcPoints(const double* arc, double step, double* firstOut, double* pointsOut, int capacity)
{
    const double cx = arc[0], cy = arc[1], r = arc[2], start = arc[3], sweep = arc[4];
    int n;
    bool extra;
    // A refusal returns 0 before anything is written. A sweep of 0 also returns 0, but with the
    // first point set.
    if (!StepCount(sweep, step, capacity, n, extra))
        return 0;
    firstOut[0] = cx + r * std::cos(start);
    firstOut[1] = cy + r * std::sin(start);
    double a = start;
    for (int i = 0; i < n; ++i) {
        a += step;
        pointsOut[2 * i] = cx + r * std::cos(a);
        pointsOut[2 * i + 1] = cy + r * std::sin(a);
    }
    if (!extra)
        return n;
    // The last point is taken from start + sweep directly, so it is free of the error the repeated
    // addition gathers in a.
    pointsOut[2 * n] = cx + r * std::cos(start + sweep);
    pointsOut[2 * n + 1] = cy + r * std::sin(start + sweep);
    return n + 1;
}

void GeoEllipsePoint(const double* centre, double a, double b, double sinRot, double cosRot, double angle,
                     double* out)
{
    const double e = a * std::cos(angle);
    const double f = b * std::sin(angle);
    // Both coordinates are finished before out is written, so out may be the centre's own array.
    const double x = e * cosRot - f * sinRot + centre[0];
    const double y = e * sinRot + f * cosRot + centre[1];
    out[0] = x;
    out[1] = y;
}

int GeoEllipseArcPoints(const double* ellipse, double step, double* firstOut, double* pointsOut, int capacity)
{
    const double centre[2] = {ellipse[0], ellipse[1]};
    const double a = ellipse[2], b = ellipse[3], start = ellipse[5], sweep = ellipse[6];
    int n;
    bool extra;
    if (!StepCount(sweep, step, capacity, n, extra))
        return 0;
    const double s = std::sin(ellipse[4]);
    const double c = std::cos(ellipse[4]);
    GeoEllipsePoint(centre, a, b, s, c, start, firstOut);
    double t = start;
    for (int i = 0; i < n; ++i) {
        t += step;
        GeoEllipsePoint(centre, a, b, s, c, t, pointsOut + 2 * i);
    }
    if (!extra)
        return n;
    GeoEllipsePoint(centre, a, b, s, c, start + sweep, pointsOut + 2 * n);
    return n + 1;
}

void GeoSplineControlPoints(const double* p0, const double* points, int n, int open, double* q0Out,
                            double* controlOut)
{
    // P(i) and Q(i) for i >= 1 live at index i - 1 of their arrays; the
    // control array holds the intermediate y values of the sweep in place.
    auto P = [&](int i) { return i == 0 ? p0 : points + 2 * (i - 1); };
    auto Q = [&](int i) { return i == 0 ? q0Out : controlOut + 2 * (i - 1); };
    double c[15];
    BuildCoefficients(c);

    if (n < 1) {
        GeoCopy(p0, q0Out);
        return;
    }
    // An open curve keeps its end points as Q0 and Qn, and each inner one must satisfy Q(i-1) + 4
    // Q(i) + Q(i+1) = 6 P(i). The forward loop stores intermediate values; the backward loop has
    // to run downwards because it needs the finished Q(i+1). For the values 0, 3, 0 the middle one
    // becomes 6 * 0.25 * 3 = 4.5, and (0 + 18 + 0) / 6 gives 3 again.
    if (open) {
        GeoCopy(p0, q0Out);
        GeoCopy(P(n), Q(n));
        if (n >= 2)
            GeoLinComb(1.0, P(1), -1.0 / 6.0, Q(0), Q(1));
        for (int i = 2; i <= n - 1; ++i)
            GeoLinComb(1.0, P(i), -Coefficient(c, i - 2), Q(i - 1), Q(i));
        for (int i = n - 1; i >= 1; --i)
            GeoLinComb(6.0 * Coefficient(c, i - 1), Q(i), -Coefficient(c, i - 1), Q(i + 1), Q(i));
        return;
    }

    if (n < 2) {
        // A closed curve of one span has no sweep; its ends are its points.
        GeoCopy(p0, q0Out);
        GeoCopy(P(1), Q(1));
        return;
    }
    // In a closed curve every equation has two neighbours, so Q1 and Qn are found first from sums
    // that run around the ring in both directions. P0 is not read here, which is why Pn must equal
    // it. For n = 2 the factor rf is 2 and Q1 = 2 P1 - P2.
    double sa[2] = {0.0, 0.0}, sb[2] = {0.0, 0.0};
    double prod = 1.0;
    double cl = 0.0;
    for (int i = 1; i <= n - 1; ++i) {
        cl = Coefficient(c, i - 1);
        sa[0] = -cl * (P(i + 1)[0] + P(n - i + 1)[0] + sa[0]);
        sa[1] = -cl * (P(i + 1)[1] + P(n - i + 1)[1] + sa[1]);
        sb[0] = -cl * (P(i)[0] + P(n - i)[0] + sb[0]);
        sb[1] = -cl * (P(i)[1] + P(n - i)[1] + sb[1]);
        prod = -cl * prod;
    }
    const double rf = 3.0 / (prod + 2.0 - cl);
    double q1[2], qn[2];
    GeoLinComb(rf, P(1), rf, sa, q1);
    GeoLinComb(rf, P(n), rf, sb, qn);
    GeoCopy(q1, Q(1));
    GeoCopy(qn, Q(n));
    GeoCopy(qn, q0Out);
    // With Q1 and Qn known, the rest is solved like an open curve whose fixed ends are these two.
    if (n >= 3)
        GeoLinComb(1.0, P(2), -1.0 / 6.0, Q(1), Q(2));
    for (int i = 3; i <= n - 1; ++i)
        GeoLinComb(1.0, P(i), -Coefficient(c, i - 3), Q(i - 1), Q(i));
    for (int i = n - 1; i >= 2; --i)
        GeoLinComb(6.0 * Coefficient(c, i - 2), Q(i), -Coefficient(c, i - 2), Q(i + 1), Q(i));
}

void GeoSplineControlPoint(const double* q0, const double* control, int n, int open, int index, double* out)
{
    // An index outside 0 to n leaves out untouched.
    if (index < 0 || index > n)
        return;
    auto Q = [&](int i) { return i == 0 ? q0 : control + 2 * (i - 1); };
    // Evaluates the curve at a knot, the reverse of the solve in GeoSplineControlPoints: the
    // weights 1, 4, 1 over 6 give the data point back.
    if (index > 0 && index < n) {
        const double* a = Q(index - 1);
        const double* b = Q(index);
        const double* c = Q(index + 1);
        out[0] = (a[0] + 4.0 * b[0] + c[0]) / 6.0;
        out[1] = (a[1] + 4.0 * b[1] + c[1]) / 6.0;
        return;
    }
    if (open) {
        GeoCopy(Q(index), out);
        return;
    }
    // Index 0 and index n of a closed curve are the same point, so both take their neighbours from
    // either side of the seam. For n = 0 the clamped indices reduce the result to Q0.
    const double* a = Q(0);
    const double* b = Q(n - 1 < 0 ? 0 : n - 1);
    const double* c = Q(n < 1 ? 0 : 1);
    out[0] = (4.0 * a[0] + b[0] + c[0]) / 6.0;
    out[1] = (4.0 * a[1] + b[1] + c[1]) / 6.0;
}

void GeoSplineKnotPoints(const double* q0, const double* control, int n, int open, double* k0Out,
                         double* knotsOut)
{
    GeoSplineControlPoint(q0, control, n, open, 0, k0Out);
    for (int i = 1; i <= n; ++i)
        GeoSplineControlPoint(q0, control, n, open, i, knotsOut + 2 * (i - 1));
}

void GeoSplineSpanCoefficients(const double* k0, const double* qa, const double* qb, const double* k1,
                               double* spanOut)
{
    for (int j = 0; j < 2; ++j) {
        // At t = 1 the sum A + B + C + D collapses to k1 and at t = 0 only D = k0 is left, so
        // neighbouring spans join at their knots. 3A is stored for the derivatives in
        // GeoSplineStep.
        const double d = qb[j] - qa[j];
        const double A = k1[j] - (d + k0[j]);
        const double B = 3.0 * (k0[j] - qa[j]);
        spanOut[0 + j] = A;
        spanOut[2 + j] = B;
        spanOut[4 + j] = d - B;
        spanOut[6 + j] = k0[j];
        spanOut[8 + j] = 3.0 * A;
    }
}

void GeoCubicPoint(const double* span, double t, double* out)
{
    for (int j = 0; j < 2; ++j)
        out[j] = ((span[0 + j] * t + span[2 + j]) * t + span[4 + j]) * t + span[6 + j];
}

double GeoSplineStep(const double* span, double t)
{
    // First derivative and half the second; the step shrinks where the
    // curve turns fast relative to its speed.
    double d1[2], h[2];
    for (int j = 0; j < 2; ++j) {
        d1[j] = (span[8 + j] * t + 2.0 * span[2 + j]) * t + span[4 + j];
        h[j] = span[8 + j] * t + span[2 + j];
    }
    // The step is g / x held between g_stepMin and g_stepSqrt. Comparing products avoids dividing
    // by x = 0: a straight piece takes the largest step, and a point with zero speed the smallest.
    const double g = GeoDot(d1, d1) * g_stepSin;
    const double x = std::fabs(GeoCross(d1, h));
    double next;
    if (g > g_stepSqrt * x)
        next = t + g_stepSqrt;
    else if (g > g_stepMin * x)
        next = t + g / x;
    else
        next = t + g_stepMin;
    // The cap makes a span end at exactly t = 1, on its knot, where the loop in GeoSplinePoints
    // stops.
    return next > 1.0 ? 1.0 : next;
}

void GeoSetCurveStep(double step)
{
    if (step == 0.0)
        step = kDefaultCurveStep;
    if (step < 0.0)
        step = -step;
    // The step has to stay below pi, as the square root needs a positive sine. The default gives
    // limits of about 0.00303 and 0.1447, hence 7 to roughly 330 points per span. Before the first
    // call all three values are 0 and t does not advance, so GeoSplinePoints uses up its capacity
    // and returns 0.
    g_stepSin = std::sin(step);
    g_stepSqrt = std::sqrt(g_stepSin);
    g_stepMin = g_stepSqrt * g_stepSin;
}

int GeoSplinePoints(const double* q0, const double* control, int n, int open, double* firstOut,
                    double* pointsOut, int capacity)
{
    auto Q = [&](int i) { return i == 0 ? q0 : control + 2 * (i - 1); };
    double k0[2], k1[2], span[10];
    GeoSplineControlPoint(q0, control, n, open, 0, k0);
    GeoCopy(k0, firstOut);
    int count = 0;
    for (int i = 1; i <= n; ++i) {
        GeoSplineControlPoint(q0, control, n, open, i, k1);
        GeoSplineSpanCoefficients(k0, Q(i - 1), Q(i), k1, span);
        double t = 0.0;
        do {
            // The count is tested before the point is written. Points already stored stay in the
            // array when this returns 0, so they must not be taken as a result.
            if (++count > capacity)
                return 0;
            t = GeoSplineStep(span, t);
            GeoCubicPoint(span, t, pointsOut + 2 * (count - 1));
        } while (t < 1.0);
        GeoCopy(k1, k0);
    }
    return count;
}
