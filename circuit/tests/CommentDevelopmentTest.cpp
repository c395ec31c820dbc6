// Development of the comment tables into a page: attribute changes by key
// kind, the match rules, comment symbols updated, deleted and placed (and
// where), folding, and pages that are never touched.

#include "circuit/CommentDevelopment.h"
#include "circuit/CrossReferenceModel.h"
#include "circuit/tests/CircuitFixture.h"
#include "common/PageGrid.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using Texts = std::vector<std::pair<CString, CString>>;

// Copies the attributes in list order, so a comparison with the result also checks their order.
// The cast is unchecked: the symbol may hold nothing but CSymAttText in its list when this is
// called.
Texts TextsOf(const CSymbol& s)
{
    Texts out;
    for (POSITION pos = s.m_AttList.GetHeadPosition(); pos;) {
        auto* t = static_cast<CSymAttText*>(s.m_AttList.GetNext(pos));
        out.emplace_back(CString(t->m_Code), CString(t->m_Value));
    }
    return out;
}

// Picks the symbols with one symbol number and passes over entities of other types by the
// dynamic_cast. The pointers are borrowed from the list, so they are good only until an entity is
// deleted, for example by a further Develop.
std::vector<CSymbol*> Symbols(CEntityList& list, int number)
{
    std::vector<CSymbol*> out;
    for (POSITION pos = list.GetHeadPosition(); pos;)
        if (auto* s = dynamic_cast<CSymbol*>(list.GetNext(pos)); s != nullptr && s->m_nSymNo == number)
            out.push_back(s);
    return out;
}

// Fixes the grid from which the expected points are computed. With ten columns the last one lies
// nine pitches from the origin: 100 + 9 * 150 = 1450, the x that the tests use for a comment
// symbol. Changing a pitch or an origin here moves those points.
CPageInfo LadderPage(WORD kind = 1, WORD layout = 0)
{
    CPageInfo info = CircuitPage(kind, layout);
    info.rowCount = 20;
    info.columnCount = 10;
    info.rowPitch = 100;
    info.columnPitch = 150;
    info.gridOriginX = 100;
    info.gridOriginY = 50;
    info.rightOffset = 2000;
    info.paperKind = 4;
    return info;
}

// Bundles what one call of DevelopPage takes. Tests change info or drawing and add entities before
// Develop; afterwards the results are read from the same list and from targets. The info is built
// by a default initializer, so a test that needs another page kind assigns a new one.
struct Page {
    CircuitList entities;
    CPageInfo info = LadderPage();
    CCommentDevelopment::DrawingTraits drawing;
    std::vector<CExptarget> targets;
    BOOL Develop(CCommentDevelopment& d) { return d.DevelopPage(entities.list, info, drawing, targets); }
};

// Builds a developer that is ready to run. In these tests selector 0 goes with the first table and
// selector 1 with the second. Mode 0 places symbol 11 with the main comment, mode 1 symbol 12 with
// main and sub comment, and mode 2 places none. Key kind 1 looks up device codes by address, key
// kind 2 addresses by device code. A row of the first table reads address, device code, prefix,
// main comment, sub comment.
CCommentDevelopment Development(int selector, int mode, int keyKind, CommentRows ctb, CommentRows ftb = {},
                                KvCommentDevelopSettings s = {})
{
    CCommentDevelopment d(selector, mode, keyKind, s);
    d.SetTables(std::move(ctb), std::move(ftb));
    return d;
}

TEST(CommentDevelopment, MatchedCoilsGetACommentSymbolAtTheEndOfTheirRow)
{
    struct Case {
        const char* what;
        WORD layout;
        CDoublePoint coil;
        CDoublePoint expected;
    };
    // The exchanged layout measures y from the paper height, so the expected point needs the size
    // for the same paper kind 4 that LadderPage sets. The twentieth row lies 19 pitches below the
    // first: height - 19 * 100 - 50.
    int paper[2] = {0, 0};
    GetPaperSize(4, paper);
    const Case cases[] = {
        {"normal: last column, same y", 0, {400, 700}, {100 + 9 * 150, 700}},
        {"two columns, right half: split offset added", 2, {2500, 700}, {100 + 9 * 150 + 2000, 700}},
        {"two columns, left half", 2, {400, 700}, {100 + 9 * 150, 700}},
        {"exchanged: same x, bottom row", 1, {400, 700}, {400, paper[1] - 19.0 * 100 - 50}},
    };
    // The coil's own x decides the half in the two-column layout: 2500 lies beyond the offset of
    // 2000, so the symbol goes to 1450 + 2000 = 3450, while a coil at 400 gets 1450.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Page p;
        p.info.gridLayout = c.layout;
        // The drawing says X10 and the table X010: the match must ignore leading zeros in the
        // number, or no symbol would be placed.
        p.entities.list.AddTail(CircuitSymbol(c.coil.x, c.coil.y, {{L"*cs", L"K1"}, {L"*fw", L"X10"}}));
        auto d = Development(0, 1, 0, {{L"X010", L"K1", L"", L"Pump run", L"sub"}});
        EXPECT_TRUE(p.Develop(d));
        auto placed = Symbols(p.entities.list, 12);
        // This must stop the test on failure, because the lines below read the first element.
        ASSERT_EQ(placed.size(), 1u);
        EXPECT_EQ(placed[0]->m_ptOrigin, c.expected);
        EXPECT_DOUBLE_EQ(placed[0]->m_dScale, 0.1);
        EXPECT_EQ(TextsOf(*placed[0]), (Texts{{L"*GC", L"Pump run"}, {L"*GS", L"sub"}}));
    }
}

TEST(CommentDevelopment, ExistingCommentSymbolsAreUpdatedOrDeleted)
{
    // Each symbol is told by its layer, which development never sets: a
    // symbol placed anew may take the address of one deleted.
    enum : WORD { kKept = 41, kTwin, kOrphan, kOld };
    Page p;
    // A matched coil with its old comment symbol; a comment symbol with
    // nothing to its left; a second symbol at the same point as the first.
    p.entities.list.AddTail(CircuitSymbol(400, 700, {{L"*cs", L"K1"}}));
    // The point is the one computed for the coil at (400, 700): last column 1450 and the same y.
    // That is what makes this symbol count as the coil's own comment symbol and not as an orphan.
    auto* kept = CircuitSymbol(1450, 700, {{L"*GC", L"old"}, {L"*GS", L"old sub"}});
    kept->m_nSymNo = 12;
    kept->m_nLayer = kKept;
    auto* twin = CircuitSymbol(1450, 700, {{L"*GC", L"old"}});
    twin->m_nSymNo = 11;
    twin->m_nLayer = kTwin;
    auto* orphan = CircuitSymbol(1450, 900, {{L"*GC", L"nobody"}});
    orphan->m_nSymNo = 11;
    orphan->m_nLayer = kOrphan;
    for (CEntity* e : {static_cast<CEntity*>(kept), static_cast<CEntity*>(twin), static_cast<CEntity*>(orphan)})
        p.entities.list.AddTail(e);
    // Mode 0 carries the main comment alone, so the sub comment of the row must not appear, and
    // the *GS attribute of the old two-comment symbol has to go when its number changes from 12 to
    // 11.
    auto d = Development(0, 0, 0, {{L"", L"K1", L"", L"New comment", L"ignored"}});
    EXPECT_TRUE(p.Develop(d));
    auto ones = Symbols(p.entities.list, 11);
    ASSERT_EQ(ones.size(), 1u);
    EXPECT_EQ(ones[0]->m_nLayer, kKept);  // mode 0 takes the one-comment symbol
    EXPECT_EQ(TextsOf(*ones[0]), (Texts{{L"*GC", L"New comment"}}));
    EXPECT_TRUE(Symbols(p.entities.list, 12).empty());
    // Four entities went in. The coil and the reused symbol remain; the twin and the orphan are
    // deleted, so their pointers must not be used from here on.
    EXPECT_EQ(p.entities.list.GetCount(), 2);

    // In an expanded drawing the old symbol goes and a new one is placed.
    Page v;
    // Version code 9 makes the drawing count as expanded here. The rest repeats the first part, so
    // the changed treatment of the old symbol comes from this value.
    v.drawing.versionCode = 9;
    v.entities.list.AddTail(CircuitSymbol(400, 700, {{L"*cs", L"K1"}}));
    auto* old = CircuitSymbol(1450, 700, {{L"*GC", L"old"}});
    old->m_nSymNo = 11;
    old->m_nLayer = kOld;
    v.entities.list.AddTail(old);
    auto dv = Development(0, 0, 0, {{L"", L"K1", L"", L"New comment", L""}});
    EXPECT_TRUE(v.Develop(dv));
    auto placed = Symbols(v.entities.list, 11);
    ASSERT_EQ(placed.size(), 1u);
    // Symbol number and text would be the same for an updated symbol; the layer alone shows that
    // this one is new.
    EXPECT_NE(placed[0]->m_nLayer, kOld);
    EXPECT_EQ(TextsOf(*placed[0]), (Texts{{L"*GC", L"New comment"}}));
}

TEST(CommentDevelopment, PlacementModeTwoChangesAttributesButNoCommentSymbols)
{
    Page p;
    auto* coil = CircuitSymbol(400, 700, {{L"*cs", L"K1"}});
    p.entities.list.AddTail(coil);
    // Nothing stands to the left of this symbol at y 900, so the modes that place symbols would
    // delete it. Mode 2 has to leave it alone.
    auto* orphan = CircuitSymbol(1450, 900, {{L"*GC", L"stays"}});
    orphan->m_nSymNo = 11;
    p.entities.list.AddTail(orphan);
    // Key kind 2: the device code finds its address, written into *fw.
    auto d = Development(0, 2, 2, {{L"X10", L"K1", L"", L"Comment", L""}});
    // The result is TRUE although no symbol is placed, because the coil has gained its *fw
    // attribute.
    EXPECT_TRUE(p.Develop(d));
    EXPECT_EQ(TextsOf(*coil), (Texts{{L"*cs", L"K1"}, {L"*fw", L"X10"}}));
    EXPECT_EQ(p.entities.list.GetCount(), 2);
    // The comment symbol is not a target; the coil is. The target carries the row's comment even
    // when nothing is drawn, which is how comments can still be passed on to the cross references.
    ASSERT_EQ(p.targets.size(), 1u);
    EXPECT_TRUE(p.targets[0].m_bMatched);
    EXPECT_EQ(p.targets[0].m_strMainComment, L"Comment");
}

// The comments reach the page's records of the same device name and the
// same group: one name used for two addresses keeps each row's comment.
TEST(CommentDevelopment, CommentsReachTheRecordsOfTheirOwnGroup)
{
    ResourceScope resources;
    CLentraxDoc doc;
    // The document lives on the stack, so MFC must not delete it when it is closed.
    doc.m_bAutoDelete = FALSE;
    Page p;
    p.entities.list.AddTail(CircuitSymbol(400, 700, {{L"*cs", L"K1"}, {L"*fw", L"X10"}}));
    p.entities.list.AddTail(CircuitSymbol(400, 900, {{L"*cs", L"K1"}, {L"*fw", L"X20"}}));
    p.entities.list.AddTail(CircuitSymbol(400, 1100, {{L"*cs", L"K2"}}));
    // K1 stands in two rows that differ by address. A copy that went by device name alone would
    // give both K1 records the same comment; the third coil covers a record without an address.
    auto d = Development(0, 2, 0,
                         {{L"X10", L"K1", L"", L"ten", L"sub ten"}, {L"X20", L"K1", L"", L"twenty", L""},
                          {L"", L"K2", L"", L"plain", L""}});
    EXPECT_TRUE(p.Develop(d));
    // The order matters: development fills the targets, collecting then creates the records of
    // page 1, and only after that is there something for the comments to be copied into. Both
    // calls have to name the same page number.
    CCrossReferenceModel(doc).CollectPageReferences(&p.entities.list, 1, p.info, FALSE);
    CCommentDevelopment::CopyCommentsToReferences(doc, 1, p.targets);
    const CRefManager* record = CCrossReferenceModel(doc).GetRefManager(1);
    ASSERT_NE(record, nullptr);
    std::vector<std::pair<std::wstring, std::wstring>> seen;
    for (POSITION pos = record->m_RefList.GetHeadPosition(); pos;) {
        const auto* r = static_cast<const CReference*>(record->m_RefList.GetNext(pos));
        seen.emplace_back(CString(r->Address).GetString(), CString(r->MainComment).GetString());
    }
    // Sorting makes the comparison independent of the order in which the records were collected.
    // The record with the empty address comes first.
    std::sort(seen.begin(), seen.end());
    const std::vector<std::pair<std::wstring, std::wstring>> expected = {
        {L"", L"plain"}, {L"X10", L"ten"}, {L"X20", L"twenty"}};
    EXPECT_EQ(seen, expected);
}

TEST(CommentDevelopment, AddressKeyDevelopsDeviceCodes)
{
    Page p;
    p.info.m_strDevicePrefix = L"";
    // X0010 finds the row X010. The *fw attribute that is added takes the spelling of the row,
    // X010, and not that of the symbol.
    auto* coil = CircuitSymbol(400, 700, {{L"*cs", L"X0010"}});
    // The prefix =A of the symbol differs from the row's =B, yet the address Y020 finds the row
    // Y20. The existing *fw keeps its spelling, and the whole *ds value is replaced by the row's
    // prefix and code.
    auto* prefixed = CircuitSymbol(400, 900, {{L"*ds", L"=A,old"}, {L"*fw", L"Y020"}});
    auto* contact = CircuitSymbol(200, 1100, {{L"*pa", L"X10"}});
    auto* address = CircuitSymbol(200, 1300, {{L"*pe", L"Y20"}});
    for (CSymbol* s : {coil, prefixed, contact, address})
        p.entities.list.AddTail(s);
    auto d = Development(0, 2, 1,
                         {{L"X010", L"K1", L"", L"Start", L""}, {L"Y20", L"M5", L"=B", L"Motor", L""}});
    EXPECT_TRUE(p.Develop(d));
    // Only an address: it goes to *fw and the device code to the key.
    EXPECT_EQ(TextsOf(*coil), (Texts{{L"*cs", L"K1"}, {L"*fw", L"X010"}}));
    // A function code with a prefixed name: the row's prefix and code joined.
    EXPECT_EQ(TextsOf(*prefixed), (Texts{{L"*ds", L"=B,M5"}, {L"*fw", L"Y020"}}));
    // For contacts the new name goes straight into the attribute. A prefix equal to the page's is
    // left out, giving K1; a different one is put in front without a comma, giving =BM5.
    EXPECT_EQ(TextsOf(*contact), (Texts{{L"*pa", L"K1"}}));
    EXPECT_EQ(TextsOf(*address), (Texts{{L"*pe", L"=BM5"}}));
    EXPECT_EQ(p.targets.size(), 2u);  // contacts are not targets
}

// Key kind 1: a contact of a device on another unit takes that unit's
// contact symbol and code where the PLC type's table has a pair for it.
TEST(CommentDevelopment, AContactOfAnotherUnitTakesItsOtherSymbol)
{
    struct Case {
        const char* what;
        WORD number;
        const wchar_t* code;
        const wchar_t* rowPrefix;
        WORD newNumber;
        Texts expected;
    };
    // Number and code change together or not at all. Number 30 has the partner 31, so *pa becomes
    // *pe and the name carries its prefix. Number 60 has no partner: it stays *pa and the name is
    // written without the prefix, although the row belongs to =B.
    const Case cases[] = {
        {"a-contact of another prefix", 30, L"*pa", L"=B", 31, {{L"*pe", L"=BK5"}}},
        {"b-contact of another prefix", 40, L"*pb", L"=B", 41, {{L"*pf", L"=BK5"}}},
        {"any other contact code gets d", 50, L"*as", L"=B", 51, {{L"*ad", L"=BK5"}}},
        {"no pair in the table", 60, L"*pa", L"=B", 60, {{L"*pa", L"K5"}}},
        {"the page's own prefix", 30, L"*pa", L"=A", 30, {{L"*pa", L"K5"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Page p;
        p.info.m_strDevicePrefix = L"=A";
        auto* contact = CircuitSymbol(200, 1100, {{c.code, L"X10"}});
        // The number is set by hand because the table looks symbols up by it.
        contact->m_nSymNo = c.number;
        p.entities.list.AddTail(contact);
        auto d = Development(0, 2, 1, {{L"X10", L"K5", c.rowPrefix, L"c", L""}});
        // The list is read in pairs of a number and its partner on another unit: 30 to 31, 40 to
        // 41, 50 to 51.
        d.SetDeviceInOutTable({30, 31, 40, 41, 50, 51, 0, 0});
        EXPECT_TRUE(p.Develop(d));
        EXPECT_EQ(contact->m_nSymNo, c.newNumber);
        EXPECT_EQ(TextsOf(*contact), c.expected);
    }
}

TEST(CommentDevelopment, MatchRulesAndTheFirstMatchingRow)
{
    struct Case {
        const char* what;
        Texts symbol;
        CommentRows rows;
        const wchar_t* prefix;
        const wchar_t* expected;  // main comment, null when unmatched
    };
    // In the first case the row X2 has the right device but the wrong address, so the search goes
    // on to X001, which equals X1. For *cn the address in the table carries a trailing R: X1 in
    // the symbol matches "X1 R" and does not match a plain X1.
    const Case cases[] = {
        {"device and address both needed when all are given", {{L"*cs", L"K1"}, {L"*fw", L"X1"}},
         {{L"X2", L"K1", L"", L"wrong", L""}, {L"X001", L"K1", L"", L"right", L""}}, L"", L"right"},
        {"device alone", {{L"*cs", L"K1"}}, {{L"X2", L"K1", L"", L"dev", L""}}, L"", L"dev"},
        {"address equals the key", {{L"*cs", L"X01"}}, {{L"X1", L"", L"", L"addr", L""}}, L"", L"addr"},
        {"the first matching row answers", {{L"*cs", L"K1"}},
         {{L"", L"K1", L"", L"first", L""}, {L"", L"K1", L"", L"second", L""}}, L"", L"first"},
        {"other prefix is not tested", {{L"*cs", L"K1"}}, {{L"", L"K1", L"=B", L"other", L""}}, L"=A", nullptr},
        {"page prefix counts", {{L"*cs", L"K1"}}, {{L"", L"K1", L"=A", L"page", L""}}, L"=A", L"page"},
        {"*cn needs device and address", {{L"*cn", L"K1"}, {L"*fw", L"X1"}},
         {{L"X1 R", L"K1", L"", L"cn", L""}}, L"", L"cn"},
        {"*cn by address with its R", {{L"*cn", L"X1"}}, {{L"X1 R", L"", L"", L"cn2", L""}}, L"", L"cn2"},
        {"*cn: a plain address is another device", {{L"*cn", L"X1"}}, {{L"X1", L"", L"", L"no", L""}}, L"",
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Page p;
        p.info.m_strDevicePrefix = c.prefix;
        auto* s = new CSymbol;
        s->m_nSymNo = 1;
        for (const auto& [code, value] : c.symbol)
            s->m_AttList.AddTail(new CSymAttText(code, value));
        p.entities.list.AddTail(s);
        auto d = Development(0, 2, 0, c.rows);
        p.Develop(d);
        // An unmatched symbol is still listed as a target, so the verdict has to be read from its
        // flag and not from the count.
        ASSERT_EQ(p.targets.size(), 1u);
        EXPECT_EQ(p.targets[0].m_bMatched != FALSE, c.expected != nullptr);
        // For an unmatched case expected is null and there is no text to compare.
        if (c.expected != nullptr) {
            EXPECT_EQ(p.targets[0].m_strMainComment, c.expected);
        }
    }
}

TEST(CommentDevelopment, FunctionRowsAreUsedOnce)
{
    Page p;
    // The key of a function is its name with the operands in list order, in brackets: MOV with D1
    // and D2 becomes MOV(D1,D2). The row MOV(D1) therefore fits none of the three symbols.
    auto* a = CircuitSymbol(400, 700, {{L"*cf", L"MOV"}, {L"*fs", L"D1"}, {L"*fs", L"D2"}});
    auto* b = CircuitSymbol(400, 900, {{L"*cf", L"MOV"}, {L"*fs", L"D1"}, {L"*fs", L"D2"}});
    auto* c = CircuitSymbol(400, 1100, {{L"*cf", L"MOV"}, {L"*fs", L"D1"}, {L"*fs", L"D2"}});
    for (CSymbol* s : {a, b, c})
        p.entities.list.AddTail(s);
    auto d = Development(1, 0, 0, {},
                         {{L"MOV(D1,D2)", L"", L"first", L""}, {L"MOV(D1,D2)", L"", L"second", L""},
                          {L"MOV(D1)", L"", L"other", L""}});
    p.Develop(d);
    ASSERT_EQ(p.targets.size(), 3u);
    // Rows with an equal key are handed out in order, one to each symbol. The third symbol finds
    // both used up and stays unmatched, which leaves two comment symbols on the page. Coil rows
    // differ: there the first match answers again and again.
    EXPECT_EQ(p.targets[0].m_strMainComment, L"first");
    EXPECT_EQ(p.targets[1].m_strMainComment, L"second");
    EXPECT_FALSE(p.targets[2].m_bMatched);
    EXPECT_EQ(Symbols(p.entities.list, 11).size(), 2u);
}

TEST(CommentDevelopment, LongCommentsFoldByTheSettings)
{
    struct Case {
        int turn;
        int bytes;
        const wchar_t* expected;
    };
    // "Main pump " is ten bytes with its blank, so the break falls behind it and the remaining ten
    // bytes fit on the second line. With turn 0 the width has no effect, and a width of 1 does not
    // fold either.
    const Case cases[] = {
        {1, 10, L"Main pump \r\nstarts now"},
        {0, 10, L"Main pump starts now"},
        {1, 1, L"Main pump starts now"},
    };
    for (const Case& c : cases) {
        KvCommentDevelopSettings s;
        s.turn = c.turn;
        s.turnBytes = c.bytes;
        CCommentDevelopment d(0, 0, 0, s);
        EXPECT_EQ(d.Folded(L"Main pump starts now"), c.expected) << c.turn << " " << c.bytes;
    }
}

TEST(CommentDevelopment, CommentsGoIntoTheSymbolWithCoilInGc)
{
    KvCommentDevelopSettings s;
    // With this setting the comments go into the coil's own *GC and *GS attributes, so no separate
    // symbol is added. Mode 0 writes no sub comment, and the old *GS text must be emptied, not
    // left beside a new main comment.
    s.coilInGc = 1;
    Page p;
    auto* coil = CircuitSymbol(400, 700, {{L"*cs", L"K1"}, {L"*GC", L""}, {L"*GS", L"old"}});
    p.entities.list.AddTail(coil);
    auto d = Development(0, 0, 0, {{L"", L"K1", L"", L"Main", L"Sub"}}, {}, s);
    EXPECT_TRUE(p.Develop(d));
    EXPECT_EQ(TextsOf(*coil), (Texts{{L"*cs", L"K1"}, {L"*GC", L"Main"}, {L"*GS", L""}}));
    EXPECT_EQ(p.entities.list.GetCount(), 1);
}

TEST(CommentDevelopment, PagesOfKindSevenAndAboveAreNeverChanged)
{
    // Kind 0 is refused like 7 and above. Mode 1 and key kind 2 are chosen because on a page of
    // kind 1 they would both add *fw to the coil and place a comment symbol, so either change
    // would show.
    for (WORD kind : {0, 7, 8, 9}) {
        Page p;
        p.info = LadderPage(kind);
        auto* coil = CircuitSymbol(400, 700, {{L"*cs", L"K1"}});
        p.entities.list.AddTail(coil);
        auto d = Development(0, 1, 2, {{L"X1", L"K1", L"", L"Main", L"Sub"}});
        EXPECT_FALSE(p.Develop(d)) << kind;
        EXPECT_EQ(TextsOf(*coil), (Texts{{L"*cs", L"K1"}}));
        EXPECT_EQ(p.entities.list.GetCount(), 1);
    }
}

}  // namespace
