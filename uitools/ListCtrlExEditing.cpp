// In-place editing and the clicks of the report list.
#include "uitools/ListCtrlEx.h"

#include "platform/core/WideCrt.h"
#include "platform/win/WinApi.h"
#include "uitools/ListCtrlExEdit.h"

namespace {

// Runs in-place editing for a report list through a single child edit laid over one cell. A click
// in the selected row, or Enter, opens it; StartEditText fills it, and EndEdit stores its text in
// the cell and destroys it. The per-column limits in m_EditLimit also decide which columns can be
// edited, 0 meaning not at all. m_pEdit is null while no edit is open, and the edit itself
// remembers which cell it covers. The parent hears about begin and end through WM_COMMAND ids,
// where 0 means no message.
void PostCommand(CWnd* to, UINT id)
{
    if (to != nullptr && id != 0)
        to->PostMessage(WM_COMMAND, id, 0);
}

}  // namespace

void CListCtrlEx::EditColLimitText(int col, WORD limit)
{
    if (col >= 0 && col < kMaxCols)
        m_EditLimit[col] = limit;
}

void CListCtrlEx::EnableEditColOnlyNum(int col, BOOL only)
{
    if (col >= 0 && col < kMaxCols)
        m_EditOnlyNum[col] = only ? 1 : 0;
}

// Screen position is worked out from the top row, assuming equal row heights. With top row 3 at y
// 20 and height 18, row 5 starts at (5 - 3) * 18 + 20 = 56. An empty list or a column the list
// lacks gives an empty rectangle, which BeginEdit takes as a refusal.
CRect CListCtrlEx::GetEditRect(int row, int col)
{
    if (col < 0 || col >= GetCols() || GetItemCount() == 0)
        return CRect(0, 0, 0, 0);
    CRect first;
    GetItemRect(0, &first, LVIR_BOUNDS);
    const int height = first.Height();
    const int top = GetTopIndex();
    POINT pos{};
    GetItemPosition(top, &pos);
    const int y = (row - top) * height + pos.y;
    // The left edge of item 0 moves with horizontal scrolling, so the sum of widths needs no
    // separate scroll offset.
    int x = first.left;
    for (int c = 0; c < col; ++c)
        x += GetColumnWidth(c);
    return CRect(x, y, x + GetColumnWidth(col), y + height);
}

// Walks the right edges of the columns, each edge still belonging to the column on its left. With
// widths 50 and 80 starting at 0, x 50 gives column 0, x 51 column 1 and x 131 gives -1.
int CListCtrlEx::ColumnFromX(int x)
{
    int left = 0;
    if (GetItemCount() > 0) {
        CRect first;
        GetItemRect(0, &first, LVIR_BOUNDS);
        left = first.left;
    }
    const int cols = GetCols();
    for (int c = 0; c < cols; ++c) {
        left += GetColumnWidth(c);
        if (x <= left)
            return c;
    }
    return -1;
}

void CListCtrlEx::OpenEdit(int row, int col, const CRect& rect)
{
    m_pEdit = new CListCtrlExEdit;
    if (!m_pEdit->Create(m_dwInputStyle | WS_CHILD | WS_VISIBLE | WS_BORDER, rect, this, 0)) {
        // A failed creation leaves m_pEdit null, which is what the callers test before they touch
        // the edit.
        delete m_pEdit;
        m_pEdit = nullptr;
        return;
    }
    m_pEdit->m_nRow = row;
    m_pEdit->m_nCol = col;
    SetEditColumn(col);
}

// Shared by a new edit and one moved to another cell. Needs an existing edit window and a column
// below kMaxCols, since it indexes the per-column array unchecked.
void CListCtrlEx::SetEditColumn(int col)
{
    m_pEdit->m_nCol = col;
    CFont* font = GetColFont(col);
    if (font->GetSafeHandle() != nullptr)
        m_pEdit->SetFont(font);
    m_pEdit->m_bOnlyNum = m_EditOnlyNum[col] != 0;
    // Digits need no input method; a column that takes any text gets it back.
    const HWND hwnd = m_pEdit->GetSafeHwnd();
    if (m_pEdit->m_bOnlyNum) {
        // Going from one digits-only column to another returns null here, as the context is
        // already detached; the test keeps the saved one from being overwritten.
        if (const HIMC old = ::ImmAssociateContext(hwnd, nullptr))
            m_pEdit->m_hDetachedIme = old;
    } else if (m_pEdit->m_hDetachedIme != nullptr) {
        ::ImmAssociateContext(hwnd, m_pEdit->m_hDetachedIme);
        m_pEdit->m_hDetachedIme = nullptr;
    }
}

void CListCtrlEx::BeginEdit(int row, int col)
{
    const CRect rect = GetEditRect(row, col);
    // The range of col is tested before m_EditLimit is indexed. The empty rectangle also rules out
    // columns of zero width.
    if (rect.IsRectEmpty() || col < 0 || col >= kMaxCols || m_EditLimit[col] == 0)
        return;
    if (row < 0 || row >= GetItemCount())
        return;
    if (m_pEdit == nullptr) {
        OpenEdit(row, col, rect);
        if (m_pEdit == nullptr)
            return;
    } else {
        CString text;
        m_pEdit->GetWindowText(text);
        // The text has to go to the old cell before m_nRow and m_nCol are changed to the new one.
        SetItemText(m_pEdit->m_nRow, m_pEdit->m_nCol, text);
        PostCommand(GetParent(), m_nEndEditMsgID);
        m_pEdit->SetWindowPos(nullptr, rect.left, rect.top, rect.Width(), rect.Height(), SWP_NOZORDER);
        m_pEdit->m_nRow = row;
        SetEditColumn(col);
    }
    StartEditText(row, col);
}

void CListCtrlEx::StartEditText(int row, int col)
{
    // Kept so that Escape in the edit can put the old text back before the edit is ended.
    m_pEdit->m_strInitial = GetItemText(row, col);
    m_pEdit->SetWindowText(m_pEdit->m_strInitial);
    m_pEdit->LimitText(m_EditLimit[col]);
    m_pEdit->SetSel(0, -1);
    m_pEdit->SendMessage(EM_SCROLLCARET);
    m_pEdit->SetFocus();
    PostCommand(GetParent(), m_nBeginEditMsgID);
}

// Does nothing without an open edit, so callers need not check first. Escape also ends here, with
// the initial text already restored, so the cell is simply rewritten with its old value.
void CListCtrlEx::EndEdit()
{
    if (m_pEdit == nullptr)
        return;
    CListCtrlExEdit* edit = m_pEdit;
    // Cleared before the window is destroyed, so a nested call during destruction finds no edit
    // and returns.
    m_pEdit = nullptr;
    m_nLastSelectedRow = edit->m_nRow;
    m_nLastSelectedCol = edit->m_nCol;
    CString text;
    edit->GetWindowText(text);
    SetItemText(edit->m_nRow, edit->m_nCol, text);
    edit->m_bClosing = TRUE;
    edit->DestroyWindow();
    delete edit;
    PostCommand(GetParent(), m_nEndEditMsgID);
    // This second message is sent, so the parent handles it before EndEdit returns, while the one
    // above waits in the queue.
    if (m_nEndEditMsgID2 != 0)
        if (CWnd* parent = GetParent())
            parent->SendMessage(WM_COMMAND, m_nEndEditMsgID2, 0);
}

BOOL CListCtrlEx::GetEditPosition(int* row, int* col) const
{
    if (m_pEdit == nullptr)
        return FALSE;
    if (row != nullptr)
        *row = m_pEdit->m_nRow;
    if (col != nullptr)
        *col = m_pEdit->m_nCol;
    return TRUE;
}

BOOL CListCtrlEx::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message == WM_KEYDOWN) {
        if (pMsg->wParam == VK_RETURN) {
            const int row = GetSelectedItem();
            if (row >= 0) {
                const int cols = GetCols();
                for (int c = 0; c < kMaxCols && c < cols; ++c) {
                    if (m_EditLimit[c] != 0) {
                        BeginEdit(row, c);
                        return TRUE;
                    }
                }
            }
        } else if (pMsg->wParam == VK_SHIFT) {
            return TRUE;
        }
    }
    return CListCtrl::PreTranslateMessage(pMsg);
}

void CListCtrlEx::OnEditKillFocus()
{
    EndEdit();
}

void CListCtrlEx::OnEditNext()
{
    if (m_pEdit == nullptr)
        return;
    // The position is copied first because EndEdit deletes the edit that holds it.
    const int r = m_pEdit->m_nRow;
    const int c = m_pEdit->m_nCol;
    EndEdit();
    // Only columns the list has: a limit left on a missing column would
    // otherwise close the edit at the row's end instead of going on.
    const int cols = GetCols();
    for (int n = c + 1; n < kMaxCols && n < cols; ++n) {
        if (m_EditLimit[n] != 0) {
            BeginEdit(r, n);
            return;
        }
    }
    if (r + 1 >= GetItemCount())
        return;
    // Wraps to the next row. With columns 1 and 3 editable, (4,1) leads to (4,3) and then to
    // (5,1). Column c is included so that a single editable column goes straight down.
    for (int n = 0; n <= c && n < kMaxCols; ++n) {
        if (m_EditLimit[n] != 0) {
            SetItemState(r + 1, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
            // Scrolling must come before BeginEdit, which places the edit according to the current
            // top row.
            EnsureVisible(r + 1, FALSE);
            BeginEdit(r + 1, n);
            return;
        }
    }
}

void CListCtrlEx::OnEditPrev()
{
    EndEdit();
}

void CListCtrlEx::OnEditUp()
{
    EndEdit();
}

void CListCtrlEx::OnEditDown()
{
    EndEdit();
}

void CListCtrlEx::OnLButtonDown(UINT nFlags, CPoint point)
{
    // The whole row counts, not only its first cell.
    LVHITTESTINFO hit{};
    hit.pt = point;
    const int row = SubItemHitTest(&hit);
    // A list with the check-box style toggles its boxes in its own click
    // handling below; toggling here as well would undo the click.
    const bool listToggles = (GetExtendedStyle() & LVS_EX_CHECKBOXES) != 0;
    if (row >= 0 && !listToggles && (hit.flags & LVHT_ONITEMSTATEICON) != 0 && point.x < 20) {
        const UINT state = GetItemState(row, LVIS_STATEIMAGEMASK);
        SetItemState(row, state == INDEXTOSTATEIMAGEMASK(1) ? INDEXTOSTATEIMAGEMASK(2) : INDEXTOSTATEIMAGEMASK(1), LVIS_STATEIMAGEMASK);
    }
    if (row < 0) {
        EndEdit();
    } else {
        const int col = ColumnFromX(point.x);
        // The selection is read before the base class handles the click, so the first click on a
        // row selects it and a later one edits.
        if (row == GetSelectedItem() && col >= 0 && col < kMaxCols && m_EditLimit[col] != 0) {
            EndEdit();
            const CRect rect = GetEditRect(row, col);
            OpenEdit(row, col, rect);
            if (m_pEdit != nullptr)
                StartEditText(row, col);
        }
        // Text that _wtoi reads as 0, including an empty cell, becomes 1 and anything else 0. Rows
        // from kMaxRows on have no disable flag and can be toggled.
        if (col >= 0 && col < kMaxCols && m_CheckBoxCol[col] && !(row < kMaxRows && m_DisableCheckBoxRow[row]))
            SetItemText(row, col, _wtoi(GetItemText(row, col)) == 0 ? L"1" : L"0");
    }
    // Runs last; if it takes the focus from an edit just opened, CListCtrlExEdit::OnKillFocus asks
    // for it back.
    CListCtrl::OnLButtonDown(nFlags, point);
}

void CListCtrlEx::OnLButtonUp(UINT nFlags, CPoint point)
{
    CListCtrl::OnLButtonUp(nFlags, point);
}
