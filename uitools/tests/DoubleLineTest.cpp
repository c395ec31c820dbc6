/*
 * Checks the geometry of CDoubleLine, a directed line from m_ptStart to m_ptEnd, on figures small
 * enough to work out by hand. The direction matters throughout: it fixes the sign of the side
 * test, and reversing a line reverses that sign. Some methods treat the line as infinite (Lsgn,
 * OnvDist, CrossPoint), while the ones named Actual stop a small margin beyond its ends. Methods
 * that can have no solution leave the target as it was, and the tests prove this with values set
 * beforehand.
 */
#include "uitools/DoubleLine.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Absorbs the rounding of sines, cosines and roots; it is far below the tolerances of the class
// that are tested here.
constexpr double kTol = 1e-9;

TEST(DoubleLineTest, IsAnObjectWithoutClassInformationOfItsOwn)
{
    CObject* o = new CDoubleLine(CDoublePoint(1, 2), CDoublePoint(3, 4));
    // The class declares no runtime information, so the object answers with that of its base and
    // cannot be serialized.
    EXPECT_EQ(o->GetRuntimeClass(), RUNTIME_CLASS(CObject));
    EXPECT_FALSE(o->IsSerializable());
    delete o; // through the base: the virtual destructor
}

TEST(DoubleLineTest, ConstructionAndDirection)
{
    // Start, angle and length: 5 units at a right angle from (1, 1) end at (1, 6).
    const CDoubleLine l(CDoublePoint(1, 1), M_PI / 2, 5.0);
    EXPECT_NEAR(l.m_ptEnd.x, 1.0, kTol);
    EXPECT_NEAR(l.m_ptEnd.y, 6.0, kTol);
    EXPECT_NEAR(l.GetLength(), 5.0, kTol);
    EXPECT_NEAR(l.Rad(), M_PI / 2, kTol);
    EXPECT_EQ(l.Vector(), CDoublePoint(0.0, 1.0));

    const double a[2] = {0, 0}, b[2] = {0, 0};
    const CDoubleLine zero(a, b);
    // A line of length 0 has no direction, so it falls back to the unit vector (1, 0) and the
    // angle 0 instead of dividing by its length.
    EXPECT_EQ(zero.Vector(), CDoublePoint(1.0, 0.0));
    EXPECT_EQ(zero.Rad(), 0.0);
    EXPECT_EQ(zero, CDoubleLine());

    CDoubleLine c;
    c.Create(CDoublePoint(2, 0), M_PI, 2.0);
    EXPECT_NEAR(c.m_ptEnd.x, 0.0, kTol);
    CDoubleLine copy(c);
    EXPECT_EQ(copy, c);
    copy = l;
    EXPECT_NE(copy, c);
}

TEST(DoubleLineTest, MoveRotateScale)
{
    CDoubleLine l(CDoublePoint(1, 0), CDoublePoint(3, 0));
    const double d[2] = {1, 2};
    l.Offset(d);
    EXPECT_EQ(l, CDoubleLine(CDoublePoint(2, 2), CDoublePoint(4, 2)));
    // Half a turn about the origin takes (2, 2)-(4, 2) to (-2, -2)-(-4, -2); scaling by 0.5 then
    // puts the end at (-2, -1).
    l.Rotate(M_PI, CDoublePoint(0, 0));
    EXPECT_NEAR(l.m_ptStart.x, -2.0, kTol);
    EXPECT_NEAR(l.m_ptEnd.y, -2.0, kTol);
    const double c[2] = {0, 0};
    l.Scaling(c, 0.5);
    EXPECT_NEAR(l.m_ptEnd.x, -2.0, kTol);
    CDoubleLine same = l;
    // Angle 0 and factor 1 must leave the line equal to itself, whatever the centre.
    same.Rotate(0.0, CDoublePoint(5, 5));
    same.Scaling(c, 1.0);
    EXPECT_EQ(same, l);
}

TEST(DoubleLineTest, LsgnToleranceSitsOnTheCrossProduct)
{
    struct Case {
        CDoublePoint a, b, p;
        int want;
    } cases[] = {
        {{0, 0}, {10, 0}, {5, 0.009}, 0}, // cross product 0.09
        {{0, 0}, {10, 0}, {5, 0.011}, 1},
        {{0, 0}, {10, 0}, {5, -0.011}, -1},
        {{0, 0}, {10, 0}, {50, 0.01}, 0}, // beyond the end still on the line
        {{0, 0}, {0.5, 0}, {0.25, 0.19}, 0}, // short line: a wider band
        {{0, 0}, {0.5, 0}, {0.25, 0.21}, 1},
        {{0, 0}, {100, 0}, {50, 0.0011}, 1}, // long line: a narrower band
        {{10, 0}, {0, 0}, {5, 1}, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CDoubleLine(c.a, c.b).Lsgn(c.p), c.want) << c.p.x << "," << c.p.y;
}

// Gives the position along the line: -1 at or before the start, 0 between the ends, 1 at or past
// the end. A point only 1e-11 inside an end still counts as that end.
TEST(DoubleLineTest, LsgnOn)
{
    const CDoubleLine l(CDoublePoint(0, 0), CDoublePoint(10, 0));
    struct Case {
        double x, y;
        int want;
    } cases[] = {
        {0, 0, -1}, {10, 0, 1}, {5, 0, 0}, {-3, 0, -1}, {12, 0, 1}, {1e-11, 0, -1}, {10 - 1e-11, 0, 1},
        {-3, 1e-7, -1}, {12, -1e-7, 1}, {5, 0.1, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(l.LsgnOn(CDoublePoint(c.x, c.y)), c.want) << c.x << "," << c.y;
}

TEST(DoubleLineTest, PerpendicularDirectionFootAndDistance)
{
    const CDoubleLine l(CDoublePoint(0, 0), CDoublePoint(10, 0));
    // The angle points from the given point towards the line: straight down from (5, 3), straight
    // up from (5, -3).
    EXPECT_NEAR(l.Lvf(CDoublePoint(5, 3)), 3 * M_PI / 2, kTol);
    EXPECT_NEAR(l.Lvf(CDoublePoint(5, -3)), M_PI / 2, kTol);
    // On the line: Rad() - pi/2, not brought into [0, 2pi).
    EXPECT_EQ(l.Lvf(CDoublePoint(5, 0)), -1.5707963267948966);
    // A distance of 0.009 on length 10 gives a cross product of 0.09, which Lsgn also takes as on
    // the line.
    EXPECT_EQ(l.Lvf(CDoublePoint(5, 0.009)), -1.5707963267948966);

    const CDoublePoint foot = l.Lvfcrsp(CDoublePoint(5, 3));
    EXPECT_NEAR(foot.x, 5.0, kTol);
    EXPECT_NEAR(foot.y, 0.0, kTol);
    const CDoubleLine slanted(CDoublePoint(0, 0), CDoublePoint(4, 4));
    const CDoublePoint f2 = slanted.Lvfcrsp(CDoublePoint(0, 4));
    EXPECT_NEAR(f2.x, 2.0, kTol);
    EXPECT_NEAR(f2.y, 2.0, kTol);

    EXPECT_NEAR(l.OnvDist(CDoublePoint(5, -3)), 3.0, kTol);
    // The distance is measured to the infinite line: (50, 3) lies far past the end and still gives
    // 3. It has no sign, as the point below the line shows.
    EXPECT_NEAR(l.OnvDist(CDoublePoint(50, 3)), 3.0, kTol);
    EXPECT_NEAR(slanted.OnvDist(CDoublePoint(4, 0)), std::sqrt(8.0), kTol);
    // A line of length 0 measures against (1, 0).
    EXPECT_EQ(CDoubleLine().OnvDist(CDoublePoint(3, 4)), 4.0);
    EXPECT_EQ(CDoubleLine().OnvDist(CDoublePoint(3, -4)), 4.0);
}

TEST(DoubleLineTest, CrossPoints)
{
    const CDoubleLine l(CDoublePoint(0, 0), CDoublePoint(10, 0));
    CDoublePoint x;
    // The crossing lies 0.05 past the end of l, which the margin still accepts.
    EXPECT_EQ(l.ActualCrossPoint(CDoubleLine(CDoublePoint(10.05, -5), CDoublePoint(10.05, 5)), x), 1);
    EXPECT_NEAR(x.x, 10.05, kTol);
    EXPECT_NEAR(x.y, 0.0, kTol);
    // Just beyond the margin: 0, but the crossing is still written.
    EXPECT_EQ(l.ActualCrossPoint(CDoubleLine(CDoublePoint(10.2, -5), CDoublePoint(10.2, 5)), x), 0);
    EXPECT_NEAR(x.x, 10.2, kTol);
    EXPECT_NEAR(x.y, 0.0, kTol);
    // Parallel: 0 and nothing written.
    CDoublePoint untouched(7, 7);
    EXPECT_EQ(l.ActualCrossPoint(CDoubleLine(CDoublePoint(0, 1), CDoublePoint(5, 1)), untouched), 0);
    EXPECT_EQ(l.CrossPoint(CDoubleLine(CDoublePoint(0, 1), CDoublePoint(-5, 1)), untouched), 0);
    EXPECT_EQ(untouched, CDoublePoint(7, 7));
    // The infinite lines cross far from both segments.
    EXPECT_EQ(l.CrossPoint(CDoubleLine(CDoublePoint(50, 1), CDoublePoint(51, 2)), x), 1);
    // The other line has slope 1 through (50, 1), so it meets y = 0 at x = 49.
    EXPECT_NEAR(x.x, 49.0, kTol);

    // The margin of 0.1 applies to each axis separately: this point is about 0.14 from the start
    // and is still accepted.
    EXPECT_TRUE(l.ActualOnLine(CDoublePoint(-0.1, 0.1)));
    EXPECT_FALSE(l.ActualOnLine(CDoublePoint(-0.1001, 0)));
}

TEST(DoubleLineTest, TangentFromAPointEndsAtThePoint)
{
    const CDoublePoint c(0, 0), p(5, 0);
    CDoubleLine t;
    t.CreateTangent(p, c, 3.0, CDoublePoint(0, 10));
    // With distance 5 and radius 3 the tangent is 4 long. The touching point lies 3 * 3 / 5 = 1.8
    // along the centre line and 3 * 4 / 5 = 2.4 beside it; the side point only chooses between
    // +2.4 and -2.4.
    EXPECT_NEAR(t.m_ptStart.x, 1.8, kTol);
    EXPECT_NEAR(t.m_ptStart.y, 2.4, kTol);
    EXPECT_NEAR(t.m_ptEnd.x, 5.0, kTol);
    EXPECT_NEAR(t.m_ptEnd.y, 0.0, kTol);
    t.CreateTangent(p, c, 3.0, CDoublePoint(0, -10));
    EXPECT_NEAR(t.m_ptStart.y, -2.4, kTol);
    // A side point on the centre line counts as the left side.
    t.CreateTangent(p, c, 3.0, CDoublePoint(20, 0));
    EXPECT_NEAR(t.m_ptStart.y, 2.4, kTol);

    // No tangent from inside: the line stays as it was.
    const CDoubleLine before(CDoublePoint(1, 2), CDoublePoint(3, 4));
    CDoubleLine inside = before;
    inside.CreateTangent(CDoublePoint(1, 1), c, 3.0, CDoublePoint(0, 10));
    EXPECT_EQ(inside, before);
}

TEST(DoubleLineTest, CommonTangentOfTwoCircles)
{
    // The side points choose among the four common tangents: both on the same side of the centre
    // line give an outer tangent, opposite sides an inner one.
    const CDoublePoint c1(0, 0), c2(10, 0);
    struct Case {
        CDoublePoint side1, side2;
        bool inner;
    } cases[] = {
        {{5, 5}, {5, 5}, false},
        {{5, -5}, {5, -5}, false},
        {{5, 5}, {5, -5}, true},
        {{5, -5}, {5, 5}, true},
    };
    for (const Case& k : cases) {
        CDoubleLine t;
        t.Create2CircleTangent(c1, 2.0, k.side1, c2, 1.0, k.side2);
        EXPECT_NEAR(t.m_ptStart.Dist(c1), 2.0, kTol);
        EXPECT_NEAR(t.m_ptEnd.Dist(c2), 1.0, kTol);
        // An end on the circle alone could belong to a secant; a distance from the centre equal to
        // the radius shows that the line really touches.
        EXPECT_NEAR(t.OnvDist(c1), 2.0, kTol);
        EXPECT_NEAR(t.OnvDist(c2), 1.0, kTol);
        // The first touching point lies on side1's side of the centre line.
        EXPECT_GT(t.m_ptStart.y * k.side1.y, 0.0);
        // The inner tangent passes between the circles.
        EXPECT_EQ(t.Lsgn(c1) != t.Lsgn(c2), k.inner);
    }
    const CDoubleLine before(CDoublePoint(1, 2), CDoublePoint(3, 4));
    CDoubleLine none = before;
    // The centres are 1 apart and the radii add up to 3.5, so the circles overlap and have no
    // inner tangent, which is what the opposite side points ask for.
    none.Create2CircleTangent(c1, 2.0, CDoublePoint(5, 5), CDoublePoint(1, 0), 1.5, CDoublePoint(5, -5));
    EXPECT_EQ(none, before);
}

} // namespace
