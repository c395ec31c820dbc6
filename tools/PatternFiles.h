#pragma once
// Pattern files as the pattern dialogs see them: which kind the active
// document takes, the beginning of a file (tag, version 1, the 632-byte
// head), the rows of a folder's listing, the preview's world square and the
// folder handed to the desktop.

#include "common/PatternHead.h"
#include "platform/core/String.h"
#include "platform/core/Types.h"
#include "uitools/DoubleRect.h"

#include <cstddef>
#include <vector>

class CLentraxDoc;

constexpr int kPatternBeginningSize = 6 + 632;

// Drawings of the two newest file versions take PEX files ("#PEX"); every
// other document, or none, PFW files ("#PTW").
BOOL KvPatternExpanded(const CLentraxDoc* doc);
const wchar_t* KvPatternExtension(BOOL expanded);

// The head of a file beginning with the kind's tag and version 1; FALSE for
// anything shorter or different.
BOOL KvParsePatternBeginning(const BYTE* data, size_t size, BOOL expanded, PatternHead& head);
BOOL KvReadPatternBeginning(const CString& path, BOOL expanded, PatternHead& head);

struct KvPatternListRow {
    CString title;  // the file name without its extension
    PatternHead head;
};
// The pattern files of the kind in the folder, in the order found; files
// that are no such pattern are left out. Nothing for an empty folder name.
std::vector<KvPatternListRow> KvListPatternFiles(const CString& folder, BOOL expanded);

// The preview's world rectangle for a pattern's extent: mirrored on a
// 4200-unit sheet and squared about its centre; the 0..5940 square for a
// null extent.
CDoubleRect KvPatternPreviewRect(const CDoubleRect& extent);

// Hands an existing folder to the desktop's folder view; nothing else (no
// file, no missing path) is ever handed over. FALSE when not opened.
BOOL KvOpenPatternFolder(const CString& folder);
