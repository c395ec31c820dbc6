// The text files beside a drawing or a project: the CTB/FTB comment tables,
// the workspace file and the directions of a drawing assembly. What a reader
// takes, written again and read back, is the same (the directions file has
// no writer: it is only read).
#include "fuzz/FuzzTarget.h"

#include "common/DelimitedText.h"
#include "common/Project.h"
#include "common/WorkspaceHeader.h"
#include "files/DrawingAssembly.h"
#include "files/SideFiles.h"
#include "files/WorkspaceFile.h"
#include "platform/core/MapStringToString.h"
#include "platform/core/StringList.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace {

bool SameLists(const CStringList& a, const CStringList& b)
{
    if (a.GetCount() != b.GetCount())
        return false;
    // Both positions advance together, so the lists must agree in order as well as content. The
    // counts are equal here, so neither list can end early.
    for (POSITION p = a.GetHeadPosition(), q = b.GetHeadPosition(); p && q;)
        if (!(a.GetNext(p) == b.GetNext(q)))
            return false;
    return true;
}

bool SameMaps(const CMapStringToString& a, const CMapStringToString& b)
{
    // With equal counts, finding each key of a in b with the same value is enough; no second pass
    // from b to a is needed. The order of the entries plays no part.
    if (a.GetCount() != b.GetCount())
        return false;
    for (POSITION pos = a.GetStartPosition(); pos;) {
        CString key, value, other;
        a.GetNextAssoc(pos, key, value);
        if (!b.Lookup(key, other) || !(other == value))
            return false;
    }
    return true;
}

bool SameArrays(const CStringArray& a, const CStringArray& b)
{
    if (a.GetSize() != b.GetSize())
        return false;
    for (INT_PTR i = 0; i < a.GetSize(); ++i)
        if (!(a[i] == b[i]))
            return false;
    return true;
}

// A comment table's lines written whole again as the side-text writer does.
void CommentTable(const std::wstring& input)
{
    CStringList lines;
    CMapStringToString map;
    // Input that either reader refuses ends the check here. Only a table both accept has to
    // survive the round trip.
    if (!ReadTextFileLines(CString(input.c_str()), lines) || !ReadContactCommentFile(CString(input.c_str()), map))
        return;
    CString text;
    // Every line gets its own line end, the last one included, so the saved file must give the
    // same number of lines when read again.
    for (POSITION pos = lines.GetHeadPosition(); pos;)
        text += lines.GetNext(pos) + L"\r\n";
    // Writing no bytes creates an empty file and yields its path, which the writer under test then
    // fills.
    const CString saved(KvFuzzWriteInput(nullptr, 0, "saved.ctb").c_str());
    if (!WriteSideTextFile(saved, text))
        std::abort();
    CStringList again;
    CMapStringToString back;
    if (!ReadTextFileLines(saved, again) || !ReadContactCommentFile(saved, back) || !SameLists(lines, again) ||
        !SameMaps(map, back))
        std::abort();
}

void Workspace(const std::wstring& input)
{
    const CString path(input.c_str());
    CProject project;
    CStringArray items;
    CString error;
    // The fields are read before the rewrite, both to supply the creator and remarks it writes and
    // to serve as the values compared afterwards.
    ReadWorkspaceHeaderFields(path, project);
    if (!ReadWorkspaceItems(path, items, &error))
        return;
    // Rewriting the creator and remarks with what was read changes nothing
    // the readers take.
    if (!RewriteWorkspaceCreatorRemarks(path, project))
        return;
    // A fresh project is used so that no field left from the first read can hide one that the
    // rewritten file has lost.
    CProject again;
    CStringArray itemsAgain;
    ReadWorkspaceHeaderFields(path, again);
    if (!ReadWorkspaceItems(path, itemsAgain, &error) || !SameArrays(items, itemsAgain) ||
        !(again.m_strName == project.m_strName) || !(again.m_strCreator == project.m_strCreator) ||
        !(again.m_strCreateDay == project.m_strCreateDay) || !(again.m_strRemarks == project.m_strRemarks))
        std::abort();
}

void Directions(const std::wstring& input)
{
    CStringList read;
    if (!ReadTextFileLines(CString(input.c_str()), read))
        return;
    std::vector<CString> lines;
    for (POSITION pos = read.GetHeadPosition(); pos;)
        lines.push_back(read.GetNext(pos));
    std::vector<KvPageSelection> selections;
    CStringList log;
    // Each line must end up either as a selection with at least one page or as one log entry, and
    // the total must equal the pages selected. Five lines giving selections of 2, 1 and 4 pages
    // need two log entries and a total of 7.
    const int total = ReadPageDirections(lines, selections, log);
    size_t counted = 0;
    for (const KvPageSelection& s : selections) {
        if (s.pages.empty())
            std::abort();
        counted += s.pages.size();
    }
    if (counted != static_cast<size_t>(total) || selections.size() + static_cast<size_t>(log.GetCount()) != lines.size())
        std::abort();
}

}  // namespace

KV_FUZZ_TARGET(drawing_texts)
{
    KvFuzzInitialise();
    // The same bytes go to all three checks, each under its own file name, because the workspace
    // check rewrites its file in place.
    CommentTable(KvFuzzWriteInput(data, size, "table.ctb"));
    Workspace(KvFuzzWriteInput(data, size, "project.kvw"));
    Directions(KvFuzzWriteInput(data, size, "directions.txt"));
    return 0;
}
