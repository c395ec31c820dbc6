/*
 * Measures headings in the list's own font and widens columns that are too narrow for them;
 * columns are never made narrower.
 */
#include "common/ListHeadings.h"

#include "platform/win/CommCtrl.h"
#include "platform/win/ListCtrl.h"

#include <algorithm>

namespace {
// The header's margins on both sides of a heading, with room to spare.
constexpr int kHeadingMargins = 12;
}  // namespace

int KvHeadingWidth(const CListCtrl& list, LPCWSTR heading, int width)
{
    if (heading == nullptr || *heading == 0 || list.GetSafeHwnd() == nullptr)
        return width;
    // A column of 40 with a 50 wide heading becomes 50 + 12 = 62.
    return std::max(width, list.GetStringWidth(heading) + kHeadingMargins);
}

void KvWidenColumnsToHeadings(CListCtrl& list)
{
    for (int i = 0;; ++i) {
        wchar_t text[260] = {};
        LVCOLUMN column{};
        column.mask = LVCF_TEXT | LVCF_WIDTH;
        column.pszText = text;
        // One less than the buffer, leaving room for the closing zero.
        column.cchTextMax = 259;
        // Asking for a column past the last one fails, which ends the loop.
        if (!list.GetColumn(i, &column))
            break;
        const int width = KvHeadingWidth(list, text, column.cx);
        if (width != column.cx)
            list.SetColumnWidth(i, width);
    }
}
