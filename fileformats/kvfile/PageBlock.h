#pragma once
// The 256-byte information block at the start of every page's byte stream.

#include "fileformats/kvfile/DataApl.h"
#include "fileformats/kvfile/DataInfo.h"

constexpr int kPageBlockSize = 256;
// Position of the memo flag, which the page writer sets after the records.
constexpr int kPageBlockMemoFlag = 230;

// Encodes both parts into a block of kPageBlockSize bytes. The memo flag is
// written as 0. The update date is written as the caller holds it (the
// library stamps it before). Returns false when a text has a character
// without a code in code page 932 (written as "?").
bool EncodePageBlock(const DataInfo& info, const DataApl& apl, BYTE* block);
// Decodes a block of kPageBlockSize bytes: a page mark of 0 reads as 1, a
// layout code other than 0, 1 or 3 as 0.
void DecodePageBlock(const BYTE* block, DataInfo& info, DataApl& apl);
