/*
 * Holds the symbol bar's rules apart from its windows: range texts, the layout file's text, which
 * numbers are shown, and how many cells fit. Range texts such as 1-4,7 are parsed into lists of
 * CSymDispArea, normalized and formatted back. The lists hold plain pointers, so whoever fills one
 * must empty it with the matching Free function. For numbering, IsShown decides on a single
 * number, the two Find functions walk the ring from 1 to kSymbolNumberLast with it, and
 * NumberCells and ScrollBackTop build pages on them.
 */
#include "symbols/SymbolBarModel.h"

#include "common/AppShell.h"
#include "common/TextSearch.h"
#include "platform/core/CodePage.h"
#include "platform/core/files/FileSystem.h"
#include "platform/core/files/Path.h"
#include "uitools/StringEx.h"

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <string>

namespace {

long RangeLeadingInteger(const CString& text)
{
    return wcstol(text, nullptr, 10);
}

CSymDispArea* RangeAreaAt(POSITION pos, const CObList& list)
{
    return static_cast<CSymDispArea*>(list.GetAt(pos));
}

}  // namespace

// ---- range texts ----

BOOL ParseRangeText(const CString& text, CObList& list)
{
    // A foreign character is refused before anything is added. A later failure leaves the pieces
    // already read in the list, so the caller has to free it after FALSE as well. An empty text
    // fails too, because its one empty piece reads as 0.
    for (int i = 0; i < text.GetLength(); ++i) {
        const wchar_t c = text[i];
        if (!(c >= L'0' && c <= L'9') && c != L',' && c != L'-')
            return FALSE;
    }
    int start = 0;
    while (start <= text.GetLength()) {
        int comma = text.Find(L',', start);
        if (comma < 0)
            comma = text.GetLength();
        const CString piece = text.Mid(start, comma - start);
        const int dash = piece.Find(L'-');
        long first = 0;
        long last = 0;
        if (dash >= 0) {
            first = RangeLeadingInteger(piece.Left(dash));
            last = RangeLeadingInteger(piece.Mid(dash + 1));
        } else {
            first = last = RangeLeadingInteger(piece);
        }
        // Checked before the casts to WORD, so a number that is too large is refused and not cut
        // down. An open end as in 5- reads as 0 and fails here.
        if (first < 1 || first > kSymbolNumberLast || last < 1 || last > kSymbolNumberLast)
            return FALSE;
        // A reversed range is accepted: 5-2 is stored as 2-5, so start <= end holds for every
        // parsed range.
        if (first > last)
            std::swap(first, last);
        list.AddTail(new CSymDispArea(static_cast<WORD>(first), static_cast<WORD>(last)));
        start = comma + 1;
    }
    return TRUE;
}

CString FormatRangeText(const CObList& list)
{
    CString text;
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        const auto* a = static_cast<const CSymDispArea*>(list.GetNext(pos));
        CString one;
        if (a->GetStart() == a->GetEnd())
            one.Format(L"%d", a->GetStart());
        else
            one.Format(L"%d-%d", a->GetStart(), a->GetEnd());
        if (!text.IsEmpty())
            text += L",";
        text += one;
    }
    return text;
}

// Takes the pointers out and puts them back in order of their start, so the objects stay the same
// ones. Ranges with equal starts keep their order.
void SortRanges(CObList& list)
{
    std::vector<CSymDispArea*> items;
    while (!list.IsEmpty())
        items.push_back(static_cast<CSymDispArea*>(list.RemoveHead()));
    std::stable_sort(items.begin(), items.end(),
                     [](const CSymDispArea* a, const CSymDispArea* b) { return a->GetStart() < b->GetStart(); });
    for (CSymDispArea* a : items)
        list.AddTail(a);
}

// Leaves ranges in rising order with at least one free number between neighbours: 1-3,4,6-9,8
// becomes 1-4,6-9. One pass is enough because the list is sorted first, so a range can only touch
// the one kept last.
void NormalizeRanges(CObList& list)
{
    SortRanges(list);
    POSITION cur = list.GetHeadPosition();
    if (cur == nullptr)
        return;
    POSITION pos = cur;
    list.GetNext(pos);
    while (pos != nullptr) {
        // The position is kept before GetNext moves on, so that this entry can be removed without
        // losing the way through the list.
        const POSITION at = pos;
        CSymDispArea* next = static_cast<CSymDispArea*>(list.GetNext(pos));
        CSymDispArea* c = RangeAreaAt(cur, list);
        const bool inside = next->GetStart() >= c->GetStart() && next->GetStart() <= c->GetEnd();
        const bool adjacent = next->GetStart() == c->GetEnd() + 1;
        if (inside || adjacent) {
            if (next->GetEnd() > c->GetEnd())
                c->SetEnd(next->GetEnd());
            list.RemoveAt(at);
            delete next;
        } else {
            cur = at;
        }
    }
}

// Adds n to the text's ranges. A number already covered returns TRUE with the text exactly as it
// was, not even normalized, and an invalid text returns FALSE, also unchanged.
BOOL RegisterNumberInRangeText(CString& text, int n)
{
    if (text.IsEmpty()) {
        text.Format(L"%d", n);
        return TRUE;
    }
    CObList list;
    if (!ParseRangeText(text, list)) {
        FreeRanges(list);
        return FALSE;
    }
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        const CSymDispArea* a = RangeAreaAt(pos, list);
        list.GetNext(pos);
        if (n >= a->GetStart() && n <= a->GetEnd()) {
            FreeRanges(list);
            return TRUE;
        }
    }
    // Extending one neighbour is enough, as NormalizeRanges closes the gap: with 1-3,5 and n = 4
    // the first range becomes 1-4, which then joins 5 to give 1-5. With 1-3 and n = 8 nothing
    // touches, and the result is 1-3,8.
    bool extended = false;
    for (POSITION pos = list.GetHeadPosition(); pos && !extended;) {
        CSymDispArea* a = static_cast<CSymDispArea*>(list.GetNext(pos));
        if (a->GetStart() == n + 1) {
            a->SetStart(static_cast<WORD>(n));
            extended = true;
        } else if (a->GetEnd() == n - 1) {
            a->SetEnd(static_cast<WORD>(n));
            extended = true;
        }
    }
    if (!extended)
        list.AddTail(new CSymDispArea(static_cast<WORD>(n), static_cast<WORD>(n)));
    NormalizeRanges(list);
    text = FormatRangeText(list);
    FreeRanges(list);
    return TRUE;
}

void FreeRanges(CObList& list)
{
    while (!list.IsEmpty())
        delete static_cast<CSymDispArea*>(list.RemoveHead());
}

void FreeHeads(CObList& heads)
{
    while (!heads.IsEmpty())
        delete static_cast<CSymDispHead*>(heads.RemoveHead());
}

void FreeAreaManagers(CObList& areas)
{
    while (!areas.IsEmpty())
        delete static_cast<CSymDispAreaManager*>(areas.RemoveHead());
}

// ---- the layout file ----

CString GetSymbolLayoutFilePath(const CString& libraryName)
{
    return SymbolLayoutFilePath(KvAppShell().GetSymbolFilePath(libraryName));
}

int WriteSymbolLayoutFile(const CString& libraryName, const CObList& heads, const CObList& areas)
{
    return WriteSymbolLayoutFileAt(GetSymbolLayoutFilePath(libraryName), heads, areas);
}

// Writes one line per entry, the name and its number or ranges parted by $$, as in A$$12 below
// <HEAD> or B$$1-3,7 below <AREA>. A section whose list is empty is left out, and so is an area
// without ranges. Returns 1 when the file was written, otherwise 0.
int WriteSymbolLayoutFileAt(const CString& path, const CObList& heads, const CObList& areas)
{
    std::wstring text;
    if (!heads.IsEmpty()) {
        text += L"<HEAD>\r\n";
        for (POSITION pos = heads.GetHeadPosition(); pos;) {
            const auto* h = static_cast<const CSymDispHead*>(heads.GetNext(pos));
            CString line;
            line.Format(L"%s%s%d\r\n", static_cast<const wchar_t*>(h->m_strName), L"$$", h->m_nNumber);
            text += static_cast<const wchar_t*>(line);
        }
    }
    if (!areas.IsEmpty()) {
        text += L"<AREA>\r\n";
        for (POSITION pos = areas.GetHeadPosition(); pos;) {
            const auto* m = static_cast<const CSymDispAreaManager*>(areas.GetNext(pos));
            if (m->m_AreaList.IsEmpty())
                continue;
            text += static_cast<const wchar_t*>(m->m_strName);
            text += L"$$";
            text += static_cast<const wchar_t*>(FormatRangeText(m->m_AreaList));
            text += L"\r\n";
        }
    }
    // The code page's text, as the file has always been; a name the code
    // page cannot carry makes the whole file UTF-16 with its mark, which the
    // reader takes too, so no name is lost.
    std::string bytes;
    if (Cp932CanEncode(text)) {
        bytes = WideToCp932(text);
    } else {
        const std::u16string units = WideToUtf16(text);
        bytes = "\xFF\xFE";
        // Each unit goes out low byte first, as the mark FF FE announces: 0x3042 becomes 42 30.
        for (char16_t u : units) {
            bytes.push_back(static_cast<char>(u & 0xFF));
            bytes.push_back(static_cast<char>((u >> 8) & 0xFF));
        }
    }
    return KvWriteFileAtomic(KvNativePath(path), bytes.data(), bytes.size()) ? 1 : 0;
}

// ---- which numbers are shown ----

namespace {

// Brings both widths and both cases of a Latin letter to one form: a and A become full-width
// first, then U+FF41 minus 0x20 gives U+FF21, the capital. Filter and name must both pass through
// here to compare equal.
CString SymbolNameFolded(const CString& text)
{
    CString wide = CStringEx::ToZenkaku(text);
    for (int i = 0; i < wide.GetLength(); ++i) {
        const wchar_t c = wide[i];
        if (c >= 0xFF41 && c <= 0xFF5A)
            wide.SetAt(i, static_cast<wchar_t>(c - 0x20));
    }
    return wide;
}

}  // namespace

BOOL MatchSymbolNameFilter(const CString& filter, const CString& name)
{
    return MatchSearchText(SymbolNameFolded(filter), SymbolNameFolded(name), FALSE, FALSE, FALSE, TRUE) ? TRUE
                                                                                                        : FALSE;
}

// m_Names is keyed from 0, so number 1 has key 0. The range test comes before the cast, as number
// 0 would otherwise wrap to key 65535.
BOOL CSymbolBarNumbering::HasSymbol(int number) const
{
    return number >= 1 && number <= kSymbolNumberLast && m_Names.count(static_cast<WORD>(number - 1)) != 0;
}

// No area, or one without ranges, sets no restriction.
BOOL CSymbolBarNumbering::InArea(int number) const
{
    if (m_pArea == nullptr || m_pArea->m_AreaList.IsEmpty())
        return TRUE;
    for (POSITION pos = m_pArea->m_AreaList.GetHeadPosition(); pos;) {
        const auto* a = static_cast<const CSymDispArea*>(m_pArea->m_AreaList.GetNext(pos));
        if (number >= a->GetStart() && number <= a->GetEnd())
            return TRUE;
    }
    return FALSE;
}

// A number with an entry in m_Names is judged by the name filter alone. A number without one is
// shown only when blanks are not skipped and it lies in the area.
BOOL CSymbolBarNumbering::IsShown(int number) const
{
    const auto it = m_Names.find(static_cast<WORD>(number - 1));
    if (it != m_Names.end())
        return m_strNameFilter.IsEmpty() || MatchSymbolNameFilter(m_strNameFilter, it->second);
    return !m_bBlankSkip && InArea(number);
}

// Tests n itself first, then goes up and round past the last number. Returns 0 after a full circle
// without a hit; an n out of range starts at 1.
int CSymbolBarNumbering::FindNextShownNumber(int n) const
{
    if (n < 1 || n > kSymbolNumberLast)
        n = 1;
    int m = n;
    do {
        if (IsShown(m))
            return m;
        m = m >= kSymbolNumberLast ? 1 : m + 1;
    } while (m != n);
    return 0;
}

// Starts below n and reaches n last, so a number that is the only one shown finds itself.
int CSymbolBarNumbering::FindPrevShownNumber(int n) const
{
    const int start = n <= 1 || n > kSymbolNumberLast ? kSymbolNumberLast : n - 1;
    int m = start;
    do {
        if (IsShown(m))
            return m;
        m = m <= 1 ? kSymbolNumberLast : m - 1;
    } while (m != start);
    return 0;
}

// Fills the cells with shown numbers from top on and puts 0 in the rest once the walk is back at
// the first one. The result plus one is where the next page begins: with 3 and 5 shown, two cells
// get 3, 5 and return 5, while four cells get 3, 5, 0, 0 and return 2. When nothing is shown, both
// the result and firstShown are 0.
int CSymbolBarNumbering::NumberCells(int top, std::vector<int>& cells, int* firstShown) const
{
    int n = top;
    int first = 0;
    size_t i = 0;
    for (; i < cells.size(); ++i) {
        if (n > kSymbolNumberLast)
            n = 1;
        n = FindNextShownNumber(n);
        if (n == 0)
            break;
        if (i == 0)
            first = n;
        else if (n == first)
            break;
        cells[i] = n;
        ++n;
    }
    for (; i < cells.size(); ++i)
        cells[i] = 0;
    if (firstShown != nullptr)
        *firstShown = first;
    return n - 1 < 0 ? 0 : n - 1;
}

// Steps back one shown number per visible cell: with 2, 5 and 9 shown, top 9 and 2 cells lead to 5
// and then 2. The walk stops before it would repeat its first step, and top comes back when
// nothing is shown.
int CSymbolBarNumbering::ScrollBackTop(int top, int visible) const
{
    int n = top;
    int first = 0;
    for (int i = 0; i < visible; ++i) {
        const int prev = FindPrevShownNumber(n);
        if (prev == 0)
            break;
        if (i == 0)
            first = prev;
        else if (prev == first)
            break;
        n = prev;
    }
    return n;
}

// Starts at the first entry not below top, or else at the front, and goes round the list as often
// as the cells need. With 3, 7 and top 5, four cells get 7, 3, 7, 3; top becomes 7 and the result
// is 3. The search expects rising numbers. An empty list returns -1 and changes nothing.
int NumberCellsFromList(const std::vector<WORD>& list, int& top, std::vector<int>& cells)
{
    if (list.empty())
        return -1;
    size_t start = 0;
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i] >= top) {
            start = i;
            top = list[i];
            break;
        }
    }
    int last = 0;
    size_t k = start;
    for (int& cell : cells) {
        cell = list[k];
        last = cell;
        k = k + 1 < list.size() ? k + 1 : 0;
    }
    return last;
}

// top must be in the list, otherwise newTop is not set. Going back past the front wraps round: in
// 3 entries, index 1 minus 5 visible cells is -4, which becomes -1 and then 2.
BOOL ScrollBackInList(const std::vector<WORD>& list, int top, int visible, int& newTop)
{
    if (list.empty())
        return FALSE;
    const auto it = std::find(list.begin(), list.end(), static_cast<WORD>(top));
    if (it == list.end())
        return FALSE;
    const long size = static_cast<long>(list.size());
    long index = static_cast<long>(it - list.begin()) - visible;
    while (index < 0)
        index += size;
    newTop = list[static_cast<size_t>(index)];
    return TRUE;
}

// After the last number this goes on at 1.
int ScrollForwardTop(int last)
{
    const int top = last + 1;
    return top > kSymbolNumberLast ? last - (kSymbolNumberLast - 1) : top;
}

// ---- geometry ----

KvCellGrid ComputeCellGrid(int width, int height, int leftOffset, int topOffset, int cellSize)
{
    // Even an area smaller than its offsets gets one row and one column, and a cell size below 1
    // counts as 1, which avoids dividing by 0. A width of 330 with offset 10 and cell size 80
    // gives 4 columns. Only count is capped at 256, so a grid of 20 by 20 keeps its rows and
    // columns but has 256 cells.
    KvCellGrid grid;
    if (cellSize < 1)
        cellSize = 1;
    grid.columns = std::max(1, (width - leftOffset) / cellSize);
    grid.rows = std::max(1, (height - topOffset) / cellSize);
    grid.count = std::min(256, grid.columns * grid.rows);
    return grid;
}
