#pragma once
// Whole-file jobs on drawing files through the page-file library: version
// conversion page by page, tagged copies, version and tree-image checks,
// template pages, page limits, format data for writers, text fonts and the
// symbol-library extension of a drawing.

#include "platform/core/ObList.h"
#include "platform/core/String.h"
#include "platform/core/Types.h"

class CDLL_Rawfile;
struct CPageInfo;
struct ZbnHeaderED;
struct KvCachedFormat;

// Converts a drawing into another version (1 "#PDN", 3 "#V50", 7 "#V70",
// other "#ZMN"). 1 done, 0 cancelled, -1 failed; a cancelled or failed
// target is removed, and pages that could not be read are named to the user.
int ConvertDrawingFile(const CString& source, const CString& target, int kind);
// A copy stamped "#PDX" (flag) or "#VX0"; 0 and no copy on failure.
int CopyDrawingFileWithTag(const CString& source, const CString& target, BOOL flag);
int IsFileVersionSupported(const ZbnHeaderED& header, BOOL showMessage);
int GetDrawingTreeImage(const ZbnHeaderED& header);
// A one-page drawing of the page (a page template).
int WriteTemplateDrawingFile(const CString& path, CObList& entities, CPageInfo& page, const ZbnHeaderED& header,
                             const KvCachedFormat* format);
// The page-table capacity - 1 of the file, -1 when it cannot be read.
int GetFileMaxPageCount(const CString& path);
int SetWriterFormatData(CDLL_Rawfile& writer, const CString& formatPath);
// Gives every text of the list the face and character set; with keep, texts
// that keep their own font stay as they are.
void SetTextFontOfEntities(CObList& entities, const CString& face, BYTE charSet, BOOL keep);
CString SymbolExtForDrawingExt(const CString& path);
