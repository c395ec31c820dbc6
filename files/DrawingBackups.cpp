/*
 * Keeps dated copies of the file behind an open document. WriteBackupCopy names a copy after the
 * file's modification time, so an unchanged file leads to a name that already exists and nothing
 * is written. A copy goes into a folder for the document kind and, below it, one for the file's
 * base name. After a successful copy, PruneBackupCopies deletes the oldest ones in that folder
 * beyond the number to keep.
 */
#include "files/DrawingBackups.h"

#include "common/TaskbarOffsets.h"
#include "document/LentraxDoc.h"
#include "files/DocumentHeaderServices.h"
#include "files/FrameFileCommon.h"
#include "platform/core/Exceptions.h"
#include "platform/core/files/File.h"
#include "platform/core/files/FileStatus.h"
#include "platform/core/files/FileSystem.h"
#include "platform/core/files/Path.h"
#include "platform/win/WinApi.h"
#include "settings/ProgramSettings.h"

#include <algorithm>
#include <vector>

namespace {

// CreateDirectory makes only the last level of a path, so the kind folder must be ensured before
// the file folder inside it.
bool EnsureFolder(const CString& folder)
{
    if (PathIsDirectory(folder))
        return true;
    if (CreateDirectory(folder, nullptr))
        return true;
    ShowLastErrorMessage();
    return false;
}

}  // namespace

CString BackupKindFolder(int docKind)
{
    switch (docKind) {
    case 3:
        return L"Format_Backup";
    case 4:
        return L"Symbol_Backup";
    case 5:
        return L"SignSymbol_Backup";
    default:
        return L"Drawing_Backup";
    }
}

int PruneBackupCopies(const CString& folder, const CString& base, const CString& extension, int keep)
{
    CString pattern;
    // The fourteen question marks stand for the digits of the time stamp that WriteBackupCopy puts
    // into the name.
    pattern.Format(L"%s\\%s_??????????????.%s", folder.GetString(), base.GetString(), extension.GetString());
    std::vector<CString> names;
    WIN32_FIND_DATA data;
    HANDLE find = FindFirstFile(pattern, &data);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
                names.emplace_back(data.cFileName);
        } while (FindNextFile(find, &data));
        FindClose(find);
    }
    // The names differ only in the stamp, which runs from year down to second, so text order is
    // time order with the oldest first.
    std::sort(names.begin(), names.end(), [](const CString& a, const CString& b) { return a.Compare(b) < 0; });
    // With 12 names and keep 10, i + keep < 12 holds for i = 0 and 1, so the two oldest go.
    int deleted = 0;
    // A copy another program holds is left for the next pass.
    for (size_t i = 0; static_cast<int>(names.size()) > keep && i + keep < names.size(); ++i) {
        if (DeleteFile(folder + L"\\" + names[i]))
            ++deleted;
    }
    return deleted;
}

int WriteBackupCopy(CLentraxDoc& doc, const CString& root, int keep)
{
    const CString path = doc.GetPathName();
    const DWORD attributes = GetFileAttributes(path);
    // A document opened read-only, or on a read-only file, is never copied.
    if (path.IsEmpty() || doc.m_bReadOnly != 0 ||
        (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0))
        return 0;
    const int slash = std::max(path.ReverseFind(L'\\'), path.ReverseFind(L'/'));
    const int dot = path.ReverseFind(L'.');
    // For C:\a\plan.zbn the slash is at 4 and the dot at 9, which gives 9 - 4 - 1 = 4 characters,
    // "plan". A dot before the last slash belongs to a folder and is no extension.
    CString base = path.Mid(slash + 1, (dot > slash ? dot : path.GetLength()) - slash - 1);
    base.TrimRight();
    const CString extension = dot > slash ? path.Mid(dot + 1) : CString();
    CString rootFolder = root.IsEmpty() ? (slash >= 0 ? path.Left(slash) : CString(L".")) : root;
    rootFolder.TrimRight(L'\\');

    const bool drawing = doc.m_nDocKind != 3 && doc.m_nDocKind != 4 && doc.m_nDocKind != 5;
    const CString kindFolder = rootFolder + L"\\" + BackupKindFolder(doc.m_nDocKind);
    if (!EnsureFolder(kindFolder))
        return -1;
    const CString fileFolder = kindFolder + L"\\" + base;
    if (!EnsureFolder(fileFolder))
        return -1;

    CFileStatus status;
    BOOL haveTime = FALSE;
    if (drawing && doc.m_File.IsOpen()) {
        // Flushed first, so that the time read below and the copy made by path take in what the
        // document has written so far.
        try {
            doc.m_File.Flush();
        } catch (CFileException* e) {
            e->Delete();
            return -1;
        }
        haveTime = doc.m_File.GetStatus(status);
    } else {
        haveTime = CFile::GetStatus(path, status);
    }
    if (!haveTime)
        return -1;
    CString copy;
    copy.Format(L"%s\\%s_%s.%s", fileFolder.GetString(), base.GetString(),
                status.m_mtime.Format(L"%Y%m%d%H%M%S").GetString(), extension.GetString());
    // Noted before the checks, so a failed attempt waits for the next change.
    SetBackupTime(doc, status.m_mtime);
    if (PathFileExists(copy))
        return 0;

    ULARGE_INTEGER available{};
    // The check is passed over when the free space cannot be read or the limit is zero or less.
    if (GetDiskFreeSpaceEx(rootFolder, &available, nullptr, nullptr)) {
        const ULONGLONG freeMiB = available.QuadPart / 1048576ULL;
        const int limit = TheProgramSettings().backup.limitHdd;
        if (limit > 0 && freeMiB < static_cast<ULONGLONG>(limit)) {
            CString text;
            text.Format(FrameText(IDS_BACKUP_DISK_LOW), static_cast<int>(freeMiB));
            AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
            return -1;
        }
    }
    // The document keeps its file open: the copy is read while it stays so.
    // Closed and reopened around the copy, a failed reopen would leave the
    // document without its file.
    if (!CopyFile(path, copy, FALSE)) {
        ShowLastErrorMessage();
        return -1;
    }
    // Pruned only after the new copy exists, so a failed copy costs no older one.
    PruneBackupCopies(fileFolder, base, extension, keep);
    return 0;
}
