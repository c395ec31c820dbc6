/*
 * Fills the list in the order of m_changes, and OnOK uses the selected row as a position in that
 * same vector, so the two orders must agree. The file and the database are held by reference and
 * must outlive the dialog.
 */
#include "outside/seal/DesignChangeMarkDialog.h"

#include "outside/seal/SealDialogSupport.h"
#include "resources/ids/seal.h"

CDesignChangeMarkDialog::CDesignChangeMarkDialog(const CSgnFile& sgn, const CSealDatabase& db, CWnd* parent)
    : CDialog(IDD_SEAL_DESIGN_CHANGE_MARK, parent), m_sgn(sgn), m_db(db), m_changes(sgn.DesignChanges())
{
}

BOOL CDesignChangeMarkDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    for (size_t i : m_changes) {
        AddSealChangeRow(this, m_sgn.m_records[i]);
    }
    CString symbol;
    symbol.Format(L"%d", m_db.m_nMarkSymbol);
    SetDlgItemText(IDC_SEAL_MARK_SYMBOL, symbol);
    return TRUE;
}

void CDesignChangeMarkDialog::OnOK()
{
    const int item = static_cast<int>(SendDlgItemMessage(IDC_SEAL_LIST, LB_GETCURSEL));
    // No selection gives -1; the dialog then stays open.
    if (item < 0 || item >= static_cast<int>(m_changes.size())) {
        SealWarn(IDS_SEAL_NO_SELECTION);
        return;
    }
    m_nChange = m_sgn.m_records[m_changes[static_cast<size_t>(item)]].ChangeNumber();
    EndDialog(IDOK);
}
