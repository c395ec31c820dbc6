#pragma once
// Tool > LCS (command 33661): the batch string replacement of the drawing
// file by the sheet kit's CStringChange, which reads its pairs from the
// program folder and rewrites the pages it changes; the views of the
// changed pages read them again.

#include "platform/core/Types.h"

#include <vector>

class CLentraxDoc;

// The pages the views of the document show that the array marks (one byte
// per page number, 0..pageCount).
std::vector<int> KvShownChangedPages(CLentraxDoc& doc, const std::vector<BYTE>& changed);
// Runs the replacement over the saved drawing; nonzero when it changed a
// page, whose views are then given the page as the file now holds it.
int KvRunStringReplace(CLentraxDoc& doc);

BOOL KvCanBatchStringReplace(const CLentraxDoc* doc, BOOL closing);
