// Entity lists to flat records and back: what a record holds survives, line
// runs stay runs, layers shift by one, the kinds without a record give
// their primitives, and every record is released.
#include "fileformats/kvfile/RecordList.h"
#include "outside/entcore/Arc.h"
#include "outside/entcore/Arrow.h"
#include "outside/entcore/AssistLine.h"
#include "outside/entcore/Circle.h"
#include "outside/entcore/CircumStr.h"
#include "outside/entcore/ContPoint.h"
#include "outside/entcore/ElecLine.h"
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
#include "outside/flatten/DataMemConv.h"
#include "outside/flatten/PageBlockMap.h"
#include "platform/core/ProgramFolder.h"
#include "platform/core/CodePage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cwchar>
#include <cstdio>
#include <functional>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

// Owns the entities of a list.
struct Page {
    CObList list;
    ~Page() { Clear(); }
    // Deletes the entities first and empties the list afterwards, which leaves the page ready to
    // be filled again.
    void Clear()
    {
        POSITION pos = list.GetHeadPosition();
        while (pos)
            delete static_cast<CEntity*>(list.GetNext(pos));
        list.RemoveAll();
    }
    // Takes ownership and hands the same pointer back, so that a caller can create, add and keep
    // an entity in one expression.
    CEntity* Add(CEntity* e)
    {
        list.AddTail(e);
        return e;
    }
    // A snapshot for access by index; the page goes on owning the entities.
    std::vector<CEntity*> Items() const
    {
        std::vector<CEntity*> out;
        POSITION pos = list.GetHeadPosition();
        while (pos)
            out.push_back(static_cast<CEntity*>(list.GetNext(pos)));
        return out;
    }
};

// Records made by one conversion, released at the end.
struct Records {
    // The same converter makes the records, turns them back into entities and releases them.
    CDataMemConv conv;
    entity* head = nullptr;
    UINT count = 0;
    // Runs for an empty conversion as well, where head is null and count is 0. A test that assigns
    // head a second time would lose the first chain, so a second conversion needs variables of its
    // own.
    ~Records() { conv.FreeStructMemory(head, count); }
    // The record types in chain order, so that one comparison checks kinds, order and number
    // together.
    std::vector<WORD> Types() const
    {
        std::vector<WORD> out;
        for (entity* r = head; r; r = r->next)
            out.push_back(r->type);
        return out;
    }
};

// Gives an entity the shared values the round trip looks for: layer 7, group 2 and, where asked,
// line style 3. The flag passed here must agree with lineStyle in the same KindCase, because the
// test expects style 3 back exactly when that is set.
void Common(CEntity& e, bool lineStyle)
{
    e.m_nLayer = 7;
    e.m_nGroup = 2;
    if (lineStyle)
        e.m_nLst = 3;
}

// Wraps the == of T for entities known only by their base class. A copy of another class makes a
// cast null and the answer false, instead of comparing unrelated members.
template <class T>
std::function<bool(const CEntity&, const CEntity&)> Same()
{
    return [](const CEntity& a, const CEntity& b) {
        const T* x = dynamic_cast<const T*>(&a);
        const T* y = dynamic_cast<const T*>(&b);
        return x && y && *x == *y;
    };
}

// One kind of entity with the record it must become. make returns a new entity that the caller has
// to own, and same compares two entities as that kind.
struct KindCase {
    const char* name;
    WORD recordType;
    bool lineStyle;
    std::function<CEntity*()> make;
    std::function<bool(const CEntity&, const CEntity&)> same;
};

// The list holds only functions, so calling it creates no entities. Each kind here must give
// exactly one record: the round trip asserts that, and the memory test counts on it. A kind that
// breaks up into several records belongs in a test of its own.
std::vector<KindCase> KindCases()
{
    return {
        {"oval circle", kRecCircle, true,
         [] {
             auto* c = new CCircle;
             Common(*c, true);
             c->m_ptCenter = CDoublePoint(100.5, -20.25);
             // Two different radii and an angle, so that an exchanged or dropped radius cannot go
             // unnoticed.
             c->m_dRadius = 40.0;
             c->m_dRadius2 = 25.0;
             c->m_dAngle = 0.5;
             c->m_bPaint = 1;
             c->m_nPaintStyle = 4;
             c->m_nAux = 1;
             c->m_bConnectDot = 1;
             return c;
         },
         Same<CCircle>()},
        {"arc", kRecArc, true,
         [] {
             auto* a = new CArc;
             Common(*a, true);
             a->m_ptCenter = CDoublePoint(5.0, 6.0);
             a->m_dRadius = a->m_dRadius2 = 12.5;
             a->m_dStartAngle = 0.25;
             a->m_dSweepAngle = 2.0;
             a->m_nAux = 1;
             return a;
         },
         Same<CArc>()},
        {"polyline", kRecPolyline, true,
         [] {
             auto* p = new CPlLine;
             Common(*p, true);
             const CDoublePoint pts[] = {{10, 0}, {10, 10}, {0, 10}};
             // The start point is passed apart from the other three, so the polyline has four
             // corners with a count of 3.
             p->SetPoints(CDoublePoint(0, 0), pts, 3);
             p->m_nState = 2;
             return p;
         },
         Same<CPlLine>()},
        {"auxiliary point", kRecValuePair, false,
         [] {
             auto* p = new CIPoint(CDoublePoint(123.0, 456.0));
             Common(*p, false);
             p->m_nFlag = 5;
             return p;
         },
         Same<CIPoint>()},
        {"paint", kRecPaint, true,
         [] {
             auto* p = new CPaint;
             Common(*p, true);
             p->SetRect(CDoublePoint(0, 0), CDoublePoint(30, 20));
             p->m_nHatch = 3;
             p->m_bOutline = 1;
             p->m_bOpaque = 1;
             return p;
         },
         Same<CPaint>()},
        {"text", kRecText, false,
         [] {
             auto* t = new CText;
             Common(*t, false);
             t->m_ptOrigin = CDoublePoint(50, 60);
             // Japanese and ASCII characters together, so both kinds must survive in one string.
             t->m_Text = L"リレー RY1";
             t->m_dHeight = 35;
             t->m_dAngle = 90;
             t->m_dSlant = 15;
             t->m_nPosiH = 2;
             t->m_nPosiV = 0;
             t->m_nAreaKind = 1;
             // Four different numbers, so that exchanged edges show up.
             t->m_rcArea = CDoubleRect(1, 2, 3, 4);
             t->m_bVertical = 1;
             t->m_bBold = 1;
             t->m_bUnderLine = 1;
             // 0.75 and 0.125 have exact binary forms, so an exact comparison is fair even if a
             // value passes through a narrower floating type.
             t->m_dWratio = 0.75;
             t->m_dPitch = 0.125;
             t->m_strTag = L"*DN";
             t->m_nTagValue = 9;
             return t;
         },
         Same<CText>()},
        {"circular text", kRecCircularText, false,
         [] {
             auto* c = new CCircumStr;
             Common(*c, false);
             c->m_ptCenter = CDoublePoint(1, 2);
             c->m_Text = L"ABC";
             c->m_dRadius = 80;
             c->m_dStartAngle = 0.5;
             c->m_dSweepAngle = 3.0;
             c->m_dHeight = 20;
             c->m_dSlant = 10;
             c->m_bBold = 1;
             c->m_bInner = 1;
             c->m_dWratio = 0.5;
             c->m_dIntervalRatio = 0.25;
             c->m_dLfInterval = 2.5;
             return c;
         },
         Same<CCircumStr>()},
        {"dimension", kRecDimension, true,
         [] {
             auto* m = new CMeasurement;
             Common(*m, true);
             // Nearly every number in this case differs from its neighbours, so a value that lands
             // in the wrong field makes the comparison fail.
             m->m_nKind = 1;
             m->m_nMark = 2;
             m->m_dDist = 3;
             m->m_dHeight = 40;
             m->m_dAmount = 5;
             m->m_dChgVal = 60;
             m->m_nKeta = 1;
             m->m_ptMid = CDoublePoint(7, 8);
             m->m_ptPos = CDoublePoint(9, 10);
             m->m_bDecimalCut = 1;
             m->m_bFree = 1;
             m->m_ptCenter = CDoublePoint(11, 12);
             m->m_dRadius = 13;
             m->m_dStartAngle = 0.5;
             m->m_dSweepAngle = 1.5;
             const CDoublePoint pts[] = {{0, 0}, {1000, 0}};
             m->SetPoints(pts, 2);
             // The dimension contains a text entity of its own, whose string, origin and height
             // have to travel inside the dimension's single record.
             m->m_Text.m_Text = L"100.0";
             m->m_Text.m_ptOrigin = CDoublePoint(500, 50);
             m->m_Text.m_dHeight = 30;
             m->m_nRadiusMode = 1;
             m->m_bOuterArrow1 = 1;
             m->m_bNoCenterMark = 1;
             m->m_strUpper = L"+0.1";
             m->m_strLower = L"-0.2";
             m->m_dArrow = 25;
             m->m_dMimi = 15;
             m->m_dScale = 2.0;
             return m;
         },
         Same<CMeasurement>()},
        {"symbol", kRecSymbol, true,
         [] {
             auto* s = new CSymbol;
             Common(*s, true);
             s->m_ptOrigin = CDoublePoint(200, 300);
             s->m_nSymNo = 1234;
             s->m_dAngle = 90;
             s->m_dScale = 0.25;
             s->m_nValue = 7;
             s->m_strLibName = L"標準.STL";
             return s;
         },
         Same<CSymbol>()},
        {"connection point", kRecPoint, false,
         [] {
             auto* c = new CContPoint;
             Common(*c, false);
             c->m_Point = CDoublePoint(-5, 5);
             return c;
         },
         Same<CContPoint>()},
        {"marking", kRecMemo, false,
         [] {
             auto* m = new CMarking;
             Common(*m, false);
             m->m_ptTopLeft = CDoublePoint(0, 100);
             m->m_ptBottomRight = CDoublePoint(100, 0);
             m->SetText(L"確認 please");
             CMarking::Stroke s;
             // A list within a list: the stroke brings its own points besides its two values, and
             // both levels must come back.
             s.points = {CPoint(1, 2), CPoint(3, 4)};
             s.value1 = 5;
             s.value2 = 6;
             m->m_Strokes.push_back(s);
             return m;
         },
         Same<CMarking>()},
        {"circuit line", kRecPlacedItemA, true,
         [] {
             auto* l = new CElecLine;
             Common(*l, true);
             l->m_ptStart = CDoublePoint(0, 0);
             l->m_ptEnd = CDoublePoint(500, 0);
             l->m_nLineKind = 0;
             l->m_bHorizontal = 1;
             l->m_nPhaseStart = 3;
             l->m_nPhaseEnd = 2;
             l->m_nShapeStart = 1;
             l->m_nShapeEnd = 2;
             l->m_nMarkSize = 12;
             l->m_nPatternStart = 123;
             l->m_nPatternEnd = 321;
             l->m_nPitchX = 30;
             l->m_nPitchY = 40;
             l->m_nPitchT = 50;
             l->m_bConnectStart = 1;
             l->m_nCrossStateStart = 2;
             l->m_nCrossStateEnd = 3;
             l->m_nStateEnd = 1;
             l->m_nPatternGroup = 4;
             l->m_bReverse = 1;
             return l;
         },
         Same<CElecLine>()},
        {"OR branch", kRecPlacedItemB, true,
         [] {
             auto* o = new COR;
             Common(*o, true);
             // All four points and all four pattern slots are filled, each pattern with another
             // number, so a shifted slot is noticed.
             o->m_Points[0] = CDoublePoint(0, 0);
             o->m_Points[1] = CDoublePoint(0, -100);
             o->m_Points[2] = CDoublePoint(200, -100);
             o->m_Points[3] = CDoublePoint(200, 0);
             o->m_nCount = 4;
             o->m_nDir = 0;
             o->m_nPhase = 3;
             o->m_nMarkSize = 10;
             o->m_nPattern[0] = 12;
             o->m_nPattern[1] = 21;
             o->m_nPattern[2] = 123;
             o->m_nPattern[3] = 321;
             o->m_nPitchX = 30;
             o->m_bConnectEnd = 1;
             o->m_nEndCount = 2;
             o->m_nPickSegment = 1;
             o->m_nPickSide = 1;
             return o;
         },
         Same<COR>()},
        {"raised mark", kRecRaisedMark, true,
         [] {
             auto* t = new CTachiage;
             Common(*t, true);
             t->m_rcBox = CDoubleRect(0, 50, 30, 0);
             t->m_nMarkKind = 2;
             t->m_strLabel = L"H=1200";
             t->m_ptLabel = CDoublePoint(40, 10);
             t->m_nLabelPosH = 1;
             t->m_nLabelPosV = 2;
             t->m_nValue2 = 77;
             return t;
         },
         Same<CTachiage>()},
        {"OLE item", kRecByteBlock, false,
         [] {
             auto* o = new COleObject;
             Common(*o, false);
             // The leading zero would cut the data short if it were handled as a string, and 0xFF
             // and 0x80 would change if bytes were widened with a sign.
             const BYTE bytes[] = {0, 1, 2, 0xFF, 0x80};
             o->SetData(bytes, sizeof bytes);
             return o;
         },
         Same<COleObject>()},
    };
}

TEST(FlattenRoundTrip, EveryKindKeepsWhatItsRecordHolds)
{
    // Each kind gets its own page and records, so one kind cannot lend values to the next. A
    // failed ASSERT ends the whole test, and the trace names the kind it stopped at.
    for (const KindCase& c : KindCases()) {
        SCOPED_TRACE(c.name);
        Page page;
        CEntity* original = page.Add(c.make());
        Records rec;
        // No page record or page blocks are passed, only the entities. The closing 1 also asks for
        // the primitives of kinds without a record, which none of these kinds need.
        rec.head = rec.conv.DataStructConvert(&page.list, nullptr, nullptr, nullptr, rec.count, 1, L"", 1);
        ASSERT_NE(rec.head, nullptr);
        ASSERT_EQ(rec.count, 1u);
        EXPECT_EQ(rec.head->type, c.recordType);
        // Entity layer 7 is stored as record layer 8.
        EXPECT_EQ(rec.head->layer, 8u);

        Page back;
        ASSERT_NE(rec.conv.DataConv(&back.list, nullptr, nullptr, nullptr, rec.head, rec.count), 0);
        const auto items = back.Items();
        ASSERT_EQ(items.size(), 1u);
        const CEntity& copy = *items[0];
        // The type number is checked besides the class, since later code may go by either.
        EXPECT_EQ(copy.m_nType, original->m_nType);
        EXPECT_TRUE(c.same(*original, copy));
        // Layer and group are compared with the numbers set in Common, so this check holds even
        // where a kind's == does not look at them.
        EXPECT_EQ(copy.m_nLayer, 7);
        EXPECT_EQ(copy.m_nGroup, 2);
        // Kinds without a line style of their own are left out: text and connection points, for
        // example, come back with the style of their layer.
        if (c.lineStyle) {
            EXPECT_EQ(copy.m_nLst, 3);
        }
    }
}

TEST(FlattenRoundTrip, AssistLineBecomesOneLongConstructionPair)
{
    Page page;
    auto* a = new CAssistLine;
    a->m_Point = CDoublePoint(1000, 2000);
    a->m_dAngle = 0.75;
    page.Add(a);
    Records rec;
    rec.head = rec.conv.DataStructConvert(&page.list, nullptr, nullptr, nullptr, rec.count, 1, L"", 1);
    // One entity gives two records here: a pen move and a segment from it.
    EXPECT_EQ(rec.Types(), (std::vector<WORD>{kRecPenMove, kRecLine}));
    const auto* seg = static_cast<const LineRecord*>(rec.head->next);
    // A nonzero lineEtc sets this segment apart from an ordinary one. If it were lost, the pair
    // would have nothing here to tell it from a plain pen move and line.
    EXPECT_NE(seg->lineEtc, 0);

    Page back;
    ASSERT_NE(rec.conv.DataConv(&back.list, nullptr, nullptr, nullptr, rec.head, rec.count), 0);
    const auto items = back.Items();
    // The pair has to fold back into one entity, not into a pen move and a line.
    ASSERT_EQ(items.size(), 1u);
    ASSERT_EQ(items[0]->m_nType, ENTITY_ASSISTLINE);
    const auto* copy = static_cast<const CAssistLine*>(items[0]);
    // Compared with a tolerance, since the point and angle pass through the coordinates of a long
    // pair and may pick up rounding.
    EXPECT_NEAR(copy->m_Point.x, 1000, 1e-6);
    EXPECT_NEAR(copy->m_Point.y, 2000, 1e-6);
    EXPECT_NEAR(copy->m_dAngle, 0.75, 1e-9);
}

TEST(FlattenLayers, EntityLayersAreRecordLayersLessOne)
{
    struct {
        WORD entityLayer;
        unsigned recordLayer;
    } const cases[] = {{0, 1}, {1, 2}, {255, 256}};
    // The first layer, its neighbour and the last one a record can carry, each checked in both
    // directions.
    for (const auto& c : cases) {
        Page page;
        auto* p = new CContPoint;
        p->m_nLayer = c.entityLayer;
        page.Add(p);
        Records rec;
        rec.head = rec.conv.DataStructConvert(&page.list, nullptr, nullptr, nullptr, rec.count, 1, L"", 1);
        ASSERT_NE(rec.head, nullptr);
        EXPECT_EQ(rec.head->layer, c.recordLayer);
        Page back;
        rec.conv.DataConv(&back.list, nullptr, nullptr, nullptr, rec.head, rec.count);
        ASSERT_EQ(back.Items().size(), 1u);
        EXPECT_EQ(back.Items()[0]->m_nLayer, c.entityLayer);
    }
    // Records the file library would repair come back on layer 0.
    EXPECT_EQ(CDataMemConv::RecordToLayer(0), 0);
    EXPECT_EQ(CDataMemConv::RecordToLayer(257), 0);
    // The entity side has the same kind of limit: 256 would need record layer 257, so it is stored
    // as 1, which reads back as layer 0.
    EXPECT_EQ(CDataMemConv::LayerToRecord(256), 1u);
}

TEST(FlattenRuns, PenMoveWithThreeSegmentsStaysOneRun)
{
    Page page;
    auto* pen = static_cast<CMovePen*>(page.Add(new CMovePen(CDoublePoint(0, 0))));
    CEntity* previous = pen;
    const CDoublePoint ends[] = {{100, 0}, {100, 100}, {0, 100}};
    for (const CDoublePoint& p : ends) {
        auto* line = new CLine(p);
        // The link to the previous entity, not the position in the list alone, tells the converter
        // where a segment starts.
        line->m_pStart = previous;
        line->m_nDivide = 4;
        page.Add(line);
        previous = line;
    }
    Records rec;
    rec.head = rec.conv.DataStructConvert(&page.list, nullptr, nullptr, nullptr, rec.count, 1, L"", 1);
    // One pen move serves all three segments; four records for four entities means no segment
    // opened a run of its own.
    EXPECT_EQ(rec.count, 4u);
    EXPECT_EQ(rec.Types(), (std::vector<WORD>{kRecPenMove, kRecLine, kRecLine, kRecLine}));

    Page back;
    ASSERT_NE(rec.conv.DataConv(&back.list, nullptr, nullptr, nullptr, rec.head, rec.count), 0);
    const auto items = back.Items();
    ASSERT_EQ(items.size(), 4u);
    ASSERT_EQ(items[0]->m_nType, ENTITY_MOVEPEN);
    for (int i = 1; i < 4; ++i) {
        ASSERT_EQ(items[i]->m_nType, ENTITY_LINE);
        const auto* line = static_cast<const CLine*>(items[i]);
        // The start is relinked within the new list: segment 1 to the pen move, segments 2 and 3
        // to the segment before.
        EXPECT_EQ(line->m_pStart, items[i - 1]);
        // The list position of the start must be filled in along with the pointer.
        EXPECT_NE(line->m_posStart, nullptr);
        // A segment stores only its end, so the ends must return in order: (100, 0), (100, 100),
        // (0, 100).
        EXPECT_EQ(line->m_Point, ends[i - 1]);
        EXPECT_EQ(line->m_nDivide, 4);
    }
}

TEST(FlattenRuns, LineAfterAnotherKindOpensItsOwnRun)
{
    // The segment starts from a pen move that a circle separates from it.
    Page page;
    CEntity* pen = page.Add(new CMovePen(CDoublePoint(5, 5)));
    page.Add(new CCircle);
    auto* line = new CLine(CDoublePoint(50, 5));
    line->m_pStart = pen;
    page.Add(line);
    // A segment with nothing to start from is left out.
    page.Add(new CContPoint);
    page.Add(new CLine(CDoublePoint(1, 1)));
    Records rec;
    rec.head = rec.conv.DataStructConvert(&page.list, nullptr, nullptr, nullptr, rec.count, 1, L"", 1);
    // Five entities give five records, but not one each. The circle breaks the run, so a second
    // pen move goes in ahead of the segment, and the last line, with no start, gives none.
    EXPECT_EQ(rec.Types(), (std::vector<WORD>{kRecPenMove, kRecCircle, kRecPenMove, kRecLine, kRecPoint}));
    // Two steps from the head is the added pen move. It has to stand at (5, 5), where the original
    // pen was, or the segment to (50, 5) would start somewhere else.
    const auto* opened = static_cast<const LineRecord*>(rec.head->next->next);
    EXPECT_EQ(opened->x, 5);
    EXPECT_EQ(opened->y, 5);
}

TEST(FlattenRuns, SegmentWithoutStartIsDroppedOnTheWayBack)
{
    // A segment heading the records, or one after a circle, has nothing to
    // start from; the segment after a fresh pen move keeps its link.
    entity* head = nullptr;
    entity* tail = nullptr;
    // Counts the records as they are appended; reading and releasing the chain both need this
    // number.
    DWORD n = 0;
    AppendToList(head, tail, n, NewRecord(kRecLine));
    AppendToList(head, tail, n, NewRecord(kRecCircle));
    AppendToList(head, tail, n, NewRecord(kRecLine));
    AppendToList(head, tail, n, NewRecord(kRecPenMove));
    AppendToList(head, tail, n, NewRecord(kRecLine));
    CDataMemConv conv;
    Page back;
    ASSERT_NE(conv.DataConv(&back.list, nullptr, nullptr, nullptr, head, n), 0);
    // The entities are examined after the records are gone, so their links must lead to each other
    // and not into the chain.
    conv.FreeStructMemory(head, n);
    const auto items = back.Items();
    // Five records leave three entities, as the first and third records are segments without a
    // start.
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0]->m_nType, ENTITY_CIRCLE);
    EXPECT_EQ(items[1]->m_nType, ENTITY_MOVEPEN);
    ASSERT_EQ(items[2]->m_nType, ENTITY_LINE);
    // The circle and the dropped segments before it must not disturb the link: the start is the
    // pen move directly ahead.
    EXPECT_EQ(static_cast<const CLine*>(items[2])->m_pStart, items[1]);
}

TEST(FlattenDecompose, KindsWithoutRecordGiveTheirPrimitives)
{
    // Spline through four points: one polyline from the first point to the
    // last that passes through every control point.
    {
        Page page;
        auto* s = new CSpLine;
        const CDoublePoint pts[] = {{100, 50}, {200, 0}, {300, 50}};
        s->SetPoints(CDoublePoint(0, 0), pts, 3);
        page.Add(s);
        Records rec;
        rec.head = rec.conv.DataStructConvert(&page.list, nullptr, nullptr, nullptr, rec.count, 1, L"", 1);
        ASSERT_EQ(rec.Types(), (std::vector<WORD>{kRecPolyline}));
        const auto* pl = static_cast<const PolylineRecord*>(rec.head);
        EXPECT_EQ(pl->x, 0);
        EXPECT_EQ(pl->y, 0);
        // Three spans of eight points each. The first control point is not in the array; it is the
        // record's own x and y.
        ASSERT_EQ(pl->pointCount, 24);
        for (int i = 0; i < 3; ++i) {
            // Every eighth point is a control point. For i = 0 that is point 7, with x at index 14
            // and y at 15; for i = 2 it is point 23, the last, at 46 and 47. The comparison is
            // exact, so the end of a span must give the control point itself, without rounding.
            EXPECT_EQ(pl->points[2 * (8 * i + 7)], pts[i].x);
            EXPECT_EQ(pl->points[2 * (8 * i + 7) + 1], pts[i].y);
        }
    }
    // Arrow with heads at both ends, a balloon and a comment.
    {
        Page page;
        auto* a = new CArrow;
        a->m_ptStart = CDoublePoint(0, 0);
        const CDoublePoint pts[] = {{100, 0}, {100, 100}};
        a->SetPoints(pts, 2);
        a->m_dArrowSize = 20;
        // The second head comes from this flag and accounts for three of the eleven records below.
        a->m_bBoth = 1;
        a->m_nStyle = 2;
        a->m_dBaloonR = 30;
        a->m_ptBaloon = CDoublePoint(100, 130);
        a->m_Text.m_Text = L"A1";
        page.Add(a);
        Records rec;
        rec.head = rec.conv.DataStructConvert(&page.list, nullptr, nullptr, nullptr, rec.count, 1, L"", 1);
        // The shaft is a pen move and two segments, and each head is the same again, which makes
        // nine records. The balloon's circle and the comment's text follow.
        EXPECT_EQ(rec.Types(), (std::vector<WORD>{kRecPenMove, kRecLine, kRecLine, kRecPenMove, kRecLine, kRecLine,
                                                  kRecPenMove, kRecLine, kRecLine, kRecCircle, kRecText}));
        // The first head's tip is the arrow's start point.
        const auto* tip = static_cast<const LineRecord*>(rec.head->next->next->next->next);
        // Index 4 is the first segment of the first head, after three shaft records and the head's
        // pen move. It ends in the tip, so a head is drawn from one side through the tip to the
        // other.
        EXPECT_EQ(tip->x, 0);
        EXPECT_EQ(tip->y, 0);
        const auto* balloon = static_cast<const CircleRecord*>(rec.head->next->next->next->next->next->next->next->next->next);
        // Index 9, straight after the second head.
        EXPECT_EQ(balloon->radius, 30);
    }
    // Flow box with rounded corners and a tail, and an option area: four
    // sides, four corner arcs, the tail wedge and the text; nothing for the
    // option.
    {
        Page page;
        auto* f = new CFlow;
        f->m_rcFrame = CDoubleRect(0, 100, 200, 0);
        f->m_dCornerRatio = 0.2;
        f->m_nShape = 0;
        f->m_ptTail = CDoublePoint(300, -50);
        f->m_dTailRatio = 0.25;
        f->m_Text.m_Text = L"OK?";
        page.Add(f);
        page.Add(new COption);
        Records rec;
        rec.head = rec.conv.DataStructConvert(&page.list, nullptr, nullptr, nullptr, rec.count, 1, L"", 1);
        // Four times pen move, side and corner arc make twelve records; the wedge adds three and
        // the text one. The option area follows the flow box in the list and adds nothing.
        EXPECT_EQ(rec.Types(), (std::vector<WORD>{kRecPenMove, kRecLine, kRecArc, kRecPenMove, kRecLine, kRecArc,
                                                  kRecPenMove, kRecLine, kRecArc, kRecPenMove, kRecLine, kRecArc,
                                                  kRecPenMove, kRecLine, kRecLine, kRecText}));
        const auto* corner = static_cast<const ArcRecord*>(rec.head->next->next);
        // The corner ratio is taken of the box's 100 height and not of its 200 width: 0.2 * 100 =
        // 20.
        EXPECT_EQ(corner->radius, 20);
        // The arc's centre lies one radius in from both edges of its corner: 200 - 20 = 180 across
        // and 0 + 20 = 20 up.
        EXPECT_EQ(corner->x, 180);
        EXPECT_EQ(corner->y, 20);
    }
    // Without the geometry flag those kinds are left out.
    {
        Page page;
        page.Add(new CSpLine);
        page.Add(new CArrow);
        page.Add(new CFlow);
        Records rec;
        // The last argument is 0 here and 1 in the blocks above; it alone decides whether these
        // kinds give primitives.
        rec.head = rec.conv.DataStructConvert(&page.list, nullptr, nullptr, nullptr, rec.count, 1, L"", 0);
        // Nothing to convert is a valid result: no records and a null head, which the release at
        // the end of the block must accept.
        EXPECT_EQ(rec.count, 0u);
        EXPECT_EQ(rec.head, nullptr);
    }
}

TEST(FlattenMemory, FreeStructMemoryReleasesEveryOwnedBuffer)
{
    // Every kind with buffers of its own, the decomposed ones included, and
    // records only the file library makes (a group with members, a table
    // with rows); the leak check of the test run finds what stays.
    Page page;
    // Each entity made here belongs to the page, so the leak check is left with the records and
    // their buffers.
    for (const KindCase& c : KindCases())
        page.Add(c.make());
    auto* s = new CSpLine;
    const CDoublePoint pts[] = {{1, 1}, {2, 0}};
    s->SetPoints(CDoublePoint(0, 0), pts, 2);
    page.Add(s);
    CDataMemConv conv;
    UINT count = 0;
    entity* head = conv.DataStructConvert(&page.list, nullptr, nullptr, nullptr, count, 1, L"", 1);
    ASSERT_NE(head, nullptr);

    entity* tail = head;
    while (tail->next)
        tail = tail->next;
    // Goes on from the converter's count, so that n covers the two records appended by hand.
    // Reading and releasing below must use n; count would miss them.
    DWORD n = count;
    auto* group = static_cast<GroupRecord*>(NewRecord(kRecGroup));
    DWORD members = 0;
    // A group carries a chain of its own. Both ends have to be null before the first append, which
    // then sets them.
    group->memberHead = group->memberTail = nullptr;
    AppendToList(group->memberHead, group->memberTail, members, NewRecord(kRecText));
    // The member count is copied once the chain is complete, so the record and its chain agree.
    group->memberCount = members;
    AppendToList(head, tail, n, group);
    auto* table = static_cast<TableRecord*>(NewRecord(kRecTable));
    // The count says how many rows the buffer holds, so the two must change together: one row
    // here, filled with zeros.
    table->signCounts[0] = 1;
    table->signLists[0] = new BYTE[kTableRowSize]{};
    AppendToList(head, tail, n, table);

    // Records the file library hands over also come back as entities where
    // they can, and the rest are kept as they are (the table; the group
    // whose only member is an empty text, which no writer stores, is not).
    Page back;
    EXPECT_NE(conv.DataConv(&back.list, nullptr, nullptr, nullptr, head, n), 0);
    // The two extra entities are the polyline the spline became and the table, which is kept as it
    // is. The group adds none.
    EXPECT_EQ(back.Items().size(), KindCases().size() + 2);
    // Releases the converted and the hand-made records in one go, with the group's member and the
    // table's rows.
    conv.FreeStructMemory(head, n);
}

TEST(FlattenPageInfo, PageRecordMapsOntoThePageBlock)
{
    CPageInfo page;
    page.m_strPageName = L"主回路";
    page.m_strDeviceCode = L"MCC1";
    page.m_strSheetName = L"SHEET-2";
    page.m_strTitle = L"Motor";
    page.m_strDrafter = L"Sato";
    page.m_strText4 = L"T4";
    page.m_strText5 = L"T5";
    page.paperKind = 3;
    page.pageKind = 1;
    page.gridLayout = 2;
    page.gridOriginX = 150;
    page.gridOriginY = 200;
    page.rowCount = 20;
    page.columnCount = 2;
    page.rowPitch = 100;
    page.columnPitch = 900;
    page.m_bMarking = 1;
    // The dates are set from text and read back as text further down, so the test covers both
    // directions of the conversion.
    page.m_tmCreate = CPageBlockMap::DateTextToTime(L"24/03/05");
    page.m_tmUpdate = CPageBlockMap::DateTextToTime(L"99/12/31");
    page.m_FileInfo.pageByte3 = 42;  // a field no member names

    Page list;
    // Two plain entities, present so that the block has a record count other than 0 to report.
    list.Add(new CContPoint);
    list.Add(new CContPoint);
    // Both blocks start out zeroed, so each nonzero value found below was put there by the
    // conversion.
    DataInfo info{};
    DataApl apl{};
    Records rec;
    rec.head = rec.conv.DataStructConvert(&list.list, &page, &info, &apl, rec.count, 5, L"", 1);
    EXPECT_EQ(info.layoutCode, 3);
    EXPECT_EQ(info.recordCount, 2u);
    // The page number comes from the argument 5 passed to the conversion, as the page was not read
    // from a block with a number of its own.
    EXPECT_EQ(info.pageNumbers[0], 5);
    // A value no member stands for travels in the block kept inside the page record, and so is not
    // lost when the block is written.
    EXPECT_EQ(info.pageByte3, 42);
    EXPECT_EQ(std::wstring(apl.pageDate), L"24/03/05");
    EXPECT_EQ(std::wstring(apl.pageUpdatedDate), L"99/12/31");

    CPageInfo back;
    Page entities;
    ASSERT_NE(rec.conv.DataConv(&entities.list, &back, &info, &apl, rec.head, rec.count), 0);
    // The page filled by hand has no record count yet, while the one read back has taken 2 from
    // the block. It is set here so that the comparison is about the other members.
    page.m_nRecordCount = 2;
    EXPECT_EQ(back, page);
    // Checked by itself, so that the kept block is covered whether or not == looks into it.
    EXPECT_EQ(back.m_FileInfo.pageByte3, 42);

    // A text given to the conversion names the page in the block.
    DataInfo named{};
    DataApl namedApl{};
    // A second chain with variables of its own: rec still owns the first one, and storing this
    // head there would leave those records without an owner.
    UINT count = 0;
    entity* head = rec.conv.DataStructConvert(&list.list, &page, &named, &namedApl, count, 1, L"Clip", 1);
    // The argument takes the place of the page's own name, which the first conversion was given an
    // empty text to keep.
    EXPECT_EQ(std::wstring(named.pageText1), L"Clip");
    rec.conv.FreeStructMemory(head, count);
}

// A block read from a file keeps the values its page record cannot hold
// (a negative pitch, a paper kind past 6, its own first page number) while
// the record still holds what reading made of them; a changed member is
// written.
TEST(FlattenPageInfo, ABlockReadKeepsWhatTheRecordCannotHold)
{
    DataInfo read{};
    DataApl readApl{};
    // A negative pitch has no place in the page record, where it becomes 0. The block has to
    // remember the -5 by itself.
    read.rowPitch = -5;
    read.columnPitch = 300;
    read.paperKind = 9;
    read.gridValue1 = -2;
    // A number the block brings along. The conversion below passes 3, and 77 must still win.
    read.pageNumbers[0] = 77;
    read.pageText1[0] = L'\0';
    read.pageText1[1] = L'x';  // behind the text's end
    std::wcscpy(readApl.pageDate, L"24/05/01");
    CPageInfo page;
    // From here on the page record holds both the readable values and the block they came from,
    // which is what lets a later write tell unchanged members from changed ones.
    CPageBlockMap::FromBlocks(read, readApl, page);
    EXPECT_EQ(page.rowPitch, 0);
    // An empty page is enough, as this test looks at the blocks alone.
    Page none;
    DataInfo info{};
    DataApl apl{};
    Records rec;
    rec.head = rec.conv.DataStructConvert(&none.list, &page, &info, &apl, rec.count, 3, L"", 1);
    // The record still says 0, which is what reading made of -5, so the pitch counts as unchanged
    // and the original is written.
    EXPECT_EQ(info.rowPitch, -5);
    EXPECT_EQ(info.columnPitch, 300);
    EXPECT_EQ(info.paperKind, 9);
    EXPECT_EQ(info.gridValue1, -2);
    EXPECT_EQ(info.pageNumbers[0], 77);
    // The character behind the terminator comes back only if an unchanged text is left alone;
    // writing the empty name afresh need not restore it.
    EXPECT_EQ(info.pageText1[1], L'x');
    EXPECT_EQ(std::wstring(apl.pageDate), L"24/05/01");

    // Now the members differ from what reading made of the block, so the old -5, 9 and empty name
    // must give way.
    page.rowPitch = 40;
    page.paperKind = 3;
    page.m_strPageName = L"P";
    // Writes into blocks that are already filled, so members left alone must come out right again
    // over the earlier result.
    CPageBlockMap::ToBlocks(page, info, apl);
    EXPECT_EQ(info.rowPitch, 40);
    EXPECT_EQ(info.paperKind, 3);
    EXPECT_EQ(std::wstring(info.pageText1), L"P");
    // The pitch that was not touched keeps its 300, so changing one member does not disturb its
    // neighbours.
    EXPECT_EQ(info.columnPitch, 300);
}

TEST(FlattenLayerTable, EntitiesTakeTheirLayersValuesFromTheSettingsFile)
{
    const std::string path = WideToUtf8(std::wstring(KvProgramFolder().GetString())) + "/Layer.ini";
    {
        std::ofstream ini(path, std::ios::binary);
        // The section number is the entity layer, written with three digits. The stream is binary
        // so that the line ends reach the file as written, and the inner block closes it before
        // the table is loaded.
        ini << "[LAYER_005]\r\nNAME=Five\r\nCOLOR=255\r\nSTYLE=2\r\nWIDTH=3\r\n";
    }
    // The layer table is static and shared by all converters. It follows the file only when it is
    // loaded again, so this call must come after the file is written.
    CDataMemConv::LayerNoSet();
    EXPECT_EQ(CDataMemConv::GetLayerColor(5), 255u);
    EXPECT_EQ(CDataMemConv::GetLayerColor(1), 0u);  // missing sections give zeros

    Page page;
    auto* t = new CText;
    t->m_Text = L"x";
    // Only the layer is set; colour, style and pen are left alone, so what comes back must have
    // been taken from the table.
    t->m_nLayer = 5;
    page.Add(t);
    Records rec;
    rec.head = rec.conv.DataStructConvert(&page.list, nullptr, nullptr, nullptr, rec.count, 1, L"", 1);
    Page back;
    rec.conv.DataConv(&back.list, nullptr, nullptr, nullptr, rec.head, rec.count);
    ASSERT_EQ(back.Items().size(), 1u);
    const CEntity& e = *back.Items()[0];
    // Colour 255, style 2 and width 3 come from the section above. The colour is also marked as
    // the layer's, not the entity's own.
    EXPECT_EQ(e.m_Color, 255u);
    EXPECT_TRUE(e.m_bColorByLayer);
    EXPECT_EQ(e.m_nLst, 2);
    EXPECT_EQ(e.m_nPen, 3);

    // Without a settings file the program's default colours hold.
    std::remove(path.c_str());
    // Removing the file does not change the table in memory; this second load does, and it also
    // keeps the values of this test from reaching later ones.
    CDataMemConv::LayerNoSet();
    EXPECT_EQ(CDataMemConv::GetLayerColor(5), 32896u);
    // A missing file is not the same as a missing section: layer 1 had colour 0 while the file
    // existed without its section, and has its default colour now.
    EXPECT_EQ(CDataMemConv::GetLayerColor(1), 8388608u);
}

}  // namespace
