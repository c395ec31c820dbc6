/*
 * Turns a path's extension into a kind number by a table search, and tells which kinds are
 * drawings. A new drawing extension needs both a table row and its kind in IsDrawingFileKind.
 */
#include "app/FrameFileKind.h"

namespace {

struct KindOfExtension {
    const wchar_t* ext;
    int kind;
};

constexpr KindOfExtension kFileKinds[] = {
    {L"MPW", 0}, {L"PRJ", 0}, {L"PDN", 1},  {L"CLP", 2},  {L"STL", 3},  {L"FTL", 4},  {L"ZMN", 5},
    {L"SMB", 6}, {L"FMT", 7}, {L"SSG", 8},  {L"TXT", 9},  {L"DOC", 10}, {L"XLS", 11}, {L"ZMW", 12},
    {L"SMW", 13}, {L"FMW", 14}, {L"PRW", 16}, {L"PDW", 17}, {L"STW", 18}, {L"FTW", 19}, {L"PTW", 21},
    {L"SSW", 22}, {L"ZMX", 23}, {L"PDG", 24},
};

}  // namespace

int GetFileKind(const CString& path)
{
    // The search covers the whole path: C:\a.b\plan yields the extension B\PLAN, which matches no
    // row and gives 25.
    const int dot = path.ReverseFind(L'.');
    if (dot < 0)
        return 25;
    CString ext = path.Mid(dot + 1);
    // The table is in capitals and the compare is exact, so the text is raised first.
    ext.MakeUpper();
    for (const KindOfExtension& k : kFileKinds)
        if (ext == k.ext)
            return k.kind;
    return 25;
}

bool IsDrawingFileKind(int kind)
{
    return kind == 1 || kind == 5 || kind == 12 || kind == 17 || kind == 23 || kind == 24;
}
