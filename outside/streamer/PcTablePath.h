#pragma once
// Where the PLC table lives: the folders the program passes are Windows-style
// paths ("%s\\PLC"); the platform's files and paths open them.

#include "platform/core/String.h"

// "<folder>\<name>", whatever separator the folder ends with.
CString PcTableFilePath(const CString& folder, const wchar_t* name);
// The PLC folder below the program folder, where the table is shipped.
CString PcTableDefaultFolder();
