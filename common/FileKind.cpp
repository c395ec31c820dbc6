/*
 * Tells drawing files apart by extension and by their first four bytes, and looks for the first
 * page a file holds. IsFileTagValid picks the accepted tags from the extension and has ReadFileTag
 * fetch the actual one. Files are opened for reading with sharing allowed, so one that another
 * program has open can still be examined.
 */
#include "common/FileKind.h"

#include "common/PathNames.h"
#include "outside/streamer/DLL_Rawfile.h"
#include "platform/core/Exceptions.h"
#include "platform/core/files/File.h"
#include "platform/win/WinApi.h"

#include <cstring>

int GetDocKindOfExt(const CString& path)
{
    static const struct {
        const wchar_t* ext;
        int kind;
    } kKinds[] = {{L"EDP", 0}, {L"PDN", 1}, {L"FTL", 3}, {L"STL", 4}, {L"ZMN", 1}, {L"FMT", 3},
                  {L"SMB", 4}, {L"SSG", 5}, {L"ZMW", 1}, {L"SMW", 4}, {L"FMW", 3}, {L"PDW", 1},
                  {L"STW", 4}, {L"FTW", 3}, {L"SSW", 5}, {L"CLP", 1}, {L"ZMX", 1}, {L"PDG", 1}};
    // The table holds extensions without a dot, and case does not matter.
    const CString ext = GetFileExtOfPath(path);
    if (ext.IsEmpty())
        return -1;
    for (const auto& k : kKinds)
        if (ext.CompareNoCase(k.ext) == 0)
            return k.kind;
    return -1;
}

int ReadFileTag(const CString& path, char tag[4])
{
    // Gives the caller defined bytes even when the file cannot be opened. The tag has no
    // terminating zero, so it must be compared by length.
    std::memset(tag, 0, 4);
    CFile file;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyNone))
        return 0;
    try {
        return file.Read(tag, 4) == 4 ? 1 : 0;
    } catch (CFileException* e) {
        e->Delete();
        return 0;
    }
}

int IsFileTagValid(const CString& path)
{
    const CString ext = GetFileExtOfPath(path);
    // The second slot stays null for kinds with a single tag, and the loop below skips it.
    const char* accepted[2] = {nullptr, nullptr};
    if (ext.CompareNoCase(L"ZMN") == 0) {
        accepted[0] = "#ZMN";
        accepted[1] = "#CLP";
    } else if (ext.CompareNoCase(L"FMT") == 0) {
        accepted[0] = "#FMT";
    } else if (ext.CompareNoCase(L"SMB") == 0) {
        accepted[0] = "#SMB";
    } else {
        // Any other extension fails before the file is opened.
        return 0;
    }
    char tag[4];
    if (!ReadFileTag(path, tag))
        return 0;
    for (const char* a : accepted)
        if (a && std::memcmp(tag, a, 4) == 0)
            return 1;
    return 0;
}

void ReportFileError(CFileException& error)
{
    wchar_t text[256] = {};
    error.GetErrorMessage(text, 256);
    AfxMessageBox(text, MB_OK);
}

int FindFirstExistingPage(const CString& path, BOOL report)
{
    CFile file;
    CFileException error;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyNone, &error)) {
        if (report)
            ReportFileError(error);
        // The same -1 stands for an unreadable header and for a file without pages; report shows a
        // message only for a failed open.
        return -1;
    }
    CDLL_Rawfile reader;
    if (!reader.ZumenHeaderRead(file))
        return -1;
    // Pages count from 1 up to and including pageCount, and gaps are passed over: if page 1 is
    // absent and page 2 exists, the answer is 2.
    for (int page = 1; page <= reader.m_ZbnHeader.pageCount; ++page)
        if (reader.IsPageExist(file, static_cast<short>(page)))
            return page;
    return -1;
}
