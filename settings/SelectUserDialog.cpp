/*
 * Lets the user pick a name from a combo box and returns it in m_strUserName. OnInitDialog fills
 * the list with the default user first and preselects the name the caller gave; OnOK checks the
 * choice and is the only handler here that ends the dialog. OnCancel and PreTranslateMessage block
 * the other ways out.
 */
#include "settings/SelectUserDialog.h"

#include "platform/win/ComboBox.h"
#include "platform/win/DataExchange.h"
#include "platform/win/Menu.h"
#include "platform/core/ResourceTable.h"
#include "platform/win/WinApi.h"
#include "settings/UserSet.h"

namespace {
constexpr UINT IDD_SELECT_USER = 272;
constexpr UINT IDI_SELECT_USER = 740;
constexpr int IDC_USER_NAMES = 1117;
constexpr UINT IDS_BAD_USER_NAME = 25336;
}  // namespace

CSelectUserDialog::CSelectUserDialog(CWnd* parent) : CDialog(IDD_SELECT_USER, parent) {}

void CSelectUserDialog::DoDataExchange(CDataExchange* pDX) { CDialog::DoDataExchange(pDX); }

BOOL CSelectUserDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    // GetSystemMenu(FALSE) gives this window's own copy of the menu, so greying Close affects no
    // other window.
    if (CMenu* menu = GetSystemMenu(FALSE))
        menu->EnableMenuItem(SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);
    if (HICON icon = ::LoadIcon(AfxGetResourceHandle(), MAKEINTRESOURCE(IDI_SELECT_USER)))
        SetIcon(icon, TRUE);

    auto* combo = static_cast<CComboBox*>(GetDlgItem(IDC_USER_NAMES));
    if (combo == nullptr)
        return TRUE;
    CStringArray names;
    names.Add(kDefaultUserName);
    ReadUserNames(names);
    int selection = 0;
    for (INT_PTR i = 0; i < names.GetSize(); ++i) {
        combo->AddString(names[i]);
        // Index 0 doubles as "not found yet": the first match further down wins, and an unknown
        // name leaves the default user selected.
        if (selection == 0 && names[i].CompareNoCase(m_strUserName) == 0)
            selection = static_cast<int>(i);
    }
    // An array index is used as a list index, so the combo must keep insertion order and not sort.
    combo->SetCurSel(selection);
    return TRUE;
}

void CSelectUserDialog::OnOK()
{
    auto* combo = static_cast<CComboBox*>(GetDlgItem(IDC_USER_NAMES));
    if (combo != nullptr && combo->GetCurSel() >= 0) {
        CString name;
        combo->GetLBText(combo->GetCurSel(), name);
        // A hand-edited list may hold a name that cannot name a profile.
        if (!IsValidUserName(name)) {
            AfxMessageBox(IDS_BAD_USER_NAME, MB_OK | MB_ICONEXCLAMATION);
            combo->SetFocus();
            return;
        }
        m_strUserName = name;
    }
    // Without a combo or a selection, the caller's name stays as given. EndDialog is called
    // directly, so no data exchange runs here.
    EndDialog(IDOK);
}

// The dialog must end with a user chosen; nothing cancels it.
void CSelectUserDialog::OnCancel() {}

BOOL CSelectUserDialog::PreTranslateMessage(MSG* pMsg)
{
    // Both messages are swallowed before the dialog's own key handling can turn Escape into a
    // cancel.
    if ((pMsg->message == WM_KEYDOWN || pMsg->message == WM_CHAR) &&
        (pMsg->wParam == VK_ESCAPE || pMsg->wParam == 0x1B))
        return TRUE;
    return CDialog::PreTranslateMessage(pMsg);
}
