#pragma once
// Scalar types, handles and small helpers of the Windows API, as the
// program's classes are written against them.

#include <cstddef>
#include <cstdint>

using BOOL = int;
#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using SHORT = std::int16_t;
using USHORT = std::uint16_t;
using DWORD = std::uint32_t;
using UINT = unsigned int;
using INT = int;
using LONG = std::int32_t;
using ULONG = std::uint32_t;
using LONGLONG = std::int64_t;
using ULONGLONG = std::uint64_t;
using __int64 = std::int64_t;
using DWORD_PTR = std::uintptr_t;
using INT_PTR = std::intptr_t;
using UINT_PTR = std::uintptr_t;
using LONG_PTR = std::intptr_t;
using ULONG_PTR = std::uintptr_t;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;
using COLORREF = DWORD;
using CHAR = char;
using UCHAR = unsigned char;
using TCHAR = wchar_t;
// A UTF-16 code unit inside byte-exact structures and file fields; wchar_t is
// 32 bits here and never crosses such a boundary.
using WCHAR = char16_t;
using LPSTR = char*;
using LPCSTR = const char*;
using LPWSTR = wchar_t*;
using LPCWSTR = const wchar_t*;
using LPTSTR = wchar_t*;
using LPCTSTR = const wchar_t*;
using LPVOID = void*;
using LPCVOID = const void*;
using LCID = DWORD;
using LANGID = WORD;

#ifndef _T
#define _T(x) L##x
#endif
#ifndef _TEXT
#define _TEXT(x) L##x
#endif

// Handles are opaque values; their owners live in platform/.
#define KV_DECLARE_HANDLE(name) struct name##__ { int unused; }; using name = name##__*
KV_DECLARE_HANDLE(HWND);
KV_DECLARE_HANDLE(HDC);
KV_DECLARE_HANDLE(HFONT);
KV_DECLARE_HANDLE(HPEN);
KV_DECLARE_HANDLE(HBRUSH);
KV_DECLARE_HANDLE(HBITMAP);
KV_DECLARE_HANDLE(HRGN);
KV_DECLARE_HANDLE(HICON);
KV_DECLARE_HANDLE(HMENU);
KV_DECLARE_HANDLE(HINSTANCE);
KV_DECLARE_HANDLE(HKEY);
KV_DECLARE_HANDLE(HPALETTE);
KV_DECLARE_HANDLE(HACCEL);
KV_DECLARE_HANDLE(HENHMETAFILE);
#undef KV_DECLARE_HANDLE
// Any drawing object; every kind of object handle converts to it, as with
// the strict Windows declarations.
using HGDIOBJ = void*;
using HCURSOR = HICON;
using HMODULE = HINSTANCE;
using HANDLE = void*;
using HGLOBAL = HANDLE;
using HLOCAL = HANDLE;
#define INVALID_HANDLE_VALUE (reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(-1)))

constexpr COLORREF RGB(int r, int g, int b)
{
    return static_cast<COLORREF>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
constexpr BYTE GetRValue(COLORREF c) { return static_cast<BYTE>(c & 0xFF); }
constexpr BYTE GetGValue(COLORREF c) { return static_cast<BYTE>((c >> 8) & 0xFF); }
constexpr BYTE GetBValue(COLORREF c) { return static_cast<BYTE>((c >> 16) & 0xFF); }

constexpr WORD LOWORD(std::uintptr_t v) { return static_cast<WORD>(v & 0xFFFF); }
constexpr WORD HIWORD(std::uintptr_t v) { return static_cast<WORD>((v >> 16) & 0xFFFF); }
constexpr BYTE LOBYTE(std::uintptr_t v) { return static_cast<BYTE>(v & 0xFF); }
constexpr BYTE HIBYTE(std::uintptr_t v) { return static_cast<BYTE>((v >> 8) & 0xFF); }
constexpr DWORD MAKELONG(WORD lo, WORD hi) { return static_cast<DWORD>(lo) | (static_cast<DWORD>(hi) << 16); }
constexpr WORD MAKEWORD(BYTE lo, BYTE hi) { return static_cast<WORD>(lo | (hi << 8)); }
#define MAKEWPARAM(l, h) static_cast<WPARAM>(MAKELONG(static_cast<WORD>(l), static_cast<WORD>(h)))
#define MAKELPARAM(l, h) static_cast<LPARAM>(MAKELONG(static_cast<WORD>(l), static_cast<WORD>(h)))

#ifndef _countof
#define _countof(a) (sizeof(a) / sizeof((a)[0]))
#endif

#define LANG_NEUTRAL 0x00
#define LANG_ENGLISH 0x09
#define LANG_JAPANESE 0x11
#define SUBLANG_DEFAULT 0x01
#define MAKELANGID(p, s) static_cast<WORD>((static_cast<WORD>(s) << 10) | static_cast<WORD>(p))
#define PRIMARYLANGID(l) (static_cast<WORD>(l) & 0x3FF)
#define LOCALE_SYSTEM_DEFAULT 0x0800
#define LOCALE_USER_DEFAULT 0x0400

// Multiplies and divides with a 64-bit intermediate, rounding half away
// from zero; -1 on division by zero, as the Windows call does.
int MulDiv(int number, int numerator, int denominator);

// Milliseconds since an arbitrary start, 32 bits, wrapping.
DWORD GetTickCount();
ULONGLONG GetTickCount64();
void Sleep(DWORD milliseconds);
// To the debug log (KORVANE_DEBUG_LOG, else nowhere); never to the user.
void OutputDebugString(const wchar_t* text);
void OutputDebugStringA(const char* text);

// A place in a list or map: an opaque node handle, null at the end.
using POSITION = struct __POSITION*;
