#include "common/SmallRecordFiles.h"

#include "common/DelimitedText.h"
#include "common/EntityListHelper.h"
#include "common/ExpComment.h"
#include "common/SjisCheck.h"
#include "common/SpecialReray.h"
#include "platform/core/CodePage.h"
#include "platform/core/files/FileSystem.h"
#include "platform/core/files/Path.h"
#include "uitools/StringEx.h"

#include <string>

namespace {

// A quoted cell loses its quotes and its doubled quotes become single ones.
CString CellText(const CString& cell)
{
    if (cell.IsEmpty() || cell[0] != L'"')
        return cell;
    CStringList fields;
    SplitCsvLine(cell, fields);
    return fields.GetHead();
}

int ReadCommentColumns(const CString& path, CObList& list, int columns)
{
    CStringList lines;
    // A file that does not open is a failure the caller reports; taken as
    // an empty table it would replace the one the user has.
    if (!ReadTextFileLines(path, lines))
        return 0;
    for (POSITION pos = lines.GetHeadPosition(); pos;) {
        CStringList cells;
        if (SplitTextByChar(lines.GetNext(pos), L'\t', cells) == 0)
            continue;
        auto* comment = new CExpComment;
        // Which field each cell fills, by column.
        CString* five[] = {&comment->m_E3, &comment->m_E2, &comment->m_E1, &comment->m_E4, &comment->m_E5};
        CString* four[] = {&comment->m_E2, &comment->m_E1, &comment->m_E4, &comment->m_E5};
        CString** targets = columns == 5 ? five : four;
        int i = 0;
        for (POSITION c = cells.GetHeadPosition(); c && i < columns; ++i)
            *targets[i] = CellText(cells.GetNext(c));
        list.AddTail(comment);
    }
    return 1;
}

}  // namespace

int ReadExpCommentFile(const CString& path, CObList& list)
{
    return ReadCommentColumns(path, list, 5);
}

int ReadExpCommentFile4(const CString& path, CObList& list)
{
    return ReadCommentColumns(path, list, 4);
}

int ReadQuotedRecordFile(const CString& path, CObList& list)
{
    ClearObjectList(&list);
    CStringList lines;
    if (!ReadTextFileLines(path, lines))
        return 0;  // reported, as for the comment tables
    for (POSITION pos = lines.GetHeadPosition(); pos;) {
        CStringList fields;
        if (!SplitQuotedFields(lines.GetNext(pos), fields) || fields.GetCount() != 4)
            continue;
        auto* record = new CSpecialReray;
        POSITION f = fields.GetHeadPosition();
        record->m_T2 = fields.GetNext(f);
        record->m_T1 = fields.GetNext(f);
        record->m_T3 = fields.GetNext(f);
        record->m_T4 = fields.GetNext(f);
        list.AddTail(record);
    }
    return 1;
}

int WriteQuotedRecordFile(const CString& path, CObList& list)
{
    if (list.IsEmpty()) {
        if (GetFileAttributes(path) != INVALID_FILE_ATTRIBUTES)
            DeleteFile(path);
        return 1;
    }
    CString text;
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        const auto* r = static_cast<const CSpecialReray*>(list.GetNext(pos));
        if (r->m_T1.IsEmpty() && r->m_T2.IsEmpty() && r->m_T3.IsEmpty() && r->m_T4.IsEmpty())
            continue;
        // Joined, not formatted: a field may hold U+0000, which the reader
        // of a UTF-16 file keeps. Quotes inside a field are doubled: left as
        // they are they would end the field early and the reader would drop
        // the record.
        text += L"\"" + DoubleQuoteMarks(r->m_T2) + L"\",\"" + DoubleQuoteMarks(r->m_T1) + L"\",\"" +
                DoubleQuoteMarks(r->m_T3) + L"\",\"" + DoubleQuoteMarks(r->m_T4) + L"\"\r\n";
    }
    // CP932 when every character converts, else UTF-16 with its mark, so no
    // character is lost: the reader takes both. A NUL goes only into the UTF-16 form, whose lines
    // the reader takes whole.
    const std::wstring_view all(text, static_cast<size_t>(text.GetLength()));
    std::string bytes;
    if (all.find(L'\0') == std::wstring_view::npos && Cp932CanEncode(all)) {
        bytes = WideToCp932(all);
    } else {
        const std::u16string units = WideToUtf16(all);
        bytes = "\xFF\xFE";
        for (char16_t u : units) {
            bytes.push_back(static_cast<char>(u & 0xFF));
            bytes.push_back(static_cast<char>(u >> 8));
        }
    }
    return KvWriteFileAtomic(KvNativePath(path), bytes.data(), bytes.size()) ? 1 : 0;
}
