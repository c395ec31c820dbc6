#pragma once
// Where the PLC table lives: the folders the program passes are Windows-style
// paths ("%s\\PLC"); these helpers join and open them on this file system.

#include "platform/core/String.h"

#include <string>

// "<folder>\<name>", whatever separator the folder ends with.
CString PcTableFilePath(const CString& folder, const wchar_t* name);
// The file-system path (UTF-8) of a program path: backslashes become
// slashes. Names are matched exactly, so the table files are shipped with
// the exact names the library asks for.
std::string PcTableNativePath(const CString& path);
// The PLC folder below the program folder, where the table is shipped.
CString PcTableDefaultFolder();
