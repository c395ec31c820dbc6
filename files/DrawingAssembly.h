#pragma once
// A new drawing put together from pages of existing drawings, as a
// directions file lists them (one source drawing and its pages a line).

#include "platform/core/String.h"
#include "platform/core/StringList.h"
#include "platform/core/Types.h"

#include <functional>
#include <vector>

class CPageInfo;

inline constexpr UINT IDS_ASSEMBLY_PAGE_FAILED = 28824;
inline constexpr UINT IDS_ASSEMBLY_NOTHING = 28825;
inline constexpr UINT IDS_ASSEMBLY_INVALID_LINE = 28826;
inline constexpr UINT IDS_ASSEMBLY_NOT_FOUND = 28827;
inline constexpr UINT IDS_ASSEMBLY_NO_PAGE = 28828;
inline constexpr UINT IDS_ASSEMBLY_OK = 28829;
inline constexpr UINT IDS_ASSEMBLY_NG = 28830;

// One accepted line: a source drawing and its pages in the order found.
struct KvPageSelection {
    CString source;
    std::vector<int> pages;
};

// Copies page sourcePage of source into page targetPage of target (an empty
// basic drawing number; downConvert when a newer page goes into an old-format
// file); info receives the copied page's record. The page copy of the
// drawing-copy services (CPageCopyPaste::CopyDrawingPage) unless a test
// installs another; null puts that one back.
using KvDrawingPageCopier = std::function<BOOL(const CString& source, int sourcePage, const CString& target,
                                               int targetPage, BOOL downConvert, CPageInfo& info)>;
void SetDrawingPageCopier(KvDrawingPageCopier copier);

// Pages 1..count of the drawing whose page name equals name (case ignored);
// none when the file cannot be opened.
std::vector<int> FindPagesByName(const CString& path, const CString& name);
// The drawing is of the oldest format family ("#ZMN").
BOOL IsOldFormatDrawing(const CString& path);
// Reads the directions; rejected lines go to the log. The pages selected.
int ReadPageDirections(const std::vector<CString>& lines, std::vector<KvPageSelection>& selections, CStringList& log);
// The whole assembly into the new, empty drawing at path. TRUE when pages
// were copied and the header carries their count; FALSE after a message
// (the caller deletes the new file then).
BOOL AssembleDrawingFromDirections(const CString& path, const CString& directions, CStringList& log);
