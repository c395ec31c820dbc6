// Splitting wires at the connection points of the symbols on them.

#include "common/SymConnect.h"
#include "document/WireSplit.h"
#include "outside/entcore/Symbol.h"
#include "outside/flatten/PageInfo.h"
#include "settings/ProgramSettings.h"
#include "uitools/DoubleLine.h"

#include <gtest/gtest.h>

#include <cmath>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using Pieces = std::vector<std::pair<double, double>>;

// A list of symbols, each given by its connection points.
struct Circuit {
    // Both lists hold plain pointers that the destructor deletes, so whatever is added must come
    // from new and must not be deleted elsewhere.
    CEntityList list;
    CObList pending;
    ~Circuit()
    {
        while (!list.IsEmpty())
            delete list.RemoveHead();
        while (!pending.IsEmpty())
            delete pending.RemoveHead();
    }
    // Points on a row: x values at height y.
    void RowSymbol(std::vector<double> xs, double y = 0.0)
    {
        auto* s = new CSymbol;
        for (double x : xs)
            s->m_ConnectList.AddTail(new CSymConnect(CDoublePoint(x, y)));
        list.AddTail(s);
    }
    // Points on a column: y values at x.
    void ColumnSymbol(std::vector<double> ys, double x = 0.0)
    {
        auto* s = new CSymbol;
        for (double y : ys)
            s->m_ConnectList.AddTail(new CSymConnect(CDoublePoint(x, y)));
        list.AddTail(s);
    }
    void Pending(double x, double y) { pending.AddTail(new CSymConnect(CDoublePoint(x, y))); }
};

// Reads the result along the wire and frees it.
Pieces Take(CObList* result, bool row)
{
    Pieces out;
    // A null result reads as no pieces, the same as an empty list. A test that cares about the
    // difference has to call the split function directly.
    if (result == nullptr)
        return out;
    while (!result->IsEmpty()) {
        auto* line = static_cast<CDoubleLine*>(result->RemoveHead());
        if (row) {
            // Only the coordinate along the wire goes into the pieces, so a line that left its row
            // would go unnoticed without this check.
            EXPECT_EQ(line->m_ptStart.y, line->m_ptEnd.y);
            out.emplace_back(line->m_ptStart.x, line->m_ptEnd.x);
        } else {
            EXPECT_EQ(line->m_ptStart.x, line->m_ptEnd.x);
            out.emplace_back(line->m_ptStart.y, line->m_ptEnd.y);
        }
        delete line;
    }
    delete result;
    return out;
}

// Splits a wire at height 0, the default height of RowSymbol. No option areas or option map are
// passed, so these calls leave option filtering out.
Pieces Row(Circuit& c, double x1, BOOL startFlag, double x2, BOOL endFlag, int* endInSymbol = nullptr,
           const CPageInfo* page = nullptr)
{
    return Take(SplitRowAtSymbols(&c.list, &c.pending, 0.0, x1, startFlag, x2, endFlag, endInSymbol, page, nullptr,
                                  nullptr),
                true);
}

Pieces Column(Circuit& c, double y1, BOOL startFlag, double y2, BOOL endFlag, int* endInSymbol = nullptr)
{
    return Take(SplitColumnAtSymbols(&c.list, &c.pending, 0.0, y1, startFlag, y2, endFlag, endInSymbol), false);
}

// The settings are shared by the whole program. The old value is read when the guard is built and
// put back when it goes out of scope, also when a test returns early, so later tests don't inherit
// the change.
struct SettingsGuard {
    int skip = TheProgramSettings().disp.skipCsp;
    ~SettingsGuard() { TheProgramSettings().disp.skipCsp = skip; }
};

TEST(WireSplit, RowSplitCases)
{
    struct Case {
        const char* name;
        std::vector<std::vector<double>> symbols;  // x of each symbol's points on the row
        double x1, x2;
        // Each flag belongs to the end as entered: startFlag to x1, endFlag to x2, even when x1 is
        // the larger. A set flag lets that end of the wire bound a piece. With both clear, symbols
        // at 40 to 60 and 80 to 90 leave only 60 to 80.
        BOOL startFlag, endFlag;
        Pieces expected;
        // Follows x2 and not the right-hand end. For a symbol at 40 to 60, a wire from 100 to 50
        // expects 1 because 50 lies inside, while one from 50 to 0 expects 0.
        int endInSymbol;
    };
    // Expected pieces run from low to high x whichever way the wire was entered, so 0 to 100 and
    // 100 to 0 share one result.
    const Case cases[] = {
        {"no symbol, both flags", {}, 0, 100, TRUE, TRUE, {{0, 100}}, 0},
        {"no symbol, no flags", {}, 0, 100, FALSE, FALSE, {}, 0},
        {"one two-point symbol", {{40, 60}}, 0, 100, TRUE, TRUE, {{0, 40}, {60, 100}}, 0},
        {"the same wire entered backwards", {{40, 60}}, 100, 0, TRUE, TRUE, {{0, 40}, {60, 100}}, 0},
        {"a symbol spanning the wire", {{0, 100}}, 0, 100, TRUE, TRUE, {{0, 100}}, 0},
        {"the end runs into a symbol", {{40, 60}}, 0, 50, TRUE, TRUE, {{0, 40}}, 1},
        {"the start lies in a symbol (reversed)", {{40, 60}}, 50, 0, TRUE, TRUE, {{0, 40}}, 0},
        {"the end lies in a symbol (reversed)", {{40, 60}}, 100, 50, TRUE, TRUE, {{60, 100}}, 1},
        {"a single point does not end a piece", {{50}}, 0, 100, TRUE, TRUE, {{0, 100}}, 0},
        {"a single point near the end", {{90}}, 0, 100, FALSE, TRUE, {{90, 100}}, 1},
        {"a single point near the given start", {{90}}, 100, 0, TRUE, FALSE, {{90, 100}}, 0},
        {"no flags: only between symbols", {{40, 60}, {80, 90}}, 0, 100, FALSE, FALSE, {{60, 80}}, 0},
        {"three points keep the outer two", {{40, 50, 60}}, 0, 100, TRUE, TRUE, {{0, 40}, {60, 100}}, 0},
        {"two symbols", {{20, 30}, {60, 70}}, 0, 100, TRUE, TRUE, {{0, 20}, {30, 60}, {70, 100}}, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Circuit c;
        for (const auto& xs : k.symbols)
            c.RowSymbol(xs);
        // Starts at -1, which no case expects, so a 0 afterwards shows that the split wrote the
        // value.
        int endIn = -1;
        EXPECT_EQ(Row(c, k.x1, k.startFlag, k.x2, k.endFlag, &endIn), k.expected);
        EXPECT_EQ(endIn, k.endInSymbol);
    }
}

TEST(WireSplit, PointsCountWithinThreeAndAHalfOfTheRow)
{
    for (double off : {3.5, -3.5, 3.6, -3.6}) {
        SCOPED_TRACE(off);
        Circuit c;
        c.RowSymbol({40, 60}, off);
        // The limit itself still counts, on either side: points 3.5 off the row split the wire,
        // points 3.6 off leave it whole.
        const Pieces expected = std::fabs(off) <= 3.5 ? Pieces{{0, 40}, {60, 100}} : Pieces{{0, 100}};
        EXPECT_EQ(Row(c, 0, TRUE, 100, TRUE), expected);
    }
}

TEST(WireSplit, ColumnSplitDiffersFromTheRowWhereItSays)
{
    // No group repair on a column: the middle point of three ends a piece.
    Circuit three;
    three.ColumnSymbol({40, 50, 60});
    // The second piece starts at 50, while the row case with the same three points starts it at
    // 60.
    EXPECT_EQ(Column(three, 0, TRUE, 100, TRUE), (Pieces{{0, 40}, {50, 100}}));

    Circuit plain;
    plain.ColumnSymbol({40, 60});
    EXPECT_EQ(Column(plain, 0, TRUE, 100, TRUE), (Pieces{{0, 40}, {60, 100}}));
    int endIn = -1;
    // Entered from 100 down to 50, the wire ends between the symbol's points at 40 and 60. Only 60
    // to 100 is left, and the end is reported as lying in a symbol.
    EXPECT_EQ(Column(plain, 100, TRUE, 50, TRUE, &endIn), (Pieces{{60, 100}}));
    EXPECT_EQ(endIn, 1);

    // A column split needs no pending list.
    Circuit none;
    none.ColumnSymbol({40, 60});
    EXPECT_EQ(Take(SplitColumnAtSymbols(&none.list, nullptr, 0.0, 0, TRUE, 100, TRUE, nullptr), false),
              (Pieces{{0, 40}, {60, 100}}));
    // Without a symbol list the result is a null pointer, not an empty list. The direct comparison
    // is needed because Take would hide the difference.
    EXPECT_EQ(SplitColumnAtSymbols(nullptr, nullptr, 0.0, 0, TRUE, 100, TRUE, nullptr), nullptr);
    EXPECT_EQ(SplitRowAtSymbols(nullptr, nullptr, 0.0, 0, TRUE, 100, TRUE, nullptr, nullptr, nullptr, nullptr),
              nullptr);
}

TEST(WireSplit, SkipSamePointsCountsAPendingAndASymbolPointOnce)
{
    SettingsGuard guard;
    // The pending point shares group 0 with the first symbol.
    for (int skip : {0, 1}) {
        SCOPED_TRACE(skip);
        TheProgramSettings().disp.skipCsp = skip;
        Circuit c;
        c.Pending(0.0, 40.0);
        c.ColumnSymbol({40, 60});
        // Without skipping, the points are 40, 40 and 60 in one group, and the second 40 opens the
        // next piece, as the middle of three points does on a column. With skipping, the double 40
        // counts once and the next piece starts at 60.
        const Pieces expected = skip ? Pieces{{0, 40}, {60, 100}} : Pieces{{0, 40}, {40, 100}};
        EXPECT_EQ(Column(c, 0, TRUE, 100, TRUE), expected);
    }
}

TEST(WireSplit, TouchingSymbolsStaySeparate)
{
    Circuit c;
    c.RowSymbol({30, 50});
    c.RowSymbol({50.05, 70});
    const Pieces pieces = Row(c, 0, TRUE, 100, TRUE);
    // front() and back() must be two different pieces for the checks below. The exact number is
    // left open, since a sliver between 50 and 50.05 is allowed.
    ASSERT_GE(pieces.size(), 2u);
    EXPECT_EQ(pieces.front(), std::make_pair(0.0, 30.0));
    EXPECT_EQ(pieces.back(), std::make_pair(70.0, 100.0));
    // Nothing visible between the two symbols.
    for (size_t i = 1; i + 1 < pieces.size(); ++i)
        EXPECT_LE(std::fabs(pieces[i].second - pieces[i].first), 0.05 + 1e-9);
}

TEST(WireSplit, TwoColumnPagesFilterByColumnOnCircuitPagesOnly)
{
    CPageInfo info;
    info.gridLayout = 2;
    info.gridOriginX = 10;
    info.rightOffset = 190;  // the right column starts at 200
    for (WORD kind : {0, 6, 7}) {
        SCOPED_TRACE(kind);
        info.pageKind = kind;
        Circuit c;
        c.RowSymbol({240, 260});
        // The wire starts at 0, left of the column border at 200, and the symbol lies right of it.
        // For kinds 0 and 6 the symbol is ignored and the wire stays whole; for kind 7 it splits
        // the wire as usual.
        const Pieces expected = kind <= 6 ? Pieces{{0, 300}} : Pieces{{0, 240}, {260, 300}};
        EXPECT_EQ(Row(c, 0, TRUE, 300, TRUE, nullptr, &info), expected);
    }
}

TEST(WireSplit, ARowWithManySymbolsKeepsThemAll)
{
    // 150 symbols: 300 points, beyond a fixed array of 256.
    Circuit c;
    for (int i = 0; i < 150; ++i)
        c.RowSymbol({20.0 * i + 5, 20.0 * i + 15});
    const Pieces pieces = Row(c, 0, TRUE, 3000, TRUE);
    // 150 symbols leave 149 gaps and two outer ends, so 151 pieces. The last symbol (i = 149)
    // covers 2985 to 2995, which makes the last piece 2995 to 3000. The check must stop the test
    // on failure because index 150 is read below.
    ASSERT_EQ(pieces.size(), 151u);
    EXPECT_EQ(pieces.front(), std::make_pair(0.0, 5.0));
    EXPECT_EQ(pieces[150], std::make_pair(2995.0, 3000.0));
}

TEST(WireSplit, PointArrayOperations)
{
    // Each pair is a position and a group number. Group 1 at 12 sits between the group 0 points at
    // 10 and 13; after the merge the second entry is in group 0 and the third in group 1. A
    // repeated call finds nothing left to change.
    CConnectionArray p = {{10, 0}, {12, 1}, {13, 0}, {50, 1}};
    EXPECT_TRUE(MergeInterleavedGroups(p));
    EXPECT_EQ(p[1].g, 0);
    EXPECT_EQ(p[2].g, 1);
    EXPECT_FALSE(MergeInterleavedGroups(p));

    CConnectionArray far = {{10, 0}, {20, 1}, {30, 0}};
    EXPECT_FALSE(MergeInterleavedGroups(far));

    const CConnectionArray q = {{10, 0}, {20, 1}, {30, 0}, {40, 2}};
    // Group 0 reaches from 10 to 30, so 20 is inside it when asked for group 1. Asked for group 0,
    // its own span doesn't count and no other group encloses 20.
    EXPECT_TRUE(IsInsideOtherGroup(q, 3, 1, 20));
    EXPECT_FALSE(IsInsideOtherGroup(q, 3, 0, 20));
    EXPECT_FALSE(IsInsideOtherGroup(q, 3, 1, 10));  // strictly inside only
    // The point at 40 is 3.5 away from 36.5 and counts; from 36.4 it is 3.6 away and doesn't.
    EXPECT_TRUE(HasGroupPointNear(q, 2, 36.5));
    EXPECT_FALSE(HasGroupPointNear(q, 2, 36.4));
    EXPECT_EQ(CountGroupPoints(q, 0), 2);
    // The group 0 point at 30 is just outside 29.9, which leaves the one at 10. The next check
    // shows that both range ends are included.
    EXPECT_EQ(CountGroupPointsInRange(q, 0, 10, 29.9), 1);
    EXPECT_EQ(CountPointsInRange(q, 10, 30), 3);
    // True needs a point at the end value and no other in the range. Between 35 and 40 there is
    // only 40; nothing lies at 41; from 25 on, the point at 30 is in the way.
    EXPECT_TRUE(IsOnlyPointAtEnd(q, 35, 40));
    EXPECT_FALSE(IsOnlyPointAtEnd(q, 35, 41));
    EXPECT_FALSE(IsOnlyPointAtEnd(q, 25, 40));
}

} // namespace

#include "common/OptionMap.h"
#include "outside/entcore/Option.h"

namespace {

TEST(WireSplit, SymbolsInAnOptionAreaThatIsOffDoNotSplit)
{
    COption area;
    area.m_rcArea = CDoubleRect(100, 100, 0, 0);  // normalised before use
    area.m_strName = L"A";
    // The list only borrows the local object, so the entry is taken out at the end and not
    // deleted.
    CObList areas;
    areas.AddTail(&area);
    for (int on : {0, 1}) {
        SCOPED_TRACE(on);
        CMapStringToOb map;
        SetOptionMapEntry(&map, L"A", L"", L"", on);
        Circuit c;
        c.RowSymbol({40, 60}, 50);
        // The origin is put inside the area along with the connection points, so the symbol is in
        // the area by either measure.
        static_cast<CSymbol*>(c.list.GetHead())->m_ptOrigin = CDoublePoint(50, 50);
        const Pieces expected = on ? Pieces{{0, 40}, {60, 100}} : Pieces{{0, 100}};
        EXPECT_EQ(Take(SplitRowAtSymbols(&c.list, nullptr, 50, 0, TRUE, 100, TRUE, nullptr, nullptr, &areas, &map),
                       true),
                  expected);
        FreeOptionMap(&map);
    }
    areas.RemoveAll();
}

} // namespace
