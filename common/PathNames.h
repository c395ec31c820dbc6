#pragma once
// Splitting, joining and naming of the paths the program builds. Paths are
// Windows-style ("C:\a\b.txt"); the file system is reached through the
// platform, which maps them onto this machine.

#include "platform/core/String.h"
#include "platform/core/Types.h"

CString GetDriveOfPath(const CString& path);
// Drive and folder without the trailing backslash: C:\a\b.txt gives C:\a,
// C:\ gives C:, a bare name an empty text.
CString GetFolderOfPath(const CString& path);
CString GetFileNameOfPath(const CString& path);
CString GetFileBaseName(const CString& path);
// The extension without its dot; empty when there is none.
CString GetFileExtOfPath(const CString& path);
// The text before the last backslash; empty when there is none.
CString GetParentFolderOfPath(const CString& path);
// Rebuilds the path with a new extension (given without a dot) and returns it.
CString ChangeFileExtension(CString& path, const CString& extension);
CString ChangeExtensionToPdn(CString& path);

// 1 when a file or folder of that name exists.
int FileExists(const CString& path);
// 1 when the name can stand as a file name: checked by its characters,
// nothing is created on disk.
int IsValidFileName(const CString& name);
// The first of base, base1, base2, ... for which folder\name.extension is free.
CString MakeUniqueFileBase(const CString& folder, const CString& base, const CString& extension);
CString MakeUniqueFilePath(const CString& folder, const CString& base, const CString& extension);
// A new, empty work file in the temporary folder, "TEMP_KV2_<n>.<ext>" ("$$$"
// without an extension), created exclusively so that two running programs
// never share one. Empty, after a message, when none can be created.
CString MakeTempWorkFilePath(const wchar_t* extension);

// TEMP, else TMP, else ".\".
CString GetTempFolder();
// The folder dialog; 1 and the chosen folder in pathOut (at least MAX_PATH
// characters), 0 on cancel with pathOut unchanged.
int BrowseForFolder(HWND owner, const CString& title, const CString& startFolder, wchar_t* pathOut);
int MakeFolder(const CString& path);

CString GetNumberingSetFilePath();
CString GetWireNumberSetFilePath();
CString GetIoAddressSetFilePath();
CString GetIoUnitSetFilePath();
