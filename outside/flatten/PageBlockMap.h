#pragma once
// CPageBlockMap: a page record (CPageInfo) to the two structures of the
// file library's page block (DataInfo, DataApl) and back. The conversion of
// entity lists and the drawing files share it, so a page record means the
// same in every file that holds one.

#include "fileformats/kvfile/DataApl.h"
#include "fileformats/kvfile/DataInfo.h"
#include "outside/flatten/PageInfo.h"

class CPageBlockMap {
public:
    // Fills both blocks: the fields the record names from its members, the
    // others from the block the record was read with.
    static void ToBlocks(const CPageInfo& page, DataInfo& info, DataApl& apl);
    // Takes the named fields into the record and keeps both blocks whole.
    static void FromBlocks(const DataInfo& info, const DataApl& apl, CPageInfo& page);

    // Grid layout of the record (0 normal, 1 exchanged, 2 two columns)
    // against the block's layout code (0, 1, 3).
    static short LayoutToCode(WORD layout);
    static WORD CodeToLayout(short code);
    // "yy/mm/dd" against seconds since 1970 (local midnight); years 70 to
    // 99 are 19yy, the others 20yy. An empty or malformed text is 0.
    static void TimeToDateText(std::int64_t time, wchar_t* out, int capacity);
    static std::int64_t DateTextToTime(const wchar_t* text);
};
