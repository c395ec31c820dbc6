#pragma once
// What the drawing services read of a drawing header (ZbnHeaderED, whose
// byte places are fixed once in outside/streamer) and of its page table:
// the version code of the head tag, the page limit, the size of a page
// record and of a page-table entry, and whether a header copy changed.

#include "common/PageTableLimit.h"
#include "outside/streamer/ZbnHeaderED.h"
#include "platform/core/Types.h"

// Bytes of one page-table entry: the state byte (0: the page exists) and
// the page's first cluster (16 bits).
constexpr int kPageTableEntryBytes = 3;

// The version code of the head tag (its first 4 characters, compared as 8
// bytes): 1 "#ZMN", 2 "#CLP", 3 "#V50", 4 "#C50" or "#CL2", 5 "#V70",
// 6 "#C70", 7 "#V71", 8 "#C71", 9 "#VX0", 10 "#PDX"; 0 for any other tag.
int HeaderVersionCode(const ZbnHeaderED& header);
// The even codes 2 to 8: drawings with a clip area.
BOOL IsClipVersionCode(int version);
// Drawings whose pages hold their own symbols and formats (9 and 10).
BOOL IsExpandedVersionCode(int version);
// Two copies differ in any byte, named by a field or not.
BOOL IsHeaderChanged(const ZbnHeaderED& before, const ZbnHeaderED& after);
