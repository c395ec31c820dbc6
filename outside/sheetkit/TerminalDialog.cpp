/*
 * Carries the list kind and the page placement between two public fields and two groups of radio
 * buttons: the caller sets the fields before the dialog opens and reads them once it has closed
 * with IDOK.
 */
#include "outside/sheetkit/TerminalDialog.h"

#include "resources/ids/sheetkit.h"

CTerminalDialog::CTerminalDialog(CWnd* parent) : CDialog(IDD_SHEETKIT_TERMINAL, parent) {}

BOOL CTerminalDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    CheckRadioButton(IDC_SHEETKIT_EXTERNAL, IDC_SHEETKIT_RELAY,
                     m_nKind == 1 ? IDC_SHEETKIT_RELAY : IDC_SHEETKIT_EXTERNAL);
    const int modes[3] = {IDC_SHEETKIT_REPLACE, IDC_SHEETKIT_AFTER, IDC_SHEETKIT_AT_END};
    // A mode outside 0 to 2 selects the first button, so the array is not read past its end.
    CheckRadioButton(IDC_SHEETKIT_REPLACE, IDC_SHEETKIT_AT_END, modes[m_nMode >= 0 && m_nMode <= 2 ? m_nMode : 0]);
    return TRUE;
}

void CTerminalDialog::OnOK()
{
    m_nKind = GetCheckedRadioButton(IDC_SHEETKIT_EXTERNAL, IDC_SHEETKIT_RELAY) == IDC_SHEETKIT_RELAY ? 1 : 0;
    switch (GetCheckedRadioButton(IDC_SHEETKIT_REPLACE, IDC_SHEETKIT_AT_END)) {
    case IDC_SHEETKIT_AFTER:
        m_nMode = 1;
        break;
    case IDC_SHEETKIT_AT_END:
        m_nMode = 2;
        break;
    default:
        m_nMode = 0;
        break;
    }
    EndDialog(IDOK);
}
