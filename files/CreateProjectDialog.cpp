/*
 * Collects and checks the fields of a project and turns a confirmed new one into a folder, a
 * workspace file and an entry in the project bar. While the user types, OnNameChanged moves the
 * end of the location along with the name, and WindowProc keeps the OK button in step with both
 * texts. OnOK only checks and asks; RunNewProject creates the folder, then the file, then the bar
 * entry, and returns FALSE at the first step that fails.
 */
#include "files/CreateProjectDialog.h"

#include "common/DateText.h"
#include "common/LoadText.h"
#include "common/PathNames.h"
#include "controls/DialogItems.h"
#include "document/FileInfomation.h"
#include "files/ProjectBar.h"
#include "files/WorkspaceFile.h"
#include "files/WorkspaceTexts.h"
#include "platform/core/files/FileSystem.h"
#include "platform/core/files/Path.h"
#include "platform/win/DataExchange.h"
#include "platform/win/WinApi.h"
#include "settings/AppSettingValues.h"

namespace {

}  // namespace

CString FollowLocationToName(const CString& location, const CString& oldName, const CString& newName)
{
    if (location.IsEmpty())
        return L"\\" + newName;
    if (location.Right(1) == L"\\")
        return location + newName;
    const int slash = location.ReverseFind(L'\\');
    if (slash < 0)
        return L"\\" + location + L"\\" + newName;
    // The last component still is the old name, so it is replaced: D:\P\Old becomes D:\P\New.
    if (location.Mid(slash + 1).CompareNoCase(oldName) == 0)
        return location.Left(slash + 1) + newName;
    // A last component that differs from the old name is taken as a parent folder: D:\P\Other
    // becomes D:\P\Other\New.
    return location + L"\\" + newName;
}

BOOL IsValidProjectLocation(const CString& location)
{
    if (location.IsEmpty() || location.Right(1) == L"\\")
        return FALSE;
    const int slash = location.ReverseFind(L'\\');
    if (slash < 0)
        return FALSE;
    // D:\P\New splits into D:\P, which must exist, and New, which need not. For \New the parent is
    // empty and the folder test is skipped.
    const CString parent = location.Left(slash);
    if (!parent.IsEmpty() && !PathIsDirectory(parent))
        return FALSE;
    return IsValidFileName(location.Mid(slash + 1));
}

BEGIN_MESSAGE_MAP(CCreateProjectDialog, CDialog)
    ON_EN_CHANGE(CCreateProjectDialog::IDC_NAME, OnNameChanged)
    ON_BN_CLICKED(CCreateProjectDialog::IDC_REFER, OnRefer)
END_MESSAGE_MAP()

CCreateProjectDialog::CCreateProjectDialog(int mode, CWnd* parent) : CDialog(IDD, parent), m_nMode(mode) {}

void CCreateProjectDialog::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_NAME, m_strName);
    DDX_Text(pDX, IDC_LOCATION, m_strLocation);
    DDX_Text(pDX, IDC_CREATOR, m_strCreator);
    DDX_Text(pDX, IDC_CREATE_DAY, m_strCreateDay);
    DDX_Text(pDX, IDC_REMARKS, m_strRemarks);
}

BOOL CCreateProjectDialog::OnInitDialog()
{
    // The members are set before the base call, because that call copies them into the controls.
    if (m_nMode == 0) {
        m_strName.Empty();
        m_strCreator.Empty();
        m_strRemarks.Empty();
        m_strCreateDay = GetTodayText();
        m_strLocation = TheAppSettingValues().pathProject + L"\\";
    }
    CDialog::OnInitDialog();
    m_strPreviousName = m_strName;
    if (m_nMode == 1) {
        SetWindowText(KvLoadText(IDS_PROJECT_PROPERTIES));
        SetDlgItemText(IDOK, KvLoadText(IDS_PROJECT_UPDATE));
        KvEnableDlgItems(this, {IDC_NAME, IDC_LOCATION, IDC_REFER, IDC_CREATE_DAY}, FALSE);
    }
    KvEnableDlgItem(this, IDOK, !m_strName.IsEmpty() && !m_strLocation.IsEmpty());
    return TRUE;
}

LRESULT CCreateProjectDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The message is handled first, so the texts read below already include the edit it made.
    const LRESULT result = CDialog::WindowProc(message, wParam, lParam);
    // OK only while both the name and the location hold text.
    if (GetSafeHwnd() != nullptr && message != WM_DESTROY && message != WM_NCDESTROY) {
        CString name, location;
        GetDlgItemText(IDC_NAME, name);
        GetDlgItemText(IDC_LOCATION, location);
        if (CWnd* ok = GetDlgItem(IDOK))
            if (ok->IsWindowEnabled() != (!name.IsEmpty() && !location.IsEmpty()))
                ok->EnableWindow(!name.IsEmpty() && !location.IsEmpty());
    }
    return result;
}

void CCreateProjectDialog::OnNameChanged()
{
    // In mode 1 the name is filled in by code and must not move the location; the flag blocks
    // re-entry while the location is being written.
    if (m_bFollowing || m_nMode != 0)
        return;
    CString name, location;
    GetDlgItemText(IDC_NAME, name);
    GetDlgItemText(IDC_LOCATION, location);
    m_bFollowing = TRUE;
    SetDlgItemText(IDC_LOCATION, FollowLocationToName(location, m_strPreviousName, name));
    m_bFollowing = FALSE;
    // The next change compares against this text: going from A to AB turns D:\P\A into D:\P\AB,
    // and AB is then the old name.
    m_strPreviousName = name;
}

void CCreateProjectDialog::OnRefer()
{
    CString name, location;
    GetDlgItemText(IDC_NAME, name);
    GetDlgItemText(IDC_LOCATION, location);
    // Browsing starts in the parent folder, D:\P for D:\P\New, or with an empty path when there is
    // no backslash.
    const int slash = location.ReverseFind(L'\\');
    wchar_t chosen[MAX_PATH] = {};
    if (BrowseForFolder(GetSafeHwnd(), KvLoadText(IDS_PROJECT_FOLDER_TITLE), slash >= 0 ? location.Left(slash) : CString(),
                        chosen))
        SetDlgItemText(IDC_LOCATION, CString(chosen) + L"\\" + name);
}

void CCreateProjectDialog::OnOK()
{
    if (m_nMode != 0) {
        CDialog::OnOK();
        return;
    }
    // Read from the controls, since the members are updated only by the base OnOK at the end.
    CString name, location;
    GetDlgItemText(IDC_NAME, name);
    GetDlgItemText(IDC_LOCATION, location);
    if (name.IsEmpty() || name.Find(L'\\') >= 0 || !IsValidFileName(name)) {
        AfxMessageBox(KvLoadText(IDS_PROJECT_WRONG_NAME), MB_OK | MB_ICONEXCLAMATION);
        GotoDlgCtrl(GetDlgItem(IDC_NAME));
        return;
    }
    if (!IsValidProjectLocation(location)) {
        AfxMessageBox(KvLoadText(IDS_PROJECT_WRONG_PATH), MB_OK | MB_ICONEXCLAMATION);
        GotoDlgCtrl(GetDlgItem(IDC_LOCATION));
        return;
    }
    // A location that does not exist passes without a question. An existing folder needs a Yes,
    // with No as the default button, and a workspace file in it that is already open is refused
    // outright.
    if (PathFileExists(location)) {
        const CString file = location + L"\\" + name + L".MPW";
        if (PathFileExists(file)) {
            // m_isOpen is optional; calling an empty std::function would throw.
            if (m_isOpen && m_isOpen(file)) {
                AfxMessageBox(KvLoadText(IDS_PROJECT_ALREADY_OPEN), MB_OK | MB_ICONEXCLAMATION);
                return;
            }
            if (AfxMessageBox(KvLoadText(IDS_PROJECT_FILE_EXISTS), MB_YESNO | MB_DEFBUTTON2 | MB_ICONQUESTION) != IDYES)
                return;
        } else if (AfxMessageBox(KvLoadText(IDS_PROJECT_FOLDER_EXISTS), MB_YESNO | MB_DEFBUTTON2 | MB_ICONQUESTION) !=
                   IDYES) {
            return;
        }
    }
    CDialog::OnOK();
}

BEGIN_MESSAGE_MAP(CNotFoundFileWorkSpaceDialog, CDialog)
    ON_BN_CLICKED(CNotFoundFileWorkSpaceDialog::IDC_EXCLUDE, OnExclude)
END_MESSAGE_MAP()

BOOL CNotFoundFileWorkSpaceDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetDlgItemText(IDC_MESSAGE, m_strMessage);
    return TRUE;
}

// The value 3 keeps this answer apart from IDOK (1) and IDCANCEL (2).
void CNotFoundFileWorkSpaceDialog::OnExclude() { EndDialog(kExclude); }

BOOL RunNewProject(CProjectBar& bar, CWnd* parent)
{
    CCreateProjectDialog dialog(0, parent);
    dialog.m_isOpen = [&bar](const CString& path) {
        const CFileInfomation* entry = bar.FindProjectEntry(path);
        // An entry marked missing does not count as open, so its path can be used for a new
        // project.
        return entry != nullptr && !entry->m_bMissing;
    };
    if (dialog.DoModal() != IDOK)
        return FALSE;
    // _wmkdir creates just the last component, which is why IsValidProjectLocation insists on an
    // existing parent.
    if (!PathIsDirectory(dialog.m_strLocation) && _wmkdir(dialog.m_strLocation) != 0) {
        AfxMessageBox(KvLoadText(IDS_PROJECT_FOLDER_FAILED), MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    CWorkspaceFields fields;
    fields.m_strName = dialog.m_strName;
    fields.m_strLocation = dialog.m_strLocation;
    fields.m_strCreator = dialog.m_strCreator;
    fields.m_strCreateDay = dialog.m_strCreateDay;
    fields.m_strRemarks = dialog.m_strRemarks;
    const CString path = NewWorkspacePath(fields);
    CString error;
    // The file has to be written before its path is added to the bar.
    if (!WriteNewWorkspaceFile(path, fields, &error)) {
        AfxMessageBox(error, MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    bar.AddToProjectBar(path, TRUE);
    // The entry is looked up again by path, and it is scrolled into view only if it has a tree
    // item.
    if (CFileInfomation* entry = bar.FindProjectEntry(path); entry && entry->m_hItem)
        bar.m_wndTree.EnsureVisible(entry->m_hItem);
    return TRUE;
}
