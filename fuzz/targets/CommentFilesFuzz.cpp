// The comment dictionary (tab or comma form, UTF-16 or CP932) and the
// general-relay CSV of the comment editor: any bytes read without fault,
// the dictionary editor's import keeps distinct trimmed mains, and what the
// readers keep is written and read back the same where the
// format can hold it.
#include "fuzz/FuzzTarget.h"

#include "circuit/CommentDictionary.h"
#include "circuit/CommentTable.h"
#include "circuit/EditDictionaryDlg.h"
#include "platform/core/ObList.h"

#include <cstdlib>
#include <set>
#include <string>

namespace {

void Clear(CObList& list)
{
    while (!list.IsEmpty())
        delete static_cast<CObject*>(list.RemoveHead());
}

}  // namespace

KV_FUZZ_TARGET(comment_files)
{
    KvFuzzInitialise();
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    CStringArray lines;
    if (!DecodeCommentTextLines(bytes, lines))
        return 0;

    CObList pairs;
    ParseCommentDictionaryLines(lines, IsTabFormLines(lines), pairs);
    ParseOldDictionaryLines(lines, pairs);
    if (pairs.GetCount() > 2 * lines.GetSize())
        std::abort();
    for (bool tabForm : {true, false}) {
        const std::string image = FormatCommentDictionary(pairs, tabForm);
        CStringArray again;
        if (!DecodeCommentTextLines(image, again) || again.GetSize() != pairs.GetCount())
            std::abort();
    }
    Clear(pairs);

    // The dictionary editor's import: distinct, trimmed, non-empty mains.
    CStringList list;
    for (INT_PTR i = 0; i < lines.GetSize(); ++i)
        list.AddTail(lines[i]);
    const int types[10] = {1, 2, 1, 0, 2};
    for (bool tabForm : {true, false}) {
        std::set<std::wstring> known;
        std::set<std::wstring> seen;
        for (const auto& [main, sub] : DictionaryImportPairs(list, tabForm, 1, types, known)) {
            CString trimmed = main;
            trimmed.Trim();
            if (main.IsEmpty() || trimmed != main || !seen.insert(static_cast<const wchar_t*>(main)).second)
                std::abort();
        }
    }

    // Rows of the CSV: one per line, and the file written from them reads
    // back to the same rows.
    CommentRows rows;
    ParseGeneralRelayCsv(lines, rows);
    if (static_cast<INT_PTR>(rows.size()) != lines.GetSize())
        std::abort();
    CStringArray written;
    if (!DecodeCommentTextLines(FormatGeneralRelayCsv(rows), written))
        std::abort();
    CommentRows back;
    ParseGeneralRelayCsv(written, back);
    if (back != rows)
        std::abort();
    return 0;
}
