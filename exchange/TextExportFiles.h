#pragma once
// What the text exports share: UTF-16LE files with their mark written
// beside the target and renamed over it, and fields kept in their column.

#include "platform/core/String.h"
#include "platform/core/Types.h"

// The text with every tab, CR and LF turned into a blank, so that a value
// stays one field of a tab-separated line.
CString KvTabField(const CString& text);
// Writes FF FE and the text to path, beside it first. FALSE after the
// failure was reported with the file's name; the target is as it was.
BOOL KvWriteUnicodeExport(const CString& path, const CString& text);
