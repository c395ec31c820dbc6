/*
 * Lets the user choose a symbol library file and puts a rebuilt library in place of the old one.
 * KvOpenFreshLibrary makes the new file and leaves it open in target for the caller to fill;
 * KvSwapInLibrary then exchanges the two by renaming. Target is opened share-exclusive, so it has
 * to be closed before the swap.
 */
#include "symbols/SymbolFileTools.h"

#include "common/AppShell.h"
#include "common/PathNames.h"
#include "outside/streamer/DLL_Rawfile.h"
#include "platform/core/files/File.h"
#include "platform/core/files/FileSystem.h"
#include "platform/win/FileDialog.h"
#include "platform/win/WinApi.h"

namespace {
constexpr UINT SF_IDS_FILTER = 24778;
constexpr UINT SF_IDS_TITLE = 24780;
constexpr UINT SF_IDS_WRONG_FILE = 24791;
}  // namespace

CString KvSymbolFolderOf(const KvSymbolFileHost& host)
{
    return host.symbolFolder.IsEmpty() ? KvAppShell().GetProgramFolder() : host.symbolFolder;
}

CString KvChooseSymbolLibrary(CWnd* owner, const CString& folder, DWORD flags,
                              const std::function<bool(const CString& path)>& check)
{
    CString filter, title;
    filter.LoadString(SF_IDS_FILTER);
    title.LoadString(SF_IDS_TITLE);
    for (;;) {
        CFileDialog dialog(TRUE, L"STL", nullptr, flags, filter, owner);
        dialog.m_ofn.lpstrTitle = title;
        dialog.m_ofn.lpstrInitialDir = folder;
        if (dialog.DoModal() != IDOK)
            return CString();
        const CString path = dialog.GetPathName();
        if (GetFileExtOfPath(path).CompareNoCase(L"STL") != 0) {
            AfxMessageBox(SF_IDS_WRONG_FILE, MB_OK | MB_ICONEXCLAMATION);
            continue;
        }
        // An empty check accepts the path. A refusal opens the dialog again without a message from
        // here, so check has to tell the user why.
        if (check && !check(path))
            continue;
        return path;
    }
}

bool KvSwapInLibrary(const CString& path, const CString& fresh, const CString& backup)
{
    // MoveFile does not overwrite an existing file, so an earlier backup has to go first. If it
    // cannot be deleted, the swap stops with the library still in place.
    if (FileExists(backup) && !DeleteFile(backup))
        return false;
    if (!MoveFile(path, backup))
        return false;
    if (!MoveFile(fresh, path)) {
        MoveFile(backup, path);
        return false;
    }
    return true;
}

bool KvOpenFreshLibrary(const CString& path, const CString& fresh, int capacityType, UINT createFailed,
                        CFile& target)
{
    if (FileExists(fresh))
        DeleteFile(fresh);
    CDLL_Rawfile maker;
    maker.SetDrawingType(path);
    if (maker.CreateSybmolFile(fresh, capacityType) == 0) {
        AfxMessageBox(createFailed, MB_OK | MB_ICONEXCLAMATION);
        DeleteFile(fresh);
        return false;
    }
    CFileException error;
    if (!target.Open(fresh, CFile::modeReadWrite | CFile::shareExclusive, &error)) {
        error.ReportError();
        DeleteFile(fresh);
        return false;
    }
    return true;
}

CString KvWithExtension(const CString& path, const wchar_t* extension)
{
    // The extension is changed on a copy, so the caller's path stays as it was.
    CString copy = path;
    return ChangeFileExtension(copy, extension);
}
