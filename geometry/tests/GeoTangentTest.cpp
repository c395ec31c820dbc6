/*
 * Checks circles and straight lines that touch given circles, lines or points. Most tests do not
 * compare with stored centres but measure the result against its definition: its distance to a
 * line is the radius, and its distance to another centre is the sum or difference of radii. A
 * contact sign of 1 means touching from outside and -1 from inside, and a side argument chooses
 * between two mirrored solutions. Impossible inputs are expected to return 0.
 */
#include "geometry/GeoTangent.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <utility>

namespace {

constexpr double kTangentTol = 1e-9;

double Dist(const double* p, const double* q)
{
    return std::hypot(p[0] - q[0], p[1] - q[1]);
}

// Dividing by the length of d turns the cross measure into a distance, and fabs drops the side, so
// centres on either side of the line compare alike.
double LineDist(const double* a, const double* d, const double* p)
{
    return std::fabs(GeoAcross(a, d, p)) / std::hypot(d[0], d[1]);
}

TEST(GeoTangentTest, CircleOf2LinesTouchesBothLines)
{
    const double h = std::sqrt(0.5);
    struct Case {
        double p1[2], d1[2], p2[2], d2[2];
    } cases[] = {
        {{0.0, 0.0}, {1.0, 0.0}, {0.0, 0.0}, {0.0, 1.0}},
        {{-3.0, 1.0}, {1.0, 0.0}, {5.0, 5.0}, {h, h}},
    };
    for (const Case& c : cases) {
        // The bisector is turned by +90 degrees for a reflex angle, so the
        // four sign pairs reach the two circles on one bisector only.
        std::set<std::pair<long, long>> seen;
        for (double s1 : {1.0, -1.0})
            for (double s2 : {1.0, -1.0}) {
                double centre[2];
                ASSERT_EQ(GeoTangentCircleOf2Lines(c.p1, c.d1, s1, c.p2, c.d2, s2, 2.0, centre), 1);
                EXPECT_NEAR(LineDist(c.p1, c.d1, centre), 2.0, kTangentTol);
                EXPECT_NEAR(LineDist(c.p2, c.d2, centre), 2.0, kTangentTol);
                // Rounding to thousandths keeps differences in the last bits from making one
                // centre count as two.
                seen.insert({std::lround(centre[0] * 1000), std::lround(centre[1] * 1000)});
            }
        EXPECT_EQ(seen.size(), 2u);
    }
    double centre[2];
    const double o[2] = {0.0, 0.0}, d[2] = {1.0, 0.0}, q[2] = {0.0, 5.0};
    // Parallel lines have no crossing to start from and are refused, even though they are 5 apart
    // and a circle of another radius would fit.
    EXPECT_EQ(GeoTangentCircleOf2Lines(o, d, 1.0, q, d, 1.0, 2.0, centre), 0);
}

TEST(GeoTangentTest, CircleOfCircleAndLine)
{
    const double p[2] = {0.0, 0.0}, d[2] = {1.0, 0.0};
    // The centre lies at distance 2 from the line and r + sC * 2 from c. In the first row that is
    // 5 from (0, 6) with a drop of 4, which leaves 3 sideways; in the inner row it is 3 from (0,
    // 3) with a drop of 1, which leaves sqrt(8).
    struct Case {
        double c[2], r, sC, side;
        int ok;
        double want[2];
    } cases[] = {
        // Outer contact: centre on y = 2 at distance 5 from (0, 6).
        {{0.0, 6.0}, 3.0, 1.0, 1.0, 1, {3.0, 2.0}},
        {{0.0, 6.0}, 3.0, 1.0, -1.0, 1, {-3.0, 2.0}},
        // Inner contact: at distance 3 from (0, 3).
        {{0.0, 3.0}, 5.0, -1.0, 1.0, 1, {std::sqrt(8.0), 2.0}},
        {{0.0, 10.0}, 3.0, 1.0, 1.0, 0, {0.0, 0.0}},
        // Touching: the one centre lies straight below c; side -1 refuses it.
        {{0.0, 7.0}, 3.0, 1.0, 1.0, 1, {0.0, 2.0}},
        {{0.0, 7.0}, 3.0, 1.0, -1.0, 0, {0.0, 0.0}},
    };
    for (const Case& k : cases) {
        double centre[2] = {-99.0, -99.0};
        ASSERT_EQ(GeoTangentCircleOfCircleAndLine(p, d, 1.0, k.c, k.r, k.sC, 2.0, k.side, centre), k.ok)
            << k.c[1] << " " << k.side;
        if (!k.ok)
            continue;
        EXPECT_NEAR(centre[0], k.want[0], kTangentTol);
        EXPECT_NEAR(centre[1], k.want[1], kTangentTol);
    }
}

TEST(GeoTangentTest, CircleOfCircleAndLineWithASingleCrossingOnEitherSide)
{
    // A slanted line whose parallel just touches the circle of centres: the
    // crossing routine reports one point, which serves for either side.
    const double p[2] = {0.0, 0.0}, d[2] = {0.6, 0.8};
    // With perp(d) = (-0.8, 0.6) this puts the touching point at (-1.6, 1.2) + (6, 8) = (4.4,
    // 9.2). The distance from c to the parallel is 7, equal to 5 + 2, so rounding decides between
    // a touch and a near miss.
    const double c[2] = {-1.2, 13.4}; // q + 10 d + 7 perp(d), q = p + 2 perp(d)
    for (double side : {1.0, -1.0}) {
        double centre[2] = {-99.0, -99.0};
        if (!GeoTangentCircleOfCircleAndLine(p, d, 1.0, c, 5.0, 1.0, 2.0, side, centre))
            continue; // exactly on the normal with side -1
        // The tolerance is wider here because the position along the line depends on the square
        // root of the rounding error: an error of 1e-14 under the root moves the point by 1e-7.
        EXPECT_NEAR(centre[0], 4.4, 1e-6) << side;
        EXPECT_NEAR(centre[1], 9.2, 1e-6) << side;
    }
}

TEST(GeoTangentTest, CircleOf2Circles)
{
    const double c1[2] = {0.0, 0.0}, c2[2] = {6.0, 0.0};
    for (double side : {1.0, -1.0}) {
        double centre[2];
        // A circle of radius 1 outside both has its centre 3 + 1 from c1 and 2 + 1 from c2. Side 1
        // is the solution to the left of c1 -> c2, here with positive y.
        ASSERT_EQ(GeoTangentCircleOf2Circles(c1, 3.0, 1.0, c2, 2.0, 1.0, 1.0, side, centre), 1);
        EXPECT_NEAR(Dist(centre, c1), 4.0, kTangentTol);
        EXPECT_NEAR(Dist(centre, c2), 3.0, kTangentTol);
        EXPECT_GT(centre[1] * side, 0.0);
    }
    // Inner contact with the first circle: distance |1 - 5| = 4... and 3 from c2.
    double centre[2];
    ASSERT_EQ(GeoTangentCircleOf2Circles(c1, 5.0, -1.0, c2, 2.0, 1.0, 1.0, 1.0, centre), 1);
    EXPECT_NEAR(Dist(centre, c1), 4.0, kTangentTol);
    EXPECT_NEAR(Dist(centre, c2), 3.0, kTangentTol);

    const double far[2] = {50.0, 0.0};
    // Centres 50 apart cannot be bridged by distances of 4 and 3.
    EXPECT_EQ(GeoTangentCircleOf2Circles(c1, 3.0, 1.0, far, 2.0, 1.0, 1.0, 1.0, centre), 0);
}

TEST(GeoTangentTest, CircleThroughPointTouchingCircleOrLine)
{
    const double p[2] = {0.0, 0.0}, c[2] = {8.0, 0.0};
    for (double side : {1.0, -1.0}) {
        double centre[2];
        // The first point is the centre of the given circle of radius 5, and c is the point to
        // pass through. The result therefore lies 2 from c and 5 + 2 = 7 from p.
        ASSERT_EQ(GeoCircleThroughPointTouchingCircle(p, 5.0, c, 2.0, 1.0, side, centre), 1);
        EXPECT_NEAR(Dist(centre, c), 2.0, kTangentTol);
        EXPECT_NEAR(Dist(centre, p), 7.0, kTangentTol);
        EXPECT_GT(centre[1] * side, 0.0);
    }
    double centre[2];
    const double far[2] = {30.0, 0.0};
    EXPECT_EQ(GeoCircleThroughPointTouchingCircle(p, 5.0, far, 2.0, 1.0, 1.0, centre), 0);

    const double d[2] = {1.0, 0.0};
    // The centre is 2 from the line and 2 from c, so it is sqrt(4 - 1) to either side of c. The
    // side is judged looking from c towards the line, which is why side 1 means larger x above the
    // line and smaller x below it.
    struct Case {
        double c[2], side, want[2];
    } cases[] = {
        {{1.0, 3.0}, 1.0, {1.0 + std::sqrt(3.0), 2.0}},
        {{1.0, 3.0}, -1.0, {1.0 - std::sqrt(3.0), 2.0}},
        // A point on the right of the line: the centres lie on y = -2.
        {{1.0, -3.0}, 1.0, {1.0 - std::sqrt(3.0), -2.0}},
        {{1.0, -3.0}, -1.0, {1.0 + std::sqrt(3.0), -2.0}},
    };
    for (const Case& k : cases) {
        ASSERT_EQ(GeoCircleThroughPointTouchingLine(p, d, k.c, 2.0, k.side, centre), 1);
        EXPECT_NEAR(centre[0], k.want[0], kTangentTol) << k.c[1] << " " << k.side;
        EXPECT_NEAR(centre[1], k.want[1], kTangentTol);
    }
    const double high[2] = {1.0, 9.0};
    // A circle of radius 2 touching the line reaches at most 4 away from it, and this point is 9
    // away.
    EXPECT_EQ(GeoCircleThroughPointTouchingLine(p, d, high, 2.0, 1.0, centre), 0);
}

TEST(GeoTangentTest, FilletsGiveTheDirectionsToTheTouchingPoints)
{
    const double o[2] = {0.0, 0.0}, x[2] = {1.0, 0.0}, y[2] = {0.0, 1.0};
    double centre[2], n1[2], n2[2];
    ASSERT_EQ(GeoFillet2Lines(o, x, 1.0, o, y, 1.0, 2.0, centre, n1, n2), 1);
    // Moving from the centre by the radius along each normal reaches the line.
    EXPECT_NEAR(centre[1] + 2.0 * n1[1], 0.0, kTangentTol);
    EXPECT_NEAR(centre[0] + 2.0 * n2[0], 0.0, kTangentTol);

    const double c1[2] = {0.0, 0.0}, c2[2] = {6.0, 0.0};
    double u1[2], u2[2];
    ASSERT_EQ(GeoFillet2Circles(c1, 3.0, 1.0, c2, 2.0, 1.0, 1.0, 1.0, centre, u1, u2), 1);
    EXPECT_NEAR(Dist(centre, c1), 4.0, kTangentTol);
    // u1 is a unit vector from the fillet's centre towards c1, so going 4 along it ends at c1 and
    // not at the touching point, which lies 1 away.
    EXPECT_NEAR(centre[0] + 4.0 * u1[0], 0.0, kTangentTol);
    EXPECT_NEAR(centre[1] + 3.0 * u2[1], 0.0, kTangentTol);

    const double cc[2] = {0.0, 6.0};
    double nl[2], uc[2];
    ASSERT_EQ(GeoFilletCircleAndLine(o, x, 1.0, cc, 3.0, 1.0, 2.0, 1.0, centre, nl, uc), 1);
    EXPECT_NEAR(centre[0], 3.0, kTangentTol);
    EXPECT_EQ(nl[1], -1.0);
    // From the centre (3, 2) to (0, 6) is (-3, 4), of length 5, hence (-0.6, 0.8).
    EXPECT_NEAR(uc[0], -0.6, kTangentTol);
    EXPECT_NEAR(uc[1], 0.8, kTangentTol);
}

TEST(GeoTangentTest, CircleTouching3Circles)
{
    struct Case {
        double c1[2], r1, s1, c2[2], r2, s2, c3[2], r3, s3;
    } cases[] = {
        {{0.0, 0.0}, 1.0, 1.0, {4.0, 0.0}, 1.0, 1.0, {2.0, 3.0}, 1.0, 1.0},
        {{0.0, 0.0}, 1.0, -1.0, {4.0, 0.0}, 1.0, -1.0, {2.0, 3.0}, 1.0, -1.0},
        {{0.0, 0.0}, 2.0, 1.0, {7.0, 1.0}, 1.0, -1.0, {3.0, 6.0}, 1.5, 1.0},
        {{10.0, -3.0}, 0.5, 1.0, {14.0, 2.0}, 2.5, 1.0, {8.0, 5.0}, 1.0, -1.0},
    };
    for (const Case& k : cases) {
        // Room for two solutions of x, y and radius.
        double sol[6];
        const int n = GeoCircleTouching3Circles(k.c1, k.r1, k.s1, k.c2, k.r2, k.s2, k.c3, k.r3, k.s3, sol);
        ASSERT_GE(n, 1);
        for (int i = 0; i < n; ++i) {
            const double* z = sol + 3 * i;
            // The distance equations alone could also be met with a negative radius, for instance
            // 4 = -1 + 5, so the sign needs its own check.
            EXPECT_GT(z[2], 0.0);
            EXPECT_NEAR(Dist(z, k.c1), z[2] + k.s1 * k.r1, 1e-7) << i;
            EXPECT_NEAR(Dist(z, k.c2), z[2] + k.s2 * k.r2, 1e-7) << i;
            EXPECT_NEAR(Dist(z, k.c3), z[2] + k.s3 * k.r3, 1e-7) << i;
        }
    }
    // Equal circles in a row: only the lines along them touch all three.
    const double a[2] = {0.0, 0.0}, b[2] = {2.0, 0.0}, c[2] = {4.0, 0.0};
    double sol[6];
    // A centre would have to be equally far from three points on one line, which no point is.
    EXPECT_EQ(GeoCircleTouching3Circles(a, 1.0, 1.0, b, 1.0, 1.0, c, 1.0, 1.0, sol), 0);
}

TEST(GeoTangentTest, TangentFromPoint)
{
    const double c[2] = {0.0, 0.0}, p[2] = {5.0, 0.0};
    double t[2], u[2];
    // The tangent length is sqrt(25 - 9) = 4 and the touching point is (9 / 5, 12 / 5). u points
    // from there to p: (3.2, -2.4) / 4. The sign argument mirrors the touching point about the
    // line c -> p.
    EXPECT_NEAR(GeoTangentFromPoint(c, 3.0, 1.0, p, t, u), 4.0, kTangentTol);
    EXPECT_NEAR(t[0], 1.8, kTangentTol);
    EXPECT_NEAR(t[1], 2.4, kTangentTol);
    EXPECT_NEAR(u[0], 0.8, kTangentTol);
    EXPECT_NEAR(u[1], -0.6, kTangentTol);
    EXPECT_NEAR(GeoTangentFromPoint(c, 3.0, -1.0, p, t, u), 4.0, kTangentTol);
    EXPECT_NEAR(t[1], -2.4, kTangentTol);

    const double inside[2] = {1.0, 1.0};
    t[0] = 42.0;
    EXPECT_EQ(GeoTangentFromPoint(c, 3.0, 1.0, inside, t, u), 0.0);
    EXPECT_EQ(t[0], 42.0);
    const double centreAway[2] = {100.0, 100.0}, same[2] = {100.0, 100.001};
    // The point lies within the coincidence tolerance of the centre, a different refusal from that
    // of a point properly inside the circle.
    EXPECT_EQ(GeoTangentFromPoint(centreAway, 3.0, 1.0, same, t, u), 0.0);
    // The point on the centre at the origin: no coincidence there, and still no tangent.
    EXPECT_EQ(GeoTangentFromPoint(c, 3.0, 1.0, c, t, u), 0.0);
}

TEST(GeoTangentTest, CommonTangentOuterAndInner)
{
    const double c[2] = {0.0, 0.0}, p[2] = {10.0, 0.0};
    for (double k : {1.0, -1.0})
        for (double s : {1.0, -1.0}) {
            double t[2], u[2];
            const double len = GeoCommonTangent(c, 2.0, s, p, 1.0, k, t, u);
            ASSERT_GT(len, 0.0);
            // The second touching point is not returned; it is the first one moved by the
            // tangent's length along u.
            const double q[2] = {t[0] + len * u[0], t[1] + len * u[1]};
            EXPECT_NEAR(Dist(t, c), 2.0, kTangentTol);
            EXPECT_NEAR(Dist(q, p), 1.0, kTangentTol);
            // Tangent at both touching points.
            EXPECT_NEAR(u[0] * t[0] + u[1] * t[1], 0.0, kTangentTol);
            EXPECT_NEAR(u[0] * (q[0] - p[0]) + u[1] * (q[1] - p[1]), 0.0, kTangentTol);
            // s picks the side of c -> p for the first touching point;
            // s * k = -1 is the inner tangent, whose second touching point
            // lies on the other side.
            EXPECT_GT(t[1] * s, 0.0);
            // s * s is 1, so this tests k alone: k is the side of the second touching point, as s
            // is of the first. Equal signs give an outer tangent, of length sqrt(100 - 1), and
            // opposite signs an inner one, of length sqrt(100 - 9).
            EXPECT_GT(q[1] * s * (s * k), 0.0);
        }
    double t[2], u[2];
    const double overlap[2] = {1.0, 0.0};
    // An inner tangent needs centres at least 2 + 1.5 apart, and these are 1 apart.
    EXPECT_EQ(GeoCommonTangent(c, 2.0, 1.0, overlap, 1.5, -1.0, t, u), 0.0);
}

} // namespace
