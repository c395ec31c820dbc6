#pragma once
// CPageInfoCoder: the whole page record in the page-file library's own
// record: u16 version, u32 body length, then every named member and the two
// page blocks field by field, so nothing the record holds is lost. A reader
// takes a later version's longer body and passes over what it does not know;
// members a version added follow the blocks. Version 2 added the row
// address's offsets and zero flag (version 1 held one pair and flag for
// both axes, read as both).

#include "outside/flatten/PageInfo.h"
#include "outside/streamer/ByteReader.h"
#include "outside/streamer/ByteWriter.h"
#include "platform/core/String.h"

class CPageInfoCoder {
public:
    static constexpr WORD VERSION = 2;

    static void Write(CByteWriter& w, const CPageInfo& page);
    // On failure page is unchanged and error says why.
    static bool Read(CByteReader& r, CPageInfo& page, CString& error);
};
