/*
 * Builds one text row for each design change when the dialog opens, and has no handlers of its own
 * after that. The mark counts are matched to the changes by position, so the caller must supply
 * them in the order of DesignChanges().
 */
#include "outside/seal/SealChangeListDialog.h"

#include "platform/core/LibraryText.h"
#include "resources/ids/seal.h"

CSealChangeListDialog::CSealChangeListDialog(const CSgnFile& sgn, const CSealDatabase& db,
                                             const std::vector<int>& counts, CWnd* parent)
    : CDialog(IDD_SEAL_CHANGE_LIST, parent), m_sgn(sgn), m_db(db), m_counts(counts)
{
}

BOOL CSealChangeListDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    size_t n = 0;
    for (size_t i : m_sgn.DesignChanges()) {
        const CSgnRecord& r = m_sgn.m_records[i];
        // The changer by name where the database knows the code.
        CString changer = m_db.NameOf(r.Code());
        if (changer.IsEmpty())
            changer = r.Code();
        const CString date = r.Date(), description = r.Description();
        // n counts design changes, whereas i is the record index: if the changes are records 2 and
        // 5, they take counts 0 and 1. A change beyond the end of the counts shows 0.
        const int count = n < m_counts.size() ? m_counts[n] : 0;
        ++n;
        const CString row = KvLibraryFormat(L"Seal", IDS_SEAL_LIST_ROW, r.ChangeNumber(), r.Page(), count,
                                            static_cast<const wchar_t*>(date), static_cast<const wchar_t*>(changer),
                                            static_cast<const wchar_t*>(description));
        SendDlgItemMessage(IDC_SEAL_LIST, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(row.GetString()));
    }
    return TRUE;
}
