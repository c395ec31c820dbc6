/*
 * Lets the user pick what kind of file to create and shows a description that follows the selected
 * radio button. The start value comes from the profile, is corrected for permission and range, and
 * only then reaches the controls. Clicks read the selection back and refresh the text; OK leaves
 * the choice in m_nTarget for the caller.
 */
#include "document/FileNewDialog.h"

#include "common/AppShell.h"
#include "document/DocumentAppState.h"
#include "platform/afx/WinApp.h"
#include "platform/core/system/AppProfile.h"
#include "platform/win/DataExchange.h"
#include "platform/win/WinApi.h"
#include "resources/ids/document.h"

namespace {
constexpr DWORD kHelpContext = 57600 + 0x10000;
// Indexed by m_nTarget, so the order must match the radio buttons from project to signature
// symbol.
constexpr UINT kDescriptions[] = {24356, 24357, 24358, 24359, 24912};
} // namespace

BEGIN_MESSAGE_MAP(CFileNewDialog, CDialog)
    ON_BN_CLICKED(IDC_TARGET_PROJECT, OnTargetClicked)
    ON_BN_CLICKED(IDC_TARGET_DRAWING, OnTargetClicked)
    ON_BN_CLICKED(IDC_TARGET_SYMBOL, OnTargetClicked)
    ON_BN_CLICKED(IDC_TARGET_FORMAT, OnTargetClicked)
    ON_BN_CLICKED(IDC_TARGET_SIGN, OnTargetClicked)
    ON_BN_DOUBLECLICKED(IDC_TARGET_PROJECT, OnProjectDoubleClicked)
    ON_BN_CLICKED(IDC_DOC_HELP_BUTTON, OnHelp)
END_MESSAGE_MAP()

CFileNewDialog::CFileNewDialog(CWnd* pParent) : CDialog(IDD_FILE_NEW, pParent) {}

CFileNewDialog::~CFileNewDialog() = default;

void CFileNewDialog::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Radio(pDX, IDC_TARGET_PROJECT, m_nTarget);
    DDX_Text(pDX, IDC_NEW_DESCRIPTION, m_strDescription);
}

BOOL CFileNewDialog::OnInitDialog()
{
    m_nTarget = static_cast<int>(KvAppShell().GetProfile().GetProfileInt(L"PARAMS", L"CREATE_TARGET", 0));
    if (TheDocumentAppState().libraryEditPermission == 0) {
        // Library targets fall back to a drawing when editing is not permitted: a stored 3 becomes
        // 1, while 0 and 1 stay.
        if (m_nTarget >= 2 && m_nTarget <= 4) {
            m_nTarget = 1;
        }
    }
    // Catches a damaged profile value whatever the permission: 7 or -2 becomes 1.
    if (m_nTarget < 0 || m_nTarget > 4) {
        m_nTarget = 1;
    }
    // The base call transfers m_nTarget to the radio buttons, so the corrections above must come
    // before it. The buttons are disabled after it, once they exist.
    CDialog::OnInitDialog();
    if (TheDocumentAppState().libraryEditPermission == 0) {
        for (int id : {IDC_TARGET_SYMBOL, IDC_TARGET_FORMAT, IDC_TARGET_SIGN}) {
            if (CWnd* radio = GetDlgItem(id)) {
                radio->EnableWindow(FALSE);
            }
        }
    }
    ShowDescription();
    return TRUE;
}

void CFileNewDialog::ShowDescription()
{
    // The range test also covers -1, which the radio exchange gives when no button is selected.
    const UINT id = (m_nTarget >= 0 && m_nTarget <= 4) ? kDescriptions[m_nTarget] : 24357;
    m_strDescription.LoadString(id);
    SetDlgItemText(IDC_NEW_DESCRIPTION, m_strDescription);
}

void CFileNewDialog::OnTargetClicked()
{
    // Brings m_nTarget up to date first; ShowDescription works from the member, not from the
    // buttons.
    UpdateData(TRUE);
    ShowDescription();
}

void CFileNewDialog::OnProjectDoubleClicked() { OnOK(); }

void CFileNewDialog::OnOK()
{
    if (!UpdateData(TRUE)) {
        return;
    }
    // Library targets leave the stored value alone: after a drawing and then a format, the dialog
    // next starts at drawing.
    if (m_nTarget == 0 || m_nTarget == 1) {
        KvAppShell().GetProfile().WriteProfileInt(L"PARAMS", L"CREATE_TARGET", m_nTarget);
    }
    EndDialog(IDOK);
}

void CFileNewDialog::OnHelp()
{
    if (CWinApp* app = AfxGetApp()) {
        app->WinHelp(kHelpContext);
    }
}
