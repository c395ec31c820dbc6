#include "document/EmptyDataAreaDialog.h"

#include "common/AppShell.h"
#include "platform/core/system/AppProfile.h"
#include "platform/win/DataExchange.h"

namespace {
constexpr int IDC_NOT_DISPLAY = 1810;
constexpr int IDC_OPTIMIZE = 2121;
constexpr int IDC_PATH = 1142;
} // namespace

CEmptyDataAreaDialog::CEmptyDataAreaDialog(CWnd* pParent) : CDialog(IDD_EMPTY_DATAAREA, pParent) {}

CEmptyDataAreaDialog::~CEmptyDataAreaDialog() = default;

void CEmptyDataAreaDialog::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_NOT_DISPLAY, m_bNotDisplay);
    DDX_Check(pDX, IDC_OPTIMIZE, m_bOptimize);
    DDX_Text(pDX, IDC_PATH, m_strPath);
}

BOOL CEmptyDataAreaDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_PathStatic.SubclassDlgItem(IDC_PATH, this);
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
