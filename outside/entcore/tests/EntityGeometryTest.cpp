// Entity geometry: transforms, visibility, crossings, marks, grips and the
// search masks, checked against hand-computed figures.
#include "outside/entcore/Arc.h"
#include "outside/entcore/Arrow.h"
#include "outside/entcore/AssistLine.h"
#include "outside/entcore/Circle.h"
#include "outside/entcore/CircumStr.h"
#include "outside/entcore/ContPoint.h"
#include "outside/entcore/ElecLine.h"
#include "outside/entcore/EntityShape.h"
#include "outside/entcore/Flow.h"
#include "outside/entcore/IPoint.h"
#include "outside/entcore/Line.h"
#include "outside/entcore/Marking.h"
#include "outside/entcore/Measurement.h"
#include "outside/entcore/MovePen.h"
#include "outside/entcore/OR.h"
#include "outside/entcore/OleObject.h"
#include "outside/entcore/Option.h"
#include "outside/entcore/Paint.h"
#include "outside/entcore/PlLine.h"
#include "outside/entcore/SpLine.h"
#include "outside/entcore/Symbol.h"
#include "outside/entcore/Tachiage.h"
#include "outside/entcore/Text.h"
#include "platform/core/ResourceTable.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/RecordingDC.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr double kPi = 3.141592653589793;
// For values with little rounding behind them; results that pass through a turn or a placement are
// mostly given 1e-7.
constexpr double kEps = 1e-9;

// Each test starts from a clean geometry context.
class EntityGeometryTest : public ::testing::Test {
protected:
    // The move pen, the placement and the measuring box are static in CEntity, so a value left by
    // one test would change the answers of the next.
    void SetUp() override
    {
        CEntity::SetMovePen(nullptr);
        CEntity::CanSeeParamInitialize();
        CEntity::ResetNR(CDoubleRect());
    }
    // Running the same reset afterwards also leaves clean statics for tests that do not use this
    // fixture.
    void TearDown() override { SetUp(); }
};

void ExpectPoint(const CDoublePoint& p, double x, double y, const std::string& what)
{
    EXPECT_NEAR(p.x, x, 1e-7) << what;
    EXPECT_NEAR(p.y, y, 1e-7) << what;
}

// Angles are in radians and a positive sweep runs counterclockwise: start 0 with sweep pi is the
// upper half. The second radius is left alone, so the arc is round.
std::unique_ptr<CArc> MakeArc(CDoublePoint c, double r, double start, double sweep)
{
    auto a = std::make_unique<CArc>();
    a->m_ptCenter = c;
    a->m_dRadius = r;
    a->m_dStartAngle = start;
    a->m_dSweepAngle = sweep;
    return a;
}

std::unique_ptr<CCircle> MakeCircle(CDoublePoint c, double r)
{
    auto e = std::make_unique<CCircle>();
    e->m_ptCenter = c;
    e->m_dRadius = r;
    return e;
}

// Needs at least one point, since front() on an empty vector is undefined. The first point becomes
// the start and is not counted: two points give a count of 1.
std::unique_ptr<CPlLine> MakePlLine(std::vector<CDoublePoint> pts)
{
    auto e = std::make_unique<CPlLine>();
    e->SetPoints(pts.front(), pts.data() + 1, static_cast<int>(pts.size()) - 1);
    return e;
}

// Measures (0, 0) to (100, 0). m_ptMid at y = 20 puts the dimension line on that height, so the
// mark test finds its ends at (0, 20) and (100, 20).
std::unique_ptr<CMeasurement> MakeHorizontalDimension()
{
    auto m = std::make_unique<CMeasurement>();
    // Kind 1 is the horizontal layout. Other tests switch the result to 0 for an aligned dimension
    // and to 4 for a radius.
    m->m_nKind = 1;
    const CDoublePoint pts[2] = {{0, 0}, {100, 0}};
    m->SetPoints(pts, 2);
    m->m_ptMid = CDoublePoint(50, 20);
    m->m_dHeight = 20;
    m->m_dDist = 0;
    m->m_dAmount = 0;
    m->m_Text.m_ptOrigin = CDoublePoint(50, 25);
    m->m_Text.m_dHeight = 10;
    return m;
}

// ---- Processing ----

struct TransformCase {
    const char* name;
    std::function<std::unique_ptr<CEntity>()> make;
    CDoublePoint offset, base;
    // The angle is in radians, even for texts and symbols, which store their own angle in degrees.
    double scale, angle;
    CDoubleLine mirror;
    int mirrorFlag;
    // Passed as the last argument of Processing. For a dimension, 1 leaves the text height at 10
    // under a scale of 2, and 0 takes it to 20.
    int keepStyle;
    // Picks out the numbers to compare, in the same order and number as expected.
    std::function<std::vector<double>(CEntity&)> read;
    std::vector<double> expected;
};

// Offset comes first, then the scale about the base, then the turn. With offset 1 and scale 3, x =
// 1 gives (1 + 1) * 3 = 6; scaling first would give 4.
TEST_F(EntityGeometryTest, ProcessingMovesScalesTurnsAndMirrorsEveryKindAsComputedByHand)
{
    const CDoubleLine none;
    const CDoubleLine yAxis(CDoublePoint(0, 0), CDoublePoint(0, 1));
    const CDoubleLine xAxis(CDoublePoint(0, 0), CDoublePoint(1, 0));
    // Some rows worked out: the circle at x = 20 scaled by 2 about x = 10 lands on 10 + 10 * 2 =
    // 30. The arc over 0 to 90 degrees, mirrored in the y axis, covers 90 to 180, so its start is
    // pi / 2 and its sweep stays positive. A text at 30 degrees mirrored in the x axis reads 330,
    // not -30.
    const std::vector<TransformCase> cases = {
        {"move pen moved", [] { return std::make_unique<CMovePen>(CDoublePoint(1, 2)); }, {10, -5}, {0, 0}, 1, 0,
         none, 0, 0, [](CEntity& e) { auto& p = static_cast<CMovePen&>(e).m_Point; return std::vector<double>{p.x, p.y}; },
         {11, -3}},
        {"offset before the scale", [] { return std::make_unique<CIPoint>(CDoublePoint(1, 0)); }, {1, 0}, {0, 0}, 3, 0,
         none, 0, 0, [](CEntity& e) { auto& p = static_cast<CIPoint&>(e).m_Point; return std::vector<double>{p.x, p.y}; },
         {6, 0}},
        {"line end turned a quarter", [] { return std::make_unique<CLine>(CDoublePoint(10, 0)); }, {0, 0}, {0, 0}, 1,
         kPi / 2, none, 0, 0,
         [](CEntity& e) { auto& p = static_cast<CLine&>(e).m_Point; return std::vector<double>{p.x, p.y}; }, {0, 10}},
        {"circle scaled about a base", [] { return MakeCircle({20, 0}, 5); }, {0, 0}, {10, 0}, 2, 0, none, 0, 0,
         [](CEntity& e) { auto& c = static_cast<CCircle&>(e); return std::vector<double>{c.m_ptCenter.x, c.m_ptCenter.y, c.m_dRadius}; },
         {30, 0, 10}},
        {"arc turned", [] { return MakeArc({10, 0}, 10, 0, kPi / 2); }, {0, 0}, {0, 0}, 1, kPi / 2, none, 0, 0,
         [](CEntity& e) { auto& a = static_cast<CArc&>(e); return std::vector<double>{a.m_ptCenter.x, a.m_ptCenter.y, a.m_dStartAngle, a.m_dSweepAngle}; },
         {0, 10, kPi / 2, kPi / 2}},
        {"arc mirrored keeps its span", [] { return MakeArc({10, 0}, 10, 0, kPi / 2); }, {0, 0}, {0, 0}, 1, 0, yAxis, 1,
         0, [](CEntity& e) { auto& a = static_cast<CArc&>(e); return std::vector<double>{a.m_ptCenter.x, a.m_ptCenter.y, a.m_dStartAngle, a.m_dSweepAngle}; },
         {-10, 0, kPi / 2, kPi / 2}},
        {"mirror flag off mirrors nothing", [] { return MakeArc({10, 0}, 10, 0, kPi / 2); }, {0, 0}, {0, 0}, 1, 0, yAxis,
         0, 0, [](CEntity& e) { auto& a = static_cast<CArc&>(e); return std::vector<double>{a.m_ptCenter.x, a.m_dStartAngle}; },
         {10, 0}},
        {"elliptic arc mirrored runs backwards",
         [] { auto a = MakeArc({0, 0}, 20, 0, kPi / 2); a->m_dRadius2 = 10; return a; }, {0, 0}, {0, 0}, 1, 0, xAxis, 1, 0,
         [](CEntity& e) {
             auto& a = static_cast<CArc&>(e);
             // Compares the end points as well as the start angle. The quarter from (20, 0) to (0,
             // 10) becomes one between (0, -10) and (20, 0); as the sweep stays positive the ends
             // swap, and the arc now starts at 270 degrees.
             const CDoublePoint p = a.GetArcPoint(a.m_dStartAngle), q = a.GetArcPoint(a.m_dStartAngle + a.m_dSweepAngle);
             return std::vector<double>{a.m_dStartAngle, p.x, p.y, q.x, q.y};
         },
         {3 * kPi / 2, 0, -10, 20, 0}},
        {"text turned and scaled",
         [] { auto t = std::make_unique<CText>(); t->m_ptOrigin = CDoublePoint(10, 0); t->m_dHeight = 5; t->m_dAngle = 0; return t; },
         {0, 0}, {0, 0}, 2, kPi / 2, none, 0, 0,
         [](CEntity& e) { auto& t = static_cast<CText&>(e); return std::vector<double>{t.m_ptOrigin.x, t.m_ptOrigin.y, t.m_dAngle, t.m_dHeight}; },
         {0, 20, 90, 10}},
        {"text mirrored in the x axis",
         [] { auto t = std::make_unique<CText>(); t->m_ptOrigin = CDoublePoint(10, 10); t->m_dHeight = 5; t->m_dAngle = 30; return t; },
         {0, 0}, {0, 0}, 1, 0, xAxis, 1, 0,
         [](CEntity& e) { auto& t = static_cast<CText&>(e); return std::vector<double>{t.m_ptOrigin.x, t.m_ptOrigin.y, t.m_dAngle}; },
         {10, -10, 330}},
        {"symbol placement follows",
         [] { auto s = std::make_unique<CSymbol>(); s->m_ptOrigin = CDoublePoint(10, 0); return s; }, {0, 0}, {0, 0}, 2, kPi / 2,
         none, 0, 0,
         [](CEntity& e) { auto& s = static_cast<CSymbol&>(e); return std::vector<double>{s.m_ptOrigin.x, s.m_ptOrigin.y, s.m_dAngle, s.m_dScale}; },
         {0, 20, 90, 0.2}},
        {"polyline every point", [] { return MakePlLine({{0, 0}, {10, 0}}); }, {2, 2}, {0, 0}, 0.5, 0, none, 0, 0,
         [](CEntity& e) { auto& p = static_cast<CPlLine&>(e); return std::vector<double>{p.m_ptStart.x, p.m_ptStart.y, p.m_pPoints[0].x, p.m_pPoints[0].y}; },
         {1, 1, 6, 1}},
        {"circuit line turned upright",
         [] { auto l = std::make_unique<CElecLine>(); l->m_ptStart = CDoublePoint(0, 0); l->m_ptEnd = CDoublePoint(50, 0); return l; }, {0, 0},
         {0, 0}, 1, kPi / 2, none, 0, 0,
         [](CEntity& e) { auto& l = static_cast<CElecLine&>(e); return std::vector<double>{l.m_ptEnd.x, l.m_ptEnd.y, double(l.m_bHorizontal)}; },
         {0, 50, 0}},
        {"dimension keeps its text size", [] { return MakeHorizontalDimension(); }, {0, 0}, {0, 0}, 2, 0, none, 0, 1,
         [](CEntity& e) { auto& m = static_cast<CMeasurement&>(e); return std::vector<double>{m.m_pPoints[1].x, m.m_dHeight, m.m_Text.m_dHeight}; },
         {200, 40, 10}},
        {"dimension scales its text size", [] { return MakeHorizontalDimension(); }, {0, 0}, {0, 0}, 2, 0, none, 0, 0,
         [](CEntity& e) { auto& m = static_cast<CMeasurement&>(e); return std::vector<double>{m.m_pPoints[1].x, m.m_dHeight, m.m_Text.m_dHeight}; },
         {200, 40, 20}},
    };
    for (const TransformCase& c : cases) {
        std::unique_ptr<CEntity> e = c.make();
        // With a null device the figure is transformed without being drawn.
        e->Processing(c.offset, c.base, c.scale, c.angle, c.mirror, c.mirrorFlag, nullptr, c.keepStyle);
        const std::vector<double> got = c.read(*e);
        // Stops before the loop would index past the shorter vector.
        ASSERT_EQ(got.size(), c.expected.size()) << c.name;
        for (size_t i = 0; i < got.size(); ++i)
            EXPECT_NEAR(got[i], c.expected[i], 1e-7) << c.name << " value " << i;
    }
}

TEST_F(EntityGeometryTest, ProcessingWithADeviceAndModeOneDrawsTheMovedFigure)
{
    WofP w;
    // Gives window and viewport the same size of 100 by 100, so the moved line at y = 10 falls
    // inside the drawing area.
    w.cx = w.cy = w.vx = w.vy = 100;
    w.left = 0;
    w.right = 100;
    w.bottom = 0;
    w.top = 100;
    CEntity::SetWofP(w);
    CEntity::m_Height = 100;
    CEntity::m_offset = CDoublePoint();
    CMovePen pen(CDoublePoint(0, 0));
    CLine line(CDoublePoint(10, 0));
    // Its own start entity spares the line from needing a current move pen, which SetUp has
    // cleared.
    line.m_pStart = &pen;
    CRecordingDC dc;
    // The last argument is the one the table above calls keepStyle. With a device present, 1 makes
    // Processing draw the moved line, and 0 below leaves the device untouched.
    line.Processing(CDoublePoint(0, 10), CDoublePoint(), 1.0, 0.0, CDoubleLine(), 0, &dc, 1);
    const std::vector<GdiCall> lines = dc.GetCalls("LineTo");
    ASSERT_EQ(lines.size(), 1u);
    // A second recorder, so the LineTo from the first call cannot be counted here.
    CRecordingDC quiet;
    line.Processing(CDoublePoint(0, 0), CDoublePoint(), 1.0, 0.0, CDoubleLine(), 0, &quiet, 0);
    EXPECT_TRUE(quiet.GetCalls("LineTo").empty());
}

// ---- Visibility ----

TEST_F(EntityGeometryTest, CanSeeTellsInsideCrossingAndApart)
{
    CMovePen pen(CDoublePoint(0, 0));
    CLine line(CDoublePoint(10, 0));
    line.m_pStart = &pen;
    auto circle = MakeCircle({0, 0}, 10);
    auto arc = MakeArc({0, 0}, 10, 0, kPi);   // upper half
    auto paint = std::make_unique<CPaint>();
    paint->SetRect(CDoublePoint(0, 0), CDoublePoint(10, 10));

    struct Case {
        const char* name;
        CEntity* e;
        CDoubleRect rect;
        // With 1, a paint answers by its outline alone; with 0, its inside counts too.
        int mode;
        // 3 means wholly inside the box, 2 means hit or crossed, 0 means apart.
        int expected;
    };
    // A circle is a curve and not a disc, so a small box around its centre gives 0, while the same
    // situation inside a paint gives 2. A box with swapped corners must answer like the normal
    // one.
    const std::vector<Case> cases = {
        {"line inside", &line, {-1, -1, 11, 1}, 0, 3},
        {"line crossing", &line, {4, -1, 6, 1}, 0, 2},
        {"line apart", &line, {4, 1, 6, 3}, 0, 0},
        {"line given upside down", &line, {6, 1, 4, -1}, 0, 2},
        {"circle inside", circle.get(), {-11, -11, 11, 11}, 0, 3},
        {"circle crossing", circle.get(), {9, -1, 11, 1}, 0, 2},
        {"box within the circle misses it", circle.get(), {-1, -1, 1, 1}, 0, 0},
        {"arc crossing", arc.get(), {-1, 9, 1, 11}, 0, 2},
        {"box on the missing half of the arc", arc.get(), {-1, -11, 1, -9}, 0, 0},
        {"arc inside", arc.get(), {-11, -1, 11, 11}, 0, 3},
        {"inside a paint counts", paint.get(), {4, 4, 6, 6}, 0, 2},
        {"inside a paint, outline only", paint.get(), {4, 4, 6, 6}, 1, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.e->CanSee(c.rect, nullptr, c.mode), c.expected) << c.name;
}

// The measuring box and the search box are separate. The first is centred on (5, 3), so the line
// along y = 0 is 3 away with its near point at (5, 0), whatever the size of the second.
TEST_F(EntityGeometryTest, CanSeeLeavesTheDistanceFromTheMeasuringBoxCentre)
{
    CMovePen pen(CDoublePoint(0, 0));
    CLine line(CDoublePoint(10, 0));
    line.m_pStart = &pen;
    CEntity::ResetNR(CDoubleRect(4, 2, 6, 4));
    // Asserted because the distance and near point read next are results of this call.
    ASSERT_EQ(line.CanSee(CDoubleRect(2, -5, 8, 5)), 2);
    EXPECT_NEAR(line.m_dHitDist, 3.0, kEps);
    ExpectPoint(line.m_ptNear, 5, 0, "near point");
}

// The quarter turns take their sine and cosine from values worked out
// once; they must be the values every other call gets, or a circle's
// bounds and crossings would move by a rounding.
TEST(EntityShapeArcPoint, QuarterTurnsGiveTheSinesAndCosinesOfAnyOtherCall)
{
    const CDoublePoint c(12.5, -3.25);
    for (double r : {1.0, 31.66, 1e-3})
        for (int q = 0; q <= 4; ++q) {
            // volatile keeps the compiler from working out the angle in advance, so the sine and
            // cosine below are computed at run time as for other callers.
            volatile double turn = q * 6.283185307179586 / 4;
            const double a = turn;
            const CDoublePoint p = CEntityShape::ArcPoint(c, r, a);
            // Compared for exact equality: a tolerance would hide the very rounding difference
            // that is being looked for.
            EXPECT_EQ(p.x, c.x + r * std::cos(a)) << q;
            EXPECT_EQ(p.y, c.y + r * std::sin(a)) << q;
            // Next to a quarter turn the point is worked out anew.
            const double near = std::nextafter(a, 10.0);
            // One representable step past the quarter turn, so a stored value applied to nearby
            // angles as well would show up.
            const CDoublePoint n = CEntityShape::ArcPoint(c, r, near);
            EXPECT_EQ(n.x, c.x + r * std::cos(near)) << q;
            EXPECT_EQ(n.y, c.y + r * std::sin(near)) << q;
        }
}

// A whole circle tested against a box without its shape being built answers
// as the shape does, to the last rounding: with an edge of the box at the
// circle's touch on each side, a few places of the last digit and a hair in
// and out, reaching over the circle or away from it, the box given either
// way round, at small and large scales, and boxes thrown round the circle.
TEST(EntityShapeCircle, RelationWithoutTheShapeAnswersAsTheShape)
{
    struct Circle {
        CDoublePoint c;
        double r;
    };
    // Mixes a unit circle, a large and a tiny one, and a small radius far from the origin, where
    // few digits are left for the radius.
    const Circle circles[] = {
        {{0, 0}, 1}, {{12.5, -3.25}, 31.66}, {{1e6, -3e5}, 1e5}, {{0.5, 0.25}, 1e-3}, {{-7.1, 1e4}, 0.3}};
    // A fixed seed, so a failing box comes up again on the next run.
    std::mt19937 random(165);
    // Counts how often each relation code came up, indexed by the code itself.
    int answers[4] = {};
    int apartButTouching = 0;
    for (const Circle& k : circles) {
        const double cx = k.c.x, cy = k.c.y, r = k.r;
        // Makes the hairs below relative to the size of the numbers. For the circle at 1e6, a hair
        // of 1e-12 is a step of 1e-6.
        const double scale = std::max({std::fabs(cx), std::fabs(cy), r});
        std::vector<CDoubleRect> boxes;
        // side: 0 right, 1 left, 2 top, 3 bottom; the box's edge at v, the box
        // reaching away from the centre (apart unless touching) or over it.
        auto sideBoxes = [&](int side, double v) {
            // The shorter half gives a box edge narrower than the circle; the longer one reaches
            // past the circle on both sides, so the box can hold it whole.
            for (double half : {r / 2, 3 * r}) {
                switch (side) {
                case 0:
                    // The first box lies beyond the touch at v and extends away. The second ends
                    // at v and reaches back over the centre, so moving v by a hair decides between
                    // holding the circle and cutting it.
                    boxes.emplace_back(v, cy - half, v + 2 * r, cy + half);
                    boxes.emplace_back(cx - 3 * r, cy - half, v, cy + half);
                    break;
                case 1:
                    boxes.emplace_back(v - 2 * r, cy - half, v, cy + half);
                    boxes.emplace_back(v, cy - half, cx + 3 * r, cy + half);
                    break;
                case 2:
                    boxes.emplace_back(cx - half, v, cx + half, v + 2 * r);
                    boxes.emplace_back(cx - half, cy - 3 * r, cx + half, v);
                    break;
                default:
                    boxes.emplace_back(cx - half, v - 2 * r, cx + half, v);
                    boxes.emplace_back(cx - half, v, cx + half, cy + 3 * r);
                    break;
                }
            }
        };
        // The order must match the side numbers in sideBoxes: right, left, top, bottom.
        const double touch[4] = {cx + r, cx - r, cy + r, cy - r};
        for (int side = 0; side < 4; ++side) {
            // Steps of single representable numbers, to probe comparisons at the last digit. The
            // hairs further down cover larger distances.
            for (int ulps : {0, 1, -1, 3, -3, 100, -100}) {
                double v = touch[side];
                for (int i = 0; i < std::abs(ulps); ++i)
                    v = std::nextafter(v, ulps > 0 ? HUGE_VAL : -HUGE_VAL);
                sideBoxes(side, v);
            }
            for (double hair : {1e-12, -1e-12, 1e-10, -1e-10, 1e-9, -1e-9, 1e-3, -1e-3})
                sideBoxes(side, touch[side] + hair * scale);
        }
        std::uniform_real_distribution<double> near(-2.0, 2.0);
        // The corners are drawn independently within two radii of the centre, so many of these
        // boxes already come with swapped corners.
        for (int i = 0; i < 400; ++i)
            boxes.emplace_back(cx + near(random) * r, cy + near(random) * r, cx + near(random) * r,
                               cy + near(random) * r);
        // Taken before the loop, because the loop appends to the same vector and would never end
        // if it asked for the size again.
        const size_t given = boxes.size();
        for (size_t i = 0; i < given; ++i)
            boxes.emplace_back(boxes[i].x2, boxes[i].y2, boxes[i].x1, boxes[i].y1);

        CEntityShape shape;
        shape.AddCircle(k.c, r);
        for (const CDoubleRect& box : boxes) {
            // The built shape is the reference that the shortcut without a shape has to match.
            const int expected = shape.Relation(box, true);
            ASSERT_EQ(CEntityShape::CircleRelation(k.c, r, box), expected)
                << "circle " << cx << ", " << cy << " r " << r << ", box " << box.x1 << ", " << box.y1 << " - "
                << box.x2 << ", " << box.y2;
            ++answers[expected];
            // The relation was asked with the box as given; this ordered copy is needed to judge
            // whether the box lies beyond the circle's bounds.
            CDoubleRect n = box;
            n.NormalizeRect();
            // Counts boxes that lie wholly beyond one side of the circle and are still reported as
            // touching.
            if (expected == 2 && (n.x1 > cx + r || n.x2 < cx - r || n.y1 > cy + r || n.y2 < cy - r))
                ++apartButTouching;
        }
    }
    // Shows that the boxes really led to each of these answers; agreement on a single answer would
    // prove little.
    EXPECT_GT(answers[0], 0);
    EXPECT_GT(answers[2], 0);
    EXPECT_GT(answers[3], 0);
    // The shape's crossing test takes a line a hair beyond the circle for a
    // touch; the boxes above reach that allowance.
    EXPECT_GT(apartButTouching, 0);
}

TEST_F(EntityGeometryTest, CanSeePlacesSymbolElementsByTheSymbolTransform)
{
    // A definition line (0,0)-(10,0) placed at (100,0), turned a quarter, drawn scale 2.
    CMovePen pen(CDoublePoint(0, 0));
    // The end (10, 0) is doubled to 20, turned upright and moved to x = 100, so the placed line
    // runs from (100, 0) to (100, 20).
    CLine line(CDoublePoint(10, 0));
    line.m_pStart = &pen;
    auto circle = MakeCircle({10, 0}, 2);

    // The placement is static and applies to each CanSee that follows, until CanSeeParamInitialize
    // takes it away. The angle is in radians.
    CEntity::CanSeeParamSet(CDoublePoint(100, 0), CDoublePoint(100, 0), kPi / 2, 2.0);
    EXPECT_EQ(line.CanSee(CDoubleRect(99, -1, 101, 21)), 3);
    // The box starts at y = 19 and the line ends at 20, so it holds the end but not the whole
    // line.
    EXPECT_EQ(line.CanSee(CDoubleRect(99, 19, 101, 22)), 2);
    EXPECT_EQ(line.CanSee(CDoubleRect(99, 9, 101, 11)), 2);
    // This box lies on the line as it is defined, where nothing may be found while the placement
    // is in force.
    EXPECT_EQ(line.CanSee(CDoubleRect(4, -1, 6, 1)), 0);
    // Radii follow the scale: the placed circle has centre (100,20), radius 4.
    EXPECT_EQ(circle->CanSee(CDoubleRect(103, 19, 105, 21)), 2);
    EXPECT_EQ(circle->CanSee(CDoubleRect(11, -1, 13, 1)), 0);

    CEntity::CanSeeParamInitialize();
    // After the reset the answers swap: the definition's own place is hit and the placed one is
    // empty.
    EXPECT_EQ(line.CanSee(CDoubleRect(4, -1, 6, 1)), 2);
    EXPECT_EQ(line.CanSee(CDoubleRect(99, 9, 101, 11)), 0);
}

// ---- Crossings ----

TEST_F(EntityGeometryTest, CrossingsOfLinesArcsAndCircles)
{
    // Line a runs from p1 to (10, 10) and line b from p2 to (10, 0), so they cross at (5, 5).
    CMovePen p1(CDoublePoint(0, 0)), p2(CDoublePoint(0, 10));
    CLine a(CDoublePoint(10, 10)), b(CDoublePoint(10, 0));
    CDoublePoint out[1024];

    // Line against line: b starts at its pen, handed over as "before".
    CEntity::SetMovePen(&p1);
    // The calling line takes its start from the current move pen, and the partner's start is
    // passed as the second argument.
    ASSERT_EQ(a.GetCrossPoint(&b, &p2, out), 1);
    ExpectPoint(out[0], 5, 5, "line-line");
    // Parallel lines never cross.
    CLine c(CDoublePoint(10, 1));
    CMovePen p3(CDoublePoint(0, 1));
    // Has to be switched to the caller's own pen before the call, or c would be taken to start at
    // the previous one.
    CEntity::SetMovePen(&p3);
    CLine flat(CDoublePoint(10, 0));
    EXPECT_EQ(c.GetCrossPoint(&flat, &p1, out), 0);

    // Line through a circle and through the upper half arc.
    CMovePen left(CDoublePoint(-20, 0));
    CLine across(CDoublePoint(20, 5));
    auto circle = MakeCircle({0, 0}, 10);
    auto upper = MakeArc({0, 0}, 10, 0, kPi);
    CMovePen low(CDoublePoint(-20, -5));
    CLine below(CDoublePoint(20, -5));
    // The line at y = -5 cuts the full circle twice but passes under the upper half arc. The
    // answer must be the same with the arc as the caller.
    CEntity::SetMovePen(&low);
    EXPECT_EQ(below.GetCrossPoint(circle.get(), nullptr, out), 2);
    EXPECT_EQ(below.GetCrossPoint(upper.get(), nullptr, out), 0);
    // The line is now the partner, so its pen is handed over instead of being read from the
    // current one.
    EXPECT_EQ(upper->GetCrossPoint(&below, &low, out), 0);
    CMovePen high(CDoublePoint(-20, 5));
    CLine above(CDoublePoint(20, 5));
    ASSERT_EQ(upper->GetCrossPoint(&above, &high, out), 2);
    EXPECT_NEAR(out[0].y, 5, kEps);
    // At y = 5 the crossings are at x = +-sqrt(100 - 25). The absolute value leaves open which of
    // the two comes first.
    EXPECT_NEAR(std::fabs(out[0].x), std::sqrt(75.0), kEps);

    // Circle against circle: radius 5 at (0,0) and at (6,0) cross at (3, +-4).
    auto c1 = MakeCircle({0, 0}, 5), c2 = MakeCircle({6, 0}, 5);
    ASSERT_EQ(c1->GetCrossPoint(c2.get(), nullptr, out), 2);
    // Rounded to millionths and kept in a set, so neither the order nor tiny rounding matters.
    std::set<std::pair<long, long>> got;
    for (int i = 0; i < 2; ++i)
        got.insert({std::lround(out[i].x * 1e6), std::lround(out[i].y * 1e6)});
    EXPECT_EQ(got, (std::set<std::pair<long, long>>{{3000000, 4000000}, {3000000, -4000000}}));
    // The centres are 20 apart while the radii add up to 10, so the circles are apart. The next
    // one has its centre 1 away and radius 1, so it lies inside without touching.
    auto far = MakeCircle({20, 0}, 5);
    EXPECT_EQ(c1->GetCrossPoint(far.get(), nullptr, out), 0);
    auto inner = MakeCircle({1, 0}, 1);
    EXPECT_EQ(c1->GetCrossPoint(inner.get(), nullptr, out), 0);

    // The crossing nearest to the reference point.
    CDoublePoint near;
    double dist = 0;
    // From (3, -10) the crossings are 6 and 14 away, so the lower one wins.
    ASSERT_TRUE(c1->NearCross(c2.get(), CDoublePoint(3, -10), near, dist));
    ExpectPoint(near, 3, -4, "nearest crossing");
    EXPECT_NEAR(dist, 6.0, kEps);
    CEntity::SetMovePen(&high);
    // This overload takes the partner's pen before the partner. The line y = 5 only touches the
    // circle of radius 5, at its top.
    ASSERT_TRUE(c1->NearCross(&high, &above, CDoublePoint(10, 5), near, dist));
    ExpectPoint(near, 0, 5, "crossing with a line partner");
}

TEST_F(EntityGeometryTest, ASymbolWithItsOwnDefinitionIsMeasuredWhereItIsPlaced)
{
    // Own definition: a move pen and a line from (0,0) to (10,0), base (0,0);
    // placed at (100,50), turned a quarter, drawn scale 1.
    CSymbol sym;
    sym.m_ptOrigin = CDoublePoint(100, 50);
    sym.m_dAngle = 90;
    sym.m_dScale = 0.1;
    // Flag and list are set together: m_bOwn marks the symbol as carrying its own definition, and
    // m_pOwnList holds it.
    sym.m_bOwn = 1;
    sym.m_pOwnList = new CEntityList;
    // The pen must come before the line, because the line is given no m_pStart and has to start
    // from the pen ahead of it.
    sym.m_pOwnList->AddTail(new CMovePen(CDoublePoint(0, 0)));
    sym.m_pOwnList->AddTail(new CLine(CDoublePoint(10, 0)));
    // Turned upright, the line of length 10 stands on the origin: the box has no width at x = 100
    // and runs from y = 50 to 60.
    const CDoubleRect r = sym.GetArea();
    EXPECT_NEAR(r.x1, 100, 1e-7);
    EXPECT_NEAR(r.x2, 100, 1e-7);
    EXPECT_NEAR(r.y1, 50, 1e-7);
    EXPECT_NEAR(r.y2, 60, 1e-7);
    EXPECT_EQ(sym.CanSee(CDoubleRect(99, 54, 101, 56)), 2);
    // This is where the line would lie without its turn.
    EXPECT_EQ(sym.CanSee(CDoubleRect(104, 49, 106, 51)), 0);
    // The current move pen is left as it was.
    EXPECT_EQ(CEntity::GetMovePen(), nullptr);
    // A copy measures alike.
    std::unique_ptr<CEntity> copy(sym.Duplicate());
    EXPECT_EQ(copy->CanSee(CDoubleRect(99, 54, 101, 56)), 2);
}

TEST_F(EntityGeometryTest, PolylineSelfCrossingsLeaveNeighbouringSegmentsAlone)
{
    // The first and third segments cross at (5, 5). Neighbouring segments share a corner, which
    // must not count as a crossing.
    auto bow = MakePlLine({{0, 0}, {10, 10}, {10, 0}, {0, 10}});
    std::vector<CDoublePoint> pts;
    ASSERT_EQ(bow->SelfCross(pts), 1);
    ExpectPoint(pts[0], 5, 5, "bow tie");
    CDoublePoint near;
    double dist = 0;
    ASSERT_TRUE(bow->SelfCross(CDoublePoint(5, 0), near, dist));
    EXPECT_NEAR(dist, 5.0, kEps);

    // The last segment ends where the first begins. In a closed polyline these two are neighbours
    // as well, so that corner is left out.
    auto square = MakePlLine({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}});
    pts.clear();
    EXPECT_EQ(square->SelfCross(pts), 0);
    EXPECT_TRUE(square->IsClosed());
    EXPECT_FALSE(square->SelfCross(CDoublePoint(), near, dist));
}

TEST_F(EntityGeometryTest, VirtualLinesAreEndlessAndArcsWhole)
{
    CDoublePoint out[256];
    CMovePen pen(CDoublePoint(0, 0));
    CLine line(CDoublePoint(10, 0));
    // The line's own start makes it independent of the current move pen.
    line.m_pStart = &pen;
    // A vertical probe beyond the line's end still meets its endless line.
    ASSERT_EQ(line.GetVirtualLineCross(CDoubleLine(CDoublePoint(20, 5), CDoublePoint(20, 6)), out), 1);
    ExpectPoint(out[0], 20, 0, "extended line");
    // The upper half arc counts as its whole circle.
    auto upper = MakeArc({0, 0}, 10, 0, kPi);
    EXPECT_EQ(upper->GetVirtualLineCross(CDoubleLine(CDoublePoint(0, -5), CDoublePoint(1, -5)), out), 2);
    // A polyline running straight on gives its carrier once.
    auto straight = MakePlLine({{0, 0}, {5, 0}, {10, 0}});
    // Both segments lie on the same endless line, which must not be counted once per segment.
    EXPECT_EQ(straight->GetVirtualLineCross(CDoubleLine(CDoublePoint(30, 1), CDoublePoint(30, 2)), out), 1);
    // A parallel probe meets nothing; a probe without length is no line.
    EXPECT_EQ(line.GetVirtualLineCross(CDoubleLine(CDoublePoint(0, 1), CDoublePoint(1, 1)), out), 0);
    // Both ends of the probe are the same point, so it has no direction, and the answer is 0.
    EXPECT_EQ(line.GetVirtualLineCross(CDoubleLine(CDoublePoint(3, 1), CDoublePoint(3, 1)), out), 0);
}

// ---- Lines and the move pen ----

TEST_F(EntityGeometryTest, ALineAsksTheCurrentMovePenUnlessItHasItsOwnStart)
{
    CMovePen origin(CDoublePoint(0, 0)), other(CDoublePoint(10, 5));
    CLine line(CDoublePoint(10, 0));
    CDoublePoint pts[255];

    // A line stores just its end, so the same object gets its start, and with it its length, from
    // whichever pen is current.
    CEntity::SetMovePen(&origin);
    EXPECT_NEAR(line.Lenght(), 10.0, kEps);
    ASSERT_EQ(line.Edge(pts), 2);
    ExpectPoint(pts[0], 0, 0, "start from the pen");
    CDoublePoint near;
    double dist = 0;
    ASSERT_TRUE(line.NearEdge(CDoublePoint(5, 3), near, dist));
    ExpectPoint(near, 5, 0, "near edge");
    // Four equal parts of a length of 10 have three inner points, at 2.5, 5 and 7.5; the ends are
    // not returned.
    ASSERT_EQ(line.GetDivisionPoints(4, pts), 3);
    ExpectPoint(pts[0], 2.5, 0, "first division");
    ExpectPoint(pts[2], 7.5, 0, "last division");

    // Another current pen: the same line now runs elsewhere.
    CEntity::SetMovePen(&other);
    // The start is now (10, 5), so the line runs straight down to (10, 0).
    EXPECT_NEAR(line.Lenght(), 5.0, kEps);
    ASSERT_TRUE(line.NearEdge(CDoublePoint(5, 3), near, dist));
    ExpectPoint(near, 10, 3, "near edge on the other run");

    // Its own start entity wins over the current pen.
    line.m_pStart = &origin;
    EXPECT_NEAR(line.Lenght(), 10.0, kEps);

    // No start at all: only its end point is known.
    CLine lone(CDoublePoint(3, 4));
    CEntity::SetMovePen(nullptr);
    // Without a start the length is 0, Edge gives one point and there is nothing to divide, so
    // callers must go by the returned counts.
    EXPECT_NEAR(lone.Lenght(), 0.0, kEps);
    EXPECT_EQ(lone.Edge(pts), 1);
    EXPECT_EQ(lone.GetDivisionPoints(4, pts), 0);
}

// ---- Marks and grips ----

TEST_F(EntityGeometryTest, MarkPositionsComeInTheOrderTheCallersIndex)
{
    CDoublePoint pts[256];
    auto arc = MakeArc({0, 0}, 10, 0, kPi);
    // The order is centre, one end, middle, other end, and callers rely on these indexes.
    ASSERT_EQ(arc->GetMarkPos(pts), 4);
    ExpectPoint(pts[0], 0, 0, "arc centre");
    ExpectPoint(pts[1], 10, 0, "arc one end");
    ExpectPoint(pts[2], 0, 10, "arc middle");
    ExpectPoint(pts[3], -10, 0, "arc other end");

    auto dim = MakeHorizontalDimension();
    const int n = dim->GetMarkPos(pts);
    // Indexes 1 to 4 are read below, so more than four marks are needed.
    ASSERT_GT(n, 4);
    ASSERT_LE(n, 10);
    ExpectPoint(pts[1], 0, 0, "first extension-line start");
    ExpectPoint(pts[2], 100, 0, "second extension-line start");
    ExpectPoint(pts[3], 0, 20, "dimension line at the first point");
    ExpectPoint(pts[4], 100, 20, "dimension line at the second point");
    EXPECT_NEAR(pts[3].Dist(pts[4]), 100.0, kEps);

    // Turned by a quarter the dimension keeps its layout.
    dim->Processing(CDoublePoint(), CDoublePoint(), 1.0, kPi / 2);
    ASSERT_GT(dim->GetMarkPos(pts), 4);
    // A quarter turn takes (x, y) to (-y, x): (100, 0) becomes (0, 100) and (100, 20) becomes
    // (-20, 100).
    ExpectPoint(pts[2], 0, 100, "turned second point");
    ExpectPoint(pts[4], -20, 100, "turned dimension-line end");

    // An aligned dimension measures along its two points.
    auto aligned = MakeHorizontalDimension();
    aligned->m_nKind = 0;
    aligned->m_pPoints[1] = CDoublePoint(30, 40);
    // The shift (-8, 6) is at right angles to (30, 40), since -240 + 240 = 0, and has length 10.
    // The dimension line therefore runs parallel to the measured points.
    aligned->m_ptMid = CDoublePoint(15 - 8, 20 + 6);   // 10 off the middle, across
    ASSERT_GT(aligned->GetMarkPos(pts), 4);
    // The distance is sqrt(30 * 30 + 40 * 40) = 50 along the points, not their horizontal distance
    // of 30.
    EXPECT_NEAR(pts[3].Dist(pts[4]), 50.0, kEps);

    auto radius = MakeHorizontalDimension();
    radius->m_nKind = 4;
    // A radius dimension may give as few as four marks or less, so index 4 must not be read
    // without looking at the count.
    EXPECT_LE(radius->GetMarkPos(pts), 4);
}

TEST_F(EntityGeometryTest, GripCodesNameTheGripNearestToThePoint)
{
    CMovePen pen(CDoublePoint(0, 0));
    auto line = std::make_unique<CLine>(CDoublePoint(10, 0));
    line->m_pStart = &pen;
    auto circle = MakeCircle({0, 0}, 10);
    auto arc = MakeArc({0, 0}, 10, 0, kPi);
    auto text = std::make_unique<CText>();
    text->m_ptOrigin = CDoublePoint(5, 5);
    text->SetText(L"AB");
    text->m_dHeight = 10;
    auto frame = std::make_unique<CText>();
    // With this area kind the text offers the corners and edge middles of m_rcArea as grips.
    frame->m_nAreaKind = 1;
    frame->m_rcArea = CDoubleRect(0, 0, 40, 20);
    frame->m_ptOrigin = CDoublePoint(20, 10);
    auto dim = MakeHorizontalDimension();
    auto arrow = std::make_unique<CArrow>();
    arrow->m_ptStart = CDoublePoint(0, 0);
    const CDoublePoint bends[2] = {{10, 10}, {30, 10}};
    arrow->SetPoints(bends, 2);
    auto option = std::make_unique<COption>();
    option->m_rcArea = CDoubleRect(0, 0, 100, 50);

    struct Case {
        const char* name;
        CEntity* e;
        CDoublePoint at;
        // 0 means that no grip lies within reach.
        int code;
        CDoublePoint grip;
    };
    // The reach is 1.0. The point (2.5, 0) is 2.5 away from both the start and the middle of the
    // line, so it names no grip although it lies on the line.
    const std::vector<Case> cases = {
        {"line start", line.get(), {0.5, 0}, 1, {0, 0}},
        {"line end", line.get(), {10, 0.5}, 1, {10, 0}},
        {"line middle", line.get(), {5, 0.5}, 2, {5, 0}},
        {"line body away from grips", line.get(), {2.5, 0}, 0, {}},
        {"circle centre", circle.get(), {0.5, 0.5}, 3, {0, 0}},
        {"circle quadrant", circle.get(), {0, 9.5}, 4, {0, 10}},
        {"arc centre", arc.get(), {0, 0.5}, 3, {0, 0}},
        {"arc end", arc.get(), {-10, 0.5}, 1, {-10, 0}},
        {"arc middle", arc.get(), {0, 9.5}, 2, {0, 10}},
        {"text origin", text.get(), {5.5, 5}, 5, {5, 5}},
        {"frame text corner", frame.get(), {40, 20.5}, 16, {40, 20}},
        {"frame text left middle", frame.get(), {0.5, 10}, 21, {0, 10}},
        {"dimension measured point", dim.get(), {100, 0.5}, 7, {100, 0}},
        {"dimension line end", dim.get(), {0, 19.5}, 8, {0, 20}},
        {"dimension value", dim.get(), {50, 25.5}, 9, {50, 25}},
        {"leader head", arrow.get(), {0.5, 0}, 22, {0, 0}},
        {"leader bend", arrow.get(), {30, 10.5}, 23, {30, 10}},
        {"option area lower right", option.get(), {99.5, 0}, 15, {100, 0}},
        {"option area top middle", option.get(), {50, 49.5}, 20, {50, 50}},
    };
    for (const Case& c : cases) {
        double dist = -1;
        // Values that no row expects, so a result left unwritten cannot pass by chance.
        CDoublePoint grip(-99, -99);
        EXPECT_EQ(c.e->GetEffectPos(c.at, 1.0, dist, grip), c.code) << c.name;
        // With code 0 nothing is asked of the distance and the grip.
        if (c.code != 0) {
            ExpectPoint(grip, c.grip.x, c.grip.y, c.name);
            EXPECT_NEAR(dist, c.at.Dist(c.grip), kEps) << c.name;
        }
    }
}

// ---- Search masks ----

TEST_F(EntityGeometryTest, EveryCallSiteMaskAdmitsExactlyItsKinds)
{
    // Each maker gives one kind. A kind that is not listed here is tested against none of the
    // masks.
    const std::vector<std::function<CEntity*()>> makers = {
        [] { return new CMovePen; },   [] { return new CLine; },      [] { return new CCircle; },
        [] { return new CArc; },       [] { return new CPlLine; },    [] { return new CSpLine; },
        [] { return new CIPoint; },    [] { return new CPaint; },     [] { return new CText; },
        [] { return new CCircumStr; }, [] { return new CMeasurement; }, [] { return new CAssistLine; },
        [] { return new COption; },    [] { return new CSymbol; },    [] { return new CContPoint; },
        [] { return new CArrow; },     [] { return new CFlow; },      [] { return new CMarking; },
        [] { return new CElecLine; },  [] { return new COR; },        [] { return new CTachiage; },
        [] { return new COleObject; },
    };
    std::set<int> every;
    for (const auto& make : makers) {
        std::unique_ptr<CEntity> e(make());
        every.insert(e->m_nType);
    }
    // The exclusion sets are derived from the full one, so a kind added to the makers also enters
    // the rows that use them.
    std::set<int> notOle = every;
    notOle.erase(ENTITY_OLEOBJECT);
    std::set<int> noAssist = notOle;
    noAssist.erase(ENTITY_ASSISTLINE);

    struct Case {
        unsigned mask;
        const char* lookingFor;
        std::set<int> kinds;
    };
    // Masks add up from bits: 1 admits move pens and lines, 2 circles, 4 arcs and 16 polylines, so
    // 23 = 1 + 2 + 4 + 16 admits kinds 0 to 4. One bit can stand for two kinds, as 8 does for
    // texts and texts along arcs.
    const std::vector<Case> cases = {
        {1, "lines", {0, 1}},
        {5, "lines and arcs (angle dimensions)", {0, 1, 3}},
        {6, "circles and arcs", {2, 3}},
        {8, "texts and texts along arcs", {10, 11}},
        {17, "lines and polylines", {0, 1, 4}},
        {23, "lines, circles, arcs and polylines", {0, 1, 2, 3, 4}},
        {81, "line segments for dimensions", {0, 1, 4, 8}},
        {128, "dimensions", {12}},
        {4097, "lines and assist lines", {0, 1, 14}},
        {0x1051, "line-like elements", {0, 1, 4, 8, 14}},

        {8215, "elements with a length", {0, 1, 2, 3, 4, 5}},
        {16777480, "texts, texts along arcs, leaders and balloons", {10, 11, 40, 45}},
        {0x40000000, "symbols", {20}},
        {0x30000, "circuit ends", {100, 101}},
        {0x10001017, "virtual-intersection snap", {0, 1, 2, 3, 4, 6, 14}},
        {0x60000017, "crossings into symbols", {0, 1, 2, 3, 4, 20, 21}},
        {0x60001017, "crossings into symbols with assist lines", {0, 1, 2, 3, 4, 14, 20, 21}},
        {0x700F7FFF, "snapping", notOle},
        {0x700F6FFF, "middle-point snap, assist lines toggled off", noAssist},
        {1880063999, "every selectable kind", notOle},
        {0x700FFFFF, "every kind", every},
    };
    for (const Case& c : cases) {
        std::set<int> admitted;
        for (const auto& make : makers) {
            std::unique_ptr<CEntity> e(make());
            if (e->IsFilterSafe(c.mask))
                admitted.insert(e->m_nType);
        }
        // Compares whole sets, so a kind wrongly let in fails just like one left out.
        EXPECT_EQ(admitted, c.kinds) << c.lookingFor;
    }
}

// ---- Areas, texts and curves ----

TEST_F(EntityGeometryTest, TextBoxesFollowLengthAlignmentAndAngle)
{
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    CText shortText, longText;
    for (CText* t : {&shortText, &longText}) {
        t->m_ptOrigin = CDoublePoint(100, 100);
        t->m_dHeight = 10;
        t->m_nPosiH = 1;   // left
        t->m_nPosiV = 2;   // bottom
        t->m_dPitch = 0;
    }
    shortText.SetText(L"AB");
    longText.SetText(L"ABCDABCD");
    // With left and bottom alignment the origin is the lower left corner, so a height of 10 gives
    // y from 100 to 110.
    const CDoubleRect a = shortText.GetArea(&dc), b = longText.GetArea(&dc);
    EXPECT_NEAR(a.x1, 100, kEps);
    EXPECT_NEAR(a.y1, 100, kEps);
    EXPECT_NEAR(a.y2, 110, kEps);
    EXPECT_GT(a.x2, 100);
    // Four times as many letters must be clearly wider; the factor 3 leaves room for letters of
    // different width.
    EXPECT_GT(b.x2 - b.x1, 3 * (a.x2 - a.x1));
    // The same with no device: measured on a device of its own.
    const CDoubleRect own = shortText.GetArea(nullptr);
    EXPECT_NEAR(own.x2, a.x2, 1e-6);

    // Two lines stack downwards from a top-aligned origin; a right-aligned text ends at its origin.
    CText two = shortText;
    two.SetText(L"AB\r\nAB");
    two.m_nPosiV = 0;
    two.m_nPosiH = 2;
    two.m_dLineSpace = 5;
    const CDoubleRect t = two.GetArea(&dc);
    EXPECT_NEAR(t.y2, 100, kEps);
    // Two lines of height 10 with a space of 5 between them take up 25, measured down from the top
    // at 100.
    EXPECT_NEAR(t.y1, 100 - 25, kEps);
    EXPECT_NEAR(t.x2, 100, kEps);

    // Turned 90 degrees the box stands up from the origin.
    CText up = shortText;
    up.m_dAngle = 90;
    const CDoubleRect u = up.GetArea(&dc);
    EXPECT_NEAR(u.x2, 100, 1e-7);
    // Turned upright, the height of 10 extends to the left of the origin and the former width
    // becomes the vertical extent.
    EXPECT_NEAR(u.x1, 90, 1e-7);
    EXPECT_NEAR(u.y1, 100, 1e-7);
    EXPECT_NEAR(u.y2 - u.y1, a.x2 - a.x1, 1e-7);

    // A click inside the box picks the text; outside it does not.
    EXPECT_EQ(shortText.CanSee(CDoubleRect(101, 104, 102, 106)), 2);
    EXPECT_EQ(shortText.CanSee(CDoubleRect(101, 120, 102, 122)), 0);
}

TEST_F(EntityGeometryTest, AreasOfCurvesReachTheirExtremes)
{
    auto arc = MakeArc({0, 0}, 10, kPi / 4, kPi / 2);   // around the top
    // The arc spans 45 to 135 degrees. Its ends are at y = 7.07, but it passes through the top at
    // y = 10, so a box made from the ends alone would be too low.
    const CDoubleRect r = arc->GetArea();
    EXPECT_NEAR(r.y2, 10, kEps);
    EXPECT_NEAR(r.y1, 10 * std::sin(kPi / 4), kEps);
    EXPECT_NEAR(r.x1, -10 * std::cos(kPi / 4), kEps);

    auto oval = MakeCircle({0, 0}, 20);
    oval->m_dRadius2 = 10;
    oval->m_dAngle = kPi / 2;   // long axis upright
    ASSERT_TRUE(oval->IsOval());
    const CDoubleRect o = oval->GetArea();
    EXPECT_NEAR(o.y2, 20, 1e-6);
    // A wider tolerance than for the long axis.
    EXPECT_NEAR(o.x2, 10, 1e-2);

    CDoublePoint pts[8];
    // A whole circle has no ends, so four parts give four points, while the arc below gives one
    // point for two parts. The start angle is in degrees, and the points follow counterclockwise.
    ASSERT_EQ(MakeCircle({0, 0}, 10)->GetDivisionPoints(4, pts, 90.0), 4);
    ExpectPoint(pts[0], 0, 10, "first division from 90 degrees");
    ExpectPoint(pts[1], -10, 0, "second division");
    ASSERT_EQ(arc->GetDivisionPoints(2, pts), 1);
    ExpectPoint(pts[0], 0, 10, "middle of the arc");
    EXPECT_NEAR(arc->Lenght(), 10 * kPi / 2, kEps);
}

TEST_F(EntityGeometryTest, SplineCurvePassesThroughItsPointsAndBecomesAPolyline)
{
    CSpLine spline;
    const CDoublePoint pts[3] = {{10, 10}, {20, 0}, {30, 10}};
    spline.SetPoints(CDoublePoint(0, 0), pts, 3);
    // The caller owns the polyline that is returned.
    std::unique_ptr<CPlLine> pl(spline.CreatePlLine());
    ASSERT_NE(pl, nullptr);
    EXPECT_EQ(pl->m_nType, ENTITY_PLLINE);
    // The curve needs more points than the three it was given, or it would be no more than its
    // chords.
    ASSERT_GT(pl->m_nCount, 3);
    ExpectPoint(pl->m_ptStart, 0, 0, "curve start");
    ExpectPoint(pl->m_pPoints[pl->m_nCount - 1], 30, 10, "curve end");
    // Every data point lies on the curve.
    for (const CDoublePoint& p : pts) {
        CDoublePoint near;
        // Starts above the limit below, so an unwritten distance would fail.
        double dist = 1;
        ASSERT_TRUE(spline.NearEdge(p, near, dist));
        EXPECT_LT(dist, 1e-6);
    }
    // Longer than its chords.
    EXPECT_GT(spline.Lenght(), 3 * std::sqrt(200.0) + 0.1);
}

TEST_F(EntityGeometryTest, PolylineSegmentsAreFoundByPointAndByEnds)
{
    auto pl = MakePlLine({{0, 0}, {10, 0}, {10, 10}});
    CDoubleLine seg;
    // The point is 1 away from the upright segment at x = 10, which has index 1 as counting starts
    // at 0.
    EXPECT_EQ(pl->GetNearestLine(CDoublePoint(11, 6), seg), 1);
    ExpectPoint(seg.m_ptStart, 10, 0, "nearest segment start");
    // The ends are given in reverse and still match. The diagonal after it joins two corners but
    // is no segment, so it gives -1.
    EXPECT_EQ(pl->GetElementNumber(CDoubleLine(CDoublePoint(10, 10), CDoublePoint(10, 0))), 1);
    EXPECT_EQ(pl->GetElementNumber(CDoubleLine(CDoublePoint(0, 0), CDoublePoint(10, 10))), -1);

    auto paint = std::make_unique<CPaint>();
    paint->SetRect(CDoublePoint(0, 0), CDoublePoint(10, 10));
    // The index itself depends on the order in which SetRect lays its corners, so the edge is
    // recognised by both its ends having y = 0.
    EXPECT_GE(paint->GetNearestLine(CDoublePoint(5, -1), seg), 0);
    EXPECT_NEAR(seg.m_ptStart.y, 0, kEps);
    EXPECT_NEAR(seg.m_ptEnd.y, 0, kEps);
}

TEST_F(EntityGeometryTest, CircuitEndsGiveARowPerPhaseWire)
{
    CElecLine line;
    line.m_ptStart = CDoublePoint(0, 100);
    line.m_ptEnd = CDoublePoint(200, 100);
    line.m_nPhaseStart = line.m_nPhaseEnd = 3;
    line.m_nPitchX = 10;
    // The first index is the wire and the second its start or end.
    CDoublePoint rows[10][2];
    ASSERT_EQ(line.GetRealEdgePos(rows), 3);
    // Wires lie below one another at a pitch of 10: y = 100, 90 and 80.
    ExpectPoint(rows[2][0], 0, 80, "third wire start");
    ExpectPoint(rows[2][1], 200, 80, "third wire end");
    // Every wire is hit.
    EXPECT_EQ(line.CanSee(CDoubleRect(99, 79, 101, 81)), 2);

    COR branch;
    branch.m_nCount = 3;
    branch.m_Points[0] = CDoublePoint(0, 0);
    branch.m_Points[1] = CDoublePoint(50, 0);
    branch.m_Points[2] = CDoublePoint(50, -50);
    // Here the second index runs over the corners of a wire.
    CDoublePoint cols[10][4];
    ASSERT_EQ(branch.GetRealEdgePos(cols), 1);
    ExpectPoint(cols[0][2], 50, -50, "OR third corner");
    CDoublePoint ends[255];
    // Edge gives the first and last corners and leaves out the bend between them.
    ASSERT_EQ(branch.Edge(ends), 2);
    ExpectPoint(ends[1], 50, -50, "OR last corner");
}

TEST_F(EntityGeometryTest, InTwoLinesCrossesOrAnswersParallel)
{
    CDoublePoint out;
    // Asks for any result other than 0, as the callers need just the difference between crossing
    // and parallel.
    ASSERT_NE(CEntity::In2l({0, 0}, {10, 10}, {0, 10}, {10, 0}, out), 0);
    ExpectPoint(out, 5, 5, "crossing");
    // The crossing of the endless lines, beyond both segments.
    ASSERT_NE(CEntity::In2l({0, 0}, {1, 0}, {5, 5}, {5, 6}, out), 0);
    ExpectPoint(out, 5, 0, "extended crossing");
    EXPECT_EQ(CEntity::In2l({0, 0}, {10, 0}, {0, 1}, {10, 1}, out), 0);
    EXPECT_EQ(CEntity::In2l({0, 0}, {0, 0}, {0, 1}, {10, 1}, out), 0);
}

} // namespace

namespace {

TEST(EntityDisplayName, EachKindHasAShortNameFromTheStringTable)
{
    // Set before the first name is asked for, since the names are read from the string table.
    KvSetApplicationModule(L"KorvaneG");
    CLine line;
    CCircle circle;
    CText text;
    CElecLine connect, power;
    // Sets this line apart from connect, which keeps its default kind, so the two objects of one
    // class must give different names.
    power.m_nLineKind = 0;
    std::set<std::wstring> names;
    for (CEntity* e : std::initializer_list<CEntity*>{&line, &circle, &text, &connect, &power}) {
        const CString name = e->GetDisplayName();
        EXPECT_FALSE(name.IsEmpty()) << e->m_nType;
        names.insert(name.GetString());
    }
    // The set drops repeated names, so a size of 5 proves that no two are alike.
    EXPECT_EQ(names.size(), 5u);
    CCircle oval;
    oval.m_dRadius = 10;
    // The unequal second radius makes the circle oval, and an oval must not be shown under the
    // name of a plain circle.
    oval.m_dRadius2 = 5;
    EXPECT_NE(std::wstring(oval.GetDisplayName().GetString()), std::wstring(circle.GetDisplayName().GetString()));
}

} // namespace
