/*
 * Wraps INI, registry and file calls of the system in free functions that report failure through
 * their return value or, in one case, keep silent about it. Folder walks share one pattern: a path
 * is joined, the search is advanced first, and then the current entry is read. The text functions
 * build on each other: the UTF-16 mark decides how a file is opened, and the tab test reads lines
 * from that file and splits them. The only state kept between calls is the time mark, which has to
 * be set before elapsed seconds mean anything.
 */
#include "common/SystemHelpers.h"

#include "common/DateText.h"
#include "common/DesignerList.h"
#include "common/PathNames.h"
#include "platform/core/Locale.h"
#include "platform/core/files/File.h"
#include "platform/core/files/FileFind.h"
#include "platform/core/files/FileSystem.h"
#include "platform/core/files/PrivateProfile.h"
#include "platform/core/files/StdioFile.h"
#include "uitools/StringEx.h"

#include <cwchar>

int IsWindows11Build()
{
    // The build comes from the system itself; nothing is run to ask it.
    OSVERSIONINFOW info{};
    // The system reads this size to learn which form of the structure it was given, so it is set
    // before the call.
    info.dwOSVersionInfoSize = sizeof(info);
    if (!GetVersionEx(&info))
        return 0;
    return info.dwBuildNumber >= 22000 ? 1 : 0;
}

double GetProfileDouble(const wchar_t* section, const wchar_t* key, double defaultValue, const wchar_t* iniFile)
{
    CString defaultText;
    // The default travels as text too, so 0.1234567 comes back as 0.123457 when the key is
    // missing.
    defaultText.Format(L"%f", defaultValue);
    wchar_t buffer[512] = {};
    GetPrivateProfileString(section, key, defaultText, buffer, 512, iniFile);
    // A key that is present but has no text also ends here and gives the default unrounded.
    if (buffer[0] == 0)
        return defaultValue;
    // Conversion stops at the first character that does not fit, so "12mm" gives 12.
    return wcstod(buffer, nullptr);
}

// Six decimals are stored, so 0.0000004 is written as 0.000000 and GetProfileDouble later reads 0.
BOOL WriteProfileDouble(const wchar_t* section, const wchar_t* key, double value, const wchar_t* iniFile)
{
    CString text;
    text.Format(L"%f", value);
    return WritePrivateProfileString(section, key, text, iniFile);
}

BOOL WriteProfileStringRes(const wchar_t* section, const wchar_t* key, UINT stringId, const wchar_t* iniFile)
{
    CString text;
    text.LoadString(stringId);
    return WritePrivateProfileString(section, key, text, iniFile);
}

LONG CopyRegistryKey(HKEY root, const wchar_t* source, const wchar_t* parent, const wchar_t* name)
{
    HKEY sourceKey = nullptr;
    LONG result = RegOpenKeyEx(root, source, 0, KEY_READ, &sourceKey);
    if (result != ERROR_SUCCESS)
        return result;
    // The copy creates a key below the parent, so it is opened for writing.
    HKEY parentKey = nullptr;
    // From here on the source key is open, so a failure has to close it before returning.
    result = RegOpenKeyEx(root, parent, 0, KEY_ALL_ACCESS, &parentKey);
    if (result != ERROR_SUCCESS) {
        RegCloseKey(sourceKey);
        return result;
    }
    result = CopyRegistryTree(sourceKey, parentKey, name);
    RegCloseKey(parentKey);
    RegCloseKey(sourceKey);
    return result;
}

// Works as a best effort: a missing file, or one without the attribute, is left alone, and a
// failed change is not reported. Callers learn of it only when their own write fails.
void ClearReadOnly(const CString& path)
{
    CFileStatus status;
    if (!CFile::GetStatus(path, status) || !(status.m_attribute & CFile::readOnly))
        return;
    // Just this one bit is cleared; the other attributes go back as they were read.
    status.m_attribute &= static_cast<BYTE>(~CFile::readOnly);
    try {
        CFile::SetStatus(path, status);
    } catch (CFileException* e) {
        e->Delete();
    }
}

CString ReplaceExtWithRef(const CString& path)
{
    CString copy = path;
    return ChangeFileExtension(copy, L"ref");
}

// Strips every backslash at the end, so "C:\\" becomes "C:" and a text of backslashes alone
// becomes empty.
CString RemoveTrailingBackslashes(const CString& path)
{
    CString result = path;
    while (!result.IsEmpty() && result.Right(1) == L"\\")
        result = result.Left(result.GetLength() - 1);
    return result;
}

namespace {
CString JoinPath(const CString& folder, const CString& name)
{
    CString path;
    path.Format(L"%s\\%s", static_cast<const wchar_t*>(folder), static_cast<const wchar_t*>(name));
    return path;
}
}  // namespace

CString FindNewestFile(const CString& folder, const CString& pattern)
{
    CFileFind find;
    BOOL more = find.FindFile(JoinPath(folder, pattern));
    CString newest;
    CTime newestTime;
    bool found = false;
    while (more) {
        // The result tells whether another entry follows, not whether this one is valid; the last
        // entry is therefore still handled after more has turned zero.
        more = find.FindNextFile();
        if (find.IsDots() || find.IsDirectory())
            continue;
        const CString name = find.GetFileName();
        if (name.Left(1) == L"~")
            continue;
        CFileStatus status;
        if (!CFile::GetStatus(JoinPath(folder, name), status))
            continue;
        // The flag lets the first file in without comparing against a time that was not yet set.
        // With equal times the file met first stays.
        if (!found || status.m_mtime > newestTime) {
            found = true;
            newestTime = status.m_mtime;
            newest = JoinPath(folder, name);
        }
    }
    return newest;
}

int ListFolderFiles(const CString& folder, const CString& pattern, CStringList& list)
{
    CFileFind find;
    BOOL more = find.FindFile(JoinPath(folder, pattern));
    if (!more)
        return 0;
    while (more) {
        more = find.FindNextFile();
        if (find.IsDots() || find.IsDirectory())
            continue;
        list.AddTail(JoinPath(folder, find.GetFileName()));
    }
    return static_cast<int>(list.GetCount());
}

// Works depth first: files and subfolders go before the folder itself, since RemoveDirectory
// refuses a folder that still has entries. Results of the inner calls are not looked at; whatever
// survives makes the last step fail.
BOOL DeleteFolderTree(const CString& folder)
{
    const CString root = RemoveTrailingBackslashes(folder);
    CFileFind find;
    BOOL more = find.FindFile(root + L"\\*.*");
    if (!more)
        return FALSE;
    while (more) {
        more = find.FindNextFile();
        if (find.IsDots())
            continue;
        const CString path = JoinPath(folder, find.GetFileName());
        if (find.IsDirectory())
            DeleteFolderTree(path);
        else
            DeleteFile(path);
    }
    // An open search keeps the folder in use, so it is closed before the folder is removed.
    find.Close();
    return RemoveDirectory(root);
}

// Counts up from 0 and takes the first name not in use: with plan0.txt present, "plan" and "txt"
// give plan1.txt. Nothing is created, so the name is not reserved for the caller.
CString MakeNumberedFileName(const CString& folder, const CString& base, const CString& extension)
{
    CString path;
    unsigned n = 0;
    do {
        path.Format(L"%s\\%s%u.%s", static_cast<const wchar_t*>(folder), static_cast<const wchar_t*>(base), n,
                    static_cast<const wchar_t*>(extension));
        if (!FileExists(path))
            break;
    } while (++n != 0);
    return path;
}

int IsUnicodeTextFile(const CString& path)
{
    CFile file;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyNone))
        return 0;
    BYTE mark[2] = {};
    if (file.GetLength() <= 1 || file.Read(mark, 2) != 2)
        return 0;
    // These two bytes are the UTF-16 little-endian mark. A file shorter than two bytes has been
    // answered with 0 before.
    return mark[0] == 0xFF && mark[1] == 0xFE ? 1 : 0;
}

BOOL OpenTextFileToRead(CStdioFile& file, const CString& path)
{
    const bool unicode = IsUnicodeTextFile(path) != 0;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyNone | (unicode ? static_cast<UINT>(CFile::typeBinary) : 0u)))
        return FALSE;
    // Skips the two bytes of the mark, which would otherwise be read as part of the first line.
    if (unicode)
        file.Seek(2, CFile::begin);
    return TRUE;
}

int SplitTabString(const CString& text, CStringList& list)
{
    int start = 0;
    const int length = text.GetLength();
    while (start <= length) {
        // For "a", tab, tab, "b" the fields are "a", an empty one and "b". For "a", tab the start
        // reaches the length, nothing is found and the loop ends with one field.
        const int tab = text.Find(L'\t', start);
        if (tab < 0) {
            if (start < length)
                list.AddTail(text.Mid(start));
            break;
        }
        list.AddTail(text.Mid(start, tab - start));
        start = tab + 1;
    }
    return static_cast<int>(list.GetCount());
}

int IsTabSeparatedFile(const CString& path)
{
    CStdioFile file;
    if (!OpenTextFileToRead(file, path))
        return 0;
    CString line;
    for (int count = 0; count < 10 && file.ReadString(line); ++count) {
        CStringEx text(line);
        // Binary reading leaves the carriage return on the line; after a closing tab it would
        // count as a second field.
        text.RemoveTailCR();
        CStringList fields;
        if (SplitTabString(text, fields) > 1)
            return 1;
    }
    return 0;
}

int InvertFlag(int value)
{
    return value == 0 ? 1 : 0;
}

namespace {
std::int64_t g_timeMark = 0;
}

std::int64_t SetTimeMark()
{
    g_timeMark = GetCurrentDateTime();
    return g_timeMark;
}

// Before the first SetTimeMark the mark is 0, and the answer is the whole current time value.
std::int64_t GetSecondsSinceMark()
{
    return GetCurrentDateTime() - g_timeMark;
}
