/*
 * Adds to the base grid what the list dialogs use: row queries on the selection, a column swap,
 * number-aware comparing, title tips and drop registration. The base class calls the overrides
 * here at set moments, such as after attaching or before a press, while dialogs call the rest
 * directly.
 */
#include "controls/GridCtrl.h"

#include "controls/GridUndo.h"

#include "platform/win/DataExchange.h"
#include "platform/win/WaitCursor.h"

#include <set>

IMPLEMENT_DYNCREATE(CGridCtrl, CGridCtrlBase)

CWnd* CGridCtrl::s_pMainCombo = nullptr;
CWnd* CGridCtrl::s_pSubCombo = nullptr;

CGridCtrl::CGridCtrl(int nRows, int nCols, int nFixedRows, int nFixedCols)
    : CGridCtrlBase(nRows, nCols, nFixedRows, nFixedCols)
{
    ForgetIdleCombos();
}

CGridCtrl::~CGridCtrl() = default;

int CGridCtrl::GetSelectedRowCount() const
{
    // Several selected cells may share a row, so the set counts each once: cells (2,1), (2,3) and
    // (5,1) give 2.
    std::set<int> rows;
    for (const CCellID& cell : SelectedCells(true))
        rows.insert(cell.row);
    return static_cast<int>(rows.size());
}

int CGridCtrl::GetFirstSelectedRow() const
{
    int first = -1;
    for (const CCellID& cell : SelectedCells(true))
        if (first < 0 || cell.row < first)
            first = cell.row;
    return first;
}

void CGridCtrl::SwapColumns(int nColA, int nColB)
{
    CWaitCursor wait;
    // Without whole rows selected, the swap leaves out row 0 and the last row: a grid of 10 rows
    // swaps rows 1 to 8.
    int nFirst = 1;
    int nLast = m_nRows - 2;
    if (GetSelectionShape() == 3 && !GetSelectedRowRange(nFirst, nLast)) {
        nFirst = 0;
        nLast = -1;
    }
    if (nFirst <= nLast) {
        // The undo record must be taken before the loop overwrites the texts.
        RecordRowsUndo(nFirst, nLast, GRIDUNDO_TEXT);
        for (int row = nFirst; row <= nLast; ++row) {
            const CString a = GetItemText(row, nColA);
            SetItemText(row, nColA, GetItemText(row, nColB));
            SetItemText(row, nColB, a);
        }
    }
    SetModified(TRUE);
    if (GetSafeHwnd() != nullptr)
        Invalidate();
}

int CGridCtrl::CompareCellText(int nRow, int nCol, const CString& text) const
{
    const CString cell = GetItemText(nRow, nCol);
    // The column test guards the 1024-entry table, and the empty tests guard the reading of the
    // first characters.
    if (nCol < 0 || nCol >= 1024 || m_arInputKind[nCol] != 3 || cell.IsEmpty() || text.IsEmpty() ||
        cell[0] != text[0])
        return cell.Compare(text);
    CString prefix1, rest1, prefix2, rest2;
    const int n1 = SplitNumberedText(cell, prefix1, rest1);
    const int n2 = SplitNumberedText(text, prefix2, rest2);
    if (prefix1 != prefix2)
        return cell.Compare(text);
    // With equal prefixes the numbers decide, so 9 sorts before 10, where a plain text comparison
    // would put 10 first.
    if (n1 != n2)
        return n1 < n2 ? -1 : 1;
    return rest1.Compare(rest2);
}

void CGridCtrl::OnAttached()
{
    m_DropTarget.Register(this);
    if (m_bTitleTips && m_TitleTip.GetSafeHwnd() == nullptr)
        m_TitleTip.Create(this);
}

void CGridCtrl::ShowTitleTip(CPoint point)
{
    if (m_TitleTip.GetSafeHwnd() == nullptr)
        return;
    const CCellID cell = GetCellFromPoint(point);
    CRect textRect;
    CRect cellRect;
    if (!IsValid(cell) || !GetTextRect(cell, &textRect) || !GetCellRect(cell, &cellRect)) {
        m_TitleTip.Hide();
        return;
    }
    m_TitleTip.Show(textRect, GetItemText(cell.row, cell.col), 0, &cellRect, GetItemFont(cell.row, cell.col));
}

void CGridCtrl::HideTitleTip()
{
    m_TitleTip.Hide();
}

// An open combo-box cell edit is committed before a press or a Tab acts.
void CGridCtrl::BeforeLeftPress()
{
    // SendMessage returns after the command is handled, so the commit is done before the press
    // goes on.
    SendMessage(WM_COMMAND, GRID_END_COMBO_EDIT, 0);
}

void CGridCtrl::BeforeTabKey()
{
    SendMessage(WM_COMMAND, GRID_END_COMBO_EDIT, 0);
}

void DDX_GridControl(CDataExchange* pDX, int nIDC, CGridCtrl& rControl)
{
    // Data exchange runs many times in a dialog's life; the control is subclassed on the first
    // pass alone.
    if (rControl.GetSafeHwnd() != nullptr)
        return;
    HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
    if (hWndCtrl == nullptr || !rControl.SubclassWindow(hWndCtrl))
        AfxThrowNotSupportedException();
}
