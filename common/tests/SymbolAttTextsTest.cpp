/*
 * Checks how the attribute texts of a symbol are built from its definition, ordered, numbered and
 * used to find or see a symbol. Definitions are lists of entities; texts with a star code in them
 * become code and value pairs in the m_AttList of a CSymbol. FakeSymbolServices stands in for the
 * symbol cache, the disk and the palette, and is picked up without being passed, so a test creates
 * it before the calls that need it. The pending design change number is shared between tests and
 * has to be emptied after use.
 */
#include "common/EntityCopy.h"
#include "common/SymbolAttTexts.h"
#include "common/SymbolServices.h"
#include "FakeSymbolServices.h"

#include "outside/entcore/Circle.h"
#include "outside/entcore/Line.h"
#include "outside/entcore/Symbol.h"
#include "outside/entcore/Text.h"
#include "outside/flatten/PageInfo.h"
#include "uitools/DoubleRect.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// The default order of -1 means not numbered; the sort puts such texts behind the numbered ones.
CText* NewText(const wchar_t* s, int order = -1)
{
    auto* t = new CText;
    t->SetText(s);
    t->m_nOrder = order;
    return t;
}

CCircle* NewCircle(double x, double y, double r)
{
    auto* c = new CCircle;
    c->m_ptCenter = CDoublePoint(x, y);
    c->m_dRadius = r;
    return c;
}

// Deletes the entities when the test scope ends, also after a failed ASSERT returns early.
// Entities added to the list must therefore not be deleted by the test as well.
struct Owned {
    CObList list;
    ~Owned() { DeleteEntities(&list); }
};

// Copies the attributes in list order, so one comparison checks codes, values and sequence
// together.
std::vector<std::pair<CString, CString>> Atts(const CSymbol& s)
{
    std::vector<std::pair<CString, CString>> out;
    for (POSITION pos = s.m_AttList.GetHeadPosition(); pos;) {
        auto* a = dynamic_cast<CSymAttText*>(s.m_AttList.GetNext(pos));
        out.emplace_back(CString(a->m_Code), CString(a->m_Value));
    }
    return out;
}

using AttList = std::vector<std::pair<CString, CString>>;

TEST(SymbolAttTexts, BuildTakesDefaultsPaletteAndPendingNumber)
{
    FakeSymbolServices services;
    Owned def;
    for (const wchar_t* s : {L"*SP", L"*DN1", L"AB*NTCD", L"plain", L"*CB", L"*GC"})
        def.list.AddTail(NewText(s));
    def.list.AddTail(NewCircle(0, 0, 5));

    CSymbol symbol;
    symbol.m_AttList.AddTail(new CSymAttText(L"*XX", L"stale"));
    // Five of the seven entities count: plain has no code and the circle is no text. *DN1 splits
    // into code *DN and value 1, whereas AB*NTCD stays whole as the code and takes the characters
    // around *NT, ABCD, as its value. Without keep, the stale *XX entry is gone afterwards.
    EXPECT_EQ(BuildSymbolAttTexts(&def.list, symbol, FALSE), 5);
    EXPECT_EQ(Atts(symbol), (AttList{{L"*SP", L""}, {L"*DN", L"1"}, {L"AB*NTCD", L"ABCD"}, {L"*CB", L""},
                                     {L"*GC", L""}}));

    // The palette text fills *SP and the pending number fills *CB. The number is emptied right
    // after the build, because it would otherwise reach later tests through the shared object.
    services.palette = L"PAL";
    TheSymbolPlacementTexts().pendingDesignChangeNumber = L"3";
    BuildSymbolAttTexts(&def.list, symbol, FALSE);
    TheSymbolPlacementTexts().pendingDesignChangeNumber.Empty();
    EXPECT_EQ(Atts(symbol), (AttList{{L"*SP", L"PAL"}, {L"*DN", L"1"}, {L"AB*NTCD", L"ABCD"}, {L"*CB", L"3"},
                                     {L"*GC", L""}}));

    // Values typed since survive a rebuild with keep; nothing is asked again.
    dynamic_cast<CSymAttText*>(symbol.m_AttList.GetAt(symbol.m_AttList.FindIndex(1)))->m_Value = L"K7";
    dynamic_cast<CSymAttText*>(symbol.m_AttList.GetAt(symbol.m_AttList.FindIndex(4)))->m_Value = L"Pump";
    services.palette = L"NEW";
    // With keep, the old values win over both the definition and the services: *DN stays K7
    // although the definition says 1, and *SP stays PAL although the palette is now NEW.
    EXPECT_EQ(BuildSymbolAttTexts(&def.list, symbol, TRUE), 5);
    EXPECT_EQ(Atts(symbol), (AttList{{L"*SP", L"PAL"}, {L"*DN", L"K7"}, {L"AB*NTCD", L"ABCD"}, {L"*CB", L"3"},
                                     {L"*GC", L"Pump"}}));
}

TEST(SymbolAttTexts, OrderNumbersSurviveAWrite)
{
    Owned page;
    auto* line = new CLine;
    auto* circle = NewCircle(0, 0, 1);
    page.list.AddTail(line);
    page.list.AddTail(NewText(L"*DN", 2));
    page.list.AddTail(NewText(L"plain", 5));
    page.list.AddTail(NewText(L"*GC1", 0));
    page.list.AddTail(NewText(L"*SP", -1));
    page.list.AddTail(NewText(L"*CB", 1));
    page.list.AddTail(circle);

    // Entities that are not attribute texts come first in their old sequence, so plain stays
    // between line and circle and its order of 5 plays no part. The attribute texts follow by
    // number, *GC1 (0), *CB (1), *DN (2), and the unnumbered *SP closes the list.
    SortAttributeTextsByOrder(&page.list);
    std::vector<CString> texts;
    for (POSITION pos = page.list.GetHeadPosition(); pos;) {
        CObject* o = page.list.GetNext(pos);
        auto* t = dynamic_cast<CText*>(o);
        texts.push_back(t ? CString(t->m_Text) : CString(o == line ? L"line" : L"circle"));
    }
    EXPECT_EQ(texts, (std::vector<CString>{L"line", L"plain", L"circle", L"*GC1", L"*CB", L"*DN", L"*SP"}));

    // Read back: numbered in list order, plain texts keep theirs.
    NumberAttributeTexts(&page.list);
    std::vector<int> orders;
    for (POSITION pos = page.list.GetHeadPosition(); pos;)
        if (auto* t = dynamic_cast<CText*>(page.list.GetNext(pos)))
            orders.push_back(t->m_nOrder);
    // plain keeps its 5, and *SP, which had -1, now gets 3 from its place in the list.
    EXPECT_EQ(orders, (std::vector<int>{5, 0, 1, 2, 3}));

    ClearTextOrderNumbers(&page.list);
    for (POSITION pos = page.list.GetHeadPosition(); pos;) {
        if (auto* t = dynamic_cast<CText*>(page.list.GetNext(pos))) {
            EXPECT_EQ(t->m_nOrder, 0);
        }
    }
}

TEST(SymbolAttTexts, DamagedOrderNumbersLoseNoText)
{
    Owned page;
    // Numbers like these cannot serve as list positions. The texts still come out complete: 0
    // first, then the huge number, and the negative one last.
    page.list.AddTail(NewText(L"*DN", 2000000000));
    page.list.AddTail(NewText(L"*GC", -7));
    page.list.AddTail(NewText(L"*SP", 0));
    SortAttributeTextsByOrder(&page.list);
    ASSERT_EQ(page.list.GetCount(), 3);
    EXPECT_EQ(CString(dynamic_cast<CText*>(page.list.GetHead())->m_Text), CString(L"*SP"));
    EXPECT_EQ(CString(dynamic_cast<CText*>(page.list.GetTail())->m_Text), CString(L"*GC"));
}

TEST(SymbolAttTexts, GcAndGsBothNeeded)
{
    Owned both, onlyGc;
    for (const wchar_t* s : {L"*GC", L"x", L"*GS2"})
        both.list.AddTail(NewText(s));
    // Two *GC texts do not make up for the absent *GS, and *G alone is too short to count as
    // either.
    for (const wchar_t* s : {L"*GC", L"*GC1", L"*G"})
        onlyGc.list.AddTail(NewText(s));
    EXPECT_EQ(HasGcAndGsTexts(&both.list), 1);
    EXPECT_EQ(HasGcAndGsTexts(&onlyGc.list), 0);
    EXPECT_EQ(HasGcAndGsTexts(nullptr), 0);
}

TEST(SymbolAttTexts, DefinitionFromOwnCopyCacheOrDisk)
{
    FakeSymbolServices cache;
    // The fourth argument tells whether the definition is already in the cache. Number 5 is not,
    // so fetching it raises the load count to 1, while number 4 leaves it at 0.
    cache.Add(L"lib", 4, true, 12.5, 0);
    cache.Add(L"lib", 5, false);
    BYTE header[CSymbol::HEADER_SIZE] = {};

    CSymbol cached;
    cached.m_nSymNo = 4;
    CObList* list = GetSymbolEntityList(L"lib", cached, header);
    ASSERT_NE(list, nullptr);
    // The header arrives as raw bytes; decoding it and finding the 12.5 given to the cache shows
    // that the right header was copied.
    SymHeader h{};
    CSymHeaderImage::Read(header, h);
    EXPECT_EQ(h.symbolValues[0], 12.5);
    EXPECT_EQ(cache.loads, 0);

    CSymbol onDisk;
    onDisk.m_nSymNo = 5;
    EXPECT_NE(GetSymbolEntityList(L"lib", onDisk, header), nullptr);
    EXPECT_EQ(cache.loads, 1);

    CSymbol missing;
    missing.m_nSymNo = 6;
    EXPECT_EQ(GetSymbolEntityList(L"lib", missing, header), nullptr);

    CSymbol own;
    own.m_bOwn = 1;
    own.m_pOwnList = new CEntityList;
    own.m_OwnHeader[0] = 0x5A;
    // Cleared first, so that 0x5A can only have come from the symbol's own header and not from an
    // earlier call.
    std::memset(header, 0, sizeof header);
    EXPECT_EQ(GetSymbolEntityList(L"lib", own, header), own.m_pOwnList);
    EXPECT_EQ(header[0], 0x5A);
}

TEST(SymbolAttTexts, FindSymbolByPointAndValue)
{
    Owned page;
    auto* first = new CSymbol;
    first->m_ptOrigin = CDoublePoint(10, 20);
    auto* second = new CSymbol;
    // An offset of 1e-11 still counts as the same point, while the 1e-6 tried below does not. Both
    // symbols therefore match (10, 20), and without a filter the first one in the list is
    // returned.
    second->m_ptOrigin = CDoublePoint(10, 20 + 1e-11);
    second->m_AttList.AddTail(new CSymAttText(L"*DN", L"K2"));
    page.list.AddTail(first);
    page.list.AddTail(second);

    EXPECT_EQ(FindSymbolAtPoint(&page.list, CDoublePoint(10, 20), nullptr, nullptr), first);
    EXPECT_EQ(FindSymbolAtPoint(&page.list, CDoublePoint(10, 20), L"K2", L"*DN"), second);
    // The value is compared with case, so k2 does not find K2.
    EXPECT_EQ(FindSymbolAtPoint(&page.list, CDoublePoint(10, 20), L"k2", L"*DN"), nullptr);
    EXPECT_EQ(FindSymbolAtPoint(&page.list, CDoublePoint(10, 20.000001), nullptr, nullptr), nullptr);
    // Only both texts together filter.
    EXPECT_EQ(FindSymbolAtPoint(&page.list, CDoublePoint(10, 20), L"K2", nullptr), first);
}

TEST(SymbolAttTexts, VisibilityThroughTheDefinition)
{
    FakeSymbolServices cache;
    // The definition has its origin at (50, 50) and the symbol sits at (100, 100), so the circle
    // of radius 5 is seen about (100, 100), from 95 to 105 on both axes.
    auto& circleDef = cache.Add(L"lib", 1, true, 50, 50);
    circleDef.list->AddTail(NewCircle(50, 50, 5));
    circleDef.list->AddTail(NewText(L"*DN"));
    auto& blankDef = cache.Add(L"lib", 2);
    blankDef.list->AddTail(NewText(L"*DN"));
    blankDef.list->AddTail(NewText(L"*GC"));
    cache.Add(L"lib", 3, false).list->AddTail(NewCircle(0, 0, 1));

    CPageInfo info;
    info.m_strSymbolLibrary = L"lib";
    CSymbol symbol;
    symbol.m_nSymNo = 1;
    symbol.m_ptOrigin = CDoublePoint(100, 100);
    symbol.m_AttList.AddTail(new CSymAttText(L"*DN", L""));  // empty value: its text is not looked at

    // The results tell apart fully inside (3), outside (0) and partly inside (2). The last
    // rectangle begins at x = 100 and so cuts the circle in half.
    const struct {
        CDoubleRect rect;
        int seen;
    } cases[] = {
        {CDoubleRect(80, 80, 120, 120), 3},
        {CDoubleRect(200, 200, 300, 300), 0},
        {CDoubleRect(100, 80, 120, 120), 2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(EntityCanSee(nullptr, info, &symbol, c.rect), c.seen);
    // The definition is shared through the cache, so a visibility test must leave its text as the
    // code *DN and not put a symbol's value there.
    EXPECT_EQ(CString(dynamic_cast<CText*>(circleDef.list->GetTail())->m_Text), CString(L"*DN"));

    CSymbol blank;
    blank.m_nSymNo = 2;
    blank.m_AttList.AddTail(new CSymAttText(L"*DN", L""));
    blank.m_AttList.AddTail(new CSymAttText(L"*GC", L""));
    // With both values empty, nothing in the definition is left to measure. The answer is then 2,
    // not 0, so such a symbol is not treated as out of sight.
    EXPECT_EQ(EntityCanSee(nullptr, info, &blank, CDoubleRect(0, 0, 1000, 1000)), 2);

    CSymbol notCached;  // looked up without loading
    notCached.m_nSymNo = 3;
    EXPECT_EQ(EntityCanSee(nullptr, info, &notCached, CDoubleRect(0, 0, 1000, 1000)), 0);
    EXPECT_EQ(cache.loads, 0);

    // A plain entity is tested directly, without a definition. It is in no Owned list, hence the
    // delete below.
    CCircle* loose = NewCircle(0, 0, 5);
    EXPECT_EQ(EntityCanSee(nullptr, info, loose, CDoubleRect(-10, -10, 10, 10)), 3);
    delete loose;
}

}  // namespace
