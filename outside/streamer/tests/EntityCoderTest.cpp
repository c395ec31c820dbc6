// Entities go through our own coding whole: every member of every kind, the
// common members the flat records lose, a symbol's attribute texts and own
// definition, and damaged input fails without leaks or partial results.
#include "outside/streamer/tests/EntityCases.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace {

using namespace entity_cases;

// Each kind goes from object to bytes, back to an object and to bytes once more, so a loss shows
// either in the members or in the second coding.
TEST(EntityCoder, EveryKindComesBackWhole)
{
    int seed = 0;
    for (const KindCase& c : EveryKind()) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<CEntity> e = c.make();
        // The seed rises by one per kind, starting at 1, so no two kinds are set up from the same
        // number.
        SetCommon(*e, ++seed);
        const EncodedBytes first = Encode(*e);
        CString error;
        std::unique_ptr<CEntity> back = Decode(first, error);
        ASSERT_TRUE(back) << CStringA(error).GetString();
        EXPECT_TRUE(SameFigure(*e, *back));
        ExpectSameCommon(*e, *back);
        EXPECT_EQ(back->m_nSelect, 0);  // working state is not coded
        EXPECT_EQ(back->m_bGhost, 0);
        // Coding the copy again must give the same bytes, which also exposes a coded member that
        // neither comparison above looks at.
        EXPECT_EQ(Encode(*back), first);
    }
}

// An arrow holds its text as a member, not as an entity in a list, so the text's own common
// members have to travel inside the arrow's body.
TEST(EntityCoder, TextsInsideOtherKindsKeepTheirOwnCommonMembers)
{
    CArrow a;
    FillText(a.m_Text, 9);
    CString error;
    std::unique_ptr<CEntity> back = Decode(Encode(a), error);
    ASSERT_TRUE(back);
    const auto& text = static_cast<const CArrow&>(*back).m_Text;
    ExpectSameCommon(a.m_Text, text);
    EXPECT_EQ(text.m_FontName, L"MS Gothic");
    EXPECT_EQ(text.m_nCharSet, 128);
}

// startIndex has one entry per list item: below -1 means the item is no line, -1 a line with no
// start, and otherwise the index of the entity the line starts from. With {-2, 0, 1, -2, -1}, item
// 2 starts from item 1, and item 4 from nothing because a circle comes before it.
void ExpectRunLinks(const CObList& list, const std::vector<int>& startIndex)
{
    std::vector<CEntity*> items;
    for (POSITION pos = list.GetHeadPosition(); pos;)
        items.push_back(static_cast<CEntity*>(list.GetNext(pos)));
    // The loop indexes startIndex by item, so the sizes must agree first. A failed ASSERT leaves
    // only this helper; the calling test goes on.
    ASSERT_EQ(items.size(), startIndex.size());
    for (size_t i = 0; i < items.size(); ++i) {
        auto* line = dynamic_cast<CLine*>(items[i]);
        if (startIndex[i] < -1) {
            EXPECT_FALSE(line) << i;
            continue;
        }
        ASSERT_TRUE(line) << i;
        CEntity* expected = startIndex[i] < 0 ? nullptr : items[static_cast<size_t>(startIndex[i])];
        EXPECT_EQ(line->m_pStart, expected) << i;
        EXPECT_EQ(line->m_posStart, expected ? expected->m_Pos : nullptr) << i;
        if (expected) {
            // Looking the position up in this very list shows that it leads to the expected entity
            // here, which comparing two stored positions cannot prove.
            EXPECT_EQ(list.GetAt(line->m_posStart), expected);
        }
    }
}

TEST(EntityCoder, SymbolKeepsAttributeTextsAndOwnDefinitionWithItsLineRun)
{
    auto s = MakeSymbol(3);
    GiveOwnDefinition(*s);
    CString error;
    std::unique_ptr<CEntity> back = Decode(Encode(*s), error);
    ASSERT_TRUE(back) << CStringA(error).GetString();
    auto& b = static_cast<CSymbol&>(*back);

    // The walk below stops as soon as either list ends, so a text missing from the copy would pass
    // unseen without this count.
    ASSERT_EQ(b.m_AttList.GetCount(), 3);
    POSITION pa = s->m_AttList.GetHeadPosition();
    POSITION pb = b.m_AttList.GetHeadPosition();
    while (pa && pb) {
        const auto* x = static_cast<CSymAttText*>(s->m_AttList.GetNext(pa));
        const auto* y = static_cast<CSymAttText*>(b.m_AttList.GetNext(pb));
        EXPECT_EQ(x->m_Code, y->m_Code);
        EXPECT_EQ(x->m_Value, y->m_Value);
        EXPECT_EQ(x->m_FontName, y->m_FontName);
        EXPECT_EQ(x->m_nCharSet, y->m_nCharSet);
        EXPECT_EQ(x->m_bVisible, y->m_bVisible);
        EXPECT_EQ(x->m_nHighlight, y->m_nHighlight);
    }
    EXPECT_EQ(b.m_nAttCount, 3);
    // std::equal reads this many elements from both buffers, so unequal lengths must stop the test
    // before it runs past the shorter one.
    ASSERT_EQ(b.m_nAttBufferLen, s->m_nAttBufferLen);
    EXPECT_TRUE(std::equal(b.m_pAttBuffer, b.m_pAttBuffer + b.m_nAttBufferLen, s->m_pAttBuffer));
    EXPECT_TRUE(std::equal(std::begin(b.m_OwnHeader), std::end(b.m_OwnHeader), std::begin(s->m_OwnHeader)));
    EXPECT_EQ(b.m_strLibName, L"CONTROL.STL");
    EXPECT_EQ(b.m_bOwn, 1);

    ASSERT_TRUE(b.m_pOwnList);
    // pen, line from the pen, line from the line, circle, line after the circle.
    ExpectRunLinks(*b.m_pOwnList, {-2, 0, 1, -2, -1});
    POSITION p = b.m_pOwnList->GetHeadPosition();
    CEntity* pen = b.m_pOwnList->GetNext(p);
    EXPECT_EQ(static_cast<CMovePen*>(pen)->m_nAux, 1);
}

TEST(EntityCoder, PageListLinksLinesAndKeepsNestedSymbols)
{
    // The page is pen, line, symbol, line. The outer symbol's definition holds another symbol with
    // a definition of its own, so lists are coded two levels below the page.
    CObList page;
    page.AddTail(new CMovePen(CDoublePoint(0, 0)));
    page.AddTail(new CLine(CDoublePoint(5, 0)));
    auto inner = MakeSymbol(4);
    GiveOwnDefinition(*inner);
    auto outer = MakeSymbol(5);
    outer->m_pOwnList = new CEntityList;
    outer->m_pOwnList->AddTail(inner.release());
    outer->m_bOwn = 1;
    page.AddTail(outer.release());
    page.AddTail(new CLine(CDoublePoint(9, 9)));

    CByteWriter w;
    CEntityCoder::WriteEntities(w, page);
    CObList back;
    CString error;
    CByteReader r(w.Data().data(), w.Data().size());
    ASSERT_TRUE(CEntityCoder::ReadEntities(r, back, error)) << CStringA(error).GetString();
    // The reader must use up exactly what the writer produced; bytes left over would mean the two
    // disagree on the layout.
    EXPECT_TRUE(r.AtEnd());
    // The first line starts from the pen at index 0. The symbol ends the run, so the last line has
    // no start.
    ExpectRunLinks(back, {-2, 0, -2, -1});
    const auto* sym = static_cast<CSymbol*>(back.GetAt(back.FindIndex(2)));
    ASSERT_TRUE(sym->m_pOwnList);
    ASSERT_EQ(sym->m_pOwnList->GetCount(), 1);
    const auto* nested = dynamic_cast<CSymbol*>(sym->m_pOwnList->GetHead());
    ASSERT_TRUE(nested);
    ASSERT_TRUE(nested->m_pOwnList);
    // Indexes count within the nested list: links inside a definition are rebuilt from that list
    // alone, not from the page around it.
    ExpectRunLinks(*nested->m_pOwnList, {-2, 0, 1, -2, -1});

    CByteWriter again;
    CEntityCoder::WriteEntities(again, back);
    EXPECT_EQ(again.Data(), w.Data());

    // CObList does not delete the objects it points to, so the originals and the copies are both
    // freed here.
    for (CObList* l : {&page, &back}) {
        while (!l->IsEmpty())
            delete l->RemoveHead();
    }
}

// Every cut of a small page fails, and the list it was to extend is left
// as it was.
TEST(EntityCoder, TruncatedInputAtEveryLengthFailsCleanly)
{
    CObList page;
    auto s = MakeSymbol(6);
    GiveOwnDefinition(*s);
    page.AddTail(s.release());
    auto* t = new CText;
    FillText(*t, 7);
    page.AddTail(t);
    CByteWriter w;
    CEntityCoder::WriteEntities(w, page);
    const EncodedBytes& full = w.Data();

    CObList out;
    // This entity stands for what the list held before the read; its address is compared at the
    // end to show that it was never replaced.
    auto* keep = new CIPoint(CDoublePoint(1, 1));
    out.AddTail(keep);
    // The cuts run from 0 to one byte short of the whole. Empty input must fail as well, so it
    // does not count as an empty list.
    for (size_t cut = 0; cut < full.size(); ++cut) {
        CByteReader r(full.data(), cut);
        CString error;
        EXPECT_FALSE(CEntityCoder::ReadEntities(r, out, error)) << cut;
        EXPECT_FALSE(error.IsEmpty()) << cut;
        // Still one entity: those decoded before the cut was reached must not have been added to
        // the list.
        ASSERT_EQ(out.GetCount(), 1) << cut;
    }
    // The uncut bytes do read, so the failures above come from the cuts. The two entities are
    // added behind the one kept, giving 3.
    CByteReader r(full.data(), full.size());
    CString error;
    EXPECT_TRUE(CEntityCoder::ReadEntities(r, out, error));
    EXPECT_EQ(out.GetCount(), 3);
    EXPECT_EQ(out.GetHead(), keep);

    for (CObList* l : {&page, &out}) {
        while (!l->IsEmpty())
            delete l->RemoveHead();
    }
}

TEST(EntityCoder, DamagedFramesAndCountsAreRefused)
{
    CPlLine pl;
    pl.SetPoints(CDoublePoint(0, 0), kPts, 3);
    const EncodedBytes good = Encode(pl);
    // The point count sits after the frame, the common members (40 bytes)
    // and the start point.
    const size_t countAt = 6 + 40 + 16;
    // Pins the offset, 62, to the count's low byte. If the layout moved, the damage below would
    // hit another member and the cases would test something else.
    ASSERT_EQ(good[countAt], 3);

    struct Case {
        const char* name;
        std::function<void(EncodedBytes&)> damage;
    };
    // The frame is a two-byte kind and a four-byte body length, low byte first. E7 03 is therefore
    // kind 999, and 7F in byte 5 makes the length at least 0x7F000000, far beyond the input.
    const Case cases[] = {
        {"unknown kind", [](EncodedBytes& b) { b[0] = 0xE7; b[1] = 0x03; }},
        {"body longer than its members", [](EncodedBytes& b) {
             b.push_back(0);
             // The length grows with the added byte, so the frame still fits the input and only
             // reading the members can reveal the extra one.
             b[2] = static_cast<BYTE>(b[2] + 1);
         }},
        {"body shorter than its members", [](EncodedBytes& b) {
             b.pop_back();
             // Again the frame agrees with the input; the members run out one byte early.
             b[2] = static_cast<BYTE>(b[2] - 1);
         }},
        {"point count beyond the body", [](EncodedBytes& b) { b[countAt] = 0xFF; b[countAt + 1] = 0xFF; }},
        {"length beyond the input", [](EncodedBytes& b) { b[5] = 0x7F; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EncodedBytes bad = good;
        c.damage(bad);
        CString error;
        EXPECT_FALSE(Decode(bad, error));
        EXPECT_FALSE(error.IsEmpty());
    }

    // An unknown kind is passed over whole, so the entity after it can be read.
    CByteWriter w;
    // A frame written by hand: kind 999, length 3, then three bytes of body. The reader must move
    // on by all 9 bytes although it returns no entity.
    w.U16(999);
    w.U32(3);
    w.Bytes("abc", 3);
    CEntityCoder::WriteEntityAt(w, pl);
    CByteReader r(w.Data().data(), w.Data().size());
    CString error;
    EXPECT_EQ(CEntityCoder::ReadEntityAt(r, error), nullptr);
    EXPECT_NE(error.Find(L"999"), -1);
    std::unique_ptr<CEntity> next(CEntityCoder::ReadEntityAt(r, error));
    ASSERT_TRUE(next);
    EXPECT_TRUE(SameFigure(*next, pl));
}

// A dimension's extension-line flags and tolerance height follow its members
// only when they differ from a new dimension's, so plain dimensions keep the
// body older files hold, and those read back with both lines and factor 1.
TEST(EntityCoder, DimensionExtrasTrailOnlyWhenSet)
{
    CMeasurement plain;
    const CDoublePoint pts[2] = {CDoublePoint(0, 0), CDoublePoint(100, 0)};
    plain.SetPoints(pts, 2);
    const EncodedBytes before = Encode(plain);
    CString error;
    std::unique_ptr<CEntity> back = Decode(before, error);
    ASSERT_TRUE(back);
    const auto& read = static_cast<const CMeasurement&>(*back);
    EXPECT_EQ(read.m_bExtLine1, 1);
    EXPECT_EQ(read.m_bExtLine2, 1);
    EXPECT_EQ(read.m_dTolHeight, 1.0);

    CMeasurement set(plain);
    set.m_bExtLine1 = 0;
    set.m_dTolHeight = 0.7;
    const EncodedBytes after = Encode(set);
    // The members are as before; a mark, two flags and the factor follow.
    ASSERT_EQ(after.size(), before.size() + 18);
    // The first 6 bytes are skipped because the frame holds the body length, which is 18 higher in
    // the second coding.
    EXPECT_TRUE(std::equal(before.begin() + 6, before.end(), after.begin() + 6));
    back = Decode(after, error);
    ASSERT_TRUE(back);
    EXPECT_TRUE(SameFigure(*back, set));

    // A factor that is no number, and the group behind another kind, are damage.
    EncodedBytes nan = after;
    const double bad = std::nan("");
    // The factor is the last 8 bytes of the group. Overwriting it in place keeps every length
    // right, so only the value can be refused.
    std::memcpy(nan.data() + nan.size() - 8, &bad, 8);
    // Emptied so that the check below speaks of this decode and not of an earlier one.
    error.Empty();
    EXPECT_FALSE(Decode(nan, error));
    EXPECT_FALSE(error.IsEmpty());

    CLine line(CDoublePoint(1, 1));
    EncodedBytes foreign = Encode(line);
    foreign.insert(foreign.end(), after.end() - 18, after.end());
    // The line's frame is made to cover the 18 foreign bytes; without this the input would fail
    // for its length rather than for the group being there.
    foreign[2] = static_cast<BYTE>(foreign[2] + 18);
    error.Empty();
    EXPECT_FALSE(Decode(foreign, error));
    EXPECT_FALSE(error.IsEmpty());
}

TEST(EntityCoder, SymbolsNestedBeyondTheLimitAreRefused)
{
    // Builds a chain with the given number of symbols below the top one: levels = 2 gives three
    // symbols, each of the first two holding the next in its own definition.
    auto make = [](int levels) {
        auto top = std::make_unique<CSymbol>();
        CSymbol* at = top.get();
        for (int i = 0; i < levels; ++i) {
            at->m_pOwnList = new CEntityList;
            auto* child = new CSymbol;
            at->m_pOwnList->AddTail(child);
            at = child;
        }
        return top;
    };
    CString error;
    // The limit itself is still allowed and one level more is not. The top symbol does not count
    // as a level.
    EXPECT_TRUE(Decode(Encode(*make(CEntityCoder::MAX_DEPTH)), error));
    EXPECT_FALSE(Decode(Encode(*make(CEntityCoder::MAX_DEPTH + 1)), error));
    EXPECT_FALSE(error.IsEmpty());
    // Writers ask first, and get the reader's answer.
    for (int levels : {CEntityCoder::MAX_DEPTH, CEntityCoder::MAX_DEPTH + 1}) {
        CObList list;
        list.AddTail(make(levels).release());
        EXPECT_EQ(CEntityCoder::FitsDepth(list), levels <= CEntityCoder::MAX_DEPTH) << levels;
        delete static_cast<CEntity*>(list.GetHead());
    }
}

}  // namespace
