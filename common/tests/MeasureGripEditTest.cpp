/*
 * Tests what happens to a measurement when its grips are dragged: splitting it, moving or
 * stretching a measured point, shifting the dimension line and turning the text. Most tests start
 * from one measurement, 100 long with its line at y = 20, apply one edit and check that points,
 * line, height and text still agree. Edits that would put the line on or across the measured
 * points return 0, and several calls take a last argument that only asks whether the edit is
 * possible.
 */
#include "common/MeasureGripEdit.h"

#include "outside/entcore/Measurement.h"
#include "platform/core/ObList.h"
#include "uitools/DoublePoint.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Measured points (0, 0) and (100, 0), dimension line at y = 20.
std::unique_ptr<CMeasurement> Horizontal(WORD kind = 1, CDoublePoint p2 = {100, 0})
{
    auto m = std::make_unique<CMeasurement>();
    const CDoublePoint pts[2] = {{0, 0}, p2};
    m->SetPoints(pts, 2);
    m->m_nKind = kind;
    m->m_dAngle = 0;
    m->m_nKeta = 1;
    m->m_bDecimalCut = 0;
    // The middle does not follow the second point passed in, so a test that uses other points has
    // to set it when the line's place matters.
    m->m_ptMid = CDoublePoint(50, 20);
    m->m_ptPos = m->m_ptMid;
    m->m_dHeight = 20;
    m->m_Text.m_ptOrigin = CDoublePoint(50, 22);
    return m;
}

CString TextOf(const CMeasurement& m) { return CString(m.m_Text.m_Text); }

// The scale factor is global. Resetting it in the destructor keeps it from leaking into later
// tests even when an ASSERT leaves the test early.
struct ScaleGuard {
    explicit ScaleGuard(double f) { SetMeasureScaleFactor(f); }
    ~ScaleGuard() { SetMeasureScaleFactor(1.0); }
};

TEST(MeasureGripEdit, SplitMakesTwoMeasurements)
{
    auto m = Horizontal();
    CObList out;
    ASSERT_EQ(SplitMeasurement(*m, {30, 5}, &out), 1);
    ASSERT_EQ(out.GetCount(), 2);
    // Taking the pieces out of the list passes ownership to the pointers and leaves the list
    // empty, which the count after the refused cuts relies on.
    std::unique_ptr<CMeasurement> a(static_cast<CMeasurement*>(out.RemoveHead()));
    std::unique_ptr<CMeasurement> b(static_cast<CMeasurement*>(out.RemoveHead()));
    EXPECT_EQ(a->m_pPoints[1], CDoublePoint(30, 5));
    EXPECT_EQ(b->m_pPoints[0], CDoublePoint(30, 5));
    // Each piece gets its line at the middle of its own span, 0 to 30 and 30 to 100, and the text
    // keeps its distance of 2 above it.
    EXPECT_EQ(a->m_ptMid, CDoublePoint(15, 20));
    EXPECT_EQ(b->m_ptMid, CDoublePoint(65, 20));
    EXPECT_EQ(a->m_Text.m_ptOrigin, CDoublePoint(15, 22));
    EXPECT_EQ(TextOf(*a), CString(L"30"));
    EXPECT_EQ(TextOf(*b), CString(L"70"));
    // Measured from the cut at y = 5 up to the line at y = 20.
    EXPECT_DOUBLE_EQ(a->m_dHeight, 15);
    // The source is left as it was.
    EXPECT_EQ(m->m_pPoints[1], CDoublePoint(100, 0));

    // At a measured point, beyond the dimension line, or outside the span: refused.
    for (CDoublePoint cut : {CDoublePoint(0, 5), CDoublePoint(30, 25), CDoublePoint(120, 5)})
        EXPECT_EQ(SplitMeasurement(*m, cut, &out), 0) << cut.x << "," << cut.y;
    EXPECT_EQ(out.GetCount(), 0);

    // An aligned measurement is cut into two measured along its angle.
    auto d = Horizontal(0, {100, 100});
    // Lies (-10, 10) from the centre of the span, at right angles to its 45 degrees, so the line
    // runs beside the points.
    d->m_ptMid = CDoublePoint(40, 60);
    ASSERT_EQ(SplitMeasurement(*d, {50, 50}, &out), 1);
    while (!out.IsEmpty()) {
        std::unique_ptr<CMeasurement> piece(static_cast<CMeasurement*>(out.RemoveHead()));
        EXPECT_EQ(piece->m_nKind, 1);
        EXPECT_NEAR(piece->m_dAngle, 45, 1e-6);
    }
}

TEST(MeasureGripEdit, MoveAndStretchMeasuredPoints)
{
    auto m = Horizontal();
    // Beyond the dimension line from the other point: refused, also when only asking.
    EXPECT_EQ(MoveMeasuredPoint(*m, 1, {120, 30}, 0, 1), 0);
    EXPECT_EQ(MoveMeasuredPoint(*m, 1, {120, 30}, 0, 0), 0);
    // The last argument asks without editing, so the answer is 1 while the point stays at (100,
    // 0).
    EXPECT_EQ(MoveMeasuredPoint(*m, 1, {120, 5}, 0, 1), 1);
    EXPECT_EQ(m->m_pPoints[1], CDoublePoint(100, 0));
    // Sliding along its extension line.
    ASSERT_EQ(MoveMeasuredPoint(*m, 1, {120, 5}, 0, 0), 1);
    EXPECT_EQ(m->m_pPoints[1], CDoublePoint(100, 5));
    EXPECT_DOUBLE_EQ(m->m_dHeight, 15);

    auto n = Horizontal();
    // With the fourth argument set, the point follows the target in x as well, so the length
    // becomes 120 and the middle of the line moves to 60.
    ASSERT_EQ(MoveMeasuredPoint(*n, 1, {120, 5}, 1, 0), 1);
    EXPECT_EQ(n->m_pPoints[1], CDoublePoint(120, 5));
    EXPECT_EQ(n->m_ptMid, CDoublePoint(60, 20));
    EXPECT_EQ(n->m_ptPos, CDoublePoint(60, 20));
    EXPECT_EQ(TextOf(*n), CString(L"120"));

    // An aligned one turns into one measured along its angle.
    auto a = Horizontal(0);
    ASSERT_EQ(MoveMeasuredPoint(*a, 0, {-10, 3}, 1, 0), 1);
    EXPECT_EQ(a->m_nKind, 1);
    EXPECT_NEAR(a->m_dAngle, 0, 1e-12);

    // Set only now, because the lengths checked above are unscaled.
    ScaleGuard scale(10);
    auto s = Horizontal();
    // Stretching keeps the point's y of 0 and takes just the target's x. The length of 150 divided
    // by the scale of 10 gives the text 15.
    ASSERT_EQ(StretchMeasuredPoint(*s, 1, {150, 30}, 0), 1);
    EXPECT_EQ(s->m_pPoints[1], CDoublePoint(150, 0));
    EXPECT_EQ(s->m_ptMid, CDoublePoint(75, 20));
    EXPECT_EQ(s->m_Text.m_ptOrigin, CDoublePoint(75, 22));
    EXPECT_EQ(TextOf(*s), CString(L"15"));
    // Onto the other point's extension line: the length would vanish.
    EXPECT_EQ(StretchMeasuredPoint(*s, 1, {0, 30}, 1), 0);
}

TEST(MeasureGripEdit, DimensionLineMoves)
{
    auto m = Horizontal();
    // A negative offset brings the line nearer to the points: 20 - 5 = 15, and the text drops from
    // 22 to 17 with it.
    ASSERT_EQ(OffsetDimensionLine(*m, -5), 1);
    EXPECT_NEAR(m->m_ptMid.x, 50, 1e-9);
    EXPECT_NEAR(m->m_ptMid.y, 15, 1e-9);
    EXPECT_DOUBLE_EQ(m->m_dHeight, 15);
    EXPECT_NEAR(m->m_Text.m_ptOrigin.y, 17, 1e-9);

    auto n = Horizontal();
    EXPECT_EQ(MoveDimensionLineTo(*n, {40, -10}, 1), 0);
    // Only the distance across the span is taken from the target, so x stays at 50 although the
    // target is at 40.
    ASSERT_EQ(MoveDimensionLineTo(*n, {40, 40}, 0), 1);
    EXPECT_EQ(n->m_ptMid, CDoublePoint(50, 40));
    EXPECT_DOUBLE_EQ(n->m_dHeight, 40);
    EXPECT_EQ(n->m_Text.m_ptOrigin, CDoublePoint(50, 42));

    auto h = Horizontal(0);
    EXPECT_EQ(MoveAxisDimensionLine(*h, {10, -5}), 0);
    ASSERT_EQ(MoveAxisDimensionLine(*h, {10, 30}), 1);
    EXPECT_DOUBLE_EQ(h->m_dHeight, 30);
    EXPECT_EQ(h->m_ptMid.y, 30);
    EXPECT_EQ(h->m_Text.m_ptOrigin.y, 32);
}

TEST(MeasureGripEdit, AxisDimensionLineMovesOnItsOwnSideOnly)
{
    // Vertical: points (0, 0) and (0, 100), line at x = 20 (or x = -20 on the
    // left side). Horizontal: the line below the points at y = -20. The text
    // stands off the line's point by (2, 2) and moves with it.
    struct Case {
        const char* name;
        WORD kind;
        CDoublePoint mid;
        CDoublePoint target;
        int moved;
        CDoublePoint midAfter;
        double height;
    };
    const Case cases[] = {
        {"right, further out", 0, {20, 50}, {35, 70}, 1, {35, 50}, 35},
        {"right, nearer", 2, {20, 50}, {5, 70}, 1, {5, 50}, 5},
        {"right, onto the points", 0, {20, 50}, {0, 70}, 0, {20, 50}, 20},
        {"left, further out", 0, {-20, 50}, {-30, 70}, 1, {-30, 50}, 30},
        {"left, across the points", 0, {-20, 50}, {10, 70}, 0, {-20, 50}, 20},
        {"below, further out", 1, {50, -20}, {70, -25}, 1, {50, -25}, 25},
        {"below, across the points", 1, {50, -20}, {70, 5}, 0, {50, -20}, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Kinds 0 and 2 get the vertical pair of points here. Kind 0 has no axis of its own, so
        // the points decide which way its line can move.
        auto m = Horizontal(c.kind, c.kind == 1 ? CDoublePoint(100, 0) : CDoublePoint(0, 100));
        m->m_ptMid = c.mid;
        m->m_ptPos = c.mid;
        m->m_Text.m_ptOrigin = c.mid + CDoublePoint(2, 2);
        // A refused move must leave everything alone, so those rows expect the starting middle and
        // the starting height of 20, and the same checks serve both outcomes.
        EXPECT_EQ(MoveAxisDimensionLine(*m, c.target), c.moved);
        EXPECT_EQ(m->m_ptMid, c.midAfter);
        EXPECT_EQ(m->m_ptPos, c.midAfter);
        EXPECT_DOUBLE_EQ(m->m_dHeight, c.height);
        EXPECT_EQ(m->m_Text.m_ptOrigin, c.midAfter + CDoublePoint(2, 2));
    }
}

TEST(MeasureGripEdit, TextAngleAndOrientation)
{
    auto m = Horizontal();
    struct Case { CDoublePoint at; double degrees; WORD posiH; };
    // The angle runs from the line's point (50, 20) to the given position. Directions to the left
    // or straight up are turned by 180 degrees to keep the text readable, and the alignment
    // changes to 1: (50, 30) is at 90 and becomes 270, while (60, 30) stays at 45 with 2.
    const Case cases[] = {
        {{50, 30}, 270, 1}, {{60, 30}, 45, 2}, {{40, 20}, 360, 1}, {{50, 10}, 270, 2}, {{60, 10}, 315, 2},
    };
    for (const auto& c : cases) {
        SetMeasureTextAngle(*m, c.at);
        EXPECT_NEAR(m->m_Text.m_dAngle, c.degrees, 1e-6) << c.at.x << "," << c.at.y;
        EXPECT_EQ(m->m_Text.m_nPosiH, c.posiH) << c.at.x << "," << c.at.y;
    }

    struct Orient { WORD kind; double radians; CDoublePoint p2; int want; };
    // 1 means horizontal, 2 vertical, 0 slanted and -1 a kind without an orientation. Kind 2
    // measures across its angle, so its answers are swapped against kind 1, and kind 0 goes by its
    // points.
    const Orient orients[] = {
        {1, 0, {100, 0}, 1}, {1, 3.141592653589793, {100, 0}, 1}, {1, 1.5707963267948966, {100, 0}, 2},
        {1, 0.3, {100, 0}, 0}, {2, 0, {100, 0}, 2}, {2, 1.5707963267948966, {100, 0}, 1},
        {0, 0, {100, 0}, 1}, {0, 0, {0, 100}, 2}, {0, 0, {50, 100}, 0}, {4, 0, {100, 0}, -1},
    };
    for (const auto& o : orients) {
        auto e = Horizontal(o.kind, o.p2);
        // This angle is in radians, unlike m_dAngle, which the split test expects in degrees.
        e->m_dStartAngle = o.radians;
        EXPECT_EQ(GetMeasureOrientation(*e), o.want) << o.kind << " " << o.radians;
    }
}

} // namespace
