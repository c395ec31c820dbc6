/*
 * Checks the routines that turn arcs, ellipse arcs and cubic splines into point lists, together
 * with the spline helpers behind them. Arc tests compare the returned count and the coordinates
 * with cos and sin; spline tests first solve control points from data points, then pass those to
 * the joint and point routines. Points are flat x, y pairs, and a spline's point 0 is passed apart
 * from the points after it. The step given to GeoSetCurveStep lasts from call to call, so each
 * test that depends on it sets it first.
 */
#include "geometry/GeoCurve.h"

#include "geometry/GeoVector.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

constexpr double kCurveTol = 1e-9;

TEST(GeoCurveTest, ArcPointCounts)
{
    // A step of 0 selects the stored step, and the sign of the step is ignored: the third row
    // passes a negative one and still gets 31 points. The direction comes from the sign of the
    // sweep alone.
    struct Case {
        double sweep, step;
        int count;
    } cases[] = {
        // The stored 3-degree step is a little short: 30 steps and the end point.
        {GEO_HALF_PI, 0.0, 31},
        {-GEO_HALF_PI, 0.0, 31},
        {GEO_HALF_PI, -0.052359876, 31},
        {1.0, 0.25, 4},  // a whole multiple ends on its last step
        {1.0, 0.3, 4},   // three steps and the remainder
        {-1.0, 0.3, 4},
        {0.0, 0.0, 0},
    };
    for (const Case& c : cases) {
        // The layout is centre x, centre y, radius, start angle and sweep, as the expected values
        // below spell out.
        const double arc[5] = {10.0, 20.0, 5.0, 0.5, c.sweep};
        double first[2], pts[200];
        ASSERT_EQ(GeoArcPoints(arc, c.step, first, pts, 100), c.count) << c.sweep << " " << c.step;
        // The start of the arc goes to first and is not repeated in pts, so the count covers only
        // the points after it. It is written for a zero sweep too.
        EXPECT_NEAR(first[0], 10.0 + 5.0 * std::cos(0.5), kCurveTol);
        EXPECT_NEAR(first[1], 20.0 + 5.0 * std::sin(0.5), kCurveTol);
        // With no points, 2 * count - 2 would index before the array.
        if (c.count == 0)
            continue;
        // The last point is the end of the arc.
        EXPECT_NEAR(pts[2 * c.count - 2], 10.0 + 5.0 * std::cos(0.5 + c.sweep), kCurveTol);
        EXPECT_NEAR(pts[2 * c.count - 1], 20.0 + 5.0 * std::sin(0.5 + c.sweep), kCurveTol);
    }
}

TEST(GeoCurveTest, ArcStepsAccumulateAndTheRemainderPointFollows)
{
    const double arc[5] = {0.0, 0.0, 1.0, 0.0, GEO_HALF_PI};
    double first[2], pts[62];
    ASSERT_EQ(GeoArcPoints(arc, 0.0, first, pts, 31), 31);
    // The angle is summed step by step because the checks below ask for exact equality; i * step
    // would round differently.
    double a = 0.0;
    for (int i = 0; i < 30; ++i) {
        a += 0.052359876;
        EXPECT_EQ(pts[2 * i], std::cos(a)) << i;
        EXPECT_EQ(pts[2 * i + 1], std::sin(a)) << i;
    }
    // 30 steps stop about 4.7e-8 short of the quarter turn.
    EXPECT_NE(pts[58], pts[60]);
    EXPECT_NEAR(GEO_HALF_PI - a, 4.7e-8, 1e-9);
    // The final point is taken from the full sweep, not from the running sum, so the shortfall of
    // the 30 steps does not reach the end of the arc.
    EXPECT_EQ(pts[60], std::cos(GEO_HALF_PI));
    EXPECT_EQ(pts[61], 1.0);
}

TEST(GeoCurveTest, ArcRefusesWithoutWritingWhenTheCapacityIsShort)
{
    const double arc[5] = {0.0, 0.0, 1.0, 0.0, GEO_HALF_PI};
    // No point of the unit circle has a coordinate of -5, so any write shows up. The arc needs 31
    // points and the call below offers room for 30.
    std::vector<double> pts(62, -5.0);
    double first[2] = {-5.0, -5.0};
    EXPECT_EQ(GeoArcPoints(arc, 0.0, first, pts.data(), 30), 0);
    EXPECT_EQ(first[0], -5.0);
    for (double v : pts)
        ASSERT_EQ(v, -5.0);

    // A step so small that the count would not fit an integer is refused too.
    EXPECT_EQ(GeoArcPoints(arc, 1e-300, first, pts.data(), 31), 0);
    EXPECT_EQ(first[0], -5.0);
    // A NaN sweep gives no usable count, so it must end in a refusal before any conversion to an
    // integer.
    const double bad[5] = {0.0, 0.0, 1.0, 0.0, std::nan("")};
    EXPECT_EQ(GeoArcPoints(bad, 0.0, first, pts.data(), 31), 0);
    EXPECT_EQ(GeoArcPoints(arc, 0.0, first, pts.data(), -1), 0);
}

TEST(GeoCurveTest, EllipsePointAndArc)
{
    const double centre[2] = {1.0, 2.0};
    double p[2];
    // a along the ellipse's own x axis, turned by 90 degrees.
    GeoEllipsePoint(centre, 3.0, 1.0, 1.0, 0.0, 0.0, p);
    // The rotation is passed as a sine and cosine pair, sine first: 1.0, 0.0 stands for 90
    // degrees. Parameter 0 is then the centre plus 3 * (0, 1), which is (1, 5).
    EXPECT_NEAR(p[0], 1.0, kCurveTol);
    EXPECT_NEAR(p[1], 5.0, kCurveTol);
    GeoEllipsePoint(centre, 3.0, 1.0, 1.0, 0.0, GEO_HALF_PI, p);
    EXPECT_NEAR(p[0], 0.0, kCurveTol);
    EXPECT_NEAR(p[1], 2.0, kCurveTol);

    const double rot = 0.4;
    // Centre, the two half axes, rotation, start parameter and sweep.
    const double ell[7] = {1.0, 2.0, 3.0, 1.0, rot, 0.0, GEO_TWO_PI};
    double first[2], pts[2 * 130];
    // 2pi / 0.052359876 is just above 120.
    ASSERT_EQ(GeoEllipseArcPoints(ell, 0.0, first, pts, 130), 121);
    // One point short of the 121 needed. The loop below reads the points of the call before, so
    // this refusal has to leave pts alone.
    EXPECT_EQ(GeoEllipseArcPoints(ell, 0.0, first, pts, 120), 0);
    for (int i = 0; i < 121; ++i) {
        const double dx = pts[2 * i] - 1.0, dy = pts[2 * i + 1] - 2.0;
        // Turning the offset back by rot gives coordinates along the ellipse's own axes, where u^2
        // / 9 + v^2 = 1 holds for half axes 3 and 1.
        const double u = dx * std::cos(rot) + dy * std::sin(rot);
        const double v = -dx * std::sin(rot) + dy * std::cos(rot);
        EXPECT_NEAR(u * u / 9.0 + v * v, 1.0, 1e-12) << i;
    }
    EXPECT_NEAR(pts[240], first[0], kCurveTol);
    EXPECT_NEAR(pts[241], first[1], kCurveTol);

    // Negative sweep with an explicit step.
    const double back[7] = {0.0, 0.0, 2.0, 1.0, 0.0, 0.0, -1.0};
    ASSERT_EQ(GeoEllipseArcPoints(back, 0.3, first, pts, 10), 4);
    EXPECT_NEAR(pts[0], 2.0 * std::cos(-0.3), kCurveTol);
    EXPECT_NEAR(pts[1], std::sin(-0.3), kCurveTol);
}

// Data points P0..Pn as one array; returns Q0..Qn as one array.
std::vector<double> ControlPoints(const std::vector<double>& p, int open)
{
    const int n = static_cast<int>(p.size()) / 2 - 1;
    std::vector<double> q(p.size(), 0.0);
    // Point 0 and points 1..n are separate arguments, here two places in one array. An open value
    // of 1 asks for free ends, 0 for a closed curve.
    GeoSplineControlPoints(p.data(), p.data() + 2, n, open, q.data(), q.data() + 2);
    return q;
}

// Makes repeatable, uneven data: points 0, 1 and 2 are (0, 0), (11, 5) and (22, 16). A closed set
// gets a copy of its first point, so it holds count + 1 points.
std::vector<double> Wavy(int count, bool closed)
{
    std::vector<double> p;
    for (int i = 0; i < count; ++i) {
        p.push_back(i * 10.0 + (i % 3));
        p.push_back(((i * 7) % 5) * 4.0 - (i % 2) * 3.0);
    }
    if (closed) {
        p.push_back(p[0]);
        p.push_back(p[1]);
    }
    return p;
}

TEST(GeoCurveTest, OpenSplineControlPointsInterpolateTheData)
{
    for (int count : {2, 3, 4, 6, 17, 40}) {
        const std::vector<double> p = Wavy(count, false);
        const std::vector<double> q = ControlPoints(p, 1);
        const int n = count - 1;
        // The outer control points must equal the outer data points exactly; the inner ones
        // satisfy Q(i-1) + 4 Q(i) + Q(i+1) = 6 P(i). With two points there is no inner row and the
        // loop is empty.
        EXPECT_EQ(q[0], p[0]);
        EXPECT_EQ(q[2 * n + 1], p[2 * n + 1]);
        for (int i = 1; i < n; ++i)
            for (int j = 0; j < 2; ++j)
                EXPECT_NEAR(q[2 * (i - 1) + j] + 4 * q[2 * i + j] + q[2 * (i + 1) + j], 6 * p[2 * i + j], 1e-9)
                    << count << " " << i;
        // The joints are the data points.
        std::vector<double> k(q.size());
        GeoSplineKnotPoints(q.data(), q.data() + 2, n, 1, k.data(), k.data() + 2);
        for (size_t i = 0; i < k.size(); ++i)
            EXPECT_NEAR(k[i], p[i], 1e-9) << count << " " << i;
    }
}

TEST(GeoCurveTest, ClosedSplineControlPointsSolveTheCyclicSystem)
{
    for (int count : {2, 3, 4, 5, 8, 16, 30}) {
        const std::vector<double> p = Wavy(count, true);
        const std::vector<double> q = ControlPoints(p, 0);
        const int n = count;
        EXPECT_EQ(q[0], q[2 * n]);
        EXPECT_EQ(q[1], q[2 * n + 1]);
        for (int i = 0; i < n; ++i) {
            // Qn is a copy of Q0, so the neighbour before Q0 is Q(n-1). Taking Qn there would
            // count Q0 itself as its own neighbour.
            const int prev = i == 0 ? n - 1 : i - 1;
            for (int j = 0; j < 2; ++j)
                EXPECT_NEAR(q[2 * prev + j] + 4 * q[2 * i + j] + q[2 * (i + 1) + j], 6 * p[2 * i + j], 1e-6)
                    << count << " " << i;
        }
        double k0[2];
        GeoSplineControlPoint(q.data(), q.data() + 2, n, 0, 0, k0);
        EXPECT_NEAR(k0[0], p[0], 1e-6);
        EXPECT_NEAR(k0[1], p[1], 1e-6);
        double kn[2];
        // Index n has to wrap round to joint 0, and from the same inputs it must give the
        // identical value.
        GeoSplineControlPoint(q.data(), q.data() + 2, n, 0, n, kn);
        EXPECT_EQ(kn[0], k0[0]);
    }
}

TEST(GeoCurveTest, SpanCoefficientsMatchTheJointsAndTheSlope)
{
    const double qm2[2] = {0.0, 0.0}, qa[2] = {3.0, 6.0}, qb[2] = {9.0, 3.0}, qc[2] = {12.0, 12.0};
    double k0[2], k1[2];
    for (int j = 0; j < 2; ++j) {
        k0[j] = (qm2[j] + 4 * qa[j] + qb[j]) / 6;
        k1[j] = (qa[j] + 4 * qb[j] + qc[j]) / 6;
    }
    double span[10], s[2];
    // qm2 is not passed, yet the slope at the start depends on it. It is contained in k0: for x, 6
    // * 3.5 - 4 * 3 - 9 = 0, and the slope is (9 - 0) / 2 = 4.5.
    GeoSplineSpanCoefficients(k0, qa, qb, k1, span);
    GeoCubicPoint(span, 0.0, s);
    EXPECT_NEAR(s[0], k0[0], kCurveTol);
    EXPECT_NEAR(s[1], k0[1], kCurveTol);
    GeoCubicPoint(span, 1.0, s);
    EXPECT_NEAR(s[0], k1[0], kCurveTol);
    EXPECT_NEAR(s[1], k1[1], kCurveTol);
    EXPECT_NEAR(span[4], (qb[0] - qm2[0]) / 2, kCurveTol);
    EXPECT_NEAR(span[5], (qb[1] - qm2[1]) / 2, kCurveTol);
    EXPECT_EQ(span[8], 3 * span[0]);
    EXPECT_EQ(span[9], 3 * span[1]);
}

TEST(GeoCurveTest, SplineStepBranches)
{
    GeoSetCurveStep(0.05);
    const double s = std::sin(0.05), sq = std::sqrt(s);
    // A straight span always takes the largest step.
    const double straight[10] = {0, 0, 0, 0, 10, 0, 0, 0, 0, 0};
    // The result is the next parameter, not the increment. The largest increment is
    // sqrt(sin(0.05)), about 0.224, and the line below shows 0.9 plus that being cut to 1.
    EXPECT_DOUBLE_EQ(GeoSplineStep(straight, 0.0), sq);
    EXPECT_EQ(GeoSplineStep(straight, 0.9), 1.0);
    // Standing still with a bend: the smallest step.
    const double cusp[10] = {0, 0, 1, 0, 0, 0, 0, 0, 0, 0};
    // The cross product is zero here as it is for the straight span, so the vanishing first
    // derivative has to tell the two apart. The increment is about 0.0112.
    EXPECT_DOUBLE_EQ(GeoSplineStep(cusp, 0.0), sq * s);
    // In between: t + g / X with g = |S'|^2 sin, X = |S' x H|.
    const double bend[10] = {0, 0, 0, 1, 1, 0, 0, 0, 0, 0};
    EXPECT_DOUBLE_EQ(GeoSplineStep(bend, 0.0), s);
    // A step of 0 means 1.2 degrees.
    GeoSetCurveStep(0.0);
    EXPECT_DOUBLE_EQ(GeoSplineStep(straight, 0.0), std::sqrt(std::sin(0.0209439504)));
    GeoSetCurveStep(-0.05);
    EXPECT_DOUBLE_EQ(GeoSplineStep(straight, 0.0), sq);
}

TEST(GeoCurveTest, SplinePointsPerSpanLieBetweenFiveAndNinety)
{
    GeoSetCurveStep(0.05);
    // A straight spline: five points a span, each span ending on its joint.
    const std::vector<double> line = {0, 0, 10, 0, 20, 0};
    std::vector<double> q = ControlPoints(line, 1);
    double first[2], pts[2 * 2000];
    // Increments of 0.224 reach 0.894 after four steps and the fifth is cut to 1, which makes five
    // points a span. At the other extreme, 1 / 0.0112 gives the 90 used below.
    ASSERT_EQ(GeoSplinePoints(q.data(), q.data() + 2, 2, 1, first, pts, 2000), 10);
    EXPECT_EQ(first[0], 0.0);
    EXPECT_NEAR(pts[8], 10.0, kCurveTol);
    EXPECT_NEAR(pts[18], 20.0, kCurveTol);
    for (int i = 0; i < 10; ++i)
        EXPECT_NEAR(pts[2 * i + 1], 0.0, kCurveTol);
    EXPECT_EQ(GeoSplinePoints(q.data(), q.data() + 2, 2, 1, first, pts, 9), 0);

    // A sharp bend needs more points, never more than 90 a span.
    const std::vector<double> zig = {0, 0, 10, 0, 10.5, 10, 0, 0.5, 20, 3};
    q = ControlPoints(zig, 1);
    const int count = GeoSplinePoints(q.data(), q.data() + 2, 4, 1, first, pts, 2000);
    EXPECT_GT(count, 4 * 5);
    EXPECT_LE(count, 4 * 90);
    EXPECT_NEAR(pts[2 * count - 2], 20.0, kCurveTol);
    EXPECT_NEAR(pts[2 * count - 1], 3.0, kCurveTol);
    // Every data point is met on the way.
    for (int i = 1; i <= 3; ++i) {
        // Each span ends at parameter 1 exactly, so every joint appears among the points whatever
        // the step sizes were.
        bool met = false;
        for (int j = 0; j < count && !met; ++j)
            met = std::hypot(pts[2 * j] - zig[2 * i], pts[2 * j + 1] - zig[2 * i + 1]) < kCurveTol;
        EXPECT_TRUE(met) << i;
    }
}

TEST(GeoCurveTest, ClosedSplineReturnsToItsStart)
{
    GeoSetCurveStep(0.05);
    std::vector<double> p = {0, 0, 10, 0, 10, 10, 0, 10, 0, 0};
    const std::vector<double> q = ControlPoints(p, 0);
    double first[2], pts[2 * 2000];
    const int count = GeoSplinePoints(q.data(), q.data() + 2, 4, 0, first, pts, 2000);
    ASSERT_GT(count, 20);
    // The curve starts at the data point, not at the control point: for this square Q0 is (-2.5,
    // -2.5), outside the corner.
    EXPECT_NEAR(first[0], 0.0, 1e-9);
    EXPECT_NEAR(first[1], 0.0, 1e-9);
    EXPECT_NEAR(pts[2 * count - 2], first[0], 1e-9);
    EXPECT_NEAR(pts[2 * count - 1], first[1], 1e-9);
}

} // namespace
