/*
 * Asks for a base name: DoDataExchange moves the text between the control and m_strBaseName, and
 * OnOK closes only after that exchange succeeds.
 */
#include "document/InputBaseNameDialog.h"

#include "platform/win/DataExchange.h"
#include "platform/win/WinApi.h"
#include "resources/ids/document.h"


CInputBaseNameDialog::CInputBaseNameDialog(CWnd* pParent) : CDialog(IDD_INPUT_BASE_NAME, pParent) {}

CInputBaseNameDialog::~CInputBaseNameDialog() = default;

void CInputBaseNameDialog::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_BASE_NAME, m_strBaseName);
    DDV_MaxChars(pDX, m_strBaseName, kMaxLength);
}

BOOL CInputBaseNameDialog::OnInitDialog()
{
    MessageBeep(0xFFFFFFFF);
    CDialog::OnInitDialog();
    // Stops typing at the limit, while DDV_MaxChars checks only during the exchange.
    SendDlgItemMessage(IDC_BASE_NAME, EM_LIMITTEXT, kMaxLength);
    return TRUE;
}

void CInputBaseNameDialog::OnOK()
{
    if (!UpdateData(TRUE)) {
        return;
    }
    // Answering No keeps the dialog open.
    if (m_strBaseName.IsEmpty() && AfxMessageBox(IDS_EMPTY_BASE_NAME, MB_YESNO | MB_ICONQUESTION) != IDYES) {
        return;
    }
    EndDialog(IDOK);
}
