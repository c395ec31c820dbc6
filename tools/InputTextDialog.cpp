#include "tools/InputTextDialog.h"

#include "platform/win/DataExchange.h"
#include "platform/win/WinApi.h"

namespace {

constexpr UINT IDS_DIRECTION_FIRST = 28910;  // "Left", "Right"

} // namespace

CInputTextDialog::CInputTextDialog(CWnd* pParent) : CDialog(IDD, pParent) {}

void CInputTextDialog::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_TEXT, m_strText);
    DDX_CBIndex(pDX, IDC_DIRECTION, m_nDirection);
}

BOOL CInputTextDialog::OnInitDialog()
{
    for (UINT i = 0; i < 2; ++i) {
        CString item;
        item.LoadString(IDS_DIRECTION_FIRST + i);
        SendDlgItemMessage(IDC_DIRECTION, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.GetString()));
    }
    CDialog::OnInitDialog();
    if (m_edit.SubclassDlgItem(IDC_TEXT, this) && !m_strFontName.IsEmpty())
        m_edit.SetEditFont(m_strFontName, m_nCharSet);
    if (m_bShowDirection == 0)
        for (int id : {IDC_DIRECTION_LABEL, IDC_DIRECTION})
            if (CWnd* w = GetDlgItem(id))
                w->ShowWindow(SW_HIDE);
    return TRUE;
}
