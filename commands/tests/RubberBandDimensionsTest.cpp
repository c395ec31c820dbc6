// The dimension previews: the linear dimension being placed, the height
// preview that shows all or nothing, the edit previews drawn as the edit
// will leave them, and the series dimension's height kept between drawings.

#include "commands/tests/BandTestKit.h"

#include "commands/DimensionCore.h"
#include "common/MeasureGripEdit.h"
#include "outside/entcore/Measurement.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// The caller owns the returned measurement. The dimension line lies h above the higher of the two
// points, so (50, 50), (250, 50) and 40 give a middle of (150, 90). The text origin sits 10 above
// that, and the text is always "100", whatever the distance between the points.
CMeasurement* BandHorizontal(CDoublePoint a, CDoublePoint b, double h)
{
    auto* m = new CMeasurement;
    m->m_nType = ENTITY_MEASUREMENT;
    m->m_nKind = 1;
    m->m_nPointCount = 2;
    m->m_pPoints = new CDoublePoint[2]{a, b};
    m->m_dHeight = h;
    m->m_ptMid = CDoublePoint((a.x + b.x) / 2, std::max(a.y, b.y) + h);
    m->m_ptPos = m->m_ptMid;
    m->m_Text.m_ptOrigin = CDoublePoint(m->m_ptMid.x, m->m_ptMid.y + 10);
    m->m_Text.SetText(L"100");
    m->m_Text.m_dHeight = 10;
    return m;
}

// The member initialisers copy the old state and height before the constructor body runs, which is
// what lets the destructor put them back. The settings member comes first, so it is built before
// linkscalevalue is changed and destroyed last.
struct DimensionBandScope {
    KvBandSettingsScope settings;
    LinearDimensionState state = TheLinearDimensionState();
    double height = CEntity::GetCurrentMMHeight();
    DimensionBandScope()
    {
        CEntity::SetCurrentMMHeight(100);
        TheProgramSettings().dimension.linkscalevalue = 0;
    }
    ~DimensionBandScope()
    {
        TheLinearDimensionState() = state;
        CEntity::SetCurrentMMHeight(height);
    }
};

}  // namespace

// One band is drawn three times, and what a block sets on it carries over to the next.
TEST(RubberBandDimensions, LinearDimensionDrawsItsThreeLinesOrNothing)
{
    CommandResourceScope resources;
    DimensionBandScope scope;
    CBandTestView view;
    CRubberBand band(37, BandClientOf({50, 50}), nullptr, &view);
    band.m_ptWorld[0] = CDoublePoint(50, 50);
    band.m_ptWorld[1] = CDoublePoint(250, 50);
    band.m_nCount = 2;
    TheLinearDimensionState().mode = 1;
    {
        // Each block records into its own DC, so the segment count covers a single drawing.
        CRecordingDC dc;
        band.Draw(&dc, BandClientOf({150, 190}));   // 140 above: one pitch
        const std::vector<KvBandSegment> s = BandSegments(dc);
        // A failed count ends the test here, before s[2] is read past the end.
        ASSERT_EQ(s.size(), 3u);
        EXPECT_EQ(s[2].a, BandClientOf({50, 150}));
        EXPECT_EQ(s[2].b, BandClientOf({250, 150}));
        // The pointer is 140 above the points, but the offset comes down to 100, which puts the
        // dimension line at y 150.
        EXPECT_DOUBLE_EQ(band.m_dOffset, 100.0);
    }
    {
        // With the pitch off, the offset is the full 140 and the line runs through the pointer at
        // y 190.
        band.m_bNoPitch = 1;
        CRecordingDC dc;
        band.Draw(&dc, BandClientOf({150, 190}));
        const std::vector<KvBandSegment> s = BandSegments(dc);
        ASSERT_EQ(s.size(), 3u);
        EXPECT_EQ(s[2].a, BandClientOf({50, 190}));
        EXPECT_DOUBLE_EQ(band.m_dOffset, 140.0);
    }
    {
        // Between the points across the axis: refused, nothing drawn.
        band.m_ptWorld[1] = CDoublePoint(250, 250);
        CRecordingDC dc;
        band.Draw(&dc, BandClientOf({150, 150}));
        EXPECT_TRUE(BandSegments(dc).empty());
    }
}

// The dimension lines start at y 70 and y 120, over points at y 50 and y 100, so one pointer
// height can suit the first dimension and not the second.
TEST(RubberBandDimensions, HeightPreviewShowsAllOrNothingAndUndoesItself)
{
    CommandResourceScope resources;
    DimensionBandScope scope;
    CBandTestView view;
    CObList dims;
    dims.AddTail(BandHorizontal({20, 50}, {120, 50}, 20));
    dims.AddTail(BandHorizontal({200, 100}, {300, 100}, 20));
    CRubberBand band(52, BandClientOf({20, 70}), nullptr, &view);
    band.m_pEntities = &dims;

    KvBandRaster raster;
    const std::vector<DWORD> before = raster.Pixels();
    // At y 80 the pointer is over the first dimension's points but under the second's, and the
    // first is not drawn alone either.
    band.Draw(&raster.dc, BandClientOf({150, 80}));   // below the second one's line and above its points
    EXPECT_EQ(raster.Pixels(), before);

    band.Draw(&raster.dc, BandClientOf({150, 200}));
    raster.Keep("dimension-heights");
    const std::vector<DWORD> shown = raster.Pixels();
    EXPECT_NE(shown, before);
    // Drawing again at the same pointer position takes the preview off, so every pixel must match
    // the raster from before.
    band.Draw(&raster.dc, BandClientOf({150, 200}));
    EXPECT_EQ(raster.Pixels(), before);
    // The entities of the selection are left as they were.
    EXPECT_DOUBLE_EQ(static_cast<CMeasurement*>(dims.GetHead())->m_ptMid.y, 70.0);
    // CObList holds bare pointers and deletes nothing, so the test frees each measurement as it
    // takes it out.
    while (!dims.IsEmpty()) {
        delete static_cast<CMeasurement*>(dims.RemoveHead());
    }
}

TEST(RubberBandDimensions, EditPreviewsDrawOnlyWhatTheEditWouldDo)
{
    CommandResourceScope resources;
    DimensionBandScope scope;
    CBandTestView view;
    CMeasurement* d = BandHorizontal({50, 50}, {250, 50}, 40);
    CObList one;
    one.AddTail(d);
    // The dimension under edit spans x 50 to 250 with its line at y 90. The refused and accepted
    // pointers lie on either side of the limit for each mode.
    const struct { int mode; CDoublePoint refused, accepted; } cases[] = {
        {50, {250, 120}, {20, 120}},    // length: no length left at the other point
        {51, {20, 140}, {20, 30}},      // extension: beyond the dimension line
        {71, {280, 120}, {150, 60}},    // split: outside the span
    };
    for (const auto& c : cases) {
        CRubberBand band(c.mode, BandClientOf({50, 90}), nullptr, &view);
        band.m_pEntities = &one;
        // Mode 71 is given a duplicate as its work entity, so the split has a second measurement
        // to work on besides the one in the list.
        if (c.mode == 71) {
            band.m_pWorkEntity = d->Duplicate();
        }
        CRecordingDC refused;
        band.Draw(&refused, BandClientOf(c.refused));
        // A refused preview may still make GDI calls, as long as no segment comes of them.
        EXPECT_TRUE(refused.GetCalls().empty() || BandSegments(refused).empty()) << c.mode;
        // The same band draws again, so a refusal must not stop a later valid position from
        // showing.
        CRecordingDC accepted;
        band.Draw(&accepted, BandClientOf(c.accepted));
        EXPECT_FALSE(BandSegments(accepted).empty()) << c.mode;
    }
    // After six drawings the first point is still where it was built.
    EXPECT_EQ(d->m_pPoints[0], CDoublePoint(50, 50));
    delete static_cast<CMeasurement*>(one.RemoveHead());
}

// Here the preview writes into the work entity itself, so each drawing starts from what the last
// one left there.
TEST(RubberBandDimensions, SeriesDimensionKeepsItsHeightBetweenDrawings)
{
    CommandResourceScope resources;
    DimensionBandScope scope;
    CBandTestView view;
    CRubberBand band(69, BandClientOf({50, 50}), nullptr, &view);
    CMeasurement* work = BandHorizontal({50, 50}, {150, 50}, 30);
    band.m_pWorkEntity = work;
    band.m_ptDimRef = CDoublePoint(50, 80);
    band.m_nDimSide = 1;
    // The pointer moves out and then back inside the original end at 150. The middle follows at
    // 125, 155 and 70, while a height that drifted from one drawing to the next would show as a
    // value other than 30.
    for (double x : {200.0, 260.0, 90.0}) {
        CRecordingDC dc;
        band.Draw(&dc, BandClientOf({x, 50}));
        EXPECT_DOUBLE_EQ(work->m_dHeight, 30.0) << x;
        EXPECT_DOUBLE_EQ(work->m_pPoints[1].x, x);
        EXPECT_DOUBLE_EQ(work->m_ptMid.x, (50 + x) / 2);
        EXPECT_FALSE(BandSegments(dc).empty());
    }
}

// Whether the pointer is inside or outside is judged against the radius of 50. At (220, 150) it is
// 20 from the centre, so the line goes on to 250. At (300, 150) it is 100 away, so the line ends
// at the pointer.
TEST(RubberBandDimensions, RadiusLineReachesTheCircleAndShowsTheShoulderOutside)
{
    CommandResourceScope resources;
    CBandTestView view;
    const RadiusDimensionState saved = TheRadiusDimensionState();
    struct Case {
        int radius, display;
        CDoublePoint pointer;
        CDoublePoint from, to;
        size_t segments;
    };
    // Circle of radius 50 about (200, 150).
    const Case cases[] = {
        {1, 0, {220, 150}, {200, 150}, {250, 150}, 1},   // inside: the line still reaches the circle
        {1, 0, {300, 150}, {200, 150}, {300, 150}, 1},   // outside: to the pointer
        {0, 0, {220, 150}, {150, 150}, {250, 150}, 1},   // diameter: from the far side
        {1, 1, {300, 150}, {200, 150}, {300, 150}, 4},   // shoulder outside the circle
        {1, 2, {220, 150}, {200, 150}, {250, 150}, 1},   // no shoulder inside it
    };
    for (const Case& c : cases) {
        // A choice of 1 starts the line at the centre, and 0 starts it on the far side, at 200 -
        // 50 = 150.
        TheRadiusDimensionState().radiusChoice = c.radius;
        TheRadiusDimensionState().displayMode = c.display;
        CRubberBand band(40, BandClientOf({200, 150}), nullptr, &view);
        band.m_ptWorld[0] = CDoublePoint(200, 150);
        band.m_dRefRadius[0] = 50;
        CRecordingDC dc;
        band.Draw(&dc, BandClientOf(c.pointer));
        const std::vector<KvBandSegment> segments = BandSegments(dc);
        ASSERT_EQ(segments.size(), c.segments) << c.radius << c.display;
        // The main line comes first even when the shoulder brings the count to four, so index 0
        // serves every case.
        EXPECT_EQ(segments[0].a, BandClientOf(c.from)) << c.radius << c.display;
        EXPECT_EQ(segments[0].b, BandClientOf(c.to)) << c.radius << c.display;
    }
    TheRadiusDimensionState() = saved;
}
