/*
 * Works on its own copy of the signature file, m_sgn: add, change and delete alter that copy in
 * memory, and the caller takes it through File() once the dialog ends with OK. Each list row
 * carries, as item data, the index of its record in m_records, which is how a selection finds its
 * record again. Those indices hold because records are appended, replaced in place or marked
 * deleted, but not erased. OnAdd and OnChange both pass through ReadFields, and every edit ends
 * with FillList rebuilding the rows.
 */
#include "outside/seal/DesignChangeDialog.h"

#include "resources/ids/seal.h"

#include <algorithm>
#include <cwchar>

namespace {

// A whole text of digits as a number from 1 to max; 0 otherwise.
int NumberIn(const CString& text, int max)
{
    // The limit of six digits keeps the value at 999999 or less, so wcstol cannot overflow. Signs,
    // points and inner blanks fail the digit test; with max 65535, "0012" gives 12 while "65536"
    // and "0" give 0.
    CString t = text;
    t.Trim();
    if (t.IsEmpty() || t.GetLength() > 6 || t.str().find_first_not_of(L"0123456789") != std::wstring::npos)
        return 0;
    const int v = static_cast<int>(std::wcstol(t.GetString(), nullptr, 10));
    return v >= 1 && v <= max ? v : 0;
}

}  // namespace

BEGIN_MESSAGE_MAP(CDesignChangeDialog, CDialog)
    ON_BN_CLICKED(IDC_SEAL_ADD, OnAdd)
    ON_BN_CLICKED(IDC_SEAL_CHANGE, OnChange)
    ON_BN_CLICKED(IDC_SEAL_DELETE, OnDelete)
    ON_LBN_SELCHANGE(IDC_SEAL_LIST, OnSelChange)
END_MESSAGE_MAP()

CDesignChangeDialog::CDesignChangeDialog(const CSgnFile& sgn, const CSealDatabase& db, int pageCount, int page,
                                         CWnd* parent)
    : CDialog(IDD_SEAL_DESIGN_CHANGE, parent), m_sgn(sgn), m_db(db), m_nPageCount(pageCount), m_nPage(page)
{
}

int CDesignChangeDialog::NextChangeNumber() const
{
    // One above the highest number on any page, so gaps are not filled: 1, 2 and 5 give 6, and an
    // empty list gives 1. The cap keeps the proposal within the range ReadFields accepts.
    int highest = 0;
    for (size_t i : m_sgn.DesignChanges())
        highest = std::max(highest, m_sgn.m_records[i].ChangeNumber());
    return std::min(highest + 1, 65535);
}

BOOL CDesignChangeDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    // These limits count characters, while the record's fields are bounded in bytes; ReadFields
    // therefore checks date and description again.
    SendDlgItemMessage(IDC_SEAL_DATE, EM_LIMITTEXT, CSgnRecord::kDateBytes);
    SendDlgItemMessage(IDC_SEAL_DESCRIPTION, EM_LIMITTEXT, CSgnRecord::kDescriptionBytes);
    SendDlgItemMessage(IDC_SEAL_PAGE, EM_LIMITTEXT, 5);
    SendDlgItemMessage(IDC_SEAL_CHANGE_NO, EM_LIMITTEXT, 5);
    CString text;
    // A current page below 1 is shown as page 1, the lowest that ReadFields takes.
    text.Format(L"%d", std::max(m_nPage, 1));
    SetDlgItemText(IDC_SEAL_PAGE, text);
    text.Format(L"%d", NextChangeNumber());
    SetDlgItemText(IDC_SEAL_CHANGE_NO, text);
    SetDlgItemText(IDC_SEAL_DATE, SealToday());
    m_changer.Fill(this, IDC_SEAL_CHANGER, m_db, CString());
    FillList(-1);
    return TRUE;
}

void CDesignChangeDialog::FillList(int selectRecord)
{
    // Rows are tied to records by item data, not by position, so the row number reported by
    // AddSealChangeRow is the one to use here.
    SendDlgItemMessage(IDC_SEAL_LIST, LB_RESETCONTENT);
    int select = -1;
    for (size_t i : m_sgn.DesignChanges()) {
        const int item = AddSealChangeRow(this, m_sgn.m_records[i]);
        SendDlgItemMessage(IDC_SEAL_LIST, LB_SETITEMDATA, static_cast<WPARAM>(item), static_cast<LPARAM>(i));
        if (static_cast<int>(i) == selectRecord)
            select = item;
    }
    // With -1, or a record that is not listed, this clears the selection. LB_SETCURSEL sends no
    // LBN_SELCHANGE, so the fields keep what they show.
    SendDlgItemMessage(IDC_SEAL_LIST, LB_SETCURSEL, static_cast<WPARAM>(select));
}

int CDesignChangeDialog::SelectedRecord() const
{
    // LB_GETCURSEL gives LB_ERR (-1) when nothing is selected; callers test for a negative result
    // before indexing m_records.
    const int item = static_cast<int>(SendDlgItemMessage(IDC_SEAL_LIST, LB_GETCURSEL));
    if (item < 0)
        return -1;
    return static_cast<int>(SendDlgItemMessage(IDC_SEAL_LIST, LB_GETITEMDATA, static_cast<WPARAM>(item)));
}

bool CDesignChangeDialog::ReadFields(CSgnRecord& record, int except)
{
    // Checks every field before the first setter runs, so a refused entry leaves record as it was.
    // except is the index of the record being changed, or -1 when adding.
    CString pageText, numberText, date, description;
    GetDlgItemText(IDC_SEAL_PAGE, pageText);
    GetDlgItemText(IDC_SEAL_CHANGE_NO, numberText);
    GetDlgItemText(IDC_SEAL_DATE, date);
    GetDlgItemText(IDC_SEAL_DESCRIPTION, description);
    date.Trim();
    // Without a page count the only bound is 65535.
    const int maxPage = m_nPageCount > 0 ? m_nPageCount : 65535;
    const int page = NumberIn(pageText, maxPage);
    if (page == 0) {
        SealWarn(IDS_SEAL_BAD_PAGE, maxPage);
        GotoDlgCtrl(GetDlgItem(IDC_SEAL_PAGE));
        return false;
    }
    const int number = NumberIn(numberText, 65535);
    if (number == 0) {
        SealWarn(IDS_SEAL_BAD_CHANGE);
        GotoDlgCtrl(GetDlgItem(IDC_SEAL_CHANGE_NO));
        return false;
    }
    if (!CSgnRecord::Fits(date, CSgnRecord::kDateBytes)) {
        SealWarn(IDS_SEAL_BAD_DATE);
        GotoDlgCtrl(GetDlgItem(IDC_SEAL_DATE));
        return false;
    }
    if (!CSgnRecord::DescriptionFits(description)) {
        SealWarn(IDS_SEAL_BAD_DESCRIPTION);
        GotoDlgCtrl(GetDlgItem(IDC_SEAL_DESCRIPTION));
        return false;
    }
    // Page and number together must be unique: change 3 may exist on page 1 and on page 2, but not
    // twice on page 1. Skipping except lets a record keep its own pair when only its date or text
    // changes.
    for (size_t i : m_sgn.DesignChanges()) {
        const CSgnRecord& r = m_sgn.m_records[i];
        if (static_cast<int>(i) != except && r.Page() == page && r.ChangeNumber() == number) {
            SealWarn(IDS_SEAL_DUPLICATE_CHANGE, page, number);
            return false;
        }
    }
    record.SetType(CSgnRecord::kDesignChange);
    record.SetPage(page);
    // Slot 0: the title block counts a page's changes among slot-0 records.
    record.SetSlot(0);
    record.SetChangeNumber(number);
    record.SetDate(date);
    record.SetDescription(description);
    // The changer's code comes from the database or from the record itself.
    record.SetCode(m_changer.Selected(this, IDC_SEAL_CHANGER));
    return true;
}

void CDesignChangeDialog::OnAdd()
{
    CSgnRecord record;
    if (!ReadFields(record, -1))
        return;
    m_sgn.m_records.push_back(record);
    // The new record is the last one, so its index is size - 1.
    FillList(static_cast<int>(m_sgn.m_records.size()) - 1);
    CString next;
    next.Format(L"%d", NextChangeNumber());
    SetDlgItemText(IDC_SEAL_CHANGE_NO, next);
}

void CDesignChangeDialog::OnChange()
{
    const int index = SelectedRecord();
    if (index < 0) {
        SealWarn(IDS_SEAL_NO_SELECTION);
        return;
    }
    // Edits a copy, so that a refused entry leaves the stored record alone and whatever ReadFields
    // does not set, such as the signers, is carried over.
    CSgnRecord record = m_sgn.m_records[static_cast<size_t>(index)];
    if (!ReadFields(record, index))
        return;
    m_sgn.m_records[static_cast<size_t>(index)] = record;
    FillList(index);
}

void CDesignChangeDialog::OnDelete()
{
    const int index = SelectedRecord();
    if (index < 0) {
        SealWarn(IDS_SEAL_NO_SELECTION);
        return;
    }
    // The record stays in the file, marked deleted, so that no reader's
    // record numbers move.
    m_sgn.m_records[static_cast<size_t>(index)].MarkDeleted();
    // Nothing stays selected, so a second click on delete warns instead of hitting a neighbour.
    FillList(-1);
}

void CDesignChangeDialog::OnSelChange()
{
    const int index = SelectedRecord();
    if (index < 0)
        return;
    const CSgnRecord& r = m_sgn.m_records[static_cast<size_t>(index)];
    CString text;
    text.Format(L"%d", r.Page());
    SetDlgItemText(IDC_SEAL_PAGE, text);
    text.Format(L"%d", r.ChangeNumber());
    SetDlgItemText(IDC_SEAL_CHANGE_NO, text);
    SetDlgItemText(IDC_SEAL_DATE, r.Date());
    SetDlgItemText(IDC_SEAL_DESCRIPTION, r.Description());
    m_changer.Fill(this, IDC_SEAL_CHANGER, m_db, r.Code());
}

void CDesignChangeDialog::OnOK()
{
    // Only m_sgn counts: text typed into the fields without add or change is not taken over.
    EndDialog(IDOK);
}
