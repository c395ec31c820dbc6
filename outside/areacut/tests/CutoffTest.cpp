#include "outside/areacut/Cutoff.h"
#include "outside/areacut/tests/AreaRecords.h"

#include "geometry/GeoVector.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// The result lists of one cut, freed when done.
struct CutResult {
    CCutoff cut;
    entity* kept = nullptr;
    ~CutResult()
    {
        FreeRecordList(kept);
        FreeRecordList(cut.m_pCopy);
    }
};

// One letter per record: M pen move, L segment, C circle, A arc, P polyline,
// F paint, T text, S symbol.
std::string Kinds(const entity* r)
{
    std::string s;
    for (; r; r = r->next) {
        switch (r->type) {
        case kRecPenMove: s += 'M'; break;
        case kRecLine: s += 'L'; break;
        case kRecCircle: s += 'C'; break;
        case kRecArc: s += 'A'; break;
        case kRecPolyline: s += 'P'; break;
        case kRecPaint: s += 'F'; break;
        case kRecText: s += 'T'; break;
        case kRecSymbol: s += 'S'; break;
        default: s += '?'; break;
        }
    }
    return s;
}

UINT Count(const entity* r)
{
    UINT n = 0;
    for (; r; r = r->next)
        ++n;
    return n;
}

template <class T>
const T* At(const entity* r, int index)
{
    for (; index > 0; --index)
        r = r->next;
    return static_cast<const T*>(r);
}

const LineRecord* Line(const entity* r, int index) { return At<LineRecord>(r, index); }

}  // namespace

TEST(Cutoff, BoxCutsLinesArcsAndMovesWholeTexts)
{
    AreaRecords page;
    page.Run({{0, 50}, {100, 50}});  // crosses the box from side to side
    page.Run({{40, 10}, {60, 10}});  // wholly outside, below
    page.Arc(50, 90, 25, GEO_PI, GEO_PI);  // its bottom dips through the box's top side
    page.Text(50, 55, L"AB");  // inside
    page.Text(10, 90, L"CD");  // outside
    page.Symbol(45, 45, "LIB");  // inside by its insertion point

    CutResult r;
    r.kept = r.cut.CutoffRect(CDoubleRect(30, 70, 70, 30), page.head, page.count, 0, 1, 0, 0);
    ASSERT_NE(r.kept, nullptr);
    EXPECT_EQ(r.cut.m_pInput, page.head);
    EXPECT_EQ(r.cut.m_nInputCount, page.count);
    EXPECT_EQ(r.cut.m_nCount, Count(r.kept));
    EXPECT_EQ(r.cut.m_nCopyCount, Count(r.cut.m_pCopy));

    // Outside: two stubs of the long line, the short line, the arc's two
    // ends, the outside text.
    EXPECT_EQ(Kinds(r.kept), "MLMLMLAAT");
    EXPECT_DOUBLE_EQ(Line(r.kept, 1)->x, 30.0);
    EXPECT_DOUBLE_EQ(Line(r.kept, 2)->x, 70.0);
    EXPECT_DOUBLE_EQ(Line(r.kept, 3)->x, 100.0);
    const auto* left = At<ArcRecord>(r.kept, 6);
    const auto* right = At<ArcRecord>(r.kept, 7);
    // The arc meets y = 70 where sin = -20 / 25.
    const double a = std::asin(20.0 / 25.0);
    EXPECT_NEAR(left->startAngle, GEO_PI, 1e-9);
    EXPECT_NEAR(left->sweepAngle, a, 1e-9);
    EXPECT_NEAR(right->startAngle, GEO_TWO_PI - a, 1e-9);
    EXPECT_NEAR(right->startAngle + right->sweepAngle, GEO_TWO_PI, 1e-9);
    EXPECT_EQ(std::wstring(At<TextRecord>(r.kept, 8)->text), L"CD");
    for (const entity* e = r.kept; e; e = e->next)
        EXPECT_EQ(e->layer, 3u);

    // Inside: the middle of the long line, the arc's top, the text, the symbol.
    EXPECT_EQ(Kinds(r.cut.m_pCopy), "MLATS");
    EXPECT_DOUBLE_EQ(Line(r.cut.m_pCopy, 0)->x, 30.0);
    EXPECT_DOUBLE_EQ(Line(r.cut.m_pCopy, 1)->x, 70.0);
    const auto* symbol = At<SymbolRecord>(r.cut.m_pCopy, 4);
    EXPECT_STREQ(symbol->name, "LIB");
    EXPECT_EQ(symbol->entries[1], 9u);
    EXPECT_NE(symbol->name, At<SymbolRecord>(page.head, 7)->name) << "a copy of its own";
}

TEST(Cutoff, CircleCutsLinesCirclesAndPolylines)
{
    AreaRecords page;
    page.Run({{0, 0}, {100, 0}});  // through the clip circle's centre
    page.Circle(40, 0, 20);  // crosses the clip circle twice
    page.Poly(kRecPolyline, {-80, 0, 0, 5, 5, 100});  // in and out again
    page.Run({{60, 60}, {70, 70}});  // inside the square, outside the circle

    CutResult r;
    // The circle whose diameter is the diagonal (-30, -40)-(30, 40): radius 50.
    r.kept = r.cut.CutoffRect(CDoubleRect(-30, 40, 30, -40), page.head, page.count, 1, 1, 0, 0);
    ASSERT_NE(r.kept, nullptr);
    EXPECT_EQ(Kinds(r.kept), "MLAPPML");
    EXPECT_DOUBLE_EQ(Line(r.kept, 0)->x, 50.0);
    EXPECT_DOUBLE_EQ(Line(r.kept, 1)->x, 100.0);
    const auto* arc = At<ArcRecord>(r.kept, 2);
    double p[2] = {arc->x + arc->radius * std::cos(arc->startAngle), arc->y + arc->radius * std::sin(arc->startAngle)};
    EXPECT_NEAR(std::hypot(p[0], p[1]), 50.0, 1e-6) << "the outside arc starts on the clip circle";
    const auto* before = At<PolylineRecord>(r.kept, 3);
    EXPECT_DOUBLE_EQ(before->x, -80.0);
    ASSERT_EQ(before->pointCount, 1);
    EXPECT_NEAR(std::hypot(before->points[0], before->points[1]), 50.0, 1e-6);
    const auto* after = At<PolylineRecord>(r.kept, 4);
    EXPECT_NEAR(std::hypot(after->x, after->y), 50.0, 1e-6);
    EXPECT_DOUBLE_EQ(after->points[0], 5.0);
    EXPECT_DOUBLE_EQ(after->points[1], 100.0);

    EXPECT_EQ(Kinds(r.cut.m_pCopy), "MLAP");
    const auto* inner = At<PolylineRecord>(r.cut.m_pCopy, 3);
    ASSERT_EQ(inner->pointCount, 2);  // the corner (0, 5) and the exit
    EXPECT_DOUBLE_EQ(inner->points[0], 0.0);
    EXPECT_DOUBLE_EQ(inner->points[1], 5.0);
}

TEST(Cutoff, InsidePartOnlyWhenAskedAndFramesWhenAsked)
{
    struct Case {
        int method, copy, frame1, frame2;
        const char* kept;
        const char* copied;
    };
    const Case cases[] = {
        {0, 0, 0, 0, "MLML", ""},
        {0, 1, 0, 0, "MLML", "ML"},
        {0, 0, 1, 1, "MLMLMLLLL", ""},  // no copy part, so no frame for it
        {0, 1, 1, 1, "MLMLMLLLL", "MLMLLLL"},
        {1, 1, 1, 1, "MLMLC", "MLC"},
    };
    for (const Case& c : cases) {
        AreaRecords page;
        page.Run({{0, 5}, {20, 5}});
        CutResult r;
        r.kept = r.cut.CutoffRect(CDoubleRect(5, 0, 15, 10), page.head, page.count, c.method, c.copy, c.frame1,
                                  c.frame2);
        SCOPED_TRACE(testing::Message() << "method " << c.method << " copy " << c.copy << " frames " << c.frame1
                                        << c.frame2);
        ASSERT_NE(r.kept, nullptr);
        EXPECT_EQ(Kinds(r.kept), c.kept);
        EXPECT_EQ(Kinds(r.cut.m_pCopy), c.copied);
        EXPECT_EQ(r.cut.m_nCopyCount, Count(r.cut.m_pCopy));
        if (c.frame1 && c.method == 0) {
            // The box's outline, closed, on the layer of what was cut.
            const LineRecord* corner = Line(r.kept, 4);
            EXPECT_EQ(corner->layer, 3u);
            EXPECT_DOUBLE_EQ(corner->x, 5.0);
            EXPECT_DOUBLE_EQ(corner->y, 10.0);
            EXPECT_DOUBLE_EQ(Line(r.kept, 8)->x, 5.0);
            EXPECT_DOUBLE_EQ(Line(r.kept, 8)->y, 10.0);
        }
        if (c.method == 1) {
            const auto* frame = At<CircleRecord>(r.kept, 4);
            EXPECT_DOUBLE_EQ(frame->x, 10.0);
            EXPECT_DOUBLE_EQ(frame->y, 5.0);
            EXPECT_NEAR(frame->radius, std::sqrt(50.0), 1e-12);
        }
    }
}

TEST(Cutoff, NothingToCutLeavesThePageAlone)
{
    {
        AreaRecords page;  // nothing reaches into the box
        page.Run({{0, 0}, {100, 0}});
        page.Text(50, 50, L"X");
        CCutoff cut;
        EXPECT_EQ(cut.CutoffRect(CDoubleRect(10, 10, 20, 20), page.head, page.count, 0, 1, 1, 1), nullptr);
        EXPECT_EQ(cut.m_nCount, 0u);
        EXPECT_EQ(cut.m_pCopy, nullptr);
    }
    {
        AreaRecords page;  // a segment with no start before it
        page.Text(0, 0, L"X");
        page.Point(kRecLine, 15, 15);
        CCutoff cut;
        EXPECT_EQ(cut.CutoffRect(CDoubleRect(10, 10, 20, 20), page.head, page.count, 0, 1, 0, 0), nullptr);
        EXPECT_EQ(cut.m_pCopy, nullptr);
    }
    {
        AreaRecords page;  // everything inside: nothing would stay
        page.Run({{12, 12}, {18, 18}});
        CCutoff cut;
        EXPECT_EQ(cut.CutoffRect(CDoubleRect(10, 10, 20, 20), page.head, page.count, 0, 1, 0, 0), nullptr);
        EXPECT_EQ(cut.m_pCopy, nullptr);
    }
    {
        // An empty span or no records.
        AreaRecords page;
        page.Run({{0, 0}, {100, 0}});
        CCutoff cut;
        EXPECT_EQ(cut.CutoffRect(CDoubleRect(10, 10, 10, 10), page.head, page.count, 0, 1, 0, 0), nullptr);
        EXPECT_EQ(cut.CutoffRect(CDoubleRect(10, 10, 10, 10), page.head, page.count, 1, 1, 0, 0), nullptr);
        EXPECT_EQ(cut.CutoffRect(CDoubleRect(0, 0, 10, 10), nullptr, 0, 0, 1, 0, 0), nullptr);
    }
}

TEST(Cutoff, RunsStayJoinedAndTheInputIsUntouched)
{
    // A zigzag run that goes in and out of the box twice.
    AreaRecords page;
    page.Run({{0, 0}, {20, 0}, {20, 20}, {40, 20}, {40, 0}, {60, 0}});
    const std::string before = Kinds(page.head);
    CutResult r;
    r.kept = r.cut.CutoffRect(CDoubleRect(10, -5, 50, 10), page.head, page.count, 0, 1, 0, 0);
    ASSERT_NE(r.kept, nullptr);
    // Outside: 0-10 | 20,10 up to 20,20, across, down to 40,10 | 50-60.
    EXPECT_EQ(Kinds(r.kept), "MLMLLLML");
    EXPECT_DOUBLE_EQ(Line(r.kept, 2)->x, 20.0);
    EXPECT_DOUBLE_EQ(Line(r.kept, 2)->y, 10.0);
    EXPECT_DOUBLE_EQ(Line(r.kept, 5)->y, 10.0);
    // Inside: 10,0 to 20,0 up to 20,10 | 40,10 down to 40,0 across to 50,0.
    EXPECT_EQ(Kinds(r.cut.m_pCopy), "MLLMLL");
    EXPECT_EQ(Kinds(page.head), before);
    EXPECT_DOUBLE_EQ(Line(page.head, 5)->x, 60.0);
}

TEST(Cutoff, AssistLinesAndOvalsStayWhole)
{
    AreaRecords page;
    page.Run({{0, 5}, {20, 5}});
    // An assist line as Flatten gives it: a construction pair 40000 long.
    page.Run({{10, -20000}, {10, 20000}});
    static_cast<LineRecord*>(page.tail->prev)->lineEtc = 1;
    static_cast<LineRecord*>(page.tail)->lineEtc = 1;
    auto* oval = page.Circle(10, 5, 8);  // an oval across the box's sides
    oval->pointCount = 1;
    oval->points = new double[2]{3, 0.0};
    auto* inner = page.Circle(10, 5, 2);  // an oval wholly inside
    inner->pointCount = 1;
    inner->points = new double[2]{1, 0.3};

    CutResult r;
    r.kept = r.cut.CutoffRect(CDoubleRect(5, 0, 15, 10), page.head, page.count, 0, 1, 0, 0);
    ASSERT_NE(r.kept, nullptr);
    EXPECT_EQ(Kinds(r.kept), "MLMLMLC");
    EXPECT_DOUBLE_EQ(Line(r.kept, 4)->y, -20000.0);
    EXPECT_EQ(Line(r.kept, 4)->lineEtc, 1);
    EXPECT_DOUBLE_EQ(Line(r.kept, 5)->y, 20000.0);
    EXPECT_EQ(At<CircleRecord>(r.kept, 6)->points[0], 3.0);
    EXPECT_EQ(Kinds(r.cut.m_pCopy), "MLC");
}

TEST(Cutoff, DamagedValuesDoNotUpsetTheCut)
{
    AreaRecords page;
    page.Run({{0, 5}, {20, 5}});
    page.Arc(10, 5, 3, 0.0, std::nan(""));
    page.Circle(std::nan(""), 5, 3);
    page.Run({{HUGE_VAL, 5}, {10, 5}});
    CutResult r;
    r.kept = r.cut.CutoffRect(CDoubleRect(5, 0, 15, 10), page.head, page.count, 0, 1, 0, 0);
    ASSERT_NE(r.kept, nullptr);
    EXPECT_EQ(r.cut.m_nCount, Count(r.kept));
    EXPECT_EQ(r.cut.m_nCopyCount, Count(r.cut.m_pCopy));
}
