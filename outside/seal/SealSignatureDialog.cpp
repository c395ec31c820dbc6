/*
 * Edits the signatures page by page on the dialog's own copy of the side file, which the caller
 * fetches with File() after OK. m_nShown names the page the rows belong to, so StorePage has to
 * run before ShowPage replaces them. The database is held by reference and must outlive the
 * dialog.
 */
#include "outside/seal/SealSignatureDialog.h"

#include "resources/ids/seal.h"

#include <algorithm>

// The range needs the five person ids to be consecutive, and OnPerson relies on the same when it
// works out the row.
BEGIN_MESSAGE_MAP(CSealSignatureDialog, CDialog)
    ON_CBN_SELCHANGE(IDC_SEAL_PAGE, OnPageChange)
    ON_CONTROL_RANGE(CBN_SELCHANGE, IDC_SEAL_PERSON1, IDC_SEAL_PERSON5, OnPerson)
END_MESSAGE_MAP()

CSealSignatureDialog::CSealSignatureDialog(const CSgnFile& sgn, const CSealDatabase& db, int pageCount, int page,
                                           CWnd* parent)
    : CDialog(IDD_SEAL_SIGNATURE, parent), m_sgn(sgn), m_db(db), m_nPageCount(pageCount), m_nPage(page)
{
}

BOOL CSealSignatureDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    // The limit counts characters but the field counts bytes: 12 full-width characters pass here
    // and need 24 bytes, so the rows check again when read.
    for (int k = 0; k < CSgnRecord::kSigners; ++k)
        SendDlgItemMessage(IDC_SEAL_DATE1 + k, EM_LIMITTEXT, CSgnRecord::kDateBytes);
    const int page = std::max(m_nPage, 1);
    // Without the drawing's page count, the pages the file already signs.
    int last = std::max(m_nPageCount, page);
    // With count 0, start page 2 and a signature on page 5, last becomes 5 and the list offers
    // pages 1 to 5.
    if (m_nPageCount <= 0)
        for (const CSgnRecord& r : m_sgn.m_records)
            if (r.IsSignature())
                last = std::max(last, r.Page());
    for (int p = 1; p <= last; ++p) {
        CString text;
        text.Format(L"%d", p);
        const int item = static_cast<int>(SendDlgItemMessage(IDC_SEAL_PAGE, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.GetString())));
        SendDlgItemMessage(IDC_SEAL_PAGE, CB_SETITEMDATA, static_cast<WPARAM>(item), p);
    }
    // Page p stands at index p - 1, because the list starts at 1 without gaps.
    SendDlgItemMessage(IDC_SEAL_PAGE, CB_SETCURSEL, static_cast<WPARAM>(page - 1));
    ShowPage(page);
    return TRUE;
}

void CSealSignatureDialog::ShowPage(int page)
{
    m_nShown = page;
    CSignerRows::Texts codes, dates;
    for (int k = 0; k < CSgnRecord::kSigners; ++k) {
        // A slot without a record keeps empty texts, which clears what the previous page showed.
        const int i = m_sgn.FindSignature(page, k);
        if (i >= 0) {
            codes[static_cast<size_t>(k)] = m_sgn.m_records[static_cast<size_t>(i)].Code();
            dates[static_cast<size_t>(k)] = m_sgn.m_records[static_cast<size_t>(i)].Date();
        }
    }
    m_rows.Show(this, m_db, codes, dates);
}

bool CSealSignatureDialog::StorePage()
{
    CSignerRows::Texts codes, dates;
    // The rows are checked as a whole before a record is touched, so a refused date leaves the
    // page unchanged.
    if (!m_rows.Read(this, codes, dates))
        return false;
    for (int k = 0; k < CSgnRecord::kSigners; ++k) {
        const CString& code = codes[static_cast<size_t>(k)];
        const int i = m_sgn.FindSignature(m_nShown, k);
        if (code.IsEmpty()) {
            // The record is marked, not erased. FindSignature passes over it, so signing the slot
            // again later appends a new record.
            if (i >= 0)
                m_sgn.m_records[static_cast<size_t>(i)].MarkDeleted();
            continue;
        }
        if (i >= 0) {
            CSgnRecord& r = m_sgn.m_records[static_cast<size_t>(i)];
            r.SetCode(code);
            r.SetDate(dates[static_cast<size_t>(k)]);
            continue;
        }
        CSgnRecord r;
        r.SetType(CSgnRecord::kSignature);
        r.SetPage(m_nShown);
        r.SetSlot(k);
        r.SetChangeNumber(0);
        r.SetCode(code);
        r.SetDate(dates[static_cast<size_t>(k)]);
        m_sgn.m_records.push_back(r);
    }
    return true;
}

void CSealSignatureDialog::OnPageChange()
{
    const int item = static_cast<int>(SendDlgItemMessage(IDC_SEAL_PAGE, CB_GETCURSEL));
    if (item < 0)
        return;
    const int page = static_cast<int>(SendDlgItemMessage(IDC_SEAL_PAGE, CB_GETITEMDATA, static_cast<WPARAM>(item)));
    if (page == m_nShown)
        return;
    // The list already shows the new page at this point, so a refusal sets it back. CB_SETCURSEL
    // sends no CBN_SELCHANGE, so this handler is not entered again.
    if (!StorePage()) {
        SendDlgItemMessage(IDC_SEAL_PAGE, CB_SETCURSEL, static_cast<WPARAM>(m_nShown - 1));
        return;
    }
    ShowPage(page);
}

void CSealSignatureDialog::OnPerson(UINT id)
{
    m_rows.OnPersonChanged(this, static_cast<int>(id) - IDC_SEAL_PERSON1);
}

void CSealSignatureDialog::OnOK()
{
    // On a refused date the dialog stays open, with the focus on that field.
    if (StorePage())
        EndDialog(IDOK);
}
