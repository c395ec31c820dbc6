#pragma once
// 8-bit text is code page 932 (Shift-JIS with the Windows extensions), and
// file fields and fixed structures are UTF-16. wchar_t is 32 bits here, so
// every such boundary converts explicitly through these functions.

#include "platform/core/Types.h"

#include <string>
#include <string_view>
#include <vector>

#define CP_ACP 0
#define CP_OEMCP 1
#define CP_THREAD_ACP 3
#define CP_UTF8 65001
#define MB_PRECOMPOSED 0x00000001
#define MB_ERR_INVALID_CHARS 0x00000008
#define WC_NO_BEST_FIT_CHARS 0x00000400

// What stands for a byte sequence that has no character: KATAKANA MIDDLE DOT.
constexpr wchar_t kUnconvertibleChar = 0x30FB;

// CP932 bytes to text. An invalid or unmapped sequence, and a lead byte in
// the last position, each become one kUnconvertibleChar.
std::wstring Cp932ToWide(std::string_view bytes);
// Text to CP932 bytes, exact mappings only (never a best fit). A character
// without a code becomes defaultChar and sets *usedDefault.
std::string WideToCp932(std::wstring_view text, bool* usedDefault = nullptr, char defaultChar = '?');
// True when every character has an exact CP932 code.
bool Cp932CanEncode(std::wstring_view text);

std::u16string WideToUtf16(std::wstring_view text);
// Unpaired surrogates become U+FFFD.
std::wstring Utf16ToWide(std::u16string_view text);
// Length of the text in UTF-16 code units.
int Utf16Length(std::wstring_view text);
std::string WideToUtf8(std::wstring_view text);
std::wstring Utf8ToWide(std::string_view bytes);

// Text files of the program: UTF-16LE behind its mark (FF FE), else CP932.
bool HasUtf16LeMark(std::string_view bytes);
// UTF-16LE bytes (no mark) to text; a last odd byte is left out.
std::wstring Utf16LeToWide(std::string_view bytes);
// A text file's bytes as text, the mark left out; *utf16, when given, says
// which form they were in.
std::wstring TextFileToWide(std::string_view bytes, bool* utf16 = nullptr);
// The lines of a text, each without its line break ("\r\n" or "\n"); an end
// after the last line break makes no line of its own.
std::vector<std::wstring> SplitTextLines(std::wstring_view text);

// The Windows calls, for code pages 932 (also CP_ACP, CP_OEMCP and
// CP_THREAD_ACP) and CP_UTF8. Lengths of -1 mean NUL-terminated (and the
// terminator is converted and counted). A capacity of 0 asks for the size.
// The results count wchar_t characters of this platform.
int MultiByteToWideChar(UINT codePage, DWORD flags, const char* src, int srcLength, wchar_t* dst,
                        int dstCapacity);
int WideCharToMultiByte(UINT codePage, DWORD flags, const wchar_t* src, int srcLength, char* dst,
                        int dstCapacity, const char* defaultChar, BOOL* usedDefaultChar);
