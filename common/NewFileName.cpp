/*
 * Handles folder choice and the final name check for dialogs that create a file. It only asks and
 * answers; the file itself is not created here.
 */
#include "common/NewFileName.h"

#include "common/PathNames.h"
#include "platform/core/files/Path.h"
#include "platform/win/Dialog.h"
#include "platform/win/WinApi.h"

#include <vector>

namespace {
constexpr UINT IDS_NEW_FILE_BAD_NAME = 24291;
constexpr UINT IDS_NEW_FILE_EXISTS = 24283;
}  // namespace

void KvReferNewFileFolder(CDialog& dialog, CString& location)
{
    // The typed fields must be taken in first, or the UpdateData(FALSE) below would overwrite them
    // with old values. A cancelled browse leaves location as it was.
    if (!dialog.UpdateData(TRUE))
        return;
    std::vector<wchar_t> chosen(MAX_PATH + 1, L'\0');
    if (BrowseForFolder(dialog.m_hWnd, CString(), location, chosen.data())) {
        location = chosen.data();
        dialog.UpdateData(FALSE);
    }
}

BOOL KvAcceptNewFileName(CDialog& dialog, int nameField, const CString& folder, const CString& name,
                         const CString& extension)
{
    // A name must stay a name inside the chosen folder: no folder parts,
    // no "..", nothing a file name cannot hold.
    if (name.IsEmpty() || name.Find(L'\\') >= 0 || name.Find(L'/') >= 0 || !IsValidFileName(name)) {
        AfxMessageBox(IDS_NEW_FILE_BAD_NAME, MB_OK | MB_ICONEXCLAMATION);
        if (CWnd* edit = dialog.GetDlgItem(nameField))
            edit->SetFocus();
        return FALSE;
    }
    CString path;
    path.Format(L"%s\\%s.%s", folder.GetString(), name.GetString(), extension.GetString());
    // The question is asked only if the file exists, and No is the default button, so a stray
    // Enter does not accept the existing name.
    if (FileExists(path) && AfxMessageBox(IDS_NEW_FILE_EXISTS, MB_YESNO | MB_DEFBUTTON2 | MB_ICONQUESTION) != IDYES)
        return FALSE;
    return TRUE;
}
