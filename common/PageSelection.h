#pragma once
// Page selections of a drawing (typed lists such as "1-3,5", a device code,
// or the print marks) and the print date stamped into the printed pages.

#include "platform/core/Array.h"
#include "platform/core/String.h"
#include "platform/core/Types.h"

#include <functional>
#include <vector>

using CPageSet = CArray<WORD, WORD>;

// The page numbers as "1, 4, 7" (the pages a stopped run wrote).
CString PageNumberList(const std::vector<int>& pages);
// Pages 1..2999 of the list (reversed ranges taken forwards, repeats kept);
// the set's size.
int ParsePageRangeList(const CString& text, CPageSet& pages);
// The pages whose device code equals code (case ignored); 0 when the file
// cannot be opened.
int CollectPagesByDeviceCode(const CString& path, const CString& code, CPageSet& pages);
// The pages a print's page text selects, in order: "marking" and
// "not-marking" the pages 1..pageCount whose marking flag markOf(page)
// answers set (1) or clear (0), -1 passing an unreadable record over; any
// other text comma-separated items n or a-b, each used only when
// 1 <= a <= b <= pageCount (a reversed range or an item of three pieces
// selects nothing; repeats are kept). Both the print hand-over and the
// plotter output stamp the pages this gives.
std::vector<int> KvPrintSelectionPages(const CString& selection, int pageCount, const std::function<int(int)>& markOf);
// Stamps now as the print date of the selected pages ("marking",
// "not-marking" or a page list) and records coverFormat as the drawing's
// cover format; the file keeps its modification time. Nonzero when the
// header was read.
int StampPrintDate(const CString& path, const CString& selection, const CString& coverFormat);
