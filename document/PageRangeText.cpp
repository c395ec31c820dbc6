/*
 * Walks the pages once, keeping the previous page and the bounds of the current run, and writes an
 * item whenever the sequence breaks.
 */
#include "document/PageRangeText.h"

namespace {

void AppendPageRangeItem(CString& result, int runStart, int runEnd, int single)
{
    CString item;
    // A runStart of 0 means there is no run, so page numbers must be above 0.
    if (runStart != 0)
        item.Format(L"%d-%d", runStart, runEnd);
    else
        item.Format(L"%d", single);
    if (!result.IsEmpty())
        result += L",";
    result += item;
}

}  // namespace

CString BuildPageRangeText(const std::vector<int>& pages)
{
    CString result;
    int previous = 0;
    int runStart = 0;
    int runEnd = 0;
    for (int page : pages) {
        if (previous == 0) {
            // the first page
        } else if (page == previous + 1) {
            if (runStart == 0)
                runStart = previous;
            runEnd = page;
        } else {
            // Closes the item that ended with the previous page: 4, 5, 9 writes "4-5" on reaching
            // 9. A repeated or smaller number breaks a run too.
            AppendPageRangeItem(result, runStart, runEnd, previous);
            runStart = 0;
            runEnd = 0;
        }
        previous = page;
    }
    // The last item has no following page to close it.
    if (previous != 0)
        AppendPageRangeItem(result, runStart, runEnd, previous);
    return result;
}
