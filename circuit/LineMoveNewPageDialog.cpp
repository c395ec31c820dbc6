/*
 * Asks a Yes/No question before a line move and hands back the check box state through a
 * reference, which stays as it was unless the answer is Yes.
 */
#include "circuit/LineMoveNewPageDialog.h"

#include "platform/afx/WinApp.h"
#include "platform/win/DataExchange.h"
#include "platform/win/WinApi.h"

BEGIN_MESSAGE_MAP(CLineMoveNewPageDialog, CDialog)
    ON_BN_CLICKED(IDYES, OnYes)
    ON_BN_CLICKED(IDNO, OnNo)
END_MESSAGE_MAP()

CLineMoveNewPageDialog::CLineMoveNewPageDialog(CWnd* parent) : CDialog(IDD, parent) {}

void CLineMoveNewPageDialog::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_DONT_SHOW, m_bDontShow);
}

void CLineMoveNewPageDialog::OnYes()
{
    // EndDialog skips the usual OK handling, so the check box must be copied into m_bDontShow
    // here, while the window still exists.
    UpdateData(TRUE);
    EndDialog(IDYES);
}

void CLineMoveNewPageDialog::OnNo()
{
    EndDialog(IDNO);
}

BOOL KvConfirmLineMoveToNewPage(BOOL& dontShowAgain)
{
    CLineMoveNewPageDialog dialog(AfxGetMainWnd());
    if (dialog.DoModal() != IDYES)
        return FALSE;
    dontShowAgain = dialog.m_bDontShow != 0 ? TRUE : FALSE;
    return TRUE;
}
