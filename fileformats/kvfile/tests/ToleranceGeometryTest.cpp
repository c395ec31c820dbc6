/*
 * Checks the point, line and box helpers on cases that can be worked out by hand.
 */
#include "fileformats/kvfile/ToleranceGeometry.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(KvToleranceGeometry, PointLineOffset)
{
    const double p[2] = {0, 5};
    const double a[2] = {-1, 0};
    const double b[2] = {1, 0};
    double angle = -1;
    double distance = -1;
    PointLineOffset(p, a, b, &angle, &distance);
    EXPECT_NEAR(distance, 5.0, 1e-12);
    EXPECT_NEAR(angle, M_PI / 2, 1e-12);

    // The point lies beyond b, yet the distance is 2: it is measured to the endless line, not to
    // the segment. The direction straight down comes as 3 * pi / 2, not as -pi / 2.
    const double below[2] = {3, -2};
    PointLineOffset(below, a, b, &angle, &distance);
    EXPECT_NEAR(distance, 2.0, 1e-12);
    EXPECT_NEAR(angle, 3 * M_PI / 2, 1e-12);

    const double on[2] = {0.5, 0};
    PointLineOffset(on, a, b, &angle, &distance);
    EXPECT_EQ(distance, 0.0);
}

TEST(KvToleranceGeometry, Boxes)
{
    const double a[2] = {0, 0};
    const double b[2] = {10, 5};
    const double in[2] = {10, 5};
    // 0.05 outside on both axes: the strict test refuses it and the loose one takes it, while 0.2
    // is too much for the loose test.
    const double near[2] = {10.05, -0.05};
    const double out[2] = {10.2, 2};
    EXPECT_EQ(PointInBox(a, b, in), 1);
    EXPECT_EQ(PointInBox(a, b, near), 0);
    EXPECT_EQ(PointInBoxLoose(a, b, near), 1);
    EXPECT_EQ(PointInBoxLoose(a, b, out), 0);
    // A flat box tests only the other axis.
    const double flatB[2] = {10, 0};
    const double above[2] = {5, 100};
    EXPECT_EQ(PointInBox(a, flatB, above), 1);
}

TEST(KvToleranceGeometry, SegmentThroughPoint)
{
    const double p[2] = {1, 2};
    double seg[4];
    // The segment reaches 100 units to either side of p along 90 degrees: y runs from 2 - 100 to 2
    // + 100.
    SegmentThroughPoint(p, 90, seg);
    EXPECT_NEAR(seg[0], 1, 1e-5);
    EXPECT_NEAR(seg[1], -98, 1e-5);
    EXPECT_NEAR(seg[2], 1, 1e-5);
    EXPECT_NEAR(seg[3], 102, 1e-5);
}

}  // namespace
