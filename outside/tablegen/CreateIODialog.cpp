/*
 * Asks which addresses to list and where the pages go. The caller sets m_nTable and m_nMode before
 * DoModal, OnInitDialog checks the matching buttons, and OnOK writes the choice back, so a cancel
 * leaves both unchanged.
 */
#include "outside/tablegen/CreateIODialog.h"

#include "resources/ids/tablegen.h"

CCreateIODialog::CCreateIODialog(CWnd* parent) : CDialog(IDD_TABLEGEN_CREATE, parent) {}

BOOL CCreateIODialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    const int tables[3] = {IDC_TABLEGEN_BOTH, IDC_TABLEGEN_INPUTS, IDC_TABLEGEN_OUTPUTS};
    // A value outside 0 to 2 falls back to both tables, which keeps the index inside the array;
    // the mode below falls back to 1.
    CheckRadioButton(IDC_TABLEGEN_BOTH, IDC_TABLEGEN_OUTPUTS, tables[m_nTable >= 0 && m_nTable <= 2 ? m_nTable : 0]);
    const int modes[3] = {IDC_TABLEGEN_REPLACE, IDC_TABLEGEN_AFTER, IDC_TABLEGEN_AT_END};
    CheckRadioButton(IDC_TABLEGEN_REPLACE, IDC_TABLEGEN_AT_END, modes[m_nMode >= 0 && m_nMode <= 2 ? m_nMode : 1]);
    return TRUE;
}

void CCreateIODialog::OnOK()
{
    switch (GetCheckedRadioButton(IDC_TABLEGEN_BOTH, IDC_TABLEGEN_OUTPUTS)) {
    case IDC_TABLEGEN_INPUTS:
        m_nTable = 1;
        break;
    case IDC_TABLEGEN_OUTPUTS:
        m_nTable = 2;
        break;
    default:
        m_nTable = 0;
        break;
    }
    switch (GetCheckedRadioButton(IDC_TABLEGEN_REPLACE, IDC_TABLEGEN_AT_END)) {
    case IDC_TABLEGEN_REPLACE:
        m_nMode = 0;
        break;
    case IDC_TABLEGEN_AT_END:
        m_nMode = 2;
        break;
    default:
        m_nMode = 1;
        break;
    }
    EndDialog(IDOK);
}
