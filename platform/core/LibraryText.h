#pragma once
// The texts a library shows or reports (failure texts, captions it sets
// itself) come from that library's own string table, so they follow the
// interface language like the program's texts do.

#include "platform/core/String.h"
#include "platform/core/Types.h"

// String id of module in language (0: the interface language; a module
// without a script in that language answers from the other). Empty when
// the module has no such string.
CString KvLibraryText(const wchar_t* module, UINT id, LANGID language = 0);
// The same string taken as a pattern with the Windows printf rules.
CString KvLibraryFormat(const wchar_t* module, UINT id, ...);
