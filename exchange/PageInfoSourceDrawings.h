#pragma once
// Edit > Export > Convert Source Drawing into TXT (document command 33620):
// one tab-separated line per page with its device code, page name, source
// drawing number and basic drawing number.

#include "platform/core/String.h"
#include "platform/core/Types.h"

class CLentraxDoc;
class CPageInfo;

inline constexpr UINT ID_EXPORT_SOURCE_DRAWINGS = 33620;

// The line of page n, CR LF included; a page without a record gives four
// empty fields. Tabs and line breaks inside values become blanks.
CString KvSourceDrawingLine(int page, const CPageInfo* info);
// The lines of every page of the drawing: a loaded page's record as it
// stands in memory, else the record in the drawing file.
CString KvSourceDrawingList(CLentraxDoc& doc);
// The command: the save dialog (folder EXPCSV/SDNAME), the file, the
// "created" message. TRUE when the file was written.
BOOL KvOnExportSourceDrawings(CLentraxDoc& doc);
