/*
 * Builds two tables, the drawings of a folder and the pages of one drawing, and sends them to the
 * printer. Each print method calls its builder, which hands over a heap-allocated CListPrint, and
 * keeps that in a unique_ptr until printing is done. When a builder returns false its pointer is
 * null, and the print method shows a warning instead. For the folder table, files are recognised
 * by content, sorted, and read one at a time for their header, with extra rows chosen by the key
 * file.
 */
#include "outside/sheetkit/TextPrint.h"

#include "outside/flatten/PageInfo.h"
#include "outside/sheetkit/SheetkitSupport.h"
#include "outside/streamer/DLL_Rawfile.h"
#include "platform/core/CodePage.h"
#include "platform/core/Exceptions.h"
#include "platform/core/files/File.h"
#include "platform/core/files/FileFind.h"
#include "resources/ids/sheetkit.h"
#include "uitools/StringEx.h"

#include <algorithm>
#include <ctime>
#include <memory>

namespace {

CString PrintDate(std::int64_t seconds)
{
    // Zero or less counts as no date and leaves the cell empty; other values are shown in local
    // time.
    if (seconds <= 0)
        return CString();
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm tm{};
    if (localtime_r(&t, &tm) == nullptr)
        return CString();
    CString text;
    // tm_year counts from 1900 and tm_mon from 0, so 124 and 0 print as 2024/01.
    text.Format(L"%04d/%02d/%02d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
    return text;
}

// Works on a copy, so the caller's text keeps its line breaks.
CString OneLine(const CString& text)
{
    CStringEx s(text);
    s.RemoveLfCode();
    return s;
}

// Judges a file by its first bytes, not its extension. A file that cannot be opened or read counts
// as no drawing, so one bad file does not stop the folder walk.
bool IsDrawingFile(const CString& path)
{
    try {
        CFile file;
        if (!file.Open(path, CFile::modeRead | CFile::shareDenyNone))
            return false;
        BYTE head[256] = {};
        const UINT n = file.Read(head, sizeof head);
        // n, not the buffer size, is passed on, so a file shorter than 256 bytes is judged only on
        // what was read.
        return CDLL_Rawfile::IsKorvaneData(head, static_cast<int>(n)) == 1;
    } catch (CException* e) {
        e->Delete();
        return false;
    }
}

// Subfolders deeper than this are not walked (a link back up would never end).
constexpr int kMaxFolderDepth = 32;

// Appends the drawings of folder to out, then those of its subfolders. The start folder has depth
// 0, so files at depth 32 are still found but folders below them are not entered.
void FindDrawings(const CString& folder, bool subfolders, std::vector<CString>& out, int depth = 0)
{
    CFileFind find;
    BOOL more = find.FindFile(folder + L"\\*");
    std::vector<CString> folders;
    while (more) {
        // FindNextFile has to run before the entry's properties can be asked for. It returns FALSE
        // on the last entry, which this pass still handles.
        more = find.FindNextFile();
        if (find.IsDots())
            continue;
        if (find.IsDirectory()) {
            if (subfolders && depth < kMaxFolderDepth)
                folders.push_back(find.GetFilePath());
        } else if (IsDrawingFile(find.GetFilePath())) {
            out.push_back(find.GetFilePath());
        }
    }
    // Subfolders are visited only after the search is closed, so a deep tree does not hold one
    // open search per level.
    find.Close();
    for (const CString& f : folders)
        FindDrawings(f, true, out, depth + 1);
}

}  // namespace

// Returns an empty list when the path is null or the file cannot be opened or read; the file list
// is then made without the extra rows.
std::vector<std::pair<CString, CString>> CTextPrint::ReadDacInfoKeys(const wchar_t* path)
{
    std::vector<std::pair<CString, CString>> keys;
    if (path == nullptr)
        return keys;
    std::string bytes;
    try {
        CFile file;
        if (!file.Open(path, CFile::modeRead | CFile::shareDenyNone))
            return keys;
        // Reads at most 1 MiB; the second resize below trims the buffer to the bytes that really
        // arrived.
        const ULONGLONG length = std::min<ULONGLONG>(file.GetLength(), 1024 * 1024);
        bytes.resize(static_cast<size_t>(length));
        if (length > 0)
            bytes.resize(file.Read(bytes.data(), static_cast<UINT>(length)));
    } catch (CException* e) {
        e->Delete();
        return keys;
    }
    const std::wstring text = Cp932ToWide(bytes);
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find(L'\n', start);
        // A last line without a line feed runs to the end of the text; start then lies past the
        // end and the loop stops.
        if (end == std::wstring::npos)
            end = text.size();
        CString line(text.substr(start, end - start).c_str());
        start = end + 1;
        // Also removes the carriage return left by a CR LF line end.
        line.TrimRight();
        const int first = line.Find(L',');
        // Both commas are required. In "A01,Customer,x" they stand at 3 and 12, so the key is the
        // first 3 characters and the description is the 8 from position 4; "A01,Customer" is
        // skipped.
        const int second = first < 0 ? -1 : line.Find(L',', first + 1);
        if (second < 0)
            continue;
        const CString key = line.Left(first);
        if (key.GetLength() == 3)
            keys.emplace_back(key, line.Mid(first + 1, second - first - 1));
    }
    return keys;
}

// On true the caller owns list and must delete it; on false list is null.
bool CTextPrint::MakeFileList(const wchar_t* dataFolder, const wchar_t* dacInfoPath, int code, CListPrint*& list)
{
    list = nullptr;
    if (dataFolder == nullptr || *dataFolder == 0)
        return false;
    CString folder(dataFolder);
    // Drops trailing separators, since the search adds its own, but keeps a folder that is a
    // single "/".
    while (folder.GetLength() > 1 && (folder.Right(1) == L"\\" || folder.Right(1) == L"/"))
        folder = folder.Left(folder.GetLength() - 1);
    std::vector<CString> files;
    FindDrawings(folder, (code & kListSubfolders) != 0, files);
    // The walk's order is not the printed order; paths that compare equal stay as they were found.
    std::stable_sort(files.begin(), files.end(), [](const CString& a, const CString& b) {
        return SheetkitNaturalCompare(a, b) < 0;
    });
    const auto keys = ReadDacInfoKeys(dacInfoPath);
    auto made = std::make_unique<CListPrint>(
        SheetkitFormat(IDS_SHEETKIT_FILE_LIST_TITLE, folder.GetString()),
        std::vector<CListPrint::Column>{{SheetkitText(IDS_SHEETKIT_COLUMN_NUMBER), 4, 2},
                                        {SheetkitText(IDS_SHEETKIT_COL_FILE), 28, 1},
                                        {SheetkitText(IDS_SHEETKIT_COL_DRAWING_NAME), 40, 1},
                                        {SheetkitText(IDS_SHEETKIT_COL_DRAWING_NUMBER), 20, 1},
                                        {SheetkitText(IDS_SHEETKIT_COL_PAGES), 6, 2},
                                        {SheetkitText(IDS_SHEETKIT_COL_EDITED), 10, 1}});
    int number = 0;
    for (const CString& path : files) {
        CDLL_Rawfile reader;
        ZbnHeaderED header{};
        UINT count = 0;
        // A file that fails here is passed over before number is raised, so the printed numbers
        // have no gaps.
        if (!reader.ZbnDataRead(path, &header, 0, count, nullptr))
            continue;
        CString no, pages;
        no.Format(L"%d", ++number);
        pages.Format(L"%d", static_cast<int>(header.pageCount));
        // Takes the later of the two separators. With neither present both searches give -1, and
        // Mid(0) keeps the whole path.
        const int slash = std::max(path.ReverseFind(L'/'), path.ReverseFind(L'\\'));
        const CString name = path.Mid(slash + 1);
        made->AddRow({no, name, OneLine(ZbnText(header.drawingName)), OneLine(ZbnText(header.drawingNumber)), pages,
                      PrintDate(header.editedTime)});
        // The extra rows follow the key file's order, not the header's. The first entry with a
        // matching key ends the search, even if its value is empty and gives no row.
        for (const auto& [key, description] : keys) {
            for (const ZbnUserEntry& entry : header.userEntry) {
                if (ZbnText(entry.key) != key)
                    continue;
                const CString value = OneLine(ZbnText(entry.value));
                if (!value.IsEmpty())
                    made->AddRow({CString(), L"  " + description, value});
                break;
            }
        }
    }
    // Reached with files found but none readable too; the unfinished table is then freed by its
    // unique_ptr.
    if (number == 0)
        return false;
    list = made.release();
    return true;
}

// Ownership is as in MakeFileList. Once the header is read the result is true, even if no page
// could be read and the table has no rows.
bool CTextPrint::MakePageList(const wchar_t* drawingPath, CListPrint*& list)
{
    list = nullptr;
    if (drawingPath == nullptr || *drawingPath == 0)
        return false;
    try {
        CFile file;
        if (!file.Open(drawingPath, CFile::modeRead | CFile::shareDenyNone))
            return false;
        CDLL_Rawfile reader;
        if (!reader.ZumenHeaderRead(file))
            return false;
        const ZbnHeaderED& header = reader.m_ZbnHeader;
        CString name(drawingPath);
        const int slash = std::max(name.ReverseFind(L'/'), name.ReverseFind(L'\\'));
        CString title = name.Mid(slash + 1);
        const CString drawing = OneLine(ZbnText(header.drawingName));
        if (!drawing.IsEmpty())
            title += L"  " + drawing;
        auto made = std::make_unique<CListPrint>(
            SheetkitFormat(IDS_SHEETKIT_PAGE_LIST_TITLE, title.GetString()),
            std::vector<CListPrint::Column>{{SheetkitText(IDS_SHEETKIT_COL_PAGE), 5, 2},
                                            {SheetkitText(IDS_SHEETKIT_COL_PAGE_NAME), 40, 1},
                                            {SheetkitText(IDS_SHEETKIT_COL_KIND), 4, 2},
                                            {SheetkitText(IDS_SHEETKIT_COL_DEVICE), 12, 1},
                                            {SheetkitText(IDS_SHEETKIT_COL_SHEET), 14, 1},
                                            {SheetkitText(IDS_SHEETKIT_COL_CREATED), 10, 1},
                                            {SheetkitText(IDS_SHEETKIT_COL_EDITED), 10, 1}});
        // Pages count from 1 and each row shows the page's own number, so a page passed over
        // leaves a gap, unlike the running number of the file list.
        for (int page = 1; page <= header.pageCount; ++page) {
            CPageInfo info;
            // A page that cannot be read is passed over.
            if (!reader.IsPageExist(file, static_cast<short>(page)) ||
                !reader.GetPageInfo(file, static_cast<short>(page), info))
                continue;
            CString no, kind;
            no.Format(L"%d", page);
            kind.Format(L"%d", static_cast<int>(info.pageKind));
            made->AddRow({no, OneLine(info.m_strPageName), kind, info.m_strDeviceCode, info.m_strSheetName,
                          PrintDate(info.m_tmCreate), PrintDate(info.m_tmUpdate)});
        }
        list = made.release();
        return true;
    } catch (CException* e) {
        e->Delete();
        return false;
    }
}

BOOL CTextPrint::ZmnListPrint(const wchar_t* dataFolder, const wchar_t* dacInfoPath, int code, double scale)
{
    (void)scale;
    CListPrint* made = nullptr;
    if (!MakeFileList(dataFolder, dacInfoPath, code, made)) {
        SheetkitWarn(IDS_SHEETKIT_NO_DRAWINGS, dataFolder ? dataFolder : L"");
        return FALSE;
    }
    std::unique_ptr<CListPrint> list(made);
    // SpanExcluding keeps what stands before the first colon, so a text like "Files: %s" would be
    // passed as "Files". Only a result above zero from Print counts as printed.
    return list->Print(SheetkitText(IDS_SHEETKIT_FILE_LIST_TITLE).SpanExcluding(L":")) > 0 ? TRUE : FALSE;
}

BOOL CTextPrint::PageListPrint(const wchar_t* drawingPath)
{
    CListPrint* made = nullptr;
    if (!MakePageList(drawingPath, made)) {
        SheetkitWarn(IDS_SHEETKIT_CANNOT_READ, drawingPath ? drawingPath : L"");
        return FALSE;
    }
    std::unique_ptr<CListPrint> list(made);
    return list->Print(SheetkitText(IDS_SHEETKIT_PAGE_LIST_TITLE).SpanExcluding(L":")) > 0 ? TRUE : FALSE;
}
