#include "outside/areacut/CloseArea.h"
#include "outside/areacut/tests/AreaRecords.h"

#include "geometry/GeoVector.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

// The vertices handed back, the list and its points freed.
std::vector<CDoublePoint> TakeArea(CPtrList* list)
{
    std::vector<CDoublePoint> points;
    if (!list)
        return points;
    for (POSITION pos = list->GetHeadPosition(); pos;) {
        auto* p = static_cast<CDoublePoint*>(list->GetNext(pos));
        points.push_back(*p);
        delete p;
    }
    delete list;
    return points;
}

std::vector<CDoublePoint> AreaAround(AreaRecords& page, double x, double y)
{
    CCloseArea area;
    return TakeArea(area.GetCloseArea(CDoublePoint(x, y), page.head, page.count));
}

double Area(const std::vector<CDoublePoint>& ring)
{
    double twice = 0.0;
    for (std::size_t i = 0; i < ring.size(); ++i) {
        const CDoublePoint& a = ring[i];
        const CDoublePoint& b = ring[(i + 1) % ring.size()];
        twice += a.x * b.y - b.x * a.y;
    }
    return 0.5 * twice;
}

bool EvenOddInside(const std::vector<CDoublePoint>& ring, double x, double y)
{
    bool inside = false;
    for (std::size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
        const CDoublePoint& a = ring[i];
        const CDoublePoint& b = ring[j];
        if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x)
            inside = !inside;
    }
    return inside;
}

void ExpectWithin(const std::vector<CDoublePoint>& ring, double x1, double y1, double x2, double y2)
{
    for (const CDoublePoint& p : ring) {
        EXPECT_GE(p.x, x1 - 1e-6);
        EXPECT_LE(p.x, x2 + 1e-6);
        EXPECT_GE(p.y, y1 - 1e-6);
        EXPECT_LE(p.y, y2 + 1e-6);
    }
}

}  // namespace

TEST(CloseArea, BoxOfSeparateLinesGivesItsCornersCounterClockwise)
{
    AreaRecords page;
    // Four lines, each its own run, drawn in no particular direction.
    page.Run({{0, 0}, {100, 0}});
    page.Run({{100, 60}, {100, 0}});
    page.Run({{100, 60}, {0, 60}});
    page.Run({{0, 0}, {0, 60}});
    const auto ring = AreaAround(page, 30, 20);
    ASSERT_EQ(ring.size(), 4u);
    EXPECT_NEAR(Area(ring), 6000.0, 1e-6);
    ExpectWithin(ring, 0, 0, 100, 60);
}

TEST(CloseArea, CircleAndPolygonWithAnArcSide)
{
    {
        AreaRecords page;
        page.Circle(50, 50, 20);
        const auto ring = AreaAround(page, 55, 45);
        ASSERT_GE(ring.size(), 16u);
        EXPECT_NEAR(Area(ring), GEO_PI * 400.0, GEO_PI * 400.0 * 0.01);
        for (const CDoublePoint& p : ring)
            EXPECT_NEAR(std::hypot(p.x - 50, p.y - 50), 20.0, 1e-6);
        EXPECT_TRUE(AreaAround(page, 75, 50).empty()) << "outside the circle";
    }
    {
        // An oval (second radius 10, turned a quarter) inside a box.
        AreaRecords page;
        auto* oval = page.Circle(0, 0, 30);
        oval->pointCount = 1;
        oval->points = new double[2]{10, GEO_PI / 2};
        page.Box(-50, -50, 50, 50);
        const auto ring = AreaAround(page, 0, 20);
        EXPECT_NEAR(Area(ring), GEO_PI * 300.0, GEO_PI * 300.0 * 0.01);
        ExpectWithin(ring, -10, -30, 10, 30);
        EXPECT_NEAR(Area(AreaAround(page, 40, 40)), 10000.0 - GEO_PI * 300.0, GEO_PI * 300.0 * 0.01);
    }
    {
        // A D shape: three sides of a square and a half circle, as a polyline
        // and an arc whose ends meet the polyline's ends.
        AreaRecords page;
        page.Poly(kRecPolyline, {0, 20, 0, 0, 40, 0, 40, 20});
        page.Arc(20, 20, 20, 0.0, GEO_PI);
        const auto ring = AreaAround(page, 20, 25);
        ASSERT_FALSE(ring.empty());
        EXPECT_NEAR(Area(ring), 800.0 + GEO_PI * 200.0, 3.0);
        ExpectWithin(ring, 0, 0, 40, 40);
    }
}

TEST(CloseArea, SmallestEnclosingRegionWins)
{
    AreaRecords page;
    page.Box(0, 0, 100, 100);
    page.Run({{50, 0}, {50, 100}});  // splits the box in two
    page.Box(10, 10, 30, 30);  // an island in the left half
    page.Circle(75, 50, 10);  // an island in the right half
    page.Circle(25, 70, 8);  // and another in the left half

    // Inside the small box: the small box.
    auto ring = AreaAround(page, 20, 20);
    EXPECT_NEAR(Area(ring), 400.0, 1e-6);
    // Left half outside the island: the half, not the whole box, with the
    // island joined in as a hole.
    ring = AreaAround(page, 40, 80);
    EXPECT_NEAR(Area(ring), 5000.0 - 400.0 - GEO_PI * 64.0, 1.0);
    ExpectWithin(ring, 0, 0, 50, 100);
    // Filled by the even-odd rule, the islands stay out.
    EXPECT_TRUE(EvenOddInside(ring, 40, 80));
    EXPECT_TRUE(EvenOddInside(ring, 5, 5));
    EXPECT_FALSE(EvenOddInside(ring, 20, 20));
    EXPECT_FALSE(EvenOddInside(ring, 25, 70));
    // Right half, beside the circle; inside the circle.
    EXPECT_NEAR(Area(AreaAround(page, 60, 90)), 5000.0 - GEO_PI * 100.0, 1.0);
    EXPECT_NEAR(Area(AreaAround(page, 75, 52)), GEO_PI * 100.0, 1.0);
    // Outside everything.
    EXPECT_TRUE(AreaAround(page, 150, 50).empty());
}

TEST(CloseArea, CrossingLinesAndPaintOutlinesCloseAreas)
{
    // Two long lines crossing two others make a frame with a hash in the middle.
    AreaRecords page;
    page.Run({{10, -50}, {10, 50}});
    page.Run({{30, -50}, {30, 50}});
    page.Run({{-50, 0}, {100, 0}});
    page.Run({{-50, 20}, {100, 20}});
    const auto ring = AreaAround(page, 20, 10);
    ASSERT_EQ(ring.size(), 4u);
    EXPECT_NEAR(Area(ring), 400.0, 1e-6);

    AreaRecords paint;
    paint.Poly(kRecPaint, {0, 0, 40, 0, 20, 30});
    EXPECT_NEAR(Area(AreaAround(paint, 20, 10)), 600.0, 1e-6);
}

TEST(CloseArea, OpenFiguresGiveNull)
{
    {
        AreaRecords page;  // a box with a gap in one side
        page.Run({{0, 0}, {100, 0}, {100, 60}, {0, 60}, {0, 5}});
        EXPECT_TRUE(AreaAround(page, 50, 30).empty());
    }
    {
        AreaRecords page;  // a U and an arc that does not reach back
        page.Poly(kRecPolyline, {0, 20, 0, 0, 40, 0, 40, 20});
        page.Arc(20, 20, 20, 0.0, GEO_PI * 0.9);
        EXPECT_TRUE(AreaAround(page, 20, 10).empty());
    }
    {
        AreaRecords page;  // a closed box drawn only with construction lines
        page.Box(0, 0, 10, 10);
        for (entity* r = page.head; r; r = r->next)
            static_cast<LineRecord*>(r)->lineEtc = 1;
        page.Text(5, 5, L"A");
        EXPECT_TRUE(AreaAround(page, 5, 5).empty());
    }
    {
        // A spike into the box does not change the box's outline.
        AreaRecords page;
        page.Box(0, 0, 10, 10);
        page.Run({{10, 5}, {5, 5}});
        EXPECT_NEAR(Area(AreaAround(page, 2, 2)), 100.0, 1e-6);
    }
    CCloseArea area;
    EXPECT_EQ(area.GetCloseArea(CDoublePoint(0, 0), nullptr, 0), nullptr);
}

TEST(CloseArea, ReadsNoMoreRecordsThanCounted)
{
    AreaRecords page;
    page.Run({{0, 0}, {10, 0}, {10, 10}});
    page.Run({{10, 10}, {0, 10}, {0, 0}});
    CCloseArea area;
    // The first run alone closes nothing.
    EXPECT_EQ(area.GetCloseArea(CDoublePoint(5, 5), page.head, 3), nullptr);
    EXPECT_EQ(TakeArea(area.GetCloseArea(CDoublePoint(5, 5), page.head, page.count)).size(), 4u);
}

TEST(CloseArea, DamagedValuesArePassedOver)
{
    AreaRecords page;
    page.Box(0, 0, 10, 10);
    page.Run({{5, 5}, {std::nan(""), 3}});
    page.Circle(5, 5, 1e300);
    page.Arc(1e300, 0, 3, 0, 1);
    auto* oval = page.Circle(5, 5, 2);
    oval->pointCount = 1;
    oval->points = new double[2]{std::nan(""), 0};
    page.Poly(kRecPolyline, {0, 0, HUGE_VAL, 5, 3, 3});
    EXPECT_NEAR(Area(AreaAround(page, 8, 8)), 100.0, 1e-6);
    CCloseArea area;
    EXPECT_EQ(area.GetCloseArea(CDoublePoint(std::nan(""), 1), page.head, page.count), nullptr);
}
