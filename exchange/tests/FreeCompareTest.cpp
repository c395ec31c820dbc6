// The free drawing comparison: texts by position (2 mm), alignment and
// wording, symbols by number, position and attribute texts, in both
// directions; the log with its line layouts, the summary of a pair with
// more than 50 findings, skipped pairs and the failures.

#include "exchange/FreeCompare.h"
#include "exchange/tests/CompareFixture.h"
#include "files/tests/DrawingFixture.h"

#include "platform/testing/ScriptedUser.h"

#include <filesystem>

namespace {

// Holds the records a comparison adds through m_pMismatches. The list stores bare pointers, so the
// destructor deletes whatever is left in it. The tests declare it before the engine, so the list
// outlives the engine that points to it.
struct FreeFound {
    CObList list;
    ~FreeFound()
    {
        while (!list.IsEmpty())
            delete list.RemoveHead();
    }
    std::vector<CMismatchFree*> All() const
    {
        // The returned pointers still belong to the list and are valid only as long as this object
        // lives.
        std::vector<CMismatchFree*> all;
        for (POSITION at = list.GetHeadPosition(); at != nullptr;)
            all.push_back(static_cast<CMismatchFree*>(list.GetNext(at)));
        return all;
    }
    // "side/kind message" of every record.
    std::vector<std::wstring> FreeLines() const
    {
        std::vector<std::wstring> lines;
        for (CMismatchFree* m : All()) {
            CString line;
            line.Format(L"%d/%d %s", m->m_nSide, m->m_nKind, m->m_strMessage.GetString());
            lines.push_back(line.GetString());
        }
        return lines;
    }
};

using FreeLines = std::vector<std::wstring>;

// Compares two sets of figures directly, without drawing files or a log. The lines are formatted
// into strings before the records are deleted on return. Pages 1 and 2 are just passed along and
// don't appear in the lines.
FreeLines FreeComparePair(KvFigures& standard, KvFigures& comparison)
{
    FreeFound found;
    CFreeCmp engine;
    engine.m_pMismatches = &found.list;
    engine.ComparePageEntities(standard.list, comparison.list, 1, 2);
    return found.FreeLines();
}

// Ten units make one millimetre, so the 2 mm tolerance is 20 units around this point.
const CDoublePoint FreekAt(1000, 1000);

CDoublePoint FreeMoved(double dx, double dy)
{
    return CDoublePoint(FreekAt.x + dx, FreekAt.y + dy);
}

}  // namespace

// Each case sets one comparison text against the standard text AB. A text without a partner is
// reported once from each side, while a partner with other wording gives a single record on side
// 1.
TEST(FreeCompareTexts, MatchedWithin2mmWithTheSameAlignment)
{
    const KvCompareTextsIn japanese(1041);
    // The tolerance holds for each axis by itself: (20, -20) is about 28 units away in a straight
    // line and still matches, while 21 on x alone does not.
    const struct {
        const char* name;
        CText* comparison;
        FreeLines expected;
    } cases[] = {
        {"moved by 2 mm", KvTextAt(L"AB", FreeMoved(20, -20)), {}},
        {"line breaks do not count", KvTextAt(L"A\r\nB", FreekAt), {}},
        {"moved by 2.1 mm", KvTextAt(L"AB", FreeMoved(21, 0)),
         {L"0/0 比較図に存在しない文字列(AB)", L"1/0 標準図に存在しない文字列(AB)"}},
        {"another alignment", KvTextAt(L"AB", FreekAt, 2, 2),
         {L"0/0 比較図に存在しない文字列(AB)", L"1/0 標準図に存在しない文字列(AB)"}},
        {"another wording", KvTextAt(L"AC", FreeMoved(5, 5)), {L"1/5 標準図と文字列不一致(AB->AC)"}},
    };
    for (const auto& c : cases) {
        // The empty text at x + 500 has no partner in the comparison, yet no case expects a record
        // for it: empty texts are not compared.
        KvFigures standard{KvTextAt(L"AB", FreekAt), KvTextAt(L"", FreeMoved(500, 0))};
        KvFigures comparison{c.comparison};
        EXPECT_EQ(FreeComparePair(standard, comparison), c.expected) << c.name;
    }
}

// For a symbol number found in both drawings, kind 1 stands for different texts, 2 for a different
// position and 3 for both. Kind 4 is a number missing from the other drawing, reported from each
// side.
TEST(FreeCompareSymbols, KindsByNumberPositionAndAttributeTexts)
{
    const KvCompareTextsIn japanese(1041);
    using AttTexts = std::vector<std::pair<const wchar_t*, const wchar_t*>>;
    const AttTexts xy{{L"*GC", L"X"}, {L"*GS", L"Y"}};
    const struct {
        const char* name;
        std::vector<CEntity*> comparison;
        FreeLines expected;
    } cases[] = {
        {"equal", {KvSymbolAt(7, FreeMoved(10, 10), xy)}, {}},
        {"second text differs", {KvSymbolAt(7, FreekAt, {{L"*GC", L"X"}, {L"*GS", L"Z"}})},
         {L"1/1 標準図とシンボル[7]文字列不一致(Y->Z)"}},
        {"moved", {KvSymbolAt(7, FreeMoved(300, 0), xy)}, {L"1/2 標準図とシンボル[7]位置不一致(Y)"}},
        {"moved and changed", {KvSymbolAt(7, FreeMoved(300, 0), {{L"*GC", L"W"}})},
         {L"1/3 標準図とシンボル[7]文字列,位置不一致(X->W)"}},
        {"moved without texts", {KvSymbolAt(7, FreeMoved(300, 0))}, {L"1/2 標準図とシンボル[7]位置不一致()"}},
        {"other number", {KvSymbolAt(8, FreekAt, {{L"*GC", L"Q"}})},
         {L"0/4 比較図に存在しないシンボル[7](X)", L"1/4 標準図に存在しないシンボル[8](Q)"}},
        // The number is in the standard drawing: the second one is not reported.
        {"number twice", {KvSymbolAt(7, FreekAt, xy), KvSymbolAt(7, FreeMoved(900, 0), xy)}, {}},
    };
    for (const auto& c : cases) {
        // The standard is built anew for each case. The offset of (10, 10) in the equal case lies
        // within the tolerance and is not a move.
        KvFigures standard{KvSymbolAt(7, FreekAt, xy)};
        KvFigures comparison;
        for (CEntity* e : c.comparison)
            comparison.list.AddTail(e);
        EXPECT_EQ(FreeComparePair(standard, comparison), c.expected) << c.name;
    }

    // The lines show only side, kind and message, so one pair is run again to check the other
    // fields of its record. Pages 3 and 4 differ so that swapped page numbers would be noticed.
    KvFigures standard{KvSymbolAt(7, FreekAt, xy)};
    KvFigures comparison{KvSymbolAt(7, FreekAt, {{L"*GC", L"X"}, {L"*GS", L"Z"}})};
    FreeFound found;
    CFreeCmp engine;
    engine.m_pMismatches = &found.list;
    engine.ComparePageEntities(standard.list, comparison.list, 3, 4);
    ASSERT_EQ(found.All().size(), 1u);
    const CMismatchFree& m = *found.All()[0];
    // The attribute index counts from 0: the first texts are both X, and the second ones, Y and Z,
    // give index 1.
    EXPECT_EQ(m.m_nStdAttIndex, 1);
    EXPECT_EQ(m.m_nCmpAttIndex, 1);
    EXPECT_EQ(m.m_strTextA, L"Y");
    EXPECT_EQ(m.m_strTextB, L"Z");
    EXPECT_EQ(std::make_tuple(m.m_nStdPage, m.m_nCmpPage, m.m_nStdSymbol, m.m_nCmpSymbol),
              std::make_tuple(3, 4, 7, 7));
}

namespace {

// Texts prefix0, prefix1 and so on, 50 units apart and thus outside each other's tolerance. The y
// of 200.7 has a fraction on purpose: the log is expected to show 200.
std::vector<CEntity*> FreeTexts(int count, const wchar_t* prefix)
{
    std::vector<CEntity*> texts;
    for (int i = 0; i < count; ++i) {
        CString wording;
        wording.Format(L"%s%d", prefix, i);
        texts.push_back(KvTextAt(wording, CDoublePoint(100 + 50 * i, 200.7)));
    }
    return texts;
}

// Adds the same symbol to every page built here. It matches its twin and causes no record, but
// keeps the page from being empty, which would be reported as a page without data.
KvTestPage FreePage(std::vector<CEntity*> entities)
{
    entities.push_back(KvSymbolAt(3, CDoublePoint(5, 5)));
    return {KvPageRecord(L"free", 7), std::move(entities)};
}

// Writes both drawings into a scratch folder when constructed. The log takes its name from the
// comparison drawing, so new.PDW leads to new_free.xls.
struct FreeTwoDrawings {
    ResourceScope resources;
    // The comparisons' own Japanese texts, word for word.
    KvCompareTextsIn japanese{1041};
    KvScratchFolder folder;
    CString standard;
    CString comparison;
    FreeTwoDrawings(std::vector<KvTestPage> s, std::vector<KvTestPage> c)
    {
        standard = folder.File("std.PDW");
        comparison = folder.File("new.PDW");
        // The log folder must exist beforehand; a missing one makes the comparison fail, as the
        // failure test shows.
        std::filesystem::create_directories(folder.Native("logs"));
        KvWriteTestDrawing(standard, std::move(s));
        KvWriteTestDrawing(comparison, std::move(c));
    }
};

}  // namespace

// Pair 1 has exactly 50 findings and is listed in full, pair 2 has one, pair 3 has 52 and is
// replaced by a summary, and pair 4 has none.
TEST(FreeCompareRun, LogLinesSummaryOver50AndSkippedPairs)
{
    std::vector<CEntity*> many = FreeTexts(51, L"U");
    // Together with the 51 numbered texts this makes the 52 findings of page 3.
    many.push_back(KvTextAt(L"a\tb", CDoublePoint(3000, 3000)));
    FreeTwoDrawings d({FreePage(FreeTexts(50, L"T")), FreePage({KvSymbolAt(9, CDoublePoint(10, 20), {{L"*GC", L"P"}})}),
                   FreePage(many), FreePage({})},
                  {FreePage({}), FreePage({KvSymbolAt(9, CDoublePoint(99.9, 20), {{L"*GC", L"Q"}})}), FreePage({}), FreePage({})});
    CScriptedUser user;
    FreeFound found;
    CFreeCmp engine;
    engine.m_pMismatches = &found.list;
    engine.m_strStdPath = d.standard;
    engine.m_strCmpPath = d.comparison;
    engine.m_strLogFolder = d.folder.File("logs");
    engine.m_bLog = 1;
    // Pages count from 1, and a 0 on either side skips the pair. The last two pairs therefore
    // leave neither a record nor a log line.
    const short s[] = {1, 2, 3, 4, 0, 4};
    const short c[] = {1, 2, 3, 4, 4, 0};
    ASSERT_EQ(engine.Compare(s, c, 6), 1);
    EXPECT_TRUE(user.MessageBoxes().empty());

    const auto all = found.All();
    // 50 for pair 1, 1 for pair 2, then 52 for pair 3 followed by its summary.
    ASSERT_EQ(all.size(), 50u + 1u + 52u + 1u);
    // The findings behind a summary stay in the list with m_bShown off; the summary itself is
    // shown and has side 2.
    EXPECT_TRUE(std::all_of(all.begin(), all.begin() + 51, [](CMismatchFree* m) { return m->m_bShown == 1; }));
    EXPECT_TRUE(std::none_of(all.begin() + 51, all.end() - 1, [](CMismatchFree* m) { return m->m_bShown; }));
    EXPECT_EQ(all.back()->m_nSide, 2);
    EXPECT_EQ(all.back()->m_strMessage, L"標準図と不一致箇所多数 52箇所");
    EXPECT_EQ(all.back()->m_bShown, 1);

    const auto log = KvLogLines(KvReadBytes(d.folder.File("logs/new_free.xls")));
    // Four heading lines, 50 texts, the symbol of pair 2, the summary of pair 3 and the line
    // saying that pair 4 has no differences.
    ASSERT_EQ(log.size(), 4u + 50u + 1u + 1u + 1u);
    EXPECT_EQ(log[0], L"i\t標準図\t" + std::wstring(d.standard.GetString()));
    EXPECT_EQ(log[1], L"i\t比較図\t" + std::wstring(d.comparison.GetString()));
    EXPECT_EQ(log[2], L"");
    EXPECT_EQ(log[3], L"ファイル\tメッセージ\t内容\t(標)ﾍﾟｰｼﾞ\t(比)ﾍﾟｰｼﾞ\t(標)X座標\t(標)Y座標\t(比)X座標\t(比)Y座標");
    // A text found only in the standard drawing ends after the standard coordinates; the
    // comparison columns are left off.
    EXPECT_EQ(log[4], L"標準図\t比較図に存在しない文字列(T0)\tT0\t1\t1\t100\t200");
    EXPECT_EQ(log[53], L"標準図\t比較図に存在しない文字列(T49)\tT49\t1\t1\t2550\t200");
    EXPECT_EQ(log[54], L"比較図\t標準図とシンボル[9]文字列,位置不一致(P->Q)\tP -> Q\t2\t2\t10\t20\t99\t20");
    // With both symbols known, both coordinate pairs are written. Fractions are cut, not rounded:
    // 99.9 becomes 99.
    EXPECT_EQ(log[55], L"比較図\t標準図と不一致箇所多数 52箇所\t\t3\t3");
    EXPECT_EQ(log[56], L"比較図\t標準図と不一致箇所なし\t\t4\t4");
    EXPECT_FALSE(std::filesystem::exists(d.folder.Native("logs/new_free.xls.new")));
}

// The log separates its columns with tabs, so a tab inside a text would push the page and
// coordinate fields to the right. It is expected as a space in the message and in the content
// column.
TEST(FreeCompareRun, TabsInTextsStayInsideTheirField)
{
    FreeTwoDrawings d({FreePage({KvTextAt(L"a\tb", CDoublePoint(300, 400))})}, {FreePage({})});
    CScriptedUser user;
    FreeFound found;
    CFreeCmp engine;
    engine.m_pMismatches = &found.list;
    engine.m_strStdPath = d.standard;
    engine.m_strCmpPath = d.comparison;
    engine.m_strLogFolder = d.folder.File("logs");
    engine.m_bLog = 1;
    const short pages[] = {1};
    ASSERT_EQ(engine.Compare(pages, pages, 1), 1);
    const auto log = KvLogLines(KvReadBytes(d.folder.File("logs/new_free.xls")));
    ASSERT_EQ(log.size(), 5u);
    EXPECT_EQ(log[4], L"標準図\t比較図に存在しない文字列(a b)\ta b\t1\t1\t300\t400");
}

// A drawing or log that can't be opened ends the run with 0 and a message box. A page that can't
// be read, or has no data, becomes a record, and the run goes on and returns 1.
TEST(FreeCompareRun, FailuresOfFilesAndPages)
{
    FreeTwoDrawings d({FreePage({}), {KvPageRecord(L"empty", 7), {}}}, {FreePage({}), FreePage({})});
    const struct {
        CString standard, comparison, folder;
        const wchar_t* message;
    } refused[] = {
        {d.folder.File("missing.PDW"), d.comparison, d.folder.File("logs"), L"標準図オープンに失敗しました"},
        {d.standard, d.folder.File("missing.PDW"), d.folder.File("logs"), L"比較図オープンに失敗しました"},
        {d.standard, d.comparison, d.folder.File("no/such/folder"), L"ログファイルのオープンに失敗しました"},
    };
    for (const auto& c : refused) {
        CScriptedUser user;
        FreeFound found;
        found.list.AddTail(new CMismatchFree);  // a record of an earlier run
        CFreeCmp engine;
        engine.m_pMismatches = &found.list;
        engine.m_strStdPath = c.standard;
        engine.m_strCmpPath = c.comparison;
        engine.m_strLogFolder = c.folder;
        engine.m_bLog = 1;
        const short pages[] = {1};
        EXPECT_EQ(engine.Compare(pages, pages, 1), 0) << c.message;
        EXPECT_EQ(user.LastMessageBoxText(), c.message);
        // The failed run must add nothing. Whether it drops the earlier record is left open, so
        // both 0 and 1 pass.
        EXPECT_LE(found.list.GetCount(), 1);
    }

    CScriptedUser user;
    FreeFound found;
    CFreeCmp engine;
    engine.m_pMismatches = &found.list;
    engine.m_strStdPath = d.standard;
    engine.m_strCmpPath = d.comparison;
    // Page 9 is missing first from the standard and then from the comparison, and page 2 of the
    // standard has no entities. The last pair, 1 with 2, compares equal and adds no line.
    const short s[] = {9, 1, 2, 1};
    const short c[] = {1, 9, 1, 2};
    ASSERT_EQ(engine.Compare(s, c, 4), 1);
    EXPECT_EQ(found.FreeLines(), (FreeLines{L"0/0 標準図読み込みエラー 9 ページ", L"1/0 比較図読み込みエラー 9 ページ",
                                    L"0/0 標準図データなし 2 ページ"}));
}
