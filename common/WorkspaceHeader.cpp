/*
 * Reads the labelled header lines of a workspace file into a project, writes two of them back, and
 * converts paths between absolute and relative. Rewriting builds the complete new text in memory,
 * then settles the encoding, and only then replaces the file. The path functions are independent
 * of this and write to a buffer supplied by the caller. The public functions return 1 for success
 * and 0 for failure.
 */
#include "common/WorkspaceHeader.h"

#include "common/DelimitedText.h"
#include "common/PathNames.h"
#include "common/Project.h"
#include "common/SjisCheck.h"
#include "common/SystemHelpers.h"
#include "platform/core/CodePage.h"
#include "platform/core/files/FileSystem.h"
#include "platform/core/files/Path.h"
#include "platform/core/files/StdioFile.h"
#include "uitools/StringEx.h"

#include <cwchar>
#include <string>
#include <vector>

namespace {

// The lines of the workspace and whether it is UTF-16.
bool ReadLines(const CString& path, std::vector<CString>& lines, bool& unicode)
{
    unicode = IsUnicodeTextFile(path) != 0;
    CStringList read;
    if (!ReadTextFileLines(path, read))
        return false;
    for (POSITION pos = read.GetHeadPosition(); pos;)
        lines.push_back(read.GetNext(pos));
    return true;
}

// The label must stand at the very start of the line and match in case. A line shorter than the
// label simply does not match.
bool StartsWith(const CString& line, const wchar_t* label)
{
    return wcsncmp(line, label, wcslen(label)) == 0;
}

}  // namespace

int ReadWorkspaceHeaderFields(const CString& path, CProject& project)
{
    std::vector<CString> lines;
    bool unicode = false;
    // When the file cannot be read, the project keeps the values it had.
    if (!ReadLines(path, lines, unicode))
        return 0;
    bool name = false, creator = false, day = false, remarks = false;
    // Mid skips the label with its colon, 8 characters or 10 for "Creat Day:", and keeps what
    // follows as it is, blanks included. The loop runs through the whole file, so a label that
    // occurs twice leaves its last value.
    for (const CString& line : lines) {
        if (StartsWith(line, L"Project:")) {
            project.m_strName = line.Mid(8);
            name = true;
        } else if (StartsWith(line, L"Creater:")) {
            project.m_strCreator = line.Mid(8);
            creator = true;
        } else if (StartsWith(line, L"Creat Day:")) {
            project.m_strCreateDay = line.Mid(10);
            day = true;
        } else if (StartsWith(line, L"Remarks:")) {
            project.m_strRemarks = line.Mid(8);
            remarks = true;
        }
    }
    return name && creator && day && remarks ? 1 : 0;
}

int RewriteWorkspaceCreatorRemarks(const CString& path, const CProject& project)
{
    // Read as bytes, not as C strings: a NUL inside a line (an 8-bit
    // workspace may carry one) must not end the file there.
    std::string bytes;
    if (!KvReadWholeFile(KvNativePath(path), bytes))
        return 0;
    bool unicode = false;
    const std::wstring all = TextFileToWide(bytes, &unicode);
    // Whole texts: a NUL read inside a field is written back with the rest.
    const std::wstring creator =
        std::wstring(L"Creater:") + std::wstring(project.m_strCreator.GetString(), project.m_strCreator.GetLength());
    const std::wstring remarks =
        std::wstring(L"Remarks:") + std::wstring(project.m_strRemarks.GetString(), project.m_strRemarks.GetLength());
    std::wstring text;
    // Lines are replaced where they stand. A label the file lacks is not added, and one that
    // occurs twice is replaced both times.
    for (const std::wstring& line : SplitTextLines(all)) {
        if (line.starts_with(L"Creater:"))
            text += creator;
        else if (line.starts_with(L"Remarks:"))
            text += remarks;
        else
            text += line;
        // The line end is written after the last line too, and is CR LF whatever ended the line
        // before.
        text += L"\r\n";
    }
    // An 8-bit workspace that cannot hold the new texts becomes UTF-16, which
    // the workspace reader takes as well.
    if (!unicode && (HasBadCharacter(CString(creator.c_str())) || HasBadCharacter(CString(remarks.c_str())) ||
                     !Cp932CanEncode(creator) || !Cp932CanEncode(remarks)))
        unicode = true;
    std::string out;
    if (unicode) {
        const std::u16string units = WideToUtf16(text);
        // The byte order mark for little-endian UTF-16 comes first, and each unit then follows low
        // byte first: "A" is written as 41 00.
        out = "\xFF\xFE";
        for (char16_t u : units) {
            out.push_back(static_cast<char>(u & 0xFF));
            out.push_back(static_cast<char>(u >> 8));
        }
    } else {
        out = WideToCp932(text);
    }
    // Written beside and renamed over: the workspace is never half-written.
    return KvWriteFileAtomic(KvNativePath(path), out.data(), out.size()) ? 1 : 0;
}

int MakeAbsolutePath(const CString& path, const CString& base, wchar_t* result)
{
    const CString absolute = PathIsRelative(path) ? KvResolvePath(base, path) : path;
    // MAX_PATH counts the closing NUL, so at most 259 characters pass. The result buffer must have
    // room for MAX_PATH characters, and it is not written on failure.
    if (absolute.IsEmpty() || absolute.GetLength() >= MAX_PATH)
        return 0;
    wcscpy(result, absolute);
    return 1;
}

int MakeRelativePath(const CString& base, const CString& file, wchar_t* result, BOOL fallBack)
{
    CString relative = KvRelativePath(base, file);
    // An empty text means that no relative path exists. The length test below applies to the
    // fallback as well.
    if (relative.IsEmpty()) {
        if (!fallBack)
            return 0;
        relative = file;
    }
    if (relative.GetLength() >= MAX_PATH)
        return 0;
    wcscpy(result, relative);
    return 1;
}
