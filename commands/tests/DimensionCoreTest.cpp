// The shared dimension pieces: offset pitch, older-form marks, value texts,
// the linear dimension geometry and the short value text.

#include "commands/DimensionCore.h"

#include "common/MeasureGripEdit.h"
#include "outside/entcore/Entity.h"
#include "outside/entcore/Measurement.h"
#include "settings/ProgramSettings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

std::wstring Wide(const CString& s) { return std::wstring(static_cast<const wchar_t*>(s)); }

// Dimension sizes, program settings and the dimension state are global, so the fixture saves them,
// sets round numbers and puts them back. Several sizes share the values 10 and 100, so an expected
// coordinate does not by itself tell which setting it came from.
class DimensionCore : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved = TheProgramSettings();
        savedState = TheLinearDimensionState();
        height = CEntity::GetCurrentMMHeight();
        gap = CEntity::GetCurrentMMDist();
        over = CEntity::GetCurrentMMAmount();
        border = CEntity::GetCurrentMMChgVal();
        arrow = CEntity::GetCurrentMMArrow();
        scale = GetMeasureScaleFactor();
        CEntity::SetCurrentMMHeight(100);
        CEntity::SetCurrentMMDist(10);
        CEntity::SetCurrentMMAmount(10);
        CEntity::SetCurrentMMChgVal(100);
        CEntity::SetCurrentMMArrow(20);
        TheProgramSettings().dimension.valueGap = 10;
        TheProgramSettings().dimension.linkscalevalue = 0;
        // Starts from default state, because CalcLinearDimension leaves its result in this global,
        // and flags such as suppressShortText stay set between calls.
        TheLinearDimensionState() = LinearDimensionState();
        SetMeasureScaleFactor(1.0);
    }
    void TearDown() override
    {
        TheProgramSettings() = saved;
        TheLinearDimensionState() = savedState;
        CEntity::SetCurrentMMHeight(height);
        CEntity::SetCurrentMMDist(gap);
        CEntity::SetCurrentMMAmount(over);
        CEntity::SetCurrentMMChgVal(border);
        CEntity::SetCurrentMMArrow(arrow);
        SetMeasureScaleFactor(scale);
    }
    CProgramSettings saved;
    LinearDimensionState savedState;
    double height = 0, gap = 0, over = 0, border = 0, arrow = 0, scale = 1;
};

} // namespace

// A half pitch goes down and the result is never below one pitch: 150 gives 100, 151 gives 200,
// and 0 and -40 both give 100. With a pitch of 50, 76 is 1.52 pitches and becomes 100.
TEST(DimensionPitch, RoundsToWholePitchesWithHalfDown)
{
    const struct { double value, expected; } cases[] = {
        {30, 100}, {100, 100}, {150, 100}, {151, 200}, {249, 200}, {251, 300}, {0, 100}, {-40, 100},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(RoundToPitch(100, c.value), c.expected) << c.value;
    }
    EXPECT_DOUBLE_EQ(RoundToPitch(50, 76), 100);
}

TEST(DimensionMark, OlderFormCollapsesTwoToFour)
{
    const int expected[] = {0, 1, 1, 1, 1, 5, 6};
    for (int mark = 0; mark <= 6; ++mark) {
        EXPECT_EQ(CollapseMeasureStyle(mark), expected[mark]) << mark;
    }
}

// The last argument keeps trailing zeros: 12.5 with two digits is "12.50" with it and "12.5"
// without, and 12.0 without it loses the point as well. The kind adds the sign before or after the
// number.
TEST(DimensionValueText, KindsAndZeros)
{
    const struct { int kind; double value; int keep; const wchar_t* text; } cases[] = {
        {1, 12.5, 0, L"12.5"},   {1, 12.0, 0, L"12"},      {1, 12.5, 1, L"12.50"},
        {0, 12.0, 1, L"12.00"},  {3, 40.0, 0, L"\u03C640"}, {4, 20.25, 1, L"R20.25"},
        {5, 90.0, 0, L"90\uFF9F"}, {6, 45.5, 1, L"45.50\uFF9F"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Wide(FormatDimensionValue(c.kind, c.value, 2, c.keep)), c.text) << c.kind << " " << c.value;
    }
    CMeasurement m;
    m.m_nKind = 4;
    m.m_nKeta = 1;
    // Go by the result and not by the name: with this member at 1 the zero stays, and 7.0 with one
    // digit reads "R7.0".
    m.m_bDecimalCut = 1;
    SetDimensionValueText(m, 7.0);
    EXPECT_EQ(Wide(m.m_Text.m_Text), L"R7.0");
}

// The offset counts from the point nearer to the placement, here b at y 50. For 249 above it the
// offset is 200 and the line lies at y 250; the extension line runs on 10 to y 260, where the text
// point is too. 60 is less than a pitch and still gives 100.
TEST_F(DimensionCore, HorizontalLineLiesWholePitchesFromTheNearerPoint)
{
    const struct { double above, line; } cases[] = {{249, 200}, {251, 300}, {60, 100}};
    for (const auto& c : cases) {
        // The higher point is b at y 50.
        const CDoublePoint a(0, 0), b(400, 50), p(200, 50 + c.above);
        // No accepted placement gives -1, so the check below also proves that the offset was
        // written.
        double offset = -1;
        ASSERT_EQ(CalcLinearDimension(a, b, p, 1, 0, offset), 1);
        const LinearDimensionState& s = TheLinearDimensionState();
        EXPECT_DOUBLE_EQ(offset, c.line);
        EXPECT_DOUBLE_EQ(s.dimensionLine.m_ptStart.y, 50 + c.line);
        EXPECT_DOUBLE_EQ(s.dimensionLine.m_ptEnd.y, 50 + c.line);
        // This extension line belongs to a at y 0 and leaves a gap of 10 to the point.
        EXPECT_DOUBLE_EQ(s.extension[0].m_ptStart.y, 10);
        EXPECT_DOUBLE_EQ(s.extension[0].m_ptEnd.y, 50 + c.line + 10);
        EXPECT_DOUBLE_EQ(s.textPoint.y, 50 + c.line + 10);
        EXPECT_DOUBLE_EQ(s.textPoint.x, 200);
        EXPECT_EQ(s.textAngle, 0.0);
    }
}

// The fourth argument is the direction: 1 horizontal, 2 vertical, 0 along the two points. A y of
// 30 lies between 0 and 100, and an x of 50 likewise, so both placements answer 0.
TEST_F(DimensionCore, PlacementBetweenThePointsAcrossTheAxisIsRefused)
{
    double offset = 0;
    EXPECT_EQ(CalcLinearDimension(CDoublePoint(0, 0), CDoublePoint(400, 100), CDoublePoint(200, 30), 1, 0, offset), 0);
    EXPECT_EQ(CalcLinearDimension(CDoublePoint(0, 0), CDoublePoint(100, 400), CDoublePoint(50, 300), 2, 0, offset), 0);
    // On the far side of both: accepted, the vertical line left of both.
    EXPECT_EQ(CalcLinearDimension(CDoublePoint(0, 0), CDoublePoint(100, 400), CDoublePoint(-130, 300), 2, 0, offset),
              1);
    // The placement is 130 left of the nearer point at x 0, which rounds down to one pitch and
    // puts the line at x -100.
    EXPECT_DOUBLE_EQ(offset, 100);
    EXPECT_DOUBLE_EQ(TheLinearDimensionState().dimensionLine.m_ptStart.x, -100);
    EXPECT_EQ(TheLinearDimensionState().textAngle, 90.0);
    // On the line through the points: nothing to place.
    EXPECT_EQ(CalcLinearDimension(CDoublePoint(0, 0), CDoublePoint(100, 100), CDoublePoint(50, 50), 0, 0, offset), 0);
}

TEST_F(DimensionCore, FreeAndScaledOffsets)
{
    double offset = 0;
    // A fifth argument of 1 turns rounding off, so 137 stays 137.
    ASSERT_EQ(CalcLinearDimension(CDoublePoint(0, 0), CDoublePoint(300, 0), CDoublePoint(100, 137), 1, 1, offset), 1);
    EXPECT_DOUBLE_EQ(offset, 137);
    EXPECT_DOUBLE_EQ(TheLinearDimensionState().dimensionLine.m_ptStart.y, 137);

    // With linkscalevalue on, the scale factor multiplies the drawing sizes: at 2.0 the pitch of
    // 100 becomes 200 and the gap of 10 becomes 20.
    TheProgramSettings().dimension.linkscalevalue = 1;
    SetMeasureScaleFactor(2.0);
    ASSERT_EQ(CalcLinearDimension(CDoublePoint(0, 0), CDoublePoint(300, 0), CDoublePoint(100, 150), 1, 0, offset), 1);
    EXPECT_DOUBLE_EQ(offset, 200);   // pitch 200: 150 rounds up to one pitch
    EXPECT_DOUBLE_EQ(TheLinearDimensionState().extension[0].m_ptStart.y, 20);
}

TEST_F(DimensionCore, AlignedTextReadsUprightAndAxisSegmentsGetExactAngles)
{
    double offset = 0;
    // A segment falling to the right, placed above: the normal points up-right.
    ASSERT_EQ(CalcLinearDimension(CDoublePoint(0, 300), CDoublePoint(300, 0), CDoublePoint(300, 300), 0, 0, offset),
              1);
    // A reference to the global state, so each later CalcLinearDimension call shows through it
    // without fetching it again.
    const LinearDimensionState& s = TheLinearDimensionState();
    EXPECT_NEAR(s.textAngle, 315.0, 1e-5);
    EXPECT_DOUBLE_EQ(offset, 200);   // distance 212.1 rounds to two pitches
    // Placed below the same segment the text would read upside down: turned.
    ASSERT_EQ(CalcLinearDimension(CDoublePoint(0, 300), CDoublePoint(300, 0), CDoublePoint(0, 0), 0, 0, offset), 1);
    EXPECT_NEAR(s.textAngle, 315.0, 1e-5);
    // The turned text sits on the side of the line facing the segment, so its distance from the
    // midpoint (150, 150) is the offset of 200 less the gap of 10.
    const double inner = std::hypot(s.textPoint.x - 150, s.textPoint.y - 150);
    EXPECT_NEAR(inner, 200 - 10, 1e-9);   // on the inner side of the line

    ASSERT_EQ(CalcLinearDimension(CDoublePoint(0, 0), CDoublePoint(0, 300), CDoublePoint(-50, 100), 0, 0, offset), 1);
    // Compared exactly, unlike the slanted case: a segment along an axis must not carry rounding
    // error from an angle calculation.
    EXPECT_EQ(s.textAngle, 90.0);
    ASSERT_EQ(CalcLinearDimension(CDoublePoint(0, 0), CDoublePoint(300, 0), CDoublePoint(100, -50), 0, 0, offset), 1);
    EXPECT_EQ(s.textAngle, 0.0);
}

TEST_F(DimensionCore, ShortDimensionTextLeavesTowardsThePlacement)
{
    double offset = 0;
    // 60 long, shorter than the border of 100; placed right of the second point.
    ASSERT_EQ(CalcLinearDimension(CDoublePoint(0, 0), CDoublePoint(60, 0), CDoublePoint(90, 100), 1, 0, offset), 1);
    const LinearDimensionState& s = TheLinearDimensionState();
    EXPECT_EQ(s.textOriginH, 1);
    // Midpoint 30, half the length 30 and 20 more: the text starts at x 80, which is 20 beyond the
    // second point. On the other side, 30 - 50 puts it 20 before the first point.
    EXPECT_DOUBLE_EQ(s.textPoint.x, 30 + 30 + 20);
    // Placed left of the first point: the text ends at its point.
    ASSERT_EQ(CalcLinearDimension(CDoublePoint(0, 0), CDoublePoint(60, 0), CDoublePoint(-5, 100), 1, 0, offset), 1);
    EXPECT_EQ(s.textOriginH, 2);
    EXPECT_DOUBLE_EQ(s.textPoint.x, 30 - 50);
    // Between the extension lines it stays centred.
    ASSERT_EQ(CalcLinearDimension(CDoublePoint(0, 0), CDoublePoint(60, 0), CDoublePoint(20, 100), 1, 0, offset), 1);
    EXPECT_EQ(s.textOriginH, 0);
    EXPECT_DOUBLE_EQ(s.textPoint.x, 30);
    // Long enough, or suppressed: centred as well.
    ASSERT_EQ(CalcLinearDimension(CDoublePoint(0, 0), CDoublePoint(160, 0), CDoublePoint(200, 100), 1, 0, offset), 1);
    EXPECT_EQ(s.textOriginH, 0);
    // Written through the accessor because s is const. The next calculation must respect the flag
    // and not reset it.
    TheLinearDimensionState().suppressShortText = 1;
    ASSERT_EQ(CalcLinearDimension(CDoublePoint(0, 0), CDoublePoint(60, 0), CDoublePoint(90, 100), 1, 0, offset), 1);
    EXPECT_EQ(s.textOriginH, 0);
    // Works on the state the last calculation left behind, and answers 0 here because short text
    // is still suppressed.
    EXPECT_EQ(PlaceShortDimensionText(CDoublePoint(90, 100)), 0);
}
