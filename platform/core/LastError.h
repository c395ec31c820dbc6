#pragma once
// The thread's last error code with the Windows numbers, the table from
// errno to those numbers, and FormatMessage with the texts of the codes in
// both languages (the "platform" string table, numbers 62000 + code, clear of the class library's own 0xE000 block).

#include "platform/core/String.h"
#include "platform/core/Types.h"

#include <cstdarg>

constexpr DWORD ERROR_SUCCESS = 0;
constexpr DWORD NO_ERROR = 0;
constexpr DWORD ERROR_INVALID_FUNCTION = 1;
constexpr DWORD ERROR_FILE_NOT_FOUND = 2;
constexpr DWORD ERROR_PATH_NOT_FOUND = 3;
constexpr DWORD ERROR_TOO_MANY_OPEN_FILES = 4;
constexpr DWORD ERROR_ACCESS_DENIED = 5;
constexpr DWORD ERROR_INVALID_HANDLE = 6;
constexpr DWORD ERROR_NOT_ENOUGH_MEMORY = 8;
constexpr DWORD ERROR_BAD_FORMAT = 11;
constexpr DWORD ERROR_INVALID_DATA = 13;
constexpr DWORD ERROR_OUTOFMEMORY = 14;
constexpr DWORD ERROR_NOT_SAME_DEVICE = 17;
constexpr DWORD ERROR_NO_MORE_FILES = 18;
constexpr DWORD ERROR_WRITE_PROTECT = 19;
constexpr DWORD ERROR_NOT_READY = 21;
constexpr DWORD ERROR_SEEK = 25;
constexpr DWORD ERROR_GEN_FAILURE = 31;
constexpr DWORD ERROR_SHARING_VIOLATION = 32;
constexpr DWORD ERROR_LOCK_VIOLATION = 33;
constexpr DWORD ERROR_HANDLE_EOF = 38;
constexpr DWORD ERROR_NOT_SUPPORTED = 50;
constexpr DWORD ERROR_FILE_EXISTS = 80;
constexpr DWORD ERROR_INVALID_PARAMETER = 87;
constexpr DWORD ERROR_BROKEN_PIPE = 109;
constexpr DWORD ERROR_DISK_FULL = 112;
constexpr DWORD ERROR_CALL_NOT_IMPLEMENTED = 120;
constexpr DWORD ERROR_INSUFFICIENT_BUFFER = 122;
constexpr DWORD ERROR_INVALID_NAME = 123;
constexpr DWORD ERROR_NEGATIVE_SEEK = 131;
constexpr DWORD ERROR_DIR_NOT_EMPTY = 145;
constexpr DWORD ERROR_BAD_ARGUMENTS = 160;
constexpr DWORD ERROR_BAD_PATHNAME = 161;
constexpr DWORD ERROR_BUSY = 170;
constexpr DWORD ERROR_ALREADY_EXISTS = 183;
constexpr DWORD ERROR_FILENAME_EXCED_RANGE = 206;
constexpr DWORD ERROR_FILE_TOO_LARGE = 223;
constexpr DWORD ERROR_MORE_DATA = 234;
constexpr DWORD ERROR_NO_MORE_ITEMS = 259;
constexpr DWORD ERROR_DIRECTORY = 267;
constexpr DWORD ERROR_MR_MID_NOT_FOUND = 317;
constexpr DWORD ERROR_NOACCESS = 998;
constexpr DWORD ERROR_INVALID_FLAGS = 1004;
constexpr DWORD ERROR_NO_UNICODE_TRANSLATION = 1113;
constexpr DWORD ERROR_CANCELLED = 1223;
constexpr DWORD ERROR_TIMEOUT = 1460;
constexpr DWORD ERROR_RESOURCE_TYPE_NOT_FOUND = 1813;
constexpr DWORD ERROR_RESOURCE_NAME_NOT_FOUND = 1814;
constexpr DWORD ERROR_RESOURCE_LANG_NOT_FOUND = 15100;

// Per thread, as on Windows.
DWORD GetLastError();
void SetLastError(DWORD code);

// The Windows code for an errno value; ERROR_GEN_FAILURE for one without
// a closer match, ERROR_SUCCESS for 0.
DWORD KvErrnoToWinError(int err);
// SetLastError(KvErrnoToWinError(errno)); returns the code.
DWORD KvSetLastErrorFromErrno();

#define FORMAT_MESSAGE_ALLOCATE_BUFFER 0x00000100
#define FORMAT_MESSAGE_IGNORE_INSERTS 0x00000200
#define FORMAT_MESSAGE_FROM_STRING 0x00000400
#define FORMAT_MESSAGE_FROM_HMODULE 0x00000800
#define FORMAT_MESSAGE_FROM_SYSTEM 0x00001000
#define FORMAT_MESSAGE_ARGUMENT_ARRAY 0x00002000
#define FORMAT_MESSAGE_MAX_WIDTH_MASK 0x000000FF

// FROM_SYSTEM: the text of a code in the language asked for (0, 1024 and
// 2048 mean the user-interface language; 1041 Japanese, 1033 English),
// ending in CR LF. FROM_STRING: source is the pattern. Unless IGNORE_INSERTS,
// %1..%99 take the arguments (wide strings, or !d! !u! !x! !X! !s! for the
// form), %n is CR LF, %r CR, %t a tab, %0 ends the text, and %% %. %! %space
// stand for themselves. arguments is a va_list*, or an array of DWORD_PTR
// with ARGUMENT_ARRAY.
// The result is stored in buffer, which holds capacity characters; a text
// that does not fit is cut, terminated, and the call fails with
// ERROR_INSUFFICIENT_BUFFER. With ALLOCATE_BUFFER, buffer is a wchar_t** that
// receives a LocalAlloc'ed text (at least capacity characters), freed by
// LocalFree. Returns the number of characters stored without the
// terminator, 0 on failure (GetLastError tells why: ERROR_MR_MID_NOT_FOUND
// for a code without a text, ERROR_RESOURCE_LANG_NOT_FOUND for another
// language).
DWORD FormatMessage(DWORD flags, LPCVOID source, DWORD messageId, DWORD languageId, wchar_t* buffer,
                    DWORD capacity, va_list* arguments);

// The text of a system error code in the user-interface language, as
// FormatMessage gives it (ending in CR LF); for a code without a text, a
// general text that names the number.
CString KvFormatSystemMessage(DWORD code);

#define LMEM_FIXED 0x0000
#define LMEM_ZEROINIT 0x0040
#define LPTR (LMEM_FIXED | LMEM_ZEROINIT)

// Blocks of the local heap: LocalFree returns null on success and the
// handle when it fails. LocalFree(nullptr) does nothing.
HLOCAL LocalAlloc(UINT flags, std::size_t bytes);
HLOCAL LocalFree(HLOCAL block);
