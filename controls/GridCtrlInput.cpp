// Mouse, keyboard, selection and scrolling of the grids.
#include "controls/GridCtrlBase.h"

#include "platform/gdi/DC.h"
#include "platform/gdi/Gdi.h"
#include "platform/win/ClientDC.h"
#include "platform/win/CmdUI.h"
#include "platform/win/WaitCursor.h"
#include "platform/win/WinApi.h"

#include <algorithm>
#include <vector>

namespace {
// Turns mouse, wheel and key messages into selection, focus, resizing, editing and scrolling,
// steered by one shared state, m_nMouseMode. Hovering or pressing picks the mode, moves act on it,
// and the release finishes the action and returns it to MOUSE_NOTHING. Selections run from
// m_cellSelectionStart to the current cell through OnSelecting, which reads the mode, so callers
// set that first. While a press is selecting, a timer keeps the selection growing beyond the
// window's edge by sending arrow keys to OnKeyDown. Presses and releases are reported to the owner
// window.
constexpr UINT_PTR kAutoScrollTimer = 513;

bool KeyHeld(int vk)
{
    // The high bit tells whether the key is down; the low bit is just its toggle state.
    return (::GetKeyState(vk) & 0x8000) != 0;
}
}  // namespace

// ---- selection ----

void CGridCtrlBase::OnSelecting(const CCellID& currentCell)
{
    if (!m_bEnableSelection)
        return;
    // Modes that select nothing, such as sizing or dragging, fall through to the default and leave
    // the selection alone.
    switch (m_nMouseMode) {
    case MOUSE_SELECT_ALL:
        SelectAllCells();
        break;
    case MOUSE_SELECT_COL:
        SelectColumns(currentCell);
        break;
    case MOUSE_SELECT_ROW:
        SelectRows(currentCell);
        break;
    case MOUSE_SELECT_CELLS:
        SelectCells(currentCell);
        break;
    default:
        break;
    }
}

void CGridCtrlBase::SelectAllCells()
{
    SetSelectedRange(m_nFixedRows, m_nFixedCols, m_nRows - 1, m_nCols - 1);
}

void CGridCtrlBase::SelectColumns(CCellID currentCell)
{
    if (!IsValid(currentCell) || currentCell.col < m_nFixedCols)
        return;
    // The pointer may be on either side of the anchor: from column 5 back to column 2 the range is
    // still 2 to 5.
    SetSelectedRange(m_nFixedRows, std::min(m_cellSelectionStart.col, currentCell.col), m_nRows - 1,
                     std::max(m_cellSelectionStart.col, currentCell.col));
}

void CGridCtrlBase::SelectRows(CCellID currentCell)
{
    if (!IsValid(currentCell) || currentCell.row < m_nFixedRows)
        return;
    // With single-row selection the anchor is ignored, so a drag or Shift moves the one selected
    // row instead of extending it.
    if (m_bListMode && m_bSingleRowSelection)
        SetSelectedRange(currentCell.row, m_nFixedCols, currentCell.row, m_nCols - 1);
    else
        SetSelectedRange(std::min(m_cellSelectionStart.row, currentCell.row), m_nFixedCols,
                         std::max(m_cellSelectionStart.row, currentCell.row), m_nCols - 1);
}

void CGridCtrlBase::SelectCells(CCellID currentCell)
{
    if (!IsValid(currentCell) || currentCell.row < m_nFixedRows || currentCell.col < m_nFixedCols)
        return;
    SetSelectedRange(std::min(m_cellSelectionStart.row, currentCell.row),
                     std::min(m_cellSelectionStart.col, currentCell.col),
                     std::max(m_cellSelectionStart.row, currentCell.row),
                     std::max(m_cellSelectionStart.col, currentCell.col));
}

void CGridCtrlBase::OnEditSelectAll()
{
    SelectAllCells();
}

void CGridCtrlBase::OnFixedColumnClick(CCellID& cell)
{
    if (!IsValid(cell))
        return;
    // A cell that lies in the fixed rows as well is the corner, which selects everything.
    m_nMouseMode = cell.row < m_nFixedRows ? MOUSE_SELECT_ALL : MOUSE_SELECT_ROW;
    OnSelecting(cell);
}

void CGridCtrlBase::OnFixedRowClick(CCellID& cell)
{
    if (!IsValid(cell))
        return;
    if (!m_bListMode) {
        m_nMouseMode = cell.col < m_nFixedCols ? MOUSE_SELECT_ALL : MOUSE_SELECT_COL;
        OnSelecting(cell);
        return;
    }
    if (!m_bSortOnClick)
        return;
    CWaitCursor wait;
    // A second click on the sorted column turns the order round; another column starts ascending.
    if (cell.col == m_nSortColumn) {
        m_bAscending = !m_bAscending;
    } else {
        m_bAscending = TRUE;
        m_nSortColumn = cell.col;
    }
    SortTextItems(m_nSortColumn, m_bAscending);
    Invalidate();
}

// ---- mouse ----

void CGridCtrlBase::InvertStrip(CPoint at, bool vertical)
{
    if (GetSafeHwnd() == nullptr)
        return;
    CClientDC dc(this);
    CRect client;
    GetClientRect(&client);
    CRect strip = vertical ? CRect(at.x, client.top, at.x + 2, client.bottom)
                           : CRect(client.left, at.y, client.right, at.y + 2);
    dc.InvertRect(&strip);
}

void CGridCtrlBase::OnLButtonDown(UINT nFlags, CPoint point)
{
    BeforeLeftPress();
    m_ptClickDown = point;
    m_cellClickDown = GetCellFromPoint(point);
    if (!IsValid(m_cellClickDown))
        return;
    if (SendsLeftPressNotice() && m_cellClickDown.row != 0) {
        if (CWnd* pOwner = GetOwnerWnd(); pOwner != nullptr && pOwner->GetSafeHwnd() != nullptr)
            pOwner->SendMessage(GRID_LEFT_PRESS, static_cast<WPARAM>(m_cellClickDown.row),
                                reinterpret_cast<LPARAM>(&point));
    }
    // With Shift the selection grows from the cell that had the focus before this press.
    m_cellSelectionStart = (nFlags & MK_SHIFT) ? m_idCurrentCell : m_cellClickDown;
    // Read before SetFocus, which would make it true for every press.
    const bool hadFocus = GetFocus() == this;
    SetFocus();
    // A press on the current cell may become an edit; OnLButtonUp opens the editor. The return
    // comes before the capture and the timer, which an edit does not need.
    if (m_cellClickDown == m_idCurrentCell) {
        m_nMouseMode = MOUSE_PREPARE_EDIT;
        return;
    }
    if (m_nMouseMode != MOUSE_OVER_COL_DIVIDE && m_nMouseMode != MOUSE_OVER_ROW_DIVIDE) {
        SetFocusCell(-1, -1);
        // A press on a heading puts the focus on the nearest cell outside the fixed rows and
        // columns: with one of each, a press at (0, 3) gives (1, 3).
        SetFocusCell(std::max(m_cellClickDown.row, m_nFixedRows), std::max(m_cellClickDown.col, m_nFixedCols));
    }
    // Dragging needs a grid that already had the focus and a cell already selected, so the press
    // that activates the grid does not start a drag.
    if (m_bAllowDragAndDrop && hadFocus && (GetItemState(m_cellClickDown.row, m_cellClickDown.col) & GVIS_SELECTED)) {
        m_nMouseMode = MOUSE_PREPARE_DRAG;
        return;
    }
    SetCapture();
    // Normally a mouse move has set the divider mode; this covers a press that had no move before
    // it.
    if (m_nMouseMode == MOUSE_NOTHING) {
        if (m_bAllowColumnResize && IsOnColumnResizeEdge(point)) {
            ::SetCursor(::LoadCursor(nullptr, IDC_SIZEWE));
            m_nMouseMode = MOUSE_OVER_COL_DIVIDE;
        } else if (m_bAllowRowResize && IsOnRowResizeEdge(point)) {
            ::SetCursor(::LoadCursor(nullptr, IDC_SIZENS));
            m_nMouseMode = MOUSE_OVER_ROW_DIVIDE;
        }
    }
    CRect client;
    GetClientRect(&client);
    if (m_nMouseMode == MOUSE_OVER_COL_DIVIDE) {
        m_nMouseMode = MOUSE_SIZING_COL;
        CPoint start;
        if (!GetCellOrigin(0, m_cellClickDown.col, &start))
            return;
        InvertStrip(point, true);
        // A divider can be grabbed from both sides. Just right of it the pointer is already in the
        // next column, so the one before is meant: with a margin of 3 and column 4 starting at x
        // 200, a press at 202 resizes column 3.
        if (point.x - start.x <= m_nResizeMargin) {
            m_cellClickDown.col--;
            if (!GetCellOrigin(0, m_cellClickDown.col, &start))
                return;
        }
        // The pointer is held to the right of the column's own left edge, so the drag cannot pass
        // it. ClipCursor takes screen coordinates; OnLButtonUp lifts the limit.
        CRect clip(start.x, client.top, client.right, client.bottom);
        ClientToScreen(&clip);
        ::ClipCursor(&clip);
    } else if (m_nMouseMode == MOUSE_OVER_ROW_DIVIDE) {
        m_nMouseMode = MOUSE_SIZING_ROW;
        CPoint start;
        if (!GetCellOrigin(m_cellClickDown, &start))
            return;
        InvertStrip(point, false);
        if (point.y - start.y <= m_nResizeMargin) {
            m_cellClickDown.row--;
            if (!GetCellOrigin(m_cellClickDown.row, 0, &start))
                return;
        }
        CRect clip(client.left, start.y, client.right, client.bottom);
        ClientToScreen(&clip);
        ::ClipCursor(&clip);
    } else {
        // With Ctrl the cells selected so far are remembered in m_mapPrevSelected; without it the
        // map stays empty.
        m_mapPrevSelected.RemoveAll();
        if (nFlags & MK_CONTROL) {
            POSITION pos = m_mapSelected.GetStartPosition();
            while (pos != nullptr) {
                DWORD key = 0;
                CCellID cell;
                m_mapSelected.GetNextAssoc(pos, key, cell);
                m_mapPrevSelected.SetAt(key, cell);
            }
        }
        // The row is tested first, so the corner cell goes to OnFixedRowClick.
        if (m_cellClickDown.row < m_nFixedRows) {
            OnFixedRowClick(m_cellClickDown);
        } else if (m_cellClickDown.col < m_nFixedCols) {
            OnFixedColumnClick(m_cellClickDown);
        } else {
            m_nMouseMode = m_bListMode ? MOUSE_SELECT_ROW : MOUSE_SELECT_CELLS;
            OnSelecting(m_cellClickDown);
        }
        // OnMouseMove drops points outside the client area, so from there on OnTimer has to
        // continue the selection.
        m_nTimerID = SetTimer(kAutoScrollTimer, static_cast<UINT>(m_nTimerInterval));
    }
    // The next move inverts the strip at this point again to erase it.
    m_ptLastMouse = point;
}

void CGridCtrlBase::OnMouseMove(UINT nFlags, CPoint point)
{
    CRect rect;
    GetClientRect(&rect);
    if (m_nMouseMode != MOUSE_DRAGGING && !rect.PtInRect(point))
        return;
    // With the button up a move just looks for dividers. The mode it leaves behind is what
    // OnLButtonDown, OnLButtonDblClk and OnSetCursor go by.
    if (!(nFlags & MK_LBUTTON) || m_nMouseMode == MOUSE_NOTHING) {
        int wanted = MOUSE_NOTHING;
        LPCWSTR cursor = IDC_ARROW;
        if (m_bAllowColumnResize && IsOnColumnResizeEdge(point)) {
            wanted = MOUSE_OVER_COL_DIVIDE;
            cursor = IDC_SIZEWE;
        } else if (m_bAllowRowResize && IsOnRowResizeEdge(point)) {
            wanted = MOUSE_OVER_ROW_DIVIDE;
            cursor = IDC_SIZENS;
        }
        // The cursor is loaded when the mode changes, not at each move.
        if (wanted != m_nMouseMode) {
            ::SetCursor(::LoadCursor(nullptr, cursor));
            m_nMouseMode = wanted;
        }
        if (m_nMouseMode == MOUSE_NOTHING && m_bTitleTips)
            ShowTitleTip(point);
        m_ptLastMouse = point;
        return;
    }
    if (!IsValid(m_cellClickDown)) {
        m_ptLastMouse = point;
        return;
    }
    switch (m_nMouseMode) {
    case MOUSE_SELECT_COL:
    case MOUSE_SELECT_ROW:
    case MOUSE_SELECT_CELLS: {
        const CCellID idCurrentCell = GetCellFromPoint(point);
        if (!IsValid(idCurrentCell))
            return;
        if (idCurrentCell != m_idCurrentCell) {
            OnSelecting(idCurrentCell);
            // The selection may follow the pointer over the headings, but the focus stays among
            // the other cells.
            if (idCurrentCell.row >= m_nFixedRows && idCurrentCell.col >= m_nFixedCols)
                SetFocusCell(idCurrentCell);
        }
        break;
    }
    case MOUSE_SIZING_ROW:
        // The first call erases the old line, the second draws the new one.
        InvertStrip(m_ptLastMouse, false);
        InvertStrip(point, false);
        break;
    case MOUSE_SIZING_COL:
        InvertStrip(m_ptLastMouse, true);
        InvertStrip(point, true);
        break;
    // The first move after the press starts the drag; without one OnLButtonUp treats the press as
    // a plain click.
    case MOUSE_PREPARE_DRAG:
        OnBeginDrag();
        break;
    default:
        break;
    }
    m_ptLastMouse = point;
}

void CGridCtrlBase::OnLButtonUp(UINT nFlags, CPoint point)
{
    CWnd::OnLButtonUp(nFlags, point);
    ::ClipCursor(nullptr);
    // A press that prepared an edit or a drag took neither capture nor timer, so there is nothing
    // to end for it.
    if (GetCapture() == this) {
        ReleaseCapture();
        KillTimer(m_nTimerID);
        m_nTimerID = 0;
    }
    switch (m_nMouseMode) {
    case MOUSE_PREPARE_EDIT:
        OnEditCell(m_idCurrentCell.row, m_idCurrentCell.col, VK_LBUTTON);
        break;
    case MOUSE_PREPARE_DRAG:
        // A click on a selected cell that never became a drag clears the selection.
        ResetSelection();
        break;
    case MOUSE_SIZING_COL: {
        InvertStrip(m_ptLastMouse, true);
        CPoint start;
        // A release at the very point of the press resizes nothing. Otherwise the size is measured
        // from the cell's origin: a column starting at x 120 and released at 200 becomes 80 wide.
        if (point != m_ptClickDown && GetCellOrigin(m_cellClickDown, &start)) {
            const int width = DraggedColumnWidth(m_cellClickDown.col, point.x - start.x);
            SetColumnWidth(m_cellClickDown.col, width);
            UpdateScrollBars();
            Invalidate();
        }
        break;
    }
    case MOUSE_SIZING_ROW: {
        InvertStrip(m_ptLastMouse, false);
        CPoint start;
        if (point != m_ptClickDown && GetCellOrigin(m_cellClickDown, &start)) {
            const int height = DraggedRowHeight(m_cellClickDown.row, point.y - start.y);
            SetRowHeight(m_cellClickDown.row, height);
            UpdateScrollBars();
            Invalidate();
        }
        break;
    }
    default:
        break;
    }
    // Reset after the switch, which still needs the mode to know what the release ends.
    m_nMouseMode = MOUSE_NOTHING;
    ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
    // The owner gets a command with the grid's id and notification code 0, the form of a button
    // click. It is posted, so the owner handles it after this method has returned.
    if (IsValid(m_cellClickDown)) {
        if (CWnd* pOwner = GetOwnerWnd(); pOwner != nullptr && pOwner->GetSafeHwnd() != nullptr)
            pOwner->PostMessage(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), 0), reinterpret_cast<LPARAM>(m_hWnd));
    }
}

int CGridCtrlBase::DraggedColumnWidth(int, int width)
{
    // A width of 0 or less becomes 8, so the column keeps a part that can be grabbed again.
    return width < 1 ? 8 : width;
}

int CGridCtrlBase::DraggedRowHeight(int, int height)
{
    return height;
}

void CGridCtrlBase::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    if (m_nMouseMode == MOUSE_OVER_COL_DIVIDE) {
        CCellID cell = GetCellFromPoint(point);
        CPoint start;
        if (!GetCellOrigin(0, cell.col, &start))
            return;
        // The same rule as for a press: just right of the divider the column before it is meant.
        if (point.x - start.x <= m_nResizeMargin)
            cell.col--;
        AutoSizeColumn(cell.col);
        Invalidate();
    } else if (m_nMouseMode == MOUSE_OVER_ROW_DIVIDE) {
        CCellID cell = GetCellFromPoint(point);
        CPoint start;
        if (!GetCellOrigin(cell.row, 0, &start))
            return;
        if (point.y - start.y <= m_nResizeMargin)
            cell.row--;
        AutoSizeRow(cell.row);
        Invalidate();
    } else if (m_nMouseMode == MOUSE_NOTHING) {
        // m_cellClickDown is still the cell of the first click. On a heading it fails this test,
        // and in list mode a double click there can edit the row's fixed cell.
        if (IsValid(m_cellClickDown) && m_cellClickDown.row >= m_nFixedRows && m_cellClickDown.col >= m_nFixedCols) {
            OnEditCell(m_idCurrentCell.row, m_idCurrentCell.col, VK_LBUTTON);
        } else if (m_bListMode) {
            const CCellID cell = GetCellFromPoint(point);
            if (!IsValid(cell))
                return;
            if (cell.row >= m_nFixedRows && cell.col < m_nFixedCols)
                OnEditCell(cell.row, cell.col, VK_LBUTTON);
        }
    }
    CWnd::OnLButtonDblClk(nFlags, point);
}

void CGridCtrlBase::OnRButtonDown(UINT nFlags, CPoint point)
{
    CCellID cell = GetCellFromPoint(point);
    if (!IsValid(cell))
        return;
    BeforeRightPress(cell, nFlags);
    CWnd* pOwner = GetOwnerWnd();
    if (pOwner != nullptr && pOwner->GetSafeHwnd() != nullptr) {
        const LPARAM lp = reinterpret_cast<LPARAM>(&point);
        // A press on a row heading, a column heading or an inner cell has its own message; the
        // corner at (0, 0) sends none. The point goes by address, so it is valid just while the
        // message is being handled.
        if (cell.col == 0 && cell.row != 0)
            pOwner->SendMessage(GRID_RIGHT_PRESS_ROW, static_cast<WPARAM>(cell.row), lp);
        else if (cell.row == 0 && cell.col != 0)
            pOwner->SendMessage(GRID_RIGHT_PRESS_COL, static_cast<WPARAM>(cell.col), lp);
        else if (cell.row != 0 && cell.col != 0)
            pOwner->SendMessage(GRID_RIGHT_PRESS_CELL, MAKEWPARAM(cell.row, cell.col), lp);
    }
    CWnd::OnRButtonDown(nFlags, point);
}

void CGridCtrlBase::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent != kAutoScrollTimer)
        return;
    CPoint pt;
    // The timer message carries no usable pointer position here, so the present one is asked for.
    if (!::GetCursorPos(&pt))
        return;
    ScreenToClient(&pt);
    CRect rect;
    GetClientRect(&rect);
    const int nFixedRowHeight = GetFixedRowHeight();
    const int nFixedColWidth = GetFixedColumnWidth();
    CPoint p = pt;
    if (pt.y > rect.bottom) {
        // The key moves the focus and scrolls. OnKeyDown leaves the selection alone while a mouse
        // mode is set, so OnSelecting extends it below, using a point pulled back to the grid's
        // edge.
        SendMessage(WM_KEYDOWN, VK_DOWN, 0);
        p.x = std::clamp(p.x, static_cast<LONG>(rect.left), static_cast<LONG>(rect.right));
        p.y = rect.bottom;
        OnSelecting(GetCellFromPoint(p));
    } else if (pt.y < nFixedRowHeight) {
        SendMessage(WM_KEYDOWN, VK_UP, 0);
        p.x = std::clamp(p.x, static_cast<LONG>(rect.left), static_cast<LONG>(rect.right));
        // One pixel below the fixed rows, so that the point hits a scrolled cell and not a
        // heading.
        p.y = nFixedRowHeight + 1;
        OnSelecting(GetCellFromPoint(p));
    }
    // Both directions are handled in one tick, so a pointer beyond a corner scrolls diagonally.
    p = pt;
    if (pt.x > rect.right) {
        SendMessage(WM_KEYDOWN, VK_RIGHT, 0);
        p.y = std::clamp(p.y, static_cast<LONG>(rect.top), static_cast<LONG>(rect.bottom));
        p.x = rect.right;
        OnSelecting(GetCellFromPoint(p));
    } else if (pt.x < nFixedColWidth) {
        SendMessage(WM_KEYDOWN, VK_LEFT, 0);
        p.y = std::clamp(p.y, static_cast<LONG>(rect.top), static_cast<LONG>(rect.bottom));
        p.x = nFixedColWidth + 1;
        OnSelecting(GetCellFromPoint(p));
    }
}

BOOL CGridCtrlBase::OnMouseWheel(UINT nFlags, short zDelta, CPoint pt)
{
    // -1 is the Windows setting for scrolling a page at a time; 120 is one notch of the wheel.
    if (m_nWheelLines == -1) {
        const int pages = zDelta / 120;
        for (int i = 0; i < std::abs(pages); ++i)
            PostMessage(WM_VSCROLL, pages > 0 ? SB_PAGEUP : SB_PAGEDOWN, 0);
    } else {
        // Multiplied before dividing, so part of a notch can still count: with 3 lines a delta of
        // 40 gives 1. A delta of -240 gives -6, six lines down.
        const int lines = m_nWheelLines * zDelta / 120;
        for (int i = 0; i < std::abs(lines); ++i)
            PostMessage(WM_VSCROLL, lines > 0 ? SB_LINEUP : SB_LINEDOWN, 0);
    }
    return CWnd::OnMouseWheel(nFlags, zDelta, pt);
}

BOOL CGridCtrlBase::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
{
    if (nHitTest != HTCLIENT)
        return CWnd::OnSetCursor(pWnd, nHitTest, message);
    switch (m_nMouseMode) {
    case MOUSE_OVER_ROW_DIVIDE:
        ::SetCursor(::LoadCursor(nullptr, IDC_SIZENS));
        break;
    case MOUSE_OVER_COL_DIVIDE:
        ::SetCursor(::LoadCursor(nullptr, IDC_SIZEWE));
        break;
    case MOUSE_DRAGGING:
        break;
    default:
        ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
        break;
    }
    // TRUE ends the handling, so the default does not put its own cursor back.
    return TRUE;
}

void CGridCtrlBase::OnCaptureChanged(CWnd* pWnd)
{
    if (pWnd != this) {
        // OnLButtonUp stops the timer if the grid still has the capture; when another window takes
        // it, the timer has to stop here.
        if (m_nTimerID != 0)
            KillTimer(m_nTimerID);
        m_nTimerID = 0;
        if (m_nMouseMode == MOUSE_DRAGGING)
            m_nMouseMode = MOUSE_NOTHING;
    }
}

void CGridCtrlBase::OnSysColorChange()
{
    CWnd::OnSysColorChange();
    const COLORREF windowText = ::GetSysColor(COLOR_WINDOWTEXT);
    const COLORREF window = ::GetSysColor(COLOR_WINDOW);
    const COLORREF shadow = ::GetSysColor(COLOR_3DSHADOW);
    const COLORREF face = ::GetSysColor(COLOR_3DFACE);
    // Only colours nobody has set follow the system.
    if (m_crTextColour == m_crWindowText)
        m_crTextColour = windowText;
    if (m_crTextBkColour == m_crWindow)
        m_crTextBkColour = window;
    if (m_crBkColour == m_cr3DShadow)
        m_crBkColour = shadow;
    if (m_crFixedTextColour == m_crWindowText)
        m_crFixedTextColour = windowText;
    if (m_crFixedBkColour == m_cr3DFace)
        m_crFixedBkColour = face;
    // The remembered system colours are replaced last, because the tests above compare against the
    // old ones.
    m_crWindowText = windowText;
    m_crWindow = window;
    m_cr3DFace = face;
    m_cr3DShadow = shadow;
}

UINT CGridCtrlBase::OnGetDlgCode()
{
    UINT nCode = DLGC_WANTARROWS | DLGC_WANTCHARS;
    // In a dialog Tab would otherwise go to the next control. With Ctrl held it is left to the
    // dialog.
    if (m_bHandleTabKey && !KeyHeld(VK_CONTROL))
        nCode |= DLGC_WANTTAB;
    return nCode;
}

// ---- keys ----

void CGridCtrlBase::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    if (!IsValid(m_idCurrentCell)) {
        CWnd::OnKeyDown(nChar, nRepCnt, nFlags);
        return;
    }
    CCellID next = m_idCurrentCell;
    BOOL bChangeLine = FALSE;
    const bool shift = KeyHeld(VK_SHIFT);
    // The second switch runs as well: Ctrl with an arrow still moves, and Ctrl with a letter goes
    // on to the base class.
    if (KeyHeld(VK_CONTROL)) {
        switch (nChar) {
        case 'A':
            OnEditSelectAll();
            break;
        case 'Y':
            Redo();
            break;
        case 'Z':
            Undo();
            break;
        default:
            OnControlKey(nChar);
            break;
        }
    }
    switch (nChar) {
    case VK_TAB:
        BeforeTabKey();
        // Tab runs through the cells row by row: with 5 columns, one of them fixed, (3, 4) is
        // followed by (4, 1), and Shift+Tab goes back the same way. At the very end or start the
        // key goes to the base class and next stays put.
        if (!shift) {
            if (next.col < m_nCols - 1) {
                next.col++;
            } else if (next.row < m_nRows - 1) {
                next.col = m_nFixedCols;
                next.row++;
                bChangeLine = TRUE;
            } else {
                CWnd::OnKeyDown(nChar, nRepCnt, nFlags);
            }
        } else {
            if (next.col > m_nFixedCols) {
                next.col--;
            } else if (next.row > m_nFixedRows) {
                next.col = m_nCols - 1;
                next.row--;
                bChangeLine = TRUE;
            } else {
                CWnd::OnKeyDown(nChar, nRepCnt, nFlags);
            }
        }
        break;
    case VK_DOWN:
        if (next.row < m_nRows - 1)
            next.row++;
        break;
    case VK_UP:
        if (next.row > m_nFixedRows)
            next.row--;
        break;
    case VK_RIGHT:
        if (next.col < m_nCols - 1)
            next.col++;
        break;
    case VK_LEFT:
        if (next.col > m_nFixedCols)
            next.col--;
        break;
    case VK_NEXT: {
        // The page is scrolled first and the cell then moves by as many rows: if the top row goes
        // from 10 to 25, row 12 becomes 27, at most the last row. If nothing scrolled, the cell
        // goes straight to the last row.
        const CCellID oldTopLeft = GetTopLeftScrolledCell();
        SendMessage(WM_VSCROLL, SB_PAGEDOWN, 0);
        const CCellID newTopLeft = GetTopLeftScrolledCell();
        const int increment = newTopLeft.row - oldTopLeft.row;
        if (increment != 0)
            next.row = std::min(next.row + increment, m_nRows - 1);
        else
            next.row = m_nRows - 1;
        break;
    }
    case VK_PRIOR: {
        const CCellID oldTopLeft = GetTopLeftScrolledCell();
        SendMessage(WM_VSCROLL, SB_PAGEUP, 0);
        const CCellID newTopLeft = GetTopLeftScrolledCell();
        const int increment = newTopLeft.row - oldTopLeft.row;
        // The increment is negative here. From row 12 a step of -15 would give -3, so the first
        // row below the fixed ones is taken.
        if (increment == 0 || next.row + increment < m_nFixedRows)
            next.row = m_nFixedRows;
        else
            next.row += increment;
        break;
    }
    case VK_HOME:
        SendMessage(WM_VSCROLL, SB_TOP, 0);
        next.row = m_nFixedRows;
        break;
    case VK_END:
        SendMessage(WM_VSCROLL, SB_BOTTOM, 0);
        next.row = m_nRows - 1;
        break;
    case VK_DELETE:
        OnDeleteKey();
        break;
    case VK_INSERT:
        break;
    default:
        CWnd::OnKeyDown(nChar, nRepCnt, nFlags);
        break;
    }
    // Called even when the cell stays the same, before the early return.
    AfterKeyMove(nChar, shift);
    if (next == m_idCurrentCell)
        return;
    // Skipped during a mouse selection, whose mode and anchor must survive the keys that OnTimer
    // sends.
    if (m_nMouseMode == MOUSE_NOTHING) {
        m_mapPrevSelected.RemoveAll();
        m_nMouseMode = m_bListMode ? MOUSE_SELECT_ROW : MOUSE_SELECT_CELLS;
        // Shift keeps the anchor and extends the selection, except with Tab, where it means going
        // backwards.
        if (!shift || nChar == VK_TAB)
            m_cellSelectionStart = next;
        OnSelecting(next);
        // The mode was borrowed for OnSelecting; left set, it would make later keys skip the
        // selection and OnChar refuse to edit.
        m_nMouseMode = MOUSE_NOTHING;
    }
    SetFocusCell(next);
    if (IsCellVisible(next))
        return;
    EnsureVisible(next);
    switch (nChar) {
    case VK_RIGHT:
        SendMessage(WM_HSCROLL, SB_LINERIGHT, 0);
        break;
    case VK_LEFT:
        SendMessage(WM_HSCROLL, SB_LINELEFT, 0);
        break;
    case VK_DOWN:
        SendMessage(WM_VSCROLL, SB_LINEDOWN, 0);
        break;
    case VK_UP:
        SendMessage(WM_VSCROLL, SB_LINEUP, 0);
        break;
    case VK_TAB:
        if (!shift) {
            // Moving to the next row starts at its first column, so the view goes back to the left
            // end; the backward case below goes to the right end.
            if (bChangeLine) {
                SendMessage(WM_VSCROLL, SB_LINEDOWN, 0);
                SetScrollPos32(SB_HORZ, 0);
            } else {
                SendMessage(WM_HSCROLL, SB_LINERIGHT, 0);
            }
        } else {
            if (bChangeLine) {
                SendMessage(WM_VSCROLL, SB_LINEUP, 0);
                SetScrollPos32(SB_HORZ, m_nHScrollMax);
            } else {
                SendMessage(WM_HSCROLL, SB_LINELEFT, 0);
            }
        }
        break;
    default:
        break;
    }
    Invalidate();
}

void CGridCtrlBase::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    // A typed character opens the editor and is passed along to it. Ctrl combinations are commands
    // handled in OnKeyDown, and a Tab the grid handles has already moved the cell.
    if (!KeyHeld(VK_CONTROL) && m_nMouseMode == MOUSE_NOTHING && !(nChar == VK_TAB && m_bHandleTabKey))
        OnEditCell(m_idCurrentCell.row, m_idCurrentCell.col, nChar);
    CWnd::OnChar(nChar, nRepCnt, nFlags);
}

void CGridCtrlBase::OnSelectAllCommand()
{
    OnEditSelectAll();
}

void CGridCtrlBase::OnUpdateEditSelectAll(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_bEnableSelection);
}
