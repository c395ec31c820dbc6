#pragma once
// CRefAreaCoder: a format's reference area in the page-file library's own
// record: u16 version, u32 body length, then every member.

#include "outside/streamer/ByteReader.h"
#include "outside/streamer/ByteWriter.h"
#include "outside/streamer/RefArea.h"
#include "platform/core/String.h"

class CRefAreaCoder {
public:
    static constexpr WORD VERSION = 1;

    static void Write(CByteWriter& w, const CRefArea& area);
    // On failure area is unchanged and error says why.
    static bool Read(CByteReader& r, CRefArea& area, CString& error);
};
