// The ellipse and the polygon through the command manager: the inclination
// from the point with the smaller x, the offset copies of both radii, the
// inscribed and circumscribed polygons, and the vertex count kept in range.

#include "tools/tests/ArcToolTestKit.h"

#include "tools/PDArcEllipse.h"

namespace {

// Runs the ellipse command, Begin(3, 5), and the polygon command, Begin(3, 6), and checks the
// entities they add. The ellipse takes a centre, two radii and a slant, and arrives as one CCircle
// with two radii and an angle. The polygon takes a centre, a vertex count and a radius, and
// arrives as a pair of entities per edge, the first of which holds the edge's start. The vertex
// count and the inscribed or circumscribed form are program settings, so a command changes them
// for later ones too.
class EllipsePolygon : public ArcToolFixture {};

// A quarter turn rounded to eight decimals, about 4.7e-8 below the exact value. The tilts are
// compared to within 1e-12, so replacing it by M_PI / 2 would make those checks fail.
constexpr double kQuarter = 1.57079628;

double Tilt(const CEntity* e)
{
    auto* c = dynamic_cast<const CCircle*>(e);
    // The tilts expected here are positive, so -1 marks an entity that is not a circle or ellipse.
    return c != nullptr ? c->m_dAngle : -1.0;
}

// The polygon's vertices, one per edge, in order.
std::vector<CDoublePoint> Vertices(const std::vector<CEntity*>& added)
{
    std::vector<CDoublePoint> out;
    // Steps over the pairs. Testing i + 1 against the size skips an unpaired last entity and
    // avoids the unsigned wrap that size() - 1 would give on an empty list.
    for (size_t i = 0; i + 1 < added.size(); i += 2) {
        out.push_back(added[i]->GetFirstPoint());
    }
    return out;
}

} // namespace

TEST_F(EllipsePolygon, EllipseTakesItsInclinationFromTheLeftPoint)
{
    // Both points lie on the same 45 degree line through the centre. Measured from the point
    // further left, (90, 90) to (100, 100) and (100, 100) to (110, 110) give the same angle, so
    // the tilt agrees.
    const CDoublePoint slants[] = {{110, 110}, {90, 90}};
    for (const CDoublePoint& s : slants) {
        Begin(3, 5);
        Click(100, 100);
        EXPECT_EQ(Band()->m_nMode, 23);
        // A first radius point on the centre would give a radius of zero. It is refused, and the
        // command stays at the same step.
        Click(100, 100);
        EXPECT_EQ(Warnings(IDS_TOOL_SAME_POINT), 1);
        Click(110, 100);
        EXPECT_EQ(Band()->m_nMode, 24);
        EXPECT_EQ(frame.LastPrompt(), L"[ Ellipse ] Specify the radius 2.");
        Click(100, 104);
        EXPECT_EQ(Band()->m_nMode, 25);
        Click(s.x, s.y);
        ASSERT_EQ(Added().size(), 1u);
        EXPECT_TRUE(IsCircle(Added()[0], {100, 100}, 10, 4));
        EXPECT_NEAR(Tilt(Added()[0]), M_PI / 4 + kQuarter, 1e-12);
    }
    // A typed slant of 0 and a second radius larger than the first.
    Begin(3, 5);
    Type(100, -100);
    Type(3);
    Type(8);
    // The radii stay in the order typed, 3 then 8, without being swapped, and a slant of 0 leaves
    // the quarter turn alone as the tilt.
    Type(0);
    ASSERT_EQ(Added().size(), 1u);
    EXPECT_TRUE(IsCircle(Added()[0], {100, 100}, 3, 8));
    EXPECT_NEAR(Tilt(Added()[0]), kQuarter, 1e-12);
}

TEST_F(EllipsePolygon, EllipseBackStepsThroughItsPreviews)
{
    Begin(3, 5);
    Click(100, 100);
    Click(110, 100);
    Click(100, 104);
    EXPECT_EQ(BackStep(), 1);
    EXPECT_EQ(Band()->m_nMode, 24);
    EXPECT_EQ(Band()->m_nCount, 2);
    EXPECT_EQ(BackStep(), 1);
    EXPECT_EQ(Band()->m_nMode, 23);
    EXPECT_EQ(Band()->m_nCount, 1);
    EXPECT_EQ(BackStep(), 1);
    EXPECT_EQ(Band(), nullptr);
    EXPECT_EQ(BackStep(), 0);
}

TEST_F(EllipsePolygon, EllipseOffsetCopiesNeedBothRadiiAboveZero)
{
    TheProgramSettings().config.offsetInput = 1;
    Begin(3, 5);
    Click(100, 100);
    Click(110, 100);
    Click(100, 104);
    Click(110, 110);
    // With offset input on, the finished ellipse keeps its four points while the command waits for
    // the offset.
    EXPECT_EQ(PointCount(), 4);
    // An offset of -3 with two copies. The first has radii 7 and 1; the second would have 4 and -2
    // and is left out, so two entities remain with the original.
    Type(-3, 2);
    const std::vector<CEntity*> added = Added();
    ASSERT_EQ(added.size(), 2u);
    EXPECT_TRUE(IsCircle(added[1], {100, 100}, 7, 1));
    EXPECT_NEAR(Tilt(added[1]), M_PI / 4 + kQuarter, 1e-12);
    EXPECT_EQ(Commits(), (std::vector<int>{0}));
    EXPECT_EQ(CloseUndoCount(), 1);
    EXPECT_EQ(PointCount(), 0);
}

TEST_F(EllipsePolygon, InscribedAndCircumscribedHexagons)
{
    struct Case {
        int outer;
        double r;
        double first;
    } cases[] = {{0, 10, 0}, {1, 10 / std::cos(M_PI / 6), M_PI / 6}};
    for (const Case& c : cases) {
        TheProgramSettings().params.polygonOuter = c.outer;
        Begin(3, 6);
        EXPECT_EQ(bar.m_fields[0].label, L"Center Point X:");
        Click(100, 100);
        EXPECT_EQ(Band()->m_nMode, 26);
        // At this step a click accepts the stored vertex count, wherever it lands.
        Click(0, 0);
        EXPECT_EQ(Band()->m_nMode, 27);
        Click(100, 100);
        EXPECT_EQ(Warnings(IDS_TOOL_SAME_POINT), 1);
        Click(110, 100);
        const std::vector<CEntity*> added = Added();
        ASSERT_EQ(added.size(), 12u);
        EXPECT_EQ(CommitCount(), 1);
        EXPECT_EQ(Commits().back(), 1);
        const std::vector<CDoublePoint> v = Vertices(added);
        for (size_t i = 0; i < v.size(); ++i) {
            const double a = c.first + static_cast<double>(i) * M_PI / 3;
            // The remainder closes the ring: the edge from vertex 5 must end at vertex 0.
            EXPECT_TRUE(IsSegment(added, 2 * i, {100 + c.r * std::cos(a), 100 + c.r * std::sin(a)},
                                  v[(i + 1) % v.size()]))
                << i;
        }
        EXPECT_NEAR(v[0].Dist(CDoublePoint(100, 100)), c.r, 1e-9);
        EXPECT_EQ(PointCount(), 0);
        // Clears the recorded messages so that the second form counts its own commit alone.
        view.m_sent.clear();
    }
}

TEST_F(EllipsePolygon, TypedVertexCountsAreKeptBetweenThreeAndTheLimit)
{
    struct Case {
        double typed;
        int stored;
    } cases[] = {{2.9, 3}, {0, 3}, {-5, 3}, {7.8, 7}, {1e12, kMostPolygonEdges}};
    for (const Case& c : cases) {
        Begin(3, 6);
        Click(100, 100);
        Type(c.typed);
        EXPECT_EQ(TheProgramSettings().params.polygonEdge, c.stored) << c.typed;
        EXPECT_EQ(PointCount(), 2);
    }
    // The count shown in the bar is the stored one; a click takes it.
    TheProgramSettings().params.polygonEdge = 4;
    Begin(3, 6);
    Click(100, 100);
    EXPECT_EQ(bar.m_fields[0].text, L"4");
    EXPECT_EQ(bar.m_fields[0].label, L"Number of vertexes");
    Click(0, 0);
    Type(10);
    // Four vertices make four edges of two entities each.
    EXPECT_EQ(Added().size(), 8u);
}

TEST_F(EllipsePolygon, StoredVertexCountOutOfRangeIsRaisedBeforeUse)
{
    TheProgramSettings().params.polygonEdge = 0;
    Begin(3, 6);
    // The correction comes with the start of the command, before a click could use the bad count.
    EXPECT_EQ(TheProgramSettings().params.polygonEdge, 3);
    Click(100, 100);
    Click(0, 0);
    Click(110, 100);
    EXPECT_EQ(Added().size(), 6u);
}

TEST_F(EllipsePolygon, SpaceSwitchesTheFormOnlyOnceTheCentreIsSet)
{
    CPDFunc* f = Begin(3, 6);
    f->OnKeyDown(32, 0);
    EXPECT_EQ(TheProgramSettings().params.polygonOuter, 0);
    Click(100, 100);
    f->OnKeyDown(32, 0);
    EXPECT_EQ(TheProgramSettings().params.polygonOuter, 1);
    // Two presses but one pointer move: the press before the centre was set did not ask for the
    // preview to be refreshed.
    EXPECT_EQ(view.Count(WM_COMMAND, VC_POINTER_MOVE), 1);
    CPDFuncManager::ToggleInputMode();
    EXPECT_EQ(TheProgramSettings().params.polygonOuter, 0);
    Click(0, 0);
    EXPECT_EQ(f->WantsSnap(), 1);
    EXPECT_EQ(BackStep(), 1);
    EXPECT_EQ(Band()->m_nMode, 26);
    // Snapping is wanted for the radius point but not while the vertex count is being asked for.
    EXPECT_EQ(f->WantsSnap(), 0);
}
