/*
 * Shows one design change at a time in the signer rows and edits a copy of the file, which the
 * caller fetches through File(). A row number in the list is a position in m_changes, which in
 * turn holds indices into m_records. Before another change is shown or the dialog closes,
 * StoreRecord must move the rows into the record at m_nCurrent, or the edits would be lost.
 */
#include "outside/seal/DesignChangeSealDialog.h"

#include "resources/ids/seal.h"

BEGIN_MESSAGE_MAP(CDesignChangeSealDialog, CDialog)
    ON_LBN_SELCHANGE(IDC_SEAL_LIST, OnSelChange)
    ON_CONTROL_RANGE(CBN_SELCHANGE, IDC_SEAL_PERSON1, IDC_SEAL_PERSON5, OnPerson)
END_MESSAGE_MAP()

CDesignChangeSealDialog::CDesignChangeSealDialog(const CSgnFile& sgn, const CSealDatabase& db, CWnd* parent)
    : CDialog(IDD_SEAL_DESIGN_CHANGE_SEAL, parent), m_sgn(sgn), m_db(db), m_changes(m_sgn.DesignChanges())
{
}

BOOL CDesignChangeSealDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    for (int k = 0; k < CSgnRecord::kSigners; ++k)
        SendDlgItemMessage(IDC_SEAL_DATE1 + k, EM_LIMITTEXT, CSgnRecord::kDateBytes);
    for (size_t i : m_changes) {
        AddSealChangeRow(this, m_sgn.m_records[i]);
    }
    if (!m_changes.empty()) {
        SendDlgItemMessage(IDC_SEAL_LIST, LB_SETCURSEL, 0);
        ShowRecord(0);
    }
    return TRUE;
}

void CDesignChangeSealDialog::ShowRecord(int index)
{
    // index is a position in m_changes, not in m_records; StoreRecord later goes back by the same
    // path.
    m_nCurrent = index;
    const CSgnRecord& r = m_sgn.m_records[m_changes[static_cast<size_t>(index)]];
    CSignerRows::Texts codes, dates;
    for (int k = 0; k < CSgnRecord::kSigners; ++k) {
        codes[static_cast<size_t>(k)] = r.SignerCode(k);
        dates[static_cast<size_t>(k)] = r.SignerDate(k);
    }
    m_rows.Show(this, m_db, codes, dates);
}

bool CDesignChangeSealDialog::StoreRecord()
{
    // Still -1 when the drawing has no design changes: there is nothing to store, and OK may close
    // the dialog.
    if (m_nCurrent < 0)
        return true;
    CSignerRows::Texts codes, dates;
    // Read fills local texts first, so a refusal leaves the record untouched.
    if (!m_rows.Read(this, codes, dates))
        return false;
    CSgnRecord& r = m_sgn.m_records[m_changes[static_cast<size_t>(m_nCurrent)]];
    for (int k = 0; k < CSgnRecord::kSigners; ++k) {
        r.SetSignerCode(k, codes[static_cast<size_t>(k)]);
        r.SetSignerDate(k, dates[static_cast<size_t>(k)]);
    }
    return true;
}

void CDesignChangeSealDialog::OnSelChange()
{
    const int item = static_cast<int>(SendDlgItemMessage(IDC_SEAL_LIST, LB_GETCURSEL));
    // Choosing the shown row again must not reload it, as that would overwrite unsaved edits with
    // the stored values.
    if (item == m_nCurrent || item < 0 || item >= static_cast<int>(m_changes.size()))
        return;
    if (!StoreRecord()) {
        // The rows of the change shown stay until their date is mended.
        SendDlgItemMessage(IDC_SEAL_LIST, LB_SETCURSEL, static_cast<WPARAM>(m_nCurrent));
        return;
    }
    ShowRecord(item);
}

void CDesignChangeSealDialog::OnPerson(UINT id)
{
    // Turns the control id into a row from 0 to 4; this needs the five person ids to be
    // consecutive.
    m_rows.OnPersonChanged(this, static_cast<int>(id) - IDC_SEAL_PERSON1);
}

void CDesignChangeSealDialog::OnOK()
{
    // A refused row keeps the dialog open.
    if (StoreRecord())
        EndDialog(IDOK);
}
