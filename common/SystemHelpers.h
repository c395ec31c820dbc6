#pragma once
// Free functions over the system used across the program: the Windows
// build, doubles and resource texts in INI files, registry key copies,
// read-only attributes, folder listing and deletion, tab-separated texts
// and a time mark.

#include "platform/core/String.h"
#include "platform/core/StringList.h"
#include "platform/core/Types.h"
#include "platform/core/system/Registry.h"

#include <cstdint>

class CStdioFile;

// 1 when the system reports a build of at least 22000.
int IsWindows11Build();
// The value of the key; a missing key gives the default as its "%f" text
// converts (six decimals), a text that is no number gives 0.
double GetProfileDouble(const wchar_t* section, const wchar_t* key, double defaultValue, const wchar_t* iniFile);
BOOL WriteProfileDouble(const wchar_t* section, const wchar_t* key, double value, const wchar_t* iniFile);
BOOL WriteProfileStringRes(const wchar_t* section, const wchar_t* key, UINT stringId, const wchar_t* iniFile);
// Copies root\source with its values and subkeys to root\parent\name; 0 or
// a system error code.
LONG CopyRegistryKey(HKEY root, const wchar_t* source, const wchar_t* parent, const wchar_t* name);
void ClearReadOnly(const CString& path);
CString ReplaceExtWithRef(const CString& path);
CString RemoveTrailingBackslashes(const CString& path);
// The newest file matching folder\pattern (names beginning with "~" left
// out); empty when none.
CString FindNewestFile(const CString& folder, const CString& pattern);
// Appends folder\name of every matching file; the list's count.
int ListFolderFiles(const CString& folder, const CString& pattern, CStringList& list);
// Deletes the folder with everything in it; nonzero when the folder itself
// went. A file that cannot go (read-only, open) keeps it and its folders.
BOOL DeleteFolderTree(const CString& folder);
CString MakeNumberedFileName(const CString& folder, const CString& base, const CString& extension);
int IsUnicodeTextFile(const CString& path);
// Opens a text file to be read line by line: a UTF-16 one in binary mode
// past its mark, any other as 8-bit text. FALSE when it does not open.
BOOL OpenTextFileToRead(CStdioFile& file, const CString& path);
// Every tab ends a field; an empty last field is not added. The list's count.
int SplitTabString(const CString& text, CStringList& list);
int IsTabSeparatedFile(const CString& path);
int InvertFlag(int value);
std::int64_t SetTimeMark();
// Whole seconds from the mark to now.
std::int64_t GetSecondsSinceMark();
