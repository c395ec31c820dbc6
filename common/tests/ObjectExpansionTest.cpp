#include "common/ObjectExpansion.h"

#include <gtest/gtest.h>

namespace {

constexpr double kPi = 3.141592653589793;

TEST(ObjectExpansion, CornerOffsetIsAcrossTheEdge)
{
    struct Case { CDoublePoint base; double angle; CDoublePoint cursor; double x, y; };
    const Case cases[] = {
        {{0, 0}, 0, {5, 3}, 0, 3},
        {{0, 0}, kPi, {5, 3}, 0, 3},
        {{0, 0}, kPi / 2, {5, 3}, 5, 0},
        {{1, 1}, kPi / 4, {1, 5}, -2, 2},
        {{0, 0}, 0, {5, 0}, 0, 0},           // along the edge
        {{0, 0}, 0, {-5, 0}, 0, 0},          // against it
        {{0, 0}, kPi / 4, {-3, -3.0001}, 0, 0},
        {{2, 2}, 3 * kPi / 2, {2, 9}, 0, 0},
    };
    for (const auto& c : cases) {
        const CDoublePoint got = CalcExpandedCorner(c.base, c.angle, c.cursor);
        EXPECT_NEAR(got.x, c.x, 1e-9) << c.cursor.x << "," << c.cursor.y << " at " << c.angle;
        EXPECT_NEAR(got.y, c.y, 1e-9) << c.cursor.x << "," << c.cursor.y << " at " << c.angle;
    }
}

} // namespace
