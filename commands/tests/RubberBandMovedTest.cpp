// The moved selection's preview: its outline (turning in whole degrees
// only), the straightened pointer, and the hidden mirror form.

#include "commands/tests/BandTestKit.h"

#include "document/DataContainer.h"
#include "outside/entcore/Arc.h"
#include "outside/entcore/Circle.h"
#include "outside/entcore/ElecLine.h"
#include "outside/entcore/Line.h"
#include "outside/entcore/MovePen.h"
#include "outside/entcore/PlLine.h"
#include "outside/entcore/Text.h"
#include "outside/flatten/PageInfo.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Exercises mode 46, the band that previews a selection while it is dragged. The band gets a list
// of entities, the base point in m_ptWorld[0] and a count of 1; Draw then compares the pointer
// with the base and moves, turns, mirrors or slides the picture. With params.expressionrect at 1
// the picture is an outline of four segments, with 0 it is the entities themselves. The band only
// points to the list, so the tests create the entities and delete them after use. Expected places
// are written in world coordinates and converted by BandClientOf.
CCircle* BandCircle(CDoublePoint centre, double r)
{
    auto* c = new CCircle;
    c->m_nType = ENTITY_CIRCLE;
    c->m_ptCenter = centre;
    c->m_dRadius = r;
    c->m_dRadius2 = r;
    return c;
}

// The view and the list stand before the band because members are built in that order and the band
// holds pointers to both. For the same reason the fixture must not be copied: the copy's band
// would still point into the first one.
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
        // CObList holds bare pointers and does not delete what they point to, so the circle has to
        // be freed here.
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
        // The pointer is (50, 30) from the base, and the circle's extent of 80 to 120 in both
        // directions becomes 130 to 170 by 110 to 150. The first segment is the lower edge.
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
        // The pointer is 100 across and 60 up from the base, and atan(0.6) is 30.96 degrees.
        // m_dRotation keeps that value while the picture uses 30. When turning, the outline stays
        // about the base and does not travel with the pointer.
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
    // 80 across against 20 up makes the move horizontal, so the pointer counts as (180, 100). The
    // base line is drawn first, which shifts the outline's segments to indices 1 to 4.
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
    // Track would normally set m_bVisible. Here nothing reaches the device, not even the base
    // line, so the flag must stay 0 or a later erase would draw a picture that was never there.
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
    // The axis stands halfway between base and pointer, at right angles to their connection, so x
    // becomes 300 - x: corner (80, 80) goes to (220, 80). The first segment joins the images of
    // the last and the first corner.
    m.band.Draw(&shown, BandClientOf({200, 100}));   // axis x = 150
    const std::vector<KvBandSegment> s = BandSegments(shown);
    ASSERT_EQ(s.size(), 4u);
    EXPECT_EQ(s[0].a, BandClientOf({220, 120}));
    EXPECT_EQ(s[0].b, BandClientOf({220, 80}));
}

// The band's view with a page of its own, every layer shown.
class CMovedDragView : public CBandTestView {
public:
    CMovedDragView() { m_page.m_pList = new CEntityList(10); }
    // The getters are const but hand out pointers for writing, so the const is cast away. The page
    // and its record are members and live as long as the view.
    CDataContainer* GetRenderPage() const override { return const_cast<CDataContainer*>(&m_page); }
    CPageInfo* GetRenderPageRecord() const override { return const_cast<CPageInfo*>(&m_record); }

    CDataContainer m_page;
    CPageInfo m_record;
};

// The dragged entities themselves, of every kind the select command moves,
// in the exclusive-or colour on a page of colours: each kind shows, and a
// drag step (erase at the last point, draw at the next) followed by the last
// erase gives the page back byte for byte.
TEST(RubberBandMoved, EveryKindOfEntityXorsAwayStepByStep)
{
    CommandResourceScope resources;
    KvBandSettingsScope settings;
    TheProgramSettings().params.expressionrect = 0;
    CMovedDragView view;
    CObList all;
    struct Kind {
        const char* name;
        CObList entities;
    } kinds[6];
    const char* const names[6] = {"wire run", "circle", "arc", "text", "polyline", "connect line"};
    for (int i = 0; i < 6; ++i)
        kinds[i].name = names[i];
    {
        auto* pen = new CMovePen(CDoublePoint(40, 200));
        kinds[0].entities.AddTail(pen);
        CEntity* previous = pen;
        for (const CDoublePoint& p : {CDoublePoint(120, 200), CDoublePoint(120, 140), CDoublePoint(40, 140)}) {
            auto* l = new CLine(p);
            // A line is given just its end point; the link to its predecessor supplies the start,
            // so the run must be chained in drawing order from the pen on.
            l->m_pStart = previous;
            kinds[0].entities.AddTail(l);
            previous = l;
        }
        kinds[1].entities.AddTail(BandCircle({170, 170}, 25));
        auto* arc = new CArc;
        arc->m_ptCenter = CDoublePoint(80, 90);
        arc->m_dRadius = arc->m_dRadius2 = 30;
        arc->m_dSweepAngle = 2.0;
        kinds[2].entities.AddTail(arc);
        auto* text = new CText;
        text->m_ptOrigin = CDoublePoint(150, 100);
        text->m_Text = L"MC12";
        text->m_dHeight = 12;
        kinds[3].entities.AddTail(text);
        auto* poly = new CPlLine;
        poly->m_ptStart = CDoublePoint(40, 40);
        poly->m_nCount = 3;
        poly->m_pPoints = new CDoublePoint[3]{{80, 60}, {120, 40}, {160, 60}};
        kinds[4].entities.AddTail(poly);
        auto* wire = new CElecLine;
        wire->m_ptStart = CDoublePoint(220, 40);
        wire->m_ptEnd = CDoublePoint(220, 220);
        wire->m_bConnectStart = wire->m_bConnectEnd = 1;
        wire->m_nEndFlagStart = wire->m_nEndFlagEnd = 1;
        kinds[5].entities.AddTail(wire);
    }
    for (Kind& k : kinds) {
        for (POSITION pos = k.entities.GetHeadPosition(); pos;)
            all.AddTail(k.entities.GetNext(pos));
    }
    auto step = [&](CObList& entities, const char* name) {
        SCOPED_TRACE(name);
        KvBandRaster raster;
        CRubberBand band(46, BandClientOf({100, 100}), nullptr, &view);
        band.m_pEntities = &entities;
        band.m_ptWorld[0] = CDoublePoint(100, 100);
        band.m_nCount = 1;
        const std::vector<DWORD> before = raster.Pixels();
        band.Draw(&raster.dc, BandClientOf({130, 110}));
        EXPECT_NE(raster.Pixels(), before) << "the dragged entities show";
        // Two drawings at (130, 110) and two at (137, 103) cancel in pairs under exclusive-or. A
        // kind that drew differently the second time would leave pixels behind.
        band.Draw(&raster.dc, BandClientOf({130, 110}));
        band.Draw(&raster.dc, BandClientOf({137, 103}));
        band.Draw(&raster.dc, BandClientOf({137, 103}));
        EXPECT_EQ(raster.Pixels(), before);
    };
    for (Kind& k : kinds)
        step(k.entities, k.name);
    step(all, "all kinds together");
    // This list shares its pointers with the six lists above, so it is emptied without deleting;
    // the loop below frees each entity once.
    all.RemoveAll();
    for (Kind& k : kinds) {
        while (!k.entities.IsEmpty())
            delete static_cast<CEntity*>(k.entities.RemoveHead());
    }
}

// The slid outline is only moved: the drag's scale and turn, which the
// view gives every moved selection, do not apply to a slide.
TEST(RubberBandMoved, SlidOutlineIsMovedOnlyAcrossTheCutEdge)
{
    CommandResourceScope resources;
    KvBandSettingsScope settings;
    TheProgramSettings().params.expressionrect = 1;
    MovedBand m;
    m.band.m_bSlide = 1;
    m.band.m_dSlideAngle = 3.14159265358979323846 / 2.0;   // the cut edge upright through (100, 100)
    // A scale and a turn that would show: applied, the scale would make the outline 80 wide
    // instead of 40.
    m.band.m_dScale = 2.0;
    m.band.m_dRotation = 30.0;
    CRecordingDC dc;
    m.band.Draw(&dc, BandClientOf({150, 130}));   // across the edge by 50
    const std::vector<KvBandSegment> s = BandSegments(dc);
    ASSERT_EQ(s.size(), 4u);
    EXPECT_EQ(s[0].a, BandClientOf({130, 80}));
    EXPECT_EQ(s[0].b, BandClientOf({170, 80}));
    EXPECT_EQ(s[1].b, BandClientOf({170, 120}));
    EXPECT_EQ(s[2].b, BandClientOf({130, 120}));
    EXPECT_DOUBLE_EQ(m.band.m_dSlideDirection, 0.0) << "the pointer lies right of the edge";
}

// The outline is the extent the program measures for the entities (a
// library symbol by its definition), not the union of what each entity
// knows of itself.
TEST(RubberBandMoved, OutlineIsTheExtentTheProgramMeasures)
{
    struct ExtentHost : CCommandHost {
        CDoubleRect GetEntitiesExtent(CView*, CObList* list) override
        {
            asked = list;
            // Deliberately unlike the circle's own 80 to 120, so the outline shows which source
            // was used.
            return CDoubleRect(60, 90, 140, 150);
        }
        CObList* asked = nullptr;
    } host;
    CommandResourceScope resources;
    KvBandSettingsScope settings;
    TheProgramSettings().params.expressionrect = 1;
    KvSetCommandHost(&host);
    MovedBand m;
    CRecordingDC dc;
    m.band.Draw(&dc, BandClientOf({110, 100}));   // moved 10 to the right
    // The host is a local object registered globally. It is taken out before the first ASSERT,
    // which could leave the test early and keep a pointer to a dead object.
    KvSetCommandHost(nullptr);
    EXPECT_EQ(host.asked, &m.entities);
    const std::vector<KvBandSegment> s = BandSegments(dc);
    ASSERT_EQ(s.size(), 4u);
    EXPECT_EQ(s[0].a, BandClientOf({70, 90}));
    EXPECT_EQ(s[1].b, BandClientOf({150, 150}));
}
