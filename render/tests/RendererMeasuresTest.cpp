// Dimensions: extension and dimension lines, terminators inside and
// outside, per-end kinds, radii, offset mode, rubber bands, and the
// tolerance text.

#include "render/DimensionTexts.h"
#include "render/EntityRenderer.h"
#include "render/tests/RenderTestFixture.h"
#include "render/tests/RenderTestView.h"

#include "outside/entcore/Measurement.h"
#include "platform/gdi/RecordingDC.h"

#include <cmath>
#include <memory>

namespace {

using RendererMeasures = KvRenderTest;

struct MsrSegment {
    POINT a, b;
    double Length() const { return std::hypot(b.x - a.x, b.y - a.y); }
};

std::vector<MsrSegment> MsrSegments(const CRecordingDC& dc)
{
    std::vector<MsrSegment> out;
    POINT at{};
    for (const GdiCall& c : dc.GetCalls()) {
        const POINT to{c.Arg(0), c.Arg(1)};
        if (c.name == "MoveTo") {
            at = to;
        } else if (c.name == "LineTo") {
            out.push_back({at, to});
            at = to;
        }
    }
    return out;
}

// A horizontal dimension of (1000, 1000) to (1000 + length, 1000), offset
// 200 above, with no terminators unless asked.
std::unique_ptr<CMeasurement> MsrHorizontal(double length, int mark = 0)
{
    auto m = std::make_unique<CMeasurement>();
    m->m_nKind = 1;
    const CDoublePoint pts[2] = {CDoublePoint(1000, 1000), CDoublePoint(1000 + length, 1000)};
    m->SetPoints(pts, 2);
    m->m_ptPos = CDoublePoint(1000 + length / 2, 1200);
    m->m_Text.m_ptOrigin = m->m_ptPos;
    m->m_dDist = 20.0;
    m->m_dHeight = 200.0;
    m->m_dAmount = 30.0;
    m->m_dArrow = 100.0;
    m->m_dChgVal = 0.0;
    m->m_dMimi = 0.0;
    m->m_nMark = static_cast<WORD>(mark);
    m->m_bOuterArrow1 = m->m_bOuterArrow2 = -1;
    m->m_dAngle = 0.0;
    m->m_bFree = 0;
    return m;
}

TEST_F(RendererMeasures, AHorizontalDimensionDrawsTwoExtensionLinesAndItsDimensionLine)
{
    KvRenderTestView view;
    auto m = MsrHorizontal(1000);
    CEntityRenderer r(&view);
    CRecordingDC dc;
    r.DrawEntity(&dc, m.get());
    const auto s = MsrSegments(dc);
    ASSERT_EQ(s.size(), 3u);
    // Extension lines from 2 above the points to 3 past the dimension line at 1200.
    EXPECT_EQ(s[0].a.x, 100);
    EXPECT_EQ(s[0].a.y, 195);
    EXPECT_EQ(s[0].b.y, 174);
    EXPECT_EQ(s[2].a.y, 177);
    EXPECT_EQ(s[2].b.x, 200);
    EXPECT_EQ(r.m_nPartTexts, 1);
}

TEST_F(RendererMeasures, ShortDimensionsPutTheirArrowsOutsideWithTails)
{
    KvRenderTestView view;
    struct Case {
        double length, minimum, tail;
        bool outside;
        double tailPixels;
    };
    for (const Case& c : {Case{1000, 500, 0, false, 0}, Case{300, 500, 0, true, 5}, Case{300, 500, 80, true, 8}}) {
        auto m = MsrHorizontal(c.length, 1);
        m->m_dChgVal = c.minimum;
        m->m_dMimi = c.tail;
        CEntityRenderer r(&view);
        CRecordingDC dc;
        r.DrawEntity(&dc, m.get());
        const auto s = MsrSegments(dc);
        // Three lines, per open arrow two wings, and outside a tail each.
        ASSERT_EQ(s.size(), c.outside ? 9u : 7u) << c.length;
        if (c.outside) {
            // The first tail leaves the first end leftwards.
            EXPECT_EQ(s[3].a.x, 100);
            EXPECT_NEAR(s[3].b.x, 100 - c.tailPixels, 1.0);
            // Its head's wings open away from the other end.
            EXPECT_LT(s[4].a.x, 100);
        } else {
            EXPECT_GT(s[3].a.x, 100);
        }
    }
}

TEST_F(RendererMeasures, PerEndKindsChooseEachTerminator)
{
    KvRenderTestView view;
    struct Case {
        int first, second, mark;
        size_t ellipses, wings;
    };
    // -1 and 255 take the terminator kind; 0 an open arrow, 1 a filled dot.
    for (const Case& c : {Case{-1, -1, 5, 2, 0}, Case{0, 255, 5, 1, 2}, Case{1, 0, 2, 1, 2}, Case{-1, -1, 9, 0, 0}}) {
        auto m = MsrHorizontal(1000, c.mark);
        m->m_bOuterArrow1 = c.first;
        m->m_bOuterArrow2 = c.second;
        CEntityRenderer r(&view);
        CRecordingDC dc;
        r.DrawEntity(&dc, m.get());
        EXPECT_EQ(dc.GetCalls("Ellipse").size(), c.ellipses) << c.first << " " << c.second;
        EXPECT_EQ(MsrSegments(dc).size(), 3 + c.wings) << c.first << " " << c.second;
    }
}

// A new dimension sets no mark of its own at either end: both ends draw the
// current mark (here the filled dot).
TEST_F(RendererMeasures, ANewDimensionDrawsTheCurrentMarkAtBothEnds)
{
    KvRenderTestView view;
    const WORD saved = CEntity::GetCurrentMMMark();
    CEntity::SetCurrentMMMark(5);
    const CMeasurement fresh;
    CEntity::SetCurrentMMMark(saved);
    EXPECT_EQ(fresh.m_bOuterArrow1, -1);
    EXPECT_EQ(fresh.m_bOuterArrow2, -1);
    auto m = MsrHorizontal(1000, fresh.m_nMark);
    m->m_bOuterArrow1 = fresh.m_bOuterArrow1;
    m->m_bOuterArrow2 = fresh.m_bOuterArrow2;
    CEntityRenderer r(&view);
    CRecordingDC dc;
    r.DrawEntity(&dc, m.get());
    EXPECT_EQ(dc.GetCalls("Ellipse").size(), 2u);
}

// Each extension line has its own flag; the tolerance text's height is the
// value text's times the dimension's factor.
TEST_F(RendererMeasures, ExtensionLinesFollowTheirFlagsAndTheToleranceTakesItsHeightFactor)
{
    KvRenderTestView view;
    struct Case {
        int first, second;
        size_t segments;
    } cases[] = {{1, 1, 3}, {0, 1, 2}, {1, 0, 2}, {0, 0, 1}};
    for (const Case& c : cases) {
        auto m = MsrHorizontal(1000);
        m->m_bExtLine1 = c.first;
        m->m_bExtLine2 = c.second;
        CEntityRenderer r(&view);
        CRecordingDC dc;
        r.DrawEntity(&dc, m.get());
        EXPECT_EQ(MsrSegments(dc).size(), c.segments) << c.first << " " << c.second;
    }
    auto heightOfTolerance = [&](double factor) {
        auto m = MsrHorizontal(1000);
        m->m_Text.SetText(L"1000");
        m->m_Text.m_dHeight = 200.0;
        m->m_Text.m_nLayoutMode = 1;
        m->m_strUpper = L"0.1";
        m->m_strLower = L"0.1";
        m->m_dTolHeight = factor;
        CEntityRenderer r(&view);
        CRecordingDC dc;
        r.DrawEntity(&dc, m.get());
        // One text call per line: the value, then the tolerance.
        const auto texts = dc.GetCalls("ExtTextOut");
        if (texts.size() != 2 || texts[0].text != L"1000")
            return std::pair<LONG, LONG>(0, 0);
        return std::pair<LONG, LONG>(texts[0].font.lfHeight, texts[1].font.lfHeight);
    };
    const auto full = heightOfTolerance(1.0);
    ASSERT_NE(full.first, 0);
    EXPECT_EQ(full.second, full.first);
    const auto half = heightOfTolerance(0.5);
    EXPECT_EQ(half.first, full.first);
    EXPECT_NEAR(half.second, full.first / 2.0, 1);
}

std::unique_ptr<CMeasurement> MsrRadius(int kind)
{
    auto m = std::make_unique<CMeasurement>();
    m->m_nKind = static_cast<WORD>(kind);
    const CDoublePoint pts[2] = {CDoublePoint(1000, 1000), CDoublePoint(100, 0)};
    m->SetPoints(pts, 2);
    m->m_ptPos = CDoublePoint(1050, 1000);
    m->m_Text.m_ptOrigin = m->m_ptPos;
    m->m_nMark = 5;
    m->m_dArrow = 40.0;
    m->m_bOuterArrow1 = m->m_bOuterArrow2 = -1;
    m->m_dChgVal = 0.0;
    m->m_nRadiusMode = 0;
    return m;
}

TEST_F(RendererMeasures, AOneSidedRadiusHasNoTerminatorAtItsCentre)
{
    KvRenderTestView view;
    for (int oneSided : {0, 1}) {
        auto m = MsrRadius(4);
        m->m_bNoCenterMark = oneSided;
        CEntityRenderer r(&view);
        CRecordingDC dc;
        r.DrawEntity(&dc, m.get());
        const auto e = dc.GetCalls("Ellipse");
        ASSERT_EQ(e.size(), oneSided ? 1u : 2u);
        // The remaining dot sits on the circle, at (1100, 1000).
        EXPECT_NEAR((e.back().Arg(0) + e.back().Arg(2)) / 2.0, 110.0, 1.0);
        // The radius keeps its per-end kinds of 255 from now on.
        EXPECT_EQ(m->m_bOuterArrow1, 255);
        EXPECT_EQ(m->m_bOuterArrow2, 255);
    }
}

TEST_F(RendererMeasures, ARadiusFollowsAPlacementScaleOnce)
{
    KvRenderTestView view;
    for (int kind : {3, 4}) {
        auto m = MsrRadius(kind);
        m->m_nMark = 0;
        CEntityRenderer r(&view);
        CRecordingDC dc;
        CDoublePoint offset, origin;
        r.DrawEntityTransformed(&dc, m.get(), &offset, 0.0, &origin, 2.0, &origin, -1);
        const auto s = MsrSegments(dc);
        ASSERT_EQ(s.size(), 1u) << kind;
        // Centre at (2000, 2000), radius 200: the line reaches 2200, not 2400.
        EXPECT_EQ(s[0].b.x, 220) << kind;
        EXPECT_EQ(s[0].a.x, kind == 3 ? 180 : 200) << kind;
    }
}

TEST_F(RendererMeasures, ExtensionLinesGoWhereTheTextSaysNoneAreNeeded)
{
    KvRenderTestView view;
    struct Case {
        const char* name;
        int offsetMode;
        CDoublePoint second, text;
        size_t segments;
    };
    for (const Case& c : {Case{"offset mode, text off the line", 1, {2000, 1000}, {1500, 1300}, 3},
                          Case{"offset mode, text on the line", 1, {2000, 1000}, {1500, 1000}, 1},
                          Case{"text between the heights", 0, {2000, 1400}, {1500, 1200}, 1},
                          Case{"text above both", 0, {2000, 1400}, {1500, 1600}, 3}}) {
        auto m = MsrHorizontal(1000);
        m->m_pPoints[1] = c.second;
        m->m_bFree = c.offsetMode;
        m->m_ptPos = c.text;
        CEntityRenderer r(&view);
        CRecordingDC dc;
        r.DrawEntity(&dc, m.get());
        const auto s = MsrSegments(dc);
        ASSERT_EQ(s.size(), c.segments) << c.name;
        if (c.offsetMode) {
            EXPECT_EQ(s.back().a.y, (2970 - static_cast<int>(c.text.y)) / 10) << c.name;
        }
    }
}

TEST_F(RendererMeasures, ARubberBandKeepsItsStyleAtScaleOneAndHidesItsValue)
{
    KvRenderTestView view;
    for (int keep : {0, 1}) {
        Settings().config.measkeepstyle = keep;
        auto m = MsrHorizontal(1000, 1);
        CEntityRenderer r(&view);
        CRecordingDC dc;
        dc.SetROP2(R2_XORPEN);
        CDoublePoint offset, origin;
        r.DrawEntityTransformed(&dc, m.get(), &offset, 0.0, &origin, 2.0, &origin, -1);
        const auto s = MsrSegments(dc);
        ASSERT_GE(s.size(), 3u);
        // Points at y 2000: the dimension line 200 (kept) or 400 above them.
        EXPECT_EQ(s[2].a.y, keep ? 77 : 57) << keep;
        // The wings keep 100 units (10 pixels) at scale 1, 200 otherwise.
        EXPECT_NEAR(s[3].Length(), keep ? 10.0 : 20.0, 1.0) << keep;
    }
}

TEST_F(RendererMeasures, AnAngleDimensionDrawsItsArcAndTerminatorsAtBothEnds)
{
    KvRenderTestView view;
    CMeasurement m;
    m.m_nKind = 6;
    m.m_ptCenter = CDoublePoint(2000, 1500);
    m.m_dRadius = 800.0;
    m.m_dStartAngle = 0.0;
    m.m_dSweepAngle = 1.5707963;
    m.m_dAmount = 50.0;
    m.m_nMark = 3;
    m.m_dArrow = 100.0;
    m.m_dChgVal = 0.0;
    CEntityRenderer r(&view);
    CRecordingDC dc;
    r.DrawEntity(&dc, &m);
    EXPECT_EQ(dc.GetCalls("Polygon").size(), 2u);
    // Two radial extension lines reach radius 850 on the x and y axes.
    const auto s = MsrSegments(dc);
    bool alongX = false, alongY = false;
    for (const MsrSegment& g : s) {
        alongX = alongX || (g.a.x == 200 && g.b.x == 285);
        alongY = alongY || (g.a.y == 147 && g.b.y == 62);
    }
    EXPECT_TRUE(alongX);
    EXPECT_TRUE(alongY);
}

TEST(DimensionTolerance, DeviationsBecomeOneOrTwoLines)
{
    struct Case {
        const wchar_t *upper, *lower;
        bool angle;
        const wchar_t* text;
        double raise;
    };
    for (const Case& c : {
             Case{L"", L"", false, L"", 0.0},
             Case{L"0.1", L"0.1", false, L"\x00B1" L"0.1", 0.6},
             Case{L"0.00", L"0.00", false, L"\x00B1" L"0", 0.6},
             Case{L"0.5", L"0.5", true, L"\x00B1" L"0.5\xFF9F", 0.6},
             Case{L"0.1", L"0.2", false, L"+0.1\r\n-0.2", 0.7},
             Case{L"10.1", L"0.2", false, L"+10.1\r\n- 0.2", 0.7},
             Case{L"0.1", L"10.2", false, L"+ 0.1\r\n-10.2", 0.7},
             Case{L"0.0", L"0.2", false, L"+0\r\n-0.2", 0.7},
             Case{L"0.2", L"0", false, L"+0.2\r\n-0", 0.7},
             Case{L"", L"0.3", false, L" \r\n-0.3", 0.7},
             Case{L"0.1", L"0.2", true, L"+0.1\xFF9F\r\n-0.2\xFF9F", 0.7},
         }) {
        CString out;
        EXPECT_DOUBLE_EQ(KvDimensionToleranceText(c.upper, c.lower, c.angle, out), c.raise) << c.text;
        EXPECT_STREQ(static_cast<const wchar_t*>(out), c.text);
    }
}

}  // namespace

namespace {

// An isometric dimension of two points at the given direction, the side
// point above, offset 200.
std::unique_ptr<CMeasurement> MsrIsometric(double degrees, int direction)
{
    auto m = MsrHorizontal(0);
    m->m_nKind = 0;
    m->m_bIsometric = 1;
    m->m_nIsoDirection = direction;
    const double r = degrees * M_PI / 180.0;
    const CDoublePoint pts[3] = {CDoublePoint(1000, 1000), CDoublePoint(1000 + 1000 * std::cos(r), 1000 + 1000 * std::sin(r)),
                                 CDoublePoint(1000, 1500)};
    m->SetPoints(pts, 3);
    return m;
}

}  // namespace

// Seven strokes (two extension lines, the dimension line, two wings at each
// end) slanted into the isometric plane; a direction that is not isometric
// draws no lines. An aligned dimension of the same points would draw three
// lines, square to them.
TEST_F(RendererMeasures, IsometricDimensionsDrawSlantedWithWingArrows)
{
    struct Case {
        double degrees;
        int direction;
        size_t strokes;
    };
    for (const Case& c : {Case{90, 0, 7}, Case{90, 1, 7}, Case{30, 0, 7}, Case{150, 1, 7}, Case{45, 0, 0}}) {
        SCOPED_TRACE(c.degrees);
        KvRenderTestView view;
        auto m = MsrIsometric(c.degrees, c.direction);
        CEntityRenderer r(&view);
        CRecordingDC dc;
        r.DrawEntity(&dc, m.get());
        const auto s = MsrSegments(dc);
        ASSERT_EQ(s.size(), c.strokes);
        if (c.strokes == 0)
            continue;
        // The extension lines are not square to the measured line, as an
        // aligned dimension's would be: they follow the isometric slant.
        const double along = c.degrees * M_PI / 180.0;
        for (int i = 0; i < 2; ++i) {
            const double dx = s[i].b.x - s[i].a.x, dy = -(s[i].b.y - s[i].a.y);
            EXPECT_GT(std::fabs(dx * std::cos(along) + dy * std::sin(along)) / s[i].Length(), 0.3);
        }
    }
    // The two directions of an upright one slant its extension lines opposite ways.
    auto slope = [&](int direction) {
        KvRenderTestView view;
        auto m = MsrIsometric(90, direction);
        CEntityRenderer r(&view);
        CRecordingDC dc;
        r.DrawEntity(&dc, m.get());
        const auto s = MsrSegments(dc);
        return s.empty() ? 0 : (s[0].b.y - s[0].a.y) * (s[0].b.x - s[0].a.x);
    };
    EXPECT_LT(slope(0) * slope(1), 0);
}
