/*
 * Collects the names of a folder's files with one extension and writes them as upper-case CP932
 * lines. The whole list is built in memory first, so a name that will not convert ends the call
 * before the list file is touched. The other three routines only give fixed answers.
 */
#include "fileformats/kvfile/FileList.h"

#include "fileformats/kvfile/ByteTexts.h"
#include "platform/core/CodePage.h"
#include "platform/core/files/FileFind.h"
#include "platform/core/files/FileSystem.h"

#include <string>

int WriteFileList(const wchar_t* folder, const wchar_t* extension, const wchar_t* listPath)
{
    if (folder == nullptr || extension == nullptr || listPath == nullptr)
        return -1;
    CString pattern;
    pattern.Format(L"%s*.%s", folder, extension);
    std::string list;
    int count = 0;
    CFileFind find;
    for (BOOL more = find.FindFile(pattern); more;) {
        // Stepping first makes the found entry the current one, as in MFC, and keeps `more` right
        // when a folder is skipped.
        more = find.FindNextFile();
        if (find.IsDirectory())
            continue;
        // The name as the byte units the module's text routines work on.
        bool unconvertible = false;
        const std::string bytes = WideToCp932(find.GetFileName().str(), &unconvertible);
        if (unconvertible)
            return -1;
        CString units;
        // Unsigned, so that bytes from 0x80 up become units 0x80 to 0xFF, not sign-extended ones.
        for (unsigned char b : bytes)
            units += static_cast<wchar_t>(b);
        UpperCaseAscii(units);
        for (int i = 0; i < units.GetLength(); ++i)
            list += static_cast<char>(units[i]);
        list += '\n';
        ++count;
    }
    // Written even when empty, so that no stale list stays behind.
    return KvWriteFileAtomic(KvNativePath(listPath), list.data(), list.size()) ? count : -1;
}

int OpenListFile()
{
    return -1;
}

int CloseListFile()
{
    return 0;
}

int ListedFileSize(const wchar_t*, long* size)
{
    if (size != nullptr)
        *size = 0;
    return 0;
}
