// The cell editors: the one-line editor's start characters, keys, limit
// and growth; the borrowed input combos of the first grid with their
// commit, dictionary fill and return; the second grid's list editor.
#include <gtest/gtest.h>

#include "controls/ComboBoxAc.h"
#include "controls/GridCtrl.h"
#include "controls/GridCtrl2.h"
#include "controls/InPlaceGridEdit.h"
#include "controls/tests/GridHost.h"
#include "platform/core/ResourceTable.h"
#include "platform/testing/ScriptedUser.h"
#include "platform/win/UserInput.h"
#include "platform/win/WinApi.h"

#include <memory>
#include <vector>

namespace {

// Gives the grid one fixed row, one fixed column and known sizes, which the width tests depend on.
// Five columns take 30 + 4 * 60 = 270 pixels, so a grid placed 400 wide has free room to the right
// of its last column. The counts are set first, so that the heights and widths apply to rows and
// columns that exist.
void ShapeWideCells(CGridCtrlBase& grid, int rows, int cols)
{
    grid.SetRowCount(rows);
    grid.SetColumnCount(cols);
    grid.SetFixedRowCount(1);
    grid.SetFixedColumnCount(1);
    for (int r = 0; r < rows; ++r)
        grid.SetRowHeight(r, 20);
    grid.SetColumnWidth(0, 30);
    for (int c = 1; c < cols; ++c)
        grid.SetColumnWidth(c, 60);
    grid.UpdateScrollBars();
}

class GridEditorsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        KvSetApplicationModule(L"KorvaneG");
        AfxSetResourceHandle(AfxGetInstanceHandle());
        KvSetResourceLanguage(1033);
        ASSERT_TRUE(m_host.CreateTop(700, 400));
        // A child window counts as visible only while its parents are, so the IsWindowVisible
        // checks need the host shown.
        m_host.ShowWindow(SW_SHOW);
    }
    void TearDown() override
    {
        // The key state, the reader and the published combos are shared by all grids, not owned by
        // this fixture. Left set, they would carry over into the next test, the combos as pointers
        // to destroyed objects.
        KvUserSetKeyDown(VK_CONTROL, FALSE);
        CGridCtrl::SetSubTextReader(nullptr);
        CComboBoxAc::PublishStatusCombos(nullptr, nullptr);
        m_host.DestroyWindow();
        KvSetResourceLanguage(0);
    }
    // Every cell outside the fixed row and column gets a text naming its place, such as R2C3 for
    // row 2, column 3, so a wrong or unrestored cell shows up by its text. The log is cleared
    // last, to start the test without the notices of the setup.
    void Make(CGridCtrlBase& grid, int rows = 6, int cols = 5)
    {
        ASSERT_TRUE(m_host.Place(grid, 400, 200));
        ShapeWideCells(grid, rows, cols);
        for (int r = 1; r < rows; ++r)
            for (int c = 1; c < cols; ++c) {
                CString s;
                s.Format(L"R%dC%d", r, c);
                grid.SetItemText(r, c, s);
            }
        m_host.log.clear();
    }
    // Finds the open editor through the keyboard focus. The result is null when nothing has the
    // focus or when another kind of window has it, so null also serves as the check that no
    // one-line editor follows.
    static CInPlaceGridEdit* Editor() { return dynamic_cast<CInPlaceGridEdit*>(CWnd::GetFocus()); }
    CGridHost m_host;
};

TEST_F(GridEditorsTest, StartCharactersDecideTheTextAndTheCaret)
{
    CGridCtrl grid;
    Make(grid);
    struct Case {
        UINT start;
        const wchar_t* text;
        int selStart, selEnd;
    };
    // A letter replaces the text and leaves the caret behind it. The mouse and Enter keep the text
    // with the caret at its end, 4. Backspace drops the last character at once, so R1C1 becomes
    // R1C with the caret at 3. Tab and Down select all of it, 0 to 4.
    const Case cases[] = {
        {'A', L"A", 1, 1},         {VK_LBUTTON, L"R1C1", 4, 4}, {VK_RETURN, L"R1C1", 4, 4},
        {VK_BACK, L"R1C", 3, 3},   {VK_TAB, L"R1C1", 0, 4},     {VK_DOWN, L"R1C1", 0, 4},
    };
    for (const Case& c : cases) {
        grid.SetItemText(1, 1, L"R1C1");
        grid.SetFocusCell(1, 1);
        grid.OnEditCell(1, 1, c.start);
        CInPlaceGridEdit* edit = Editor();
        ASSERT_NE(edit, nullptr) << c.start;
        EXPECT_EQ(WindowTextOf(*edit), CString(c.text)) << c.start;
        int s = -1, e = -1;
        edit->GetSel(s, e);
        EXPECT_EQ(s, c.selStart) << c.start;
        EXPECT_EQ(e, c.selEnd) << c.start;
        // Esc must bring back the full text even where the start character had already changed the
        // editor's copy, as 'A' and Backspace do.
        KvUserKey(edit->GetSafeHwnd(), VK_ESCAPE);
        CScriptedUser::Pump();
        EXPECT_EQ(grid.GetItemText(1, 1), CString(L"R1C1")) << c.start;
    }
    EXPECT_EQ(grid.GetUndoCount(), 0);
}

TEST_F(GridEditorsTest, EnterCommitsWithUndoAndEscapeRestores)
{
    CGridCtrl grid;
    Make(grid);
    grid.SetFocusCell(2, 2);
    m_host.log.clear();
    grid.OnEditCell(2, 2, 'Z');
    ASSERT_NE(Editor(), nullptr);
    KvUserKey(Editor()->GetSafeHwnd(), VK_RETURN);
    CScriptedUser::Pump();
    // Only Z is left, because the start character replaced R2C2 instead of being added to it.
    EXPECT_EQ(grid.GetItemText(2, 2), CString(L"Z"));
    EXPECT_EQ(grid.GetUndoCount(), 1);
    EXPECT_TRUE(grid.GetModified(2, 2));
    EXPECT_EQ(m_host.NotifyCodes(), (std::vector<int>{GVN_BEGINLABELEDIT, GVN_ENDLABELEDIT}));
    // Enter ends editing: no editor follows.
    EXPECT_EQ(Editor(), nullptr);

    grid.OnEditCell(2, 3, 'Q');
    ASSERT_NE(Editor(), nullptr);
    KvUserKey(Editor()->GetSafeHwnd(), VK_ESCAPE);
    CScriptedUser::Pump();
    EXPECT_EQ(grid.GetItemText(2, 3), CString(L"R2C3"));
    // The count is still the 1 from the Enter above; the edit ended by Esc added nothing.
    EXPECT_EQ(grid.GetUndoCount(), 1);
}

TEST_F(GridEditorsTest, ArrowsLeaveOnlyAKeyboardStartedEdit)
{
    CGridCtrl grid;
    Make(grid);
    // Started by the mouse: Down stays in the edit, Ctrl+Down leaves.
    grid.SetFocusCell(1, 1);
    grid.OnEditCell(1, 1, VK_LBUTTON);
    CInPlaceGridEdit* edit = Editor();
    ASSERT_NE(edit, nullptr);
    KvUserKey(edit->GetSafeHwnd(), VK_DOWN);
    CScriptedUser::Pump();
    // Comparing the pointer shows that the same editor is still open, not that a new one opened on
    // the same cell.
    EXPECT_EQ(Editor(), edit);
    // Ctrl is held just for this key. It is up again before the next Down, which must leave the
    // editor without it.
    KvUserSetKeyDown(VK_CONTROL, TRUE);
    KvUserKey(edit->GetSafeHwnd(), VK_DOWN);
    KvUserSetKeyDown(VK_CONTROL, FALSE);
    CScriptedUser::Pump();
    EXPECT_EQ(grid.GetFocusCell(), CCellID(2, 1));

    // Started by typing: Down leaves and the edit walks on to the next row.
    CInPlaceGridEdit* next = Editor();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->m_nRow, 2);
    // This editor was opened by the Down that ended the first one, not by the mouse, and that
    // start is what lets a plain arrow leave it.
    EXPECT_TRUE(next->m_bExitOnArrows);
    KvUserKey(next->GetSafeHwnd(), VK_DOWN);
    CScriptedUser::Pump();
    EXPECT_EQ(grid.GetFocusCell(), CCellID(3, 1));
    ASSERT_NE(Editor(), nullptr);
    EXPECT_EQ(Editor()->m_nRow, 3);
    KvUserKey(Editor()->GetSafeHwnd(), VK_ESCAPE);
    CScriptedUser::Pump();
}

TEST_F(GridEditorsTest, ColumnLimitAndGrowth)
{
    CGridCtrl grid;
    Make(grid);
    grid.SetColumnTextLimit(1, 10);
    // Column 1 has the limit and column 2 has none, so the same 15 letters are cut to 10 in the
    // first and kept whole in the second.
    for (int col : {1, 2}) {
        grid.OnEditCell(1, col, VK_LBUTTON);
        CInPlaceGridEdit* edit = Editor();
        ASSERT_NE(edit, nullptr);
        ASSERT_TRUE(KvUserSetText(edit->GetSafeHwnd(), L"ABCDEFGHIJKLMNO"));
        EXPECT_EQ(WindowTextOf(*edit).GetLength(), col == 1 ? 10 : 15) << col;
        KvUserKey(edit->GetSafeHwnd(), VK_ESCAPE);
        CScriptedUser::Pump();
    }

    // Typing widens the editor up to the grid's right edge, never beyond.
    grid.OnEditCell(1, 4, VK_LBUTTON);
    CInPlaceGridEdit* edit = Editor();
    ASSERT_NE(edit, nullptr);
    CRect before;
    edit->GetWindowRect(&before);
    for (int i = 0; i < 12; ++i)
        edit->SendMessage(WM_CHAR, L'W', 0);
    CRect after;
    edit->GetWindowRect(&after);
    EXPECT_GT(after.Width(), before.Width());
    for (int i = 0; i < 200; ++i)
        edit->SendMessage(WM_CHAR, L'W', 0);
    CRect client;
    grid.GetClientRect(&client);
    // m_Rect is in the grid's client coordinates and can be compared with the client edge
    // directly. The rectangles from GetWindowRect above are in screen coordinates, so only their
    // widths are used.
    EXPECT_EQ(edit->m_Rect.right, client.right);
    KvUserKey(edit->GetSafeHwnd(), VK_ESCAPE);
    CScriptedUser::Pump();
}

// The status bar with its two shared combos.
class BorrowedCombosTest : public GridEditorsTest {
protected:
    // The order matters: the combos are created on the bar and published before the grid adopts
    // them, since the adoption passes no combos of its own and the bar is the parent they must
    // return to.
    void SetUp() override
    {
        GridEditorsTest::SetUp();
        ASSERT_TRUE(m_bar.CreateTop(300, 60));
        for (CComboBoxAc* c : {&m_main, &m_sub})
            ASSERT_TRUE(c->Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWN | CBS_AUTOHSCROLL, CRect(10, 5, 110, 25),
                                  &m_bar, c == &m_main ? 1 : 2));
        m_main.AddString(L"RELAY");
        // The item data links a list entry to its sub text. The reader below knows only 7, so
        // RELAY has a pair and HISTORY, with 0, has none.
        m_main.SetItemData(0, 7);
        m_main.AddString(L"HISTORY");
        m_main.SetItemData(1, 0);
        CComboBoxAc::PublishStatusCombos(&m_main, &m_sub);
        CGridCtrl::SetSubTextReader([](DWORD_PTR data, CString& sub) {
            if (data != 7)
                return FALSE;
            sub = L"coil";
            return TRUE;
        });
        Make(m_grid);
        m_grid.SetColumnComboRole(1, 1);
        m_grid.SetColumnComboRole(2, 2);
        // Column 1024 is far beyond the grid's five columns, and role 3 is neither the main nor
        // the sub role. Neither may disturb the lookups, which must still find column 1 for the
        // main combo and column 2 for the sub combo.
        m_grid.SetColumnComboRole(1024, 1);
        m_grid.SetColumnComboRole(3, 3);
        m_grid.AdoptInputCombos(TRUE, nullptr, nullptr);
    }
    void TearDown() override
    {
        // The grid goes first, while the bar still exists to take the combos back. The bar's
        // window then takes the combo windows down with it.
        m_grid.DestroyWindow();
        m_bar.DestroyWindow();
        GridEditorsTest::TearDown();
    }
    // Opens the cell's combo, types, and ends with the key.
    void EditWithCombo(int row, int col, const wchar_t* text, UINT key)
    {
        m_grid.SetFocusCell(row, col);
        m_host.log.clear();
        m_grid.OnEditCell(row, col, VK_LBUTTON);
        CComboBoxAc& combo = col == 1 ? m_main : m_sub;
        ASSERT_TRUE(combo.IsWindowVisible());
        combo.SetWindowText(text);
        KvUserKey(combo.GetSafeHwnd(), key);
        CScriptedUser::Pump();
    }
    CGridHost m_bar;
    CComboBoxAc m_main;
    CComboBoxAc m_sub;
    CGridCtrl m_grid;
};

TEST_F(BorrowedCombosTest, AdoptingHostsBothCombosOnceAndRolesChooseThem)
{
    EXPECT_EQ(m_grid.GetFirstMainComboColumn(), 1);
    EXPECT_EQ(m_grid.GetFirstSubComboColumn(), 2);
    for (CComboBoxAc* c : {&m_main, &m_sub}) {
        EXPECT_EQ(c->GetParent(), &m_grid);
        EXPECT_EQ(c->m_nDialogHosted, 1);
        EXPECT_FALSE(c->IsWindowVisible());
        EXPECT_NE(c->GetStyle() & WS_TABSTOP, 0u);
        EXPECT_EQ(c->SetClearSelectionOnFocus(TRUE), TRUE);
    }
    // Showing the comment editor again takes them back from wherever they went.
    m_main.SetParent(&m_bar);
    m_sub.SetParent(&m_bar);
    m_grid.ReattachInputCombos();
    EXPECT_EQ(m_main.GetParent(), &m_grid);
    EXPECT_EQ(m_sub.GetParent(), &m_grid);
    // A second adoption changes the switch only.
    m_grid.AdoptInputCombos(FALSE, nullptr, nullptr);
    EXPECT_FALSE(m_grid.m_bComboCells);
    // At this point the combos are children of the grid. Had the second adoption saved their
    // parent again, the grid would be recorded as the place to return to and the bar would be
    // lost.
    EXPECT_EQ(m_grid.m_pMainComboOldParent, &m_bar);
    // With the switch off, a column that has a combo role gets the one-line editor, although the
    // combos are still hosted by the grid.
    m_grid.OnEditCell(1, 1, VK_LBUTTON);
    EXPECT_FALSE(m_main.IsWindowVisible());
    ASSERT_NE(Editor(), nullptr);
    KvUserKey(Editor()->GetSafeHwnd(), VK_ESCAPE);
    CScriptedUser::Pump();
    m_grid.AdoptInputCombos(TRUE, nullptr, nullptr);

    m_grid.SetFocusCell(1, 2);
    m_grid.OnEditCell(1, 2, VK_LBUTTON);
    EXPECT_TRUE(m_sub.IsWindowVisible());
    EXPECT_EQ(WindowTextOf(m_sub), CString(L"R1C2"));
    // The combo itself records that it is editing a cell and which row, while the grid records
    // that the sub combo is the one in use.
    EXPECT_EQ(m_sub.m_nCellEdit, 1);
    EXPECT_EQ(m_sub.m_nCellRow, 1);
    EXPECT_TRUE(m_grid.m_bSubComboEditing);
}

TEST_F(BorrowedCombosTest, CommitsRecordUndoOnlyForChangesAndAlwaysReportTheEnd)
{
    // R1C2 is what Make wrote into this cell, so the commit changes nothing: both notices are
    // sent, but no undo entry is made.
    EditWithCombo(1, 2, L"R1C2", VK_RETURN);
    EXPECT_EQ(m_grid.GetUndoCount(), 0);
    EXPECT_EQ(m_host.NotifyCodes(), (std::vector<int>{GVN_BEGINLABELEDIT, GVN_ENDLABELEDIT}));
    EXPECT_FALSE(m_sub.IsWindowVisible());

    EditWithCombo(1, 2, L"changed", VK_RETURN);
    EXPECT_EQ(m_grid.GetItemText(1, 2), CString(L"changed"));
    EXPECT_EQ(m_grid.GetUndoCount(), 1);
    EXPECT_TRUE(m_grid.GetModified(1, 2));

    // Esc puts the cell's text back before the commit.
    EditWithCombo(2, 2, L"dropped", VK_ESCAPE);
    EXPECT_EQ(m_grid.GetItemText(2, 2), CString(L"R2C2"));
    // The count stays at the 1 from the edit before, so after Esc the commit sees equal texts.
    EXPECT_EQ(m_grid.GetUndoCount(), 1);
}

TEST_F(BorrowedCombosTest, ADictionaryEntryFillsTheSubCommentOfItsRow)
{
    // Found without regard to case; its pair gives the sub text.
    EditWithCombo(3, 1, L"relay", VK_RETURN);
    EXPECT_EQ(m_grid.GetItemText(3, 1), CString(L"relay"));
    EXPECT_EQ(m_grid.GetItemText(3, 2), CString(L"coil"));
    EXPECT_TRUE(m_grid.GetModified(3, 2));
    // Two cells changed but only one entry was pushed; separate entries would need two calls of
    // Undo.
    EXPECT_EQ(m_grid.GetUndoCount(), 1);
    // One undo takes back both cells.
    ASSERT_TRUE(m_grid.Undo());
    EXPECT_EQ(m_grid.GetItemText(3, 1), CString(L"R3C1"));
    EXPECT_EQ(m_grid.GetItemText(3, 2), CString(L"R3C2"));

    // A history text has no pair; an unlisted text has none either.
    for (const wchar_t* text : {L"HISTORY", L"unlisted"}) {
        EditWithCombo(4, 1, text, VK_RETURN);
        EXPECT_EQ(m_grid.GetItemText(4, 1), CString(text));
        EXPECT_EQ(m_grid.GetItemText(4, 2), CString(L"R4C2"));
    }
}

TEST_F(BorrowedCombosTest, TabMovesOnToTheNextCellsEditor)
{
    EditWithCombo(1, 1, L"first", VK_TAB);
    EXPECT_EQ(m_grid.GetItemText(1, 1), CString(L"first"));
    EXPECT_EQ(m_grid.GetFocusCell(), CCellID(1, 2));
    // The move crosses from one combo to the other: the main combo must be hidden and the sub
    // combo shown over (1,2) by the same key.
    EXPECT_TRUE(m_sub.IsWindowVisible());
    EXPECT_TRUE(m_grid.m_bSubComboEditing);
    EXPECT_FALSE(m_main.IsWindowVisible());
}

TEST_F(BorrowedCombosTest, DestroyingTheGridGivesTheCombosBack)
{
    // The grid is destroyed with an edit open in the main combo, so giving it back must also end
    // the cell edit. Otherwise the combo would return to the bar still tied to a cell.
    m_grid.OnEditCell(1, 1, VK_LBUTTON);
    ASSERT_EQ(m_main.m_nCellEdit, 1);
    m_grid.DestroyWindow();
    for (CComboBoxAc* c : {&m_main, &m_sub}) {
        EXPECT_EQ(c->GetParent(), &m_bar);
        EXPECT_EQ(c->m_nDialogHosted, 0);
        EXPECT_EQ(c->m_nCellEdit, 0);
        EXPECT_EQ(c->GetStyle() & WS_TABSTOP, 0u);
        EXPECT_FALSE(c->IsWindowVisible());
        EXPECT_EQ(c->SetClearSelectionOnFocus(FALSE), FALSE);
        CRect r;
        c->GetWindowRect(&r);
        // The position is compared in the bar's client coordinates, the ones used to create the
        // combos at 10. The expected width is 101, one more than the 100 of the creation
        // rectangle.
        m_bar.ScreenToClient(&r);
        EXPECT_EQ(r.left, 10);
        EXPECT_EQ(r.Width(), 101);
    }
    // With no grid holding them, the static pointers must be cleared too, as they are shared by
    // all grids.
    EXPECT_EQ(CGridCtrl::s_pMainCombo, nullptr);
    EXPECT_EQ(CGridCtrl::s_pSubCombo, nullptr);
}

TEST_F(BorrowedCombosTest, AGridMadeLaterDoesNotTakeTheCombosDownWithTheFirst)
{
    {
        CGridCtrl later;  // a grid made while the combos are on loan leaves the loan alone
        EXPECT_EQ(CGridCtrl::s_pMainCombo, &m_main);
    }
    // The other grid has been both constructed and destroyed by now without adopting anything. The
    // loan must still be intact, so that this grid returns live windows to the bar.
    m_grid.DestroyWindow();
    for (CComboBoxAc* c : {&m_main, &m_sub}) {
        ASSERT_NE(c->GetSafeHwnd(), nullptr);
        EXPECT_EQ(c->GetParent(), &m_bar);
        EXPECT_EQ(c->m_nDialogHosted, 0);
    }
}

// The pages of one dialog each adopt the combos: each page's cells are
// edited in them, over that page's grid; whichever page closes first, the
// combos live on and go back to their bar with the last page.
TEST_F(BorrowedCombosTest, GridsOfOneDialogShareTheCombosWhicheverClosesFirst)
{
    // The first round closes the later grid before the fixture's own, the second does it the other
    // way round.
    for (const bool laterClosesFirst : {true, false}) {
        // The first round ends with this grid's window destroyed, so the second has to place it,
        // give it a role and adopt again. The combos are still published from SetUp.
        if (m_grid.GetSafeHwnd() == nullptr) {
            Make(m_grid);
            m_grid.SetColumnComboRole(1, 1);
            m_grid.AdoptInputCombos(TRUE, nullptr, nullptr);
        }
        auto later = std::make_unique<CGridCtrl>();
        ASSERT_TRUE(m_host.Place(*later, 400, 200, 101));
        ShapeWideCells(*later, 4, 3);
        later->SetColumnComboRole(1, 1);
        later->AdoptInputCombos(TRUE, nullptr, nullptr);
        // The first grid comes twice, so the combo has to move to the second grid and then back to
        // one that had it before. Esc ends each edit before the next grid asks for the combo.
        for (CGridCtrl* grid : {&m_grid, later.get(), &m_grid}) {
            grid->SetFocusCell(1, 1);
            grid->OnEditCell(1, 1, VK_LBUTTON);
            EXPECT_EQ(m_main.GetParent(), grid) << laterClosesFirst;
            EXPECT_TRUE(m_main.IsWindowVisible()) << laterClosesFirst;
            KvUserKey(m_main.GetSafeHwnd(), VK_ESCAPE);
            CScriptedUser::Pump();
        }
        CGridCtrl* first = laterClosesFirst ? later.get() : &m_grid;
        CGridCtrl* last = laterClosesFirst ? &m_grid : later.get();
        first->DestroyWindow();
        ASSERT_NE(m_main.GetSafeHwnd(), nullptr) << laterClosesFirst;
        EXPECT_EQ(m_main.m_nDialogHosted, 1) << "still on loan to the other page";
        // The closed grid may have been the combo's last parent or not; either way the remaining
        // grid must be able to take it and show it over its own cell.
        last->SetFocusCell(1, 1);
        last->OnEditCell(1, 1, VK_LBUTTON);
        EXPECT_EQ(m_main.GetParent(), last) << laterClosesFirst;
        KvUserKey(m_main.GetSafeHwnd(), VK_ESCAPE);
        CScriptedUser::Pump();
        last->DestroyWindow();
        ASSERT_NE(m_main.GetSafeHwnd(), nullptr) << laterClosesFirst;
        EXPECT_EQ(m_main.GetParent(), &m_bar) << laterClosesFirst;
        // The mark stays at 1 through the first close and falls to 0 only here, with the last
        // adopter gone.
        EXPECT_EQ(m_main.m_nDialogHosted, 0) << laterClosesFirst;
        EXPECT_EQ(CGridCtrl::s_pMainCombo, nullptr) << laterClosesFirst;
    }
}

class ListEditorTest : public GridEditorsTest {
protected:
    // Creates the list's window as a child of the grid, since the grid object holds the editor but
    // the test supplies its window. The size is empty because the grid places the list over a cell
    // on opening. It is hidden at once, so a visible list later means that the grid opened it. The
    // id matters: the table mode tests get different results for 1324 and 100.
    void MakeWithList(CGridCtrl2& grid, UINT id)
    {
        Make(grid, 6, 8);
        ASSERT_TRUE(grid.m_pListEditor->Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, CRect(0, 0, 0, 0), &grid, id));
        grid.m_pListEditor->ShowWindow(SW_HIDE);
    }
    // Copies the entries in list order. The vector is emptied first, so one vector can serve
    // several rounds.
    static void Items(CComboBox& c, std::vector<CString>& out)
    {
        out.clear();
        for (int i = 0; i < c.GetCount(); ++i) {
            CString s;
            c.GetLBText(i, s);
            out.push_back(s);
        }
    }
};

TEST_F(ListEditorTest, ComboColumnsOfferTheirChoicesAndCommitAsUndoableChanges)
{
    CGridCtrl2 grid;
    MakeWithList(grid, 100);
    grid.m_bComboColumns = TRUE;
    grid.SetItemText(1, 4, L"Alphabet");
    grid.SetItemText(1, 6, L"Yes");
    CGridComb& list = *grid.m_pListEditor;

    struct Case {
        int col;
        const wchar_t* first;
        const wchar_t* second;
        int selected;
    };
    std::vector<CString> items;
    // The selected index follows from the cell's text: Alphabet and Yes are both second, index 1.
    // Column 5 has -1 for no list, and its two texts are not used.
    for (const Case& c : {Case{4, L"Number", L"Alphabet", 1}, Case{6, L"No", L"Yes", 1}, Case{5, L"No", L"Yes", -1}}) {
        grid.SetFocusCell(1, c.col);
        grid.OnEditCell(1, c.col, VK_LBUTTON);
        if (c.selected < 0) {
            // Any other column gets the one-line editor.
            EXPECT_FALSE(list.IsWindowVisible());
            ASSERT_NE(Editor(), nullptr);
            KvUserKey(Editor()->GetSafeHwnd(), VK_ESCAPE);
            CScriptedUser::Pump();
            continue;
        }
        EXPECT_TRUE(list.IsWindowVisible()) << c.col;
        Items(list, items);
        ASSERT_EQ(static_cast<int>(items.size()), 2);
        EXPECT_EQ(items[0], CString(c.first));
        EXPECT_EQ(items[1], CString(c.second));
        EXPECT_EQ(list.GetCurSel(), c.selected);
        EXPECT_EQ(list.m_nRow, 1);
        EXPECT_EQ(list.m_nCol, c.col);
        // Entry 0 differs from the selected entry 1, so leaving the list commits a real change
        // that has to be recorded.
        list.SetCurSel(0);
        grid.SetFocus();  // leaving the list commits it
        CScriptedUser::Pump();
        EXPECT_FALSE(list.IsWindowVisible());
        EXPECT_FALSE(list.m_bActive);
        EXPECT_EQ(grid.GetItemText(1, c.col), CString(c.first));
        EXPECT_TRUE(grid.GetModified(1, c.col)) << c.col;
    }
    // One entry each for columns 4 and 6; column 5 was ended by Esc. Undo takes back the latest,
    // so column 6 returns to Yes.
    EXPECT_EQ(grid.GetUndoCount(), 2);
    ASSERT_TRUE(grid.Undo());
    EXPECT_EQ(grid.GetItemText(1, 6), CString(L"Yes"));
}

TEST_F(ListEditorTest, TextOriginRowInTableMode)
{
    CGridCtrl2 grid;
    MakeWithList(grid, 1324);
    grid.m_bTableMode = TRUE;
    grid.m_pListEditor->m_bTextOrigin = TRUE;
    grid.SetItemText(1, 3, L"R/C");
    grid.SetFocusCell(1, 3);
    grid.OnEditCell(1, 3, VK_LBUTTON);
    CGridComb& list = *grid.m_pListEditor;
    ASSERT_TRUE(list.IsWindowVisible());
    std::vector<CString> items;
    Items(list, items);
    // The first letter runs through L, C, R while the second goes from B to C to T, so an entry's
    // index is 3 times the second plus the first. R/C is 3 * 1 + 2 = 5, the selection expected
    // below for the text in the cell.
    const wchar_t* origins[] = {L"L/B", L"C/B", L"R/B", L"L/C", L"C/C", L"R/C", L"L/T", L"C/T", L"R/T"};
    ASSERT_EQ(static_cast<int>(items.size()), 9);
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(items[i], CString(origins[i]));
    EXPECT_EQ(list.GetCurSel(), 5);

    // Opening another row's editor first commits the open list.
    list.SetCurSel(8);
    // Row 3 of the same column gets the one-line editor, so the list belongs to the row as well as
    // the column. Entry 8, R/T, must be in the first cell as soon as this call returns, without
    // waiting for the focus change to be pumped.
    grid.OnEditCell(3, 3, VK_LBUTTON);
    EXPECT_EQ(grid.GetItemText(1, 3), CString(L"R/T"));
    EXPECT_FALSE(list.m_bActive);
    ASSERT_NE(Editor(), nullptr);
    KvUserKey(Editor()->GetSafeHwnd(), VK_ESCAPE);
    CScriptedUser::Pump();
}

TEST_F(ListEditorTest, TabFromColumnFourReopensTheListOverColumnFive)
{
    CGridCtrl2 grid;
    MakeWithList(grid, 100);
    grid.m_bComboColumns = TRUE;
    grid.SetItemText(2, 4, L"Number");
    grid.SetItemText(2, 5, L"Yes");
    grid.SetFocusCell(2, 4);
    grid.OnEditCell(2, 4, VK_LBUTTON);
    CGridComb& list = *grid.m_pListEditor;
    ASSERT_TRUE(list.IsWindowVisible());
    list.SetCurSel(1);

    // Tab goes to the grid while the list is open. The grid has to commit column 4 first, then
    // refill the same list for column 5 and select Yes from that cell's text. Opened directly,
    // column 5 gets the one-line editor; only this move puts the list there.
    grid.SendMessage(WM_KEYDOWN, VK_TAB, 0);
    EXPECT_EQ(grid.GetItemText(2, 4), CString(L"Alphabet"));
    EXPECT_EQ(grid.GetFocusCell(), CCellID(2, 5));
    ASSERT_TRUE(list.IsWindowVisible());
    EXPECT_TRUE(list.m_bActive);
    EXPECT_EQ(list.m_nRow, 2);
    EXPECT_EQ(list.m_nCol, 5);
    std::vector<CString> items;
    Items(list, items);
    EXPECT_EQ(items, (std::vector<CString>{L"No", L"Yes"}));
    EXPECT_EQ(list.GetCurSel(), 1);
    CRect cell;
    ASSERT_TRUE(grid.GetCellRect(2, 5, &cell));
    CRect at;
    list.GetWindowRect(&at);
    // GetWindowRect gives screen coordinates and GetCellRect the grid's own, so one must be
    // converted before they are compared. Only the corner and the width have to match the cell;
    // the height is not checked.
    grid.ScreenToClient(&at);
    EXPECT_EQ(at.TopLeft(), cell.TopLeft());
    EXPECT_EQ(at.Width(), cell.Width());

    // From column 5 the list is only committed; Shift+Tab never reopens it.
    list.SetCurSel(0);
    grid.SendMessage(WM_KEYDOWN, VK_TAB, 0);
    EXPECT_EQ(grid.GetItemText(2, 5), CString(L"No"));
    EXPECT_FALSE(list.m_bActive);
    EXPECT_FALSE(list.IsWindowVisible());
    grid.SetFocusCell(2, 4);
    grid.OnEditCell(2, 4, VK_LBUTTON);
    ASSERT_TRUE(list.m_bActive);
    KvUserSetKeyDown(VK_SHIFT, TRUE);
    grid.SendMessage(WM_KEYDOWN, VK_TAB, 0);
    KvUserSetKeyDown(VK_SHIFT, FALSE);
    // The list is still on column 4, so the backward move did not carry it over to column 5.
    EXPECT_EQ(list.m_nCol, 4);
}

TEST_F(ListEditorTest, TheTableListReportsEachChoiceToTheParent)
{
    // The two rounds differ only in the id of the list's window, and only 1324 makes the grid
    // report choices.
    for (const UINT id : {1324u, 100u}) {
        SCOPED_TRACE(id);
        CGridCtrl2 grid;
        MakeWithList(grid, id);
        grid.m_bTableMode = TRUE;
        grid.m_pListEditor->m_bTextOrigin = TRUE;
        grid.SetFocusCell(1, 3);
        grid.OnEditCell(1, 3, VK_LBUTTON);
        CGridComb& list = *grid.m_pListEditor;
        ASSERT_TRUE(list.IsWindowVisible());
        m_host.log.clear();
        // SetCurSel would not do here, because it changes the selection without the notice a
        // user's choice sends. The log is cleared after opening, so just these two choices can be
        // counted.
        ASSERT_TRUE(KvUserSelect(list.GetSafeHwnd(), 4));
        ASSERT_TRUE(KvUserSelect(list.GetSafeHwnd(), 7));
        std::vector<std::pair<WPARAM, LPARAM>> reports;
        for (const GridHostMessage& m : m_host.log)
            if (m.message == GRID2_LIST_CHANGED)
                reports.emplace_back(m.wParam, m.lParam);
        // Each report carries the row in wParam and the column in lParam, not the chosen entry.
        // Choosing 4 and then 7 therefore gives two equal pairs, (1, 3).
        if (id == 1324)
            EXPECT_EQ(reports, (std::vector<std::pair<WPARAM, LPARAM>>{{1, 3}, {1, 3}}));
        else
            EXPECT_TRUE(reports.empty());
        // Leaving the list ends its edit before the grid is destroyed, so the next round starts
        // with no list open.
        grid.SetFocus();
        CScriptedUser::Pump();
        grid.DestroyWindow();
    }
}

}  // namespace
