/*
 * Tells what kind of drawing a file is and which of its pages a run prints. The kind comes from
 * the four-character tag at the start of the file, mostly checked together with the extension, and
 * in turn selects the symbol and format library extensions. CBatchPageList collects page numbers
 * from the pages' marking flags or from a page text, and NextSelectedPage then hands them out one
 * by one until it returns 0.
 */
#include "batchprint/BatchDrawingFile.h"

#include "common/DelimitedText.h"
#include "common/FileKind.h"
#include "common/PathNames.h"
#include "outside/flatten/PageInfo.h"
#include "outside/streamer/DLL_Rawfile.h"
#include "platform/core/StringList.h"
#include "platform/core/files/File.h"

#include <cstring>
#include <cwchar>
#include <utility>

namespace {

// The file's tag as four characters: the header-image drawings store it in
// UTF-16LE, the older layouts (and copies stamped with a tag) in 8 bits.
bool ReadDrawingTag(const CString& path, char tag[4])
{
    CFile file;
    // Exclusive sharing makes the open fail while the file is open elsewhere; the callers then
    // treat it as a file without a known tag.
    if (!file.Open(path.GetString(), CFile::modeRead | CFile::shareExclusive))
        return false;
    unsigned char head[8] = {};
    const UINT read = file.Read(head, sizeof head);
    file.Abort();
    if (read < 4)
        return false;
    // In UTF-16LE "#V70" is stored as 23 00 56 00 37 00 30 00, so the odd bytes are zero and the
    // even ones hold the tag. A file of 4 to 7 bytes is taken as 8-bit.
    const bool wide = read == 8 && head[0] == '#' && head[1] == 0 && head[3] == 0 && head[5] == 0 && head[7] == 0;
    for (int i = 0; i < 4; ++i)
        tag[i] = static_cast<char>(wide ? head[2 * i] : head[i]);
    return true;
}

// Symbol numbers run from 1 to 9999.
constexpr int kSymbolNumbers = 10000;

} // namespace

int GetDrawingFileKind(const CString& path)
{
    char tag[4] = {};
    if (!ReadDrawingTag(path, tag))
        return 1;
    const CString ext = GetFileExtOfPath(path);
    // The tag has no terminating zero, so exactly four bytes are compared.
    auto is = [&tag](const char* t) { return std::memcmp(tag, t, 4) == 0; };
    auto extIs = [&ext](const wchar_t* a, const wchar_t* b) {
        return ext.CompareNoCase(a) == 0 || ext.CompareNoCase(b) == 0;
    };
    // These two tags decide alone. The later ones need a matching extension too: "#V70" in a TMP
    // file is 9, in a TM2 file 14, and in a ZMX file 1.
    if (is("#ZMN") || is("#V50"))
        return 5;
    if (is("#V70") || is("#V71")) {
        if (extIs(L"ZMW", L"TMP"))
            return 9;
        if (extIs(L"PDW", L"TM2"))
            return 14;
    }
    if (is("#VX0") && extIs(L"ZMX", L"TMP"))
        return 20;
    if (is("#PDX") && extIs(L"PDG", L"TMP"))
        return 21;
    return 1;
}

bool IsOldVersionDrawing(const CString& path)
{
    char tag[4] = {};
    return ReadDrawingTag(path, tag) && std::memcmp(tag, "#ZMN", 4) == 0;
}

bool HasOldFormatTag(const CString& path)
{
    char tag[4] = {};
    if (!ReadDrawingTag(path, tag))
        return false;
    for (const char* old : {"#ZMN", "#FMT", "#SMB"})
        if (std::memcmp(tag, old, 4) == 0)
            return true;
    return false;
}

int GetBatchFileKindOfExt(const CString& path)
{
    // The index is the kind returned, so the order must stay, and the loop's 9 must follow the
    // length of the table.
    static const wchar_t* const kExts[] = {L"MPW", L"PDN", L"CLP", L"STL", L"FTL", L"ZMN", L"TXT", L"DOC", L"XLS"};
    const CString ext = GetFileExtOfPath(path);
    for (int i = 0; i < 9; ++i)
        if (ext.CompareNoCase(kExts[i]) == 0)
            return i;
    return 22;
}

CString SymbolExtOfDrawingKind(int kind)
{
    switch (kind) {
    case 9: case 20: return L"SMW";
    case 14: case 21: return L"STW";
    case 5: return L"SMB";
    default: return L"STL";
    }
}

CString FormatExtOfDrawingKind(int kind)
{
    switch (kind) {
    case 9: case 20: return L"FMW";
    case 14: case 21: return L"FTW";
    case 5: return L"FMT";
    default: return L"FTL";
    }
}

void CBatchPageList::SetSinglePage()
{
    m_pages.assign(1, 1);
    m_nCursor = -1;
}

int CBatchPageList::NextSelectedPage()
{
    // The cursor moves before it is checked, so -1 leads to the first page. It goes on counting
    // past the end, where each further call gives 0 until the cursor is set back.
    ++m_nCursor;
    if (m_nCursor < 0 || m_nCursor >= static_cast<int>(m_pages.size()))
        return 0;
    return m_pages[static_cast<size_t>(m_nCursor)];
}

BOOL CBatchPageList::BuildMarked(const CString& drawingPath, bool marked)
{
    CFile file;
    if (!file.Open(drawingPath.GetString(), CFile::modeRead | CFile::shareDenyNone))
        return FALSE;
    CDLL_Rawfile raw;
    if (raw.ZumenHeaderRead(file)) {
        const int count = raw.m_ZbnHeader.pageCount;
        for (int i = 1; i <= count; ++i) {
            CPageInfo info;
            // A page whose info cannot be read is left out of both the marked and the unmarked
            // selection.
            if (raw.GetPageInfo(file, static_cast<short>(i), info) && (info.m_bMarking != 0) == marked)
                m_pages.push_back(static_cast<WORD>(i));
        }
    }
    file.Abort();
    return m_pages.empty() ? FALSE : TRUE;
}

BOOL CBatchPageList::Build(const CString& pageText, const CString& drawingPath)
{
    m_pages.clear();
    m_nCursor = -1;
    if (pageText == L"marking")
        return BuildMarked(drawingPath, true);
    if (pageText == L"not-marking")
        return BuildMarked(drawingPath, false);

    CDLL_Rawfile raw;
    int capacity = 0;
    if (raw.ZumenHeaderRead(drawingPath.GetString()))
        capacity = raw.m_ZbnHeader.pageCapacity;
    else if (GetDocKindOfExt(drawingPath) == 4)
        capacity = kSymbolNumbers;  // a symbol library's pages are its symbols
    else
        return FALSE;
    CStringList items;
    SplitTextByChar(pageText, L',', items);
    POSITION pos = items.GetHeadPosition();
    while (pos) {
        CStringList pieces;
        SplitTextByChar(items.GetNext(pos), L'-', pieces);
        if (pieces.IsEmpty())
            continue;
        // Only the first and last piece count. A single number is both head and tail, so "5"
        // becomes the range 5 to 5; text without a number becomes 0 and is refused below.
        int a = static_cast<int>(std::wcstol(pieces.GetHead().GetString(), nullptr, 10));
        int b = static_cast<int>(std::wcstol(pieces.GetTail().GetString(), nullptr, 10));
        if (b < a)
            std::swap(a, b);
        // The capacity itself is already out of range, and a range that crosses it is dropped
        // whole, not cut: with a capacity of 100, "90-120" adds nothing and the next item is
        // tried.
        if (a < 1 || b < 1 || a >= capacity || b >= capacity)
            continue;
        for (int p = a; p <= b; ++p)
            m_pages.push_back(static_cast<WORD>(p));
    }
    return m_pages.empty() ? FALSE : TRUE;
}
