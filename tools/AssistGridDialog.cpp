/*
 * Moves two pitches and a type index between the controls and the members, and lets OK end the
 * dialog only with a pair of pitches that suits the type. OnOK checks the members, so
 * UpdateData(TRUE) has to fill them first.
 */
#include "tools/AssistGridDialog.h"

#include "platform/win/DataExchange.h"
#include "platform/win/WinApi.h"
#include "tools/ArcToolSupport.h"

namespace {
constexpr UINT kGridTypeNames[2] = {24170, 24171};
}

CAssistGridDialog::CAssistGridDialog(CWnd* pParent) : CDialog(IDD, pParent) {}

void CAssistGridDialog::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_X_PITCH, m_dXPitch);
    DDX_Text(pDX, IDC_Y_PITCH, m_dYPitch);
    DDX_CBIndex(pDX, IDC_GRID_TYPE, m_nType);
}

BOOL CAssistGridDialog::OnInitDialog()
{
    // The type list is filled before the values go to the controls.
    for (UINT id : kGridTypeNames) {
        CString name;
        name.LoadString(id);
        SendDlgItemMessage(IDC_GRID_TYPE, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(static_cast<const wchar_t*>(name)));
    }
    CDialog::OnInitDialog();
    // The pitches take plain digits.
    for (int id : {IDC_X_PITCH, IDC_Y_PITCH}) {
        if (CWnd* edit = GetDlgItem(id)) {
            ::ImmAssociateContext(edit->GetSafeHwnd(), nullptr);
        }
    }
    return TRUE;
}

void CAssistGridDialog::OnOK()
{
    if (!UpdateData(TRUE)) {
        return;
    }
    if (m_dXPitch < 0.0 || m_dYPitch < 0.0) {
        kvtools::ToolBeep();
        return;
    }
    // With 5 and 0 typed, the second pitch becomes 5 and gets the focus while the dialog stays
    // open; the next OK ends it. 0 and 5 is not completed this way.
    if (m_dXPitch > 0.0 && m_dYPitch == 0.0) {
        // Square by default: the user confirms the copied pitch.
        m_dYPitch = m_dXPitch;
        UpdateData(FALSE);
        if (CWnd* y = GetDlgItem(IDC_Y_PITCH)) {
            GotoDlgCtrl(y);
        }
        return;
    }
    // Dots need both pitches, lines only one: 0 and 5 passes as lines but beeps as dots.
    const bool fits = m_nType == TypeDot ? (m_dXPitch != 0.0 && m_dYPitch != 0.0)
                                         : (m_dXPitch != 0.0 || m_dYPitch != 0.0);
    if (!fits) {
        kvtools::ToolBeep();
        return;
    }
    EndDialog(IDOK);
}
