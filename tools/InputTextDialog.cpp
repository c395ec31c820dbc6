/*
 * Asks for a text and, when the caller sets m_bShowDirection, for a left or right direction. The
 * caller fills the members before running the dialog and reads them afterwards.
 */
#include "tools/InputTextDialog.h"

#include "controls/DialogItems.h"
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
    // The strings must be in the combo box before the base call, whose data exchange selects the
    // entry for m_nDirection.
    KvFillComboWithStrings(this, IDC_DIRECTION, IDS_DIRECTION_FIRST, 2);
    CDialog::OnInitDialog();
    if (m_edit.SubclassDlgItem(IDC_TEXT, this) && !m_strFontName.IsEmpty())
        m_edit.SetEditFont(m_strFontName, m_nCharSet);
    if (m_bShowDirection == 0)
        for (int id : {IDC_DIRECTION_LABEL, IDC_DIRECTION})
            if (CWnd* w = GetDlgItem(id))
                w->ShowWindow(SW_HIDE);
    return TRUE;
}
