#pragma once
// The comment tables (tab-separated, cells optionally quoted) and the
// four-field quoted record files of the special-relay tables.

#include "platform/core/ObList.h"
#include "platform/core/String.h"

// One CExpComment per non-empty line (five columns: cells 1..5 go to E3, E2,
// E1, E4, E5); 0 when the file cannot be opened.
int ReadExpCommentFile(const CString& path, CObList& list);
// The same with four columns (cells 1..4 to E2, E1, E4, E5).
int ReadExpCommentFile4(const CString& path, CObList& list);
// Empties the list, then one CSpecialReray per line of exactly four quoted
// fields (fields 1..4 to T2, T1, T3, T4); 0 when the file cannot be opened.
int ReadQuotedRecordFile(const CString& path, CObList& list);
// Writes the records as quoted lines (quotes inside doubled); an empty list
// deletes the file. The file is replaced whole; 0 when it cannot be written.
int WriteQuotedRecordFile(const CString& path, CObList& list);
