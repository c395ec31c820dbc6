#pragma once
// The page list of a drawing file read straight from the file: one
// CRefManager per page number with the page's record, or marked missing.

#include "platform/core/ObList.h"
#include "platform/core/String.h"

// Appends one CRefManager (owned by the caller) per page number 1..page count
// of the header; a page whose record cannot be read is flagged missing. The
// drawing's name goes to name when given. 1 when the header was read, else
// 0 with the list unchanged.
int ReadDrawingPageList(const CString& path, CObList& list, CString* name = nullptr);
