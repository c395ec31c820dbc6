/*
 * Runs the warning about a drawing's data area: the path and two checks pass through data
 * exchange, and OK stores the choice to silence the warning. The optimise choice is only left in
 * m_bOptimize for the caller to act on.
 */
#include "document/EmptyDataAreaDialog.h"

#include "common/AppShell.h"
#include "platform/core/system/AppProfile.h"
#include "platform/win/DataExchange.h"
#include "resources/ids/document.h"

CEmptyDataAreaDialog::CEmptyDataAreaDialog(CWnd* pParent) : CDialog(IDD_EMPTY_DATAAREA, pParent) {}

CEmptyDataAreaDialog::~CEmptyDataAreaDialog() = default;

void CEmptyDataAreaDialog::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_EMPTY_AREA_NOT_DISPLAY, m_bNotDisplay);
    DDX_Check(pDX, IDC_EMPTY_AREA_OPTIMIZE, m_bOptimize);
    DDX_Text(pDX, IDC_EMPTY_AREA_PATH, m_strPath);
}

BOOL CEmptyDataAreaDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    // The base call must come first, because the control has to exist before it can be subclassed.
    // The text is then set again through the path-aware control.
    m_PathStatic.SubclassDlgItem(IDC_EMPTY_AREA_PATH, this);
    m_PathStatic.SetPath(TRUE);
    m_PathStatic.SetWindowText(m_strPath);
    return TRUE;
}

void CEmptyDataAreaDialog::OnOK()
{
    if (!UpdateData(TRUE)) {
        return;
    }
    KvAppShell().GetProfile().WriteProfileInt(L"ALERT", L"DISABLE_DATAAREA", m_bNotDisplay ? 1 : 0);
    EndDialog(IDOK);
}
