/*
 * Lists the files of one folder by extension, keeping the names sorted by insertion as they are
 * found. The list overload does the search; the file overload calls it with a fresh list and
 * writes the result through a temporary file that replaces the target only once it is complete.
 */
#include "uitools/FileSearch.h"

#include "platform/core/StringList.h"
#include "platform/core/files/FileFind.h"
#include "platform/core/files/FileSystem.h"
#include "platform/core/files/StdioFile.h"

int CFileSearch::DirList(const wchar_t* folder, const wchar_t* ext, CStringList& list, int fullPath)
{
    CString pattern;
    pattern.Format(L"%s\\*.%s", folder != nullptr ? folder : L"", ext != nullptr ? ext : L"");
    CFileFind finder;
    BOOL more = finder.FindFile(pattern);
    if (!more)
        return 0;
    while (more) {
        // FindNextFile loads the entry the getters below read and tells whether another follows,
        // so it must come first in the loop.
        more = finder.FindNextFile();
        if (finder.IsDots() || finder.IsDirectory())
            continue;
        CString text;
        if (fullPath != 0)
            text.Format(L"%s\\%s", folder, static_cast<const wchar_t*>(finder.GetFileName()));
        else
            text = finder.GetFileName();
        POSITION pos = list.GetHeadPosition();
        while (pos != nullptr) {
            const POSITION at = pos;
            if (list.GetNext(pos).CompareNoCase(text) >= 0) {
                list.InsertBefore(at, text);
                // Emptying the text marks it as placed. Inserting before the last entry also
                // leaves pos null, and without this mark the name would be added again at the
                // tail.
                text.Empty();
                break;
            }
        }
        if (pos == nullptr && !text.IsEmpty())
            list.AddTail(text);
    }
    finder.Close();
    return static_cast<int>(list.GetCount());
}

int CFileSearch::DirList(const wchar_t* folder, const wchar_t* ext, const wchar_t* listFile, int fullPath)
{
    if (listFile == nullptr)
        return 0;
    CStringList list(10);
    DirList(folder, ext, list, fullPath);
    // Written beside and renamed over, so a failed write leaves no half list.
    const CString temp = CString(listFile) + L".tmp";
    int lines = 0;
    try {
        CStdioFile file;
        if (!file.Open(temp, CFile::modeCreate | CFile::modeWrite | CFile::typeText))
            return 0;
        POSITION pos = list.GetHeadPosition();
        while (pos != nullptr) {
            file.WriteString(list.GetNext(pos) + L"\n");
            ++lines;
        }
        // Closed inside the try, so an exception from closing also discards the temporary file,
        // and before the rename, which needs the file released.
        file.Close();
    } catch (CException* e) {
        e->Delete();
        ::DeleteFile(temp);
        return 0;
    }
    if (!::MoveFileEx(temp, listFile, MOVEFILE_REPLACE_EXISTING)) {
        ::DeleteFile(temp);
        return 0;
    }
    return lines;
}
