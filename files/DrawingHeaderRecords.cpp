/*
 * Sorts drawing headers by the version code of their tag, into clip and expanded kinds, and
 * compares two header copies byte for byte.
 */
#include "files/DrawingHeaderRecords.h"

#include "outside/streamer/DrawingType.h"

#include <cstring>


int HeaderVersionCode(const ZbnHeaderED& header) { return ZbnTagVersion(header); }

BOOL IsClipVersionCode(int version) { return IsClipTagVersion(version) ? TRUE : FALSE; }

BOOL IsExpandedVersionCode(int version) { return version == 9 || version == 10; }

BOOL IsHeaderChanged(const ZbnHeaderED& before, const ZbnHeaderED& after)
{
    return std::memcmp(&before, &after, sizeof(ZbnHeaderED)) != 0 ? TRUE : FALSE;
}
