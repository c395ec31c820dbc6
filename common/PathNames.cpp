/*
 * Takes paths apart, builds new ones and finds free names for files. The splitting functions share
 * SplitPath, a wrapper around _wsplitpath, and join the pieces they need. MakeUniqueFileBase only
 * looks for a free name, while MakeTempWorkFilePath really creates its file. The folder dialog and
 * the paths of the program's own data files complete the set.
 */
#include "common/PathNames.h"

#include "common/AppShell.h"
#include "platform/core/LastError.h"
#include "platform/core/files/File.h"
#include "platform/core/files/FileSystem.h"
#include "platform/core/files/Path.h"
#include "platform/win/CommDlg.h"
#include "platform/win/WinApi.h"

#include <cstdlib>

namespace {

// For C:\a\b.txt the pieces are "C:", "\a\", "b" and ".txt": the folder keeps its backslashes and
// the extension its dot, which the functions below rely on when joining.
struct SplitPath {
    wchar_t drive[_MAX_DRIVE] = {};
    wchar_t dir[_MAX_DIR] = {};
    wchar_t name[_MAX_FNAME] = {};
    wchar_t ext[_MAX_EXT] = {};
    explicit SplitPath(const CString& path) { _wsplitpath(path, drive, dir, name, ext); }
};

}  // namespace

CString GetDriveOfPath(const CString& path)
{
    return CString(SplitPath(path).drive);
}

CString GetFolderOfPath(const CString& path)
{
    SplitPath p(path);
    CString folder;
    folder.Format(L"%s%s", p.drive, p.dir);
    if (!folder.IsEmpty() && folder.Right(1) == L"\\")
        folder = folder.Left(folder.GetLength() - 1);
    return folder;
}

CString GetFileNameOfPath(const CString& path)
{
    SplitPath p(path);
    CString name;
    name.Format(L"%s%s", p.name, p.ext);
    return name;
}

CString GetFileBaseName(const CString& path)
{
    return CString(SplitPath(path).name);
}

CString GetFileExtOfPath(const CString& path)
{
    SplitPath p(path);
    // Only the part after the last dot counts, so a.tar.gz gives gz.
    return CString(p.ext[0] == L'.' ? p.ext + 1 : p.ext);
}

CString GetParentFolderOfPath(const CString& path)
{
    // Unlike GetFolderOfPath this looks for backslashes only: C:b.txt gives an empty text here,
    // but C: there.
    const int cut = path.ReverseFind(L'\\');
    return cut < 0 ? CString() : path.Left(cut);
}

CString ChangeFileExtension(CString& path, const CString& extension)
{
    // The pieces are copies in p's own arrays, so path can be overwritten while they are being
    // joined. The caller's string changes as well as the result.
    SplitPath p(path);
    path.Format(L"%s%s%s.%s", p.drive, p.dir, p.name, static_cast<const wchar_t*>(extension));
    return path;
}

CString ChangeExtensionToPdn(CString& path)
{
    SplitPath p(path);
    path.Format(L"%s%s%s.PDN", p.drive, p.dir, p.name);
    return path;
}

int FileExists(const CString& path)
{
    CFileStatus status;
    return !path.IsEmpty() && CFile::GetStatus(path, status) ? 1 : 0;
}

int IsValidFileName(const CString& name)
{
    return KvIsSafeFileName(name) ? 1 : 0;
}

CString MakeUniqueFileBase(const CString& folder, const CString& base, const CString& extension)
{
    CString candidate = base;
    for (int n = 1;; ++n) {
        CString path;
        path.Format(L"%s\\%s.%s", static_cast<const wchar_t*>(folder), static_cast<const wchar_t*>(candidate),
                    static_cast<const wchar_t*>(extension));
        if (!FileExists(path) || n <= 0)
            return candidate;
        // The number is added to base, not to the last candidate, so the names run base1, base2
        // and not base12. Nothing is reserved: the name is free only at the moment of the check.
        candidate.Format(L"%s%d", static_cast<const wchar_t*>(base), n);
    }
}

CString MakeUniqueFilePath(const CString& folder, const CString& base, const CString& extension)
{
    CString path;
    path.Format(L"%s\\%s.%s", static_cast<const wchar_t*>(folder),
                static_cast<const wchar_t*>(MakeUniqueFileBase(folder, base, extension)),
                static_cast<const wchar_t*>(extension));
    return path;
}

CString MakeTempWorkFilePath(const wchar_t* extension)
{
    const CString ext = extension && *extension ? CString(extension) : CString(L"$$$");
    const CString folder = KvAppShell().GetTemporaryFolder();
    // The counter lives as long as the program and moves on with each try, so later calls do not
    // start again at numbers already used. If it starts at 5000 and that file exists, 5001 is
    // tried next.
    static unsigned counter = static_cast<unsigned>(GetTickCount());
    DWORD error = ERROR_FILE_EXISTS;
    for (int tries = 0; tries < 1000; ++tries) {
        CString path;
        path.Format(L"%s\\TEMP_KV2_%u.%s", static_cast<const wchar_t*>(folder), counter++,
                    static_cast<const wchar_t*>(ext));
        if (KvCreateNewFile(path))
            return path;
        // Read at once, before another call can replace it. Only a name already taken is worth
        // another number; any other error, such as a missing folder, would come back each time and
        // ends the loop.
        error = GetLastError();
        if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS)
            break;
    }
    CString text = KvFormatSystemMessage(error);
    AfxMessageBox(text.Left(255), MB_OK);
    return CString();
}

CString GetTempFolder()
{
    for (const char* name : {"TEMP", "TMP"}) {
        const char* value = std::getenv(name);
        // A variable that is set but empty counts as missing.
        if (value && *value) {
            CString text = KvProgramPath(value);
            return text.Left(511);
        }
    }
    return CString(L".\\");
}

namespace {
int BrowseForFolderCallback(HWND hwnd, UINT message, LPARAM, LPARAM data)
{
    // The start folder can be selected only once the dialog exists, which this message reports.
    // The 1 says that data is a path text and not an item list.
    if (message == BFFM_INITIALIZED)
        SendMessage(hwnd, BFFM_SETSELECTIONW, 1, data);
    return 0;
}
}  // namespace

int BrowseForFolder(HWND owner, const CString& title, const CString& startFolder, wchar_t* pathOut)
{
    CString caption = title;
    if (caption.IsEmpty())
        caption.LoadString(24005);
    wchar_t display[MAX_PATH] = {};
    BROWSEINFOW info;
    info.hwndOwner = owner ? owner : KvAppShell().GetMainFrameWindow();
    info.pszDisplayName = display;
    info.lpszTitle = caption;
    info.ulFlags = BIF_RETURNONLYFSDIRS;
    info.lpfn = BrowseForFolderCallback;
    // The dialog keeps just this pointer, so startFolder must stay unchanged until
    // SHBrowseForFolder returns.
    info.lParam = reinterpret_cast<LPARAM>(static_cast<const wchar_t*>(startFolder));
    LPITEMIDLIST chosen = SHBrowseForFolder(&info);
    if (!chosen)
        return 0;
    wchar_t path[MAX_PATH] = {};
    const BOOL ok = SHGetPathFromIDList(chosen, path);
    // The item list belongs to this function and is freed before ok is tested, so both outcomes
    // release it. pathOut is written only after the conversion has succeeded.
    CoTaskMemFree(chosen);
    if (!ok)
        return 0;
    wcscpy(pathOut, path);
    return 1;
}

int MakeFolder(const CString& path)
{
    // Here 0 means success and -1 failure, the reverse of FileExists and BrowseForFolder. Only the
    // last folder of the path is created; its parent must exist.
    return _wmkdir(path);
}

namespace {
CString ProgramFile(const wchar_t* name)
{
    // Only the path is built; whether the file exists is left to the caller.
    CString path;
    path.Format(L"%s\\%s", static_cast<const wchar_t*>(KvAppShell().GetProgramFolder()), name);
    return path;
}
}  // namespace

CString GetNumberingSetFilePath() { return ProgramFile(L"nmbs.dat"); }
CString GetWireNumberSetFilePath() { return ProgramFile(L"awns.dat"); }
CString GetIoAddressSetFilePath() { return ProgramFile(L"ioadr.dat"); }
CString GetIoUnitSetFilePath() { return ProgramFile(L"iounit.dat"); }
