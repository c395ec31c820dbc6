#include "exchange/V40Warnings.h"

#include "platform/afx/WinApp.h"
#include "platform/win/DataExchange.h"

CV40CycleMessageViewerDialog::CV40CycleMessageViewerDialog(CWnd* pParent)
    : CDialog(IDD_V40_CYCLE_MESSAGE, pParent)
{
}

void CV40CycleMessageViewerDialog::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_DONT_SHOW, m_bDontShow);
}

CV40GroupMsgDialog::CV40GroupMsgDialog(CWnd* pParent) : CDialog(IDD_V40_GROUP_MESSAGE, pParent) {}

void CV40GroupMsgDialog::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_DONT_SHOW, m_bDontShow);
}

void CV40GroupMsgDialog::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    if (CWinApp* app = AfxGetApp())
        app->WriteProfileInt(L"ALERT", L"DISABLE_V40GROUP", m_bDontShow);
    EndDialog(IDOK);
}
