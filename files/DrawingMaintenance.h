#pragma once
// Whole-file maintenance of drawings no document holds open: the pages
// copied into a fresh file (optimise), into one with larger clusters
// (extend), and the chains of deleted pages entered in the page table again
// (recover).

#include "platform/core/Array.h"
#include "platform/core/String.h"
#include "platform/core/Types.h"

#include <vector>

class CPageInfo;

inline constexpr UINT IDS_OPTIMIZE_RUNNING = 24540;
inline constexpr UINT IDS_OPTIMIZE_DONE = 24541;
inline constexpr UINT IDS_WRITE_FAILED = 24391;
inline constexpr UINT IDS_READ_FAILED = 25046;
inline constexpr UINT IDS_EXTEND_ASK = 25073;
inline constexpr UINT IDS_EXTEND_MAXIMUM = 25074;
inline constexpr UINT IDS_EXTEND_TEMP_FAILED = 25075;
inline constexpr UINT IDS_EXTEND_COPY_FAILED = 25077;
inline constexpr UINT IDS_EXTEND_DONE = 25078;
inline constexpr UINT IDS_MAINT_CREATE_FAILED = 28820;
inline constexpr UINT IDS_MAINT_PAGES_UNREAD = 28821;
inline constexpr UINT IDS_MAINT_RENAME_BACK = 28822;

// The message the frame takes to note a rewritten file's new time.
inline constexpr UINT FM_FILE_REWRITTEN = 0xB002;

// The largest cluster a drawing's data area takes.
inline constexpr int kMaxClusterSize = 20480;
// The last page number a drawing's page table offers.
inline constexpr int kLastDrawingPage = 2999;

// Pages copied into "<name>.$$_", the drawing kept as "<name>.pd_"; the log
// "optimize.log" in the program folder. FALSE after a reported failure (the
// drawing is then as it was).
BOOL OptimizeDrawingFile(const CString& path);
// Asks, then copies the pages into a file whose clusters are 2048 bytes
// larger; the drawing kept as "<name>.$$$". TRUE when the drawing was
// replaced.
BOOL ExtendDrawingDataArea(const CString& path);
// Intact chains of deleted pages become the drawing's last pages; their
// first clusters are appended to clusters. The backup is a copy of the
// drawing taken first, deleted again when nothing was found. The number of
// pages recovered, -1 on failure.
int RecoverDeletedPages(const CString& path, const CString& backupPath, CArray<WORD, WORD>& clusters);

// A deleted chain's record that may stand for a page.
bool IsPlausiblePageRecord(const CPageInfo& info);
// The chains no page owns, as first clusters in the order of their last
// clusters: fat is the chain table, owned the first clusters of the pages
// (and of the header's own chain). Chains that loop, leave the table or
// join an owned chain are left out.
std::vector<WORD> FindUnownedChains(const std::vector<WORD>& fat, const std::vector<WORD>& owned);
// The path with its extension replaced ("C:\a\b.PDW", "$$_" -> "C:\a\b.$$_").
CString ReplaceFileExtension(const CString& path, const CString& extension);
