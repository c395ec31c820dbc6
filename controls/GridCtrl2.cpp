/*
 * Extends the base grid with a table mode, in which row 1 holds text origins and row 2 item names,
 * and cells may hold several lines. GetCellExtent is the common measure behind the fitting
 * methods, which in turn set the lower limits for dragged and restored sizes. Copied text is
 * tab-separated with line breaks inside cells marked by quotes, and the split for pasting reverses
 * that form. Work the grid does not do itself, such as inserting lines or adding columns, goes to
 * the parent or owner as a message.
 */
#include "controls/GridCtrl2.h"

#include "outside/entcore/Entity.h"
#include "uitools/StringEx.h"
#include "platform/core/ResourceTable.h"
#include "platform/gdi/DC.h"
#include "platform/win/DataExchange.h"
#include "resources/ids/controls.h"

#include <algorithm>

IMPLEMENT_DYNCREATE(CGridCtrl2, CGridCtrlBase)

namespace {
constexpr COLORREF kDisabledText = RGB(160, 160, 160);
}  // namespace

CGridCtrl2::CGridCtrl2(int nRows, int nCols, int nFixedRows, int nFixedCols)
    : CGridCtrlBase(nRows, nCols, nFixedRows, nFixedCols)
{
    // The base constructor has already set m_Logfont, which is kept as the interface font. The
    // drawing font takes the same height, and is created and read back so that m_lfDrawing holds a
    // completely filled LOGFONT.
    m_lfInterface = m_Logfont;
    CFont font;
    const CString face = CEntity::GetCurrentTextFontName();
    font.CreateFont(m_Logfont.lfHeight, 0, 0, 0, 0, FALSE, FALSE, FALSE, CEntity::GetCurrentTextCharSet(),
                    OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, face);
    font.GetLogFont(&m_lfDrawing);
    font.DeleteObject();
}

CGridCtrl2::~CGridCtrl2() = default;

void CGridCtrl2::UseDrawingFont(BOOL bDrawing)
{
    // Each cell keeps a font of its own, so changing m_Logfont alone would leave existing cells as
    // they are. Row and column sizes are not refitted here.
    m_Logfont = bDrawing ? m_lfDrawing : m_lfInterface;
    for (int row = 0; row < m_nRows; ++row)
        for (int col = 0; col < m_nCols; ++col)
            SetItemFont(row, col, &m_Logfont);
    if (GetSafeHwnd() != nullptr)
        Invalidate(TRUE);
}

void CGridCtrl2::RenumberRows()
{
    if (!m_bRowNumbering)
        return;
    if (!m_bTableMode) {
        NumberRowsFrom(1);
        return;
    }
    // In table mode rows 1 and 2 carry names in column 0 instead of numbers, so the numbering
    // begins at row 3.
    const UINT ids[2] = {IDS_GRID_TEXT_ORIGIN, IDS_GRID_ITEM_NAME};
    for (int i = 0; i < 2; ++i) {
        GRIDITEM item;
        item.row = i + 1;
        item.col = 0;
        item.mask = GVIF_TEXT | GVIF_FORMAT;
        item.nFormat = DT_SINGLELINE | DT_VCENTER | DT_LEFT;
        item.szText.LoadString(ids[i]);
        SetItem(&item);
    }
    NumberRowsFrom(3);
}

// Line by line: an empty line measures as one blank.
CSize CGridCtrl2::GetCellExtent(int nRow, int nCol, CDC* pDC)
{
    CFont font;
    CreateCellFont(nRow, nCol, font);
    CFont* pOld = pDC->SelectObject(&font);
    const CString text = GetItemText(nRow, nCol);
    CSize size(0, 0);
    int start = 0;
    for (;;) {
        // Each line feed ends a line, so "A\n\nB" measures three lines high and as wide as the
        // widest of them; the blank put in for an empty line gives it a height.
        const int lf_ = text.Find(L'\n', start);
        CString line = lf_ < 0 ? text.Mid(start) : text.Mid(start, lf_ - start);
        if (line.IsEmpty())
            line = L" ";
        const CSize ext = pDC->GetTextExtent(line);
        size.cx = std::max(size.cx, ext.cx);
        size.cy += ext.cy;
        if (lf_ < 0)
            break;
        start = lf_ + 1;
    }
    pDC->SelectObject(pOld);
    font.DeleteObject();
    // The margin counts four times across and twice down: a margin of 3 adds 12 to the width and 6
    // to the height.
    size.cx += 4 * m_nMargin;
    size.cy += 2 * m_nMargin;
    return size;
}

int CGridCtrl2::GetWidestTextInColumn(int nCol, int* pRow)
{
    if (nCol < 0 || nCol >= m_nCols || GetSafeHwnd() == nullptr)
        return 0;
    CDC* pDC = GetDC();
    if (pDC == nullptr)
        return 0;
    int widest = 0;
    // Rows 0 and 1 are left out, unlike in GetColumnFitWidth, which measures from row 0. On equal
    // widths the first row is reported, and pRow stays untouched if no text is wider than 0.
    for (int row = 2; row < m_nRows; ++row) {
        const int w = GetCellExtent(row, nCol, pDC).cx;
        if (w > widest) {
            widest = w;
            if (pRow != nullptr)
                *pRow = row;
        }
    }
    ReleaseDC(pDC);
    return widest;
}

int CGridCtrl2::GetTallestTextInRow(int nRow, int* pCol)
{
    if (nRow < 0 || nRow >= m_nRows || GetSafeHwnd() == nullptr)
        return 0;
    CDC* pDC = GetDC();
    if (pDC == nullptr)
        return 0;
    int tallest = 0;
    for (int col = 0; col < m_nCols; ++col) {
        const int h = GetCellExtent(nRow, col, pDC).cy;
        if (h > tallest) {
            tallest = h;
            if (pCol != nullptr)
                *pCol = col;
        }
    }
    ReleaseDC(pDC);
    return tallest;
}

int CGridCtrl2::GetRowFitHeight(int nRow)
{
    // The default cell height is the floor, and also the answer when there is no window to measure
    // with.
    int height = m_nDefCellHeight;
    if (GetSafeHwnd() == nullptr)
        return height;
    CDC* pDC = GetDC();
    if (pDC == nullptr)
        return height;
    for (int col = 0; col < m_nCols; ++col)
        if (GetCell(nRow, col) != nullptr)
            height = std::max(height, static_cast<int>(GetCellExtent(nRow, col, pDC).cy));
    ReleaseDC(pDC);
    return height;
}

int CGridCtrl2::GetColumnFitWidth(int nCol)
{
    int width = 0;
    if (GetSafeHwnd() == nullptr)
        return width;
    CDC* pDC = GetDC();
    if (pDC == nullptr)
        return width;
    for (int row = 0; row < m_nRows; ++row)
        if (GetCell(row, nCol) != nullptr)
            width = std::max(width, static_cast<int>(GetCellExtent(row, nCol, pDC).cx));
    ReleaseDC(pDC);
    return width;
}

BOOL CGridCtrl2::FitCellSize(int nRow, int nCol)
{
    if (!IsValid(nRow, nCol) || GetSafeHwnd() == nullptr)
        return FALSE;
    CDC* pDC = GetDC();
    if (pDC == nullptr)
        return FALSE;
    const CSize extent = GetCellExtent(nRow, nCol, pDC);
    ReleaseDC(pDC);
    BOOL bChanged = FALSE;
    // Sizes only grow here, and TRUE tells the caller that at least one of them changed.
    if (GetColumnWidth(nCol) < extent.cx) {
        SetColumnWidth(nCol, extent.cx);
        bChanged = TRUE;
    }
    if (GetRowHeight(nRow) < extent.cy) {
        SetRowHeight(nRow, extent.cy);
        bChanged = TRUE;
    }
    return bChanged;
}

void CGridCtrl2::OnInsertLine()
{
    if (CWnd* pParent = GetParent())
        pParent->SendMessage(WM_COMMAND, ID_GRID_INSERT_LINE, 0);
}

void CGridCtrl2::OnDeleteLine()
{
    if (CWnd* pParent = GetParent())
        pParent->SendMessage(WM_COMMAND, ID_GRID_DELETE_LINE, 0);
}

void CGridCtrl2::OnRowRestored(int nRow)
{
    // Restored text may need more room than the row has; never shrink it.
    if (!m_bTableMode)
        return;
    const int fit = GetRowFitHeight(nRow);
    if (GetRowHeight(nRow) < fit)
        SetRowHeight(nRow, fit);
}

void CGridCtrl2::OnUndoApplied()
{
    // The notice goes to the owner window, which need not be the parent that gets the insert and
    // delete commands.
    CWnd* pOwner = GetOwnerWnd();
    if (pOwner != nullptr && pOwner->GetSafeHwnd() != nullptr)
        pOwner->SendMessage(GRID2_UNDONE, 0, 0);
}

void CGridCtrl2::GetCellColours(int nRow, int nCol, COLORREF& bk, COLORREF& fg) const
{
    // The base answers first and the table rows then override it. Row 1 and an enabled row 2
    // replace just the background, so the text colour stays the base's.
    CGridCtrlBase::GetCellColours(nRow, nCol, bk, fg);
    if (!m_bTableMode)
        return;
    if (nRow == 1) {
        bk = RGB(128, 255, 255);
    } else if (nRow == 2) {
        if (m_bItemNameRowEnabled) {
            bk = RGB(115, 225, 113);
        } else {
            bk = m_crFixedBkColour;
            fg = kDisabledText;
        }
    }
}

void CGridCtrl2::GetFixedTextColour(int nRow, int nCol, COLORREF& fg) const
{
    CGridCtrlBase::GetFixedTextColour(nRow, nCol, fg);
    if (m_bTableMode && nRow == 2 && !m_bItemNameRowEnabled)
        fg = kDisabledText;
}

// Word-wrapped text is aligned vertically by hand: the text call aligns
// only single lines.
void CGridCtrl2::AdjustTextRect(CDC* pDC, const CString& text, UINT nFormat, CRect& rect) const
{
    if (!m_bTableMode || !(nFormat & DT_WORDBREAK))
        return;
    CRect calc(0, 0, rect.Width(), 0);
    // With DT_CALCRECT nothing is drawn: the call wraps the text at the given width and sets the
    // height it needs.
    pDC->DrawText(text, &calc, nFormat | DT_CALCRECT);
    const int diff = rect.Height() - calc.Height();
    // Text as tall as the cell or taller stays at the top, so its first lines remain visible.
    // Otherwise, in a cell 40 high with text 24 high, bottom alignment moves it down 16 and
    // centring 8.
    if (diff <= 0)
        return;
    if (nFormat & DT_BOTTOM)
        rect.OffsetRect(0, diff);
    else if (nFormat & DT_VCENTER)
        rect.OffsetRect(0, diff / 2);
}

// A right press on a row header selects that row, or with Shift the rows
// from the anchor to it, before the owner hears of the press.
void CGridCtrl2::BeforeRightPress(CCellID& cell, UINT nFlags)
{
    if (cell.col != 0)
        return;
    // The anchor must be set before OnFixedColumnClick runs. A Shift press without an anchor row
    // yet makes the pressed row the anchor, like a plain press.
    if (!((nFlags & MK_SHIFT) && m_cellSelectionStart.row >= 0))
        m_cellSelectionStart.row = cell.row;
    OnFixedColumnClick(cell);
}

// Tab from the list editor over column 4 commits it and opens it again
// over column 5 of the same row.
void CGridCtrl2::AfterKeyMove(UINT nChar, bool shift)
{
    CGridComb* list = m_pListEditor.get();
    if (nChar != VK_TAB || shift || list == nullptr || list->GetSafeHwnd() == nullptr || !list->m_bActive)
        return;
    // Row and column are read while they still describe the open cell; Commit then writes the
    // choice there and clears m_bActive.
    const int row = list->m_nRow;
    const bool fromColumn4 = list->m_nCol == 4;
    list->Commit();
    CRect rect;
    if (!fromColumn4 || !IsValid(row, 5) || !GetCellRect(row, 5, &rect))
        return;
    // Open places the list by m_rcCell, so the rectangle comes first.
    list->m_rcCell = rect;
    list->SetFont(&m_Font);
    list->Open(5, GetItemText(row, 5));
    // The next Commit writes to m_nRow and m_nCol, so they must name the new cell before the list
    // loses the focus.
    list->m_nRow = row;
    list->m_nCol = 5;
}

void CGridCtrl2::OnTableListChanged()
{
    CWnd* pParent = GetParent();
    if (pParent == nullptr || pParent->GetSafeHwnd() == nullptr)
        return;
    // The parent hears of the new choice and its cell while the cell still holds its old text,
    // which changes when the list commits.
    pParent->SendMessage(GRID2_LIST_CHANGED, static_cast<WPARAM>(m_pListEditor->m_nRow),
                         static_cast<LPARAM>(m_pListEditor->m_nCol));
}

// Table cells hold several lines.
DWORD CGridCtrl2::GetEditStyle(UINT nFormat) const
{
    if (m_bTableMode)
        return ES_MULTILINE | ES_AUTOVSCROLL;
    return CGridCtrlBase::GetEditStyle(nFormat);
}

// Dragged narrower than its text, a table column keeps the text's width.
int CGridCtrl2::DraggedColumnWidth(int nCol, int width)
{
    // A column dragged to 40 whose widest cell needs 65 becomes 65.
    if (m_bTableMode)
        return std::max(width, GetColumnFitWidth(nCol));
    return CGridCtrlBase::DraggedColumnWidth(nCol, width);
}

int CGridCtrl2::DraggedRowHeight(int nRow, int height)
{
    // Unlike column widths, row heights are held to their text outside table mode too.
    return std::max(height, GetRowFitHeight(nRow));
}

BEGIN_MESSAGE_MAP(CGridCtrl2, CGridCtrlBase)
ON_COMMAND(ID_GRID_INSERT_LINE, OnInsertLine)
ON_COMMAND(ID_GRID_DELETE_LINE, OnDeleteLine)
ON_COMMAND(1144, OnIgnoredCommand)
ON_CBN_SELCHANGE(IDC_GRID2_TABLE_LIST, OnTableListChanged)
END_MESSAGE_MAP()

void DDX_GridControl(CDataExchange* pDX, int nIDC, CGridCtrl2& rControl)
{
    if (rControl.GetSafeHwnd() != nullptr)
        return;
    HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
    if (hWndCtrl == nullptr || !rControl.SubclassWindow(hWndCtrl))
        AfxThrowNotSupportedException();
}

// ---- clipboard text ----

CString CGridCtrl2::MakeClipboardText(const CCellRange& range) const
{
    CString text;
    for (int row = range.GetMinRow(); row <= range.GetMaxRow(); ++row) {
        for (int col = range.GetMinCol(); col <= range.GetMaxCol(); ++col) {
            // The tab is added before the selection test, so an unselected cell leaves an empty
            // field and later cells keep their column. A selected "A", an unselected cell and a
            // selected "x\r\ny" give A, two tabs and "x\ny" in quotes.
            if (col > range.GetMinCol())
                text += L'\t';
            if (!(GetItemState(row, col) & GVIS_SELECTED))
                continue;
            CString cell = GetItemText(row, col);
            if (cell.IsEmpty()) {
                // A blank stands for a selected empty cell, which sets it apart from an unselected
                // one; the Trim in SplitClipboardText removes it again.
                text += L' ';
            } else if (cell.Find(L"\r\n") >= 0) {
                // Breaks inside a cell become a bare line feed, because CR LF is what separates
                // rows.
                cell.Replace(L"\r\n", L"\n");
                text += L"\"" + cell + L"\"";
            } else {
                text += cell;
            }
        }
        text += L"\r\n";
    }
    return text;
}

void CGridCtrl2::MeasureClipboardText(const CString& text, int& nRows, int& nCols)
{
    nRows = 0;
    nCols = 0;
    int tabs = 0;
    for (int i = 0; i < text.GetLength(); ++i) {
        if (text[i] == L'\t') {
            // Rows are counted at CR LF pairs, and a lone line feed belongs to a cell. Two lines,
            // "a\tb" and "c", each closed by CR LF, measure 2 rows by 2 columns; empty text still
            // measures 1 by 1.
            ++tabs;
        } else if (text[i] == L'\r' && i + 1 < text.GetLength() && text[i + 1] == L'\n') {
            ++nRows;
            nCols = std::max(nCols, tabs + 1);
            tabs = 0;
            ++i;
        }
    }
    nRows = std::max(nRows, 1);
    nCols = std::max(nCols, 1);
}

void CGridCtrl2::SplitClipboardText(const CString& text, std::vector<std::vector<CString>>& lines) const
{
    lines.clear();
    CStringEx body(text);
    body.RemoveTailCR();
    const CString all = body;
    int start = 0;
    for (;;) {
        const int end = all.Find(L"\r\n", start);
        const CString line = end < 0 ? all.Mid(start) : all.Mid(start, end - start);
        std::vector<CString> fields;
        int from = 0;
        for (;;) {
            const int tab = line.Find(L'\t', from);
            CStringEx field(tab < 0 ? line.Mid(from) : line.Mid(from, tab - from));
            // Restoring CR LF has to wait until rows and fields are split, or a break inside a
            // cell would be taken for the end of a row.
            field.Replace(L"\n", L"\r\n");
            if (field.EncloseDoubleQuotation())
                field.RemoveDoubleQuotation();
            // Trimming follows the removal of the quotes, so blanks just inside them go as well.
            field.Trim();
            fields.push_back(field);
            if (tab < 0)
                break;
            from = tab + 1;
        }
        lines.push_back(fields);
        if (end < 0)
            break;
        start = end + 2;
    }
}

void CGridCtrl2::PrepareForPaste(int nRow, int nCol, const CString& text)
{
    int nRows = 0;
    int nCols = 0;
    MeasureClipboardText(text, nRows, nCols);
    // Rows are added here at once: 4 lines pasted at row 8 of a 10-row grid make it 12 rows, which
    // are then renumbered.
    if (nRow + nRows > m_nRows) {
        SetRowCount(nRow + nRows);
        RenumberRows();
    }
    if (nCol + nCols > m_nCols) {
        // The table dialog adds the columns before it answers.
        CWnd* pOwner = GetOwnerWnd();
        if (pOwner != nullptr && pOwner->GetSafeHwnd() != nullptr)
            pOwner->SendMessage(GRID2_NEED_COLUMNS, static_cast<WPARAM>(nCol + nCols - m_nCols), 0);
    }
}

// The text-origin row of a table takes only the names of the nine origins.
BOOL CGridCtrl2::AcceptsPastedText(int nRow, int, const CString& text) const
{
    if (!m_bTableMode || nRow != 1)
        return TRUE;
    // The loop relies on the nine names having consecutive ids from LB to RT, as does CGridComb
    // when it loads its list. The comparison is exact, so a name in other letter case is refused.
    for (UINT id = IDS_TEXT_ORIGIN_LB; id <= IDS_TEXT_ORIGIN_RT; ++id) {
        CString name;
        if (name.LoadString(id) && name == text)
            return TRUE;
    }
    return FALSE;
}
