#pragma once
// What the batch printer needs to know of its drawing before it opens it:
// the kind of the file (which chooses the library extensions), the pages
// the page text selects, and the shorter extension table of its opener.

#include "platform/core/String.h"
#include "platform/core/Types.h"

#include <vector>

// 5, 9, 14, 20 or 21 from the file's tag and its extension; 1 for anything
// else, a file that cannot be opened or is shorter than a tag. The tag is
// read in 8 bits, or in UTF-16LE where the file stores it so.
int GetDrawingFileKind(const CString& path);
// Whether the drawing is of the old version (tag "#ZMN").
bool IsOldVersionDrawing(const CString& path);
// Whether a drawing or format file is of the old format (tag "#ZMN", "#FMT"
// or "#SMB").
bool HasOldFormatTag(const CString& path);
// The opener's kinds by extension: MPW 0, PDN 1, CLP 2, STL 3, FTL 4, ZMN 5,
// TXT 6, DOC 7, XLS 8, anything else 22.
int GetBatchFileKindOfExt(const CString& path);
// The library extensions of a drawing kind.
CString SymbolExtOfDrawingKind(int kind);
CString FormatExtOfDrawingKind(int kind);

// The pages a run prints, in the order the page text names them
// (duplicates kept), and the cursor the print run walks them with.
class CBatchPageList {
public:
    // "marking" and "not-marking" take the pages of the drawing whose
    // marking flag is set or clear; anything else is a comma list of
    // numbers and ranges ("2-4-7" is 2 to 7, "5-3" is 3 to 5), each bound
    // by the drawing's page capacity. TRUE when a page was taken.
    BOOL Build(const CString& pageText, const CString& drawingPath);
    // The list of the one page 1 (single-page mode).
    void SetSinglePage();
    // The next page number, 0 past the end.
    int NextSelectedPage();
    void ResetCursor() { m_nCursor = -1; }
    // Where the cursor stands (-1 before the first page), and set back there.
    int Cursor() const { return m_nCursor; }
    void SetCursor(int cursor) { m_nCursor = cursor; }
    const std::vector<WORD>& Pages() const { return m_pages; }
    bool IsEmpty() const { return m_pages.empty(); }

private:
    BOOL BuildMarked(const CString& drawingPath, bool marked);
    std::vector<WORD> m_pages;
    int m_nCursor = -1;
};
