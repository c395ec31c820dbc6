#pragma once
// The C run-time locale and the Windows locale and version queries, as the
// program asks them. Linux has no "Japanese" C locale, and all 8-bit text
// goes through the CP932 codec anyway, so a locale choice is only recorded:
// the C library's own locale is never changed.

#include "platform/core/Types.h"

#include <clocale>

// ---- C run-time locale ---------------------------------------------------

// Accepts "Japanese", "English" (also with a country and code page, such as
// "Japanese_Japan.932", and the short forms "jpn" and "eng"), "C", and ""
// (the system's language) for LC_ALL, LC_CTYPE, LC_TIME, LC_COLLATE,
// LC_MONETARY and LC_NUMERIC. A null name only asks. Returns the full name
// now in force ("Japanese_Japan.932", "English_United States.1252", "C"),
// or null for an unknown name or category, changing nothing. The returned
// text stays valid on the calling thread until its next call.
wchar_t* _wsetlocale(int category, const wchar_t* locale);
char* KvSetLocale(int category, const char* locale);
#define _tsetlocale _wsetlocale

enum class KvLocaleKind { C, Japanese, English };
// What a category was last set to (C at start, as in the C run time).
KvLocaleKind KvCurrentLocale(int category);
// True when LC_TIME is "English": the time helpers then use the English
// month and day names. "C" is its own choice (KvCurrentLocale).
bool IsEnglishTimeLocale();

// ---- Windows locale ------------------------------------------------------

#define LANG_SYSTEM_DEFAULT MAKELANGID(LANG_NEUTRAL, 0x02)
#define LANG_USER_DEFAULT MAKELANGID(LANG_NEUTRAL, 0x01)
constexpr LCID kLcidJapanese = 1041;
constexpr LCID kLcidEnglish = 1033;

// The system's language from LC_ALL, LC_MESSAGES or LANG (the first that is
// set): 1041 when it starts with "ja", else 1033. Read now, every call.
LCID KvLanguageFromEnvironment();

LCID GetUserDefaultLCID();
LCID GetSystemDefaultLCID();
LANGID GetUserDefaultLangID();
LANGID GetSystemDefaultLangID();
LANGID GetUserDefaultUILanguage();
LANGID GetSystemDefaultUILanguage();
// The thread locale picks the resource language. It starts as the system's
// language and is one value for the whole process, so worker threads load
// the same resources as the user-interface thread.
LCID GetThreadLocale();
// Accepts 1041 and 1033 (and LOCALE_USER_DEFAULT / LOCALE_SYSTEM_DEFAULT,
// the system's language); anything else fails with ERROR_INVALID_PARAMETER.
BOOL SetThreadLocale(LCID locale);
// What the resource loader reads.
LCID KvThreadLocale();

// Code page 932 for both the ANSI and the OEM code page.
UINT GetACP();
UINT GetOEMCP();

// ---- Windows version -----------------------------------------------------

#define VER_PLATFORM_WIN32s 0
#define VER_PLATFORM_WIN32_WINDOWS 1
#define VER_PLATFORM_WIN32_NT 2
#define VER_NT_WORKSTATION 1

struct OSVERSIONINFOW {
    DWORD dwOSVersionInfoSize;
    DWORD dwMajorVersion;
    DWORD dwMinorVersion;
    DWORD dwBuildNumber;
    DWORD dwPlatformId;
    wchar_t szCSDVersion[128];
};
// Derived, so that a pointer to the extended form passes where the short
// one is asked for, as the program does.
struct OSVERSIONINFOEXW : OSVERSIONINFOW {
    WORD wServicePackMajor;
    WORD wServicePackMinor;
    WORD wSuiteMask;
    BYTE wProductType;
    BYTE wReserved;
};
using OSVERSIONINFO = OSVERSIONINFOW;
using OSVERSIONINFOEX = OSVERSIONINFOEXW;
using LPOSVERSIONINFO = OSVERSIONINFO*;
using LPOSVERSIONINFOEX = OSVERSIONINFOEX*;

// One fixed answer everywhere: Windows 11 (NT platform, 10.0, build 22631).
constexpr DWORD kKvWindowsMajor = 10;
constexpr DWORD kKvWindowsMinor = 0;
constexpr DWORD kKvWindowsBuild = 22631;

// dwOSVersionInfoSize must hold the size of OSVERSIONINFO or OSVERSIONINFOEX
// (the extended fields are filled for the latter); otherwise FALSE with
// ERROR_INSUFFICIENT_BUFFER.
BOOL GetVersionEx(OSVERSIONINFO* info);
BOOL GetVersionEx(OSVERSIONINFOEX* info);
// Major version in the low byte, minor in the next, build in the high word
// (high bit clear: NT class).
DWORD GetVersion();
