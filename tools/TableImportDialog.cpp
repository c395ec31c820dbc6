/*
 * Shows the caller's question and a check box; m_strMessage has to be set before DoModal, because
 * the base OnInitDialog moves the members into the controls.
 */
#include "tools/TableImportDialog.h"

#include "platform/afx/WinApp.h"
#include "platform/win/DataExchange.h"

CTableImportDialog::CTableImportDialog(CWnd* pParent) : CDialog(IDD, pParent) {}

void CTableImportDialog::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_FIRST_LINE_NAMES, m_bFirstLineItemNames);
    DDX_Text(pDX, IDC_MESSAGE, m_strMessage);
}

BOOL CTableImportDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    if (CWinApp* app = AfxGetApp())
        SetWindowText(app->m_pszAppName);
    return TRUE;
}
