// Clipboard text of both grids, Cut, Copy, Delete and Paste, and dragging
// cells within a grid.
#include <gtest/gtest.h>

#include "controls/GridCtrl.h"
#include "controls/GridCtrl2.h"
#include "controls/GridUndo.h"
#include "controls/tests/GridHost.h"
#include "platform/core/CodePage.h"
#include "platform/testing/ScriptedMouse.h"
#include "platform/testing/ScriptedUser.h"
#include "platform/win/Clipboard.h"
#include "platform/win/CmdUI.h"
#include "platform/win/OleDataObject.h"
#include "platform/win/OleDataSource.h"
#include "platform/win/UserInput.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using Texts = std::vector<std::vector<CString>>;

// Centre of a data cell in client coordinates, for cells 30 wide and 20 high that begin at (40,
// 20) after the header column and row. At(2, 2) gives (85, 50). The numbers must match the sizes
// ShapeGrid sets, or the mouse tests hit other cells.
CPoint At(int row, int col)
{
    return CPoint(40 + (col - 1) * 30 + 15, 20 + (row - 1) * 20 + 10);
}

// The data cells, row by row.
Texts Data(const CGridCtrlBase& grid)
{
    Texts out;
    // Row 0 and column 0 are headers and are left out, so out[0][0] is the cell (1, 1).
    for (int r = 1; r < grid.GetRowCount(); ++r) {
        out.emplace_back();
        for (int c = 1; c < grid.GetColumnCount(); ++c)
            out.back().push_back(grid.GetItemText(r, c));
    }
    return out;
}

// Turns the texts into std::wstring, which gtest can print when a comparison fails.
std::vector<std::vector<std::wstring>> W(const Texts& texts)
{
    std::vector<std::vector<std::wstring>> out;
    for (const auto& row : texts) {
        out.emplace_back();
        for (const CString& t : row)
            out.back().emplace_back(t.GetString());
    }
    return out;
}

// Writes texts[r][c] to the cell (r + 1, c + 1). Short or empty rows leave the remaining cells as
// they were.
void Fill(CGridCtrlBase& grid, const Texts& texts)
{
    for (size_t r = 0; r < texts.size(); ++r)
        for (size_t c = 0; c < texts[r].size(); ++c)
            grid.SetItemText(static_cast<int>(r) + 1, static_cast<int>(c) + 1, texts[r][c]);
}

std::wstring Str(const CString& text)
{
    return std::wstring(text.GetString());
}

// Returns the Unicode text a data source holds. The bracketed results keep a null source and a
// source without text apart from an empty text. The text is copied before the memory is unlocked.
std::wstring SourceText(COleDataSource* source)
{
    if (source == nullptr)
        return L"<null>";
    for (const auto& [cf, h] : source->CachedData())
        if (cf == CF_UNICODETEXT) {
            const auto* p = static_cast<const char16_t*>(GlobalLock(h));
            std::wstring text = Utf16ToWide(std::u16string(p));
            GlobalUnlock(h);
            return text;
        }
    return L"<no text>";
}

std::wstring ClipboardText()
{
    if (!OpenClipboard(nullptr))
        return L"<closed>";
    std::wstring text = L"<none>";
    // The handle still belongs to the clipboard, so it is unlocked but not freed, and the text is
    // copied before the clipboard closes.
    if (HANDLE h = GetClipboardData(CF_UNICODETEXT)) {
        const auto* p = static_cast<const char16_t*>(GlobalLock(h));
        text = Utf16ToWide(std::u16string(p));
        GlobalUnlock(h);
    }
    CloseClipboard();
    return text;
}

void PutClipboardText(const std::wstring& text)
{
    std::u16string u = WideToUtf16(text);
    // Readers of CF_UNICODETEXT stop at the first NUL, so the terminator must be part of the
    // block.
    u.push_back(0);
    // Clipboard memory has to be movable, and its size is in bytes, not characters.
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, u.size() * sizeof(char16_t));
    std::memcpy(GlobalLock(h), u.data(), u.size() * sizeof(char16_t));
    GlobalUnlock(h);
    // A failed assertion leaves only this helper; the calling test goes on.
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    // On success the system owns the block, so it is not freed here.
    SetClipboardData(CF_UNICODETEXT, h);
    CloseClipboard();
}

// Pastes a text at a cell as the clipboard would hand it over.
BOOL PasteText(CGridCtrlBase& grid, CCellID at, const std::wstring& text)
{
    PutClipboardText(text);
    // Reading back through the clipboard gives the grid a data object like the one a real paste
    // uses.
    COleDataObject data;
    if (!data.AttachClipboard())
        return FALSE;
    return grid.PasteTextAt(at, &data);
}

class GridClipboardTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        KvSetApplicationModule(L"KorvaneG");
        AfxSetResourceHandle(AfxGetInstanceHandle());
        KvSetResourceLanguage(1033);
        ASSERT_TRUE(m_host.CreateTop(600, 400));
    }
    void TearDown() override
    {
        m_host.DestroyWindow();
        // The resource language set in SetUp is global, so it is put back to 0 for the tests that
        // follow.
        KvSetResourceLanguage(0);
    }
    // Places the grid on the host as a child window and then gives it its size in rows and
    // columns, headers included: 4 by 4 means 3 by 3 data cells. A second grid on the same host
    // needs its own id.
    void Make(CGridCtrlBase& grid, int rows, int cols, UINT id = 100)
    {
        ASSERT_TRUE(m_host.Place(grid, 300, 200, id));
        ShapeGrid(grid, rows, cols);
    }
    CGridHost m_host;
};

TEST_F(GridClipboardTest, CopyTextOfBothGrids)
{
    struct Case {
        const char* what;
        Texts cells;
        std::vector<std::pair<int, int>> selected;
        // The expected texts of CGridCtrl and CGridCtrl2, in that order.
        std::wstring first, second;
    };
    // The first grid puts LF between lines and quotes fields with a tab, quote or line break,
    // doubling inner quotes. The second ends every line with CR LF, quotes only for a line break
    // and writes that break as LF. In both, a selected empty cell gives a blank, while an
    // unselected cell inside the bounding rectangle gives nothing.
    const Case cases[] = {
        {"2 by 2, one cell empty", {{L"a", L""}, {L"c", L"d"}}, {{1, 1}, {1, 2}, {2, 1}, {2, 2}},
         L"a\t \nc\td", L"a\t \r\nc\td\r\n"},
        {"not a rectangle: unselected cells give empty fields", {{L"a", L"b"}, {L"c", L"d"}}, {{1, 1}, {2, 2}},
         L"a\t\n\td", L"a\t\r\n\td\r\n"},
        {"line break inside a cell", {{L"first\r\nsecond"}}, {{1, 1}},
         L"\"first\r\nsecond\"", L"\"first\nsecond\"\r\n"},
        {"tab and quote inside a cell", {{L"x\ty", L"5\" pipe"}}, {{1, 1}, {1, 2}},
         L"\"x\ty\"\t\"5\"\" pipe\"", L"x\ty\t5\" pipe\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CGridCtrl grid;
        CGridCtrl2 grid2;
        // Neither grid gets a window here: filling, selecting and building the copy text work
        // without one.
        for (CGridCtrlBase* g : {static_cast<CGridCtrlBase*>(&grid), static_cast<CGridCtrlBase*>(&grid2)}) {
            ShapeGrid(*g, 4, 4);
            Fill(*g, c.cells);
            for (auto [r, col] : c.selected)
                g->SetItemState(r, col, GVIS_SELECTED);
        }
        // The caller owns the returned data source, so each goes into a unique_ptr.
        std::unique_ptr<COleDataSource> first(grid.CopySelection());
        std::unique_ptr<COleDataSource> second(grid2.CopySelection());
        EXPECT_EQ(SourceText(first.get()), c.first);
        EXPECT_EQ(SourceText(second.get()), c.second);
    }
    CGridCtrl empty;
    ShapeGrid(empty, 3, 3);
    // With nothing selected there is no data source at all, rather than one with an empty text.
    EXPECT_EQ(empty.CopySelection(), nullptr);
}

TEST_F(GridClipboardTest, FirstGridReadsTabSeparatedLines)
{
    struct Case {
        const char* what;
        std::wstring text;
        Texts expected;  // 3 data rows of 3 columns, starting at (1, 1)
    };
    // Every paste starts at (1, 1) over cells holding "o". An "o" in the expected rows is a cell
    // the paste did not touch, and an empty text is one it wrote empty. In the first case the line
    // "\tq" empties (2, 1), sets (2, 2) and leaves (2, 3) alone.
    const Case cases[] = {
        {"empty fields keep their columns", L"a\t\tc\n\tq", {{L"a", L"", L"c"}, {L"", L"q", L"o"}, {L"o", L"o", L"o"}}},
        {"CR LF line ends and blanks are trimmed", L" a \tb\r\nc\r\n",
         {{L"a", L"b", L"o"}, {L"c", L"o", L"o"}, {L"o", L"o", L"o"}}},
        {"an empty line empties the first cell of its row", L"a\n\nc",
         {{L"a", L"o", L"o"}, {L"", L"o", L"o"}, {L"c", L"o", L"o"}}},
        {"quoted fields keep tabs, line breaks and quotes", L"\"x\ty\"\t\"1\n2\"\t\"5\"\" pipe\"",
         {{L"x\ty", L"1\n2", L"5\" pipe"}, {L"o", L"o", L"o"}, {L"o", L"o", L"o"}}},
        {"an unclosed quote is plain text", L"\"abc\td",
         {{L"\"abc", L"d", L"o"}, {L"o", L"o", L"o"}, {L"o", L"o", L"o"}}},
        {"fields and lines beyond the grid are dropped", L"1\t2\t3\t4\n5\n6\n7\n8",
         {{L"1", L"2", L"3"}, {L"5", L"o", L"o"}, {L"6", L"o", L"o"}}},
        {"the text ends at its first NUL", std::wstring(L"a\0b", 3),
         {{L"a", L"o", L"o"}, {L"o", L"o", L"o"}, {L"o", L"o", L"o"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CGridCtrl grid;
        Make(grid, 4, 4);
        Fill(grid, Texts(3, std::vector<CString>(3, L"o")));
        EXPECT_TRUE(PasteText(grid, CCellID(1, 1), c.text));
        EXPECT_EQ(W(Data(grid)), W(c.expected));
        // The first grid never grows for a paste: the surplus field and line in the table are
        // dropped and the size stays.
        EXPECT_EQ(grid.GetRowCount(), 4);
        EXPECT_EQ(grid.GetColumnCount(), 4);
        // The window goes before the next case places a new grid with the same id.
        grid.DestroyWindow();
    }
}

TEST_F(GridClipboardTest, CopiedCellsComeBackCellForCell)
{
    // One cell each with a tab, a line break and quotes, and one that is empty.
    const Texts cells = {{L"tab\there", L"two\r\nlines"}, {L"say \"hi\"", L""}};
    CGridCtrl grid;
    CGridCtrl2 grid2;
    // Five columns leave room in column 4, which the second grid needs when the tab splits a cell.
    Make(grid, 6, 5);
    Make(grid2, 6, 5, 101);
    for (CGridCtrlBase* g : {static_cast<CGridCtrlBase*>(&grid), static_cast<CGridCtrlBase*>(&grid2)}) {
        SCOPED_TRACE(g == &grid ? "CGridCtrl" : "CGridCtrl2");
        Fill(*g, cells);
        g->SetSelectedRange(1, 1, 2, 2);
        g->OnEditCopy();
        COleDataObject data;
        ASSERT_TRUE(data.AttachClipboard());
        // The block (1, 1) to (2, 2) moves by two rows and one column, so its second row lands in
        // (4, 2) and (4, 3).
        ASSERT_TRUE(g->PasteTextAt(CCellID(3, 2), &data));
        // Both grids agree on this row: inner quotes survive, and the blank written for an empty
        // cell is trimmed to nothing again.
        EXPECT_EQ(Str(g->GetItemText(4, 2)), std::wstring(L"say \"hi\""));
        EXPECT_EQ(Str(g->GetItemText(4, 3)), std::wstring(L""));
        if (g == &grid) {
            EXPECT_EQ(Str(g->GetItemText(3, 2)), std::wstring(L"tab\there"));
            EXPECT_EQ(Str(g->GetItemText(3, 3)), std::wstring(L"two\r\nlines"));
        } else {
            // The second grid writes tabs unquoted, so a tab splits its cell;
            // line breaks come back.
            EXPECT_EQ(Str(g->GetItemText(3, 3)), std::wstring(L"here"));
            EXPECT_EQ(Str(g->GetItemText(3, 4)), std::wstring(L"two\r\nlines"));
        }
    }
}

TEST_F(GridClipboardTest, PasteSkipsReadOnlyCellsAndIsUndoneInOneStep)
{
    CGridCtrl grid;
    Make(grid, 5, 4);
    Fill(grid, {{L"a", L"b", L"c"}, {L"d", L"e", L"f"}, {L"g", L"h", L"i"}});
    // Two of the six target cells are read-only; the paste passes over them without shifting the
    // fields that follow.
    grid.SetItemState(1, 2, GVIS_READONLY);
    grid.SetItemState(2, 3, GVIS_READONLY);
    m_host.log.clear();
    ASSERT_TRUE(PasteText(grid, CCellID(1, 1), L"1\t2\t3\n4\t5\t6"));
    EXPECT_EQ(Data(grid), (Texts{{L"1", L"b", L"3"}, {L"4", L"5", L"f"}, {L"g", L"h", L"i"}, {L"", L"", L""}}));
    EXPECT_TRUE(grid.GetModified(1, 1));
    EXPECT_FALSE(grid.GetModified(1, 2));
    // Begin and end around each written cell, then the new undo entry.
    EXPECT_EQ(m_host.NotifyCodes().size(), 8u);
    EXPECT_EQ(m_host.Count(WM_COMMAND, GRID_UNDO_PUSHED), 1);
    // A single Undo takes back all four written cells.
    ASSERT_TRUE(grid.Undo());
    EXPECT_EQ(Data(grid), (Texts{{L"a", L"b", L"c"}, {L"d", L"e", L"f"}, {L"g", L"h", L"i"}, {L"", L"", L""}}));

    // A read-only target takes nothing; nor does a grid that is not editable.
    EXPECT_FALSE(PasteText(grid, CCellID(1, 2), L"x"));
    grid.SetEditable(FALSE);
    EXPECT_FALSE(PasteText(grid, CCellID(1, 1), L"x"));
    EXPECT_EQ(grid.GetItemText(1, 1), L"a");
    // The refused pastes added no entry: the count is still the one from the first paste, even
    // after its Undo.
    EXPECT_EQ(grid.GetUndoCount(), 1);
}

TEST_F(GridClipboardTest, SecondGridGrowsRowsAsksForColumnsAndFiltersTheOriginRow)
{
    CGridCtrl2 grid;
    Make(grid, 4, 3);
    // Three lines ending with CR LF at the last row: two more rows, and the
    // owner is asked for the one column that is missing.
    ASSERT_TRUE(PasteText(grid, CCellID(3, 1), L"a\tb\tc\r\n\"one\ntwo\"\t\r\n\t\tz\r\n"));
    // Rows 1 to 3 held data and the three lines need rows 3 to 5, so with the header row there are
    // 6.
    EXPECT_EQ(grid.GetRowCount(), 6);
    // The star marks the last row and has moved down with the growth; the row above now shows its
    // number.
    EXPECT_EQ(grid.GetItemText(5, 0), L"*");
    EXPECT_EQ(grid.GetItemText(4, 0), L"4");
    // Three fields from column 1 on need column 3, but the grid ends at 2, so the owner is asked
    // for 1. This host adds none, and "c" and "z" are dropped.
    EXPECT_EQ(m_host.Count(GRID2_NEED_COLUMNS, 1), 1);
    EXPECT_EQ(grid.GetItemText(3, 1), L"a");
    EXPECT_EQ(grid.GetItemText(3, 2), L"b");
    // A bare LF inside a quoted field is stored as CR LF.
    EXPECT_EQ(grid.GetItemText(4, 1), L"one\r\ntwo");
    EXPECT_EQ(grid.GetItemText(4, 2), L"");
    EXPECT_EQ(grid.GetItemText(5, 2), L"");

    CGridCtrl2 table;
    Make(table, 6, 4, 101);
    table.m_bTableMode = TRUE;
    // The mode is set directly on the member, so the row headers are renumbered by hand
    // afterwards.
    table.RenumberRows();
    Fill(table, {{L"C/C", L"C/C", L"C/C"}});
    // In table mode row 1 takes only origin texts: "middle" is refused and C/C stays, while L/T
    // and R/B go in. Row 2 takes any text, such as "name".
    ASSERT_TRUE(PasteText(table, CCellID(1, 1), L"L/T\tmiddle\tR/B\r\nname\r\n"));
    EXPECT_EQ(table.GetItemText(1, 1), L"L/T");
    EXPECT_EQ(table.GetItemText(1, 2), L"C/C");
    EXPECT_EQ(table.GetItemText(1, 3), L"R/B");
    EXPECT_EQ(table.GetItemText(2, 1), L"name");
}

TEST_F(GridClipboardTest, CutAndDeleteSkipReadOnlyCellsAndUndoRestoresTheRows)
{
    CGridCtrl grid;
    Make(grid, 6, 4);
    const Texts before = {{L"a", L"b", L"c"}, {L"d", L"e", L"f"}, {L"g", L"h", L"i"}, {L"", L"", L""}, {}};
    Fill(grid, before);
    grid.SetFocusCell(3, 3);
    grid.SetSelectedRange(1, 2, 3, 3);
    // The old state is kept in the OR; setting GVIS_READONLY alone would take the cell out of the
    // selection.
    grid.SetItemState(2, 3, grid.GetItemState(2, 3) | GVIS_READONLY);
    m_host.log.clear();
    grid.SendMessage(WM_COMMAND, GRID_ID_EDIT_CUT, 0);
    // The copied text includes "f" from the read-only cell, although that cell is not cleared.
    EXPECT_EQ(ClipboardText(), L"b\tc\ne\tf\nh\ti");
    EXPECT_EQ(Data(grid)[0], (std::vector<CString>{L"a", L"", L""}));
    EXPECT_EQ(Data(grid)[1], (std::vector<CString>{L"d", L"", L"f"}));
    EXPECT_EQ(Data(grid)[2], (std::vector<CString>{L"g", L"", L""}));
    // The read-only cell stays selected, the cleared ones do not, the focus cell is.
    EXPECT_TRUE(grid.GetItemState(2, 3) & GVIS_SELECTED);
    EXPECT_FALSE(grid.GetItemState(1, 2) & GVIS_SELECTED);
    EXPECT_TRUE(grid.GetItemState(3, 3) & GVIS_SELECTED);
    // Five of the six selected cells are cleared, with two notices each.
    EXPECT_EQ(m_host.NotifyCodes().size(), 10u);
    // One Undo restores the cleared cells of all rows together.
    ASSERT_TRUE(grid.Undo());
    EXPECT_EQ(Data(grid)[1], (std::vector<CString>{L"d", L"e", L"f"}));
    EXPECT_EQ(Data(grid)[2], (std::vector<CString>{L"g", L"h", L"i"}));

    grid.SetSelectedRange(1, 1, 1, 1);
    grid.SendMessage(WM_COMMAND, GRID_ID_EDIT_DELETE, 0);
    EXPECT_EQ(grid.GetItemText(1, 1), L"");
    EXPECT_EQ(ClipboardText(), L"b\tc\ne\tf\nh\ti");  // Delete leaves the clipboard alone

    grid.SetEditable(FALSE);
    // SetItemText still writes while the grid is not editable; the flag stops only the user's
    // commands below.
    grid.SetItemText(1, 1, L"kept");
    grid.SetSelectedRange(1, 1, 1, 1);
    grid.OnEditCut();
    grid.OnEditDelete();
    EXPECT_EQ(grid.GetItemText(1, 1), L"kept");
}

TEST_F(GridClipboardTest, PasteCommandWritesAtTheFocusCell)
{
    CGridCtrl grid;
    Make(grid, 5, 4);
    PutClipboardText(L"p\tq");
    grid.SetFocusCell(2, 2);
    // The command carries no cell, so the focus cell (2, 2) is where the first field goes.
    grid.SendMessage(WM_COMMAND, GRID_ID_EDIT_PASTE, 0);
    EXPECT_EQ(grid.GetItemText(2, 2), L"p");
    EXPECT_EQ(grid.GetItemText(2, 3), L"q");
    EXPECT_TRUE(grid.CanPaste());
}

TEST_F(GridClipboardTest, EditCommandsAreEnabledByTheSelectionTheFocusAndTheClipboard)
{
    CGridCtrl grid;
    Make(grid, 5, 4);
    // Asks for a command's state the way the framework does, by routing an update notice through
    // OnCmdMsg, and returns the flag the grid left in the CCmdUI.
    auto enabled = [&grid](UINT id) {
        CCmdUI ui;
        ui.m_nID = id;
        grid.OnCmdMsg(id, static_cast<int>(CN_UPDATE_COMMAND_UI), &ui, nullptr);
        return ui.m_nEnabled;
    };
    struct Case {
        const char* what;
        bool select, focus, readOnlyFocus, editable, text;
        int copy, cut, del, paste;
    };
    // The selection is (1, 1) to (1, 2), while the focus cell is (2, 2). Copy, Cut and Delete
    // follow the selection, and Paste follows the focus cell and the clipboard. That is why a
    // read-only focus cell turns off Paste alone.
    const Case cases[] = {
        {"nothing selected, no focus", false, false, false, true, true, 0, 0, 0, 0},
        {"selection and focus with text", true, true, false, true, true, 1, 1, 1, 1},
        {"clipboard without text", true, true, false, true, false, 1, 1, 1, 0},
        {"read-only focus cell", true, true, true, true, true, 1, 1, 1, 0},
        {"grid not editable", true, true, false, false, true, 1, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        grid.SetEditable(c.editable);
        // One grid serves all cases, so the selection and the read-only mark of the case before
        // are taken off first.
        grid.ResetSelection();
        grid.SetItemState(2, 2, 0);
        if (c.select)
            grid.SetSelectedRange(1, 1, 1, 2);
        if (c.focus)
            grid.SetFocusCell(2, 2);
        if (c.readOnlyFocus)
            grid.SetItemState(2, 2, grid.GetItemState(2, 2) | GVIS_READONLY);
        if (c.text) {
            PutClipboardText(L"x");
        } else {
            ASSERT_TRUE(OpenClipboard(nullptr));
            // Emptying without putting anything in leaves a clipboard that offers no text.
            EmptyClipboard();
            CloseClipboard();
        }
        EXPECT_EQ(enabled(GRID_ID_EDIT_COPY), c.copy);
        EXPECT_EQ(enabled(GRID_ID_EDIT_CUT), c.cut);
        EXPECT_EQ(enabled(GRID_ID_EDIT_DELETE), c.del);
        EXPECT_EQ(enabled(GRID_ID_EDIT_PASTE), c.paste);
    }
}

TEST_F(GridClipboardTest, KeysCopyPasteCutAndDelete)
{
    CGridCtrl grid;
    Make(grid, 5, 4);
    Fill(grid, {{L"a", L"b"}, {L"c", L"d"}});
    grid.SetFocusCell(1, 1);
    grid.SetSelectedRange(1, 1, 1, 2);
    // WM_KEYDOWN names only the key pressed, so Ctrl has to be marked as held separately.
    KvUserSetKeyDown(VK_CONTROL, TRUE);
    grid.SendMessage(WM_KEYDOWN, 'C', 0);
    EXPECT_EQ(ClipboardText(), L"a\tb");
    // Moves the focus to row 3, so that the paste lands apart from the copied cells.
    grid.SetFocusCell(3, 1);
    grid.SendMessage(WM_KEYDOWN, 'V', 0);
    EXPECT_EQ(grid.GetItemText(3, 1), L"a");
    EXPECT_EQ(grid.GetItemText(3, 2), L"b");
    grid.SetSelectedRange(2, 1, 2, 1);
    grid.SendMessage(WM_KEYDOWN, 'X', 0);
    EXPECT_EQ(ClipboardText(), L"c");
    EXPECT_EQ(grid.GetItemText(2, 1), L"");
    // Ctrl is released before the plain Delete key is tried, and is not left held for later tests.
    KvUserSetKeyDown(VK_CONTROL, FALSE);
    grid.SetSelectedRange(2, 2, 2, 2);
    grid.SendMessage(WM_KEYDOWN, VK_DELETE, 0);
    EXPECT_EQ(grid.GetItemText(2, 2), L"");
}

TEST_F(GridClipboardTest, DraggingCellsMovesThemAndCtrlCopies)
{
    struct Case {
        const char* what;
        // The button and key state at the drop; Ctrl decides between copying and moving.
        DWORD keys;
        CCellID dropAt;
        Texts expected;
    };
    // The block "a", "b" is dropped with its left cell on dropAt. Moving to (3, 2) replaces "h"
    // and "i" and empties the source. Dropping on (1, 2) overlaps: that cell is both source and
    // target and keeps the new "a", so only (1, 1) ends up empty. A refused drop leaves the source
    // as it was.
    const Case cases[] = {
        {"move", MK_LBUTTON, CCellID(3, 2),
         {{L"", L"", L"c"}, {L"d", L"e", L"f"}, {L"g", L"a", L"b"}, {L"", L"", L""}, {L"", L"", L""}}},
        {"copy with Ctrl", MK_LBUTTON | MK_CONTROL, CCellID(3, 2),
         {{L"a", L"b", L"c"}, {L"d", L"e", L"f"}, {L"g", L"a", L"b"}, {L"", L"", L""}, {L"", L"", L""}}},
        {"overlapping target keeps the dropped texts", MK_LBUTTON, CCellID(1, 2),
         {{L"", L"a", L"b"}, {L"d", L"e", L"f"}, {L"g", L"h", L"i"}, {L"", L"", L""}, {L"", L"", L""}}},
        {"read-only cell refuses the drop", MK_LBUTTON, CCellID(2, 1),
         {{L"a", L"b", L"c"}, {L"d", L"e", L"f"}, {L"g", L"h", L"i"}, {L"", L"", L""}, {L"", L"", L""}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CGridCtrl grid;
        Make(grid, 6, 4);
        Fill(grid, {{L"a", L"b", L"c"}, {L"d", L"e", L"f"}, {L"g", L"h", L"i"}});
        grid.SetItemState(2, 1, GVIS_READONLY);
        grid.EnableDragAndDrop(TRUE);
        CScriptedMouse mouse(&grid);
        mouse.Drag(At(1, 2), At(1, 1));  // selects (1,1)-(1,2), focus on (1,1)
        m_host.log.clear();
        CScriptedUser user;
        // The drop is queued before the button goes down, because a drag runs to its end inside
        // the mouse steps that follow.
        user.QueueDragDrop(grid.m_hWnd, At(c.dropAt.row, c.dropAt.col), c.keys);
        // Pressing on a cell that is already selected prepares a drag; the move to the next row
        // then starts it.
        mouse.Down(At(1, 2));
        mouse.Move(At(2, 2));
        mouse.Up(At(2, 2));
        EXPECT_EQ(W(Data(grid)), W(c.expected));
        const std::vector<int> codes = m_host.NotifyCodes();
        // The drag is announced once in every case, also when the drop is refused.
        EXPECT_EQ(std::count(codes.begin(), codes.end(), GVN_BEGINDRAG), 1);
        // Whatever the outcome, the mouse mode is back to idle and the target cell has lost its
        // drop highlight.
        EXPECT_EQ(grid.m_nMouseMode, MOUSE_NOTHING);
        EXPECT_FALSE(grid.GetItemState(c.dropAt.row, c.dropAt.col) & GVIS_DROPHILITED);
        grid.DestroyWindow();
    }
}

TEST_F(GridClipboardTest, NoDragWithoutPermissionAndTheSecondGridTakesNoDrop)
{
    CGridCtrl grid;
    CGridCtrl2 grid2;
    Make(grid, 5, 4);
    Make(grid2, 5, 4, 101);
    grid.SetItemText(1, 1, L"a");
    grid.SetSelectedRange(1, 1, 1, 1);
    std::unique_ptr<COleDataSource> source(grid.CopySelection());
    ASSERT_NE(source, nullptr);
    // Dropping is allowed only where the dialog switched drag and drop on.
    EXPECT_EQ(KvDragOnto(grid.m_hWnd, *source, At(2, 2)), static_cast<DROPEFFECT>(DROPEFFECT_NONE));
    // Even with drag and drop switched on, the second grid refuses, so the refusal does not come
    // from the setting.
    grid2.EnableDragAndDrop(TRUE);
    EXPECT_EQ(KvDragOnto(grid2.m_hWnd, *source, At(2, 2)), static_cast<DROPEFFECT>(DROPEFFECT_NONE));
    EXPECT_EQ(grid2.GetItemText(2, 2), L"");
    // The same source is accepted once the first grid allows dropping, which shows that the
    // refusals above were not due to the data.
    grid.EnableDragAndDrop(TRUE);
    EXPECT_EQ(KvDragOnto(grid.m_hWnd, *source, At(2, 2)), static_cast<DROPEFFECT>(DROPEFFECT_MOVE));
    EXPECT_EQ(grid.GetItemText(2, 2), L"a");
}

}  // namespace
