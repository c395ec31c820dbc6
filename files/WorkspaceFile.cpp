#include "files/WorkspaceFile.h"

#include "common/PathNames.h"
#include "common/SjisCheck.h"
#include "common/WorkspaceHeader.h"
#include "document/FileInfomation.h"
#include "files/WorkspaceTexts.h"
#include "platform/core/CodePage.h"
#include "platform/core/LastError.h"
#include "platform/core/files/FileSystem.h"
#include "platform/core/files/Path.h"

#include <cerrno>
#include <string>

namespace {

// The workspace's own folder, without a trailing separator of either kind.
CString WorkspaceFolderOf(const CString& path)
{
    CString folder = GetFolderOfPath(path);
    folder.TrimRight(L"\\/");
    return folder;
}

bool IsMarker(const CString& line, const wchar_t* marker)
{
    return line.CompareNoCase(marker) == 0;
}

CString WorkspaceErrorText(DWORD code)
{
    CString text = KvFormatSystemMessage(code);
    text.TrimRight(L"\r\n");
    return text.Left(255);
}

// The bytes of the lines in the chosen form; false when a line cannot go
// into CP932.
bool EncodeWorkspaceLines(const CStringArray& lines, bool unicode, std::string& bytes)
{
    CString text;
    for (INT_PTR i = 0; i < lines.GetSize(); ++i)
        text += lines[i] + (unicode ? L"\n" : L"\r\n");
    const std::wstring_view view(text.GetString(), static_cast<size_t>(text.GetLength()));
    if (unicode) {
        const std::u16string units = WideToUtf16(view);
        bytes = "\xFF\xFE";
        bytes.append(reinterpret_cast<const char*>(units.data()), units.size() * 2);
        return true;
    }
    if (!Cp932CanEncode(view))
        return false;
    bytes = WideToCp932(view);
    return true;
}

}  // namespace

void MakeNewWorkspaceLines(const CWorkspaceFields& fields, CStringArray& lines)
{
    CString warning;
    warning.LoadString(IDS_WORKSPACE_WARNING);
    const CString rule(L'=', 56);
    lines.RemoveAll();
    lines.Add(L"Pavix Electric Design Workspace File Version 1.0");
    lines.Add(warning);
    lines.Add(L"");
    lines.Add(L"Project:" + fields.m_strName);
    lines.Add(L"Administration File:.\\" + fields.m_strName + L".AGP");
    lines.Add(L"");
    lines.Add(rule);
    lines.Add(L"Creater:" + fields.m_strCreator);
    lines.Add(L"Creat Day:" + fields.m_strCreateDay);
    lines.Add(L"Remarks:" + fields.m_strRemarks);
    lines.Add(rule);
    lines.Add(L"");
    lines.Add(L"");
    lines.Add(kWorkspaceBegin);
    lines.Add(L"");
    lines.Add(kWorkspaceEnd);
    lines.Add(L"");
}

CString NewWorkspacePath(const CWorkspaceFields& fields)
{
    CString location = fields.m_strLocation;
    location.TrimRight(L"\\/");
    return location + L"\\" + fields.m_strName + L".MPW";
}

BOOL WriteNewWorkspaceFile(const CString& path, const CWorkspaceFields& fields, CString* error)
{
    CStringArray lines;
    MakeNewWorkspaceLines(fields, lines);
    std::string bytes;
    if (!EncodeWorkspaceLines(lines, false, bytes)) {
        if (error)
            *error = WorkspaceErrorText(ERROR_NO_UNICODE_TRANSLATION);
        return FALSE;
    }
    errno = 0;
    // Written whole or not at all: a failed write leaves the old file, never
    // a cut one.
    if (!KvWriteFileAtomic(KvNativePath(path), bytes.data(), bytes.size())) {
        if (error)
            *error = WorkspaceErrorText(errno != 0 ? (KvSetLastErrorFromErrno(errno), GetLastError()) : ERROR_GEN_FAILURE);
        return FALSE;
    }
    return TRUE;
}

BOOL ReadWorkspaceLines(const CString& path, CStringArray& lines, BOOL* unicode)
{
    std::string bytes;
    errno = 0;
    if (!KvReadWholeFile(KvNativePath(path), bytes)) {
        KvSetLastErrorFromErrno(errno != 0 ? errno : ENOENT);
        return FALSE;
    }
    bool wide = false;
    const std::wstring text = TextFileToWide(bytes, &wide);
    if (unicode)
        *unicode = wide ? TRUE : FALSE;
    lines.RemoveAll();
    for (const std::wstring& line : SplitTextLines(text))
        lines.Add(CString(line.c_str()));
    return TRUE;
}

BOOL ReadWorkspaceItems(const CString& path, CStringArray& items, CString* error)
{
    CStringArray lines;
    if (!ReadWorkspaceLines(path, lines)) {
        if (error)
            *error = WorkspaceErrorText(GetLastError());
        return FALSE;
    }
    const CString base = WorkspaceFolderOf(path);
    items.RemoveAll();
    bool inside = false;
    for (INT_PTR i = 0; i < lines.GetSize(); ++i) {
        const CString& line = lines[i];
        if (!inside) {
            inside = IsMarker(line, kWorkspaceBegin);
            continue;
        }
        if (IsMarker(line, kWorkspaceEnd))
            break;
        const int key = line.Find(kWorkspaceItemKey);
        if (key < 0)
            continue;
        const CString item = line.Mid(key + 5);
        if (!PathIsRelative(item)) {
            items.Add(item);
            continue;
        }
        // Resolved against the workspace's folder without changing the
        // process's current folder, which other windows rely on.
        wchar_t absolute[MAX_PATH] = {};
        if (MakeAbsolutePath(item, base, absolute))
            items.Add(absolute);
    }
    return TRUE;
}

CString MakeWorkspaceItemLine(const CString& workspaceFolder, const CString& path)
{
    // Compared in the program's own backslash form, whichever separators came in.
    CString folder = workspaceFolder, target = path;
    folder.Replace(L'/', L'\\');
    target.Replace(L'/', L'\\');
    wchar_t relative[MAX_PATH] = {};
    CString written = path;
    if (MakeRelativePath(folder, target, relative, FALSE))
        written = relative;
    return CString(L"\t") + kWorkspaceItemKey + written;
}

BOOL WorkspaceNeedsUnicode(const CFileInfomation& workspace)
{
    const CString folder = WorkspaceFolderOf(workspace.m_strPath);
    for (POSITION pos = workspace.m_Children.GetHeadPosition(); pos;) {
        const auto* child = static_cast<const CFileInfomation*>(workspace.m_Children.GetNext(pos));
        if (HasBadCharacter(MakeWorkspaceItemLine(folder, child->m_strPath)))
            return TRUE;
    }
    return FALSE;
}

BOOL RewriteWorkspaceFile(const CFileInfomation& workspace)
{
    CStringArray lines;
    if (!ReadWorkspaceLines(workspace.m_strPath, lines))
        return FALSE;

    const CString folder = WorkspaceFolderOf(workspace.m_strPath);
    CStringArray block;
    block.Add(kWorkspaceBegin);
    block.Add(L"");
    bool unicode = WorkspaceNeedsUnicode(workspace) != FALSE;
    for (POSITION pos = workspace.m_Children.GetHeadPosition(); pos;) {
        const auto* child = static_cast<const CFileInfomation*>(workspace.m_Children.GetNext(pos));
        if (!child->m_bNotListed)
            block.Add(MakeWorkspaceItemLine(folder, child->m_strPath));
    }
    block.Add(L"");
    block.Add(kWorkspaceEnd);

    CStringArray out;
    bool written = false;
    for (INT_PTR i = 0; i < lines.GetSize(); ++i) {
        if (!IsMarker(lines[i], kWorkspaceBegin)) {
            out.Add(lines[i]);
            continue;
        }
        INT_PTR end = i + 1;
        while (end < lines.GetSize() && !IsMarker(lines[end], kWorkspaceEnd))
            ++end;
        if (!written) {
            out.Append(block);
            written = true;
        }
        // An unclosed block runs to the end of the file: every line after
        // its marker was the old list's, and the new block stands for it.
        if (end >= lines.GetSize())
            break;
        i = end;  // the old block (or a later one) is replaced
    }
    // A kept line from a UTF-16 file that CP932 cannot carry keeps the file
    // UTF-16: re-encoded to the code page it would lose its characters.
    for (INT_PTR i = 0; !unicode && i < out.GetSize(); ++i)
        if (HasBadCharacter(out[i]))
            unicode = true;

    std::string bytes;
    if (!EncodeWorkspaceLines(out, unicode, bytes))
        return FALSE;
    // Replaced in one step: a failed write leaves the old block in place.
    return KvWriteFileAtomic(KvNativePath(workspace.m_strPath), bytes.data(), bytes.size()) ? TRUE : FALSE;
}
