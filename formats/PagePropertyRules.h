#pragma once
// The small rules of the page property sheet that do not need a window: the
// changing number in its two styles, the program-number entries a PLC family
// offers, and where the page previews put the paper.

#include "platform/core/Point.h"
#include "platform/core/String.h"
#include "platform/core/Types.h"

#include <vector>

// What the pages ask of their sheet (private messages of the sheet).
constexpr UINT PPS_ENABLE_CIRCUIT_TAB = 33019;  // 0x80FB: wParam nonzero enables the Circuit tab
constexpr UINT PPS_GET_PAGE_INFO = 33020;       // 0x80FC: the working CPageInfo*
constexpr UINT PPS_GET_HEADER = 33544;          // 0x8308: the ZbnHeaderED* given, may be null

// The page types from this one on have no circuit grid (drafting, parts
// list, cycle diagram): the Circuit tab is not offered for them.
constexpr int kFirstNonCircuitPageType = 7;
constexpr int kCircuitTabIndex = 6;

// Paper width and height of an own size, tenths of a millimetre.
constexpr int kOwnPaperMin = 500;
constexpr int kOwnPaperMax = 256000;

// The stored program number that stands for "not set".
constexpr WORD kProgramNumberUnset = 65535;

// The changing number as the Environment page shows it: a letter A-Z in
// letter style (empty for any other value), the decimal value in number
// style (empty above 255).
CString KvChangingNumberText(WORD value, bool letters);
// What the page stores for a typed changing number: the code of its first
// character when that is A-Z in letter style, the decimal value up to 255 in
// number style; 0 for anything else.
WORD KvParseChangingNumber(const CString& text, bool letters);

struct KvProgramEntry {
    int value = 0;
    CString text;
};

// The entries of the Circuit page's program-number list for a PLC family
// type, PLC sub-type and page type, and the string number of their label;
// 0 (and no entries) when the list is not offered.
UINT KvProgramNumberEntries(int familyType, int subType, int pageType, std::vector<KvProgramEntry>& entries);
// The entry whose value is the stored number (65535 stands for -1); -1 when
// none matches.
int KvProgramEntryIndex(const std::vector<KvProgramEntry>& entries, WORD stored);
// What a chosen entry stores.
WORD KvProgramEntryStored(const KvProgramEntry& entry);

// Paper codes 1, 3, 4, 5 and 6 lie horizontally.
bool KvIsHorizontalPaper(int code);
// The preview offsets of the Paper and Circuit pages for a paper code.
CPoint KvPaperPreviewOffset(int code);
CPoint KvCircuitPreviewOffset(int code);
