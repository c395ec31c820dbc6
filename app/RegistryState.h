#pragma once
// The program's small registry records below HKEY_CURRENT_USER: the version
// record other programs read, the library-editing permission, the repair
// of the saved docking-bar state, and key copies and deletions.

#include "platform/core/String.h"
#include "platform/core/Types.h"

// "Software\Pavix\<tag>": Version, Revision and Location (the program
// folder), written without a terminating zero.
BOOL KvWriteVersionToRegistry(const CString& makerKey, const CString& tag, const CString& version,
                              const CString& revision, const CString& location);
// Permit of "Software\Pavix\AUTHORITY\Administrator"; 1 when the key or
// value is missing or not a DWORD.
DWORD ReadLibraryEditPermission();
// Deletes the target (when it has no subkeys), creates it anew and copies
// every value of the source into it. FALSE only when a value of the source
// cannot be read or a value cannot be written.
BOOL CopyRegistryKey(const CString& source, const CString& target);
// Drops saved bar entries "<maker>\<app>\BarsLayout-Bar<n>" without a BarID
// (and floating dock bars 59423 without Bars), numbers the rest without
// gaps and sets the summary count. TRUE when every copy succeeded; when
// copying back fails the original entries are put back as they were.
// copy is the key copy used (tests put a failing one in).
using KvRegistryKeyCopy = BOOL (*)(const CString& source, const CString& target);
BOOL RepairBarsLayout(const CString& makerKey, const CString& appName, KvRegistryKeyCopy copy = CopyRegistryKey);
// Deletes a subkey of "<maker>\<app>"; TRUE when it was deleted.
BOOL KvDeleteProfileKey(const CString& makerKey, const CString& appName, const CString& subKey);
// Deletes a value of "<maker>\<app>\<section>"; TRUE when it was deleted.
BOOL KvDeleteProfileValue(const CString& makerKey, const CString& appName, const CString& section,
                          const CString& valueName);
