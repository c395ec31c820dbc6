#pragma once
// Column heads a list shows whole: a column is never narrower than its
// heading's text and the margins the header keeps beside it.

#include "platform/core/Types.h"

class CListCtrl;

// width, or the width the heading needs when that is more.
int KvHeadingWidth(const CListCtrl& list, LPCWSTR heading, int width);
// Widens every column of list that is narrower than its heading.
void KvWidenColumnsToHeadings(CListCtrl& list);
