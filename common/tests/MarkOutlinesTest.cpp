/*
 * Tests the point lists that draw arrow heads, cross marks and balloon shapes. The makers return a
 * new array and report its length through a pointer, so the tests hold each result in a unique_ptr
 * and check the count before indexing. Balloons start and end at the tail's tip and are checked in
 * several quadrants, since the second point may lie on either side of the first.
 */
#include "common/MarkOutlines.h"

#include "uitools/DoublePoint.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

TEST(MarkOutlines, ArrowHeadsAndCross)
{
    int n = 0;
    std::unique_ptr<POINT[]> small(MakeDownArrowHeadPoints(10, 20, &n));
    ASSERT_EQ(n, 4);
    // The outline closes on its first point: from the tip (10, 20) the wings sit 3 to each side at
    // y = 15, then back to the tip.
    const POINT s[4] = {{10, 20}, {13, 15}, {7, 15}, {10, 20}};
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(small[i].x == s[i].x && small[i].y == s[i].y) << i;
    std::unique_ptr<POINT[]> large(MakeLargeDownArrowHeadPoints(10, 20, &n));
    ASSERT_EQ(n, 4);
    EXPECT_EQ(large[1].x, 17);
    EXPECT_EQ(large[2].y, 10);

    // The arms reach 12 from the centre and are 2 wide, which gives x from 88 to 112 and edges at
    // 99 and 101.
    std::unique_ptr<POINT[]> cross(MakeCrossMarkPoints(POINT{100, 100}, &n));
    ASSERT_EQ(n, 12);
    EXPECT_EQ(cross[0].x, 88);
    EXPECT_EQ(cross[0].y, 99);
    EXPECT_EQ(cross[2].x, 99);
    EXPECT_EQ(cross[2].y, 88);
    EXPECT_EQ(cross[6].x, 112);
    EXPECT_EQ(cross[11].x, 88);
    EXPECT_EQ(cross[11].y, 101);
}

std::vector<CDoublePoint> Outline(CDoublePoint p1, CDoublePoint p2, double t, double k, int c)
{
    // Starts at -1 so that a null result passes only if the call itself set the count to 0.
    int n = -1;
    std::unique_ptr<CDoublePoint[]> pts(MakeFlowShapePoints(p1, p2, t, k, c, &n));
    if (!pts) {
        EXPECT_EQ(n, 0);
        return {};
    }
    return std::vector<CDoublePoint>(pts.get(), pts.get() + n);
}

TEST(MarkOutlines, SharpBalloonPerQuadrant)
{
    struct Case { CDoublePoint p2; std::vector<CDoublePoint> want; };
    // With 0.3 and a height of 100 the body begins at y = 30, and the tail's base spans 25 to 50
    // on that edge. The second row is the same outline with both signs turned.
    const Case cases[] = {
        {{100, 100}, {{0, 0}, {25, 30}, {0, 30}, {0, 100}, {100, 100}, {100, 30}, {50, 30}, {0, 0}}},
        {{-100, -100}, {{0, 0}, {-25, -30}, {0, -30}, {0, -100}, {-100, -100}, {-100, -30}, {-50, -30}, {0, 0}}},
    };
    for (const auto& c : cases) {
        const auto got = Outline({0, 0}, c.p2, 0.3, 0, 0);
        ASSERT_EQ(got.size(), c.want.size());
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_NEAR(got[i].x, c.want[i].x, 1e-9) << c.p2.x << " #" << i;
            EXPECT_NEAR(got[i].y, c.want[i].y, 1e-9) << c.p2.x << " #" << i;
        }
    }
    // Flat bodies and unknown kinds give nothing.
    EXPECT_TRUE(Outline({0, 0}, {100, 0}, 0.3, 0, 0).empty());
    EXPECT_TRUE(Outline({0, 0}, {0, 100}, 0.3, 0, 1).empty());
    EXPECT_TRUE(Outline({0, 0}, {100, 100}, 0.3, 0, 2).empty());
}

TEST(MarkOutlines, RoundedBalloonGoesRoundTheBody)
{
    struct Case { CDoublePoint p2; CDoublePoint second, beforeLast; };
    const Case cases[] = {
        {{100, 100}, {50, 30}, {25, 30}},
        {{-100, 100}, {-25, 30}, {-50, 30}},
        {{-100, -100}, {-50, -30}, {-25, -30}},
        {{100, -100}, {25, -30}, {50, -30}},
    };
    for (const auto& c : cases) {
        const auto got = Outline({0, 0}, c.p2, 0.3, 0.1, 0);
        // Each quarter circle of radius 10 in steps of 0.03 rad: 52 points after its first.
        ASSERT_EQ(got.size(), 8u + 4u * 53u) << c.p2.x << "," << c.p2.y;
        EXPECT_EQ(got.front(), CDoublePoint(0, 0));
        EXPECT_EQ(got.back(), CDoublePoint(0, 0));
        // Mirroring in one axis swaps which end of the tail's base comes first, 25 or 50, so that
        // the body is still traced counter-clockwise.
        EXPECT_NEAR(got[1].x, c.second.x, 1e-9);
        EXPECT_NEAR(got[got.size() - 2].x, c.beforeLast.x, 1e-9);
        // The body points stay inside the body and go counter-clockwise.
        double area = 0;
        // Skips the tip and the tail's base point at both ends, leaving body points alone. The sum
        // of cross products is about twice the signed area, so a positive value means
        // counter-clockwise.
        for (size_t i = 2; i + 3 < got.size(); ++i) {
            EXPECT_LE(std::fabs(got[i].x), 100 + 1e-9);
            EXPECT_LE(std::fabs(got[i].y), 100 + 1e-9);
            EXPECT_GE(std::fabs(got[i].y), 30 - 1e-9);
            area += got[i].x * got[i + 1].y - got[i + 1].x * got[i].y;
        }
        EXPECT_GT(area, 0) << c.p2.x << "," << c.p2.y;
    }
    // The first corner's arc starts r along the tail edge from that corner.
    const auto up = Outline({0, 0}, {100, 100}, 0.3, 0.1, 0);
    EXPECT_NEAR(up[2].x, 90, 1e-6);
    EXPECT_NEAR(up[2].y, 30, 1e-6);
}

TEST(MarkOutlines, EllipticBalloonLeavesAGapForTheTail)
{
    const auto got = Outline({0, 0}, {100, 100}, 0.3, 0, 1);
    ASSERT_FALSE(got.empty());
    EXPECT_EQ(got.front(), CDoublePoint(0, 0));
    EXPECT_EQ(got.back(), CDoublePoint(0, 0));
    // Starts at the bottom of the ellipse (270 degrees).
    EXPECT_NEAR(got[1].x, 50, 1e-4);
    EXPECT_NEAR(got[1].y, 30, 1e-4);
    for (size_t i = 1; i + 1 < got.size(); ++i) {
        // The body fills y from 30 to 100, so the ellipse has its centre at (50, 65) and half axes
        // of 50 and 35.
        const double u = (got[i].x - 50) / 50, v = (got[i].y - 65) / 35;
        EXPECT_NEAR(u * u + v * v, 1, 1e-9);
    }
}

} // namespace
