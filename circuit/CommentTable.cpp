/*
 * Converts the comment tables between their sources and one common row form: the drawing's
 * reference records, the CTB and FTB side files, special-relay records and general-relay CSV. The
 * cell order of a row follows CommentTableColumns, so the mappings in the readers and formatters
 * must change together with it. The file readers collect into a local container and replace the
 * caller's data only after the whole read has succeeded. Side files and CSV are first formatted in
 * memory and then written in one atomic step.
 */
#include "circuit/CommentTable.h"

#include "circuit/CommentDictionary.h"
#include "common/DelimitedText.h"
#include "common/ExpComment.h"
#include "common/PathNames.h"
#include "common/PlcAddressText.h"
#include "common/SjisCheck.h"
#include "common/SmallRecordFiles.h"
#include "common/SpecialReray.h"
#include "document/RefManager.h"
#include "document/Reference.h"
#include "platform/core/CodePage.h"
#include "platform/core/MapStringToPtr.h"
#include "platform/core/StringList.h"
#include "platform/core/files/FileSystem.h"
#include "platform/core/files/Path.h"
#include "resources/ids/comments.h"
#include "uitools/StringEx.h"

#include <map>
#include <set>

namespace {

// Only the general-relay table has both an address and a function code column, hence its fifth
// cell.
int FieldCount(CommentTableKind kind)
{
    return kind == CommentTableKind::GeneralRelay ? 5 : 4;
}

void Append(std::wstring& text, const CString& part)
{
    text.append(part.GetString(), static_cast<size_t>(part.GetLength()));
}

// Converts a copy, so the text in the drawing's record keeps its own line ends.
CString LfMarked(const CString& text)
{
    CStringEx marked(text);
    marked.ConvertLfCode(0);
    return marked;
}

bool Write(const CString& path, const std::string& bytes)
{
    return KvWriteFileAtomic(KvNativePath(path), bytes.data(), bytes.size());
}

}  // namespace

// The second value of each column is its width key, which follows the column's meaning and not its
// position: the main comment keeps key 4 in the four-column tables, where it is grid column 3.
// Function code and command share key 2, but no table has both. Function leaves the switch, so the
// last return serves it.
std::vector<CommentColumn> CommentTableColumns(CommentTableKind kind)
{
    const CommentColumn address{IDS_COMMENT_COL_ADDRESS, 1, 60, 3, 0};
    const CommentColumn function{IDS_COMMENT_COL_FUNCTION_CODE, 2, 60, 3, 0};
    const CommentColumn command{IDS_COMMENT_COL_COMMAND, 2, 60, 0, 0};
    const CommentColumn device{IDS_COMMENT_COL_DEVICE_CODE, 3, 50, 0, 0};
    const CommentColumn main{IDS_COMMENT_COL_MAIN, 4, 186, 0, 1};
    const CommentColumn sub{IDS_COMMENT_COL_SUB, 5, 186, 0, 2};
    switch (kind) {
    case CommentTableKind::GeneralRelay:
        return {address, function, device, main, sub};
    case CommentTableKind::SpecialRelay:
        return {address, function, main, sub};
    case CommentTableKind::Function:
        break;
    }
    return {command, device, main, sub};
}

// Counted from 1 like the grid; the index into a CommentRow is one less, so the general-relay main
// comment in column 4 is row[3].
int MainCommentColumn(CommentTableKind kind)
{
    return kind == CommentTableKind::GeneralRelay ? 4 : 3;
}

int SubCommentColumn(CommentTableKind kind)
{
    return MainCommentColumn(kind) + 1;
}

CString CommentTableSidePath(const CString& drawingPath, CommentTableKind kind)
{
    CString path = drawingPath;
    return ChangeFileExtension(path, kind == CommentTableKind::Function ? L"FTB" : L"CTB");
}

// n is the column's widthKey, not its grid position: the main comment of the Function table has
// kind 2 and key 4, giving "COM_24".
CString CommentColumnWidthKey(CommentTableKind kind, int n)
{
    CString key;
    key.Format(L"COM_%d%d", static_cast<int>(kind), n);
    return key;
}

// ---- CTB and FTB ----

bool ReadCommentTableFile(const CString& path, CommentTableKind kind, CommentRows& rows)
{
    CObList records;
    const bool five = kind == CommentTableKind::GeneralRelay;
    if (!(five ? ReadExpCommentFile(path, records) : ReadExpCommentFile4(path, records)))
        return false;
    CommentRows read;
    while (!records.IsEmpty()) {
        auto* r = static_cast<CExpComment*>(records.RemoveHead());
        // Record fields do not stand in grid order. With five fields m_E3 is the address, m_E2 the
        // function code and m_E1 the device code; with four, m_E2 is the first column, m_E1 the
        // device code, and m_E3 is not used. m_E4 and m_E5 are the comments in both.
        if (five)
            read.push_back({r->m_E3, r->m_E2, r->m_E1, r->m_E4, r->m_E5});
        else
            read.push_back({r->m_E2, r->m_E1, r->m_E4, r->m_E5, CString()});
        delete r;
    }
    rows = std::move(read);
    return true;
}

std::string FormatCommentTableFile(const CommentRows& rows, CommentTableKind kind, bool unicode)
{
    const int fields = FieldCount(kind);
    const int mainIndex = MainCommentColumn(kind) - 1;
    std::wstring text;
    for (const CommentRow& row : rows) {
        for (int i = 0; i < fields; ++i) {
            CString cell = row[static_cast<size_t>(i)];
            if (kind == CommentTableKind::GeneralRelay && i == mainIndex) {
                // CR LF is tested before a lone CR, so "start\r\n" loses two characters and
                // "start\r" one.
                if (cell.Right(2) == L"\r\n")
                    cell = cell.Left(cell.GetLength() - 2);
                else if (cell.Right(1) == L"\r")
                    cell = cell.Left(cell.GetLength() - 1);
            }
            if (i > 0)
                text += L'\t';
            Append(text, cell);
        }
        text += unicode ? L"\n" : L"\r\n";
    }
    // Without this an empty table in Unicode would still produce the two bytes of the mark, and
    // the file would not be empty.
    if (rows.empty())
        return std::string();
    return unicode ? Utf16FileImage(text) : WideToCp932(text);
}

bool WriteCommentTableFile(const CString& path, CommentTableKind kind, const CommentRows& rows, bool unicode)
{
    // A table without rows is written too: the empty file tells the next
    // opening that the table was emptied, not that it was never made.
    return Write(path, FormatCommentTableFile(rows, kind, unicode));
}

// ---- rows from the drawing ----

void ReadCommentRowsFromDrawing(const CObList& refManagers, CommentTableKind kind, bool multiCpu, bool keep,
                                CommentRows& rows)
{
    const bool general = kind == CommentTableKind::GeneralRelay;
    keep = keep && general;
    // Holds row numbers and not pointers, because adding rows may move the vector's storage. If
    // two rows share a first cell, the later one is found. Rows added during the walk are not
    // entered, so only rows present at the start can be overwritten.
    std::map<std::wstring, size_t> byAddress;
    if (keep) {
        for (size_t i = 0; i < rows.size(); ++i)
            if (!rows[i][0].IsEmpty())
                byAddress[rows[i][0].GetString()] = i;
    } else {
        rows.clear();
    }

    // Ties the *cs and *es records of one relay together: by address when there is one, else by
    // name.
    auto keyOf = [](const CReference& r) { return r.Address.IsEmpty() ? CString(r.Name) : CString(r.Address); };
    std::set<std::wstring> esKeys;
    if (general) {
        // A pass of its own over the pages, because a *cs record may come before the *es record
        // that displaces it. It takes page kinds 2 to 6, while the main pass below also takes kind
        // 1.
        for (POSITION pos = refManagers.GetHeadPosition(); pos;) {
            const auto* page = static_cast<const CRefManager*>(refManagers.GetNext(pos));
            if (page->m_PageInfo.pageKind < 2 || page->m_PageInfo.pageKind > 6)
                continue;
            for (POSITION e = page->m_RefList.GetHeadPosition(); e;) {
                const auto* r = static_cast<const CReference*>(page->m_RefList.GetNext(e));
                if (!r->Hidden && r->Code == L"*es")
                    esKeys.insert(keyOf(*r).GetString());
            }
        }
    }

    const int mainIndex = MainCommentColumn(kind) - 1;
    for (POSITION pos = refManagers.GetHeadPosition(); pos;) {
        const auto* page = static_cast<const CRefManager*>(refManagers.GetNext(pos));
        const CPageInfo& info = page->m_PageInfo;
        if (info.pageKind < 1 || info.pageKind > 6)
            continue;
        for (POSITION e = page->m_RefList.GetHeadPosition(); e;) {
            const auto* r = static_cast<const CReference*>(page->m_RefList.GetNext(e));
            if (r->Hidden)
                continue;
            const CString code = r->Code;
            const bool taken = general ? (code == L"*ds" || code == L"*cs" || code == L"*es" || code == L"*cn")
                                       : code == L"*cf";
            if (!taken)
                continue;
            // The *es record with the same key supplies the row, so the *cs record must not add
            // another.
            if (code == L"*cs" && esKeys.count(keyOf(*r).GetString()) != 0)
                continue;
            CString name = r->DisplayName;
            CString address = r->Address;
            CString device = info.m_strDeviceCode;
            // Must come before the suffix below is added, so that the address test sees the bare
            // name.
            if (general && address.IsEmpty() && multiCpu && IsValidPlcAddress(name)) {
                CString none;
                AddPlcCpuPrefix(name, none, info.m_nCpuIndex);
            }
            // The suffix goes on whichever text will fill the first cell: address "0100" is listed
            // as "0100 R", which keeps it apart from a row for "0100" itself.
            if (code == L"*cn")
                (address.IsEmpty() ? name : address) += L" R";
            // These display names may carry their own device code: "A1,R5" gives device "A1" and
            // name "R5". Without a comma the page's device code stands.
            if (code == L"*ds" || code == L"*es") {
                CString left, right;
                if (SplitAtFirstComma(r->DisplayName, left, right)) {
                    device = left;
                    name = right;
                }
            }
            // Must equal the text stored in cell 0 below, since byAddress is keyed on that cell.
            const CString first = general && !address.IsEmpty() ? address : name;
            CommentRow* row = nullptr;
            if (keep) {
                const auto found = byAddress.find(first.GetString());
                if (found != byAddress.end())
                    row = &rows[found->second];
            }
            if (row == nullptr) {
                rows.emplace_back();
                // Good only until the next emplace_back, so it is fetched anew for each record.
                row = &rows.back();
            }
            // Without an address the name takes the first cell, and the second is not written: a
            // kept row retains what it had there.
            if (general) {
                if (address.IsEmpty()) {
                    (*row)[0] = name;
                } else {
                    (*row)[0] = address;
                    (*row)[1] = name;
                }
                (*row)[2] = device;
            } else {
                (*row)[0] = name;
                (*row)[1] = device;
            }
            (*row)[static_cast<size_t>(mainIndex)] = LfMarked(r->MainComment);
            (*row)[static_cast<size_t>(mainIndex + 1)] = LfMarked(r->SubComment);
        }
    }
}

// ---- special relays ----

void RowsFromSpecialRelays(const CObList& relays, CommentRows& rows)
{
    // m_T2 comes before m_T1 in the grid; SpecialRelaysFromRows must undo exactly this order.
    rows.clear();
    for (POSITION pos = relays.GetHeadPosition(); pos;) {
        const auto* r = static_cast<const CSpecialReray*>(relays.GetNext(pos));
        rows.push_back({r->m_T2, r->m_T1, r->m_T3, r->m_T4, CString()});
    }
}

void SpecialRelaysFromRows(const CommentRows& rows, CObList& relays)
{
    // The records are made anew, so pointers to the old ones do not survive this call.
    while (!relays.IsEmpty())
        delete relays.RemoveHead();
    for (const CommentRow& row : rows) {
        if (row[0].IsEmpty() && row[1].IsEmpty() && row[2].IsEmpty() && row[3].IsEmpty())
            continue;
        auto* r = new CSpecialReray;
        r->m_T2 = row[0];
        r->m_T1 = row[1];
        r->m_T3 = row[2];
        r->m_T4 = row[3];
        relays.AddTail(r);
    }
}

bool ImportSpecialRelayFile(const CString& path, CObList& relays)
{
    // Read aside: a file that does not open leaves the table as it was.
    CObList read;
    if (!ReadQuotedRecordFile(path, read)) {
        // CObList frees its nodes but not the objects they point to, so records added before the
        // failure are deleted by hand.
        while (!read.IsEmpty())
            delete read.RemoveHead();
        return false;
    }
    while (!relays.IsEmpty())
        delete relays.RemoveHead();
    // AddTail copies the pointers. Emptying read without deleting leaves relays as the only owner.
    relays.AddTail(&read);
    read.RemoveAll();
    return true;
}

bool ExportSpecialRelayFile(const CString& path, CObList& relays)
{
    return WriteQuotedRecordFile(path, relays) != 0;
}

// ---- general-relay CSV ----

void ParseGeneralRelayCsv(const CStringArray& lines, CommentRows& rows)
{
    // Appends to rows, so a caller that wants to replace them passes an empty vector. A line of
    // two fields fills cells 0 and 1 and leaves the rest empty; a sixth field is ignored.
    for (INT_PTR i = 0; i < lines.GetSize(); ++i) {
        CStringList fields;
        SplitCsvLine(lines[i], fields);
        CommentRow row;
        size_t at = 0;
        for (POSITION pos = fields.GetHeadPosition(); pos && at < row.size(); ++at)
            row[at] = fields.GetNext(pos);
        rows.push_back(row);
    }
}

bool ReadGeneralRelayCsv(const CString& path, CommentRows& rows)
{
    std::string bytes;
    CStringArray lines;
    // The decoder accepts both encodings that FormatGeneralRelayCsv can produce, so an exported
    // file can be read back.
    if (!KvReadWholeFile(KvNativePath(path), bytes) || !DecodeCommentTextLines(bytes, lines))
        return false;
    CommentRows read;
    ParseGeneralRelayCsv(lines, read);
    rows = std::move(read);
    return true;
}

namespace {
// The answer holds for the whole file: one cell that fails either test switches every row to
// UTF-16.
bool NeedsUnicode(const CommentRows& rows)
{
    for (const CommentRow& row : rows)
        for (const CString& cell : row)
            if (HasBadCharacter(cell) ||
                !Cp932CanEncode(std::wstring_view(cell.GetString(), static_cast<size_t>(cell.GetLength()))))
                return true;
    return false;
}
}  // namespace

// All five cells are written even when empty, so columns keep their places: "0100","","","say
// ""on""","" is a row with only an address and a main comment.
std::string FormatGeneralRelayCsv(const CommentRows& rows)
{
    std::wstring text;
    for (const CommentRow& row : rows) {
        for (size_t i = 0; i < row.size(); ++i) {
            if (i > 0)
                text += L',';
            text += L'"';
            Append(text, DoubleQuoteMarks(row[i]));
            text += L'"';
        }
        text += L"\r\n";
    }
    return NeedsUnicode(rows) ? Utf16FileImage(text) : WideToCp932(text);
}

bool WriteGeneralRelayCsv(const CString& path, const CommentRows& rows)
{
    return Write(path, FormatGeneralRelayCsv(rows));
}
