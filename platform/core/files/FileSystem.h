#pragma once
// File and folder functions of the Windows API over the Linux file system.
// Paths go through KvNativePath (backslashes, drive table, case-insensitive
// components). Failures set the last error and answer FALSE, as on Windows.

#include "platform/core/String.h"
#include "platform/core/Time.h"
#include "platform/core/Types.h"
#include "platform/core/files/Path.h"

#define FILE_ATTRIBUTE_READONLY 0x00000001
#define FILE_ATTRIBUTE_HIDDEN 0x00000002
#define FILE_ATTRIBUTE_SYSTEM 0x00000004
#define FILE_ATTRIBUTE_DIRECTORY 0x00000010
#define FILE_ATTRIBUTE_ARCHIVE 0x00000020
#define FILE_ATTRIBUTE_NORMAL 0x00000080
#define INVALID_FILE_ATTRIBUTES 0xFFFFFFFFu

#define MOVEFILE_REPLACE_EXISTING 0x00000001
#define MOVEFILE_COPY_ALLOWED 0x00000002

#ifndef KV_LARGE_INTEGER_DEFINED
#define KV_LARGE_INTEGER_DEFINED
union ULARGE_INTEGER {
    struct {
        DWORD LowPart;
        DWORD HighPart;
    };
    ULONGLONG QuadPart;
};
union LARGE_INTEGER {
    struct {
        DWORD LowPart;
        LONG HighPart;
    };
    LONGLONG QuadPart;
};
#endif

struct WIN32_FIND_DATA {
    DWORD dwFileAttributes;
    FILETIME ftCreationTime;
    FILETIME ftLastAccessTime;
    FILETIME ftLastWriteTime;
    DWORD nFileSizeHigh;
    DWORD nFileSizeLow;
    DWORD dwReserved0;
    DWORD dwReserved1;
    wchar_t cFileName[MAX_PATH];
    wchar_t cAlternateFileName[14];
};
using WIN32_FIND_DATAW = WIN32_FIND_DATA;
using LPWIN32_FIND_DATA = WIN32_FIND_DATA*;

// Copies a file (contents and modification time). With failIfExists an
// existing target is left alone and ERROR_FILE_EXISTS set. The copy is
// written beside the target and renamed over it, so a failed copy never
// leaves a half-written target.
BOOL CopyFile(const wchar_t* existing, const wchar_t* target, BOOL failIfExists);
BOOL DeleteFile(const wchar_t* path);
// Moves or renames a file or folder; an existing target fails.
BOOL MoveFile(const wchar_t* existing, const wchar_t* target);
BOOL MoveFileEx(const wchar_t* existing, const wchar_t* target, DWORD flags);
BOOL CreateDirectory(const wchar_t* path, void* securityAttributes);
BOOL RemoveDirectory(const wchar_t* path);
// Deletes a folder with everything in it; TRUE when it is gone.
BOOL KvDeleteFolderTree(const wchar_t* path);
// Creates a folder and its missing parents.
BOOL KvCreateFolderPath(const wchar_t* path);

// Read-only is the owner's write permission; hidden and system do not exist.
DWORD GetFileAttributes(const wchar_t* path);
BOOL SetFileAttributes(const wchar_t* path, DWORD attributes);

// Times of a file by path (the handle forms are members of CFile). The
// creation time is the birth time where the file system keeps one, else the
// change time. Only the modification time can be set.
BOOL KvGetFileTimes(const wchar_t* path, FILETIME* creation, FILETIME* access, FILETIME* write);
BOOL KvSetFileWriteTime(const wchar_t* path, const FILETIME& write);

// FILETIME (100 ns since 1601, UTC) to and from seconds since 1970.
FILETIME KvFileTimeFromUnix(long long seconds, long nanoseconds = 0);
void KvUnixFromFileTime(const FILETIME& ft, long long& seconds, long& nanoseconds);

// The temporary folder: TEMP, TMP, else the system's, with a trailing
// backslash as Windows gives it. The length copied, or the size needed.
DWORD GetTempPath(DWORD capacity, wchar_t* buffer);
CString KvTempPath();
// "<folder>\<prefix up to 3><hex>.TMP". With unique 0 the name is new and
// the file is created empty; else the name is built from unique and nothing
// is created. Answers the number used, 0 on failure.
UINT GetTempFileName(const wchar_t* folder, const wchar_t* prefix, UINT unique, wchar_t* tempFile);
CString KvTempFileName(const CString& folder, const CString& prefix);

// Free space of the file system that holds the folder.
BOOL GetDiskFreeSpaceEx(const wchar_t* folder, ULARGE_INTEGER* freeToCaller, ULARGE_INTEGER* total,
                        ULARGE_INTEGER* totalFree);

// The program file: "<program folder>\<name>"; the program folder is the
// executable's folder or $KORVANE_HOME. Length copied (cut to the capacity).
DWORD GetModuleFileName(HMODULE module, wchar_t* buffer, DWORD capacity);
// The emulated Windows folder: $KORVANE_WINDOWS, else "windows" under
// $KORVANE_HOME when set, else under the user's configuration folder
// ($XDG_CONFIG_HOME/korvane). Created on first use; starts empty.
UINT GetWindowsDirectory(wchar_t* buffer, UINT capacity);
CString KvWindowsFolder();

// Folder search with wildcards "*" and "?" in the last component, matched
// without regard to case; "*.*" matches every name. Entries come in name
// order; "." and ".." are reported for folders as Windows does.
HANDLE FindFirstFile(const wchar_t* pattern, WIN32_FIND_DATA* data);
BOOL FindNextFile(HANDLE find, WIN32_FIND_DATA* data);
BOOL FindClose(HANDLE find);
bool KvMatchWildcard(const wchar_t* pattern, const wchar_t* name);

// C run-time forms: 0 on success, -1 with errno set.
int _wmkdir(const wchar_t* path);
int _wrmdir(const wchar_t* path);
int _wremove(const wchar_t* path);
int _wrename(const wchar_t* oldName, const wchar_t* newName);
int _waccess(const wchar_t* path, int mode);

// Shared by the layer: the last error from an errno value.
void KvSetLastErrorFromErrno(int error);
// A file written beside the target and renamed over it when complete.
bool KvWriteFileAtomic(const std::string& nativePath, const void* data, size_t size);
// The name of a new temporary beside target for the file that replaces it
// once complete ("<target>.kvtmp-<pid>-<n>", in target's form), after the
// temporaries of target that processes no longer running left are removed.
CString KvTempPathBeside(const wchar_t* target);
// Removes the temporaries beside target that processes no longer running
// left (a save or creation cut off before its rename).
void KvRemoveStaleTemporaries(const wchar_t* target);
bool KvReadWholeFile(const std::string& nativePath, std::string& bytes);

// Creates an empty file that must not exist yet (exclusive against other
// processes too). FALSE with ERROR_FILE_EXISTS when the name is taken.
BOOL KvCreateNewFile(const wchar_t* path);
