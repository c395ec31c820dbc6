#pragma once
// The rows of the comment tables (general relays, special relays,
// functions): their columns, the CTB and FTB side files, the rows read from
// the drawing's cross references, and the relay files exchanged with the
// user (special-relay files, general-relay CSV). The Edit Comment pages
// show these rows in their grids; nothing here knows a window.

#include "platform/core/ObList.h"
#include "platform/core/String.h"
#include "platform/core/StringArray.h"
#include "platform/core/Types.h"

#include <array>
#include <string>
#include <vector>

enum class CommentTableKind { GeneralRelay = 0, SpecialRelay = 1, Function = 2 };

// One data row: the cells of grid columns 1 to 5 (index 0 is column 1); a
// kind with four columns leaves the last empty.
using CommentRow = std::array<CString, 5>;
using CommentRows = std::vector<CommentRow>;

struct CommentColumn {
    UINT header;       // string-table text
    int widthKey;      // n of the "COM_<kind><n>" width key
    int defaultWidth;
    BYTE inputKind;    // 3: PLC address (sorts by letters, then number)
    int commentMark;   // 1 main comment, 2 sub comment
};

// The columns after the row numbers.
std::vector<CommentColumn> CommentTableColumns(CommentTableKind kind);
// Grid columns (1-based) of the two comments.
int MainCommentColumn(CommentTableKind kind);
int SubCommentColumn(CommentTableKind kind);
// The drawing's path with the extension "CTB" (general relays) or "FTB".
CString CommentTableSidePath(const CString& drawingPath, CommentTableKind kind);
// The profile key of a column's width: "COM_%d%d" with kind and n.
CString CommentColumnWidthKey(CommentTableKind kind, int n);

// ---- CTB and FTB ----
// The rows of the side file (5 or 4 fields); false when it cannot be opened.
bool ReadCommentTableFile(const CString& path, CommentTableKind kind, CommentRows& rows);
// The file image: TAB-separated, CP932 with CR LF ends, or with unicode
// (the editor's grid holds a character CP932 cannot keep) UTF-16LE with its
// mark and LF ends; nothing at all for no rows. In the CTB a trailing CR (LF)
// of the main comment is dropped.
std::string FormatCommentTableFile(const CommentRows& rows, CommentTableKind kind, bool unicode);
// Written beside and renamed over; false (the old file kept) when it cannot.
// No rows make an empty file.
bool WriteCommentTableFile(const CString& path, CommentTableKind kind, const CommentRows& rows, bool unicode);

// ---- rows from the drawing ----
// The rows of the cross-reference records (CRefManager, page order) for a
// general-relay or function table. With keep (general relays only) a row
// whose address the drawing also holds is overwritten and other rows stay;
// without it the rows are replaced. multiCpu: the drawing's PLC addresses
// CPUs, so a bare address name takes its page's "P<n>-".
void ReadCommentRowsFromDrawing(const CObList& refManagers, CommentTableKind kind, bool multiCpu, bool keep,
                                CommentRows& rows);

// ---- special relays (CSpecialReray lists) ----
void RowsFromSpecialRelays(const CObList& relays, CommentRows& rows);
// Rebuilds the list from the rows; rows with four empty cells are left out.
void SpecialRelaysFromRows(const CommentRows& rows, CObList& relays);
// Replaces the list with the file's records; false when the file cannot be
// read (the list is left as it was).
bool ImportSpecialRelayFile(const CString& path, CObList& relays);
// Writes the list (an empty list deletes the file); false when it cannot.
bool ExportSpecialRelayFile(const CString& path, CObList& relays);

// ---- general-relay CSV ----
// Every line a row (five fields at most); false when the file cannot be read
// or is damaged (the rows are left as they were).
bool ReadGeneralRelayCsv(const CString& path, CommentRows& rows);
void ParseGeneralRelayCsv(const CStringArray& lines, CommentRows& rows);
// Quoted fields, quotes doubled, CR LF; UTF-16LE with its mark when a cell
// needs it, else CP932.
std::string FormatGeneralRelayCsv(const CommentRows& rows);
bool WriteGeneralRelayCsv(const CString& path, const CommentRows& rows);
