/*
 * Writes the tab-separated CTB and FTB tables from a drawing's cross references, reads a CTB back
 * into a key-to-comment map, and loads and saves the SRC and RGC lists. Each path is the drawing's
 * path with another extension. The document functions pick path and data, the table writers choose
 * pages and references, and one shared loop gathers the text for a single file write. The lists
 * and the map live in the document's CDrawingFileState. LookupContactComment reads what
 * LoadContactCommentMap stored, so the load has to come first.
 */
#include "files/SideFiles.h"

#include "common/AttributeCodes.h"
#include "common/DelimitedText.h"
#include "common/PathNames.h"
#include "common/SjisCheck.h"
#include "common/SmallRecordFiles.h"
#include "common/SpecialReray.h"
#include "document/LentraxDoc.h"
#include "document/RefManager.h"
#include "files/DrawingFileState.h"
#include "outside/entcore/SymAttTable.h"
#include "platform/core/CodePage.h"
#include "platform/core/StringList.h"
#include "platform/core/files/FileSystem.h"
#include "platform/core/files/Path.h"
#include "uitools/StringEx.h"

#include <cwchar>
#include <string>

namespace {

// Format takes its values as variable arguments, where %s needs a plain pointer and not a CString
// object. The pointer is good only while s lives unchanged.
const wchar_t* Text(const CString& s) { return static_cast<const wchar_t*>(s); }

// A cell of a comment table without its quotes.
CString UnquotedCell(const CString& cell)
{
    // The empty test has to come first, since cell[0] is read right after it.
    if (cell.IsEmpty() || cell[0] != L'"')
        return cell;
    // Only the first CSV field is kept; anything behind it in the cell is dropped.
    CStringList fields;
    SplitCsvLine(cell, fields);
    return fields.IsEmpty() ? CString() : fields.GetHead();
}

// The loop shared by both tables: take accepts a page by its kind, line turns one reference into
// text. An empty string from line leaves that reference out. Output follows page order, then
// reference order, and duplicates stay.
template <typename Take, typename Line>
CString CollectTableLines(const CObList& refManagers, Take take, Line line)
{
    CString text;
    for (POSITION pos = refManagers.GetHeadPosition(); pos;) {
        const auto* manager = static_cast<const CRefManager*>(refManagers.GetNext(pos));
        if (manager == nullptr || !take(manager->m_PageInfo.pageKind))
            continue;
        for (POSITION r = manager->m_RefList.GetHeadPosition(); r;) {
            const auto* reference = static_cast<const CReference*>(manager->m_RefList.GetNext(r));
            if (reference != nullptr)
                text += line(*reference, manager->m_PageInfo.m_strDeviceCode);
        }
    }
    return text;
}

void DeleteRows(CObList& list)
{
    // Rows must be CSpecialReray objects made with new. Each leaves the list before it is deleted,
    // so the list never holds a dead pointer and can be filled again afterwards.
    while (!list.IsEmpty())
        delete static_cast<CSpecialReray*>(list.RemoveHead());
}

bool IsDrawing(const CLentraxDoc& doc) { return doc.m_nDocKind == 1; }

}  // namespace

CString SideFilePath(const CString& drawingPath, const wchar_t* extension)
{
    CString path = drawingPath;
    return ChangeFileExtension(path, extension);
}

CString DrawingPathOf(const CLentraxDoc& doc)
{
    // Both tests count: a closed file, or an open one without a path, falls back to the path name.
    if (doc.m_File.m_hFile != CFile::hFileNull && !doc.m_File.GetFilePath().IsEmpty())
        return doc.m_File.GetFilePath();
    return doc.GetPathName();
}

BOOL IsCommentTableCoilCode(const wchar_t* code)
{
    if (code == nullptr)
        return FALSE;
    // Whole codes are compared with case, which is why *CS and *cs are listed separately.
    for (const wchar_t* c : {L"*CS", L"*CN", L"*CZ", L"*cs", L"*cn", L"*ds"})
        if (std::wcscmp(code, c) == 0)
            return TRUE;
    return FALSE;
}

// Both forms have five columns, so the main comment is column 4 either way, where
// ReadContactCommentFile looks for it. With an address: Y10, MC1, 3, motor, pump. Without one:
// MC1, empty, 3, motor, pump. The key read back is then Y10 or MC1.
CString FormatCtbLine(const CReference& r, const CString& pageDeviceCode)
{
    CString line;
    if (!r.Address.IsEmpty())
        line.Format(L"%s\t%s\t%s\t%s\t%s\r\n", Text(r.Address), Text(r.Name), Text(pageDeviceCode),
                    Text(r.MainComment), Text(r.SubComment));
    else
        line.Format(L"%s\t\t%s\t%s\t%s\r\n", Text(r.Name), Text(pageDeviceCode), Text(r.MainComment),
                    Text(r.SubComment));
    return line;
}

// Four columns and no address, so the main comment is column 3 here, unlike in a CTB line.
CString FormatFtbLine(const CReference& r, const CString& pageDeviceCode)
{
    CString line;
    line.Format(L"%s\t%s\t%s\t%s\r\n", Text(r.Name), Text(pageDeviceCode), Text(r.MainComment),
                Text(r.SubComment));
    return line;
}

BOOL WriteSideTextFile(const CString& path, const CString& text)
{
    // The whole text, NULs included: the readers keep what follows one.
    const std::wstring_view wide(text.GetString(), static_cast<size_t>(text.GetLength()));
    // A text the code page cannot carry goes as UTF-16 with its mark, which
    // the readers take too: written in the code page it would lose those
    // characters. Replaced in one step, a failed write leaves the old file.
    std::string bytes;
    if (!HasBadCharacter(text) && Cp932CanEncode(wide)) {
        bytes = WideToCp932(wide);
    } else {
        const std::u16string units = WideToUtf16(wide);
        bytes = "\xFF\xFE";
        // Size is given in bytes, two per UTF-16 unit: the text "A" makes FF FE 41 00 on a
        // little-endian machine.
        bytes.append(reinterpret_cast<const char*>(units.data()), units.size() * 2);
    }
    return KvWriteFileAtomic(KvNativePath(path), bytes.data(), bytes.size()) ? TRUE : FALSE;
}

BOOL WriteCtbTable(const CString& path, const CObList& refManagers)
{
    // When no reference qualifies, the empty text is still written, so an old table does not stay
    // behind with outdated lines.
    const CString text = CollectTableLines(
        refManagers, [](WORD kind) { return kind >= 1 && kind <= 6; },
        [](const CReference& r, const CString& code) {
            return IsCommentTableCoilCode(r.Code) ? FormatCtbLine(r, code) : CString();
        });
    return WriteSideTextFile(path, text);
}

BOOL WriteFtbTable(const CString& path, const CObList& refManagers)
{
    const CSymAttTable& table = TheSymAttTable();
    const CString text = CollectTableLines(
        refManagers, [](WORD kind) { return kind == 1; },
        [&table](const CReference& r, const CString& code) {
            return table.IsFunctionAttribute(r.Code) ? FormatFtbLine(r, code) : CString();
        });
    return WriteSideTextFile(path, text);
}

BOOL ReadContactCommentFile(const CString& ctbPath, CMapStringToString& map)
{
    map.RemoveAll();
    CStringList lines;
    if (!ReadTextFileLines(ctbPath, lines))
        return FALSE;
    for (POSITION pos = lines.GetHeadPosition(); pos;) {
        CStringList cells;
        SplitTextByChar(lines.GetNext(pos), L'\t', cells);
        CString key;
        CString value;
        int column = 1;
        // Cells after the fifth are not looked at. A line with fewer than four cells leaves value
        // empty and is dropped below.
        for (POSITION c = cells.GetHeadPosition(); c && column <= 5; ++column) {
            const CString& cell = cells.GetNext(c);
            if (column == 1)
                key = UnquotedCell(cell);
            else if (column == 4)
                value = UnquotedCell(cell);
        }
        // A repeated key keeps its last non-empty comment: Y10 with "motor" and later "fan" ends
        // as "fan", while a later Y10 without a comment changes nothing.
        if (!key.IsEmpty() && !value.IsEmpty())
            map.SetAt(key, value);
    }
    return TRUE;
}

BOOL WriteCommentTables(CLentraxDoc& doc)
{
    // Both results are taken before they are combined, so a failed CTB does not keep the FTB from
    // being written.
    const BOOL ctb = WriteCtbFile(doc);
    const BOOL ftb = WriteFtbFile(doc);
    return ctb && ftb;
}

BOOL WriteCtbFile(CLentraxDoc& doc)
{
    if (!IsDrawing(doc))
        return FALSE;
    return WriteCtbTable(SideFilePath(DrawingPathOf(doc), L"CTB"), doc.m_RefManagers);
}

BOOL WriteFtbFile(CLentraxDoc& doc)
{
    if (!IsDrawing(doc))
        return FALSE;
    return WriteFtbTable(SideFilePath(DrawingPathOf(doc), L"FTB"), doc.m_RefManagers);
}

BOOL LoadSrcFile(CLentraxDoc& doc, const CString& drawingPath)
{
    ReadQuotedRecordFile(SideFilePath(drawingPath, L"SRC"), DrawingFileState(doc).m_SrcList);
    return TRUE;
}

BOOL LoadRgcFile(CLentraxDoc& doc, const CString& drawingPath)
{
    ReadQuotedRecordFile(SideFilePath(drawingPath, L"RGC"), DrawingFileState(doc).m_RgcList);
    return TRUE;
}

BOOL SaveSrcFile(CLentraxDoc& doc)
{
    // FindDrawingFileState may give null, and that must not be treated as an empty list: saving an
    // empty list deletes the file, so a document that never loaded its list would lose it.
    CDrawingFileState* state = FindDrawingFileState(doc);
    if (!IsDrawing(doc) || state == nullptr)
        return TRUE;
    return WriteQuotedRecordFile(SideFilePath(DrawingPathOf(doc), L"SRC"), state->m_SrcList) ? TRUE : FALSE;
}

BOOL SaveRgcFile(CLentraxDoc& doc)
{
    CDrawingFileState* state = FindDrawingFileState(doc);
    if (!IsDrawing(doc) || state == nullptr)
        return TRUE;
    return WriteQuotedRecordFile(SideFilePath(DrawingPathOf(doc), L"RGC"), state->m_RgcList) ? TRUE : FALSE;
}

void FreeSrcList(CLentraxDoc& doc)
{
    // Only the rows go; the state and its list object stay, and a document without state is left
    // alone.
    if (CDrawingFileState* state = FindDrawingFileState(doc))
        DeleteRows(state->m_SrcList);
}

void FreeRgcList(CLentraxDoc& doc)
{
    if (CDrawingFileState* state = FindDrawingFileState(doc))
        DeleteRows(state->m_RgcList);
}

// Rows added through this reference must come from new, because FreeSrcList deletes them.
CObList& SrcList(CLentraxDoc& doc) { return DrawingFileState(doc).m_SrcList; }
CObList& RgcList(CLentraxDoc& doc) { return DrawingFileState(doc).m_RgcList; }

void LoadContactCommentMap(CLentraxDoc& doc, const wchar_t* path)
{
    const CString drawing = path != nullptr ? CString(path) : DrawingPathOf(doc);
    ReadContactCommentFile(SideFilePath(drawing, L"CTB"), DrawingFileState(doc).m_ContactComments);
}

BOOL LookupContactComment(const CLentraxDoc& doc, const CString& key, CString& comment)
{
    const CDrawingFileState* state = FindDrawingFileState(doc);
    // Without state the comment argument is left untouched.
    return state != nullptr && state->m_ContactComments.Lookup(key, comment) ? TRUE : FALSE;
}
