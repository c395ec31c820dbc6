// Edit > Create Table: the table's geometry from measured texts, and the
// command that puts it into the clipboard and starts its paste.

#include "view/tests/ViewTestKit.h"

#include "commands/PDFunc.h"
#include "commands/PDSelect.h"
#include "outside/entcore/Line.h"
#include "outside/entcore/MovePen.h"
#include "outside/entcore/Text.h"
#include "platform/core/ObList.h"
#include "view/CreateTable.h"
#include "view/ViewClipboard.h"
#include "view/ViewCommandDialogs.h"
#include "view/ViewInputMessages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// 10 units per character of the longest line at height 100, one height per line.
BOOL TableFakeMeasure(const CString& text, int height, CDoubleRect& area)
{
    // An empty text still counts as one line, so it measures 0 wide and one height tall. At height
    // 100, "ABCD" gives 40 by 100 and "a\nbc" gives 20 by 200, since a line break restarts the run
    // but keeps the longest one.
    int longest = 0;
    int lines = 1;
    int run = 0;
    for (int i = 0; i < text.GetLength(); ++i) {
        if (text[i] == L'\n') {
            ++lines;
            run = 0;
        } else {
            longest = std::max(longest, ++run);
        }
    }
    area = CDoubleRect(0.0, 0.0, longest * 10.0 * height / 100.0, static_cast<double>(height) * lines);
    return TRUE;
}

// One drawn line: a is the point of the last pen move before it, b the line's own point.
struct TableSegment {
    CDoublePoint a;
    CDoublePoint b;
    int pen;
};

// The text pointers are borrowed from the entity list, so they must not be used after TableFree
// has run on that list.
struct TableEntities {
    std::vector<TableSegment> segments;
    std::vector<const CText*> texts;
};

// Pairs each line with the latest pen move before it. A line does not become the next start point,
// so a second line after the same move would again begin at that move.
TableEntities SplitTable(const CObList& list)
{
    TableEntities out;
    const CMovePen* move = nullptr;
    for (POSITION p = list.GetHeadPosition(); p;) {
        CObject* o = list.GetNext(p);
        if (auto* m = dynamic_cast<const CMovePen*>(o)) {
            move = m;
        } else if (auto* l = dynamic_cast<const CLine*>(o)) {
            // A line with no move before it has no start and is dropped. It then shows up as a
            // wrong segment count in the test.
            if (move != nullptr)
                out.segments.push_back({move->m_Point, l->m_Point, l->m_nPen});
        } else if (auto* t = dynamic_cast<const CText*>(o)) {
            out.texts.push_back(t);
        }
    }
    return out;
}

// Either direction matches, so a test does not depend on which end of a line was drawn first. The
// pen must match too.
bool TableHasSegment(const TableEntities& e, CDoublePoint a, CDoublePoint b, int pen)
{
    for (const TableSegment& s : e.segments)
        if (((s.a == a && s.b == b) || (s.a == b && s.b == a)) && s.pen == pen)
            return true;
    return false;
}

// The list holds plain pointers, so each entity is taken out and deleted here.
void TableFree(CObList& list)
{
    while (!list.IsEmpty())
        delete list.RemoveHead();
}

// Two columns, two data rows: "AB" | "C" / "ABCD" | "" / "" | "".
KvTableData TableSmall()
{
    // Cells are indexed by row, then column. Row 0 holds the item names, so two data rows make
    // rows 0 to 2.
    KvTableData t;
    t.Resize(2, 2);
    t.charSize = 100;
    t.cells[0][0] = L"AB";
    t.cells[0][1] = L"C";
    t.cells[1][0] = L"ABCD";
    // For each column, the row whose text sets its width: "ABCD" in row 1 for the first column,
    // "C" in row 0 for the second.
    t.widestRow = {1, 0};
    t.columnRatio = {1.5, 2.0};
    // For each row, the column whose text sets its height. Row 2 points at an empty cell, which is
    // how the empty-row rule gets exercised.
    t.tallestColumn = {0, 0, 1};
    t.rowRatio = {1.0, 1.2, 1.0};
    return t;
}

} // namespace

TEST(CreateTable, ColumnsAndRowsFollowTheMeasuredTextsAndTheirRatios)
{
    KvTableLayout layout;
    ASSERT_TRUE(KvLayoutTable(TableSmall(), TableFakeMeasure, layout));
    // Widest text x ratio + 2 x 20.
    EXPECT_DOUBLE_EQ(layout.widths[0], 40 * 1.5 + 40);
    EXPECT_DOUBLE_EQ(layout.widths[1], 10 * 2.0 + 40);
    EXPECT_DOUBLE_EQ(layout.width, 160);
    // Tallest text x ratio + 2 x 10; the empty row is measured as "1".
    EXPECT_DOUBLE_EQ(layout.heights[0], 120);
    EXPECT_DOUBLE_EQ(layout.heights[1], 100 * 1.2 + 20);
    EXPECT_DOUBLE_EQ(layout.heights[2], 120);
    EXPECT_DOUBLE_EQ(layout.height, 380);
    // The placing point is the top-left corner. Heights grow upward from 0, so its y is the sum of
    // the rows, 120 + 140 + 120.
    EXPECT_EQ(layout.placing, CDoublePoint(0, 380));
}

// Builds the same table with the item names and the title switched on and off. The heights come to
// 380, 260 and 500.
TEST(CreateTable, FrameAndLinesCarryTheirPens)
{
    struct Case {
        const char* name;
        int itemNames;
        int title;
    } cases[] = {{"item names, no title", 1, 0}, {"no item names, no title", 0, 0}, {"item names and title", 1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KvTableData t = TableSmall();
        t.itemNamesOn = c.itemNames;
        t.titleOn = c.title;
        t.title = L"Parts";
        t.titleSize = 100;
        CObList list;
        KvTableLayout layout;
        ASSERT_TRUE(KvBuildTable(t, TableFakeMeasure, 0.0, list, &layout));
        const TableEntities e = SplitTable(list);
        const double G = 160;
        // The title strip follows the row rule with ratio 1: 100 + 2 x 10 = 120. The 140 is the
        // first data row with its ratio of 1.2.
        const double H = (c.itemNames ? 120 : 0) + 140 + 120 + (c.title ? 120 : 0);
        EXPECT_DOUBLE_EQ(layout.height, H);
        EXPECT_EQ(layout.placing, CDoublePoint(0, H));
        // The frame, pen 1.
        EXPECT_TRUE(TableHasSegment(e, {0, 0}, {G, 0}, 1));
        EXPECT_TRUE(TableHasSegment(e, {G, 0}, {G, H}, 1));
        EXPECT_TRUE(TableHasSegment(e, {G, H}, {0, H}, 1));
        EXPECT_TRUE(TableHasSegment(e, {0, H}, {0, 0}, 1));
        // The title sits above the data, so row and column lines are measured down from here: 380
        // in the case with a title, else the full height.
        const double dataTop = c.title ? H - 120 : H;
        if (c.title) {
            EXPECT_TRUE(TableHasSegment(e, {0, dataTop}, {G, dataTop}, 1));
        }
        if (c.itemNames) {
            // Under the item names pen 1, under the first data row pen 0.
            EXPECT_TRUE(TableHasSegment(e, {0, dataTop - 120}, {G, dataTop - 120}, 1));
            EXPECT_TRUE(TableHasSegment(e, {0, dataTop - 260}, {G, dataTop - 260}, 0));
        } else {
            EXPECT_TRUE(TableHasSegment(e, {0, dataTop - 140}, {G, dataTop - 140}, 0));
        }
        // The column divider from the data top down.
        EXPECT_TRUE(TableHasSegment(e, {100, dataTop}, {100, 0}, 0));
        const size_t horizontals = (c.title ? 1 : 0) + (c.itemNames ? 2 : 1);
        // Four frame sides, the horizontals and one column divider: 7, 6 and 8 segments for the
        // three cases. The last row adds no line of its own, because its lower edge is the frame.
        EXPECT_EQ(e.segments.size(), 4 + horizontals + 1);
        // One text per cell of the rows shown, and the title.
        EXPECT_EQ(e.texts.size(), static_cast<size_t>((c.itemNames ? 3 : 2) * 2 + (c.title ? 1 : 0)));
        if (c.title) {
            // The title comes first in the list, ahead of the cell texts. Its anchor is the centre
            // of its 120 high strip, so y is 500 - 60 = 440.
            const CText* title = e.texts.front();
            EXPECT_EQ(CString(title->m_Text), CString(L"Parts"));
            EXPECT_EQ(title->m_ptOrigin, CDoublePoint(G / 2, H - 60));
            EXPECT_EQ(title->m_nPosiH, 0);
            EXPECT_EQ(title->m_nPosiV, 1);
            EXPECT_DOUBLE_EQ(title->m_dHeight, 100);
        }
        TableFree(list);
    }
}

TEST(CreateTable, CellAnchorsFollowTheAlignmentFlags)
{
    // One cell 300 wide (inner 20..280) and 340 high (inner 330..10).
    struct Case {
        const char* name;
        // In these cases 0 means left and vertically centred, 1 centre, 2 right, 8 bottom and
        // 0x80000 top.
        UINT flags;
        const wchar_t* text;
        double pitch;
        // The anchor belongs to the first line, so further lines push it up. Two lines at the
        // bottom give 10 + 100 = 110, or 115 with a pitch of 5; three centred lines give 170 + 100
        // = 270.
        CDoublePoint anchor;
        // The position codes run differently on the two axes: horizontally 0 is centre, 1 left and
        // 2 right; vertically 0 is top, 1 middle and 2 bottom.
        int posiH;
        int posiV;
    } cases[] = {
        {"left middle", 0, L"x", 0, {20, 170}, 1, 1},
        {"centre middle", 1, L"x", 0, {150, 170}, 0, 1},
        {"right top", 2 | 0x80000, L"x", 0, {280, 330}, 2, 0},
        {"right bottom, two lines", 2 | 8, L"a\nb", 0, {280, 110}, 2, 2},
        {"bottom, two lines, pitch 5", 8, L"a\nb", 5, {20, 115}, 1, 2},
        {"middle, three lines", 1, L"a\nb\nc", 0, {150, 270}, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KvTableData t;
        t.Resize(1, 1);
        // With the item names off, row 0 takes no space and the single data cell in row 1 is the
        // whole table.
        t.itemNamesOn = 0;
        t.cells[1][0] = c.text;
        t.formats[1][0] = c.flags;
        t.widestRow = {1};
        t.tallestColumn = {0, 0};
        t.columnRatio = {26.0};
        t.rowRatio = {1.0, 1.0};
        // Ignores the text, so the cell keeps its size in each case: 10 x 26 + 40 = 300 wide and
        // 320 + 20 = 340 high.
        const auto measure = [](const CString&, int, CDoubleRect& area) -> BOOL {
            area = CDoubleRect(0, 0, 10, 320);
            return TRUE;
        };
        CObList list;
        ASSERT_TRUE(KvBuildTable(t, measure, c.pitch, list));
        const TableEntities e = SplitTable(list);
        ASSERT_EQ(e.texts.size(), 1u);
        EXPECT_NEAR(e.texts[0]->m_ptOrigin.x, c.anchor.x, 1e-9);
        EXPECT_NEAR(e.texts[0]->m_ptOrigin.y, c.anchor.y, 1e-9);
        EXPECT_EQ(e.texts[0]->m_nPosiH, c.posiH);
        EXPECT_EQ(e.texts[0]->m_nPosiV, c.posiV);
        TableFree(list);
    }
}

TEST(CreateTable, UnmeasurableTextsAndLimits)
{
    // A text that cannot be made leaves its column 0 wide, margins too.
    KvTableData t = TableSmall();
    // Fails only for "C", the text that sets the second column's width. The first column keeps its
    // 100, which is then the whole table width.
    const auto refuseC = [](const CString& text, int height, CDoubleRect& area) -> BOOL {
        return text == L"C" ? FALSE : TableFakeMeasure(text, height, area);
    };
    KvTableLayout layout;
    ASSERT_TRUE(KvLayoutTable(t, refuseC, layout));
    EXPECT_DOUBLE_EQ(layout.widths[1], 0.0);
    EXPECT_DOUBLE_EQ(layout.width, 100.0);

    // Beyond 50 columns or rows, or without a column, nothing is built.
    for (auto [columns, rows] : {std::pair{51, 2}, std::pair{2, 51}, std::pair{0, 2}}) {
        KvTableData big;
        // Resize gets at least one column and the count is overwritten afterwards, so the zero
        // case can be tried without asking Resize for no columns.
        big.Resize(std::max(columns, 1), rows);
        big.columns = columns;
        CObList list;
        EXPECT_FALSE(KvBuildTable(big, TableFakeMeasure, 0.0, list));
        // A refused build must leave the list empty, which is why nothing is freed here.
        EXPECT_TRUE(list.IsEmpty());
    }
}

// ---- the command ----

namespace {

// A function-local counter returned by reference, so the capture-free tool factory and the test
// share it. It keeps its value between uses, so the test sets it to 0 first.
int& TablePasteStarts()
{
    static int n = 0;
    return n;
}

// Takes the paste tool's place under type 5 and reports that number, so the test can see that it
// became the current interrupt tool.
class CTablePasteProbe : public CPDFunc {
public:
    int GetInterruptType() override { return 5; }
};

// Answers the table dialog without a window. With ok set to FALSE it acts as a cancel and leaves
// the caller's table untouched.
class CTableDialogs : public CViewCommandDialogs {
public:
    BOOL ok = TRUE;
    BOOL fromSelection = FALSE;
    BOOL RunTableDataSetDialog(CLentraxView&, KvTableData& table) override
    {
        if (!ok)
            return FALSE;
        table = TableSmall();
        // Must follow the assignment above, which overwrites the whole table including this flag.
        table.fromSelection = fromSelection;
        return TRUE;
    }
};

} // namespace

TEST(CreateTableCommand, BuildsTheTableInTheClipboardAndStartsItsPaste)
{
    ViewHarness h;
    CDataContainer* page = MakeTestPage(1);
    CNotingView* view = h.OpenView(h.NewDocument(1, L"Table", {page}));
    ASSERT_NE(view, nullptr);
    CPDFuncManager::RegisterInterruptTool(5, [](int, INT_PTR, INT_PTR, INT_PTR) -> CPDFunc* {
        ++TablePasteStarts();
        return new CTablePasteProbe;
    });
    CTableDialogs dialogs;
    SetViewCommandDialogs(&dialogs);
    const double pitchBefore = CEntity::GetCurrentTextPitch();
    // A value other than 0, so that a pitch left at 0 by the command would be noticed.
    CEntity::SetCurrentTextPitch(7.0);

    // Cancelled: nothing changes.
    KvEmptyViewClipboard();
    TablePasteStarts() = 0;
    dialogs.ok = FALSE;
    // SendMessage returns only after the command has been handled, so the results can be checked
    // straight away.
    view->SendMessage(WM_COMMAND, ID_VIEW_CREATE_TABLE, 0);
    EXPECT_TRUE(TheViewClipboard().list.IsEmpty());
    EXPECT_EQ(TablePasteStarts(), 0);
    EXPECT_FALSE(TheViewState().createTableRunning);
    EXPECT_DOUBLE_EQ(CEntity::GetCurrentTextPitch(), 7.0);

    dialogs.ok = TRUE;
    // Drops what the cancelled run recorded, so the check below sees only the second run.
    view->commands.clear();
    view->SendMessage(WM_COMMAND, ID_VIEW_CREATE_TABLE, 0);
    EXPECT_TRUE(view->Got(ID_VIEW_DATA_SELECTION));
    EXPECT_FALSE(TheViewClipboard().list.IsEmpty());
    // Placed by its top-left corner, with no old-format question.
    const double H = TheViewClipboard().basePoint.y;
    // The command gets no fake measure, so the table's height is not known in advance. The test
    // asks only that it is positive and that all the stored points agree on it.
    EXPECT_GT(H, 0.0);
    EXPECT_EQ(TheViewClipboard().basePoint, CDoublePoint(0, H));
    EXPECT_EQ(TheViewClipboard().savedBasePoint, CDoublePoint(0, H));
    EXPECT_EQ(TheSelectSharedState().pasteReference, CDoublePoint(0, H));
    EXPECT_EQ(TheViewClipboard().sourceOldVersion, 1);
    EXPECT_EQ(TablePasteStarts(), 1);
    EXPECT_EQ(CPDFuncManager::GetInterruptType(), 5);
    EXPECT_TRUE(TheViewState().createTableRunning);
    // The pitch is 0 while the table is made and given back after.
    EXPECT_DOUBLE_EQ(CEntity::GetCurrentTextPitch(), 7.0);
    // Nothing reached the page yet.
    EXPECT_EQ(page->m_pList->GetCount(), 6);

    // End the running tool before its factory is taken away. The dialogs object is local and
    // registered by address, so it must be unregistered before the test returns; the clipboard and
    // pitch are shared with other tests.
    CPDFuncManager::EndInterruptTool();
    CPDFuncManager::RegisterInterruptTool(5, nullptr);
    SetViewCommandDialogs(nullptr);
    KvEmptyViewClipboard();
    CEntity::SetCurrentTextPitch(pitchBefore);
}
