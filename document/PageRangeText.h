#pragma once
// The compact page-range text of a set of pages, as the print dialogs take
// it: "1-3,5,7-8". Pages come in the order given (the list's row order).

#include "platform/core/String.h"

#include <vector>

// Runs of consecutive numbers become "first-last", single pages "n", joined
// by ",". Empty for no pages.
CString BuildPageRangeText(const std::vector<int>& pages);
