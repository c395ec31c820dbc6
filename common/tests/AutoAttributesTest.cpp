/*
 * Tests the classing of attribute codes, the checks on library figures, the device names found by
 * row, and the automatic filling of symbol attributes. Most cases build symbols from code and
 * value pairs, call one function and compare the complete list read back, so a wrong order or a
 * change to a neighbouring entry fails too. The filling functions read and advance shared
 * settings, which the FillTest fixture resets around each of its tests. A fake symbol service
 * supplies the library figures and counts how often one is loaded.
 */
#include "common/AutoAttributes.h"
#include "common/CountUpSettings.h"
#include "common/CountupDevice.h"
#include "common/EntityCopy.h"
#include "common/SymbolServices.h"
#include "FakeSymbolServices.h"

#include "outside/entcore/Circle.h"
#include "outside/entcore/ContPoint.h"
#include "outside/entcore/Symbol.h"
#include "outside/entcore/Text.h"
#include "outside/flatten/PageInfo.h"
#include "outside/streamer/ZbnHeaderED.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

namespace {

using AttList = std::vector<std::pair<CString, CString>>;

// Appends the attributes in the given order and keeps repeated codes, as several tests depend on
// which of two equal codes is filled. The caller owns the symbol and puts it in a unique_ptr or in
// the list of an Owned.
CSymbol* NewSymbol(const AttList& atts, CDoublePoint at = CDoublePoint(0, 0))
{
    auto* s = new CSymbol;
    s->m_ptOrigin = at;
    for (const auto& [code, value] : atts)
        s->m_AttList.AddTail(new CSymAttText(code, value));
    return s;
}

// Copies codes and values in list order, so one comparison covers content, order and number of
// entries.
AttList Atts(const CSymbol& s)
{
    AttList out;
    for (POSITION pos = s.m_AttList.GetHeadPosition(); pos;) {
        auto* a = dynamic_cast<CSymAttText*>(s.m_AttList.GetNext(pos));
        out.emplace_back(CString(a->m_Code), CString(a->m_Value));
    }
    return out;
}

CText* NewText(const wchar_t* s)
{
    auto* t = new CText;
    t->SetText(s);
    return t;
}

// Hands its entities to DeleteEntities at the end of the scope, so they must be made with new and
// belong to no other owner. Symbol takes a position counted from 0 and gives null for an entity
// that is not a symbol.
struct Owned {
    CObList list;
    ~Owned() { DeleteEntities(&list); }
    CSymbol* Symbol(int i) { return dynamic_cast<CSymbol*>(list.GetAt(list.FindIndex(i))); }
};

TEST(AutoAttributes, CodeClasses)
{
    // A result of 0 marks a main code. Case matters: "*DS" is a main code and "*ds" is not.
    for (const wchar_t* main : {L"*CS", L"*CN", L"*AS", L"*BS", L"*IS", L"*ID", L"*DN", L"*DS"})
        EXPECT_EQ(IsNotMainAttributeCode(main), 0) << CStringA(CString(main)).GetString();
    for (const wchar_t* other : {L"*ds", L"*GC", L"*CZ", L""})
        EXPECT_EQ(IsNotMainAttributeCode(other), 1);
    EXPECT_EQ(IsLsAttributeCode(L"*LS"), 1);
    EXPECT_EQ(IsLsAttributeCode(L"*ls"), 0);

    // Different codes can share a type, as "*DN" and "*CS" do, while "*LC" does not match even
    // itself.
    const struct {
        const wchar_t *a, *b;
        int same;
    } types[] = {
        {L"*DN", L"*CS", 1}, {L"*DN", L"*GC", 0}, {L"*ES", L"*EO", 1}, {L"*LC", L"*NT", 0}, {L"*LC", L"*LC", 0},
    };
    for (const auto& t : types)
        EXPECT_EQ(HaveSameAttributeType(t.a, t.b), t.same);

    // One of the two codes anywhere in the list is enough, and the lower-case "*kp" does not
    // count.
    std::unique_ptr<CSymbol> kp(NewSymbol({{L"*DN", L""}, {L"*KN", L"x"}}));
    std::unique_ptr<CSymbol> none(NewSymbol({{L"*kp", L""}}));
    EXPECT_EQ(HasKpOrKnAttribute(*kp), 1);
    EXPECT_EQ(HasKpOrKnAttribute(*none), 0);

    Owned with, without;
    // The whole text must be the code: "*NA" is found, but "*NA1" and "*RCX" are not.
    with.list.AddTail(NewText(L"*NA"));
    without.list.AddTail(NewText(L"*NA1"));
    without.list.AddTail(NewText(L"*RCX"));
    EXPECT_EQ(HasRcRaRbNaNbText(&with.list), 1);
    EXPECT_EQ(HasRcRaRbNaNbText(&without.list), 0);
}

TEST(AutoAttributes, LibraryFigureTests)
{
    // Library LIB: 1 comments only and still on disk, 2 a comment and a
    // device name, 3 a device-name text and a connection point, 4 the same
    // figure on disk only.
    FakeSymbolServices cache;
    auto& comments = cache.Add(L"LIB", 1, false);
    // "*GCX" and "label" are there to show that texts which are no attribute codes do not stop a
    // figure from being comment-only.
    for (const wchar_t* s : {L"*GC", L"*GS", L"*GCX", L"label"})
        comments.list->AddTail(NewText(s));
    auto& mixed = cache.Add(L"LIB", 2);
    for (const wchar_t* s : {L"*GC", L"*DN"})
        mixed.list->AddTail(NewText(s));
    for (int number : {3, 4}) {
        auto& bare = cache.Add(L"LIB", static_cast<WORD>(number), number == 3);
        bare.list->AddTail(NewText(L"*DN"));
        bare.list->AddTail(new CContPoint);
    }

    EXPECT_EQ(IsCommentOnlySymbol(L"LIB", 1), 1);
    EXPECT_EQ(cache.loads, 1);
    EXPECT_EQ(IsCommentOnlySymbol(L"LIB", 1), 1);
    EXPECT_EQ(cache.loads, 1);  // cached by the first look
    EXPECT_EQ(IsCommentOnlySymbol(L"LIB", 2), 0);
    // Figure 9 and library OTHER were not added. The numbers -1 and 0x10001 do not fit a WORD; cut
    // to 16 bits, 0x10001 would become 1 and wrongly find the comment-only figure.
    for (const auto& [name, kind] : {std::pair{L"LIB", 9}, std::pair{L"OTHER", 1}, std::pair{L"LIB", -1},
                                     std::pair{L"LIB", 0x10001}})
        EXPECT_EQ(IsCommentOnlySymbol(name, kind), 0) << kind;
    EXPECT_EQ(IsCommentOnlyFigure(comments.list.get()), 1);
    EXPECT_EQ(IsCommentOnlyFigure(nullptr), 0);

    std::unique_ptr<CSymbol> blank(NewSymbol({{L"*DN", L""}}));
    std::unique_ptr<CSymbol> filled(NewSymbol({{L"*DN", L"K1"}}));
    std::unique_ptr<CSymbol> lacking(NewSymbol({{L"*GC", L""}}));
    // The count is taken before the cases and compared after them, which shows that the blank test
    // loads nothing, even for figure 4.
    const int loads = cache.loads;
    // Only the first case is blank: its symbol has an empty "*DN" and figure 3 is in memory. The
    // next two change the symbol, by a value or by a missing "*DN", and the others change the
    // figure.
    const struct {
        const CSymbol& symbol;
        int kind;
        int blank;
    } cases[] = {
        {*blank, 3, 1}, {*filled, 3, 0}, {*lacking, 3, 0}, {*blank, 2, 0},
        {*blank, 4, 0},  // the same figure, but only on disk: never loaded here
        {*blank, 9, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsBlankAttributeSymbol(c.symbol, L"LIB", c.kind), c.blank) << c.kind;
    EXPECT_EQ(cache.loads, loads);
    EXPECT_EQ(IsBlankAttributeFigure(*blank, nullptr), 0);
}

TEST(AutoAttributes, JiJoJcValuesAndRowDevicesOfReferences)
{
    struct Entry {
        CString JumpText1, JumpText2;
    } entry;
    // The entry has two places, filled in list order and not by code: "*JO" goes to the first and
    // "*JI" to the second. "*DN" is passed over, and "*JC" finds no place left, hence the result
    // 2.
    std::unique_ptr<CSymbol> s(NewSymbol({{L"*JO", L"3-2"}, {L"*DN", L"K"}, {L"*JI", L"1-4"}, {L"*JC", L"9"}}));
    EXPECT_EQ(CopyJiJoJcValues(*s, entry), 2);
    EXPECT_EQ(entry.JumpText1, CString(L"3-2"));
    EXPECT_EQ(entry.JumpText2, CString(L"1-4"));

    struct Ref : CObject {
        CString Name, Code;
        CDoublePoint Position;
    };
    CObList refs;
    // The list stores only a pointer and does not delete it, so the reference can live on the
    // stack as long as it outlasts the call.
    Ref a;
    a.Name = L"M1";
    a.Code = L"*DN";
    a.Position = CDoublePoint(10, 500);
    refs.AddTail(&a);
    CPageInfo page;
    page.m_strDeviceCode = L"=P";
    // The x values 10 and 900 differ while both y values are 500, so the row alone decides. The
    // page's device code is put before the name.
    EXPECT_EQ(GetDeviceNameAtRowOf<Ref>(refs, page, CDoublePoint(900, 500), FALSE), CString(L"=PM1"));
}

TEST(AutoAttributes, DeviceNameAtRowPerLayout)
{
    CPageInfo page;
    page.m_strDeviceCode = L"A";
    page.gridOriginX = 100;
    page.rightOffset = 1000;  // the two-column split lies at x = 1100
    const std::vector<KvRowDevice> refs = {
        {L"", L"*DN", CDoublePoint(200, 500)},     // empty names only count on exchanged pages
        {L"L1", L"*ds", CDoublePoint(300, 500)},
        {L"K1", L"*DN", CDoublePoint(400, 500.05)},
        {L"Z1", L"*CZ", CDoublePoint(1200, 500)},
        {L"K2", L"*DN", CDoublePoint(200, 800)},
    };
    // On row 500 the first name is K1: the empty name and the "*ds" entry are passed over, and
    // 500.05 still counts as the same row. The page code "A" goes before "*DN" names but not
    // before the "*CZ" name Z1. Layout 2 searches only the half that holds the point, and layout 1
    // compares x instead of y.
    const struct {
        int layout;
        CDoublePoint at;
        BOOL last;
        const wchar_t* name;
    } cases[] = {
        {0, CDoublePoint(0, 500), FALSE, L"AK1"},
        {0, CDoublePoint(0, 500), TRUE, L"Z1"},
        {2, CDoublePoint(150, 500), TRUE, L"AK1"},    // left half only
        {2, CDoublePoint(1100, 500), FALSE, L"Z1"},   // the split itself is right
        {1, CDoublePoint(200, 0), FALSE, L"A"},       // by column; the empty name counts
        {1, CDoublePoint(200, 0), TRUE, L"AK2"},
        {0, CDoublePoint(0, 700), FALSE, L""},
    };
    for (const auto& c : cases) {
        page.gridLayout = static_cast<WORD>(c.layout);
        EXPECT_EQ(GetDeviceNameAtRow(refs, page, c.at, c.last), CString(c.name)) << c.layout;
    }
}

TEST(AutoAttributes, UpdateFollowsTheFigure)
{
    Owned figure;
    // "*DN1" asks for the code "*DN", and "plain" asks for none.
    for (const wchar_t* s : {L"*DN1", L"*GS", L"A*NT", L"plain"})
        figure.list.AddTail(NewText(s));
    std::unique_ptr<CSymbol> s(NewSymbol({{L"*GS", L"sub"}, {L"*LC", L"1"}, {L"*GC", L"gone"}, {L"A*NT", L"A"},
                                          {L"*fo", L"f"}, {L"*XX", L""}}));
    UpdateSymbolAttTexts(&figure.list, *s);
    // "*GC" and "*XX" go because the figure has no text for them, while "*LC" and "*fo" stay
    // without one. The missing "*DN" is added at the end with an empty value, and kept entries
    // hold their values and order.
    EXPECT_EQ(Atts(*s), (AttList{{L"*GS", L"sub"}, {L"*LC", L"1"}, {L"A*NT", L"A"}, {L"*fo", L"f"}, {L"*DN", L""}}));
    // The used mark must be 0 on kept and added entries alike when the update is done.
    for (POSITION pos = s->m_AttList.GetHeadPosition(); pos;)
        EXPECT_EQ(dynamic_cast<CSymAttText*>(s->m_AttList.GetNext(pos))->m_bUsed, 0);
}

class FillTest : public ::testing::Test {
protected:
    // Counting must start from known values and go upwards, or the expected numbers would depend
    // on the tests run before. Page number 3 is the leading "3" in the grid references below.
    void SetUp() override
    {
        TheAutoAttributeSettings() = AutoAttributeSettings();
        TheSymbolPlacementTexts() = SymbolPlacementTexts();
        TheCountupDevices().Clear();
        TheCountUpSettings().countDown = FALSE;
        m_page.m_nPageNumber = 3;
    }
    // Tests outside this fixture should not meet settings, placement texts or devices left by the
    // last case.
    void TearDown() override
    {
        TheAutoAttributeSettings() = AutoAttributeSettings();
        TheSymbolPlacementTexts() = SymbolPlacementTexts();
        TheCountupDevices().Clear();
    }
    CPageInfo m_page;
};

TEST_F(FillTest, AddressGoesToFwElseTheFirstLineDevice)
{
    TheAutoAttributeSettings().address.countUp = TRUE;
    Owned page;
    // The first symbol has two "*fw" entries, and only the first of them takes the address. The
    // second has none, so its first line device "*es" takes the next address. The last two offer
    // no target.
    page.list.AddTail(NewSymbol({{L"*cs", L""}, {L"*fw", L""}, {L"*fw", L""}}));
    page.list.AddTail(NewSymbol({{L"*es", L""}, {L"*ds", L""}, {L"*cs", L""}}));
    page.list.AddTail(NewSymbol({{L"*DN", L""}}));
    page.list.AddTail(NewSymbol({}));
    FillSymbolAutoAttributes(&page.list, 3, m_page, FALSE);
    EXPECT_EQ(Atts(*page.Symbol(0)), (AttList{{L"*cs", L""}, {L"*fw", L"X000"}, {L"*fw", L""}}));
    EXPECT_EQ(Atts(*page.Symbol(1)), (AttList{{L"*es", L"X001"}, {L"*ds", L""}, {L"*cs", L""}}));
    EXPECT_EQ(TheAutoAttributeSettings().address.parts.middle, CString(L"002"));  // no target, no count
}

TEST_F(FillTest, WireNumbersByCounting)
{
    AutoAttributeSettings::WireNumber& w = TheAutoAttributeSettings().wireNumber;
    w.countUp = TRUE;
    // The three heads go to successive entries of one symbol, which share the same number: R001,
    // S001, T001. The number advances once per symbol, so two symbols move it from 001 to 003.
    w.head[0] = L"R";
    w.head[1] = L"S";
    w.head[2] = L"T";
    w.middle = L"001";
    w.middleKind = 2;
    w.is = TRUE;
    Owned page;
    page.list.AddTail(NewSymbol({{L"*ES", L""}, {L"*DN", L"K"}, {L"*EO", L""}, {L"*EN", L""}, {L"*IS", L"keep"}}));
    page.list.AddTail(NewSymbol({{L"*ES", L""}, {L"*ID", L"off"}}));
    FillSymbolAutoAttributes(&page.list, 3, m_page, FALSE);
    EXPECT_EQ(Atts(*page.Symbol(0)), (AttList{{L"*ES", L"R001"}, {L"*DN", L"K"}, {L"*EO", L"S001"},
                                              {L"*EN", L"T001"}, {L"*IS", L"keep"}}));
    EXPECT_EQ(Atts(*page.Symbol(1)), (AttList{{L"*ES", L"R002"}, {L"*ID", L"off"}}));
    EXPECT_EQ(w.middle, CString(L"003"));

    // skipEmpty leaves empty entries alone: the first one taken is *EO.
    Owned second;
    // With TRUE the empty "*ES" is skipped and the filled "*EO" is overwritten. It gets head R,
    // because heads follow the entries taken and not their places in the list.
    second.list.AddTail(NewSymbol({{L"*ES", L""}, {L"*EO", L"x"}}));
    FillSymbolAutoAttributes(&second.list, 3, m_page, TRUE);
    EXPECT_EQ(Atts(*second.Symbol(0)), (AttList{{L"*ES", L""}, {L"*EO", L"R003"}}));
}

TEST_F(FillTest, WireNumbersByGridReference)
{
    AutoAttributeSettings::WireNumber& w = TheAutoAttributeSettings().wireNumber;
    w.countUp = TRUE;
    w.method = 0;
    w.referenceForm.Empty();
    m_page.pageKind = 1;
    m_page.paperKind = 1;  // A4 landscape, 2100 high
    m_page.gridOriginX = 200;
    m_page.gridOriginY = 300;
    m_page.rowCount = 10;
    m_page.columnCount = 5;
    m_page.rowPitch = 100;
    m_page.columnPitch = 400;
    m_page.labelNumeric[0] = 1;
    m_page.labelNumeric[1] = 1;

    // Inside the grid the value is the page number or name with a two-digit row, so 3 and 7 give
    // "307". Outside it, "**" stands for the row. Both attributes get the same text, as nothing is
    // counted here.
    const struct {
        const wchar_t* pageName;
        CDoublePoint at;
        const wchar_t* value;
    } cases[] = {
        {L"", CDoublePoint(250, 1050), L"307"},     // row 7
        {L"P", CDoublePoint(250, 1050), L"P07"},
        {L"", CDoublePoint(-500, -500), L"3**"},    // outside the grid
        {L"Q", CDoublePoint(-500, -500), L"Q**"},
    };
    for (const auto& c : cases) {
        m_page.m_strPageName = c.pageName;
        Owned page;
        page.list.AddTail(NewSymbol({{L"*ES", L""}, {L"*EN", L""}}, c.at));
        FillSymbolAutoAttributes(&page.list, 3, m_page, FALSE);
        EXPECT_EQ(Atts(*page.Symbol(0)), (AttList{{L"*ES", c.value}, {L"*EN", c.value}}));
    }
}

TEST_F(FillTest, IoMatchRewritesDeviceNames)
{
    TheAutoAttributeSettings().ioMatch = TRUE;
    TheSymbolPlacementTexts().ioMatchAddress = L"X10";
    TheSymbolPlacementTexts().ioMatchDeviceName = L"10";
    Owned page;
    page.list.AddTail(NewSymbol({{L"*ES", L""}, {L"*DN", L"K-5"}, {L"*CS", L"K"}, {L"*DS", L"K-\r\n5"},
                                 {L"*GC", L"G-1"}, {L"*LS", L"a-b-c"}}));
    FillSymbolAutoAttributes(&page.list, 3, m_page, FALSE);
    // The part after the first hyphen is replaced: "K-5" becomes "K-10" and "a-b-c" becomes
    // "a-10". A line break after the hyphen is kept, and a name without a hyphen is replaced
    // whole. The comment "*GC" keeps its number.
    EXPECT_EQ(Atts(*page.Symbol(0)), (AttList{{L"*ES", L"X10"}, {L"*DN", L"K-10"}, {L"*CS", L"10"},
                                              {L"*DS", L"K-\r\n10"}, {L"*GC", L"G-1"}, {L"*LS", L"a-10"}}));

    // Switched off, or without an address: nothing changes.
    for (bool on : {false, true}) {
        TheAutoAttributeSettings().ioMatch = on;
        TheSymbolPlacementTexts().ioMatchAddress = on ? L"" : L"X10";
        Owned other;
        other.list.AddTail(NewSymbol({{L"*ES", L"E"}, {L"*DN", L"K-5"}}));
        FillSymbolAutoAttributes(&other.list, 3, m_page, FALSE);
        EXPECT_EQ(Atts(*other.Symbol(0)), (AttList{{L"*ES", L"E"}, {L"*DN", L"K-5"}}));
    }
}

TEST_F(FillTest, DeviceCountUp)
{
    TheAutoAttributeSettings().deviceCountUp = TRUE;
    Owned page;
    page.list.AddTail(NewSymbol({{L"*DN", L"CR-1"}, {L"*GC", L"G-1"}}));
    // The second symbol repeats CR-1 and must move on to CR-2. Its "*ds" value has no number and
    // stays as it is.
    page.list.AddTail(NewSymbol({{L"*DN", L"CR-1"}, {L"*ds", L"M"}}));
    FillSymbolAutoAttributes(&page.list, 3, m_page, FALSE);
    EXPECT_EQ(Atts(*page.Symbol(0)), (AttList{{L"*DN", L"CR-1"}, {L"*GC", L"G-1"}}));
    EXPECT_EQ(Atts(*page.Symbol(1)), (AttList{{L"*DN", L"CR-2"}, {L"*ds", L"M"}}));
}

TEST(AutoAttributesCoil, FwFromTheAddressTable)
{
    auto header = std::make_unique<ZbnHeaderED>();
    header->deviceSeparator = u'-';
    CPageInfo page;
    page.m_strDeviceCode = L"A1";
    CMapStringToString addresses;
    // The keys are the page's device code followed by the name without its separator: "A1" and
    // "K-5" make "A1K5".
    addresses.SetAt(L"A1K5", L"M100");
    addresses.SetAt(L"A1Q1", L"");
    Owned list;
    // Z-9 is not in the table, so the search goes on to K-5. The address found goes to both "*fw"
    // entries, replacing "old" as well.
    list.list.AddTail(NewSymbol({{L"*cs", L"Z-9"}, {L"*fw", L""}, {L"*cs", L"K-5"}, {L"*fw", L"old"}}));
    list.list.AddTail(NewSymbol({{L"*cs", L"Q-1"}, {L"*fw", L"keep"}}));  // found, but empty
    list.list.AddTail(NewSymbol({{L"*cs", L"K5"}, {L"*fw", L""}}));       // no separator to remove
    // The result counts the "*fw" entries written: two in the first symbol, none in the second and
    // one in the third.
    EXPECT_EQ(FillFwFromCoilAddressMap(&list.list, *header, page, addresses), 3);
    EXPECT_EQ(Atts(*list.Symbol(0)), (AttList{{L"*cs", L"Z-9"}, {L"*fw", L"M100"}, {L"*cs", L"K-5"},
                                              {L"*fw", L"M100"}}));
    EXPECT_EQ(Atts(*list.Symbol(1)), (AttList{{L"*cs", L"Q-1"}, {L"*fw", L"keep"}}));
    EXPECT_EQ(Atts(*list.Symbol(2)), (AttList{{L"*cs", L"K5"}, {L"*fw", L"M100"}}));
}

}  // namespace
