#pragma once
// The held printer choice on disk: a 4-byte size D, D bytes of the DEVMODE
// block with its driver tail, a 4-byte size N, N bytes of the DEVNAMES
// block, little-endian. A block that is not held is written as size 0.

#include "platform/win/PrintDialog.h"

// ERROR_SUCCESS, or the system error code; the file is written beside and
// renamed, so a failed write leaves the old one.
DWORD KvSavePrinterBlocks(LPCWSTR path, HGLOBAL devMode, HGLOBAL devNames);
// ERROR_SUCCESS with new moveable blocks (null for a block stored as size
// 0), or an error code with both left null: ERROR_FILE_NOT_FOUND, or
// ERROR_INVALID_DATA when the sizes disagree with the file's length, the
// DEVMODE's dmSize + dmDriverExtra, or the names run outside their block.
DWORD KvLoadPrinterBlocks(LPCWSTR path, HGLOBAL* devMode, HGLOBAL* devNames);
