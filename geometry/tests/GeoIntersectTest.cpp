/*
 * Checks crossings of lines and circles, the quadratic solver, circles and arcs through given
 * points, and the cutting of a gap out of a segment. Lines are a point and a direction; results
 * come back through output arrays, with a count, flag or length as the return value and 0 for no
 * result. Several tests fill an output with a marker value first, to prove that a refused call
 * leaves it as it was. Most cases sit in tables, with the borderline inputs next to the ordinary
 * ones.
 */
#include "geometry/GeoIntersect.h"

#include "geometry/GeoAngle.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr double kCrossTol = 1e-9;

TEST(GeoIntersectTest, SolveQuadraticOfAxSquaredPlusTwoBxPlusC)
{
    // The equation is a x^2 + 2 b x + c = 0, so D is b^2 - a c. For 1, -3, 2 that is 9 - 2 = 7, q
    // is 3 + sqrt(7), and the roots are q and 2 / q. Giving the root the sign of -b avoids
    // subtracting two nearly equal numbers.
    struct Case {
        double a, b, c;
        int n;
        double r1, r2;
    } cases[] = {
        {0.0, 0.0, 5.0, 0, 0.0, 0.0},
        {0.0, 2.0, 8.0, 1, -2.0, 0.0}, // 4x + 8 = 0
        {1.0, 0.0, -4.0, 2, 2.0, -2.0}, // q = sqrt(D) - b, then q / a and c / q
        {1.0, -1.0, 1.0 - 1e-13, 1, 1.0, 0.0}, // discriminant below 1e-11 of b^2
        {1.0, 0.0, 0.0, 1, 0.0, 0.0}, // D exactly 0 with b = 0
        {1.0, 0.0, 4.0, 0, 0.0, 0.0},
        {1.0, -3.0, 2.0, 2, 3.0 + std::sqrt(7.0), 2.0 / (3.0 + std::sqrt(7.0))},
        {2.0, 3.0, 1.0, 2, (-3.0 - std::sqrt(7.0)) / 2.0, 1.0 / (-3.0 - std::sqrt(7.0))},
    };
    for (const Case& c : cases) {
        // Roots that do not exist are expected as 0, so both outputs must be overwritten even when
        // the count is 0 or 1.
        double r1 = 99.0, r2 = 99.0;
        EXPECT_EQ(GeoSolveQuadratic(c.a, c.b, c.c, &r1, &r2), c.n) << c.a << " " << c.b << " " << c.c;
        EXPECT_NEAR(r1, c.r1, 1e-12);
        EXPECT_NEAR(r2, c.r2, 1e-12);
    }
}

TEST(GeoIntersectTest, LineCross)
{
    const double p1[2] = {0.0, 0.0}, d1[2] = {1.0, 1.0}, p2[2] = {4.0, 0.0}, d2[2] = {0.0, 3.0};
    double out[2] = {7.0, 7.0};
    ASSERT_EQ(GeoLineCross(p1, d1, p2, d2, out), 1);
    EXPECT_NEAR(out[0], 4.0, kCrossTol);
    EXPECT_NEAR(out[1], 4.0, kCrossTol);

    // Parallel is judged regardless of length and sense: this is d1 reversed and doubled.
    double parallel[2] = {-2.0, -2.0};
    out[0] = 7.0;
    EXPECT_EQ(GeoLineCross(p1, d1, p2, parallel, out), 0);
    EXPECT_EQ(out[0], 7.0);

    // The output may be the first point.
    double p[2] = {0.0, 0.0};
    // Both coordinates of the first point have to be read before the result is stored.
    ASSERT_EQ(GeoLineCross(p, d1, p2, d2, p), 1);
    EXPECT_NEAR(p[0], 4.0, kCrossTol);
}

TEST(GeoIntersectTest, LineCircleCrossInRootOrder)
{
    const double c[2] = {0.0, 0.0}, d[2] = {1.0, 0.0};
    // The order follows the roots, not the direction of the line. From (-10, 0) the crossings lie
    // at 15 and 5, and the farther comes first, giving x = 5 then -5. From (10, 3) they lie at -14
    // and -6, giving x = -4 then 4.
    struct Case {
        double p[2];
        int n;
        double pts[4];
    } cases[] = {
        {{-10.0, 0.0}, 2, {5.0, 0.0, -5.0, 0.0}},
        {{10.0, 3.0}, 2, {-4.0, 3.0, 4.0, 3.0}},
        {{-10.0, 5.0}, 1, {0.0, 5.0, 0.0, 0.0}},
        {{-10.0, 6.0}, 0, {0.0, 0.0, 0.0, 0.0}},
    };
    for (const Case& k : cases) {
        double out[4] = {0.0, 0.0, 0.0, 0.0};
        ASSERT_EQ(GeoLineCircleCross(c, 5.0, k.p, d, out), k.n) << k.p[0] << "," << k.p[1];
        for (int i = 0; i < 2 * k.n; ++i)
            EXPECT_NEAR(out[i], k.pts[i], kCrossTol) << i;
    }
}

TEST(GeoIntersectTest, CircleCircleCross)
{
    double out[4];
    const double o[2] = {0.0, 0.0};
    // Coincident centres, even when the radii differ.
    const double near[2] = {1e-9, 1e-9}, one[2] = {1000.0, 0.0}, oneB[2] = {1000.0 + 1e-3, 0.0};
    EXPECT_EQ(GeoCircleCircleCross(one, 1.0, oneB, 2.0, out), 0);
    // Near the origin points never coincide: these centres are a real pair.
    EXPECT_EQ(GeoCircleCircleCross(o, 1.0, near, 1.0, out), 2);

    // Exact outer touch.
    const double c2[2] = {2.0, 0.0};
    ASSERT_EQ(GeoCircleCircleCross(o, 1.0, c2, 1.0, out), 1);
    EXPECT_EQ(out[0], 1.0);
    EXPECT_EQ(out[1], 0.0);

    const double c3[2] = {6.0, 0.0};
    // Each crossing lies 6 / 2 = 3 along the centre line and sqrt(25 - 9) = 4 away from it. Which
    // of the two comes first is left open; only their mirror symmetry is checked.
    ASSERT_EQ(GeoCircleCircleCross(o, 5.0, c3, 5.0, out), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_NEAR(std::hypot(out[2 * i], out[2 * i + 1]), 5.0, kCrossTol);
        EXPECT_NEAR(std::hypot(out[2 * i] - 6.0, out[2 * i + 1]), 5.0, kCrossTol);
    }
    EXPECT_NEAR(out[0], 3.0, kCrossTol);
    EXPECT_NEAR(std::fabs(out[1]), 4.0, kCrossTol);
    EXPECT_NEAR(out[1], -out[3], kCrossTol);

    const double c4[2] = {20.0, 0.0};
    EXPECT_EQ(GeoCircleCircleCross(o, 5.0, c4, 5.0, out), 0);
}

TEST(GeoIntersectTest, MidAndHalfDistance)
{
    double mid[2] = {9.0, 9.0};
    const double p[2] = {100.0, 100.0}, q[2] = {100.001, 100.0};
    // Coinciding points give a half distance of 0 and leave mid untouched, so callers must look at
    // the return value before using it.
    EXPECT_EQ(GeoMidAndHalfDistance(p, q, mid), 0.0);
    EXPECT_EQ(mid[0], 9.0);
    const double a[2] = {0.0, 0.0}, b[2] = {4.0, 0.0};
    EXPECT_DOUBLE_EQ(GeoMidAndHalfDistance(a, b, mid), 2.0);
    EXPECT_EQ(mid[0], 2.0);
}

TEST(GeoIntersectTest, CircleThrough2PointsBand)
{
    // h is (2r)^2 - d^2 for points d apart. It is 0 at exactly one diameter, and a slightly
    // negative value is still taken as touching: -0.0401 passes and -0.41 does not. For d = 6 and
    // r = 5, h is 64 and the centre moves sqrt(64) / 2 = 4 off the midpoint.
    struct Case {
        double p2x, r, side;
        int ok;
        double cx, cy;
    } cases[] = {
        {2.0, 1.0, 1.0, 1, 1.0, 0.0},   // exactly a diameter apart: the midpoint
        {2.01, 1.0, 1.0, 1, 1.005, 0.0}, // h = -0.0401: still the midpoint
        {2.1, 1.0, 1.0, 0, 0.0, 0.0},   // h = -0.41
        {6.0, 5.0, 1.0, 1, 3.0, 4.0},   // left of p1 -> p2
        {6.0, 5.0, -1.0, 1, 3.0, -4.0},
        {1.9, 1.0, 1.0, 1, 0.95, 0.0},  // h = 0.39: moved by sqrt(h) / 2
        {0.0, 1.0, 1.0, 0, 0.0, 0.0},   // equal points
    };
    for (const Case& c : cases) {
        const double p1[2] = {0.0, 0.0}, p2[2] = {c.p2x, 0.0};
        double centre[2] = {-7.0, -7.0};
        EXPECT_EQ(GeoCircleThrough2Points(p1, p2, c.r, c.side, centre), c.ok) << c.p2x;
        if (!c.ok) {
            EXPECT_EQ(centre[0], -7.0);
            continue;
        }
        EXPECT_NEAR(centre[0], c.cx, kCrossTol);
        // The offset of this row is computed here, sqrt(0.39) / 2 or about 0.312, and the row's cy
        // is not read. The comparison with 1.9 is exact because both sides come from the same
        // literal.
        if (c.p2x == 1.9)
            EXPECT_NEAR(centre[1], std::sqrt(4.0 - 1.9 * 1.9) * 0.5, kCrossTol);
        else
            EXPECT_NEAR(centre[1], c.cy, kCrossTol);
    }
}

TEST(GeoIntersectTest, CircumcentreAndArcThrough3Points)
{
    const double a[2] = {1.0, 0.0}, b[2] = {0.0, 1.0}, c[2] = {-1.0, 0.0};
    double centre[2], s[2], e[2];
    EXPECT_NEAR(GeoCircumcentre(a, b, c, centre), 1.0, kCrossTol);
    EXPECT_NEAR(centre[0], 0.0, kCrossTol);
    EXPECT_NEAR(centre[1], 0.0, kCrossTol);

    const double l0[2] = {0.0, 0.0}, l1[2] = {1.0, 0.0}, l2[2] = {2.0, 0.0};
    // Points on one line have no circumcentre, which is reported as radius 0 by both routines.
    EXPECT_EQ(GeoCircumcentre(l0, l1, l2, centre), 0.0);
    EXPECT_EQ(GeoArcFrom3Points(l0, l1, l2, centre, s, e), 0.0);

    // Either turn: the counter-clockwise arc from the end vector to the start
    // vector passes the middle point.
    struct Case {
        double p1[2], p2[2], p3[2];
    } cases[] = {
        {{1.0, 0.0}, {0.0, 1.0}, {-1.0, 0.0}},
        {{1.0, 0.0}, {0.0, -1.0}, {-1.0, 0.0}},
        {{5.0, 2.0}, {3.0, 7.0}, {-4.0, 1.0}},
        {{-4.0, 1.0}, {3.0, 7.0}, {5.0, 2.0}},
    };
    for (const Case& k : cases) {
        const double r = GeoArcFrom3Points(k.p1, k.p2, k.p3, centre, s, e);
        ASSERT_GT(r, 0.0);
        EXPECT_NEAR(std::hypot(k.p2[0] - centre[0], k.p2[1] - centre[1]), r, kCrossTol);
        double m[2];
        GeoUnitVectorFromTo(centre, k.p2, m);
        // Both angles are measured counter-clockwise from the end vector, so a smaller angle to
        // the middle point means that the arc contains it. For the first row the sweep is pi and
        // the middle point lies at pi / 2.
        const double sweep = GeoSweepAngle(GeoAngleOf(e), GeoAngleOf(s), 1);
        const double toMid = GeoSweepAngle(GeoAngleOf(e), GeoAngleOf(m), 1);
        EXPECT_LT(toMid, sweep);
    }
    // Counter-clockwise input: start and end exchanged.
    GeoArcFrom3Points(a, b, c, centre, s, e);
    EXPECT_NEAR(s[0], -1.0, kCrossTol);
    EXPECT_NEAR(e[0], 1.0, kCrossTol);
}

TEST(GeoIntersectTest, LineCrossAndBisectorAndSlide)
{
    const double p1[2] = {0.0, 0.0}, d1[2] = {1.0, 0.0}, p2[2] = {3.0, 0.0}, d2[2] = {0.0, 1.0};
    double x[2], b[2];
    ASSERT_EQ(GeoLineCrossAndBisector(p1, d1, p2, d2, x, b), 1);
    EXPECT_NEAR(x[0], 3.0, kCrossTol);
    EXPECT_NEAR(b[0], std::sqrt(0.5), kCrossTol);
    EXPECT_NEAR(b[1], std::sqrt(0.5), kCrossTol);
    EXPECT_EQ(GeoLineCrossAndBisector(p1, d1, p2, d1, x, b), 0);

    // From (2, 3) the normal towards the line is (0, -1); perp of it is (1, 0).
    const double p[2] = {2.0, 3.0};
    double out[2];
    // The return value is the distance to the line, 3, while the point itself moves parallel to it
    // by 4 * -1 along (1, 0), from x = 2 to x = -2.
    EXPECT_DOUBLE_EQ(GeoSlideParallel(p, 4.0, p1, d1, -1.0, out), 3.0);
    EXPECT_DOUBLE_EQ(out[0], -2.0);
    EXPECT_DOUBLE_EQ(out[1], 3.0);
}

TEST(GeoIntersectTest, CutSegmentGap)
{
    const double a[2] = {0.0, 0.0}, d[2] = {1.0, 0.0};
    // When two pieces remain, the one after the gap comes first: a gap from 3 to 5 leaves 5..10,
    // then 0..3. The order of the two gap points does not matter, and a piece of length zero is
    // not reported, as the last row shows.
    struct Case {
        double g1, g2;
        int n;
        double s0, l0, s1, l1;
    } cases[] = {
        {3.0, 5.0, 2, 5.0, 5.0, 0.0, 3.0},
        {5.0, 3.0, 2, 5.0, 5.0, 0.0, 3.0},
        {12.0, 15.0, 1, 0.0, 10.0, 0, 0}, // both beyond the end: the whole segment
        {-5.0, -2.0, 1, 0.0, 10.0, 0, 0}, // both before the start
        {-1.0, 11.0, 0, 0, 0, 0, 0},      // the gap covers everything
        {-2.0, 4.0, 1, 4.0, 6.0, 0, 0},
        {6.0, 12.0, 1, 0.0, 6.0, 0, 0},
        {0.0, 10.0, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        // The gap points lie off the line on opposite sides; only their projections onto it count.
        const double p1[2] = {c.g1, 2.0}, p2[2] = {c.g2, -2.0};
        double starts[4] = {}, lengths[2] = {};
        ASSERT_EQ(GeoCutSegmentGap(a, d, 10.0, p1, p2, starts, lengths), c.n) << c.g1 << ".." << c.g2;
        if (c.n >= 1) {
            EXPECT_EQ(starts[0], c.s0);
            EXPECT_EQ(starts[1], 0.0);
            EXPECT_EQ(lengths[0], c.l0);
        }
        if (c.n == 2) {
            EXPECT_EQ(starts[2], c.s1);
            EXPECT_EQ(lengths[1], c.l1);
        }
    }
}

} // namespace
