// Sorting the data rows of a grid by the texts of one column.
#include "controls/GridCtrlBase.h"

#include "controls/GridUndo.h"

#include <utility>

// Sorts rows by the text of one column with a recursive quicksort that exchanges cells in place.
// SortTextRange checks the bounds and resets m_bSortRecorded, then SortRangeStep partitions the
// range and calls itself for both parts; the flag lets the whole recursion share one undo entry.
// SplitNumberedText is a separate helper that cuts a text into prefix, hexadecimal number and
// rest.
int CGridCtrlBase::SplitNumberedText(const CString& text, CString& prefix, CString& rest)
{
    prefix.Empty();
    rest.Empty();
    const int length = text.GetLength();
    auto isHex = [](wchar_t c) {
        return (c >= L'0' && c <= L'9') || (c >= L'A' && c <= L'F') || (c >= L'a' && c <= L'f');
    };
    // Read as "%x" reads it: the hexadecimal digits from there on.
    auto hexFrom = [&](int at) {
        unsigned value = 0;
        for (int i = at; i < length && isHex(text[i]); ++i) {
            const wchar_t c = text[i];
            value = value * 16 + static_cast<unsigned>(c <= L'9' ? c - L'0' : (c | 0x20) - L'a' + 10);
        }
        return static_cast<int>(value);
    };
    int number = -1;
    for (int i = 0; i < length; ++i) {
        const wchar_t c = text[i];
        if (prefix.IsEmpty()) {
            // A leading digit starts the number and stays in the prefix.
            if (c >= L'0' && c <= L'9')
                number = hexFrom(i);
        } else {
            if (number < 0 && isHex(c))
                number = hexFrom(i);
            // The rest includes the digits of the number: "Row12x" gives prefix "Row", number
            // 0x12, which is 18, and rest "12x".
            if (number >= 0) {
                rest = text.Mid(i);
                break;
            }
        }
        prefix += c;
    }
    return number;
}

int CGridCtrlBase::CompareCellText(int nRow, int nCol, const CString& text) const
{
    return GetItemText(nRow, nCol).Compare(text);
}

// Column 0 is left out, so its text stays with the position and does not travel with the row. Both
// pointers are read before either is set, so neither cell is lost.
void CGridCtrlBase::SwapRows(int nRow1, int nRow2)
{
    for (int col = 1; col < m_nCols; ++col) {
        CGridCell* pCell1 = GetCell(nRow1, col);
        CGridCell* pCell2 = GetCell(nRow2, col);
        SetCell(nRow1, col, pCell2);
        SetCell(nRow2, col, pCell1);
    }
    const UINT height = m_arRowHeights[nRow1];
    m_arRowHeights[nRow1] = m_arRowHeights[nRow2];
    m_arRowHeights[nRow2] = height;
}

BOOL CGridCtrlBase::SortTextItems(int nCol, BOOL bAscending)
{
    ResetSelection();
    return SortTextRange(nCol, bAscending, m_nFixedRows, -1, TRUE);
}

BOOL CGridCtrlBase::SortTextRange(int nCol, BOOL bAscending, int low, int high, BOOL bRecord)
{
    if (nCol < 0 || nCol >= m_nCols)
        return FALSE;
    // -1 means the last row but one, so the final row of the grid keeps its place.
    if (high == -1)
        high = m_nRows - 2;
    if (low >= high)
        return FALSE;
    // Every sort started from outside gets an undo step of its own.
    m_bSortRecorded = FALSE;
    SortRangeStep(nCol, bAscending, low, high, bRecord);
    return TRUE;
}

void CGridCtrlBase::SortRangeStep(int nCol, BOOL bAscending, int low, int high, BOOL bRecord)
{
    // A copy of the text, since an exchange may move the middle row. Ascending "c", "a", "b" in
    // rows 1 to 3 takes "a" from row 2, exchanges rows 1 and 2, and leaves rows 2 to 3 for the
    // next call.
    const CString midItem = GetItemText((low + high) / 2, nCol);
    int lo = low;
    int hi = high;
    while (hi >= lo) {
        if (bAscending) {
            while (lo < high && CompareCellText(lo, nCol, midItem) < 0)
                ++lo;
            while (hi > low && CompareCellText(hi, nCol, midItem) > 0)
                --hi;
        } else {
            while (lo < high && CompareCellText(lo, nCol, midItem) > 0)
                ++lo;
            while (hi > low && CompareCellText(hi, nCol, midItem) < 0)
                --hi;
        }
        if (lo <= hi) {
            // Equal texts are not exchanged, so rows already in order leave no undo entry.
            if (GetItemText(lo, nCol) != GetItemText(hi, nCol)) {
                // One entry for the whole sort, taken before its first exchange.
                if (bRecord && !m_bSortRecorded) {
                    RecordRowsUndo(1, m_nRows - 1, GRIDUNDO_TEXT);
                    m_bSortRecorded = TRUE;
                }
                SwapRows(lo, hi);
            }
            ++lo;
            --hi;
        }
    }
    if (low < hi)
        SortRangeStep(nCol, bAscending, low, hi, bRecord);
    if (lo < high)
        SortRangeStep(nCol, bAscending, lo, high, bRecord);
}
