#include "geometry/GeoClip.h"

#include "geometry/GeoVector.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr double kSquare[4] = {0.0, 0.0, 10.0, 10.0};
constexpr double kDeg = GEO_PI / 180.0;

TEST(GeoClipTest, Outcodes)
{
    struct Case {
        double x, y;
        int code;
    } cases[] = {
        {5, 5, 0}, {0, 10, 0}, {10, 0, 0}, {-1, 5, 1}, {11, 5, 2}, {5, -1, 4}, {5, 11, 8},
        {-1, -1, 5}, {11, -1, 6}, {-1, 11, 9}, {11, 11, 10},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GeoOutcode(kSquare, c.x, c.y), c.code) << c.x << "," << c.y;
}

TEST(GeoClipTest, ClassifyOutcodes)
{
    struct Case {
        int a, b, cls;
    } cases[] = {
        {0, 0, 3}, {5, 5, 0}, {1, 9, 0}, {6, 2, 0},
        {1, 2, 2}, {4, 8, 2}, {0, 1, 2}, {10, 0, 2}, {5, 10, 2}, {5, 8, 2},
        {1, 8, 1}, {8, 1, 1}, {2, 4, 1}, {4, 2, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GeoClassifyOutcodes(c.a, c.b), c.cls) << c.a << "," << c.b;
}

TEST(GeoClipTest, LineCrossesRect)
{
    struct Case {
        double p1[2], p2[2];
        int want;
    } cases[] = {
        {{-5, 5}, {5, 12}, 2},   // enters through the left edge
        {{-5, 6}, {4, 15}, 0},   // passes the top-left corner outside
        {{-5, 3}, {3, -5}, 0},   // passes the bottom-left corner outside
        {{-5, 8}, {3, -3}, 2},
        {{4, 15}, {-5, 6}, 0},   // direction does not matter
        {{20, -1}, {-1, 20}, 2},
        {{22, -1}, {-1, 22}, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GeoLineCrossesRect(kSquare, c.p1, c.p2), c.want) << c.p1[0] << "," << c.p1[1];
}

TEST(GeoClipTest, ClipSegment)
{
    struct Case {
        double x1, y1, x2, y2;
        int ok;
        double w1x, w1y, w2x, w2y;
    } cases[] = {
        {-5, 5, 15, 5, 1, 0, 5, 10, 5},    // horizontal: both edge points
        {5, -5, 5, 15, 1, 5, 0, 5, 10},    // vertical
        {5, 5, 15, 5, 1, 5, 5, 10, 5},     // inside to outside
        {-5, 5, 5, 5, 1, 0, 5, 5, 5},      // outside to inside
        {-5, -5, 5, 5, 1, 0, 0, 5, 5},     // corner code, the vertical edge holds
        {-2, -10, 8, 10, 1, 3, 0, 8, 10},  // corner code, the horizontal edge instead
        {-1, 22, 22, -1, 0, 11, 10, 21, 0}, // across two corners, missing
        {-5, 2, 15, 12, 1, 0, 4.5, 10, 9.5},  // leaves through the right edge below the corner
    };
    for (const Case& c : cases) {
        double x1 = c.x1, y1 = c.y1, x2 = c.x2, y2 = c.y2;
        const int o1 = GeoOutcode(kSquare, x1, y1), o2 = GeoOutcode(kSquare, x2, y2);
        EXPECT_EQ(GeoClipSegment(kSquare, &x1, &y1, o1, &x2, &y2, o2), c.ok) << c.x1 << "," << c.y1;
        EXPECT_DOUBLE_EQ(x1, c.w1x);
        EXPECT_DOUBLE_EQ(y1, c.w1y);
        EXPECT_DOUBLE_EQ(x2, c.w2x);
        EXPECT_DOUBLE_EQ(y2, c.w2y);
    }
}

TEST(GeoClipTest, CircleRectRelation)
{
    struct Case {
        double cx, cy, r;
        int want;
    } cases[] = {
        {5, 5, 2, 3},      // wholly inside
        {5, 5, 5, 3},      // touching the edges from inside still counts as inside
        {5, 5, 6, 2},      // crosses the edges
        {5, 5, 8, 0},      // encloses the rectangle
        {100, 100, 1, 0},  // far away
        {-3, 5, 5, 2},     // beside the left edge, reaching in
        {-3, 5, 2, 0},
        {-3, 5, 20, 0},    // beside, but enclosing
        {-3, -4, 5, 2},    // beside a corner, touching it
        {-3, -4, 4.9, 0},
        {13, 14, 6, 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GeoCircleRectRelation(kSquare, c.cx, c.cy, c.r), c.want) << c.cx << "," << c.cy << " " << c.r;
}

TEST(GeoClipTest, IntersectAngleRanges)
{
    struct Case {
        double s, a, b, c;
        int n;
        double out[4];
    } cases[] = {
        // [s, a] = whole circle, [c, b] plain.
        {0.0, GEO_TWO_PI, 5.0, 1.0, 1, {1.0, 5.0}},
        // [c, b] wraps over s: two pieces.
        {1.0, 5.0, 2.0, 3.0, 2, {1.0, 2.0, 3.0, 5.0}},
        // Pieces meeting at 0 are merged.
        {0.0, GEO_TWO_PI, 2.0, 4.0, 1, {4.0, 2.0}},
        // Disjoint.
        {1.0, 2.0, 4.0, 3.0, 0, {}},
        // [c, b] wraps and covers [s, a].
        {1.0, 2.0, 3.0, 4.0, 1, {1.0, 2.0}},
        // c inside [s, a], b beyond a.
        {1.0, 3.0, 4.0, 2.0, 1, {2.0, 3.0}},
    };
    for (const Case& c : cases) {
        double out[4] = {};
        ASSERT_EQ(GeoIntersectAngleRanges(c.s, c.a, c.b, c.c, out), c.n) << c.s << " " << c.a << " " << c.b;
        for (int i = 0; i < 2 * c.n; ++i)
            EXPECT_EQ(out[i], c.out[i]) << i;
    }
}

void ExpectIntervals(const double* got, int n, const double (*want)[2])
{
    for (int i = 0; i < n; ++i) {
        EXPECT_NEAR(got[2 * i] / kDeg, want[i][0], 1e-6) << i;
        EXPECT_NEAR(got[2 * i + 1] / kDeg, want[i][1], 1e-6) << i;
    }
}

TEST(GeoClipTest, ClipFullCircleBySquare)
{
    const double a = std::atan2(0.6, 0.8) / kDeg; // 36.8699 degrees
    const double b = 90.0 - a;                    // 53.1301
    double out[32];

    const double small[4] = {-0.8, -0.8, 0.8, 0.8};
    ASSERT_EQ(GeoClipArcByRect(small, 0.0, 0.0, 1.0, 0.0, GEO_TWO_PI, out), 4);
    const double four[4][2] = {{a, b}, {90 + a, 90 + b}, {180 + a, 180 + b}, {270 + a, 270 + b}};
    ExpectIntervals(out, 4, four);

    const double large[4] = {-1.5, -1.5, 1.5, 1.5};
    ASSERT_EQ(GeoClipArcByRect(large, 0.0, 0.0, 1.0, 0.0, GEO_TWO_PI, out), 1);
    EXPECT_EQ(out[0], 0.0);
    EXPECT_EQ(out[1], GEO_TWO_PI);

    // Only the left edge cuts: the two pieces meeting at 0 come back as one.
    const double left[4] = {-0.8, -1.5, 1.5, 1.5};
    ASSERT_EQ(GeoClipArcByRect(left, 0.0, 0.0, 1.0, 0.0, GEO_TWO_PI, out), 1);
    const double one[1][2] = {{180 + a, 180 - a}};
    ExpectIntervals(out, 1, one);
}

TEST(GeoClipTest, ClipArcBySquare)
{
    const double a = std::atan2(0.6, 0.8) / kDeg;
    const double small[4] = {-0.8, -0.8, 0.8, 0.8};
    double out[32];
    // 45 to 135 degrees leaves through the top edge and comes back.
    ASSERT_EQ(GeoClipArcByRect(small, 0.0, 0.0, 1.0, 45 * kDeg, 135 * kDeg, out), 2);
    const double two[2][2] = {{45, 90 - a}, {90 + a, 135}};
    ExpectIntervals(out, 2, two);

    // Moved centre: the circle of radius 1 about (10, 10) against the square
    // 9.2..10.8 in both axes gives the same four pieces.
    const double moved[4] = {9.2, 9.2, 10.8, 10.8};
    EXPECT_EQ(GeoClipArcByRect(moved, 10.0, 10.0, 1.0, 0.0, GEO_TWO_PI, out), 4);

    // An end beyond one turn is reduced first.
    ASSERT_EQ(GeoClipArcByRect(small, 0.0, 0.0, 1.0, 45 * kDeg, GEO_TWO_PI + 50 * kDeg, out), 1);
    const double reduced[1][2] = {{45, 50}};
    ExpectIntervals(out, 1, reduced);

    // A circle wholly outside is not removed: the caller tests that first.
    ASSERT_EQ(GeoClipArcByRect(small, 5.0, 5.0, 1.0, 0.0, GEO_TWO_PI, out), 1);
}

} // namespace
