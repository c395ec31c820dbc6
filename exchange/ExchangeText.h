#pragma once
// Small text services the exchange files share: comma-separated fields and
// UTF-16 little-endian files with their byte-order mark.

#include "platform/core/String.h"

#include <string>

// A field as a comma-separated reader takes it back: quoted, with its
// quotes doubled, when it holds a separator, a quote or a line break.
CString KvCsvField(const CString& text);

// The bytes of a UTF-16 little-endian file: FF FE, then the text.
std::string KvUtf16LeFileBytes(const CString& text);
