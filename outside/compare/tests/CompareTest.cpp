#include "outside/compare/BlockDiff.h"
#include "outside/compare/CircuitComp.h"
#include "outside/compare/CircuitMtx.h"
#include "outside/compare/SymMatch.h"
#include "outside/entcore/ElecLine.h"
#include "outside/entcore/OR.h"
#include "outside/entcore/SymAttText.h"
#include "outside/entcore/Symbol.h"
#include "outside/flatten/PageInfo.h"
#include "outside/streamer/ZbnHeaderED.h"
#include "platform/testing/ScratchFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace {

// A ladder page on A4 portrait: the grid hangs from (100, 2770), rows and
// columns of 100, 20 rows by 10 columns. Row r's circuit line lies at
// y = 2770 - 100 r; column c spans x 100 + 100 c to 200 + 100 c.
CPageInfo LadderPage()
{
    CPageInfo page;
    page.pageKind = 1;
    page.paperKind = 0;
    page.gridOriginX = 100;
    // Taken from the top edge: with A4 portrait 2970 high, 2970 - 200 gives the 2770 that LineY
    // starts from.
    page.gridOriginY = 200;
    page.rowCount = 20;
    page.columnCount = 10;
    page.rowPitch = 100;
    page.columnPitch = 100;
    return page;
}

double LineY(int row)
{
    return 2770.0 - 100.0 * row;
}

double ColumnX(int column)
{
    return 100.0 + 100.0 * column;
}

// Owns the entities in its list: the copy constructor duplicates each one and the destructor
// deletes them. A copy can therefore be edited without touching its source, and no entity is
// deleted twice. Entities must come from new and be in one Circuit only.
struct Circuit {
    CEntityList list;
    Circuit() = default;
    Circuit(const Circuit& src)
    {
        POSITION pos = src.list.GetHeadPosition();
        while (pos)
            list.AddTail(src.list.GetNext(pos)->Duplicate());
    }
    Circuit& operator=(const Circuit&) = delete;
    ~Circuit()
    {
        POSITION pos = list.GetHeadPosition();
        while (pos)
            delete list.GetNext(pos);
    }
    CElecLine* Wire(double x1, double y1, double x2, double y2, int kind = 1)
    {
        auto* l = new CElecLine;
        l->m_ptStart = CDoublePoint(x1, y1);
        l->m_ptEnd = CDoublePoint(x2, y2);
        l->m_nLineKind = kind;
        list.AddTail(l);
        return l;
    }
    // A circuit line along row from column line c1 to column line c2.
    void Rung(int row, int c1 = 0, int c2 = 10) { Wire(ColumnX(c1), LineY(row), ColumnX(c2), LineY(row)); }
    // A symbol in the middle of cell (row, column), on the row's line.
    CSymbol* Symbol(int row, int column, WORD number, const wchar_t* device)
    {
        auto* s = new CSymbol;
        // Half a column in from the cell's left side: Symbol(1, 1, ...) lands at (250, 2670), well
        // clear of both column lines, so rounding cannot move it to a neighbour.
        s->m_ptOrigin = CDoublePoint(ColumnX(column) + 50.0, LineY(row));
        s->m_nSymNo = number;
        if (device)
            s->m_AttList.AddTail(new CSymAttText(L"*DN", device));
        list.AddTail(s);
        return s;
    }
    // An OR branch from row top down to row bottom between two column lines.
    void Branch(int top, int bottom, int c1, int c2)
    {
        auto* o = new COR;
        // Three sides of a box, open at the top: Branch(4, 5, 1, 3) runs (200, 2370), (200, 2270),
        // (400, 2270), (400, 2370), so both ends meet the line of row 4.
        o->m_Points[0] = CDoublePoint(ColumnX(c1), LineY(top));
        o->m_Points[1] = CDoublePoint(ColumnX(c1), LineY(bottom));
        o->m_Points[2] = CDoublePoint(ColumnX(c2), LineY(bottom));
        o->m_Points[3] = CDoublePoint(ColumnX(c2), LineY(top));
        o->m_nCount = 4;
        list.AddTail(o);
    }
    template <class T>
    T* Find(std::function<bool(T*)> pick)
    {
        POSITION pos = list.GetHeadPosition();
        while (pos) {
            CEntity* e = list.GetNext(pos);
            if (auto* t = dynamic_cast<T*>(e); t && pick(t))
                return t;
        }
        return nullptr;
    }
    // e must be in this list: RemoveAt takes a position, so Find looks it up first, and the entity
    // is deleted after the list has let go of it.
    void Remove(CEntity* e)
    {
        list.RemoveAt(list.Find(e));
        delete e;
    }
    // Looks up by the *DN value; symbols without that attribute are passed over. The tests use the
    // result at once, so name must be that of a placed device.
    CSymbol* Device(const wchar_t* name)
    {
        return Find<CSymbol>([name](CSymbol* s) {
            CString value;
            return s->HaveAttribute(L"*DN", value) && value == name;
        });
    }
};

// Power lines on both sides of the grid and three rungs: X1 to coil Y1 on
// line 1; X2 with X3 parallel below it on lines 4 and 5; X4 to coil Y2 on
// line 8.
Circuit LadderCircuit()
{
    // Row 4 ends in coil Y2 and row 8 in coil Y3. Returning by value works with or without a copy,
    // because Circuit's copy is a deep one.
    Circuit c;
    c.Wire(ColumnX(0), LineY(0), ColumnX(0), LineY(20), 0);
    c.Wire(ColumnX(10), LineY(0), ColumnX(10), LineY(20), 0);
    c.Rung(1);
    c.Symbol(1, 1, 101, L"X1");
    c.Symbol(1, 9, 301, L"Y1");
    c.Rung(4);
    c.Symbol(4, 1, 101, L"X2");
    c.Branch(4, 5, 1, 3);
    c.Symbol(5, 2, 101, L"X3");
    c.Symbol(4, 9, 301, L"Y2");
    c.Rung(8);
    c.Symbol(8, 1, 102, L"X4");
    c.Symbol(8, 9, 301, L"Y3");
    return c;
}

ZbnHeaderED& Header()
{
    static ZbnHeaderED header{};
    return header;
}

// The comparison as the view makes it: create, compare, read the table and
// compare again.
std::unique_ptr<CCircuitComp> MakeComparison(Circuit& current, Circuit& original, CPageInfo& page,
                                             const CString& folder)
{
    auto comp = std::make_unique<CCircuitComp>(page.rowCount, page.columnCount, Header(), folder);
    comp->CircuitCompre(&current.list, &original.list, &page);
    comp->CircuitBlock(comp->m_pRefMtx, 1);
    // The first comparison ran with the table as it stood then. Cells hold keys made from matched
    // numbers, so a table read afterwards has no effect on them until the matrices are built
    // again.
    if (!comp->m_bSymMatch && comp->SymMatchRead()) {
        comp->CircuitCompre(&current.list, &original.list, &page);
        comp->CircuitBlock(comp->m_pRefMtx, 1);
    }
    return comp;
}

struct Cells {
    int top, left, bottom, right;
    bool operator==(const Cells& o) const
    {
        return top == o.top && left == o.left && bottom == o.bottom && right == o.right;
    }
};

void PrintTo(const Cells& c, std::ostream* os)
{
    *os << "rows " << c.top << ".." << c.bottom << " columns " << c.left << ".." << c.right;
}

Cells CellsOf(const CBlockDiff& b)
{
    return {b.TopRow(), b.LeftColumn(), b.BottomRow(), b.RightColumn()};
}

// One paint of the view: edit, blocks, compare, record; the frames drawn
// and the outlines erased, as the view walks the 2 n blocks.
struct Pass {
    int edit = 0;
    int same = -1;
    int count = -1;
    std::vector<Cells> framed;
    std::vector<Cells> erased;
};

// Follows the array of 2 n blocks over the pass. A block that was set and has changed by the end
// goes to erased and is not framed in that slot, even if the new one is set; an unchanged or newly
// set one goes to framed.
Pass PaintPass(CCircuitComp& comp, Circuit& current, CPageInfo& page)
{
    Pass pass;
    page.m_nCompare = 0;
    pass.edit = comp.EditComp(&current.list, &page);
    if (!pass.edit)
        return pass;
    comp.CircuitBlock(comp.m_pCurMtx, 0);
    // Keeps the blocks as CircuitBlock made them. The loop below compares slot by slot, so the
    // array must not get shorter in the calls between.
    std::vector<CBlockDiff> before(comp.m_pBlock, comp.m_pBlock + 2 * comp.m_nBlock);
    pass.same = comp.BlockDataCompare(pass.count);
    if (pass.same == 0)
        comp.BlockDataDiffSet(pass.count);
    for (size_t i = 0; i < before.size(); ++i) {
        const CBlockDiff& after = comp.m_pBlock[i];
        if (!before[i].IsEmpty() && before[i] != after)
            pass.erased.push_back(CellsOf(before[i]));
        else if (!after.IsEmpty())
            pass.framed.push_back(CellsOf(after));
    }
    // Argument 0 leaves the blocks standing: ChangeFramesTheBlockOfItsRung still reads m_nBlock
    // and compares again after the pass.
    comp.DeleteList(0);
    return pass;
}

TEST(CircuitComp, IdenticalCircuitsFrameNothing)
{
    KvScratchFolder folder;
    CPageInfo page = LadderPage();
    Circuit original = LadderCircuit();
    Circuit current(original);
    auto comp = MakeComparison(current, original, page, CString(folder.path.c_str()) + L"\\");
    EXPECT_EQ(comp->m_bSymMatch, 1);
    EXPECT_EQ(comp->m_bHaveData, 1);

    const Pass pass = PaintPass(*comp, current, page);
    EXPECT_EQ(pass.edit, 1);
    EXPECT_NE(pass.same, 0);
    EXPECT_EQ(pass.count, 0);
    EXPECT_EQ(comp->m_nBlock, 0);
    EXPECT_TRUE(pass.framed.empty());
    EXPECT_TRUE(pass.erased.empty());
    EXPECT_EQ(page.m_nCompare, 0);
    // Copying no blocks still has a source.
    EXPECT_NE(comp->m_pBlock, nullptr);
}

// Each change, and the blocks the view frames for it.
struct ChangeCase {
    const char* name;
    std::function<void(Circuit&)> change;
    std::vector<Cells> framed;
    std::vector<std::pair<int, int>> lines;  // first and last line of each difference
};

TEST(CircuitComp, ChangeFramesTheBlockOfItsRung)
{
    const std::vector<ChangeCase> cases = {
        {"contact turned into another symbol",
         [](Circuit& c) { c.Device(L"X3")->m_nSymNo = 111; },
         {{4, 0, 5, 9}},
         {{5, 6}}},
        {"device renamed",
         [](Circuit& c) { static_cast<CSymAttText*>(c.Device(L"X1")->m_AttList.GetHead())->m_Value = L"X7"; },
         {{1, 0, 1, 9}},
         {{2, 2}}},
        {"coil deleted",
         [](Circuit& c) { c.Remove(c.Device(L"Y3")); },
         {{8, 0, 8, 9}},
         {{9, 9}}},
        {"contact moved along its line",
         [](Circuit& c) { c.Device(L"X4")->m_ptOrigin.x += 300.0; },
         {{8, 0, 8, 9}},
         {{9, 9}}},
        {"rung added below the others",
         [](Circuit& c) {
             c.Rung(12, 2, 6);
             c.Symbol(12, 3, 101, L"X9");
         },
         {{12, 2, 12, 5}},
         {{13, 13}}},
        {"whole rung deleted: its old place is framed",
         [](Circuit& c) {
             c.Remove(c.Device(L"X1"));
             c.Remove(c.Device(L"Y1"));
             // Exact comparison of doubles holds here, since both sides are whole numbers from
             // LineY; the kind test leaves out power lines.
             c.Remove(c.Find<CElecLine>([](CElecLine* l) { return l->m_ptStart.y == LineY(1) && l->m_nLineKind; }));
         },
         {{1, 0, 1, 9}},
         {{2, 2}}},
        {"parallel branch removed: the rung shrinks to one line",
         [](Circuit& c) {
             c.Remove(c.Find<COR>([](COR*) { return true; }));
             c.Remove(c.Device(L"X3"));
         },
         {{4, 0, 5, 9}, {4, 0, 4, 9}},
         {{5, 6}}},
        {"two rungs changed",
         [](Circuit& c) {
             c.Device(L"Y1")->m_nSymNo = 302;
             c.Device(L"Y3")->m_nSymNo = 302;
         },
         {{1, 0, 1, 9}, {8, 0, 8, 9}},
         {{2, 2}, {9, 9}}},
    };
    for (const ChangeCase& k : cases) {
        SCOPED_TRACE(k.name);
        KvScratchFolder folder;
        CPageInfo page = LadderPage();
        Circuit original = LadderCircuit();
        Circuit current(original);
        auto comp = MakeComparison(current, original, page, CString(folder.path.c_str()) + L"\\");
        // Changed only after the comparison exists, so EditComp has to find the change by reading
        // the list again.
        k.change(current);

        const Pass pass = PaintPass(*comp, current, page);
        EXPECT_EQ(pass.edit, 1);
        EXPECT_EQ(pass.same, 0);
        EXPECT_EQ(pass.count, static_cast<int>(k.lines.size()));
        EXPECT_EQ(comp->m_nBlock, k.lines.size());
        EXPECT_GT(page.m_nCompare, 0);
        EXPECT_TRUE(pass.erased.empty());
        auto framed = pass.framed;
        auto expected = k.framed;
        // Sorts both lists by top, bottom, left, right, because the array gives the reference side
        // before the current one; the case of the removed parallel branch may then name its two
        // blocks in either order.
        auto order = [](const Cells& a, const Cells& b) {
            return std::tie(a.top, a.bottom, a.left, a.right) < std::tie(b.top, b.bottom, b.left, b.right);
        };
        std::sort(framed.begin(), framed.end(), order);
        std::sort(expected.begin(), expected.end(), order);
        EXPECT_EQ(framed, expected);

        // The difference list as the changes log reads it.
        int n = 0;
        // The list is made again after the pass: compare to get n, set n entries, then sort from
        // the top down, which the check against k.lines relies on.
        ASSERT_EQ(comp->BlockDataCompare(n), 0);
        comp->BlockDataDiffSet(n);
        comp->DiffDataSort();
        std::vector<std::pair<int, int>> lines;
        for (const CDiffData& d : comp->m_DiffList) {
            lines.emplace_back(d.m_nFirstLine, d.m_nLastLine);
            EXPECT_GT(d.m_nSecond, 0);
        }
        EXPECT_EQ(lines, k.lines);
    }
}

TEST(CircuitComp, ChangedGridSizeEndsTheEdit)
{
    KvScratchFolder folder;
    Circuit original = LadderCircuit();
    Circuit current(original);
    const std::vector<std::function<void(CPageInfo&)>> changes = {
        [](CPageInfo& p) { p.rowCount = 19; },
        [](CPageInfo& p) { p.columnCount = 12; },
    };
    for (size_t i = 0; i < changes.size(); ++i) {
        SCOPED_TRACE(i);
        CPageInfo page = LadderPage();
        auto comp = MakeComparison(current, original, page, CString(folder.path.c_str()) + L"\\");
        // comp was made for 20 x 10 cells. With 19 rows or 12 columns EditComp must return 0 and
        // leave m_nCompare at the 0 set before the call.
        changes[i](page);
        page.m_nCompare = 0;
        EXPECT_EQ(comp->EditComp(&current.list, &page), 0);
        EXPECT_EQ(page.m_nCompare, 0);
    }
    // Nothing compared yet, or no page record: nothing to edit against.
    CPageInfo page = LadderPage();
    CCircuitComp fresh(page.rowCount, page.columnCount, Header(), L"");
    EXPECT_EQ(fresh.EditComp(&current.list, &page), 0);
    EXPECT_EQ(fresh.CircuitCompre(&current.list, &original.list, nullptr), 0);
    EXPECT_EQ(fresh.EditComp(&current.list, nullptr), 0);
}

TEST(CircuitComp, DirectReadMembersKeepTheirOrderAndSize)
{
    // The program reads these members at their places: current matrix,
    // reference matrix, block array, 16-bit count, 32-bit indicator.
    CPageInfo page = LadderPage();
    CCircuitComp comp(page.rowCount, page.columnCount, Header(), L"");
    // Byte distance from the start of the object. With 8-byte pointers the expected places are 0,
    // 8, 16, 24 and 28: the count takes 2 bytes, and 2 of padding bring the indicator to a
    // multiple of 4.
    const auto at = [&comp](const void* member) {
        return static_cast<const char*>(member) - reinterpret_cast<const char*>(&comp);
    };
    EXPECT_EQ(at(&comp.m_pCurMtx), 0);
    EXPECT_EQ(at(&comp.m_pRefMtx), static_cast<std::ptrdiff_t>(sizeof(void*)));
    EXPECT_EQ(at(&comp.m_pBlock), static_cast<std::ptrdiff_t>(2 * sizeof(void*)));
    EXPECT_EQ(at(&comp.m_nBlock), static_cast<std::ptrdiff_t>(3 * sizeof(void*)));
    EXPECT_EQ(sizeof(comp.m_nBlock), 2u);
    EXPECT_EQ(at(&comp.m_bSymMatch), static_cast<std::ptrdiff_t>(3 * sizeof(void*) + 4));
    EXPECT_EQ(sizeof(comp.m_bSymMatch), 4u);

    const CBlockDiff empty;
    EXPECT_TRUE(empty.IsEmpty());
    EXPECT_EQ(sizeof(CBlockDiff), 8u);
    WORD raw[4];
    // Corners given in reverse, (5, 3) before (2, 1), must come out ordered. The raw words then
    // read top 2, left 1, bottom 5, right 3, which fixes the member order as well.
    const CBlockDiff b = CBlockDiff::FromCells(5, 3, 2, 1);
    std::memcpy(raw, &b, sizeof raw);
    EXPECT_EQ(raw[0], 2);
    EXPECT_EQ(raw[1], 1);
    EXPECT_EQ(raw[2], 5);
    EXPECT_EQ(raw[3], 3);
}

TEST(CircuitComp, BlockArrayHoldsTwoPerDifference)
{
    KvScratchFolder folder;
    CPageInfo page = LadderPage();
    Circuit original = LadderCircuit();
    Circuit current(original);
    auto comp = MakeComparison(current, original, page, CString(folder.path.c_str()) + L"\\");
    // Rung 1 deleted, rung 8 changed, a new rung on line 15.
    current.Remove(current.Device(L"X1"));
    current.Remove(current.Device(L"Y1"));
    current.Remove(current.Find<CElecLine>([](CElecLine* l) { return l->m_ptStart.y == LineY(1) && l->m_nLineKind; }));
    current.Device(L"X4")->m_nSymNo = 101;
    current.Rung(15, 0, 4);

    ASSERT_EQ(comp->EditComp(&current.list, &page), 1);
    comp->CircuitBlock(comp->m_pCurMtx, 0);
    // Slots i and n + i belong to the same difference: reference side in the first half, current
    // side in the second. With n = 3 the array has 6 blocks.
    ASSERT_EQ(comp->m_nBlock, 3);
    const int n = comp->m_nBlock;
    std::vector<CBlockDiff> blocks(comp->m_pBlock, comp->m_pBlock + 2 * n);
    // Reference side first: the deleted rung's old place; the others have
    // the same extent on both sides, so only their current side is given.
    EXPECT_EQ(CellsOf(blocks[0]), (Cells{1, 0, 1, 9}));
    EXPECT_TRUE(blocks[1].IsEmpty());
    EXPECT_TRUE(blocks[2].IsEmpty());
    EXPECT_TRUE(blocks[n + 0].IsEmpty());
    EXPECT_EQ(CellsOf(blocks[n + 1]), (Cells{8, 0, 8, 9}));
    EXPECT_EQ(CellsOf(blocks[n + 2]), (Cells{15, 0, 15, 3}));

    // Argument 1 drops the blocks, unlike the 0 that PaintPass passes; the array pointer must stay
    // non-null even with no blocks.
    comp->DeleteList(1);
    EXPECT_EQ(comp->m_nBlock, 0);
    EXPECT_NE(comp->m_pBlock, nullptr);
}

// Four zeros mean an empty block, and a rung on row 0 from column 0 has three of them. Its right
// column, 9, is what tells it apart.
TEST(CircuitComp, RungInTheTopLeftCellIsNotEmpty)
{
    KvScratchFolder folder;
    CPageInfo page = LadderPage();
    Circuit original;
    original.Rung(0);
    original.Symbol(0, 0, 101, L"X1");
    Circuit current(original);
    current.Device(L"X1")->m_nSymNo = 102;
    auto comp = MakeComparison(current, original, page, CString(folder.path.c_str()) + L"\\");
    const Pass pass = PaintPass(*comp, current, page);
    EXPECT_EQ(pass.same, 0);
    EXPECT_EQ(pass.framed, (std::vector<Cells>{{0, 0, 0, 9}}));

    // The one cell (0, 0) cannot be told from an empty block: it grows by
    // a column.
    const CBlockDiff corner = CBlockDiff::FromCells(0, 0, 0, 0);
    EXPECT_FALSE(corner.IsEmpty());
    EXPECT_EQ(CellsOf(corner), (Cells{0, 0, 0, 1}));
}

TEST(CircuitComp, OtherGridLayouts)
{
    // Exchanged layout: circuit lines run down the page, line k at
    // x = 100 + 100 k; cells along a line are the page's rows.
    {
        KvScratchFolder folder;
        CPageInfo page = LadderPage();
        page.gridLayout = 1;
        Circuit original;
        original.Wire(ColumnX(3), LineY(0), ColumnX(3), LineY(20));
        auto* s = original.Symbol(0, 0, 101, L"X1");
        s->m_ptOrigin = CDoublePoint(ColumnX(3), LineY(6) - 50.0);
        Circuit current(original);
        current.Device(L"X1")->m_nSymNo = 102;
        auto comp = MakeComparison(current, original, page, CString(folder.path.c_str()) + L"\\");
        const Pass pass = PaintPass(*comp, current, page);
        EXPECT_EQ(comp->m_pCurMtx->m_nRow, 10);
        EXPECT_EQ(comp->m_pCurMtx->m_nColumn, 20);
        EXPECT_EQ(pass.framed, (std::vector<Cells>{{3, 0, 3, 19}}));
    }
    // Two columns: from line 10 on, the lines continue in the right half.
    {
        KvScratchFolder folder;
        CPageInfo page = LadderPage();
        page.gridLayout = 2;
        page.columnCount = 4;
        page.leftRows = 10;
        page.rightOffset = 500;
        Circuit original;
        // The right half starts 500 further on, at x 600. Row 2 there counts on after the 10 left
        // rows, 10 + 2 = 12, and x 600 to 1000 makes columns 0 to 3.
        original.Wire(ColumnX(5), LineY(2), ColumnX(9), LineY(2));
        original.Symbol(2, 6, 101, L"X1");
        Circuit current(original);
        current.Device(L"X1")->m_nSymNo = 102;
        auto comp = MakeComparison(current, original, page, CString(folder.path.c_str()) + L"\\");
        const Pass pass = PaintPass(*comp, current, page);
        EXPECT_EQ(pass.framed, (std::vector<Cells>{{12, 0, 12, 3}}));
    }
}

TEST(CircuitComp, PageWithoutUsableGridComparesEqual)
{
    Circuit original = LadderCircuit();
    Circuit current(original);
    // X1 differs from the start, so only the unusable grid can make the result equal. In the last
    // case 65535 x 65535 is about 4.29 billion cells, far above the 4194304 of kMaxCells.
    current.Device(L"X1")->m_nSymNo = 999;
    const std::vector<std::function<void(CPageInfo&)>> pages = {
        [](CPageInfo& p) { p.rowPitch = 0; },
        [](CPageInfo& p) { p.pageKind = 7; },
        // A damaged record: every count at its largest.
        [](CPageInfo& p) { p.rowCount = p.columnCount = p.rowPitch = p.columnPitch = 0xFFFF; },
    };
    for (size_t i = 0; i < pages.size(); ++i) {
        SCOPED_TRACE(i);
        CPageInfo page = LadderPage();
        pages[i](page);
        auto comp = MakeComparison(current, original, page, L"");
        EXPECT_EQ(comp->m_bHaveData, 0);
        const Pass pass = PaintPass(*comp, current, page);
        // The grid counts are those comp was made with, so the edit goes on; with no cells on
        // either side nothing can differ.
        EXPECT_EQ(pass.edit, 1);
        EXPECT_NE(pass.same, 0);
        EXPECT_TRUE(pass.framed.empty());
    }
}

TEST(CircuitComp, EmptyListsHaveNoData)
{
    CPageInfo page = LadderPage();
    Circuit original = LadderCircuit();
    Circuit none;
    CCircuitComp comp(page.rowCount, page.columnCount, Header(), L"");
    // One object serves all three calls: m_bHaveData must follow the latest CircuitCompre, and
    // turn to 1 once both lists have entities.
    comp.CircuitCompre(&original.list, &none.list, &page);
    EXPECT_EQ(comp.m_bHaveData, 0);
    comp.CircuitCompre(&original.list, nullptr, &page);
    EXPECT_EQ(comp.m_bHaveData, 0);
    comp.CircuitCompre(&original.list, &original.list, &page);
    EXPECT_EQ(comp.m_bHaveData, 1);
}

void WriteBytes(const std::string& path, const std::string& bytes)
{
    // Binary mode, so that line ends and the bytes of UTF-16 text reach the file unchanged on
    // Windows.
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

TEST(SymMatch, MissingTableMatchesEachSymbolOnlyItself)
{
    KvScratchFolder folder;
    CPageInfo page = LadderPage();
    Circuit original = LadderCircuit();
    Circuit current(original);
    current.Device(L"X2")->m_nSymNo = 201;
    auto comp = MakeComparison(current, original, page, CString(folder.path.c_str()) + L"\\");
    EXPECT_EQ(comp->m_bSymMatch, 1);
    EXPECT_EQ(PaintPass(*comp, current, page).same, 0);
}

TEST(SymMatch, TableMakesSymbolsOneForTheComparison)
{
    struct Case {
        const char* name;
        std::string bytes;
        bool same;  // 101 and 201 compare as one
    };
    // Each ASCII character is followed by a zero byte, low byte first. The pair stands in reverse,
    // 201 before 101, and must match just the same.
    const std::string utf16 = [] {
        std::string s = "\xFF\xFE";
        for (char c : std::string("201,101\r\n"))
            s += std::string{c, '\0'};
        return s;
    }();
    // The byte-order mark is a literal of its own: written in one with the text, its last hex
    // escape would take in the digits 101 that follow.
    const std::vector<Case> cases = {
        {"a pair", "101,201\n", true},
        {"comments and blanks", "; contacts\n\n  101 , 201  # old style\r\n", true},
        {"groups join over a shared number", "101,150\n150,201\n", true},
        {"other numbers only", "101,102\n", false},
        {"UTF-8 mark", "\xEF\xBB\xBF" "101,201\n", true},
        {"UTF-16LE", utf16, true},
        {"empty file", "", false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        KvScratchFolder folder;
        WriteBytes(folder.Native("SymMatch.txt"), k.bytes);
        CPageInfo page = LadderPage();
        Circuit original = LadderCircuit();
        Circuit current(original);
        current.Device(L"X2")->m_nSymNo = 201;
        // The folder as the program passes it, with a Windows separator.
        auto comp = MakeComparison(current, original, page, CString(folder.path.c_str()) + L"\\");
        EXPECT_EQ(comp->m_bSymMatch, 1);
        EXPECT_EQ(PaintPass(*comp, current, page).same != 0, k.same);
    }
}

TEST(SymMatch, DamagedTableFailsTheRead)
{
    // The number is the line m_nBadLine must name, counted from 1 with comment lines included. 0
    // stands for a file refused before any line was parsed: mark plus one byte is 3 bytes, an odd
    // size.
    const std::vector<std::pair<std::string, int>> cases = {
        {"101,201\n101 201\n", 2},  // no comma
        {"101,,201\n", 1},          // an empty field
        {"101,10000\n", 1},         // beyond the last symbol number
        {"0,5\n", 1},
        {"; ok\n101,X1\n", 2},
        {"\xFF\xFE" "1", 0},         // half a UTF-16 unit
    };
    for (const auto& [bytes, line] : cases) {
        SCOPED_TRACE(bytes);
        KvScratchFolder folder;
        WriteBytes(folder.Native("SymMatch.txt"), bytes);
        CSymMatch table;
        EXPECT_EQ(table.Read(folder.File("SymMatch.txt")), CSymMatch::READ_FAILED);
        EXPECT_EQ(table.m_nBadLine, line);
        EXPECT_EQ(table.MatchOf(201), 201);

        // Then the comparison is not made: the program answers "no
        // differences" quietly, as for any table it cannot read.
        CPageInfo page = LadderPage();
        Circuit original = LadderCircuit();
        CCircuitComp comp(page.rowCount, page.columnCount, Header(), CString(folder.path.c_str()) + L"\\");
        // Set by hand, so that the 0 afterwards can only come from SymMatchRead.
        comp.m_bSymMatch = 1;
        EXPECT_FALSE(comp.SymMatchRead());
        EXPECT_EQ(comp.m_bSymMatch, 0);
    }
    // A table too large for a symbol table is not read.
    KvScratchFolder folder;
    // 1048577 times '#' would parse as one long comment, so the failure can only come from the
    // size limit.
    WriteBytes(folder.Native("SymMatch.txt"), std::string(CSymMatch::kMaxFileSize + 1, '#'));
    CSymMatch table;
    EXPECT_EQ(table.Read(folder.File("SymMatch.txt")), CSymMatch::READ_FAILED);
}

TEST(CircuitComp, ChangesLogLines)
{
    // The changes log writes one line per difference:
    // "Page.%d\t%s\t%d line to %d line\r\n".
    KvScratchFolder folder;
    CPageInfo page = LadderPage();
    page.m_strPageName = L"Pump";
    Circuit original = LadderCircuit();
    Circuit current(original);
    // Changed from the bottom up; the log must still run from the top down, which DiffDataSort
    // sees to.
    current.Device(L"Y3")->m_nSymNo = 302;
    current.Device(L"X3")->m_nSymNo = 102;
    auto comp = MakeComparison(current, original, page, CString(folder.path.c_str()) + L"\\");
    ASSERT_NE(comp->EditComp(&current.list, &page), 0);
    comp->CircuitBlock(comp->m_pCurMtx, 0);
    int n = 0;
    ASSERT_EQ(comp->BlockDataCompare(n), 0);
    comp->BlockDataDiffSet(n);
    comp->DiffDataSort();
    CString log;
    for (const CDiffData& d : comp->m_DiffList) {
        if (d.m_nFirstLine == 0 && d.m_nSecond == 0)
            continue;
        CString line;
        line.Format(L"Page.%d\t%s\t%d line to %d line\r\n", 3, static_cast<const wchar_t*>(page.m_strPageName),
                    d.m_nFirstLine, d.m_nLastLine);
        log += line;
    }
    EXPECT_EQ(log, CString(L"Page.3\tPump\t5 line to 6 line\r\nPage.3\tPump\t9 line to 9 line\r\n"));
    comp->DeleteList(1);
    comp->DeleteList(0);
    EXPECT_TRUE(comp->m_DiffList.empty());
    EXPECT_EQ(comp->m_nBlock, 0);
}

TEST(CircuitComp, EditFollowsUndo)
{
    // A change framed, then taken back: the next pass frames nothing.
    KvScratchFolder folder;
    CPageInfo page = LadderPage();
    Circuit original = LadderCircuit();
    Circuit current(original);
    auto comp = MakeComparison(current, original, page, CString(folder.path.c_str()) + L"\\");
    CSymbol* x2 = current.Device(L"X2");
    x2->m_nSymNo = 109;
    EXPECT_EQ(PaintPass(*comp, current, page).framed.size(), 1u);
    x2->m_nSymNo = 101;
    // The block of the first pass is still in comp, as PaintPass does not drop it; the steps of
    // this pass have to replace it with none.
    const Pass pass = PaintPass(*comp, current, page);
    EXPECT_NE(pass.same, 0);
    EXPECT_TRUE(pass.framed.empty());
    EXPECT_EQ(page.m_nCompare, 0);
}

TEST(CircuitMtx, PowerLinesAndOrderDoNotCount)
{
    CPageInfo page = LadderPage();
    CSymMatch match;
    Circuit a = LadderCircuit();
    // The same circuit with its entities in reverse order and without
    // power lines.
    Circuit b;
    POSITION pos = a.list.GetTailPosition();
    while (pos) {
        CEntity* e = a.list.GetPrev(pos);
        if (e->m_nType == ENTITY_ELECLINE && static_cast<CElecLine*>(e)->m_nLineKind == 0)
            continue;
        b.list.AddTail(e->Duplicate());
    }
    CCircuitMtx ma, mb;
    ma.Build(&a.list, page, page.rowCount, page.columnCount, match);
    mb.Build(&b.list, page, page.rowCount, page.columnCount, match);
    // Rows 0 to 19 are the whole grid. Zero differing cells needs both that list order has no
    // effect and that kind 0 lines mark nothing.
    EXPECT_EQ(ma.CountDiffCells(mb, 0, 19), 0);
    // Lines 4 and 5 are one rung, joined by the branch; 1 and 8 stand alone.
    EXPECT_TRUE(ma.IsRowLinked(4));
    // The power lines of ma start on row 0 and cross from line to line; if they marked cells, rows
    // 1 and 5 would be linked and row 0 used.
    EXPECT_FALSE(ma.IsRowLinked(1));
    EXPECT_FALSE(ma.IsRowLinked(5));
    EXPECT_FALSE(ma.IsRowUsed(0));
    EXPECT_TRUE(ma.IsRowUsed(5));
}

}  // namespace

namespace {

TEST(CircuitMtx, PointsFarOutsideTakeNoCell)
{
    // Coordinates of a damaged page: far away or not a number.
    CPageInfo page = LadderPage();
    CSymMatch match;
    Circuit c;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Runs far past both sides on row 3 and has to be clipped to the 10 columns; the other
    // entities have no usable place in the grid.
    c.Wire(-1e300, LineY(3), 1e300, LineY(3));
    c.Wire(ColumnX(2), nan, ColumnX(2), 1e300);
    c.Wire(nan, nan, 1e300, -1e300);
    c.Symbol(0, 0, 101, L"X1")->m_ptOrigin = CDoublePoint(nan, 1e300);
    c.Symbol(0, 0, 101, L"X2")->m_ptOrigin = CDoublePoint(-1e300, LineY(2));
    CCircuitMtx m;
    m.Build(&c.list, page, page.rowCount, page.columnCount, match);
    // The line through the whole grid marks its row; nothing else is in it.
    for (int r = 0; r < m.m_nRow; ++r) {
        for (int col = 0; col < m.m_nColumn; ++col)
            EXPECT_EQ(m.GetCell(r, col).IsEmpty(), r != 3) << r << "," << col;
    }
}

}  // namespace

namespace {

TEST(SymMatch, ReadWithTheObjectForCallersThatNeverAsk)
{
    // The changes log compares without calling SymMatchRead.
    KvScratchFolder folder;
    WriteBytes(folder.Native("SymMatch.txt"), "101,201\n");
    CPageInfo page = LadderPage();
    Circuit original = LadderCircuit();
    Circuit current(original);
    current.Device(L"X2")->m_nSymNo = 201;
    CCircuitComp comp(page.rowCount, page.columnCount, Header(), CString(folder.path.c_str()) + L"\\");
    EXPECT_EQ(comp.m_bSymMatch, 1);
    comp.CircuitCompre(&current.list, &original.list, &page);
    comp.CircuitBlock(comp.m_pRefMtx, 1);
    ASSERT_NE(comp.EditComp(&current.list, &page), 0);
    comp.CircuitBlock(comp.m_pCurMtx, 0);
    // Starts at -1 so that the 0 below must have been written by BlockDataCompare.
    int n = -1;
    EXPECT_NE(comp.BlockDataCompare(n), 0);
    EXPECT_EQ(n, 0);
}

}  // namespace
