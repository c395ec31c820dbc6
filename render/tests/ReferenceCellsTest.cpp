// Reference-table cells: where a cell stands, its head, entries that spill
// into the next cell, and cells beyond the table.

#include "render/ReferenceCells.h"
#include "render/tests/RenderTestFixture.h"
#include "render/tests/RenderTestView.h"

#include "outside/entcore/Text.h"
#include "platform/gdi/RecordingDC.h"

#include <vector>

namespace {

// Checks the layout of reference-table cells by catching the texts before they reach a device.
// CReferenceCells works out a cell's position and builds CText objects, then passes them to a
// drawer function; the drawer from TableTexts copies their fields into DrawnTableText records, in
// drawing order. The tests compare those records with positions worked out by hand from
// SmallTable. Since the order is kept, a head's name, A and B come first and an entry comes last.
struct DrawnTableText {
    CString text;
    CDoublePoint point;
    WORD posiH, posiV;
    double height, lineSpace;
    COLORREF color;
};

// The drawer captures this, so the TableTexts has to stay in place for as long as the function is
// in use. Fields are copied out because the text is passed by reference and may change or vanish
// after the call.
struct TableTexts {
    std::vector<DrawnTableText> texts;
    KvTableTextDrawer Drawer()
    {
        return [this](CDC*, CText& t) {
            texts.push_back({CString(t.m_Text), t.m_ptOrigin, t.m_nPosiH, t.m_nPosiV, t.m_dHeight, t.m_dLineSpace,
                             t.m_Color});
        };
    }
};

// Two rows of three cells. A cell is two columns wide, 300 units, and 400 high, so the table's top
// edge is at 200 + 2 x 400 = 1000.
KvReferenceTable SmallTable()
{
    KvReferenceTable t;
    t.originX = 100;
    t.originY = 200;
    t.rows = 2;
    t.cellsPerRow = 3;
    t.columnWidth = 150;
    t.cellHeight = 400;
    t.headHeight = 61;
    return t;
}

using ReferenceCells = KvRenderTest;

TEST_F(ReferenceCells, CellsRunAlongRowsFromTheTopAndEndWithTheTable)
{
    const KvReferenceTable t = SmallTable();
    struct Case {
        int cell;
        BOOL exists;
        double x, y;
    };
    // Cell 5 is the third cell of the second row: x = 100 + 2 x 300 = 700, y = 1000 - 400 = 600.
    // The point is the cell's top left corner.
    const Case cases[] = {
        {0, TRUE, 100, 1000},   // origin y + rows x height
        {2, TRUE, 700, 1000},   // two cells of two columns each
        {3, TRUE, 100, 600},
        {5, TRUE, 700, 600},
        {6, FALSE, 0, 0},       // rows x cells per row
        {-1, FALSE, 0, 0},
    };
    for (const Case& k : cases) {
        CDoublePoint p;
        EXPECT_EQ(CReferenceCells::GetCellPoint(t, k.cell, p), k.exists) << k.cell;
        if (k.exists) {
            EXPECT_DOUBLE_EQ(p.x, k.x) << k.cell;
            EXPECT_DOUBLE_EQ(p.y, k.y) << k.cell;
        }
    }
    KvReferenceTable empty = t;
    // With no cells in a row even cell 0 does not exist, and the answer is FALSE.
    empty.cellsPerRow = 0;
    CDoublePoint p;
    EXPECT_FALSE(CReferenceCells::GetCellPoint(empty, 0, p));
}

TEST_F(ReferenceCells, AHeadIsTheDeviceNameOverTheColumnsAAndB)
{
    KvRenderTestView view;
    CEntityRenderer r(&view);
    const KvReferenceTable t = SmallTable();
    // A name with a line break gets another vertical alignment code, 2 in place of 1, while its
    // anchor point stays the same.
    for (const auto& [name, posiV] : {std::pair{L"CR1", 1}, std::pair{L"CR1\nMAIN", 2}}) {
        TableTexts out;
        CRecordingDC dc;
        ASSERT_EQ(CReferenceCells::DrawReferenceCellHeaderAt(r, &dc, 4, t, RGB(0, 0, 255), name, 30.0, out.Drawer()),
                  1);
        ASSERT_EQ(out.texts.size(), 3u);
        // Cell 4: (400, 600); half the head height is halved as an integer.
        EXPECT_EQ(out.texts[0].text, CString(name));
        // The name is centred over both columns, 400 + 150 = 550, and sits 61 / 2 = 30 below the
        // cell's top. A and B stand in the middle of their columns, at 400 + 75 and 550 + 75.
        EXPECT_DOUBLE_EQ(out.texts[0].point.x, 550);
        EXPECT_DOUBLE_EQ(out.texts[0].point.y, 570);
        EXPECT_EQ(out.texts[0].posiH, 0);
        EXPECT_EQ(out.texts[0].posiV, posiV);
        EXPECT_DOUBLE_EQ(out.texts[0].lineSpace, -5.0);
        EXPECT_EQ(out.texts[1].text, CString(L"A"));
        EXPECT_DOUBLE_EQ(out.texts[1].point.x, 475);
        EXPECT_DOUBLE_EQ(out.texts[1].point.y, 522);
        EXPECT_EQ(out.texts[2].text, CString(L"B"));
        EXPECT_DOUBLE_EQ(out.texts[2].point.x, 625);
        for (const auto& d : out.texts) {
            EXPECT_DOUBLE_EQ(d.height, 30.0);
            EXPECT_EQ(d.color, RGB(0, 0, 255));
        }
    }
    // Black and white: black texts. Beyond the table: nothing, 0.
    r.m_bMonochrome = 1;
    TableTexts out;
    CRecordingDC dc;
    CReferenceCells::DrawReferenceCellHeaderAt(r, &dc, 0, t, RGB(0, 0, 255), L"CR1", 30.0, out.Drawer());
    ASSERT_FALSE(out.texts.empty());
    EXPECT_EQ(out.texts[0].color, 0u);
    // Emptied so that the last check sees the texts of the cell beyond the table alone.
    out.texts.clear();
    EXPECT_EQ(CReferenceCells::DrawReferenceCellHeaderAt(r, &dc, 6, t, 0, L"CR1", 30.0, out.Drawer()), 0);
    EXPECT_TRUE(out.texts.empty());
}

TEST_F(ReferenceCells, EntriesFillTheirColumnAndSpillIntoTheNextCellWithItsOwnHead)
{
    KvRenderTestView view;
    CEntityRenderer r(&view);
    const KvReferenceTable t = SmallTable();
    struct Case {
        int cell, entry;
        BOOL aContact;
        int result;
        size_t texts;    // head texts + the entry
        double x, y;     // of the entry
    };
    // Three entries per cell, pitch 50.
    const Case cases[] = {
        {0, 0, TRUE, 1, 1, 247, 1000 - 101},      // 61 + 35 + 5
        {0, 2, FALSE, 1, 1, 397, 1000 - 201},     // line 2: two pitches lower, column B
        {0, 3, TRUE, 1, 4, 547, 1000 - 101},      // spills into cell 1, which gets a head
        {1, 0, TRUE, 1, 4, 547, 1000 - 101},      // a coil's first cell after cell 0 gets its head
        {5, 3, TRUE, 0, 0, 0, 0},                 // cell 6 lies beyond the table
    };
    for (const Case& k : cases) {
        TableTexts out;
        CRecordingDC dc;
        const KvReferenceEntry entry{L"12-3", k.aContact};
        EXPECT_EQ(CReferenceCells::DrawReferenceCellText(r, &dc, k.cell, L"CR1", t, entry, k.entry, 3, 0, 30.0, 50.0,
                                                         out.Drawer()),
                  k.result)
            << k.cell << " " << k.entry;
        ASSERT_EQ(out.texts.size(), k.texts) << k.cell << " " << k.entry;
        if (k.texts == 0)
            continue;
        if (k.texts == 4) {
            EXPECT_EQ(out.texts[0].text, CString(L"CR1"));
        }
        // The entry is drawn after any head, so it is the last record in both kinds of case.
        const DrawnTableText& e = out.texts.back();
        EXPECT_EQ(e.text, CString(L"12-3"));
        EXPECT_EQ(e.posiH, 2) << "right-aligned";
        EXPECT_DOUBLE_EQ(e.point.x, k.x) << k.cell << " " << k.entry;
        EXPECT_DOUBLE_EQ(e.point.y, k.y) << k.cell << " " << k.entry;
    }
}

}  // namespace
