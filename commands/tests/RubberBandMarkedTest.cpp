// Dimensions over marked points: the level snapped to whole dimension
// heights from the nearest point, nothing between the points, the single
// line with its direction arrow and the stacked lines.

#include "commands/tests/BandTestKit.h"

#include "outside/entcore/Entity.h"

#include <gtest/gtest.h>

namespace {

struct MarkedBand {
    KvBandSettingsScope settings;
    double height = CEntity::GetCurrentMMHeight();
    double over = CEntity::GetCurrentMMAmount();
    CBandTestView view;
    CDoublePoint marks[3] = {{50, 50}, {150, 70}, {250, 60}};
    CRubberBand band{42, BandClientOf({50, 50}), nullptr, &view};
    MarkedBand()
    {
        CEntity::SetCurrentMMHeight(100);
        CEntity::SetCurrentMMAmount(10);
        TheProgramSettings().dimension.xspStandardPitch = 50;
        band.m_pMarkPoints = marks;
        band.m_nMarkCount = 3;
    }
    ~MarkedBand()
    {
        CEntity::SetCurrentMMHeight(height);
        CEntity::SetCurrentMMAmount(over);
    }
};

}  // namespace

TEST(RubberBandMarked, OneLineAtWholeHeightsFromTheNearestPoint)
{
    CommandResourceScope resources;
    MarkedBand m;
    {
        CRecordingDC dc;
        m.band.Draw(&dc, BandClientOf({120, 200}));   // 130 above the nearest: one height
        const std::vector<KvBandSegment> s = BandSegments(dc);
        ASSERT_EQ(s.size(), 4u);
        EXPECT_DOUBLE_EQ(m.band.m_dOffset, 100.0);
        EXPECT_EQ(s[0].a, BandClientOf({50, 50}));
        EXPECT_EQ(s[0].b, BandClientOf({50, 180}));   // passes the line by the overshoot
        EXPECT_EQ(s[3].a, BandClientOf({50, 170}));
        EXPECT_EQ(s[3].b, BandClientOf({250, 170}));
    }
    {
        CRecordingDC dc;
        m.band.Draw(&dc, BandClientOf({120, 60}));   // between the points
        EXPECT_TRUE(BandSegments(dc).empty());
    }
    {
        m.band.m_nLayout = 3;
        CRecordingDC dc;
        m.band.Draw(&dc, BandClientOf({120, 200}));
        const std::vector<KvBandSegment> s = BandSegments(dc);
        ASSERT_EQ(s.size(), 7u);
        EXPECT_EQ(s[4].a, BandClientOf({100, 190}));
        EXPECT_EQ(s[4].b, BandClientOf({200, 190}));
        EXPECT_EQ(s[5].b, BandClientOf({200, 190}));   // the arrow points right
    }
}

TEST(RubberBandMarked, StackedLinesStepByThePitch)
{
    CommandResourceScope resources;
    MarkedBand m;
    m.band.m_nLayout = 1;
    CRecordingDC dc;
    m.band.Draw(&dc, BandClientOf({120, 200}));
    const std::vector<KvBandSegment> s = BandSegments(dc);
    ASSERT_EQ(s.size(), 5u);
    EXPECT_EQ(s[0].b, BandClientOf({50, 230}));    // the base: (n - 2) pitches and the overshoot
    EXPECT_EQ(s[2].a, BandClientOf({150, 170}));   // first stacked line at the level
    EXPECT_EQ(s[2].b, BandClientOf({50, 170}));
    EXPECT_EQ(s[4].a, BandClientOf({250, 220}));   // the next one a pitch further
    EXPECT_EQ(s[4].b, BandClientOf({50, 220}));
}
