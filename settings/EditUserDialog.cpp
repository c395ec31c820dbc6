/*
 * Edits the user names kept in the file that GetUserSetIniPath gives and chooses the user for the
 * next start. OnInitDialog lists the names behind a fixed first entry, kDefaultUserName, so the
 * stored names start at index 1. Edits stay in the list box until OnOK has checked the names and
 * confirmed a change of user; only then is the file rewritten. Copying settings to another user
 * does not wait for OK: OnCopy calls the application's service directly.
 */
#include "settings/EditUserDialog.h"

#include "controls/DialogItems.h"
#include "platform/core/files/PrivateProfile.h"
#include "platform/win/Button.h"
#include "platform/win/DataExchange.h"
#include "platform/win/Help.h"
#include "platform/core/ResourceTable.h"
#include "platform/win/WinApi.h"
#include "settings/SettingsHost.h"
#include "settings/UserSet.h"

namespace {
constexpr UINT IDD_EDIT_USER = 271;
constexpr UINT IDI_EDIT_USER = 273;
constexpr int IDC_USER_LIST = 1113;
constexpr int IDC_CURRENT_USER = 1114;
constexpr int IDC_USER_LIST_BAR = 1115;
constexpr int IDC_RUN_AUTOMATIC = 1116;
constexpr int IDC_RUN_SELECT = 1117;
constexpr int IDC_USER_HELP = 1388;
constexpr int IDC_USER_COPY = 2197;
constexpr UINT IDS_RESTART_FOR_USER = 24281;
constexpr UINT IDS_COPY_TO_USER = 25322;
constexpr UINT IDS_BAD_USER_NAME = 25336;
constexpr DWORD kHelpContext = 0x10000 + 33046;
// The longest name the file gives back.
constexpr int kNameLimit = 254;
}  // namespace

BEGIN_MESSAGE_MAP(CEditUserDialog, CDialog)
    ON_COMMAND(CListBoxEx::kChangedCommand, OnListChanged)
    ON_LBN_SELCHANGE(IDC_USER_LIST, OnSelChange)
    ON_BN_CLICKED(IDC_USER_COPY, OnCopy)
    ON_BN_CLICKED(IDC_USER_HELP, OnHelp)
END_MESSAGE_MAP()

CEditUserDialog::CEditUserDialog(CWnd* parent) : CDialog(IDD_EDIT_USER, parent) {}

void CEditUserDialog::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_USER_LIST, m_list);
    DDX_Control(pDX, IDC_USER_LIST_BAR, m_buddy);
    DDX_Text(pDX, IDC_CURRENT_USER, m_strCurrentUser);
    DDX_Radio(pDX, IDC_RUN_AUTOMATIC, m_nStartOption);
}

BOOL CEditUserDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    if (HICON icon = ::LoadIcon(AfxGetResourceHandle(), MAKEINTRESOURCE(IDI_EDIT_USER)))
        SetIcon(icon, TRUE);

    m_list.ResetContent();
    m_list.AddString(kDefaultUserName);
    CStringArray names;
    ReadUserNames(names);
    for (INT_PTR i = 0; i < names.GetSize(); ++i)
        m_list.AddString(names[i]);
    m_list.SetEditTextLimit(kNameLimit);

    m_nStartOption = ReadUserStartOption();
    // Only two radio buttons exist, so any other number in the file is treated as 0, the automatic
    // start.
    if (m_nStartOption != 0 && m_nStartOption != 1)
        m_nStartOption = 0;

    m_buddy.SetListbox(&m_list);
    for (int i = 0; i < m_list.GetCount(); ++i) {
        CString text;
        m_list.GetText(i, text);
        if (text.CompareNoCase(m_strCurrentUser) == 0) {
            m_list.SetCurSel(i);
            break;
        }
    }
    // Posted, so OnListChanged runs after the UpdateData(FALSE) below. Run earlier, its
    // UpdateData(TRUE) would read the radio buttons before they show the stored option and
    // overwrite m_nStartOption.
    PostMessage(WM_COMMAND, CListBoxEx::kChangedCommand, 0);
    UpdateData(FALSE);
    return TRUE;
}

// With only the default entry left there is no one to choose between, so the option to ask is
// greyed and reset to 0. Reading the controls first keeps the user's radio choice when more
// entries exist.
void CEditUserDialog::OnListChanged()
{
    UpdateData(TRUE);
    CWnd* select = GetDlgItem(IDC_RUN_SELECT);
    if (m_list.GetCount() == 1) {
        if (select != nullptr)
            select->EnableWindow(FALSE);
        m_nStartOption = 0;
        UpdateData(FALSE);
    } else if (select != nullptr) {
        select->EnableWindow(TRUE);
    }
    UpdateCopyButton();
}

void CEditUserDialog::OnSelChange() { UpdateCopyButton(); }

// The comparison ignores case. name is filled for any selected entry, even when the result is
// FALSE, so callers use it only after TRUE.
BOOL CEditUserDialog::SelectedOtherUser(CString& name) const
{
    const int selection = m_list.GetCurSel();
    if (selection < 0)
        return FALSE;
    m_list.GetText(selection, name);
    return name.CompareNoCase(m_strCurrentUser) != 0;
}

void CEditUserDialog::UpdateCopyButton()
{
    CString name;
    KvEnableDlgItem(this, IDC_USER_COPY, SelectedOtherUser(name));
}

void CEditUserDialog::OnCopy()
{
    CString name;
    if (!SelectedOtherUser(name))
        return;
    // The list may hold a name just typed that OnOK has not checked yet.
    if (!IsValidUserName(name)) {
        AfxMessageBox(IDS_BAD_USER_NAME, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    CString question;
    question.Format(IDS_COPY_TO_USER, static_cast<const wchar_t*>(m_strCurrentUser),
                    static_cast<const wchar_t*>(name));
    if (AfxMessageBox(question, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    // If the service is not set, nothing is copied.
    if (const auto& copy = GetSettingsAppServices().copySettingsToUser)
        copy(name);
}

void CEditUserDialog::OnHelp() { ::WinHelp(m_hWnd, GetSettingsHelpFile(), HELP_CONTEXT, kHelpContext); }

void CEditUserDialog::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    // Every name becomes part of a settings profile's name: refuse the ones
    // that would split it before anything is asked or written.
    for (int i = 1; i < m_list.GetCount(); ++i) {
        CString text;
        m_list.GetText(i, text);
        if (!IsValidUserName(text)) {
            AfxMessageBox(IDS_BAD_USER_NAME, MB_OK | MB_ICONEXCLAMATION);
            // Selects the refused name, so the user sees which one to correct; the dialog stays
            // open.
            m_list.SetCurSel(i);
            UpdateCopyButton();
            m_list.SetFocus();
            return;
        }
    }
    CString name;
    if (SelectedOtherUser(name)) {
        CString question;
        question.Format(IDS_RESTART_FOR_USER, static_cast<const wchar_t*>(m_strCurrentUser),
                        static_cast<const wchar_t*>(name));
        if (AfxMessageBox(question, MB_YESNO | MB_ICONQUESTION) != IDYES)
            return;
        // Changed only after a Yes. A No returns above, leaving the dialog open and the file
        // unwritten.
        m_strCurrentUser = name;
    }

    const CString path = GetUserSetIniPath();
    CString option;
    option.Format(L"%d", m_nStartOption);
    WritePrivateProfileString(L"OPTION", L"RUN", option, path);
    WritePrivateProfileString(L"CURRENT USER", L"NAME", m_strCurrentUser, path);
    // Null key and value delete the whole section, so no old entry outlives a shorter list. If
    // three names shrink to two, NAME_1 and NAME_2 are written again and NAME_3 is gone.
    WritePrivateProfileString(L"USER", nullptr, nullptr, path);
    for (int i = 1; i < m_list.GetCount(); ++i) {
        CString key;
        key.Format(L"NAME_%d", i);
        CString text;
        m_list.GetText(i, text);
        WritePrivateProfileString(L"USER", key, text, path);
    }
    EndDialog(IDOK);
}
