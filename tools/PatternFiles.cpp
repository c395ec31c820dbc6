/*
 * Recognises pattern files by their first bytes, lists those of a folder, and works out the square
 * a preview shows. The document's kind and version choose between two file kinds, and that one
 * flag then selects both the extension searched for and the tag expected. Listing reads the
 * beginning of each matching file and passes it to the parser, so a file with the right extension
 * but another content gets no row. The functions keep no state between calls.
 */
#include "tools/PatternFiles.h"

#include "document/LentraxDoc.h"
#include "platform/core/files/File.h"
#include "platform/core/files/FileFind.h"
#include "platform/core/files/FileSystem.h"
#include "platform/core/system/Process.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr double kPatternSheetHeight = 4200.0;
constexpr double kPatternDefaultSquare = 5940.0;

const char* PatternTag(BOOL expanded) { return expanded ? "#PEX" : "#PTW"; }

} // namespace

BOOL KvPatternExpanded(const CLentraxDoc* doc)
{
    return doc != nullptr && doc->m_nDocKind == 1 && (doc->m_nVersion == 9 || doc->m_nVersion == 10);
}

const wchar_t* KvPatternExtension(BOOL expanded) { return expanded ? L"PEX" : L"PFW"; }

BOOL KvParsePatternBeginning(const BYTE* data, size_t size, BOOL expanded, PatternHead& head)
{
    // The size is checked first, so that the tag, the version and the head are all read within the
    // data.
    if (data == nullptr || size < static_cast<size_t>(kPatternBeginningSize))
        return FALSE;
    if (std::memcmp(data, PatternTag(expanded), 4) != 0)
        return FALSE;
    // The version is stored low byte first: bytes 1, 0 give 1 and are accepted, while 0, 1 give
    // 256 and are refused.
    if ((data[4] | (data[5] << 8)) != 1)
        return FALSE;
    head.FromBytes(data + 6);
    return TRUE;
}

BOOL KvReadPatternBeginning(const CString& path, BOOL expanded, PatternHead& head)
{
    CFile file;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyWrite))
        return FALSE;
    BYTE bytes[kPatternBeginningSize];
    // A shorter file gives a smaller count, which the parser refuses, so the unfilled rest of the
    // buffer is never read.
    const UINT got = file.Read(bytes, kPatternBeginningSize);
    file.Close();
    return KvParsePatternBeginning(bytes, got, expanded, head);
}

std::vector<KvPatternListRow> KvListPatternFiles(const CString& folder, BOOL expanded)
{
    std::vector<KvPatternListRow> rows;
    if (folder.IsEmpty())
        return rows;
    CString pattern;
    pattern.Format(L"%s\\*.%s", folder.GetString(), KvPatternExtension(expanded));
    CFileFind find;
    BOOL more = find.FindFile(pattern);
    while (more) {
        // FindNextFile has to run before the entry's name can be read. It returns FALSE on the
        // last entry, which is still valid, so the result is tested only after the loop body.
        more = find.FindNextFile();
        if (find.IsDirectory() || find.IsDots())
            continue;
        KvPatternListRow row;
        // A file that can't be opened, for instance because another program is writing to it, is
        // passed over and the listing goes on.
        if (!KvReadPatternBeginning(find.GetFilePath(), expanded, row.head))
            continue;
        row.title = find.GetFileTitle();
        rows.push_back(row);
    }
    find.Close();
    return rows;
}

CDoubleRect KvPatternPreviewRect(const CDoubleRect& extent)
{
    if (extent.x1 == 0.0 && extent.y1 == 0.0 && extent.x2 == 0.0 && extent.y2 == 0.0)
        return CDoubleRect(0.0, 0.0, kPatternDefaultSquare, kPatternDefaultSquare);
    // The extent is left, top, right, bottom; the preview draws on a sheet
    // whose y runs down from 4200.
    const double left = extent.x1, right = extent.x2;
    const double top = kPatternSheetHeight - extent.y1, bottom = kPatternSheetHeight - extent.y2;
    const double cx = (left + right) / 2.0, cy = (top + bottom) / 2.0;
    // Half the longer side, so the whole extent fits. Left 0, top 1000, right 2000, bottom 0 is
    // mirrored to y 3200 and 4200; the centre is 1000, 3700 and s is 1000, giving 0, 2700 to 2000,
    // 4700.
    const double s = std::max(std::fabs(right - left) / 2.0, std::fabs(top - bottom) / 2.0);
    return CDoubleRect(cx - s, cy - s, cx + s, cy + s);
}

BOOL KvOpenPatternFolder(const CString& folder)
{
    // Only a folder that exists goes to the desktop, and only as a folder:
    // a setting naming a file or a program is never handed over.
    if (folder.IsEmpty())
        return FALSE;
    const DWORD attributes = GetFileAttributes(folder);
    // The failure value has every bit set, the directory bit included, so it must be ruled out
    // before that bit is tested.
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
        return FALSE;
    const HINSTANCE result = ShellExecute(nullptr, L"open", folder, nullptr, nullptr, SW_SHOWNORMAL);
    // ShellExecute reports success with a value above 32; the HINSTANCE is no real handle.
    return reinterpret_cast<INT_PTR>(result) > 32 ? TRUE : FALSE;
}
