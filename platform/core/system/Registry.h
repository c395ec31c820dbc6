#pragma once
// The registry, HKEY_CURRENT_USER only: a text file of keys and typed values
// of this user ($KORVANE_REGISTRY, else $XDG_CONFIG_HOME/korvane/registry),
// read by our programs only and replaced atomically after every change.
// Subkeys and values keep their creation order, so enumeration by index is
// stable; names compare without regard to case.
//
// String values (REG_SZ, REG_EXPAND_SZ, REG_MULTI_SZ) are stored as UTF-16
// with the byte count the caller gave, so a string written without its
// terminator reads back without it. At this interface their data are
// wchar_t characters and the byte counts are bytes of wchar_t
// (sizeof(wchar_t) per character): write `length * sizeof(wchar_t)` where
// Windows code writes `length * 2`.

#include "platform/core/String.h"
#include "platform/core/Time.h"
#include "platform/core/Types.h"

#define HKEY_CLASSES_ROOT (reinterpret_cast<HKEY>(static_cast<std::uintptr_t>(0x80000000u)))
#define HKEY_CURRENT_USER (reinterpret_cast<HKEY>(static_cast<std::uintptr_t>(0x80000001u)))
#define HKEY_LOCAL_MACHINE (reinterpret_cast<HKEY>(static_cast<std::uintptr_t>(0x80000002u)))
#define HKEY_USERS (reinterpret_cast<HKEY>(static_cast<std::uintptr_t>(0x80000003u)))

#define REG_NONE 0
#define REG_SZ 1
#define REG_EXPAND_SZ 2
#define REG_BINARY 3
#define REG_DWORD 4
#define REG_MULTI_SZ 7
#define REG_QWORD 11

#define KEY_QUERY_VALUE 0x0001
#define KEY_SET_VALUE 0x0002
#define KEY_CREATE_SUB_KEY 0x0004
#define KEY_ENUMERATE_SUB_KEYS 0x0008
#define KEY_NOTIFY 0x0010
#define KEY_READ 0x20019
#define KEY_WRITE 0x20006
#define KEY_ALL_ACCESS 0xF003F

#define REG_OPTION_NON_VOLATILE 0x00000000
#define REG_CREATED_NEW_KEY 0x00000001
#define REG_OPENED_EXISTING_KEY 0x00000002

using REGSAM = DWORD;
using PHKEY = HKEY*;
using LSTATUS = LONG;

constexpr LONG ERROR_KEY_DELETED = 1018;

LONG RegOpenKeyEx(HKEY key, const wchar_t* subKey, DWORD options, REGSAM access, HKEY* result);
LONG RegOpenKey(HKEY key, const wchar_t* subKey, HKEY* result);
LONG RegCreateKeyEx(HKEY key, const wchar_t* subKey, DWORD reserved, wchar_t* className, DWORD options,
                    REGSAM access, void* securityAttributes, HKEY* result, DWORD* disposition);
LONG RegCreateKey(HKEY key, const wchar_t* subKey, HKEY* result);
LONG RegCloseKey(HKEY key);
// Fails with ERROR_ACCESS_DENIED while the key has subkeys.
LONG RegDeleteKey(HKEY key, const wchar_t* subKey);
LONG RegDeleteValue(HKEY key, const wchar_t* valueName);
// Data too large for the buffer: ERROR_MORE_DATA with the size needed.
LONG RegQueryValueEx(HKEY key, const wchar_t* valueName, DWORD* reserved, DWORD* type, BYTE* data, DWORD* dataBytes);
LONG RegSetValueEx(HKEY key, const wchar_t* valueName, DWORD reserved, DWORD type, const BYTE* data, DWORD dataBytes);
// By index in creation order; ERROR_NO_MORE_ITEMS past the end. nameChars
// holds the buffer's size in characters and receives the name's length.
LONG RegEnumValue(HKEY key, DWORD index, wchar_t* name, DWORD* nameChars, DWORD* reserved, DWORD* type,
                  BYTE* data, DWORD* dataBytes);
LONG RegEnumKeyEx(HKEY key, DWORD index, wchar_t* name, DWORD* nameChars, DWORD* reserved, wchar_t* className,
                  DWORD* classChars, FILETIME* lastWrite);
LONG RegEnumKey(HKEY key, DWORD index, wchar_t* name, DWORD nameChars);
LONG RegFlushKey(HKEY key);

// CString and number forms for new code.
LONG KvRegGetString(HKEY key, const wchar_t* valueName, CString& value);
LONG KvRegSetString(HKEY key, const wchar_t* valueName, const CString& value);
LONG KvRegGetDword(HKEY key, const wchar_t* valueName, DWORD& value);
LONG KvRegSetDword(HKEY key, const wchar_t* valueName, DWORD value);

// The file that holds the registry.
CString KvRegistryFile();
// Drops what was loaded, so the next call reads the file again (tests and
// a file changed by another of our programs).
void KvRegistryReload();
