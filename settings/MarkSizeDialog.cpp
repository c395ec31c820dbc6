/*
 * Edits one mark size through a number box and its spin, and shares the set-up of these controls
 * with the batch dialog.
 */
#include "settings/MarkSizeDialog.h"

#include "platform/win/DataExchange.h"
#include "platform/win/WinApi.h"

void SetUpMarkSizeBox(CWnd* dialog, CSpinButtonCtrl& spin)
{
    if (CWnd* box = dialog->GetDlgItem(IDC_MARK_SIZE))
        ImmAssociateContext(box->m_hWnd, nullptr);
    if (spin.m_hWnd != nullptr)
        spin.SetRange(kMarkSizeMin, kMarkSizeMax);
}

CMarkSizeDialog::CMarkSizeDialog(CWnd* pParent) : CDialog(IDD, pParent) {}

CMarkSizeDialog::~CMarkSizeDialog() = default;

void CMarkSizeDialog::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_MARK_SIZE_SPIN, m_spin);
    DDX_Text(pDX, IDC_MARK_SIZE, m_nSize);
    DDV_MinMaxInt(pDX, m_nSize, kMarkSizeMin, kMarkSizeMax);
}

BOOL CMarkSizeDialog::OnInitDialog()
{
    // The base call runs the first data exchange, which attaches m_spin. Before it the spin has no
    // window, and the set-up would skip the range.
    CDialog::OnInitDialog();
    SetUpMarkSizeBox(this, m_spin);
    return TRUE;
}
