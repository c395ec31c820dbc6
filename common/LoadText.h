#pragma once
// A text of the string table by its number: every message, caption and
// column title the program shows is taken this way.

#include "platform/core/String.h"
#include "platform/core/Types.h"

CString KvLoadText(UINT id);
// The text with its one "%s" filled by value.
CString KvFormatText(UINT id, const CString& value);
