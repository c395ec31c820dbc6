// Previews of temporary entities: the circuit-grid row range, the new
// connect line leg by leg, the new leader and moved leaders, the flow
// outline. Nothing of what they preview is changed.

#include "commands/tests/BandTestKit.h"

#include "common/PageGrid.h"
#include "outside/entcore/Arrow.h"
#include "outside/entcore/Text.h"
#include "outside/flatten/PageInfo.h"
#include "settings/AppSettingValues.h"

#include <gtest/gtest.h>

namespace {

// A page of 10 rows of 5 columns, pitch 20 by 10, starting at world y 250.
CPageInfo GridPage(WORD layout = 0, WORD leftRows = 0)
{
    CPageInfo page;
    page.pageKind = 1;
    int size[2];
    GetPaperSize(page.paperKind, size);
    page.gridOriginX = 50;
    page.gridOriginY = size[1] - 250;
    page.rowCount = 10;
    page.columnCount = 5;
    page.rowPitch = 20;
    page.columnPitch = 10;
    page.gridLayout = layout;
    page.leftRows = leftRows;
    page.rightOffset = 100;
    return page;
}

// Answers the connection query: a line lies only at (100, 100).
class CConnectionView : public CBandTestView {
public:
    LRESULT WindowProc(UINT message, WPARAM w, LPARAM l) override
    {
        if (message == 33298) {
            const auto* at = reinterpret_cast<const CDoublePoint*>(w);
            return at != nullptr && *at == CDoublePoint(100, 100) ? 1 : -1;
        }
        return CBandTestView::WindowProc(message, w, l);
    }
};

CArrow* Leader(CDoublePoint start, std::vector<CDoublePoint> vertices)
{
    auto* a = new CArrow;
    a->m_ptStart = start;
    a->m_nCount = static_cast<WORD>(vertices.size());
    a->m_pPoints = new CDoublePoint[vertices.size()];
    std::copy(vertices.begin(), vertices.end(), a->m_pPoints);
    a->m_Text.m_ptOrigin = vertices.back();
    return a;
}

}  // namespace

TEST(RubberBandEntities, GridRowRangeFillsTheRowsBetweenTheTwoPoints)
{
    CommandResourceScope resources;
    CBandTestView view;
    struct Case {
        const char* what;
        WORD layout, leftRows;
        CDoublePoint first, pointer;
        size_t fills;
    };
    const Case cases[] = {
        {"rows 1 to 4", 0, 0, {60, 225}, {70, 165}, 1},
        {"pointer above the first", 0, 0, {70, 165}, {60, 225}, 1},
        {"pointer outside the grid", 0, 0, {60, 225}, {380, 20}, 0},
        {"two columns across the split row", 2, 5, {60, 225}, {160, 225}, 2},
        {"two columns on one side", 2, 5, {60, 225}, {60, 185}, 1},
    };
    for (const Case& c : cases) {
        CPageInfo page = GridPage(c.layout, c.leftRows);
        CRubberBand band(64, BandClientOf(c.first), nullptr, &view);
        band.m_pPageInfo = &page;
        band.m_ptWorld[0] = c.first;
        band.m_ptWorld[1] = c.pointer;
        CRecordingDC dc;
        band.Draw(&dc, BandClientOf(c.pointer));
        const std::vector<GdiCall> fills = BandCalls(dc, "PatBlt");
        ASSERT_EQ(fills.size(), c.fills) << c.what;
        for (const GdiCall& f : fills)
            EXPECT_EQ(static_cast<DWORD>(f.Arg(4)), PATINVERT) << c.what;
    }
    // Rows 1 to 4 of five columns: 50 wide (with half a pitch each side), 80 high.
    CPageInfo page = GridPage();
    CRubberBand band(64, BandClientOf({60, 225}), nullptr, &view);
    band.m_pPageInfo = &page;
    band.m_ptWorld[0] = CDoublePoint(60, 225);
    band.m_ptWorld[1] = CDoublePoint(70, 165);
    CRecordingDC dc;
    band.Draw(&dc, BandClientOf({70, 165}));
    const std::vector<GdiCall> fills = BandCalls(dc, "PatBlt");
    ASSERT_EQ(fills.size(), 1u);
    EXPECT_EQ(fills[0].Arg(2), 50);
    EXPECT_EQ(fills[0].Arg(3), 80);
}

TEST(RubberBandEntities, NewConnectLineDrawsItsLegsAndTheLegToThePointerOnlyWithLength)
{
    CommandResourceScope resources;
    CConnectionView view;
    auto draw = [&](CDoublePoint pointer) {
        CRubberBand band(66, BandClientOf({100, 100}), nullptr, &view);
        band.m_ptWorld[0] = CDoublePoint(100, 100);
        band.m_ptWorld[1] = CDoublePoint(200, 104);  // mostly horizontal: made level
        band.m_nCount = 2;
        band.m_ptWorld[2] = pointer;
        CRecordingDC dc;
        band.Draw(&dc, BandClientOf(pointer));
        return BandSegments(dc);
    };
    const std::vector<KvBandSegment> fixedOnly = draw({200, 104});
    ASSERT_FALSE(fixedOnly.empty());
    // The first leg runs level at the start's height.
    for (const KvBandSegment& s : fixedOnly)
        EXPECT_EQ(s.a.y, s.b.y);
    // A pointer below the last point adds a vertical leg.
    const std::vector<KvBandSegment> withLeg = draw({205, 180});
    EXPECT_GT(withLeg.size(), fixedOnly.size());
    bool vertical = false;
    for (const KvBandSegment& s : withLeg)
        vertical = vertical || (s.a.x == s.b.x && s.a.y != s.b.y);
    EXPECT_TRUE(vertical);
}

TEST(RubberBandEntities, LeadersArePreviewedOnCopies)
{
    CommandResourceScope resources;
    CBandTestView view;
    // A new leader through the fixed points to the pointer.
    {
        CRubberBand band(67, BandClientOf({50, 50}), nullptr, &view);
        band.m_ptWorld[0] = CDoublePoint(50, 50);
        band.m_nCount = 1;
        band.m_ptWorld[1] = CDoublePoint(150, 120);
        CRecordingDC dc;
        band.Draw(&dc, BandClientOf({150, 120}));
        EXPECT_FALSE(BandSegments(dc).empty());
    }
    // Moving the ends of two leaders: the pointer keeps to one axis, the
    // leaders stay where they are.
    CObList leaders;
    leaders.AddTail(Leader({20, 20}, {{60, 80}}));
    leaders.AddTail(Leader({20, 40}, {{60, 90}}));
    CRubberBand band(70, BandClientOf({60, 80}), nullptr, &view);
    band.m_pEntities = &leaders;
    band.m_nArrowEdit = 0;
    band.m_ptWorld[1] = CDoublePoint(140, 130);
    CRecordingDC dc;
    band.Draw(&dc, BandClientOf({140, 130}));
    EXPECT_FALSE(BandSegments(dc).empty());
    EXPECT_EQ(band.m_ptWorld[1], CDoublePoint(140, 90));
    EXPECT_EQ(static_cast<CArrow*>(leaders.GetHead())->m_pPoints[0], CDoublePoint(60, 80));
    while (!leaders.IsEmpty())
        delete static_cast<CArrow*>(leaders.RemoveHead());
}

TEST(RubberBandEntities, FlowOutlineFollowsThePointer)
{
    CommandResourceScope resources;
    CBandTestView view;
    CRubberBand band(44, BandClientOf({50, 50}), nullptr, &view);
    CRecordingDC dc;
    band.Draw(&dc, BandClientOf({250, 150}));
    const std::vector<KvBandSegment> outline = BandSegments(dc);
    ASSERT_GE(outline.size(), 3u);
    // A closed outline.
    EXPECT_EQ(outline.front().a, outline.back().b);
}

TEST(RubberBandEntities, TheTextBeingPlacedFollowsThePointer)
{
    CommandResourceScope resources;
    CBandTestView view;
    CRubberBand band(45, BandClientOf({50, 50}), nullptr, &view);
    CRecordingDC none;
    band.Draw(&none, BandClientOf({100, 100}));
    EXPECT_TRUE(none.GetCalls().empty() || BandSegments(none).empty());

    band.m_pText = new CText;
    band.m_pText->SetText(L"MC1");
    band.m_pText->m_dHeight = 20;
    auto drawnAt = [&](CDoublePoint pointer) {
        CRecordingDC dc;
        band.Draw(&dc, BandClientOf(pointer));
        return dc.GetCalls().size();
    };
    EXPECT_GT(drawnAt({100, 100}), 0u);
    // The text itself stays about the origin.
    EXPECT_EQ(band.m_pText->m_ptOrigin, CDoublePoint(0, 0));
}

// The new leader is shown with the leaders' fixed attributes, as the
// leader command will make it: a wide pen of the preset shows wide.
TEST(RubberBandEntities, NewLeaderTakesTheLeadersFixedAttributes)
{
    CommandResourceScope resources;
    KvBandSettingsScope settings;
    // Pen widths in pixels as they are set.
    TheProgramSettings().disp.penwidthDisable = 0;
    TheProgramSettings().disp.penwidthCompensation = 0;
    CBandTestView view;
    const DssAttribute saved = TheAppSettingValues().dssAtt[2];
    auto inked = [&](int enable) {
        TheAppSettingValues().dssAtt[2] = DssAttribute{enable, 0, 0, 0, 6, 0, 0};
        CRubberBand band(67, BandClientOf({60, 150}), nullptr, &view);
        band.m_ptWorld[0] = CDoublePoint(60, 150);
        band.m_nCount = 1;
        band.m_ptWorld[1] = CDoublePoint(300, 150);
        KvBandRaster raster(true);
        const std::vector<DWORD> before = raster.Pixels();
        band.Draw(&raster.dc, BandClientOf({300, 150}));
        const std::vector<DWORD> after = raster.Pixels();
        band.Draw(&raster.dc, BandClientOf({300, 150}));
        EXPECT_EQ(raster.Pixels(), before) << "drawn twice, gone";
        int n = 0;
        for (size_t i = 0; i < after.size(); ++i)
            n += after[i] != before[i] ? 1 : 0;
        return n;
    };
    const int plain = inked(0);
    const int preset = inked(1);
    TheAppSettingValues().dssAtt[2] = saved;
    EXPECT_GT(plain, 0);
    EXPECT_GT(preset, plain + 240) << "the preset's pen is wider along the whole leader";
}

// One leader's moved point keeps to the level or the upright through the
// point before it; a pointer on the diagonal goes to the upright.
TEST(RubberBandEntities, OneLeadersStraightenedPointGoesUprightOnATie)
{
    CommandResourceScope resources;
    CBandTestView view;
    struct Case {
        CDoublePoint pointer, expected;
    };
    const Case cases[] = {
        {{160, 120}, {160, 100}},   // runs more than it rises: level
        {{120, 160}, {100, 160}},   // rises more: upright
        {{150, 150}, {100, 150}},   // the diagonal: upright
    };
    for (const Case& c : cases) {
        CObList leaders;
        leaders.AddTail(Leader({100, 100}, {{200, 40}}));
        CRubberBand band(70, BandClientOf({100, 100}), nullptr, &view);
        band.m_pEntities = &leaders;
        band.m_nArrowEdit = 1;
        band.m_bOrtho = 1;
        band.m_ptWorld[0] = CDoublePoint(100, 100);
        band.m_nCount = 1;
        band.m_ptWorld[1] = c.pointer;
        CRecordingDC dc;
        band.Draw(&dc, BandClientOf(c.pointer));
        EXPECT_EQ(band.m_ptWorld[1], c.expected) << c.pointer.x << "," << c.pointer.y;
        EXPECT_EQ(static_cast<CArrow*>(leaders.GetHead())->m_ptStart, CDoublePoint(100, 100)) << "the copy moves";
        delete static_cast<CArrow*>(leaders.RemoveHead());
    }
}
