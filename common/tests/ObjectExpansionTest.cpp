/*
 * Checks stretching and moving of picked entities. Each CSlide record names a kind, one or two
 * source entities and a code for the end or corners to move; BuildExpandedEntities turns the
 * records and an offset into a new list of changed copies. The Expansion fixture keeps the records
 * alive while the list points to them and deletes the built copies afterwards. Sources are locals
 * of the tests, so they can be compared with their starting values after the build.
 */
#include "common/ObjectExpansion.h"

#include "common/MeasureGripEdit.h"
#include "common/Slide.h"
#include "outside/entcore/Arc.h"
#include "outside/entcore/Arrow.h"
#include "outside/entcore/ElecLine.h"
#include "outside/entcore/Line.h"
#include "outside/entcore/Measurement.h"
#include "outside/entcore/MovePen.h"
#include "outside/entcore/OR.h"
#include "outside/entcore/Paint.h"
#include "outside/entcore/PlLine.h"
#include "platform/core/ObList.h"

#include <memory>
#include <vector>

#include <gtest/gtest.h>

namespace {

constexpr double kPi = 3.141592653589793;

TEST(ObjectExpansion, CornerOffsetIsAcrossTheEdge)
{
    struct Case { CDoublePoint base; double angle; CDoublePoint cursor; double x, y; };
    // The result is the cursor's distance from the base less its share along the edge. For base
    // (1,1) at 45 degrees and cursor (1,5) the distance is (0,4), the share along the edge (2,2),
    // which leaves (-2,2). The cursor at (-3,-3.0001) is off the diagonal by about 0.00005 on each
    // axis, and that has to come out as zero.
    const Case cases[] = {
        {{0, 0}, 0, {5, 3}, 0, 3},
        {{0, 0}, kPi, {5, 3}, 0, 3},
        {{0, 0}, kPi / 2, {5, 3}, 5, 0},
        {{1, 1}, kPi / 4, {1, 5}, -2, 2},
        {{0, 0}, 0, {5, 0}, 0, 0},           // along the edge
        {{0, 0}, 0, {-5, 0}, 0, 0},          // against it
        {{0, 0}, kPi / 4, {-3, -3.0001}, 0, 0},
        {{2, 2}, 3 * kPi / 2, {2, 9}, 0, 0},
    };
    for (const auto& c : cases) {
        const CDoublePoint got = CalcExpandedCorner(c.base, c.angle, c.cursor);
        EXPECT_NEAR(got.x, c.x, 1e-9) << c.cursor.x << "," << c.cursor.y << " at " << c.angle;
        EXPECT_NEAR(got.y, c.y, 1e-9) << c.cursor.x << "," << c.cursor.y << " at " << c.angle;
    }
}


// Owns the records, the built list and its entities.
struct Expansion {
    // Held by pointer so that a record keeps its address when the vector grows; the list below
    // stores those addresses.
    std::vector<std::unique_ptr<CSlide>> records;
    CObList list;
    // Null until Build has run, which the destructor relies on for a test that stops early.
    CObList* built = nullptr;

    // Returns the record so that a test can fill in further fields, such as picked vertices,
    // before Build.
    CSlide& Add(BYTE kind, CEntity* first, BYTE end, CEntity* second = nullptr)
    {
        records.push_back(std::make_unique<CSlide>());
        CSlide& r = *records.back();
        r.m_nKind = kind;
        r.m_pEntity1 = first;
        r.m_pEntity2 = second;
        r.m_nEnd = end;
        list.AddTail(&r);
        return r;
    }
    // Call once, after at least one Add: an empty list builds to null, which cannot be
    // dereferenced, and a second call would drop the first result without deleting it.
    CObList& Build(const CDoublePoint& offset)
    {
        built = BuildExpandedEntities(&list, offset);
        return *built;
    }
    // Index counts from 0 in build order. The entity there must be a T, because a failed cast
    // gives null; tests check the count first where it is in doubt.
    template <class T>
    T& At(int index)
    {
        return *dynamic_cast<T*>(built->GetAt(built->FindIndex(index)));
    }
    ~Expansion()
    {
        if (built == nullptr)
            return;
        // The list stores bare pointers, so the copies have to be deleted one by one before the
        // list itself.
        for (POSITION pos = built->GetHeadPosition(); pos != nullptr;)
            delete built->GetNext(pos);
        delete built;
    }
};

TEST(ObjectExpansion, NoRecordsGiveNoList)
{
    // No list and an empty list give the same answer: null, not an empty result.
    EXPECT_EQ(BuildExpandedEntities(nullptr, {1, 1}), nullptr);
    CObList empty;
    EXPECT_EQ(BuildExpandedEntities(&empty, {1, 1}), nullptr);
}

TEST(ObjectExpansion, ALineMovesTheChosenEndsOfCopiesOnly)
{
    struct Case { BYTE end; CDoublePoint start, finish; };
    // End 0 moves the start, 1 the finish and 2 both, each by the offset of 10 along x.
    const Case cases[] = {{0, {10, 0}, {50, 0}}, {1, {0, 0}, {60, 0}}, {2, {10, 0}, {60, 0}}};
    for (const auto& c : cases) {
        CMovePen pen;
        pen.m_Point = CDoublePoint(0, 0);
        CLine line;
        line.m_Point = CDoublePoint(50, 0);
        line.m_pStart = &pen;
        Expansion e;
        e.Add(CSlide::KIND_LINE, &pen, c.end, &line);
        // One record yields two entities, because a line holds just its end point and takes its
        // start from the pen it points to.
        ASSERT_EQ(e.Build({10, 0}).GetCount(), 2);
        EXPECT_EQ(e.At<CMovePen>(0).m_Point, c.start) << int(c.end);
        EXPECT_EQ(e.At<CLine>(1).m_Point, c.finish) << int(c.end);
        // The copy starts from the copied pen, and the originals stay.
        EXPECT_EQ(e.At<CLine>(1).m_pStart, &e.At<CMovePen>(0));
        EXPECT_EQ(pen.m_Point, CDoublePoint(0, 0));
        EXPECT_EQ(line.m_Point, CDoublePoint(50, 0));
    }
}

TEST(ObjectExpansion, AStretchedDimensionIsMeasuredAgainAndMovedWholeWithBothEnds)
{
    // Lengths are divided by this factor before they are written, so 100 units read 10. It is
    // global, hence the reset to 1 on the last line.
    SetMeasureScaleFactor(10.0);
    CMeasurement m;
    m.m_nKind = 1;
    m.m_nKeta = 2;
    const CDoublePoint points[2] = {{0, 0}, {100, 0}};
    m.SetPoints(points, 2);
    m.m_ptMid = CDoublePoint(50, 20);
    m.m_ptPos = CDoublePoint(50, 20);
    m.m_Text.m_ptOrigin = CDoublePoint(50, 25);
    m.m_Text.SetText(L"10");
    {
        Expansion e;
        e.Add(CSlide::KIND_MEASUREMENT, &m, 1);
        e.Build({20, 0});
        auto& got = e.At<CMeasurement>(0);
        EXPECT_EQ(got.m_pPoints[1], CDoublePoint(120, 0));
        EXPECT_EQ(CString(got.m_Text.m_Text), L"12");
        // The length goes from 100 to 120, and the text and the middle point follow by half the
        // stretch, 10, which keeps them centred.
        EXPECT_EQ(got.m_Text.m_ptOrigin, CDoublePoint(60, 25));
        EXPECT_EQ(got.m_ptMid, CDoublePoint(60, 20));
    }
    {
        // Kept decimals; a vertical dimension measures y only.
        m.m_bDecimalCut = 1;
        // m is shared by the three blocks, so the kind and decimal settings made here also hold
        // for the next one. Moving point 0 up by 30 gives a y distance of 30, written as 3.00.
        m.m_nKind = 2;
        Expansion e;
        e.Add(CSlide::KIND_MEASUREMENT, &m, 0);
        e.Build({0, 30});
        EXPECT_EQ(CString(e.At<CMeasurement>(0).m_Text.m_Text), L"3.00");
    }
    {
        Expansion e;
        e.Add(CSlide::KIND_MEASUREMENT, &m, 2);
        e.Build({5, 5});
        auto& got = e.At<CMeasurement>(0);
        EXPECT_EQ(got.m_pPoints[0], CDoublePoint(5, 5));
        EXPECT_EQ(got.m_ptMid, CDoublePoint(55, 25));
        // A whole move leaves the text untouched. Measuring again would show: both points now have
        // the same y, and a vertical dimension would read zero.
        EXPECT_EQ(CString(got.m_Text.m_Text), L"10");
    }
    SetMeasureScaleFactor(1.0);
}

TEST(ObjectExpansion, OrBranchCornersFollowTheCornerTable)
{
    struct Case { int count; BYTE code; const char* moved; };
    // The string lists the corner indices that move, one digit each. With four corners, code 5
    // moves 0 and 3, to (1,2) and (1,12); the last code of each group moves none.
    const Case cases[] = {
        {3, 0, "01"}, {3, 1, "12"}, {3, 2, "0"}, {3, 3, "2"}, {3, 4, ""},
        {4, 0, "01"}, {4, 1, "12"}, {4, 2, "23"}, {4, 3, "0"}, {4, 4, "3"},
        {4, 5, "03"}, {4, 6, "012"}, {4, 7, "123"}, {4, 8, ""},
    };
    for (const auto& c : cases) {
        COR branch;
        const CDoublePoint corners[4] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
        for (int i = 0; i < 4; ++i)
            branch.m_Points[i] = corners[i];
        // The corner count selects the table: code 2 moves corner 0 of three, but corners 2 and 3
        // of four.
        branch.m_nCount = static_cast<WORD>(c.count);
        Expansion e;
        e.Add(CSlide::KIND_OR, &branch, c.code);
        e.Build({1, 2});
        auto& got = e.At<COR>(0);
        for (int i = 0; i < c.count; ++i) {
            const bool moved = std::string(c.moved).find(char('0' + i)) != std::string::npos;
            const CDoublePoint want = moved ? corners[i] + CDoublePoint(1, 2) : corners[i];
            EXPECT_EQ(got.m_Points[i], want) << c.count << " corners, code " << int(c.code) << ", corner " << i;
        }
    }
}

TEST(ObjectExpansion, PickedVerticesMoveAndTheRestAreMarked)
{
    CPlLine pl;
    const CDoublePoint rest[3] = {{10, 0}, {10, 10}, {0, 0}};  // closes on its start
    pl.SetPoints(CDoublePoint(0, 0), rest, 3);
    Expansion e;
    CSlide& r = e.Add(CSlide::KIND_POLYLINE, &pl, 0);
    // Vertices are picked by position, not by index. (0,0) therefore takes both the start and the
    // closing point along, and the outline stays closed.
    r.m_Points.Add(CDoublePoint(0, 0));
    r.m_Points.Add(CDoublePoint(10, 10));
    e.Build({0, 5});
    auto& got = e.At<CPlLine>(0);
    EXPECT_EQ(got.m_ptStart, CDoublePoint(0, 5));
    EXPECT_EQ(got.m_pPoints[0], CDoublePoint(10, 0));
    EXPECT_EQ(got.m_pPoints[1], CDoublePoint(10, 15));
    EXPECT_EQ(got.m_pPoints[2], CDoublePoint(0, 5));
    EXPECT_EQ(got.m_nState, 2);
    // The one vertex that was not picked is listed as marked, at its unmoved position.
    EXPECT_EQ(got.m_MarkedPoints, std::vector<CDoublePoint>{CDoublePoint(10, 0)});
}

TEST(ObjectExpansion, ArrowsWiresAndWholeElements)
{
    CArrow arrow;
    arrow.m_ptStart = CDoublePoint(0, 0);
    const CDoublePoint further[1] = {{20, 0}};
    arrow.SetPoints(further, 1);
    arrow.m_nArrowKind = 1;
    // Lies on the arrow's far end, so it has to travel with that end to (23,4).
    arrow.m_ptRef2 = CDoublePoint(20, 0);
    CElecLine wire;
    wire.m_ptStart = CDoublePoint(0, 0);
    wire.m_ptEnd = CDoublePoint(0, 100);
    CArc arc;
    arc.m_ptCenter = CDoublePoint(5, 5);
    arc.m_dRadius = 2;
    Expansion e;
    e.Add(CSlide::KIND_ARROW, &arrow, 1);
    e.Add(CSlide::KIND_CONNECT_LINE, &wire, 1);
    e.Add(CSlide::KIND_WHOLE, &arc, 0);
    e.Add(9, &arc, 0);  // a kind no tool makes adds nothing
    // An ASSERT, because At would dereference a missing entity if the count were short.
    ASSERT_EQ(e.Build({3, 4}).GetCount(), 3);
    EXPECT_EQ(e.At<CArrow>(0).m_ptStart, CDoublePoint(0, 0));
    EXPECT_EQ(e.At<CArrow>(0).m_pPoints[0], CDoublePoint(23, 4));
    EXPECT_EQ(e.At<CArrow>(0).m_ptRef2, CDoublePoint(23, 4));
    EXPECT_EQ(e.At<CElecLine>(1).m_ptStart, CDoublePoint(0, 0));
    EXPECT_EQ(e.At<CElecLine>(1).m_ptEnd, CDoublePoint(3, 104));
    EXPECT_EQ(e.At<CArc>(2).m_ptCenter, CDoublePoint(8, 9));
}

TEST(ObjectExpansion, ProcessedCopiesKeepTheOriginals)
{
    CArc arc;
    arc.m_ptCenter = CDoublePoint(5, 5);
    CObList in, out;
    // An empty input counts as success and adds nothing.
    EXPECT_EQ(DuplicateEntitiesProcessed(&in, &out, 0, nullptr), 1);
    EXPECT_TRUE(out.IsEmpty());
    in.AddTail(&arc);
    EXPECT_EQ(DuplicateEntitiesProcessed(&in, &out, 0, nullptr), 1);
    ASSERT_EQ(out.GetCount(), 1);
    auto* copy = dynamic_cast<CArc*>(out.GetHead());
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, &arc);
    EXPECT_EQ(copy->m_ptCenter, CDoublePoint(5, 5));
    // The output list does not own what it holds, so the copy has to be deleted here.
    delete copy;
}

} // namespace
