// Rows and columns of the grids: insertion and deletion (with and without an
// undo entry), sizing to content, validity, visibility, immediate redraws and
// the selection queries of the row commands.
#include "controls/GridCtrlBase.h"

#include "controls/GridData.h"
#include "controls/GridUndo.h"
#include "platform/core/ResourceTable.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Pen.h"
#include "platform/win/WinApi.h"

#include <algorithm>
#include <climits>
#include <vector>

// Changes the row arrays of a grid and derives sizes, visibility and selection facts from them.
// m_RowData, m_arRowHeights and m_nRows describe the same rows, so InsertRow and DeleteRow change
// the three together and then call UpdateScrollBars. The undo variants wrap these two: the texts
// of rows about to go are saved first, and the entry is pushed once the change has succeeded.
// Immediate redraws pass through RedrawCell, which tests IsCellVisible before drawing. The
// selection queries reduce the list from SelectedCells to a range, a shape code or a single cell.
int CGridCtrlBase::InsertRow(LPCTSTR strHeading, int nRow)
{
    // -1 appends; another value must name an existing row, which the new one pushes down. With 5
    // rows, 0 to 4 are accepted and 5 is refused before anything has changed.
    if (nRow != -1 && (nRow < 0 || nRow >= m_nRows))
        return -1;
    // Selected cells are kept by row and column, so they would point at other cells once the rows
    // shift.
    ResetSelection();
    if (m_nCols < 1)
        SetColumnCount(1);
    if (nRow == -1) {
        nRow = m_nRows;
        m_arRowHeights.Add(0);
        m_RowData.Add(new CGridRow);
    } else {
        m_arRowHeights.InsertAt(nRow, static_cast<UINT>(0));
        m_RowData.InsertAt(nRow, new CGridRow);
    }
    ++m_nRows;
    m_RowData[nRow]->SetSize(m_nCols);
    for (int col = 0; col < m_nCols; ++col)
        m_RowData[nRow]->SetAt(col, CreateCell(nRow, col));
    SetItemText(nRow, 0, strHeading);
    // Without a window GetTextExtent gives 0, so the row has height 0 until it is sized again.
    m_arRowHeights[nRow] = static_cast<UINT>(GetTextExtent(strHeading, TRUE).cy);
    UpdateScrollBars();
    return nRow;
}

// Frees the cells and the row object, then closes the gap in both arrays. A bad index or a null
// row returns FALSE with the grid unchanged.
BOOL CGridCtrlBase::DeleteRow(int nRow)
{
    if (nRow < 0 || nRow >= m_nRows)
        return FALSE;
    CGridRow* pRow = m_RowData[nRow];
    if (pRow == nullptr)
        return FALSE;
    ResetSelection();
    for (int col = 0; col < m_nCols; ++col) {
        CGridCell* pCell = pRow->GetAt(col);
        if (pCell != nullptr) {
            EmptyCell(pCell, nRow, col);
            delete pCell;
        }
    }
    delete pRow;
    m_RowData.RemoveAt(nRow);
    m_arRowHeights.RemoveAt(nRow);
    --m_nRows;
    // Losing a fixed row shrinks the fixed block; otherwise the first scrolling row would slip
    // into it.
    if (nRow < m_nFixedRows)
        --m_nFixedRows;
    UpdateScrollBars();
    return TRUE;
}

BOOL CGridCtrlBase::DeleteAllItems()
{
    ResetSelection();
    ClearUndo();
    m_arColWidths.RemoveAll();
    m_arRowHeights.RemoveAll();
    DeleteAllRowData();
    m_idCurrentCell = CCellID();
    m_nRows = m_nFixedRows = m_nCols = m_nFixedCols = 0;
    UpdateScrollBars();
    return TRUE;
}

void CGridCtrlBase::DeleteAllDataRows()
{
    // The rows that follow are other records: entries kept from before
    // would write into them.
    ClearUndo();
    // Row 0 stays, whatever m_nFixedRows is. Going from the bottom up keeps the indices still to
    // be deleted unchanged.
    for (int row = m_nRows - 1; row >= 1; --row)
        DeleteRow(row);
}

int CGridCtrlBase::InsertRowWithUndo(int nRow)
{
    auto* pUndo = new CGridUndo(GRIDUNDO_INSERTED);
    const int nNew = InsertRow(L"1", nRow);
    // PushUndo hands the entry to the history, which then owns it; a refused insertion never gets
    // there, so the entry is freed here.
    if (nNew < 0) {
        delete pUndo;
        return -1;
    }
    pUndo->m_nFirstRow = nRow;
    pUndo->m_nRowCount = 1;
    PushUndo(pUndo);
    return nNew;
}

BOOL CGridCtrlBase::InsertRowsWithUndo(int nRow, int nCount)
{
    auto* pUndo = new CGridUndo(GRIDUNDO_INSERTED);
    // Each row goes in at the same index and pushes the previous ones down: nRow 3 with nCount 2
    // fills rows 3 and 4, which one entry can describe.
    for (int i = 0; i < nCount; ++i) {
        if (InsertRow(L"1", nRow) < 0) {
            delete pUndo;
            return FALSE;
        }
    }
    pUndo->m_nFirstRow = nRow;
    pUndo->m_nRowCount = nCount;
    PushUndo(pUndo);
    return TRUE;
}

BOOL CGridCtrlBase::DeleteRowsWithUndo(int nFirst, int nLast)
{
    // The texts must be saved before the loop, because DeleteRow destroys the cells that hold
    // them.
    CGridUndo* pUndo = SnapshotRows(nFirst, nLast, GRIDUNDO_DELETED);
    BOOL bAll = TRUE;
    for (int row = nLast; row >= nFirst; --row) {
        if (!DeleteRow(row)) {
            bAll = FALSE;
            break;
        }
    }
    // The entry has to match what was removed: rows 4 to 6 give m_nFirstRow 4 and m_nRowCount 3.
    // If the loop broke off, the entry is dropped and the rows already deleted stay deleted.
    if (bAll && pUndo != nullptr) {
        pUndo->m_nFirstRow = nFirst;
        pUndo->m_nRowCount = nLast - nFirst + 1;
        PushUndo(pUndo);
    } else {
        delete pUndo;
    }
    if (GetSafeHwnd() != nullptr)
        Invalidate();
    return bAll;
}

// Finds the largest height in a row or the largest width in a column, using one DC for all its
// cells. FALSE means no window or DC, and extent is then not written; a line without cells gives
// TRUE and 0.
BOOL CGridCtrlBase::LargestCellExtent(bool row, int index, int& extent)
{
    if (GetSafeHwnd() == nullptr)
        return FALSE;
    CDC* pDC = GetDC();
    if (pDC == nullptr)
        return FALSE;
    extent = 0;
    if (row) {
        for (int col = 0; col < m_nCols; ++col)
            extent = std::max(extent, static_cast<int>(GetCellExtent(index, col, pDC).cy));
    } else {
        for (int r = 0; r < m_nRows; ++r)
            extent = std::max(extent, static_cast<int>(GetCellExtent(r, index, pDC).cx));
    }
    ReleaseDC(pDC);
    return TRUE;
}

// Can shrink a row as well as enlarge it. If measuring fails, the old height remains.
BOOL CGridCtrlBase::AutoSizeRow(int nRow)
{
    int nHeight = 0;
    if (nRow < 0 || nRow >= m_nRows || !LargestCellExtent(true, nRow, nHeight))
        return FALSE;
    m_arRowHeights[nRow] = static_cast<UINT>(nHeight);
    UpdateScrollBars();
    return TRUE;
}

BOOL CGridCtrlBase::AutoSizeColumn(int nCol)
{
    int nWidth = 0;
    if (nCol < 0 || nCol >= m_nCols || !LargestCellExtent(false, nCol, nWidth))
        return FALSE;
    m_arColWidths[nCol] = static_cast<UINT>(nWidth);
    UpdateScrollBars();
    return TRUE;
}

void CGridCtrlBase::AutoSizeColumns()
{
    for (int col = 0; col < m_nCols; ++col)
        AutoSizeColumn(col);
}

void CGridCtrlBase::AutoSizeRows()
{
    for (int row = 0; row < m_nRows; ++row)
        AutoSizeRow(row);
}

// Adds the margin on both sides: a text of 40 by 16 with m_nMargin 3 gives 46 by 22. A null text
// is measured as an empty one, while a missing window or DC gives 0 by 0 without margins.
CSize CGridCtrlBase::GetTextExtent(LPCTSTR str, BOOL bBold)
{
    if (GetSafeHwnd() == nullptr)
        return CSize(0, 0);
    CDC* pDC = GetDC();
    if (pDC == nullptr)
        return CSize(0, 0);
    CFont boldFont;
    CFont* pOldFont = nullptr;
    if (bBold) {
        LOGFONT lf = m_Logfont;
        lf.lfWeight = 600;
        boldFont.CreateFontIndirect(&lf);
        pOldFont = pDC->SelectObject(&boldFont);
    } else if (m_Font.GetSafeHandle() != nullptr) {
        pOldFont = pDC->SelectObject(&m_Font);
    }
    const CString text(str != nullptr ? str : L"");
    CSize size = pDC->GetTextExtent(text);
    // The old font goes back first, because a GDI font must not be deleted while it is selected
    // into a DC.
    if (pOldFont != nullptr)
        pDC->SelectObject(pOldFont);
    ReleaseDC(pDC);
    boldFont.DeleteObject();
    return CSize(size.cx + 2 * m_nMargin, size.cy + 2 * m_nMargin);
}

BOOL CGridCtrlBase::IsValid(int nRow, int nCol) const
{
    return nRow >= 0 && nRow < m_nRows && nCol >= 0 && nCol < m_nCols;
}

// Also refuses reversed ranges, such as the one GetSelectedCellRange returns for an empty
// selection.
BOOL CGridCtrlBase::IsValid(const CCellRange& range) const
{
    return range.GetMinRow() >= 0 && range.GetMinCol() >= 0 && range.GetMaxRow() >= 0 && range.GetMaxCol() >= 0 &&
           range.GetMaxRow() < m_nRows && range.GetMaxCol() < m_nCols && range.GetMinRow() <= range.GetMaxRow() &&
           range.GetMinCol() <= range.GetMaxCol();
}

BOOL CGridCtrlBase::IsCellEditable(int nRow, int nCol) const
{
    return IsEditable() && !(GetItemState(nRow, nCol) & GVIS_READONLY);
}

// A cell counts as visible once its left and top edges lie inside the client area, even if the
// rest is cut off.
BOOL CGridCtrlBase::IsCellVisible(int nRow, int nCol)
{
    if (GetSafeHwnd() == nullptr)
        return FALSE;
    CCellID topLeft;
    if (nCol >= m_nFixedCols || nRow >= m_nFixedRows) {
        topLeft = GetTopLeftScrolledCell();
        if (nCol >= m_nFixedCols && nCol < topLeft.col)
            return FALSE;
        if (nRow >= m_nFixedRows && nRow < topLeft.row)
            return FALSE;
    }
    CRect rect;
    GetClientRect(&rect);
    // From start, the lines first to last each begin before the window's edge.
    auto beginsWithin = [](int start, int first, int last, int edge, auto size) {
        for (int i = first; i <= last; ++i) {
            if (start >= edge)
                return false;
            start += size(i);
        }
        return true;
    };
    auto width = [this](int col) { return GetColumnWidth(col); };
    auto height = [this](int row) { return GetRowHeight(row); };
    // Fixed columns are summed from 0; scrolled ones begin behind the fixed block with the first
    // scrolled column.
    const bool across = nCol < m_nFixedCols ? beginsWithin(0, 0, nCol, rect.right, width)
                                            : beginsWithin(GetFixedColumnWidth(), topLeft.col, nCol, rect.right, width);
    if (!across)
        return FALSE;
    const bool down = nRow < m_nFixedRows ? beginsWithin(0, 0, nRow, rect.bottom, height)
                                          : beginsWithin(GetFixedRowHeight(), topLeft.row, nRow, rect.bottom, height);
    return down ? TRUE : FALSE;
}

// Takes the four distances once and sends one scroll message per line; a negative distance sends
// none. With columns 2 to 6 visible, column 9 gives right 3 and left -7, hence three steps to the
// right.
void CGridCtrlBase::EnsureVisible(int nRow, int nCol)
{
    const CCellRange visibleCells = GetVisibleCellRange();
    const int right = nCol - visibleCells.GetMaxCol();
    const int left = visibleCells.GetMinCol() - nCol;
    const int down = nRow - visibleCells.GetMaxRow();
    const int up = visibleCells.GetMinRow() - nRow;
    for (int i = 0; i < right; ++i)
        SendMessage(WM_HSCROLL, SB_LINERIGHT, 0);
    for (int i = 0; i < left; ++i)
        SendMessage(WM_HSCROLL, SB_LINELEFT, 0);
    for (int i = 0; i < down; ++i)
        SendMessage(WM_VSCROLL, SB_LINEDOWN, 0);
    for (int i = 0; i < up; ++i)
        SendMessage(WM_VSCROLL, SB_LINEUP, 0);
    // A cell cut by the right or bottom edge gets one more step.
    CRect rectCell, rectWindow;
    GetClientRect(&rectWindow);
    if (GetCellRect(nRow, nCol, &rectCell)) {
        if (rectCell.right > rectWindow.right)
            SendMessage(WM_HSCROLL, SB_LINERIGHT, 0);
        if (rectCell.bottom > rectWindow.bottom)
            SendMessage(WM_VSCROLL, SB_LINEDOWN, 0);
    }
}

void CGridCtrlBase::DrawGridLinesOfCell(CDC* pDC, const CRect& rect)
{
    CPen pen;
    if (!pen.CreatePen(PS_SOLID, 0, m_crGridColour))
        return;
    CPen* pOldPen = pDC->SelectObject(&pen);
    if (m_nGridLines == GVL_BOTH || m_nGridLines == GVL_HORZ) {
        // LineTo leaves out its end point, so the + 1 makes both lines reach the corner pixel at
        // (right, bottom).
        pDC->MoveTo(rect.left, rect.bottom);
        pDC->LineTo(rect.right + 1, rect.bottom);
    }
    if (m_nGridLines == GVL_BOTH || m_nGridLines == GVL_VERT) {
        pDC->MoveTo(rect.right, rect.top);
        pDC->LineTo(rect.right, rect.bottom + 1);
    }
    pDC->SelectObject(pOldPen);
}

// Draws into the caller's DC, or into one it gets and releases itself. FALSE is also the answer
// for a cell out of view or while m_bAllowDraw is off, so it need not mean an error.
BOOL CGridCtrlBase::RedrawCell(int nRow, int nCol, CDC* pDC)
{
    if (!m_bAllowDraw || !IsCellVisible(nRow, nCol))
        return FALSE;
    CRect rect;
    if (!GetCellRect(nRow, nCol, &rect))
        return FALSE;
    bool bMustReleaseDC = false;
    if (pDC == nullptr) {
        pDC = GetDC();
        bMustReleaseDC = pDC != nullptr;
    }
    BOOL bResult = TRUE;
    // Without a DC the area is left to the next paint, one pixel larger because the grid lines lie
    // on the right and bottom edges, which a rectangle excludes.
    if (pDC == nullptr) {
        rect.right++;
        rect.bottom++;
        InvalidateRect(&rect, TRUE);
    } else if (nRow < m_nFixedRows || nCol < m_nFixedCols) {
        bResult = DrawFixedCell(pDC, nRow, nCol, rect, TRUE);
    } else {
        bResult = DrawCell(pDC, nRow, nCol, rect, TRUE);
        DrawGridLinesOfCell(pDC, rect);
    }
    if (bMustReleaseDC)
        ReleaseDC(pDC);
    return bResult;
}

// RedrawCell stands left of the && so that it still runs after an earlier cell has returned FALSE.
// One cell out of view is enough to make the result FALSE.
BOOL CGridCtrlBase::RedrawCellsOf(bool row, int index)
{
    BOOL bResult = TRUE;
    CDC* pDC = GetSafeHwnd() != nullptr ? GetDC() : nullptr;
    if (row) {
        for (int col = 0; col < m_nCols; ++col)
            bResult = RedrawCell(index, col, pDC) && bResult;
    } else {
        for (int r = 0; r < m_nRows; ++r)
            bResult = RedrawCell(r, index, pDC) && bResult;
    }
    if (pDC != nullptr)
        ReleaseDC(pDC);
    return bResult;
}

BOOL CGridCtrlBase::RedrawRow(int nRow)
{
    return RedrawCellsOf(true, nRow);
}

BOOL CGridCtrlBase::RedrawColumn(int nCol)
{
    return RedrawCellsOf(false, nCol);
}

// With existingOnly, entries outside the present grid or without a cell object are dropped. The
// order is that of the map, not sorted.
std::vector<CCellID> CGridCtrlBase::SelectedCells(bool existingOnly) const
{
    std::vector<CCellID> cells;
    POSITION pos = m_mapSelected.GetStartPosition();
    while (pos != nullptr) {
        DWORD key = 0;
        CCellID cell;
        m_mapSelected.GetNextAssoc(pos, key, cell);
        if (!existingOnly || (IsValid(cell) && GetCell(cell.row, cell.col) != nullptr))
            cells.push_back(cell);
    }
    return cells;
}

CCellRange CGridCtrlBase::GetSelectedCellRange() const
{
    // Starts reversed, so an empty selection can be recognised by its minimum lying above its
    // maximum.
    CCellRange selection(m_nRows, m_nCols, -1, -1);
    for (const CCellID& cell : SelectedCells(false)) {
        selection.m_nMinRow = std::min(selection.m_nMinRow, cell.row);
        selection.m_nMinCol = std::min(selection.m_nMinCol, cell.col);
        selection.m_nMaxRow = std::max(selection.m_nMaxRow, cell.row);
        selection.m_nMaxCol = std::max(selection.m_nMaxCol, cell.col);
    }
    return selection;
}

void CGridCtrlBase::SetSelectedRange(int nMinRow, int nMinCol, int nMaxRow, int nMaxCol, BOOL bForceRedraw)
{
    SetSelectedRange(CCellRange(nMinRow, nMinCol, nMaxRow, nMaxCol), bForceRedraw);
}

// Works in three passes: clear the old bits, set those of m_mapPrevSelected again unless
// m_bSingleRowSelection is on, then add the range. An invalid range adds nothing, so it leaves the
// first two passes as the result.
void CGridCtrlBase::SetSelectedRange(const CCellRange& range, BOOL bForceRedraw)
{
    if (!m_bEnableSelection)
        return;
    CDC* pDC = nullptr;
    if (bForceRedraw && GetSafeHwnd() != nullptr)
        pDC = GetDC();
    auto redraw = [&](int row, int col) {
        if (bForceRedraw)
            RedrawCell(row, col, pDC);
        else
            InvalidateCell(CCellID(row, col));
    };
    // A copy: clearing the bit edits the map being walked.
    for (const CCellID& cell : SelectedCells(false)) {
        if (!IsValid(cell))
            continue;
        SetItemState(cell.row, cell.col, GetItemState(cell.row, cell.col) & ~static_cast<UINT>(GVIS_SELECTED));
        if (!range.InRange(cell.row, cell.col))
            redraw(cell.row, cell.col);
    }
    if (!m_bSingleRowSelection) {
        POSITION pos = m_mapPrevSelected.GetStartPosition();
        while (pos != nullptr) {
            DWORD key = 0;
            CCellID cell;
            m_mapPrevSelected.GetNextAssoc(pos, key, cell);
            if (!IsValid(cell))
                continue;
            SetItemState(cell.row, cell.col, GetItemState(cell.row, cell.col) | GVIS_SELECTED);
            redraw(cell.row, cell.col);
        }
    }
    if (IsValid(range)) {
        for (int row = range.GetMinRow(); row <= range.GetMaxRow(); ++row)
            for (int col = range.GetMinCol(); col <= range.GetMaxCol(); ++col) {
                const UINT state = GetItemState(row, col);
                // Already set by the pass over m_mapPrevSelected, which has redrawn the cell too.
                if (state & GVIS_SELECTED)
                    continue;
                SetItemState(row, col, state | GVIS_SELECTED);
                redraw(row, col);
            }
    }
    if (pDC != nullptr)
        ReleaseDC(pDC);
}

// Returns 0 for no selection, 1 for one cell, 2 for a filled block, 3 for whole rows across the
// columns after the fixed ones and 4 for a selection with gaps. One cell gives 1 even where it
// fills its row.
int CGridCtrlBase::GetSelectionShape() const
{
    int minRow = INT_MAX, minCol = INT_MAX, maxRow = -1, maxCol = -1;
    const std::vector<CCellID> cells = SelectedCells(true);
    for (const CCellID& cell : cells) {
        minRow = std::min(minRow, cell.row);
        minCol = std::min(minCol, cell.col);
        maxRow = std::max(maxRow, cell.row);
        maxCol = std::max(maxCol, cell.col);
    }
    if (cells.empty())
        return 0;
    const int width = maxCol - minCol + 1;
    // One mark per cell of the bounding block, row by row. Cells (2,1), (2,2) and (3,1) give width
    // 2 and set marks 0, 1 and 2 of 4; mark 3 stays 0, so the result is 4.
    std::vector<char> marks(static_cast<size_t>(width) * static_cast<size_t>(maxRow - minRow + 1), 0);
    for (const CCellID& cell : cells)
        marks[static_cast<size_t>(cell.row - minRow) * static_cast<size_t>(width) + static_cast<size_t>(cell.col - minCol)] = 1;
    if (std::find(marks.begin(), marks.end(), 0) != marks.end())
        return 4;
    if (minRow == maxRow && minCol == maxCol)
        return 1;
    if (minCol == m_nFixedCols && maxCol == m_nCols - 1)
        return 3;
    return 2;
}

// Gives the span between the outermost selected rows; rows in between need not be selected. With
// no selection the result is FALSE and nFirst and nLast hold 999999 and -1, so test the result
// first.
BOOL CGridCtrlBase::GetSelectedRowRange(int& nFirst, int& nLast) const
{
    nFirst = 999999;
    nLast = -1;
    for (const CCellID& cell : SelectedCells(true)) {
        nFirst = std::min(nFirst, cell.row);
        nLast = std::max(nLast, cell.row);
    }
    return nLast >= 0 && nLast >= nFirst;
}

CCellID CGridCtrlBase::GetSingleSelectedCell() const
{
    const CCellRange range = GetSelectedCellRange();
    if (range.GetMinRow() == range.GetMaxRow() && range.GetMinRow() >= 0 && range.GetMinCol() == range.GetMaxCol() &&
        range.GetMinCol() >= 0)
        return range.GetTopLeft();
    return CCellID(-1, -1);
}

void CGridCtrlBase::EditFocusCell()
{
    if (IsValid(m_idCurrentCell))
        OnEditCell(m_idCurrentCell.row, m_idCurrentCell.col, VK_LBUTTON);
}

void CGridCtrlBase::RenumberRows()
{
    if (m_bRowNumbering)
        NumberRowsFrom(1);
}

// Counting begins with m_nFirstRowNumber at firstRow, whichever row that is. With 5 rows, firstRow
// 1 and first number 1, rows 1 to 3 get 1 to 3 and row 4 gets the star, or 4 if m_bNumberLastRow
// is set.
void CGridCtrlBase::NumberRowsFrom(int firstRow)
{
    int counter = m_nFirstRowNumber;
    const int lastRow = m_nRows - 1;
    for (int row = firstRow; row <= lastRow; ++row) {
        GRIDITEM item;
        item.row = row;
        item.col = 0;
        item.mask = GVIF_TEXT | GVIF_FORMAT;
        item.nFormat = DT_SINGLELINE | DT_VCENTER | DT_RIGHT;
        if (row != lastRow || m_bNumberLastRow)
            item.szText.Format(L"%d", counter++);
        else
            item.szText = L"*";
        SetItem(&item);
    }
}
