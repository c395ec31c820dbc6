#pragma once
// The document's list of device-code prefixes (the page records' device
// codes, which stand before device names) and the split of a text at the
// first prefix of that list.

#include "platform/core/String.h"
#include "platform/core/StringList.h"
#include "platform/core/Types.h"

class CLentraxDoc;

// Empties the list, then reads the record of every page 1 to the page count
// from the document's open file: a code that is empty, starts with '-', or
// equals the last one listed is passed over; a page whose record cannot be
// read is skipped.
void BuildPrefixList(CLentraxDoc& doc);
// The list itself (empty for a document that has none).
const CStringList& PrefixList(const CLentraxDoc& doc);
// 1 when a prefix of the list (in list order, the first that is shorter
// than the text and starts it, case-sensitive) was found: prefix receives it
// and rest what follows. 0, with both untouched, otherwise.
int MatchPrefixList(const CLentraxDoc& doc, const CString& text, CString& prefix, CString& rest);
// The same on a list of one's own.
int MatchPrefixInList(const CStringList& prefixes, const CString& text, CString& prefix, CString& rest);
