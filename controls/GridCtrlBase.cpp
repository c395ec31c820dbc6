// The cell model of the grids: construction, counts, cell access, state,
// focus and notifications.
#include "controls/GridCtrlBase.h"

#include "controls/GridUndo.h"
#include "platform/win/WinDefs.h"
#include "platform/core/ResourceTable.h"
#include "platform/core/LastError.h"
#include "platform/core/system/Registry.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Gdi.h"
#include "platform/win/Clipboard.h"
#include "platform/win/DataExchange.h"
#include "platform/win/WinApi.h"

#include <cstring>
#include <cwchar>

// Holds a grid as an array of row objects, each an array of owned cell pointers, next to arrays of
// row heights and column widths. Changing a count creates or deletes cells to match, and the
// accessors then reach them through GetCell, which answers null outside the grid. The item setters
// change data only and repaint nothing; SetFocusCell and the count setters do their own redrawing.
// Focus moves and edits are reported to the owner window through NotifyOwner. An edit runs from
// OnEditCell to an editor made by a derived class and comes back through OnEndInPlaceEdit, which
// stores the text.
IMPLEMENT_DYNAMIC(CGridCtrlBase, CWnd)

int GridWheelScrollLines()
{
    // Falls back to 3 lines when the key cannot be opened, the value cannot be read or its type is
    // neither text nor a number.
    HKEY key = nullptr;
    if (RegOpenKeyEx(HKEY_CURRENT_USER, L"Control Panel\\Desktop", 0, KEY_READ, &key) != ERROR_SUCCESS)
        return 3;
    wchar_t buf[32] = {};
    DWORD type = 0;
    // One wide character less than the buffer: 64 - 2 = 62 bytes may be filled, so the zeroed last
    // character still ends the text for wcstol. A longer value makes the query fail and gives 3.
    DWORD size = sizeof(buf) - sizeof(wchar_t);
    const LONG rc = RegQueryValueEx(key, L"WheelScrollLines", nullptr, &type, reinterpret_cast<BYTE*>(buf), &size);
    RegCloseKey(key);
    if (rc != ERROR_SUCCESS)
        return 3;
    // A stored DWORD is taken as it is, so 0xFFFFFFFF comes back as -1, the same result as the
    // text "-1".
    if (type == REG_DWORD) {
        DWORD lines = 0;
        std::memcpy(&lines, buf, sizeof lines);
        return static_cast<int>(lines);
    }
    if (type != REG_SZ)
        return 3;
    // A text that is no number reads as 0, as the system reads it.
    return static_cast<int>(std::wcstol(buf, nullptr, 10));
}

// The system colours and m_Logfont are fetched before the counts are set, because CreateCell
// copies m_Logfont into each new cell. Virtual calls made from here reach the base versions, since
// the derived part does not exist yet.
CGridCtrlBase::CGridCtrlBase(int nRows, int nCols, int nFixedRows, int nFixedCols)
{
    RegisterWindowClass();
    // OLE needs no initialisation here: the layer's data transfer is always ready.
    m_bOleInitialised = FALSE;
    m_crWindowText = ::GetSysColor(COLOR_WINDOWTEXT);
    m_crWindow = ::GetSysColor(COLOR_WINDOW);
    m_cr3DFace = ::GetSysColor(COLOR_3DFACE);
    m_cr3DShadow = ::GetSysColor(COLOR_3DSHADOW);
    // The message font of the desktop.
    ::GetObject(::GetStockObject(DEFAULT_GUI_FONT), sizeof(LOGFONT), &m_Logfont);
    m_nWheelLines = GridWheelScrollLines();

    SetRowCount(nRows);
    SetColumnCount(nCols);
    // A fixed count above the plain count makes the grid grow: with nRows 0 and nFixedRows 2 the
    // grid ends up with two rows.
    SetFixedRowCount(nFixedRows);
    SetFixedColumnCount(nFixedCols);
    SetTextColor(m_crWindowText);
    SetTextBkColor(m_crWindow);
    SetBkColor(m_cr3DShadow);
    SetFixedTextColor(m_crWindowText);
    SetFixedBkColor(m_cr3DFace);
}

CGridCtrlBase::~CGridCtrlBase()
{
    // The cells go first, while the row array is still there for EmptyCell to look them up.
    // Messages sent while the window is being destroyed then find an empty row array, and GetCell
    // answers null.
    DeleteAllRowData();
    if (m_hWnd != nullptr)
        DestroyWindow();
    m_Font.DeleteObject();
    // The grid owns its undo entries. GetNext moves pos on before the entry is deleted, and
    // m_posUndo is cleared because it refers to a place in this list.
    POSITION pos = m_UndoList.GetHeadPosition();
    while (pos != nullptr)
        delete static_cast<CGridUndo*>(m_UndoList.GetNext(pos));
    m_UndoList.RemoveAll();
    m_posUndo = nullptr;
}

// The first grid registers the class and later ones find it already there. A failed registration
// throws, so the constructor does not finish without a window class.
BOOL CGridCtrlBase::RegisterWindowClass()
{
    WNDCLASS wndcls{};
    if (::GetClassInfo(AfxGetInstanceHandle(), GRIDCTRL_CLASSNAME, &wndcls))
        return TRUE;
    wndcls.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
    wndcls.lpfnWndProc = ::DefWindowProc;
    wndcls.hInstance = AfxGetInstanceHandle();
    wndcls.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
    // Win32 takes a system colour as a class brush in the form of its index plus one; the offset
    // keeps index 0 apart from a null brush.
    wndcls.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_3DFACE + 1));
    wndcls.lpszClassName = GRIDCTRL_CLASSNAME;
    if (!AfxRegisterClass(&wndcls))
        AfxThrowNotSupportedException();
    return TRUE;
}

BOOL CGridCtrlBase::SubclassWindow(HWND hWnd)
{
    if (!CWnd::SubclassWindow(hWnd))
        return FALSE;
    // Runs only after the handle is attached, so OnAttached can rely on having a window.
    OnAttached();
    return TRUE;
}

// Frees cells and rows but leaves m_nRows and m_nCols as they were; this is why GetCell also
// checks the real size of the arrays.
void CGridCtrlBase::DeleteAllRowData()
{
    for (int row = 0; row < static_cast<int>(m_RowData.GetSize()); ++row) {
        CGridRow* pRow = m_RowData[row];
        if (pRow == nullptr)
            continue;
        for (int col = 0; col < static_cast<int>(pRow->GetSize()); ++col) {
            CGridCell* pCell = pRow->GetAt(col);
            if (pCell != nullptr) {
                EmptyCell(pCell, row, col);
                delete pCell;
            }
        }
        delete pRow;
    }
    m_RowData.RemoveAll();
}

// ---- counts ----

BOOL CGridCtrlBase::SetRowCount(int nRows)
{
    if (nRows < 0)
        return FALSE;
    if (nRows == m_nRows)
        return TRUE;
    // Keeps m_nFixedRows from exceeding m_nRows: cutting a grid with 2 fixed rows down to 1 leaves
    // 1 fixed row.
    if (nRows < m_nFixedRows)
        m_nFixedRows = nRows;
    // Done while the old rows still exist, so SetFocusCell can clear the focus mark of the cell
    // that is about to go and tell the owner.
    if (m_idCurrentCell.row >= nRows)
        SetFocusCell(-1, -1);
    const int addedFrom = m_nRows;
    if (nRows < m_nRows) {
        // The rows are freed before m_nRows shrinks. EmptyCell reaches the cell by its position to
        // take it out of the selection map, and GetCell would refuse a row beyond the new count.
        for (int row = nRows; row < m_nRows; ++row) {
            CGridRow* pRow = m_RowData[row];
            if (pRow == nullptr)
                continue;
            for (int col = 0; col < m_nCols; ++col) {
                CGridCell* pCell = pRow->GetAt(col);
                if (pCell != nullptr) {
                    EmptyCell(pCell, row, col);
                    delete pCell;
                }
            }
            delete pRow;
        }
    }
    // Set before the new rows are filled, because CreateCell reads the format of the row above
    // through GetCell, which checks against m_nRows.
    m_nRows = nRows;
    m_RowData.SetSize(nRows);
    m_arRowHeights.SetSize(nRows);
    // Rows are filled from top to bottom so that formats pass down. Growing from 3 to 5 rows, row
    // 3 copies the formats of row 2, and row 4 then copies those of row 3.
    for (int row = addedFrom; row < nRows; ++row) {
        m_arRowHeights[row] = static_cast<UINT>(m_nDefCellHeight);
        m_RowData[row] = new CGridRow;
        m_RowData[row]->SetSize(m_nCols);
        for (int col = 0; col < m_nCols; ++col)
            m_RowData[row]->SetAt(col, CreateCell(row, col));
    }
    // With m_bAllowDraw off, neither the scroll bars nor the picture are updated here; code that
    // switches it off for a batch of changes has to bring both up to date afterwards.
    if (GetSafeHwnd() != nullptr && m_bAllowDraw) {
        UpdateScrollBars();
        Invalidate();
    }
    return TRUE;
}

BOOL CGridCtrlBase::SetColumnCount(int nCols)
{
    if (nCols < 0)
        return FALSE;
    if (nCols == m_nCols)
        return TRUE;
    // The same order as in SetRowCount: fixed count and focus first, then the cells are freed
    // under the old count, and only then does m_nCols change.
    if (nCols < m_nFixedCols)
        m_nFixedCols = nCols;
    if (m_idCurrentCell.col >= nCols)
        SetFocusCell(-1, -1);
    const int addedFrom = m_nCols;
    if (nCols < m_nCols) {
        for (int row = 0; row < m_nRows; ++row) {
            CGridRow* pRow = m_RowData[row];
            if (pRow == nullptr)
                continue;
            for (int col = nCols; col < m_nCols; ++col) {
                CGridCell* pCell = pRow->GetAt(col);
                if (pCell != nullptr) {
                    EmptyCell(pCell, row, col);
                    delete pCell;
                }
            }
        }
    }
    m_nCols = nCols;
    m_arColWidths.SetSize(nCols);
    // Each row array is widened before any new cell is made, since GetCell also checks the row's
    // own size when CreateCell looks at the row above.
    for (int row = 0; row < m_nRows; ++row)
        if (m_RowData[row] != nullptr)
            m_RowData[row]->SetSize(nCols);
    for (int col = addedFrom; col < nCols; ++col)
        m_arColWidths[col] = static_cast<UINT>(m_nDefCellWidth);
    // Row 0 comes first and keeps the default format of a new cell; every row below copies the
    // format from the cell above it in the same new column.
    for (int row = 0; row < m_nRows; ++row)
        for (int col = addedFrom; col < nCols; ++col)
            if (m_RowData[row] != nullptr)
                m_RowData[row]->SetAt(col, CreateCell(row, col));
    // Called once the new cells exist. CGridCtrl2 overrides it, but during construction the base
    // version runs.
    RenumberRows();
    if (GetSafeHwnd() != nullptr && m_bAllowDraw) {
        UpdateScrollBars();
        Invalidate();
    }
    return TRUE;
}

BOOL CGridCtrlBase::SetFixedRowCount(int nFixedRows)
{
    if (nFixedRows < 0)
        return FALSE;
    // Grows the grid when needed, so the fixed rows are always part of the row count.
    if (nFixedRows > m_nRows && !SetRowCount(nFixedRows))
        return FALSE;
    // The focus may not stay on a cell that becomes fixed: with the focus in row 1, asking for 2
    // fixed rows drops it, while a focus in row 2 stays.
    if (m_idCurrentCell.row >= 0 && m_idCurrentCell.row < nFixedRows)
        SetFocusCell(-1, -1);
    m_nFixedRows = nFixedRows;
    if (GetSafeHwnd() != nullptr && m_bAllowDraw)
        Invalidate();
    return TRUE;
}

BOOL CGridCtrlBase::SetFixedColumnCount(int nFixedCols)
{
    if (nFixedCols < 0)
        return FALSE;
    if (nFixedCols > m_nCols && !SetColumnCount(nFixedCols))
        return FALSE;
    // The same rule for columns: a focus to the left of the new fixed border is given up.
    if (m_idCurrentCell.col >= 0 && m_idCurrentCell.col < nFixedCols)
        SetFocusCell(-1, -1);
    m_nFixedCols = nFixedCols;
    if (GetSafeHwnd() != nullptr && m_bAllowDraw)
        Invalidate();
    return TRUE;
}

int CGridCtrlBase::GetRowHeight(int nRow) const
{
    if (nRow < 0 || nRow >= m_nRows)
        return -1;
    return static_cast<int>(m_arRowHeights[nRow]);
}

// Only stores the height. The caller updates the scroll bars and repaints. A height of 0 is
// accepted, a negative one is refused.
BOOL CGridCtrlBase::SetRowHeight(int nRow, int height)
{
    if (nRow < 0 || nRow >= m_nRows || height < 0)
        return FALSE;
    m_arRowHeights[nRow] = static_cast<UINT>(height);
    return TRUE;
}

int CGridCtrlBase::GetColumnWidth(int nCol) const
{
    if (nCol < 0 || nCol >= m_nCols)
        return -1;
    return static_cast<int>(m_arColWidths[nCol]);
}

BOOL CGridCtrlBase::SetColumnWidth(int nCol, int width)
{
    if (nCol < 0 || nCol >= m_nCols || width < 0)
        return FALSE;
    m_arColWidths[nCol] = static_cast<UINT>(width);
    return TRUE;
}

void CGridCtrlBase::SetColumnTextLimit(int nCol, WORD limit)
{
    // The limits are kept in a table for columns 0 to 1023. A column outside it is ignored here
    // and reads back as 0.
    if (nCol >= 0 && nCol < 1024)
        m_arColumnTextLimit[nCol] = limit;
}

WORD CGridCtrlBase::GetColumnTextLimit(int nCol) const
{
    return nCol >= 0 && nCol < 1024 ? m_arColumnTextLimit[nCol] : 0;
}

CWnd* CGridCtrlBase::GetOwnerWnd() const
{
    // An owner set explicitly wins over the window's own owner, which can only be asked for once
    // the window exists.
    if (m_pOwnerWnd != nullptr)
        return m_pOwnerWnd;
    return m_hWnd != nullptr ? GetOwner() : nullptr;
}

// ---- cells ----

CGridCell* CGridCtrlBase::GetCell(int nRow, int nCol) const
{
    if (nRow < 0 || nRow >= m_nRows || nCol < 0 || nCol >= m_nCols)
        return nullptr;
    // m_nRows can be larger than the array after DeleteAllRowData, so the count alone does not
    // prove that the row is there.
    if (nRow >= static_cast<int>(m_RowData.GetSize()))
        return nullptr;
    CGridRow* pRow = m_RowData[nRow];
    if (pRow == nullptr || nCol >= static_cast<int>(pRow->GetSize()))
        return nullptr;
    return pRow->GetAt(nCol);
}

BOOL CGridCtrlBase::SetCell(int nRow, int nCol, CGridCell* pCell)
{
    if (nRow < 0 || nRow >= m_nRows || nCol < 0 || nCol >= m_nCols)
        return FALSE;
    CGridRow* pRow = m_RowData[nRow];
    if (pRow == nullptr)
        return FALSE;
    // The old pointer is overwritten and not deleted, so the caller must take care of the cell
    // that was there. The new cell belongs to the grid from here on and is deleted with its row.
    pRow->SetAt(nCol, pCell);
    return TRUE;
}

BOOL CGridCtrlBase::SetItem(const GRIDITEM* pItem)
{
    if (pItem == nullptr)
        return FALSE;
    CGridCell* pCell = GetCell(pItem->row, pItem->col);
    if (pCell == nullptr)
        return FALSE;
    // Only fields whose mask bit is set are copied, so a caller may leave the rest of the GRIDITEM
    // unfilled and the cell keeps its other values.
    if (pItem->mask & GVIF_TEXT)
        pCell->szText = pItem->szText;
    if (pItem->mask & GVIF_PARAM)
        pCell->lParam = pItem->lParam;
    if (pItem->mask & GVIF_IMAGE)
        pCell->iImage = pItem->iImage;
    if (pItem->mask & GVIF_STATE)
        pCell->state = pItem->state;
    if (pItem->mask & GVIF_FORMAT)
        pCell->nFormat = pItem->nFormat;
    if (pItem->mask & GVIF_BKCLR)
        pCell->crBkClr = pItem->crBkClr;
    if (pItem->mask & GVIF_FGCLR)
        pCell->crFgClr = pItem->crFgClr;
    if (pItem->mask & GVIF_FONT)
        pCell->lfFont = pItem->lfFont;
    return TRUE;
}

BOOL CGridCtrlBase::GetItem(GRIDITEM* pItem)
{
    if (pItem == nullptr)
        return FALSE;
    CGridCell* pCell = GetCell(pItem->row, pItem->col);
    if (pCell == nullptr)
        return FALSE;
    if (pItem->mask & GVIF_TEXT)
        pItem->szText = GetItemText(pItem->row, pItem->col);
    if (pItem->mask & GVIF_PARAM)
        pItem->lParam = pCell->lParam;
    if (pItem->mask & GVIF_IMAGE)
        pItem->iImage = pCell->iImage;
    if (pItem->mask & GVIF_STATE)
        pItem->state = pCell->state;
    if (pItem->mask & GVIF_FORMAT)
        pItem->nFormat = pCell->nFormat;
    if (pItem->mask & GVIF_BKCLR)
        pItem->crBkClr = pCell->crBkClr;
    if (pItem->mask & GVIF_FGCLR)
        pItem->crFgClr = pCell->crFgClr;
    if (pItem->mask & GVIF_FONT)
        pItem->lfFont = pCell->lfFont;
    return TRUE;
}

BOOL CGridCtrlBase::SetItemText(int nRow, int nCol, LPCTSTR str)
{
    CGridCell* pCell = GetCell(nRow, nCol);
    if (pCell == nullptr)
        return FALSE;
    // A null text is stored as an empty one.
    pCell->szText = str != nullptr ? str : L"";
    return TRUE;
}

CString CGridCtrlBase::GetItemText(int nRow, int nCol) const
{
    const CGridCell* pCell = GetCell(nRow, nCol);
    return pCell != nullptr ? pCell->szText : CString();
}

BOOL CGridCtrlBase::SetItemData(int nRow, int nCol, LPARAM lParam)
{
    CGridCell* pCell = GetCell(nRow, nCol);
    if (pCell == nullptr)
        return FALSE;
    pCell->lParam = lParam;
    return TRUE;
}

LPARAM CGridCtrlBase::GetItemData(int nRow, int nCol) const
{
    const CGridCell* pCell = GetCell(nRow, nCol);
    return pCell != nullptr ? pCell->lParam : 0;
}

BOOL CGridCtrlBase::SetItemImage(int nRow, int nCol, int iImage)
{
    CGridCell* pCell = GetCell(nRow, nCol);
    if (pCell == nullptr)
        return FALSE;
    pCell->iImage = iImage;
    return TRUE;
}

int CGridCtrlBase::GetItemImage(int nRow, int nCol) const
{
    const CGridCell* pCell = GetCell(nRow, nCol);
    return pCell != nullptr ? pCell->iImage : -1;
}

BOOL CGridCtrlBase::SetItemState(int nRow, int nCol, UINT state)
{
    CGridCell* pCell = GetCell(nRow, nCol);
    if (pCell == nullptr)
        return FALSE;
    const DWORD key = GridCellKey(nRow, nCol);
    // m_mapSelected has to match the GVIS_SELECTED bits, so it is touched only when that bit
    // changes. The old state must still be in the cell for this comparison, which is why the new
    // one is stored last.
    if ((pCell->state & GVIS_SELECTED) && !(state & GVIS_SELECTED)) {
        m_mapSelected.RemoveKey(key);
    } else if (!(pCell->state & GVIS_SELECTED) && (state & GVIS_SELECTED)) {
        CCellID cell(nRow, nCol);
        m_mapSelected.SetAt(key, cell);
    }
    pCell->state = state;
    return TRUE;
}

UINT CGridCtrlBase::GetItemState(int nRow, int nCol) const
{
    const CGridCell* pCell = GetCell(nRow, nCol);
    return pCell != nullptr ? pCell->state : 0;
}

BOOL CGridCtrlBase::SetItemTextAndFormat(int nRow, int nCol, LPCTSTR text, UINT nFormat)
{
    GRIDITEM item;
    item.row = nRow;
    item.col = nCol;
    item.mask = GVIF_TEXT | GVIF_FORMAT;
    item.nFormat = nFormat;
    item.szText = text;
    return SetItem(&item);
}

BOOL CGridCtrlBase::SetItemFormat(int nRow, int nCol, UINT nFormat)
{
    CGridCell* pCell = GetCell(nRow, nCol);
    if (pCell == nullptr)
        return FALSE;
    pCell->nFormat = nFormat;
    return TRUE;
}

UINT CGridCtrlBase::GetItemFormat(int nRow, int nCol) const
{
    const CGridCell* pCell = GetCell(nRow, nCol);
    return pCell != nullptr ? pCell->nFormat : 0;
}

BOOL CGridCtrlBase::SetItemBkColour(int nRow, int nCol, COLORREF cr)
{
    CGridCell* pCell = GetCell(nRow, nCol);
    if (pCell == nullptr)
        return FALSE;
    pCell->crBkClr = cr;
    return TRUE;
}

COLORREF CGridCtrlBase::GetItemBkColour(int nRow, int nCol) const
{
    const CGridCell* pCell = GetCell(nRow, nCol);
    // A missing cell gives 0, which is also the value of black, so the result alone does not tell
    // the two apart.
    return pCell != nullptr ? pCell->crBkClr : 0;
}

BOOL CGridCtrlBase::SetItemFgColour(int nRow, int nCol, COLORREF cr)
{
    CGridCell* pCell = GetCell(nRow, nCol);
    if (pCell == nullptr)
        return FALSE;
    pCell->crFgClr = cr;
    return TRUE;
}

COLORREF CGridCtrlBase::GetItemFgColour(int nRow, int nCol) const
{
    const CGridCell* pCell = GetCell(nRow, nCol);
    return pCell != nullptr ? pCell->crFgClr : 0;
}

BOOL CGridCtrlBase::SetItemFont(int nRow, int nCol, const LOGFONT* lf)
{
    CGridCell* pCell = GetCell(nRow, nCol);
    if (pCell == nullptr || lf == nullptr)
        return FALSE;
    pCell->lfFont = *lf;
    return TRUE;
}

const LOGFONT* CGridCtrlBase::GetItemFont(int nRow, int nCol) const
{
    const CGridCell* pCell = GetCell(nRow, nCol);
    // The pointer leads into the cell itself and is valid only as long as that cell lives. Outside
    // the grid the default font of the grid is returned, so the result is never null.
    return pCell != nullptr ? &pCell->lfFont : &m_Logfont;
}

// With row and column both at least 1 this marks one cell; otherwise it sets the flag of the whole
// grid. Marking a cell also marks the grid, but clearing one cell leaves the grid flag as it is.
void CGridCtrlBase::SetModified(BOOL bModified, int nRow, int nCol)
{
    if (nRow >= 1 && nCol >= 1) {
        if (CGridCell* pCell = GetCell(nRow, nCol)) {
            if (bModified) {
                pCell->state |= GVIS_MODIFIED;
                m_bModified = TRUE;
            } else {
                pCell->state &= ~static_cast<UINT>(GVIS_MODIFIED);
            }
        }
    } else {
        m_bModified = bModified;
    }
    // An unmodified grid may hold no modified cells, so once the grid flag is off every cell mark
    // is cleared too.
    if (!m_bModified) {
        for (int row = 0; row < m_nRows; ++row)
            for (int col = 0; col < m_nCols; ++col)
                if (CGridCell* pCell = GetCell(row, col))
                    pCell->state &= ~static_cast<UINT>(GVIS_MODIFIED);
    }
}

BOOL CGridCtrlBase::GetModified(int nRow, int nCol) const
{
    if (nRow < 1 || nCol < 1)
        return m_bModified;
    return (GetItemState(nRow, nCol) & GVIS_MODIFIED) ? TRUE : FALSE;
}

// ---- focus and selection ----

CCellID CGridCtrlBase::SetFocusCell(CCellID cell)
{
    // Setting the same cell again sends no notices and redraws nothing.
    if (cell == m_idCurrentCell)
        return m_idCurrentCell;
    const CCellID idPrev = m_idCurrentCell;
    // Changed before the first notice goes out, so an owner that asks for the focus cell during
    // GVN_SELCHANGING already gets the new one.
    m_idCurrentCell = cell;
    if (IsValid(idPrev)) {
        NotifyOwner(idPrev.row, idPrev.col, GVN_SELCHANGING);
        SetItemState(idPrev.row, idPrev.col, GetItemState(idPrev.row, idPrev.col) & ~static_cast<UINT>(GVIS_FOCUSED));
        RedrawCell(idPrev);
        // The header cells are redrawn only where the focus leaves their column or row. A move
        // from (2,3) to (2,5) redraws the fixed rows at columns 3 and 5, but not the fixed cells
        // of row 2.
        if (idPrev.col != cell.col)
            for (int row = 0; row < m_nFixedRows; ++row)
                RedrawCell(row, idPrev.col);
        if (idPrev.row != cell.row)
            for (int col = 0; col < m_nFixedCols; ++col)
                RedrawCell(idPrev.row, col);
    }
    // Without a valid new cell, as after SetFocusCell(-1, -1), the owner gets GVN_SELCHANGING for
    // the old cell but no GVN_SELCHANGED.
    if (IsValid(cell)) {
        SetItemState(cell.row, cell.col, GetItemState(cell.row, cell.col) | GVIS_FOCUSED);
        RedrawCell(cell);
        if (idPrev.col != cell.col)
            for (int row = 0; row < m_nFixedRows; ++row)
                RedrawCell(row, cell.col);
        if (idPrev.row != cell.row)
            for (int col = 0; col < m_nFixedCols; ++col)
                RedrawCell(cell.row, col);
        NotifyOwner(cell.row, cell.col, GVN_SELCHANGED);
    }
    return idPrev;
}

void CGridCtrlBase::ResetSelection()
{
    SetSelectedRange(-1, -1, -1, -1);
    SetFocusCell(-1, -1);
}

LRESULT CGridCtrlBase::NotifyOwner(int nRow, int nCol, int nCode)
{
    // Without a window or an owner the notice is dropped and the answer is 0, so the constructor
    // can set the counts without telling anyone.
    if (m_hWnd == nullptr)
        return 0;
    CWnd* pOwner = GetOwnerWnd();
    if (pOwner == nullptr || pOwner->GetSafeHwnd() == nullptr)
        return 0;
    GRIDNOTIFY nm{};
    nm.hdr.hwndFrom = m_hWnd;
    nm.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID());
    nm.hdr.code = static_cast<UINT>(nCode);
    nm.iRow = nRow;
    nm.iColumn = nCol;
    // SendMessage returns only after the owner has handled the notice. The structure can therefore
    // live on the stack, but the grid may have changed by the time this returns.
    return pOwner->SendMessage(WM_NOTIFY, nm.hdr.idFrom, reinterpret_cast<LPARAM>(&nm));
}

BOOL CGridCtrlBase::CanPaste()
{
    // The answer is for the focus cell: without an editable one it is no, whatever the clipboard
    // holds.
    if (!IsValid(m_idCurrentCell) || !IsCellEditable(m_idCurrentCell))
        return FALSE;
    // Any text will do: the paste reads the wide form, which the clipboard
    // also gives for narrow text.
    return ::IsClipboardFormatAvailable(CF_UNICODETEXT) || ::IsClipboardFormatAvailable(CF_TEXT);
}

// ---- cell creation ----

CGridCell* CGridCtrlBase::CreateCell(int nRow, int nCol)
{
    auto* pCell = new CGridCell;
    // A new cell takes its format from the cell above, so added rows keep the alignment of their
    // columns. Row 0 has nothing above it and keeps the default.
    if (nRow > 0 && nCol >= 0 && nCol < m_nCols)
        pCell->nFormat = GetItemFormat(nRow - 1, nCol);
    pCell->lfFont = m_Logfont;
    return pCell;
}

void CGridCtrlBase::EmptyCell(CGridCell* pCell, int nRow, int nCol)
{
    if (pCell == nullptr)
        return;
    // Goes through SetItemState so that a selected cell also leaves m_mapSelected. The cell must
    // therefore still be reachable at this position; the caller deletes it afterwards.
    SetItemState(nRow, nCol, 0);
    pCell->szText.Empty();
}

// ---- editing protocol ----

void CGridCtrlBase::CreateCellFont(int nRow, int nCol, CFont& font) const
{
    LOGFONT lf = *GetItemFont(nRow, nCol);
    // Fixed cells get weight 600 whatever their own font says. Only the local copy is changed, and
    // since GetCellExtent uses the same font, header texts are measured at that weight.
    if (IsCellFixed(nRow, nCol))
        lf.lfWeight = 600;
    font.CreateFontIndirect(&lf);
}

CSize CGridCtrlBase::GetCellExtent(int nRow, int nCol, CDC* pDC)
{
    CFont font;
    CreateCellFont(nRow, nCol, font);
    CFont* pOld = pDC->SelectObject(&font);
    CSize size = pDC->GetTextExtent(GetItemText(nRow, nCol));
    // The old font goes back into the DC before the new one is deleted, because a GDI font must
    // not be deleted while it is selected.
    pDC->SelectObject(pOld);
    font.DeleteObject();
    // Two margins on each side and one above and below: with a margin of 3, a text of 50 by 13
    // needs 62 by 19.
    size.cx += 4 * m_nMargin;
    size.cy += 2 * m_nMargin;
    return size;
}

void CGridCtrlBase::OnEditCell(int nRow, int nCol, UINT nChar)
{
    // Scrolls first, so that the visibility test and the rectangle below refer to the place where
    // the editor will appear.
    EnsureVisible(nRow, nCol);
    CRect rect;
    if (!IsValid(nRow, nCol) || !IsCellEditable(nRow, nCol) || !IsCellVisible(nRow, nCol) ||
        !GetCellRect(nRow, nCol, &rect))
        return;
    NotifyOwner(nRow, nCol, GVN_BEGINLABELEDIT);
    GRIDITEM item;
    item.row = nRow;
    item.col = nCol;
    item.mask = GVIF_TEXT | GVIF_FORMAT;
    // The owner may have changed the grid on the begin notice; a begin is
    // always answered by an end, so it is never left waiting for one.
    if (!IsValid(nRow, nCol) || !GetItem(&item)) {
        NotifyOwner(nRow, nCol, GVN_ENDLABELEDIT);
        return;
    }
    CreateInPlaceEditControl(rect, GetEditStyle(item.nFormat), IDC_INPLACE_EDIT, nRow, nCol, item.szText, nChar);
}

DWORD CGridCtrlBase::GetEditStyle(UINT nFormat) const
{
    // Right is tested before centre and wins if both bits are set. 0 is the left alignment of an
    // edit control.
    if (nFormat & DT_RIGHT)
        return ES_RIGHT;
    if (nFormat & DT_CENTER)
        return ES_CENTER;
    return 0;
}

void CGridCtrlBase::CreateInPlaceEditControl(CRect&, DWORD, UINT, int nRow, int nCol, LPCTSTR, UINT)
{
    // The derived grids make the editors (GridCtrlEditors.cpp); the base keeps the cell.
    m_nEditRow = nRow;
    m_nEditCol = nCol;
}

void CGridCtrlBase::OnEndEditCell(int nRow, int nCol, CString str)
{
    // An edit that leaves the text as it was makes no undo step and does not mark the grid as
    // modified.
    if (str == GetItemText(nRow, nCol))
        return;
    // Must come before the two changes below; afterwards the old text would be gone and could not
    // be recorded.
    RecordRowsUndo(nRow, nRow, GRIDUNDO_TEXT);
    SetModified(TRUE, nRow, nCol);
    SetItemText(nRow, nCol, str);
}

void CGridCtrlBase::OnEndInPlaceEdit(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    if (GetSafeHwnd() == nullptr)
        return;
    // The item carries the edited cell, its final text and, in lParam, the key that ended the
    // edit.
    const GRIDITEM& item = reinterpret_cast<GRIDDISPINFO*>(pNMHDR)->item;
    OnEndEditCell(item.row, item.col, item.szText);
    InvalidateCell(CCellID(item.row, item.col));
    // Sent after the text is stored, so the owner reads the new value, and sent even when the text
    // did not change.
    NotifyOwner(item.row, item.col, GVN_ENDLABELEDIT);
    const UINT key = static_cast<UINT>(item.lParam);
    // Tab and the codes 0x21 to 0x28, which are Page Up, Page Down, End, Home and the four arrows,
    // carry the edit on to another cell. Any other key, such as Enter, ends it here.
    if (key == VK_TAB || (key >= VK_PRIOR && key <= VK_DOWN)) {
        // The edit moves on with the key, as the grid itself would move.
        OnKeyDown(key, 0, 0);
        OnEditCell(m_idCurrentCell.row, m_idCurrentCell.col, key);
    }
}
