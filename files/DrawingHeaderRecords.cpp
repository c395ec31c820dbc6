#include "files/DrawingHeaderRecords.h"

#include "outside/streamer/DrawingType.h"

#include <cstring>

namespace {

struct TagCode {
    const char16_t* tag;
    int code;
};

constexpr TagCode kTagCodes[] = {
    {u"#ZMN", 1}, {u"#CLP", 2}, {u"#V50", 3}, {u"#C50", 4}, {u"#CL2", 4}, {u"#V70", 5},
    {u"#C70", 6}, {u"#V71", 7}, {u"#C71", 8}, {u"#VX0", 9}, {u"#PDX", 10},
};

}  // namespace

int HeaderVersionCode(const ZbnHeaderED& header)
{
    for (const TagCode& t : kTagCodes)
        if (std::memcmp(header.tag, t.tag, 4 * sizeof(char16_t)) == 0)
            return t.code;
    return 0;
}

BOOL IsClipVersionCode(int version)
{
    return version == 2 || version == 4 || version == 6 || version == 8;
}

BOOL IsExpandedVersionCode(int version) { return version == 9 || version == 10; }

int PageRecordBytes(int drawingType) { return DrawingTypePageRecordSize(drawingType); }

int HeaderMaxPageCount(const ZbnHeaderED& header) { return header.pageCapacity - 1; }

BOOL IsPageTableFull(const ZbnHeaderED& header)
{
    return header.pageCount >= HeaderMaxPageCount(header) ? TRUE : FALSE;
}

BOOL IsHeaderChanged(const ZbnHeaderED& before, const ZbnHeaderED& after)
{
    return std::memcmp(&before, &after, sizeof(ZbnHeaderED)) != 0 ? TRUE : FALSE;
}
