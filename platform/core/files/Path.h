#pragma once
// Windows-style paths on a Linux file system. The program builds paths with
// backslashes and drive letters and compares them without regard to case;
// every file-system entry point of the layer goes through KvNativePath, which
// turns "\" into "/", maps drive letters and network roots through the drive
// table, and matches each component case-insensitively when the exact name
// does not exist. Paths the program stores keep their stored form.

#include "platform/core/String.h"
#include "platform/core/Types.h"

#include <string>
#include <vector>

#ifndef MAX_PATH
#define MAX_PATH 260
#endif
#define _MAX_PATH 260
#define _MAX_DRIVE 3
#define _MAX_DIR 256
#define _MAX_FNAME 256
#define _MAX_EXT 256

#define DRIVE_UNKNOWN 0
#define DRIVE_NO_ROOT_DIR 1
#define DRIVE_REMOVABLE 2
#define DRIVE_FIXED 3
#define DRIVE_REMOTE 4
#define DRIVE_CDROM 5
#define DRIVE_RAMDISK 6

#define RESOURCETYPE_DISK 0x00000001

// WNetGetConnection's answer for a name with no network connection.
constexpr DWORD ERROR_NOT_CONNECTED = 2250;

// The file-system path (UTF-8) of a program path, or an empty string when it
// names an unmapped drive or network root. Components that exist under
// another case resolve to the real name; the first component that matches
// nothing ends the matching and the rest is kept as given, so a path for a
// new file resolves its folder.
std::string KvNativePath(const wchar_t* path);
std::string KvNativePath(const CString& path);
// A file-system path back to a program path (no change but the decoding).
CString KvProgramPath(const std::string& nativePath);

// Case-insensitive comparison of names the way the Windows file system, the
// registry and INI files compare them: ASCII, Latin-1, Greek, Cyrillic and
// the full-width Latin letters fold to upper case.
wchar_t KvFoldCase(wchar_t ch);
int KvCompareNoCase(const wchar_t* a, const wchar_t* b);
bool KvEqualNoCase(const CString& a, const CString& b);

// The drive table: KORVANE_DRIVES holds "C=/folder;D=/other;\\server\share=/mnt/s"
// (set but empty: no drives). Without the variable the drives are the
// machine's own places (KvMachineDriveTable). A drive letter or network root
// outside the table does not resolve.
struct KvDriveMapping {
    CString root;          // "C:" or "\\server\share"
    std::string folder;    // file-system folder it maps to
};
std::vector<KvDriveMapping> KvDriveTable();
// C is the root, H the home folder, and the volumes mounted below the given
// folders (/media, /mnt and /run/media for the machine; read from a mounts
// file in the /proc/self/mounts form) take the free letters from D on.
std::vector<KvDriveMapping> KvMachineDriveTable(const char* mountsFile,
                                                const std::vector<std::string>& volumeFolders);

// Splits into drive ("C:"), folder (with its trailing separator), name and
// extension (with its dot); any output may be null. Fields are cut to the
// _MAX_ sizes.
void _wsplitpath(const wchar_t* path, wchar_t* drive, wchar_t* dir, wchar_t* fname, wchar_t* ext);
int _wsplitpath_s(const wchar_t* path, wchar_t* drive, size_t driveSize, wchar_t* dir, size_t dirSize,
                  wchar_t* fname, size_t fnameSize, wchar_t* ext, size_t extSize);
void _wmakepath(wchar_t* path, const wchar_t* drive, const wchar_t* dir, const wchar_t* fname,
                const wchar_t* ext);

// Shell path helpers. Buffers are MAX_PATH characters, as the Windows calls
// assume; results that would not fit fail instead of overrunning.
wchar_t* PathCombine(wchar_t* dest, const wchar_t* dir, const wchar_t* file);
BOOL PathAppend(wchar_t* path, const wchar_t* more);
BOOL PathCanonicalize(wchar_t* dest, const wchar_t* path);
BOOL PathRemoveFileSpec(wchar_t* path);
wchar_t* PathFindFileName(const wchar_t* path);
wchar_t* PathFindExtension(const wchar_t* path);
void PathRemoveExtension(wchar_t* path);
BOOL PathRenameExtension(wchar_t* path, const wchar_t* ext);
wchar_t* PathAddBackslash(wchar_t* path);
wchar_t* PathRemoveBackslash(wchar_t* path);
void PathStripPath(wchar_t* path);
BOOL PathIsRelative(const wchar_t* path);
BOOL PathFileExists(const wchar_t* path);
BOOL PathIsDirectory(const wchar_t* path);
// The relative path from one file or folder to another (attributes tell
// which, FILE_ATTRIBUTE_DIRECTORY for a folder); FALSE when they share no
// root. The result starts with ".\" or "..\".
BOOL PathRelativePathTo(wchar_t* dest, const wchar_t* from, DWORD attrFrom, const wchar_t* to,
                        DWORD attrTo);

// CString forms for new code.
CString KvPathCombine(const CString& dir, const CString& file);
CString KvCanonicalPath(const CString& path);
// A path relative to a folder made absolute, without changing the process's
// current folder (what SetCurrentDirectory + GetFullPathName did).
CString KvResolvePath(const CString& baseFolder, const CString& path);
// The relative form of target seen from a folder; empty when none exists.
CString KvRelativePath(const CString& fromFolder, const CString& target);

// Full path against the process's current folder; the length copied, or
// the size needed (terminator included) when the buffer is too small.
DWORD GetFullPathName(const wchar_t* path, DWORD capacity, wchar_t* buffer, wchar_t** filePart);
DWORD GetCurrentDirectory(DWORD capacity, wchar_t* buffer);

// Drives come from the drive table only.
UINT GetDriveType(const wchar_t* rootPath);
DWORD GetLogicalDrives();
DWORD GetLogicalDriveStrings(DWORD capacity, wchar_t* buffer);
// No network connections exist here: ERROR_NOT_CONNECTED with an empty name.
DWORD WNetGetConnection(const wchar_t* localName, wchar_t* remoteName, DWORD* length);
// The connection chooser is not available: ERROR_NOT_SUPPORTED.
DWORD WNetConnectionDialog(HWND owner, DWORD type);

// A name that may stand as one component of a path when it comes from a
// user or a drawing: not empty, not "." or "..", no control characters and
// none of \ / : * ? " < > |.
bool KvIsSafeFileName(const wchar_t* name);
