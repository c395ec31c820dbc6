// Clipping: a box or a circle cuts the page's elements through the area
// cutter; what is inside leaves the page or goes to the paste buffer, and
// elements on locked layers, texts and symbols stay as they were.

#include "tools/tests/ToolTestKit.h"

#include "outside/entcore/Circle.h"
#include "outside/entcore/PlLine.h"
#include "outside/entcore/Text.h"
#include "tools/AnnotationTools.h"
#include "tools/PDCutoff.h"

namespace {

class Clipping : public ToolFixture {
protected:
    void SetUp() override
    {
        ToolFixture::SetUp();
        RegisterAnnotationTools();
        view.m_takesRemovals = true;
        TheProgramSettings().cutoff = CProgramSettings::Cutoff();
    }
    CPDCutoff* Tool() const { return dynamic_cast<CPDCutoff*>(CPDFuncManager::GetActiveTool()); }
    void Span(CDoublePoint a, CDoublePoint b)
    {
        Begin(11, 1);
        Click(a.x, a.y);
        Click(b.x, b.y);
    }
    // The lines on the page as (start, end), a line's start the move pen before it.
    std::vector<std::pair<CDoublePoint, CDoublePoint>> Lines() const
    {
        std::vector<std::pair<CDoublePoint, CDoublePoint>> out;
        CEntity* previous = nullptr;
        for (POSITION pos = page->m_pList->GetHeadPosition(); pos;) {
            auto* e = static_cast<CEntity*>(page->m_pList->GetNext(pos));
            if (e->m_nType == ENTITY_LINE && previous != nullptr && previous->m_nType == ENTITY_MOVEPEN)
                out.emplace_back(previous->GetFirstPoint(), static_cast<CLine*>(e)->m_Point);
            previous = e;
        }
        return out;
    }
    static bool Inside(const CDoublePoint& p, double x1, double y1, double x2, double y2)
    {
        return p.x > x1 + 1e-6 && p.x < x2 - 1e-6 && p.y > y1 + 1e-6 && p.y < y2 - 1e-6;
    }
};

TEST_F(Clipping, BoxCutsALineAndTakesAwayTheInside)
{
    AddPageSegment(CDoublePoint(0, 100), CDoublePoint(300, 100));
    Span(CDoublePoint(100, 50), CDoublePoint(200, 150));
    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 2u);
    for (const auto& l : lines) {
        EXPECT_FALSE(Inside(l.first, 100, 50, 200, 150));
        EXPECT_FALSE(Inside(l.second, 100, 50, 200, 150));
    }
    EXPECT_EQ(PointCount(), 0);
}

TEST_F(Clipping, LockedLayerElementsAreNeitherCutNorDoubled)
{
    page->m_PageInfo.m_dwLayerLock[0] |= 1u << 3;
    CLine* locked = AddPageSegment(CDoublePoint(0, 120), CDoublePoint(300, 120));
    locked->m_nLayer = 3;
    page->GetPrevEntity(locked)->m_nLayer = 3;
    AddPageSegment(CDoublePoint(0, 80), CDoublePoint(300, 80));
    Span(CDoublePoint(100, 50), CDoublePoint(200, 150));
    const auto lines = Lines();
    // The locked line once, whole; the free one in two pieces.
    int whole = 0, pieces = 0;
    for (const auto& l : lines) {
        if (l.first.y == 120.0) {
            ++whole;
            EXPECT_EQ(l.first, CDoublePoint(0, 120));
            EXPECT_EQ(l.second, CDoublePoint(300, 120));
        } else {
            ++pieces;
        }
    }
    EXPECT_EQ(whole, 1);
    EXPECT_EQ(pieces, 2);
}

TEST_F(Clipping, TextsOnlyAndEmptySpansChangeNothing)
{
    auto* text = new CText;
    text->m_ptOrigin = CDoublePoint(150, 100);
    text->m_dHeight = 10;
    text->SetText(L"A");
    AddPageEntity(text);
    const INT_PTR before = page->m_pList->GetCount();
    Span(CDoublePoint(100, 50), CDoublePoint(200, 150));
    EXPECT_EQ(page->m_pList->GetCount(), before);
    Span(CDoublePoint(300, 250), CDoublePoint(350, 290));
    EXPECT_EQ(page->m_pList->GetCount(), before);
    EXPECT_EQ(page->m_pList->Find(text) != nullptr, true);
}

TEST_F(Clipping, CopyWithRestoreKeepsThePage)
{
    TheProgramSettings().cutoff.copy = 1;
    TheProgramSettings().cutoff.restore = 1;
    AddPageSegment(CDoublePoint(0, 100), CDoublePoint(300, 100));
    Span(CDoublePoint(100, 50), CDoublePoint(200, 150));
    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].first, CDoublePoint(0, 100));
    EXPECT_EQ(lines[0].second, CDoublePoint(300, 100));
}

TEST_F(Clipping, CircleLeavesWhatOnlyTheSquareReaches)
{
    TheProgramSettings().cutoff.method = 1;
    // A line through the corner of the circle's square, clear of the circle.
    AddPageSegment(CDoublePoint(100, 140), CDoublePoint(160, 200));
    Span(CDoublePoint(100, 100), CDoublePoint(200, 100));  // circle at (150, 100), radius 50
    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].first, CDoublePoint(100, 140));
    EXPECT_EQ(lines[0].second, CDoublePoint(160, 200));
}

TEST_F(Clipping, BackDropsTheFirstCorner)
{
    Begin(11, 1);
    Click(10, 10);
    EXPECT_EQ(PointCount(), 1);
    EXPECT_EQ(BackStep(), 1);
    EXPECT_EQ(PointCount(), 0);
    EXPECT_EQ(BackStep(), 0);
}

TEST(ClippingCircle, WhatCountsAsWhollyOutside)
{
    const CDoublePoint c(0, 0);
    const double r = 10;
    CMovePen pen(CDoublePoint(-20, 10));
    CLine tangent(CDoublePoint(20, 10));  // touches the circle at (0, 10)
    CMovePen pen2(CDoublePoint(-20, 11));
    CLine clear(CDoublePoint(20, 11));
    EXPECT_FALSE(KvCutoffOutsideCircle(tangent, &pen, c, r));
    EXPECT_TRUE(KvCutoffOutsideCircle(clear, &pen2, c, r));

    struct CircleCase {
        CDoublePoint centre;
        double radius;
        bool outside;
    };
    const CircleCase circles[] = {
        {{25, 0}, 5, true},    // apart
        {{12, 0}, 5, false},   // crossing
        {{0, 0}, 3, false},    // inside
        {{0, 0}, 30, true},    // around the clip circle
        {{15, 0}, 5, true},    // touching only: nothing to cut
    };
    for (const CircleCase& k : circles) {
        CCircle circle;
        circle.m_ptCenter = k.centre;
        circle.m_dRadius = k.radius;
        EXPECT_EQ(KvCutoffOutsideCircle(circle, nullptr, c, r), k.outside) << k.centre.x << " r " << k.radius;
    }

    struct ArcCase {
        double start, sweep;
        bool outside;
    };
    // Arcs of radius 10 about (15, 0): the part near (5, 0) dips into the clip circle.
    const ArcCase arcs[] = {
        {-1.0, 2.0, true},            // the far side only
        {2.6, 1.1, false},            // through the dip
        {3.14159265 - 0.001, 0.002, false},  // short, but wholly inside
        {3.7, -1.1, false},           // through the dip, clockwise
        {3.857, 0.6, true},           // dips in by under one degree
        {3.80, 0.6, false},           // by more than one
    };
    for (const ArcCase& k : arcs) {
        CArc arc;
        arc.m_ptCenter = CDoublePoint(15, 0);
        arc.m_dRadius = 10;
        arc.m_dStartAngle = k.start;
        arc.m_dSweepAngle = k.sweep;
        EXPECT_EQ(KvCutoffOutsideCircle(arc, nullptr, c, r), k.outside) << k.start;
    }

    CPlLine around;
    around.m_ptStart = CDoublePoint(-20, -20);
    around.m_nCount = 3;
    around.m_pPoints = new CDoublePoint[3]{{20, -20}, {20, 20}, {-20, 20}};
    EXPECT_TRUE(KvCutoffOutsideCircle(around, nullptr, c, r));
    around.m_pPoints[1] = CDoublePoint(0, 5);
    EXPECT_FALSE(KvCutoffOutsideCircle(around, nullptr, c, r));
}

} // namespace
