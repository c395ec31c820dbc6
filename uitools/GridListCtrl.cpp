/*
 * Turns a list control into a grid with a current cell, made of the selected row and m_nCurCol,
 * and lets that cell be edited in place. Keys and clicks either move the cell or open a CGridEdit
 * over it. Finishing an edit runs through OnKillFocusEdit, which asks the parent window whether to
 * accept the text before storing it. The grid owns the edit object, and DeleteGridEdit is the way
 * to drop an open one. DrawItem paints a row and highlights just the current cell.
 */
#include "uitools/GridListCtrl.h"

#include "platform/gdi/Brush.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/Pen.h"
#include "platform/win/WinApi.h"
#include "uitools/GridEdit.h"

#include <algorithm>

BEGIN_MESSAGE_MAP(CGridListCtrl, CListCtrlEx)
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_ERASEBKGND()
    ON_COMMAND(CGridListCtrl::kFinishEdit, OnKillFocusEdit)
    ON_COMMAND(CGridListCtrl::kJumpNext, OnJumpNextItem)
    ON_COMMAND(CGridListCtrl::kJumpPrev, OnJumpPrevItem)
    ON_COMMAND(CGridListCtrl::kJumpNextNoEdit, OnJumpNextItemNoEdit)
    ON_COMMAND(CGridListCtrl::kJumpPrevNoEdit, OnJumpPrevItemNoEdit)
END_MESSAGE_MAP()

CGridListCtrl::CGridListCtrl() : m_crBase(::GetSysColor(COLOR_WINDOW)) {}

CGridListCtrl::~CGridListCtrl()
{
    DeleteGridEdit();
}

// Drops the edit without storing its text. The order matters: destroying a focused window makes it
// lose the focus, so the pointer is cleared and m_bClosing set beforehand, and the object is
// deleted last because its handler still runs during DestroyWindow.
void CGridListCtrl::DeleteGridEdit()
{
    if (m_pGridEdit == nullptr)
        return;
    CGridEdit* edit = m_pGridEdit;
    m_pGridEdit = nullptr;
    edit->m_bClosing = TRUE;
    if (edit->GetSafeHwnd() != nullptr)
        edit->DestroyWindow();
    delete edit;
}

// Finds a column's left and right edges in client coordinates by adding up widths in index order.
// Scrolled by 30 with widths 50 and 80, column 1 runs from 20 to 100. For a column out of range it
// returns false and leaves both outputs alone.
bool CGridListCtrl::ColumnSpan(int col, int& left, int& right)
{
    if (col < 0 || col >= GetCols())
        return false;
    int x = -GetScrollPos(SB_HORZ);
    for (int c = 0; c < col; ++c)
        x += GetColumnWidth(c);
    left = x;
    right = x + GetColumnWidth(col);
    return true;
}

void CGridListCtrl::BeginItemEdit()
{
    const int row = GetSelectedItem();
    const int col = m_nCurCol;
    if (row < 0 || col < 0)
        return;
    int left = 0;
    int right = 0;
    CRect bounds;
    if (!ColumnSpan(col, left, right) || !GetItemRect(row, &bounds, LVIR_BOUNDS))
        return;
    // Text in an edit still open is lost here, so the jump commands finish theirs before coming
    // this way.
    DeleteGridEdit();
    const CRect cell(left, bounds.top, right, bounds.bottom);
    m_pGridEdit = new CGridEdit(row, col);
    if (!m_pGridEdit->Create(WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, cell, this, 0)) {
        delete m_pGridEdit;
        m_pGridEdit = nullptr;
        return;
    }
    if (CFont* font = GetFont())
        m_pGridEdit->SetFont(font);
    m_pGridEdit->SetWindowText(GetItemText(row, col));
    // The limit holds for typing only; a longer text already in the cell was set above and stays
    // whole.
    m_pGridEdit->LimitText(col == 0 ? 3 : col == 1 ? 30 : (m_bShortText ? 40 : 80));
    m_pGridEdit->SetSel(0, -1);
    m_pGridEdit->SendMessage(EM_SCROLLCARET);
    // Focus comes last, when the edit is filled and ready, since from here on losing it finishes
    // the edit.
    m_pGridEdit->SetFocus();
}

void CGridListCtrl::OnKillFocusEdit()
{
    // A finish command may still be queued after its edit has gone, for example when Escape
    // removed it.
    if (m_pGridEdit == nullptr)
        return;
    CString text;
    m_pGridEdit->GetWindowText(text);
    // The cell comes from the edit, not the selection, which a click may have moved before this
    // command ran.
    const int row = m_pGridEdit->m_nRow;
    const int col = m_pGridEdit->m_nCol;
    LRESULT accept = 0;
    // The column travels in the low word and the row in the high word, so both must fit 16 bits.
    // The text pointer is good only during the call. An answer of 0, or no parent, leaves the cell
    // unchanged.
    if (CWnd* parent = GetParent())
        accept = parent->SendMessage(kCellEdited, MAKELONG(col, row), reinterpret_cast<LPARAM>(static_cast<LPCWSTR>(text)));
    if (accept != 0)
        SetItemText(row, col, text);
    DeleteGridEdit();
}

// Keys typed in the edit pass here too, because the framework offers a message to the parents of
// its window before dispatching it.
BOOL CGridListCtrl::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message != WM_KEYDOWN)
        return CListCtrlEx::PreTranslateMessage(pMsg);
    const bool editing = m_pGridEdit != nullptr;
    switch (pMsg->wParam) {
    case VK_RETURN:
        if (editing)
            PostMessage(WM_COMMAND, kFinishEdit, 0);
        else
            BeginItemEdit();
        return TRUE;
    case VK_ESCAPE:
        if (editing)
            DeleteGridEdit();
        // Swallowed even without an edit, so that Escape does not go on to close a surrounding
        // dialog.
        return TRUE;
    case VK_TAB:
        if (!editing)
            break;
        PostMessage(WM_COMMAND, (::GetKeyState(VK_SHIFT) & 0x8000) != 0 ? kJumpPrev : kJumpNext, 0);
        return TRUE;
    case VK_LEFT:
        // While editing, the arrow keys belong to the caret in the text.
        if (editing)
            break;
        PostMessage(WM_COMMAND, kJumpPrevNoEdit, 0);
        return TRUE;
    case VK_RIGHT:
        if (editing)
            break;
        PostMessage(WM_COMMAND, kJumpNextNoEdit, 0);
        return TRUE;
    default:
        break;
    }
    return CListCtrlEx::PreTranslateMessage(pMsg);
}

// Stores any open edit, then works out the neighbouring cell, wrapping at the row ends. With three
// columns, forward from row 2, column 2 gives row 3, column 0, and back from row 2, column 0 gives
// row 1, column 2. After FALSE the outputs must not be used, since col may already lie past the
// limit.
BOOL CGridListCtrl::FinishEditAndStep(int step, int& row, int& nextRow, int& col)
{
    // Sent, not posted, so the old cell is settled before the selection is read.
    SendMessage(WM_COMMAND, kFinishEdit, 0);
    row = GetSelectedItem();
    col = m_nCurCol;
    nextRow = row;
    if (row < 0)
        return FALSE;
    if (step > 0) {
        if (row == m_nLimitLine - 1 && col == m_nLimitColumn - 1)
            return FALSE;
        if (++col >= m_nLimitColumn) {
            // A list holding fewer rows than the limit stops at its last
            // row: selecting a row that does not exist would leave none.
            if (row + 1 >= GetItemCount())
                return FALSE;
            col = 0;
            nextRow = row + 1;
        }
    } else {
        if (row == 0 && col == 0)
            return FALSE;
        if (--col < 0) {
            if (row == 0)
                return FALSE;
            col = m_nLimitColumn - 1;
            nextRow = row - 1;
        }
    }
    return TRUE;
}

void CGridListCtrl::JumpEditing(int step)
{
    int row = -1, nextRow = -1, col = -1;
    if (!FinishEditAndStep(step, row, nextRow, col))
        return;
    if (nextRow != row) {
        UnselectItem(row);
        SelectItem(nextRow);
    }
    // Set before BeginItemEdit, which takes its cell from the selection and this column. The
    // repaint is asked for because the list itself knows nothing of a current column.
    m_nCurCol = col;
    Invalidate(FALSE);
    BeginItemEdit();
}

void CGridListCtrl::JumpWithoutEdit(int step)
{
    int row = -1, nextRow = -1, col = -1;
    if (!FinishEditAndStep(step, row, nextRow, col))
        return;
    UnselectItem(row);
    m_nCurCol = col;
    SelectItem(nextRow);
    Invalidate(FALSE);
}

void CGridListCtrl::OnJumpNextItem() { JumpEditing(1); }

void CGridListCtrl::OnJumpPrevItem() { JumpEditing(-1); }

void CGridListCtrl::OnJumpNextItemNoEdit() { JumpWithoutEdit(1); }

void CGridListCtrl::OnJumpPrevItemNoEdit() { JumpWithoutEdit(-1); }

void CGridListCtrl::OnLButtonDown(UINT nFlags, CPoint point)
{
    // The old cell is noted before the base class handles the click and may move the selection.
    // Clicking the cell that was already current opens the edit; a first click only moves there.
    const int oldRow = GetSelectedItem();
    const int oldCol = m_nCurCol;
    int x = -GetScrollPos(SB_HORZ);
    const int cols = GetCols();
    for (int c = 0; c < cols; ++c) {
        x += GetColumnWidth(c);
        // The first right edge beyond the click wins: with widths 50 and 80, x = 50 falls in
        // column 1. A click past the last column keeps the current one.
        if (x > point.x) {
            m_nCurCol = c;
            break;
        }
    }
    CListCtrlEx::OnLButtonDown(nFlags, point);
    Invalidate(FALSE);
    if (GetSelectedItem() == oldRow && m_nCurCol == oldCol)
        BeginItemEdit();
}

void CGridListCtrl::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    CListCtrlEx::OnLButtonDblClk(nFlags, point);
    if (GetSelectedItem() >= 0)
        BeginItemEdit();
}

BOOL CGridListCtrl::OnEraseBkgnd(CDC* pDC)
{
    CRect client;
    GetClientRect(&client);
    // Rows paint over this later, so the shadow colour remains where there are none. The brush
    // belongs to the system and must not be deleted.
    pDC->FillRect(&client, CBrush::FromHandle(::GetSysColorBrush(COLOR_BTNSHADOW)));
    return FALSE;
}

void CGridListCtrl::DrawItem(LPDRAWITEMSTRUCT dis)
{
    CDC* dc = CDC::FromHandle(dis->hDC);
    if (dc == nullptr)
        return;
    const int row = static_cast<int>(dis->itemID);
    const int saved = dc->SaveDC();
    const CRect bounds = RowBoundsOnDevice(dc, *dis);
    CBrush base(m_crBase);
    CBrush highlight(::GetSysColor(COLOR_HIGHLIGHT));

    const LVITEM item = RowImageAndState(row);
    // While the edit has the focus the grid does not, so the highlight then shows only with
    // LVS_SHOWSELALWAYS or on a drop target.
    const bool selected = (item.state & LVIS_DROPHILITED) != 0 ||
                          ((item.state & LVIS_SELECTED) != 0 && (GetFocus() == this || (GetStyle() & LVS_SHOWSELALWAYS) != 0));
    CRect client;
    GetClientRect(&client);
    int curLeft = 0;
    int curRight = 0;
    // Stands for the whole row if there is no valid current column.
    CRect current = bounds;
    if (ColumnSpan(m_nCurCol, curLeft, curRight)) {
        current.left = curLeft;
        current.right = curRight;
    }
    if (selected) {
        dc->FillRect(&bounds, &base);
        dc->FillRect(&current, &highlight);
    } else {
        CRect rest(bounds.left, bounds.top, client.right, bounds.bottom);
        dc->FillRect(&rest, &base);
    }
    CFont* font = GetFont();
    CFont* oldFont = font != nullptr ? dc->SelectObject(font) : nullptr;
    // Two spaces wide in the list's font, so the font must be selected first.
    const int margin = 2 * dc->GetTextExtent(L" ", 1).cx;
    auto colours = [&](int col) {
        if (selected && m_nCurCol == col) {
            dc->SetTextColor(::GetSysColor(COLOR_HIGHLIGHTTEXT));
            dc->SetBkColor(::GetSysColor(COLOR_HIGHLIGHT));
        } else {
            dc->SetTextColor(::GetSysColor(COLOR_WINDOWTEXT));
            dc->SetBkColor(m_crBase);
        }
    };

    const int width0 = GetColumnWidth(0);
    // Keeps the images and label of column 0 from spilling into the next cell.
    dc->IntersectClipRect(bounds.left, bounds.top, bounds.left + width0, bounds.bottom);
    CRect icon;
    CRect label;
    GetItemRect(row, &icon, LVIR_ICON);
    GetItemRect(row, &label, LVIR_LABEL);
    // State images count from 1, with 0 for none: 0x2000 gives 2, drawn as index 1.
    const UINT stateImage = (item.state & LVIS_STATEIMAGEMASK) >> 12;
    if (CImageList* states = GetImageList(LVSIL_STATE); states != nullptr && stateImage > 0)
        states->Draw(dc, static_cast<int>(stateImage) - 1, CPoint(bounds.left, bounds.top), ILD_TRANSPARENT);
    if (CImageList* small = GetImageList(LVSIL_SMALL); small != nullptr && item.iImage >= 0)
        small->Draw(dc, item.iImage, CPoint(icon.left, icon.top),
                    ILD_TRANSPARENT | (item.state & LVIS_OVERLAYMASK) | (selected ? ILD_BLEND50 : 0));
    const UINT format = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS;
    colours(0);
    DrawLabelText(dc, label, margin, GetItemText(row, 0), format);
    if (GetHighlightType() == 0) {
        dc->SetTextColor(::GetSysColor(COLOR_WINDOWTEXT));
        dc->SetBkColor(m_crBase);
    }
    ClipToRowCells(dc, bounds, current.right);

    int cellLeft = bounds.left + width0;
    CRect cell;
    int columnFormat = 0;
    for (int col = 1; NextColumnCell(col, bounds, cellLeft, cell, columnFormat); ++col) {
        colours(col);
        if (GetHighlightType() == 0 && !(selected && m_nCurCol == col))
            dc->FillRect(&cell, &base);  // plain cell background; the current cell keeps its highlight
        const CString text = GetItemText(row, col);
        if (text.IsEmpty())
            continue;
        CRect tc = CellTextRect(cell, margin);
        dc->DrawText(text, &tc, AlignedCellFormat(format, columnFormat));
    }
    // Lifts the cell clipping, so the border lines can run across the whole client width.
    dc->SelectClipRgn(nullptr);

    CPen border(PS_SOLID, 1, m_crBorder);
    CPen* oldPen = dc->SelectObject(&border);
    if (m_bHoriBorderLine) {
        // The bottom edge is exclusive: a row from 20 to 40 gets its line at 39. That line also
        // serves as the top of the next row, so only row 0 draws its own.
        dc->MoveTo(client.left, bounds.bottom - 1);
        dc->LineTo(client.right, bounds.bottom - 1);
        if (row == 0) {
            dc->MoveTo(client.left, bounds.top);
            dc->LineTo(client.right, bounds.top);
        }
    }
    if (m_bVertBorderLine)
        DrawColumnLines(dc, client);
    // The pen and font go back before the local pen is destroyed, as GDI cannot delete an object
    // still selected.
    dc->SelectObject(oldPen);
    if (oldFont != nullptr)
        dc->SelectObject(oldFont);
    dc->RestoreDC(saved);
}
