// Find and replace in one column, the duplicate checks and the character
// check of the grids.
#include "controls/DupData.h"
#include "controls/GridCtrl.h"
#include "controls/GridCtrl2.h"
#include "controls/GridDialogs.h"
#include "controls/GridUndo.h"

#include "common/SjisCheck.h"
#include "common/TextSearch.h"
#include "common/TrailingNumber.h"
#include "resources/ids/controls.h"
#include "uitools/StringEx.h"

#include "platform/win/WaitCursor.h"
#include "platform/win/WinApi.h"

#include <algorithm>

namespace {

// The check's list owns its entries until the check returns.
class CDupList {
public:
    CDupList() = default;
    // A copy would hold the same entry pointers and delete them a second time.
    CDupList(const CDupList&) = delete;
    CDupList& operator=(const CDupList&) = delete;
    ~CDupList()
    {
        // CObList frees its nodes but not the objects they point to, so the entries are deleted
        // first. GetNext steps on before the delete.
        POSITION pos = m_list.GetHeadPosition();
        while (pos != nullptr)
            delete static_cast<CDupData*>(m_list.GetNext(pos));
        m_list.RemoveAll();
    }

    // Inserts in key order, after the equal keys, and answers how many
    // equal keys were there already.
    int Insert(int nRow, const CString& key)
    {
        // The answers add up to pairs: the same key inserted three times gives 0, 1 and 2,
        // together 3.
        int equal = 0;
        POSITION pos = m_list.GetHeadPosition();
        while (pos != nullptr) {
            // GetNext moves pos past the entry, so its own position is kept for InsertBefore.
            const POSITION at = pos;
            const auto* entry = static_cast<const CDupData*>(m_list.GetNext(pos));
            const int order = entry->m_strKey.Compare(key);
            if (order == 0) {
                ++equal;
            } else if (order > 0) {
                // The list is sorted, so no equal key can follow a greater one and the walk ends
                // here.
                m_list.InsertBefore(at, new CDupData(nRow, key));
                return equal;
            }
        }
        m_list.AddTail(new CDupData(nRow, key));
        return equal;
    }
    // The list stays owned here; the pointer is good for as long as this object lives.
    CObList* List() { return &m_list; }

private:
    CObList m_list{10};
};

void ShowDuplicates(CWnd* pGrid, CObList* pList, BOOL bPairMode)
{
    if (GridDialogs().duplicates != nullptr)
        GridDialogs().duplicates(pGrid, pList, bPairMode);
}

}  // namespace

// ---- find and replace ----

void CGridCtrlBase::OpenFindReplace(int nCol)
{
    const int focusRow = m_idCurrentCell.row;
    ResetSelection();
    // The dialog gets the row above the focus, but at least 0: focus on row 5 gives 4, on row 0 or
    // no row gives 0.
    if (GridDialogs().findReplace != nullptr)
        GridDialogs().findReplace(this, nCol, focusRow < 1 ? 0 : focusRow - 1, m_nRows - 2);
}

// Searches downwards from *pRow, that row included, without wrapping round. A hit is selected and
// written to *pRow; a miss leaves *pRow alone. To get past a hit the caller must step *pRow on
// itself.
BOOL CGridCtrlBase::FindNextInColumn(const CString& text, int* pRow, int nCol, BOOL bMatchCase, BOOL bWholeCell)
{
    if (pRow == nullptr || nCol < 0 || nCol >= m_nCols)
        return FALSE;
    for (int row = std::max(*pRow, 0); row < m_nRows; ++row) {
        if (!MatchSearchText(text, GetItemText(row, nCol), bMatchCase, bWholeCell, FALSE, FALSE))
            continue;
        SetSelectedRange(row, nCol, row, nCol);
        EnsureVisible(row, nCol);
        *pRow = row;
        return TRUE;
    }
    return FALSE;
}

// The whole text is replaced, however long it grows.
BOOL CGridCtrlBase::ReplaceInSelectedCell(const CString& text, CGridUndo** ppShared, int* pRow)
{
    // The cell comes from the selection that FindNextInColumn made, not from *pRow.
    const CCellID cell = GetSingleSelectedCell();
    if (!IsValid(cell) || !IsCellEditable(cell))
        return FALSE;
    CString buffer = GetItemText(cell.row, cell.col);
    if (ReplaceAllInBuffer(buffer, text, m_strReplaceText, m_bFindMatchCase, m_bFindWholeCell) == 0)
        return FALSE;
    // The next search starts below this cell, so no cell is replaced twice.
    *pRow = std::max(*pRow, cell.row);
    // The undo entry is taken before SetItemText, while the cell still holds its old text. With
    // ppShared the entries gather in one object that the caller pushes later.
    if (ppShared != nullptr)
        *ppShared = AddRowsToUndo(*ppShared, cell.row, cell.row, GRIDUNDO_TEXT);
    else
        RecordRowsUndo(cell.row, cell.row, GRIDUNDO_TEXT);
    SetModified(TRUE, cell.row, cell.col);
    SetItemText(cell.row, cell.col, buffer);
    RedrawRow(cell.row);
    return TRUE;
}

// wParam points to the search text and lParam to the caller's row, which is read and written, so
// the message has to be sent, not posted.
LRESULT CGridCtrlBase::OnFindNextMessage(WPARAM wParam, LPARAM lParam)
{
    const auto* text = reinterpret_cast<LPCTSTR>(wParam);
    auto* pRow = reinterpret_cast<int*>(lParam);
    if (text == nullptr || pRow == nullptr)
        return FALSE;
    return FindNextInColumn(text, pRow, m_nFindColumn, m_bFindMatchCase, m_bFindWholeCell);
}

LRESULT CGridCtrlBase::OnReplaceMessage(WPARAM wParam, LPARAM lParam)
{
    const auto* text = reinterpret_cast<LPCTSTR>(wParam);
    auto* pRow = reinterpret_cast<int*>(lParam);
    if (text == nullptr || pRow == nullptr || *text == 0)
        return FALSE;
    // A single selected cell counts as the current hit: it is replaced and the search moves on.
    // After a replacement in row 7 the next search starts at row 8. With no such cell the message
    // just finds the first one.
    if (IsValid(GetSingleSelectedCell())) {
        if (!ReplaceInSelectedCell(text, nullptr, pRow))
            return FALSE;
        ++*pRow;
    }
    return FindNextInColumn(text, pRow, m_nFindColumn, m_bFindMatchCase, m_bFindWholeCell);
}

LRESULT CGridCtrlBase::OnReplaceAllMessage(WPARAM wParam, LPARAM lParam)
{
    const auto* text = reinterpret_cast<LPCTSTR>(wParam);
    auto* pRow = reinterpret_cast<int*>(lParam);
    if (text == nullptr || pRow == nullptr || *text == 0)
        return 0;
    if (!IsValid(GetSingleSelectedCell()) &&
        !FindNextInColumn(text, pRow, m_nFindColumn, m_bFindMatchCase, m_bFindWholeCell))
        return 0;
    CGridUndo* pShared = nullptr;
    int changed = 0;
    // Each successful search selects the cell that the next pass replaces. A selected cell that
    // cannot be changed is stepped over and not counted.
    while (IsValid(GetSingleSelectedCell())) {
        if (ReplaceInSelectedCell(text, &pShared, pRow))
            ++changed;
        ++*pRow;
        if (!FindNextInColumn(text, pRow, m_nFindColumn, m_bFindMatchCase, m_bFindWholeCell))
            break;
    }
    // One push for the whole run, so a single undo takes back all its replacements.
    if (pShared != nullptr)
        PushUndo(pShared);
    // Counts changed cells, not occurrences within them.
    return changed;
}

LRESULT CGridCtrlBase::OnFindOptionsMessage(WPARAM wParam, LPARAM lParam)
{
    m_bFindMatchCase = (wParam & GRID_FIND_MATCH_CASE) != 0;
    // Kept for the dialog; no comparison folds character widths.
    m_bFindMatchWidth = (wParam & GRID_FIND_MATCH_WIDTH) != 0;
    m_bFindWholeCell = (wParam & GRID_FIND_WHOLE_CELL) != 0;
    m_nFindColumn = static_cast<int>(lParam);
    return 1;
}

LRESULT CGridCtrlBase::OnReplaceTextMessage(WPARAM wParam, LPARAM)
{
    const auto* text = reinterpret_cast<LPCTSTR>(wParam);
    // The text is copied, so the sender's buffer may go afterwards. Null gives an empty
    // replacement, which deletes the matches.
    m_strReplaceText = text != nullptr ? CString(text) : CString();
    return 0;
}

LRESULT CGridCtrlBase::OnShowRowMessage(WPARAM wParam, LPARAM)
{
    const int row = static_cast<int>(wParam);
    if (row < 0 || row >= m_nRows)
        return 0;
    SetSelectedRange(row, m_nFixedCols, row, m_nCols - 1);
    EnsureVisible(row, 0);
    return 0;
}

// ---- duplicate checks ----

int CGridCtrlBase::CountDuplicates(int nCol, BOOL bQuiet)
{
    ResetSelection();
    CDupList list;
    int pairs = 0;
    // Row 0 and the last row are left out, and empty cells do not count as equal to each other.
    for (int row = 1; row <= m_nRows - 2; ++row) {
        const CString text = GetItemText(row, nCol);
        if (!text.IsEmpty())
            pairs += list.Insert(row, text);
    }
    if (!bQuiet) {
        if (pairs != 0)
            ShowDuplicates(this, list.List(), FALSE);
        else
            AfxMessageBox(IDS_GRID_NO_DUPLICATES);
    }
    return pairs;
}

int CGridCtrl::CheckDuplicates(int nCol, BOOL bQuiet)
{
    return CountDuplicates(nCol, bQuiet);
}

void CGridCtrl2::CheckDuplicates(int nCol)
{
    CountDuplicates(nCol, FALSE);
}

int CGridCtrl::CheckDuplicatePairs(int nKeyCol, int nPrefixCol, int nExcludeCol, BOOL bQuiet)
{
    int pairs = 0;
    // Declared outside the block below, so that the wait cursor is gone before the list is shown
    // while the entries still live.
    CDupList list;
    {
        CWaitCursor wait;
        ResetSelection();
        for (int row = 1; row <= m_nRows - 2; ++row) {
            // The marks are removed from copies; the cells keep their text.
            CStringEx key(GetItemText(row, nKeyCol));
            CStringEx prefix(GetItemText(row, nPrefixCol));
            CStringEx exclusion(GetItemText(row, nExcludeCol));
            key.RemoveLfMark();
            prefix.RemoveLfMark();
            exclusion.RemoveLfMark();
            if (key.IsEmpty() || EndsWithRMark(exclusion))
                continue;
            // Rows match when prefix and key joined are equal. The prefix may be empty, the key
            // may not.
            pairs += list.Insert(row, CString(prefix) + CString(key));
        }
    }
    if (!bQuiet && pairs != 0)
        ShowDuplicates(this, list.List(), TRUE);
    return pairs;
}

BOOL CGridCtrl::HasForbiddenCharacters()
{
    // Unlike the duplicate checks this takes in the last row; it stops at the first hit.
    for (int row = 1; row < m_nRows; ++row)
        for (int col = 1; col < m_nCols; ++col)
            if (HasBadCharacter(GetItemText(row, col)))
                return TRUE;
    return FALSE;
}
