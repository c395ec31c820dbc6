#pragma once
// What the symbol bar decides without its windows: the range-list texts of
// its editors, its DPL layout file's writer, which numbers its cells show
// (blank skipping, name filter, range list, a PLC's allowed list), scrolling
// by one screen and the cell grid.

#include "common/SymDispLayout.h"
#include "platform/core/ObList.h"
#include "platform/core/String.h"
#include "platform/core/Types.h"
#include "symbols/SymbolLibraryIndex.h"

#include <vector>

constexpr int kSymbolNumberLast = 9999;

// ---- range texts ("1-20,35,40-45") ----
// Appends the ranges (CSymDispArea*) of a text to list; FALSE when the text
// is invalid (ranges appended before the fault stay; the caller frees them).
BOOL ParseRangeText(const CString& text, CObList& list);
CString FormatRangeText(const CObList& list);
// By start, ascending; equal starts keep their order.
void SortRanges(CObList& list);
// Sorted, then overlapping and adjacent ranges merged.
void NormalizeRanges(CObList& list);
// Adds n to a range text the way the range editor's register mode does;
// FALSE (text unchanged) when the text is invalid.
BOOL RegisterNumberInRangeText(CString& text, int n);
// Frees every CSymDispArea of list.
void FreeRanges(CObList& list);
// Frees every head (CSymDispHead*) or range list (CSymDispAreaManager*).
void FreeHeads(CObList& heads);
void FreeAreaManagers(CObList& areas);

// ---- the layout file ----
// "<folder>\<base>.DPL" beside the library the name gives.
CString GetSymbolLayoutFilePath(const CString& libraryName);
// Writes the heads and the range lists with ranges (sections left out when
// empty) as UTF-16LE with a byte-order mark and CR LF, beside and renamed
// over; 0 when it cannot be written.
int WriteSymbolLayoutFile(const CString& libraryName, const CObList& heads, const CObList& areas);
int WriteSymbolLayoutFileAt(const CString& path, const CObList& heads, const CObList& areas);

// ---- which numbers are shown ----
class CSymbolBarNumbering {
public:
    KvSymbolNameMap m_Names;                     // keyed by number - 1
    CString m_strNameFilter;
    BOOL m_bBlankSkip = TRUE;
    const CSymDispAreaManager* m_pArea = nullptr;  // none: every number

    BOOL HasSymbol(int number) const;
    BOOL IsShown(int number) const;
    BOOL InArea(int number) const;
    // The next shown number from n on (n included, 9999 wraps to 1), 0 when
    // none; the previous one before n (1 wraps to 9999), 0 when none.
    int FindNextShownNumber(int n) const;
    int FindPrevShownNumber(int n) const;
    // Fills cells (their count is the visible count) from top on; the last
    // number (next number - 1) comes back. firstShown gets the first cell's
    // number, 0 when nothing is shown.
    int NumberCells(int top, std::vector<int>& cells, int* firstShown = nullptr) const;
    // The top number one screen of visible cells before top.
    int ScrollBackTop(int top, int visible) const;
};

// A name filter matches: both texts in full width, letters of either width
// without regard to case, every blank-separated word of the filter found.
BOOL MatchSymbolNameFilter(const CString& filter, const CString& name);

// Cells from a PLC's list of allowed symbols, from the first entry not below
// top on and repeating the list; top becomes that entry's number. The last
// cell's number comes back (0 without cells); -1 when the list is empty.
int NumberCellsFromList(const std::vector<WORD>& list, int& top, std::vector<int>& cells);
// Top number one screen back in the list; FALSE when top is not in it.
BOOL ScrollBackInList(const std::vector<WORD>& list, int top, int visible, int& newTop);
// The top number after one screen forward from the last number shown.
int ScrollForwardTop(int last);

// ---- geometry ----
struct KvCellGrid {
    int columns = 1;
    int rows = 1;
    int count = 1;  // at most 256
};
KvCellGrid ComputeCellGrid(int width, int height, int leftOffset, int topOffset, int cellSize);


// The scroll buttons' repeat: one step at the press, none until more than
// 500 ms passed, then one step per 100 ms tick.
class CScrollRepeat {
public:
    void Press(DWORD tick)
    {
        m_dwPress = tick;
        m_bRepeating = FALSE;
    }
    // One timer tick; TRUE when it steps.
    BOOL Tick(DWORD now)
    {
        if (m_bRepeating)
            return TRUE;
        if (now - m_dwPress > 500)
            m_bRepeating = TRUE;
        return FALSE;
    }
    void Stop() { m_bRepeating = FALSE; }
    BOOL IsRepeating() const { return m_bRepeating; }

private:
    DWORD m_dwPress = 0;
    BOOL m_bRepeating = FALSE;
};

// The preview's sheet centring: the offset that centres a sheet of
// sheetW x sheetH pixels in a client area of clientW x clientH.
inline void CenterSheetOffset(int clientW, int clientH, int sheetW, int sheetH, int& offsetX, int& offsetY)
{
    offsetX = -(clientW - sheetW) / 2;
    offsetY = -(clientH - sheetH) / 2;
}
