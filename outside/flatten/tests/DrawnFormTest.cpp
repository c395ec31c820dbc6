// What drawing a page and reading it do to entities in place (a value kept
// in the form it is drawn in, a stray group code cleared) is no edit: a
// page written again gives each such record back as it was read, in both
// families' codings, while a real edit still reaches the record.
#include "fileformats/kvfile/RecordList.h"
#include "outside/entcore/Arc.h"
#include "outside/entcore/Circle.h"
#include "outside/entcore/ElecLine.h"
#include "outside/entcore/Measurement.h"
#include "outside/entcore/Symbol.h"
#include "outside/flatten/DataMemConv.h"
#include "outside/flatten/SourceRecord.h"

#include "RecordChain.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <numbers>
#include <vector>

namespace {

// Owns the entities a read puts into the list. Each one leaves the list before it is deleted, so
// the list never holds a freed pointer.
struct DrawnEntities {
    CObList list;
    ~DrawnEntities()
    {
        while (!list.IsEmpty())
            delete static_cast<CEntity*>(list.RemoveHead());
    }
    // Returns the first entity in list order that is a T or derives from it, and null when there
    // is none. The edit test uses the result without checking, so the page must hold one of each
    // kind it asks for.
    template <class T>
    T* First() const
    {
        for (POSITION pos = list.GetHeadPosition(); pos;)
            if (auto* e = dynamic_cast<T*>(static_cast<CObject*>(list.GetNext(pos))))
                return e;
        return nullptr;
    }
};

// Each record alone in the family's coding.
std::vector<KvSourceBytes> CodedAlone(const entity* head, BYTE family)
{
    std::vector<KvSourceBytes> out;
    // A chain may end in null or in the list head mark; both are tested before the record is
    // touched.
    for (const entity* r = head; r && r != ListHeadMark(); r = r->next)
        out.push_back(flatten::EncodeRecords({r}, family));
    return out;
}

void FillDrawnPage(RecordChain& c, BYTE family)
{
    auto* arc = c.Add<ArcRecord>(kRecArc, 1);
    arc->x = 1500;
    arc->y = 600;
    arc->radius = 100;
    // A negative sweep is what drawing turns round: start 1.0 and sweep -1.5 become start 5.783
    // and sweep 1.5, the same arc walked the other way.
    arc->startAngle = 1.0;
    arc->sweepAngle = -1.5;
    auto* circle = c.Add<CircleRecord>(kRecCircle, 1);
    circle->radius = -40;
    for (double angle : {-2.5, -2130.78}) {
        auto* symbol = c.Add<SymbolRecord>(kRecSymbol, 1);
        symbol->x = 1200;
        symbol->y = 1200;
        symbol->symbolValue3 = angle;
        symbol->extra[3] = 1000;
        // Five bytes hold the four characters and the closing zero, while nameLength counts only
        // the characters. This buffer comes from malloc and the definition's points from new[];
        // each must go on matching the way its record is released.
        symbol->name = static_cast<char*>(std::malloc(5));
        std::memcpy(symbol->name, "SYM1", 5);
        symbol->nameLength = 4;
    }
    // Three values of one byte, all of which must survive although drawing stores 2 in the member
    // for every circuit line.
    for (BYTE flag : {21, 141, 148}) {
        auto* connect = c.Add<PlacedItemARecord>(kRecPlacedItemA, 1);
        connect->values[0] = 200;
        connect->values[1] = 2000;
        connect->values[2] = 900;
        connect->values[3] = 2400;
        connect->bytes[0] = connect->bytes[1] = 1;
        connect->extra[2] = 10;
        connect->bytes3[0] = flag;
        connect->number = 1;
        connect->value5 = 1;
    }
    // A definition as the page family keeps it (the first family's reader
    // makes complete dimensions of it).
    if (family != flatten::kSourcePageFamily)
        return;
    auto* d = c.Add<dimension2>(kRecDimension2, 1);
    // The stray group code: reading clears it, so this is the one field expected to come back
    // changed, as 0.
    d->attr = 2;
    d->kind = 1;
    d->textPos[0] = 6689.91;
    d->textPos[1] = 2871.3;
    d->pickPoint[0] = 1600;
    d->pickPoint[1] = 3060;
    d->lineOffset = 40;
    d->textHeight = 30;
    d->decimals = 1;
    d->scale = 1;
    d->textWidthRatio = 1;
    d->pointCount = 2;
    // Two points as x, y pairs, so the array has twice pointCount doubles.
    d->points = new double[4]{1300, 3000, 1700, 3000};
}

// The page read in the family, its entities changed by change, written
// again.
std::vector<KvSourceBytes> WrittenAgain(BYTE family, const std::function<void(DrawnEntities&)>& change)
{
    // Needs a fresh chain on each call, so that nothing an earlier change did can reach this page.
    RecordChain page;
    FillDrawnPage(page, family);
    CDataMemConv conv;
    // Set before the read, and the same family codes the result below, so that both sides of a
    // comparison are in one coding.
    conv.SetSourceFamily(family);
    DrawnEntities read;
    EXPECT_NE(conv.DataConv(&read.list, nullptr, nullptr, nullptr, page.head, page.count), 0);
    change(read);
    UINT count = 0;
    entity* again = conv.DataStructConvert(&read.list, nullptr, nullptr, nullptr, count, 1, L"", 0);
    // The bytes are taken while the records still live; the next call releases them.
    std::vector<KvSourceBytes> out = CodedAlone(again, family);
    conv.FreeStructMemory(again, count);
    return out;
}

// The yardstick: the same page coded straight from its records, without ever becoming entities.
std::vector<KvSourceBytes> CodedAsRead(BYTE family)
{
    RecordChain page;
    FillDrawnPage(page, family);
    return CodedAlone(page.head, family);
}

// What drawing the page stores back into its entities, and the reader's
// repair of a stray group code.
void AsDrawnOnScreen(DrawnEntities& read)
{
    for (POSITION pos = read.list.GetHeadPosition(); pos;) {
        CObject* o = read.list.GetNext(pos);
        if (auto* arc = dynamic_cast<CArc*>(o); arc && arc->m_dSweepAngle < 0) {
            // Two full turns are added because fmod keeps the sign of its first argument: 1.0 -
            // 1.5 + 12.566 = 12.066, less one turn, is 5.783. Without them the start would stay at
            // -0.5.
            arc->m_dStartAngle =
                std::fmod(arc->m_dStartAngle + arc->m_dSweepAngle + 4 * std::numbers::pi, 2 * std::numbers::pi);
            // Comes after the start angle, which is worked out from the sweep while it is still
            // negative.
            arc->m_dSweepAngle = -arc->m_dSweepAngle;
        } else if (auto* circle = dynamic_cast<CCircle*>(o)) {
            circle->m_dRadius = std::fabs(circle->m_dRadius);
        } else if (auto* symbol = dynamic_cast<CSymbol*>(o)) {
            // Adds whole turns until the angle is no longer negative: -2.5 becomes 357.5 after
            // one, -2130.78 becomes 29.22 after six.
            while (symbol->m_dAngle < 0)
                symbol->m_dAngle += 360;
        } else if (auto* line = dynamic_cast<CElecLine*>(o)) {
            line->m_bHorizontal = 2;
        } else if (auto* m = dynamic_cast<CMeasurement*>(o)) {
            m->m_nGroup = 0;
        }
    }
}

}  // namespace

TEST(DrawnForm, ADrawnPageIsWrittenAsItWasRead)
{
    for (BYTE family : {flatten::kSourceFirstFamily, flatten::kSourcePageFamily}) {
        SCOPED_TRACE(int(family));
        const std::vector<KvSourceBytes> expected = CodedAsRead(family);
        const bool definition = family == flatten::kSourcePageFamily;
        // Stops here if the page was filled differently, as the comparisons below index both
        // vectors.
        ASSERT_EQ(expected.size(), definition ? 8u : 7u);
        const std::vector<KvSourceBytes> after = WrittenAgain(family, AsDrawnOnScreen);
        ASSERT_EQ(after.size(), expected.size());
        // Only the seven records common to both families must match byte for byte; the definition
        // at index 7 has its own expectation.
        for (std::size_t i = 0; i < 7; ++i)
            EXPECT_EQ(after[i], expected[i]) << "record " << i;
        if (!definition)
            continue;
        // The definition stays one, with the group code the reader left it.
        RecordChain cleared;
        FillDrawnPage(cleared, family);
        cleared.tail->attr = 0;
        EXPECT_EQ(after.back(), flatten::EncodeRecords({cleared.tail}, family));
    }
}

TEST(DrawnForm, AnEditStillReachesTheRecord)
{
    for (BYTE family : {flatten::kSourceFirstFamily, flatten::kSourcePageFamily}) {
        SCOPED_TRACE(int(family));
        const std::vector<KvSourceBytes> after = WrittenAgain(family, [](DrawnEntities& read) {
            AsDrawnOnScreen(read);
            // The edits come after the drawing changes, so each edited record carries both kinds
            // of change. First picks records 0, 2 and 4.
            read.First<CArc>()->m_dSweepAngle = 0.5;
            read.First<CSymbol>()->m_dAngle = 90;
            read.First<CElecLine>()->m_ptEnd.x = 1000;
        });
        RecordChain page;
        FillDrawnPage(page, family);
        auto* arc = static_cast<ArcRecord*>(page.head);
        // Once the sweep is edited, the start angle that drawing stored is written with it; the
        // 1.0 that was read would no longer fit the new arc.
        arc->startAngle = std::fmod(1.0 + -1.5 + 4 * std::numbers::pi, 2 * std::numbers::pi);
        arc->sweepAngle = 0.5;
        // Two steps from the head is record 2, the first symbol; two more from there is record 4,
        // the first circuit line.
        auto* symbol = static_cast<SymbolRecord*>(page.head->next->next);
        symbol->symbolValue3 = 90;
        auto* connect = static_cast<PlacedItemARecord*>(symbol->next->next);
        connect->values[2] = 1000;
        // The value drawing stored is written too, now that the end point makes this record an
        // edited one.
        connect->bytes3[0] = 2;
        const std::vector<KvSourceBytes> expected = CodedAlone(page.head, family);
        ASSERT_EQ(after.size(), expected.size());
        EXPECT_EQ(after[0], expected[0]);
        EXPECT_EQ(after[2], expected[2]);
        EXPECT_EQ(after[4], expected[4]);
    }
}
