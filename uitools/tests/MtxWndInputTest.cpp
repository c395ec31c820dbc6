// Keys, typing, the one-cell editor, row selection, column resizing and
// scrolling of the cell matrix.
#include <gtest/gtest.h>

#include "MtxHost.h"
#include "platform/gdi/Font.h"
#include "platform/win/ClientDC.h"

#include <functional>
#include <vector>

namespace {

using Cell = std::pair<int, int>;

// The row comes first and the column second, as in the Cell literals the tests compare with. While
// rows are selected the pair is (0, 0), which stands for no active cell.
Cell Current(CMtxWnd& m) { return {m.GetCurrentRow(), m.GetCurrentCol()}; }

TEST(MtxWndInput, KeysMoveTheActiveCellPastHiddenColumnsAndWrap)
{
    struct Case {
        const char* name;
        Cell from;
        UINT key;
        UINT held;  // MK_CONTROL, MK_SHIFT
        // Columns given width 0 before the key is sent, which is how these tests hide a column.
        std::vector<int> hidden;
        bool wrap;
        // Where the key has no effect this equals `from`, and the check of the remembered previous
        // cell is then skipped.
        Cell to;
    } cases[] = {
        {"right wraps to the next row", {3, 4}, VK_RIGHT, 0, {}, true, {4, 1}},
        {"tab wraps too", {3, 4}, VK_TAB, 0, {}, true, {4, 1}},
        {"no wrap past the last cell", {9, 4}, VK_RIGHT, 0, {}, true, {9, 4}},
        {"no wrap without the setting", {3, 4}, VK_RIGHT, 0, {}, false, {3, 4}},
        {"right skips a hidden column", {2, 2}, VK_RIGHT, 0, {3}, true, {2, 4}},
        {"right stays before hidden last columns", {2, 2}, VK_RIGHT, 0, {3, 4}, true, {2, 2}},
        {"left skips a hidden column", {2, 4}, VK_LEFT, 0, {3}, true, {2, 2}},
        {"backspace moves left", {2, 3}, VK_BACK, 0, {}, true, {2, 2}},
        {"shift tab moves left", {2, 3}, VK_TAB, MK_SHIFT, {}, true, {2, 2}},
        {"left over a hidden first column comes back", {2, 2}, VK_LEFT, 0, {1}, true, {2, 2}},
        {"left stops in column 1", {2, 1}, VK_LEFT, 0, {}, true, {2, 1}},
        {"up", {3, 3}, VK_UP, 0, {}, true, {2, 3}},
        {"up stops in row 1", {1, 3}, VK_UP, 0, {}, true, {1, 3}},
        {"down", {3, 3}, VK_DOWN, 0, {}, true, {4, 3}},
        {"down stops in the last row", {9, 3}, VK_DOWN, 0, {}, true, {9, 3}},
        {"home", {5, 3}, VK_HOME, 0, {}, true, {5, 1}},
        {"home skips a hidden first column", {5, 3}, VK_HOME, 0, {1}, true, {5, 2}},
        {"ctrl home", {5, 3}, VK_HOME, MK_CONTROL, {}, true, {1, 3}},
        {"end", {5, 2}, VK_END, 0, {}, true, {5, 4}},
        {"end stops on the last shown column", {5, 1}, VK_END, 0, {4}, true, {5, 3}},
        {"ctrl end", {5, 3}, VK_END, MK_CONTROL, {}, true, {9, 3}},
        {"space passes by", {5, 3}, VK_SPACE, 0, {}, true, {5, 3}},
        {"delete passes by", {5, 3}, VK_DELETE, 0, {}, true, {5, 3}},
    };
    for (const Case& c : cases) {
        // Row 0 and column 0 are headers, so the body runs from (1, 1) to (9, 4). Right from (3,
        // 4) can therefore wrap to (4, 1), while from (9, 4) there is no next row to go to.
        MtxHost host(10, 5);
        CTestMtx& m = host.m();
        for (int col : c.hidden)
            m.SetCellWidth(col, 0);
        m.m_bWrapRight = c.wrap;
        // SetCurrent files the cell active until now, (1, 1) after creation, as the previous one.
        // After a key from (3, 4) the previous cell reads (3, 4) only if the key's own move
        // recorded it.
        m.SetCurrent(c.from.first, c.from.second);
        // The held keys are a state and not messages, so they have to be set before the key
        // arrives. The state belongs to no host and would leak into the next case if it were not
        // cleared afterwards.
        host.HoldKeys(c.held);
        host.Key(c.key);
        host.HoldKeys(0);
        EXPECT_EQ(Current(m), c.to) << c.name;
        // A key that moves nothing leaves the previous cell as SetCurrent set it, so comparing it
        // with `from` would fail for the cases that stay put.
        if (Current(m) != c.from) {
            EXPECT_EQ(m.GetRowEx(), c.from.first) << c.name;
            EXPECT_EQ(m.GetColEx(), c.from.second) << c.name;
        }
        EXPECT_FALSE(host.Editing()) << c.name;
    }
}

TEST(MtxWndInput, PageKeysMoveByThePageAndScrollTheBody)
{
    // Room for about five body rows.
    MtxHost probe(2, 2);
    // The cell height comes from the font and is known only once a matrix has been created. The
    // small probe supplies it so that the real host can be sized in rows: the header plus five and
    // a half more.
    const int h = probe.m().GetCellHeight();
    MtxHost host(30, 4, 400, 6 * h + h / 2);
    CTestMtx& m = host.m();
    const int page = m.Scroll().m_nVPage;
    // The rows expected below are built from the page, so its range is asserted first. With a page
    // of 4 to 7, both 1 + page and 29 - page lie well inside rows 1 to 29, and the later steps
    // down end at row 10 at the most.
    ASSERT_GE(page, 4);
    ASSERT_LT(page, 8);
    host.Key(VK_NEXT);
    // A new matrix starts with (1, 1) active, so a page of 6 would lead to row 7.
    EXPECT_EQ(Current(m), Cell(1 + page, 1));
    EXPECT_GT(m.GetVScrollPos(), 0);
    host.HoldKeys(MK_CONTROL);
    host.Key(VK_END);
    host.HoldKeys(0);
    EXPECT_EQ(Current(m), Cell(29, 1));
    host.Key(VK_NEXT);
    EXPECT_EQ(Current(m), Cell(29, 1)) << "already in the last row";
    host.Key(VK_PRIOR);
    // Page Up counts from the active row and not from the top of the view: with a page of 6 it
    // goes from 29 to 23.
    EXPECT_EQ(Current(m), Cell(29 - page, 1));
    host.HoldKeys(MK_CONTROL);
    host.Key(VK_HOME);
    host.HoldKeys(0);
    EXPECT_EQ(Current(m), Cell(1, 1));
    EXPECT_EQ(m.GetVScrollPos(), 0);
    // Down at the bottom of the view scrolls one row, and the mark goes along.
    for (int i = 0; i < page + 2; ++i)
        host.Key(VK_DOWN);
    // Ctrl+Home left row 1 active, and page + 2 steps down from there end in row page + 3, just
    // beyond what the unscrolled view holds.
    EXPECT_EQ(Current(m), Cell(page + 3, 1));
    EXPECT_GT(m.GetVScrollPos(), 0);
    CRect client;
    m.GetClientRect(&client);
    EXPECT_LE(m.Active().bottom, client.bottom) << "the active cell stays in view";
    // The header fills band 0 and body row r is shown in band r - VPos. Row 9 with a scroll
    // position of 4 would have its top at five cell heights.
    EXPECT_EQ(m.Active().top, m.GetCellHeight() * (page + 3 - m.GetVScrollPos()));
}

TEST(MtxWndInput, ALetterKeyOpensTheEditorWithItsCapital)
{
    // The keys are virtual key codes sent without Shift, so 'A' is the A key itself. In the cases
    // that open nothing the hidden editor has to be empty as well.
    struct Case {
        UINT key;
        bool readOnly;
        bool opens;
        const wchar_t* text;
    } cases[] = {
        {'A', false, true, L"A"},
        {'7', false, true, L"7"},
        {'A', true, false, L""},
        {0x6D, false, true, L""},  // the pad's minus types no letter
        {VK_F5, false, false, L""},
        {VK_INSERT, false, false, L""},
        {28, false, false, L""},
        {240, false, false, L""},
        {0xA0, false, false, L""},  // left Shift
        {0xA3, false, false, L""},  // right Ctrl
    };
    for (const Case& c : cases) {
        MtxHost host(5, 4);
        CTestMtx& m = host.m();
        // The old text makes two things visible: opening the editor does not load or change it,
        // and ending the edit replaces it, even by an empty text in the case of the pad's minus.
        m.SetCellText(1, 1, L"old");
        m.m_bReadOnly = c.readOnly;
        host.Key(c.key);
        EXPECT_EQ(host.Editing(), c.opens) << c.key;
        EXPECT_EQ(host.EditText(), c.text) << c.key;
        EXPECT_EQ(host.Text(1, 1), L"old") << "nothing stored before the edit ends";
        if (c.opens) {
            // Return sent as a character stores the text and closes the editor. Enter as a key
            // message, tested further down, opens the editor again on the next cell.
            host.edit().SendMessage(WM_CHAR, VK_RETURN, 1);
            EXPECT_FALSE(host.Editing());
            EXPECT_EQ(host.Text(1, 1), c.text) << "the typed text replaces the old one";
        }
    }
}

TEST(MtxWndInput, CharactersSentToTheMatrixGoOnToTheEditor)
{
    MtxHost host(5, 4);
    CTestMtx& m = host.m();
    // The first character opens the editor and is kept as its first letter. The minus at the end
    // leaves no trace, so four characters sent give the three of "1.5".
    for (wchar_t ch : {L'1', L'.', L'5', L'-'})
        m.SendMessage(WM_CHAR, ch, 1);
    EXPECT_TRUE(host.Editing());
    EXPECT_EQ(host.EditText(), L"1.5");
    EXPECT_TRUE(m.m_bEdited);
}

TEST(MtxWndInput, EnterInTheEditorStoresAndMovesAsTheOwnerChose)
{
    struct Case {
        // 0 stays on the cell, 1 goes one column to the right and 2 one row down. The value -1
        // goes down just as 2 does.
        int enterMove;
        Cell next;
    } cases[] = {{0, {2, 2}}, {1, {2, 3}}, {2, {3, 2}}, {-1, {3, 2}}};
    for (const Case& c : cases) {
        MtxHost host(6, 5);
        CTestMtx& m = host.m();
        m.m_nEnterMove = c.enterMove;
        // The text is put in before the edit so that the reopened editor can be seen to load the
        // cell it moved to. For 0 that is the edited cell itself, whose "next" is then overwritten
        // by "typed".
        m.SetCellText(c.next.first, c.next.second, L"next");
        m.SetCurrent(2, 2);
        host.Key(VK_RETURN);
        // The next lines work on an open editor, so the case is given up here if Enter on the
        // matrix did not open it.
        ASSERT_TRUE(host.Editing());
        host.edit().SetWindowText(L"typed");
        // The editor's own Enter, as the message pump hands it over.
        MSG msg{host.edit().m_hWnd, WM_KEYDOWN, VK_RETURN, 1, 0, {0, 0}};
        // TRUE means the message was used up before dispatch, so the store, the move and the
        // reopening have all taken place when the call returns.
        EXPECT_TRUE(AfxPreTranslateMessage(&msg));
        EXPECT_EQ(host.Text(2, 2), L"typed") << c.enterMove;
        EXPECT_EQ(Current(m), c.next) << c.enterMove;
        EXPECT_TRUE(host.Editing()) << "open again on the next cell";
        // After staying in (2, 2) the editor loads what it has just stored, elsewhere it loads the
        // text the target cell had before.
        const std::wstring expect = c.next == Cell(2, 2) ? L"typed" : L"next";
        EXPECT_EQ(host.EditText(), expect) << c.enterMove;
    }
}

TEST(MtxWndInput, EscapeDropsTheEditAndArrowsLeaveOnlyAtTheEnds)
{
    MtxHost host(6, 5);
    CTestMtx& m = host.m();
    m.SetCellText(2, 2, L"keep");
    m.SetCurrent(2, 2);
    host.Key(VK_RETURN);
    host.edit().SetWindowText(L"changed");
    MSG esc{host.edit().m_hWnd, WM_KEYDOWN, VK_ESCAPE, 1, 0, {0, 0}};
    EXPECT_TRUE(AfxPreTranslateMessage(&esc));
    EXPECT_FALSE(host.Editing());
    EXPECT_EQ(host.Text(2, 2), L"keep");
    EXPECT_EQ(host.EditText(), L"");
    // With the editor hidden the focus must be back on the matrix, otherwise the next keys would
    // go to a window nobody sees.
    EXPECT_EQ(CWnd::GetFocus(), &m);

    host.Key(VK_RETURN);
    host.edit().SetWindowText(L"abc");
    // An empty selection at 1 puts the caret between "a" and "b", so Left still has a letter to
    // pass and must not leave the cell.
    host.edit().SetSel(1, 1);
    host.edit().SendMessage(WM_KEYDOWN, VK_LEFT, 1);
    EXPECT_EQ(Current(m), Cell(2, 2)) << "the caret moves inside the text";
    // Position 3 is the end of "abc". Right has nothing left to pass there, so it ends the edit,
    // stores the text and goes on to column 3.
    host.edit().SetSel(3, 3);
    host.edit().SendMessage(WM_KEYDOWN, VK_RIGHT, 1);
    EXPECT_EQ(Current(m), Cell(2, 3)) << "at the end the edit is stored and the next cell opens";
    EXPECT_EQ(host.Text(2, 2), L"abc");
    EXPECT_TRUE(host.Editing());
    // Down leaves the cell (2, 3) for the row below. The arrows are sent straight to the editor's
    // window, while Escape and Tab are handed over ahead of dispatch as the pump does it.
    host.edit().SendMessage(WM_KEYDOWN, VK_DOWN, 1);
    EXPECT_EQ(Current(m), Cell(3, 3));
    MSG tab{host.edit().m_hWnd, WM_KEYDOWN, VK_TAB, 1, 0, {0, 0}};
    EXPECT_TRUE(AfxPreTranslateMessage(&tab));
    EXPECT_EQ(Current(m), Cell(3, 4));
}

TEST(MtxWndInput, KeysForTheMatrixAreNotTurnedIntoCharacters)
{
    MtxHost host(6, 5);
    CTestMtx& m = host.m();
    MSG down{m.m_hWnd, WM_KEYDOWN, VK_DOWN, 1, 0, {0, 0}};
    // A TRUE answer ends the message for the pump, which then neither translates nor dispatches
    // it. The move from (1, 1) to (2, 1) must therefore have been made inside this call.
    EXPECT_TRUE(AfxPreTranslateMessage(&down));
    EXPECT_EQ(Current(m), Cell(2, 1));
}

TEST(MtxWndInput, HeaderColumnClicksSelectRowsWithCtrlAndShift)
{
    MtxHost host(10, 4);
    CTestMtx& m = host.m();
    m.m_bRowSelect = TRUE;
    CScriptedMouse mouse(&m);
    // The marks are read straight from the matrix's array, indexed by row number with 1 for a
    // selected row. Row 0 is the column header and is left out.
    auto selected = [&] {
        std::vector<int> rows;
        for (int r = 1; r < 10; ++r)
            if (m.m_pRowSel[static_cast<size_t>(r)] == 1)
                rows.push_back(r);
        return rows;
    };
    // The keys held here travel with the mouse input, apart from the keyboard state of
    // host.HoldKeys. They are released after each click so that the next plain click starts a new
    // selection.
    auto click = [&](int row, UINT keys) {
        mouse.HoldKeys(keys);
        mouse.Click(host.CellPoint(row, 0));
        mouse.HoldKeys(0);
    };
    click(3, 0);
    EXPECT_EQ(selected(), std::vector<int>({3}));
    EXPECT_EQ(m.GetCurrentRow(), 0) << "a selection replaces the active cell";
    // Shift fills the gap between the selected row 3 and the clicked row 7, and both ends belong
    // to the selection.
    click(7, MK_SHIFT);
    EXPECT_EQ(selected(), std::vector<int>({3, 4, 5, 6, 7}));
    // Ctrl toggles the one row it hits, which here takes row 5 out and leaves a hole.
    click(5, MK_CONTROL);
    EXPECT_EQ(selected(), std::vector<int>({3, 4, 6, 7}));
    // The click lies above the selection, so rows 1 and 2 are added up to row 3. The hole at row 5
    // stays open, which gives the six rows counted next.
    click(1, MK_SHIFT);
    EXPECT_EQ(selected(), std::vector<int>({1, 2, 3, 4, 6, 7})) << "up to the first selected row below";
    EXPECT_EQ(m.GetSelectedRowNum(), 6);
    EXPECT_EQ(m.GetSelectedTopRow(), 1);

    // Keys wait while rows are selected.
    host.Key(VK_DOWN);
    host.Key('A');
    EXPECT_EQ(Current(m), Cell(0, 0));
    EXPECT_FALSE(host.Editing());

    click(8, 0);
    EXPECT_EQ(selected(), std::vector<int>({8}));
    CRect client;
    m.GetClientRect(&client);
    // Ten rows end at ten cell heights, so five pixels further down there is no row, although the
    // point is still within the width of the header column.
    mouse.Click(CPoint(5, 10 * m.GetCellHeight() + 5));
    EXPECT_TRUE(selected().empty()) << "below the last row nothing is selected";

    click(4, 0);
    mouse.Click(host.CellPoint(6, 2));
    EXPECT_TRUE(selected().empty());
    EXPECT_EQ(Current(m), Cell(6, 2));
    EXPECT_TRUE(host.Editing()) << "a click on a cell opens the editor";

    // A row is selected and a saved position is set by hand. LineEraseAfterWork has to drop the
    // selection and make the saved cell (5, 3) the active one again.
    click(2, 0);
    m.m_nSavedRow = 5;
    m.m_nSavedCol = 3;
    m.LineEraseAfterWork();
    EXPECT_TRUE(selected().empty());
    EXPECT_EQ(Current(m), Cell(5, 3));
}

TEST(MtxWndInput, DraggingAColumnEdgeResizesAndPastTheLeftEdgeHidesIt)
{
    MtxHost host(5, 5);
    CTestMtx& m = host.m();
    const int w0 = m.GetCellWidth(0), w = m.GetCellWidth();
    const int edge2 = w0 + 2 * w;  // right edge of column 2
    // An edge can be gripped from three pixels on either side, and the fourth misses it. The
    // answer is the column whose right edge it is, or -1, and column 0 can be gripped too.
    EXPECT_EQ(m.IsSplitLine(edge2 + 3, 5), 2);
    EXPECT_EQ(m.IsSplitLine(edge2 - 3, 5), 2);
    EXPECT_EQ(m.IsSplitLine(edge2 + 4, 5), -1);
    EXPECT_EQ(m.IsSplitLine(w0, 5), 0);
    EXPECT_EQ(m.IsSplitLine(edge2, m.GetCellHeight() + 1), -1) << "only in the header row";
    // The left border of the window is not the right edge of a column, so a point near it grips
    // nothing.
    EXPECT_EQ(m.IsSplitLine(2, 5), -1);

    CScriptedMouse mouse(&m);
    mouse.Drag(CPoint(edge2, 5), CPoint(edge2 + 20, 5));
    EXPECT_EQ(m.GetCellWidth(2), w + 20);
    EXPECT_FALSE(m.IsResizing());
    // Column 2 now ends at edge2 + 20 and begins at w0 + w. Letting go 15 pixels left of its
    // beginning would give a width of -15, which has to end up as 0.
    mouse.Drag(CPoint(edge2 + 20, 5), CPoint(w0 + w - 15, 5));
    EXPECT_EQ(m.GetCellWidth(2), 0) << "dragged left of the column's left edge";
    EXPECT_EQ(CWnd::GetCapture(), nullptr);

    m.SetCurrent(3, 1);
    host.Key(VK_RIGHT);
    EXPECT_EQ(Current(m), Cell(3, 3)) << "the hidden column is skipped";
    // Column 2 takes no room any more, so the point five pixels behind column 1 already belongs to
    // column 3.
    EXPECT_EQ(m.GetCol(CPoint(w0 + w + 5, 20)), 3);
}

TEST(MtxWndInput, PointsMapToRowsAndColumnsWithBoundariesGoingUpAndLeft)
{
    MtxHost host(6, 5);
    CTestMtx& m = host.m();
    const int w0 = m.GetCellWidth(0), w = m.GetCellWidth(), h = m.GetCellHeight();
    // A boundary pixel belongs to the cell above or to the left: x = w0 is still column 0 and w0 +
    // 1 is column 1. Points below the last row or right of the last column give -1 for that
    // direction only.
    struct Case {
        int x, y, row, col;
    } cases[] = {
        {0, 0, 0, 0},          {w0, h, 0, 0},           {w0 + 1, h + 1, 1, 1},
        {w0 + w, 2 * h, 1, 1}, {w0 + w + 1, 2 * h + 1, 2, 2}, {5, 6 * h + 1, -1, 0},
        {w0 + 4 * w + 1, 5, 0, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(m.GetRow(CPoint(c.x, c.y)), c.row) << c.x << "," << c.y;
        EXPECT_EQ(m.GetCol(CPoint(c.x, c.y)), c.col) << c.x << "," << c.y;
    }
    m.SendMessage(WM_HSCROLL, SB_LINERIGHT, 0);
    m.SendMessage(WM_VSCROLL, SB_LINEDOWN, 0);
    EXPECT_EQ(m.GetVScrollPos(), 0) << "every row fits: a step down does nothing";
    ASSERT_EQ(m.GetHScrollPos(), 1);
    EXPECT_EQ(m.GetCol(CPoint(w0 + 1, 5)), 2) << "with a scrolled body the columns start at HPos + 1";
}

TEST(MtxWndInput, ScrollBarsCountTheColumnsAndRowsThatFit)
{
    MtxHost probe(2, 2);
    const int w = probe.m().GetCellWidth(), h = probe.m().GetCellHeight();
    // Column 0 and 2.5 more columns wide, the header and 3.5 rows high.
    MtxHost host(12, 9, w * 7 / 2, h * 9 / 2);
    CTestMtx& m = host.m();
    CScrollData& s = m.Scroll();
    EXPECT_EQ(s.m_nHPage, 4) << "3 columns reach the right edge, plus one";
    EXPECT_EQ(s.m_nVPage, 4) << "4 rows reach the bottom edge";
    // GetScrollInfo reads the size and the mask from the structure, so both have to be filled in
    // before the call. SIF_ALL asks for the range and the page together.
    SCROLLINFO si{sizeof(SCROLLINFO), SIF_ALL, 0, 0, 0, 0, 0};
    m.GetScrollInfo(SB_HORZ, &si);
    // The horizontal range ends at the number of columns, 9, while the vertical one ends at rows -
    // 2, here 10 for 12 rows.
    EXPECT_EQ(si.nMax, 9);
    EXPECT_EQ(si.nPage, 4u);
    m.GetScrollInfo(SB_VERT, &si);
    EXPECT_EQ(si.nMax, 10);
    EXPECT_EQ(si.nPage, 4u);
    EXPECT_TRUE(m.GetStyle() & WS_VSCROLL) << "the rows are higher than the window";
    EXPECT_FALSE(m.GetStyle() & WS_HSCROLL) << "shown only once scrolled";
    m.HScrollChk();
    EXPECT_TRUE(m.GetStyle() & WS_HSCROLL) << "the columns are wider than the window";

    // The steps run on one window, each from where the last one stopped: 1 plus a page of 4 is 5,
    // and the next page would give 9 but is held at 7. The bottom position 7 equals 10 - 4 + 1,
    // the furthest a bar with this range and page can go.
    struct Step {
        UINT bar, code, pos;
        int hpos, vpos;
    } steps[] = {
        {WM_HSCROLL, SB_LINERIGHT, 0, 1, 0},
        {WM_HSCROLL, SB_PAGERIGHT, 0, 5, 0},
        {WM_HSCROLL, SB_PAGERIGHT, 0, 7, 0},  // never past columns - 2
        {WM_HSCROLL, SB_LEFT, 0, 0, 0},
        {WM_HSCROLL, SB_THUMBTRACK, 3, 3, 0},
        {WM_HSCROLL, SB_ENDSCROLL, 0, 3, 0},
        {WM_VSCROLL, SB_LINEDOWN, 0, 3, 1},
        {WM_VSCROLL, SB_BOTTOM, 0, 3, 7},
        {WM_VSCROLL, SB_LINEUP, 0, 3, 6},
        {WM_VSCROLL, SB_TOP, 0, 3, 0},
    };
    for (const Step& st : steps) {
        // The code goes into the low word and the position into the high word. Both positions are
        // checked after each step, so a bar that moved the other direction as well would be
        // noticed.
        m.SendMessage(st.bar, MAKEWPARAM(st.code, st.pos), 0);
        EXPECT_EQ(m.GetHScrollPos(), st.hpos) << st.bar << " " << st.code;
        EXPECT_EQ(m.GetVScrollPos(), st.vpos) << st.bar << " " << st.code;
    }
}

TEST(MtxWndInput, ScrollingMovesTheMarkWithTheBodyAndStoresAnOpenEdit)
{
    MtxHost probe(2, 2);
    const int w = probe.m().GetCellWidth(), h = probe.m().GetCellHeight();
    MtxHost host(12, 9, w * 7 / 2, h * 9 / 2);
    CTestMtx& m = host.m();
    m.SetCurrent(2, 3);
    const CRect before = m.Active();
    host.Key(VK_RETURN);
    host.edit().SetWindowText(L"kept");
    m.SendMessage(WM_HSCROLL, SB_LINERIGHT, 0);
    EXPECT_FALSE(host.Editing());
    EXPECT_EQ(host.Text(2, 3), L"kept");
    // Scrolling by one column takes column 1 out of view, so the mark moves left by that column's
    // width and keeps its height and size.
    EXPECT_EQ(m.Active(), CRect(before.left - w, before.top, before.right - w, before.bottom));
    m.SendMessage(WM_VSCROLL, SB_LINEDOWN, 0);
    EXPECT_EQ(m.Active().top, before.top - h);
    EXPECT_EQ(m.GetRow(CPoint(5, h + 1)), 2) << "the first band below the header is row VPos + 1";
    EXPECT_EQ(m.GetRow(CPoint(5, h)), 0);
}

}  // namespace

namespace {

TEST(MtxWndInput, TheEditorWidensForLongTextsAndStoresAtMost255Characters)
{
    MtxHost host(6, 5);
    CTestMtx& m = host.m();
    m.SetCurrent(2, 2);
    host.Key(VK_RETURN);
    ASSERT_TRUE(host.Editing());
    CRect before;
    host.edit().GetWindowRect(&before);
    EXPECT_EQ(before.Width(), m.GetCellWidth(2) - 2) << "the editor lies over the cell";
    // The letters are sent one by one because the widening has to happen while typing. Setting the
    // whole text at once would not test that.
    for (int i = 0; i < 30; ++i)
        host.edit().SendMessage(WM_CHAR, L'W', 1);
    EXPECT_EQ(host.EditText(), std::wstring(30, L'W'));
    EXPECT_TRUE(m.m_bEdited);

    // The expected width is measured on the editor's own device with the font of the cell. The
    // former font is selected back before the device context goes away.
    CClientDC dc(&host.edit());
    CFont* old = dc.SelectObject(m.GetCellFont(2, 2));
    const int width = dc.GetTextExtent(CString(std::wstring(30, L'W').c_str())).cx;
    dc.SelectObject(old);
    CRect after;
    host.edit().GetWindowRect(&after);
    EXPECT_EQ(after.Width(), width + 14);
    EXPECT_EQ(after.left, before.left) << "widened in place";
    EXPECT_EQ(host.edit().m_nCharWidth, width / 30);

    // 300 characters are put into the editor without typing. The cut to 255 is looked for in the
    // cell after Return.
    host.edit().SetWindowText(std::wstring(300, L'x').c_str());
    host.edit().SendMessage(WM_CHAR, VK_RETURN, 1);
    EXPECT_EQ(host.Text(2, 2), std::wstring(255, L'x'));
}

}  // namespace
