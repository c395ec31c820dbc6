// The moved selection's preview: its outline (turning in whole degrees
// only), the straightened pointer, and the hidden mirror form.

#include "commands/tests/BandTestKit.h"

#include "outside/entcore/Circle.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

CCircle* BandCircle(CDoublePoint centre, double r)
{
    auto* c = new CCircle;
    c->m_nType = ENTITY_CIRCLE;
    c->m_ptCenter = centre;
    c->m_dRadius = r;
    c->m_dRadius2 = r;
    return c;
}

struct MovedBand {
    CBandTestView view;
    CObList entities;
    CRubberBand band{46, BandClientOf({100, 100}), nullptr, &view};
    MovedBand()
    {
        entities.AddTail(BandCircle({100, 100}, 20));
        band.m_pEntities = &entities;
        band.m_ptWorld[0] = CDoublePoint(100, 100);
        band.m_nCount = 1;
    }
    ~MovedBand()
    {
        while (!entities.IsEmpty()) {
            delete static_cast<CEntity*>(entities.RemoveHead());
        }
    }
};

}  // namespace

TEST(RubberBandMoved, OutlineMovesWithThePointerAndTurnsInWholeDegrees)
{
    CommandResourceScope resources;
    KvBandSettingsScope settings;
    TheProgramSettings().params.expressionrect = 1;
    MovedBand m;
    {
        CRecordingDC dc;
        m.band.Draw(&dc, BandClientOf({150, 130}));
        const std::vector<KvBandSegment> s = BandSegments(dc);
        ASSERT_EQ(s.size(), 4u);
        EXPECT_EQ(s[0].a, BandClientOf({130, 110}));
        EXPECT_EQ(s[0].b, BandClientOf({170, 110}));
        EXPECT_EQ(s[2].a, BandClientOf({170, 150}));
    }
    {
        // Turned 30.96 degrees about the base: drawn at 30.
        m.band.m_bRotate = 1;
        m.band.m_dStartRotation = 0.0;
        CRecordingDC dc;
        m.band.Draw(&dc, BandClientOf({200, 160}));
        EXPECT_NEAR(m.band.m_dRotation, 30.96, 0.01);
        const std::vector<KvBandSegment> s = BandSegments(dc);
        ASSERT_EQ(s.size(), 4u);
        CDoublePoint corner(80, 80);
        corner.Rotate(30, CDoublePoint(100, 100));
        const CPoint expected = BandClientOf(corner);
        EXPECT_LE(std::abs(s[0].a.x - expected.x), 1);
        EXPECT_LE(std::abs(s[0].a.y - expected.y), 1);
    }
}

TEST(RubberBandMoved, BaseLineFollowsTheStraightenedPointer)
{
    CommandResourceScope resources;
    KvBandSettingsScope settings;
    TheProgramSettings().params.expressionrect = 1;
    MovedBand m;
    m.band.m_bBaseLine = 1;
    m.band.m_bOrtho = 1;
    CRecordingDC dc;
    m.band.Draw(&dc, BandClientOf({180, 120}));
    const std::vector<KvBandSegment> s = BandSegments(dc);
    ASSERT_EQ(s.size(), 5u);
    EXPECT_EQ(s[0].a, BandClientOf({100, 100}));
    EXPECT_EQ(s[0].b, BandClientOf({180, 100}));
    EXPECT_EQ(s[1].a, BandClientOf({160, 80}));   // moved along x only
}

TEST(RubberBandMoved, HiddenMirrorShowsNothingAndIsNotVisible)
{
    CommandResourceScope resources;
    KvBandSettingsScope settings;
    MovedBand m;
    m.band.m_bMirror = 1;
    m.band.m_bHidden = 1;
    m.band.m_bBaseLine = 1;
    CRecordingDC dc;
    m.band.Track(&dc, BandClientOf({160, 140}), CDoublePoint(160, 140));
    EXPECT_TRUE(BandSegments(dc).empty());
    EXPECT_EQ(m.band.m_bVisible, 0);

    // Shown again, the outline is the mirror image of the recorded corners.
    TheProgramSettings().params.expressionrect = 1;
    m.band.m_bHidden = 0;
    m.band.m_bBaseLine = 0;
    m.band.m_ptMirrorCorner[0] = CDoublePoint(80, 80);
    m.band.m_ptMirrorCorner[1] = CDoublePoint(120, 80);
    m.band.m_ptMirrorCorner[2] = CDoublePoint(120, 120);
    m.band.m_ptMirrorCorner[3] = CDoublePoint(80, 120);
    CRecordingDC shown;
    m.band.Draw(&shown, BandClientOf({200, 100}));   // axis x = 150
    const std::vector<KvBandSegment> s = BandSegments(shown);
    ASSERT_EQ(s.size(), 4u);
    EXPECT_EQ(s[0].a, BandClientOf({220, 120}));
    EXPECT_EQ(s[0].b, BandClientOf({220, 80}));
}
