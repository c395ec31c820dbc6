/*
 * Wraps CFileDialog, fixing its last two constructor arguments at 0 and TRUE and labelling the OK
 * button when shown.
 */
#include "controls/OriginalFileDialog.h"

IMPLEMENT_DYNAMIC(COriginalFileDialog, CFileDialog)

COriginalFileDialog::COriginalFileDialog(BOOL bOpenFileDialog, LPCTSTR lpszDefExt, LPCTSTR lpszFileName,
                                         DWORD dwFlags, LPCTSTR lpszFilter, CWnd* pParentWnd)
    : CFileDialog(bOpenFileDialog, lpszDefExt, lpszFileName, dwFlags, lpszFilter, pParentWnd, 0, TRUE)
{
}

COriginalFileDialog::~COriginalFileDialog() = default;

BOOL COriginalFileDialog::OnInitDialog()
{
    CFileDialog::OnInitDialog();
    return TRUE;
}

INT_PTR COriginalFileDialog::DoModal()
{
    // The caption goes in first, because the base DoModal returns only once the dialog has closed.
    if (!m_strCaption.IsEmpty())
        SetControlText(IDOK, m_strCaption);
    return CFileDialog::DoModal();
}
