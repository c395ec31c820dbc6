#pragma once
// Private INI files with the Windows rules: section and key names compared
// without regard to case, values trimmed and stripped of surrounding quotes,
// a key updated in place, a new key at the end of its section and a new
// section at the end of the file. A file named without a folder lives in
// the Windows folder. Files are CP932, or UTF-16LE when they begin with the
// byte-order mark; a write keeps the file's encoding and a new file is
// CP932. A text that CP932 cannot hold is refused for a CP932 file
// (ERROR_NO_UNICODE_TRANSLATION) rather than written as "?". Every write
// replaces the file through a temporary file beside it.

#include "platform/core/String.h"
#include "platform/core/Types.h"

#include <vector>

// The length copied, without the terminator; a value longer than the buffer
// is cut to capacity-1 characters. With a null section: the section names,
// with a null key: the key names, each terminated, the list ended by a
// second terminator; a list cut to the buffer answers capacity-2.
DWORD GetPrivateProfileString(const wchar_t* section, const wchar_t* key, const wchar_t* defaultValue,
                              wchar_t* buffer, DWORD capacity, const wchar_t* fileName);
// The leading decimal number of the value (signed); 0 for a value without
// one; the default when the key is missing.
UINT GetPrivateProfileInt(const wchar_t* section, const wchar_t* key, int defaultValue, const wchar_t* fileName);
// "key=value" entries of a section, each terminated, then a terminator.
DWORD GetPrivateProfileSection(const wchar_t* section, wchar_t* buffer, DWORD capacity, const wchar_t* fileName);
DWORD GetPrivateProfileSectionNames(wchar_t* buffer, DWORD capacity, const wchar_t* fileName);
// A null key deletes the section; a null value deletes the key.
BOOL WritePrivateProfileString(const wchar_t* section, const wchar_t* key, const wchar_t* value,
                               const wchar_t* fileName);
// Replaces the section's entries with "key=value\0...\0\0"; null deletes it.
BOOL WritePrivateProfileSection(const wchar_t* section, const wchar_t* entries, const wchar_t* fileName);

// CString forms for new code.
CString KvGetPrivateProfileString(const wchar_t* section, const wchar_t* key, const wchar_t* defaultValue,
                                  const wchar_t* fileName);
std::vector<CString> KvGetPrivateProfileKeys(const wchar_t* section, const wchar_t* fileName);
std::vector<CString> KvGetPrivateProfileSections(const wchar_t* fileName);
// The file an INI name refers to (the Windows folder for a bare name).
CString KvPrivateProfilePath(const wchar_t* fileName);

// What tells a changed INI file from an unchanged one: its identity, size
// and times. For callers that keep values read from a file while it stays
// as it was.
struct KvProfileStamp {
    unsigned long long device = 0;
    unsigned long long inode = 0;
    long long size = 0;
    long long changed = 0;   // nanoseconds
    long long modified = 0;  // nanoseconds
    bool operator==(const KvProfileStamp&) const = default;
};
// The stamp of a file last changed more than a second ago, so that any
// later change is sure to show in its times; false for a missing file and
// for one changed so lately that its stamp cannot be trusted yet.
bool KvSettledProfileStamp(const wchar_t* fileName, KvProfileStamp& stamp);

// How many times this process has looked an INI file up on the disk (each
// read, write or stamp of a named file): a file looked up for every entity
// of a page shows here.
unsigned long long KvPrivateProfileLookups();
