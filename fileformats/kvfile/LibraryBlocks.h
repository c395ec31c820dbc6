#pragma once
// The fixed blocks of the first family's library files: the symbol-file
// header, the symbol and sign-symbol information blocks, the format header
// with its reference area, the entry heads of a clip file and the figure
// header. Each is encoded and decoded field by field at its offsets.
// Encoders clear the whole block first and return false when a text has a
// character without a code in code page 932 (it is stored as "?").

#include "fileformats/kvfile/ClipFormat.h"
#include "fileformats/kvfile/ClipSymbol.h"
#include "fileformats/kvfile/Reference.h"
#include "fileformats/kvfile/SignSymHeader.h"
#include "fileformats/kvfile/SymHeader.h"
#include "fileformats/kvfile/SymbolHeader.h"
#include "fileformats/kvfile/ZukeiHeader.h"

// Sizes of the blocks.
constexpr int kSymbolHeaderSize = 64;
constexpr int kSymbolInfoSize = 128;
constexpr int kReferenceAreaSize = 20;
constexpr int kFormatHeaderSize = 96;
constexpr int kClipEntryHeadSize = 114;
constexpr int kCircuitHeadSize = 256;
// Where a clip file keeps the position of its clip area (an i32).
constexpr int kClipAreaPosition = 1788;
// Entry kinds of a clip area.
constexpr int kClipFormatEntry = 0;
constexpr int kClipSymbolEntry = 1;

bool EncodeSymbolHeader(const SymbolHeader& header, BYTE* block);
void DecodeSymbolHeader(const BYTE* block, SymbolHeader& header);

bool EncodeSymbolInfo(const SymHeader& info, BYTE* block);
// Leaves formatByte as it was: the block has no room for it.
void DecodeSymbolInfo(const BYTE* block, SymHeader& info);
bool EncodeSignSymbolInfo(const SignSymHeader& info, BYTE* block);
void DecodeSignSymbolInfo(const BYTE* block, SignSymHeader& info);

// The defaults of a reference nobody has read yet.
void ReferenceDefaults(reference& ref);
void EncodeReference(const reference& ref, BYTE* area);
void DecodeReference(const BYTE* area, reference& ref);

// Tag and revision from the file header, the rest from info; a null
// reference leaves the area zero.
bool EncodeFormatHeader(const SymbolHeader& file, const SymHeader& info, const reference* ref, BYTE* block);
// Tag and revision into file, the fields of the table into info.
void DecodeFormatHeader(const BYTE* block, SymbolHeader& file, SymHeader& info);

// The entry name is cut at its first "." before it is stored.
bool EncodeClipFormatHead(int entryLength, const wchar_t* name, const SymHeader& info, const reference& ref,
                          DWORD recordCount, BYTE* head);
bool EncodeClipSymbolHead(int entryLength, const wchar_t* name, const SymHeader& info, int number,
                          DWORD recordCount, BYTE* head);
// False when the head is not of that kind. The symbol decoder stores the
// entry length before it looks at the kind.
bool DecodeClipFormatHead(const BYTE* head, clip_format& entry);
bool DecodeClipSymbolHead(const BYTE* head, clip_symbol& entry);

bool EncodeFigureHeader(const ZukeiHeader& header, BYTE* block);
void DecodeFigureHeader(const BYTE* block, ZukeiHeader& header);
