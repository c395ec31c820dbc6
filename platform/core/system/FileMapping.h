#pragma once
// Named blocks of memory (file mappings backed by no file), shared within
// this process only: messages and blocks from other processes are never
// accepted, so no other program can hand us a path through a block.

#include "platform/core/Types.h"
#include "platform/core/system/KernelObject.h"

#define PAGE_READONLY 0x02
#define PAGE_READWRITE 0x04
#define FILE_MAP_WRITE 0x0002
#define FILE_MAP_READ 0x0004
#define FILE_MAP_ALL_ACCESS 0xF001F

// Only INVALID_HANDLE_VALUE (no file) is accepted as the file. An existing
// name gives a new handle to that block and ERROR_ALREADY_EXISTS.
HANDLE CreateFileMapping(HANDLE file, void* securityAttributes, DWORD protect, DWORD sizeHigh, DWORD sizeLow,
                         const wchar_t* name);
// Null with ERROR_FILE_NOT_FOUND when no block of that name exists.
HANDLE OpenFileMapping(DWORD access, BOOL inheritHandle, const wchar_t* name);
// The block's bytes (zeroed when created); a view keeps the block alive.
LPVOID MapViewOfFile(HANDLE mapping, DWORD access, DWORD offsetHigh, DWORD offsetLow, std::size_t bytes);
BOOL UnmapViewOfFile(LPCVOID view);
