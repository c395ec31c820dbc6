/*
 * Edits a private copy of the capacity table in a modal dialog and writes it to disk on OK. OnAdd
 * and OnChange take an entry from the four fields through ReadFields, refuse a class and limit
 * that another entry has, then sort the table and let FillList rebuild the list; OnDelete erases
 * and rebuilds. The row number in the list box serves as the index into m_entries, so table and
 * list must change together. Cancelling drops the copy and leaves the file as it was.
 */
#include "outside/capacity/CapacityDialog.h"

#include "platform/core/LibraryText.h"
#include "platform/win/WinApi.h"
#include "resources/ids/capacity.h"

BEGIN_MESSAGE_MAP(CCapacityDialog, CDialog)
    ON_BN_CLICKED(IDC_CAPACITY_ADD, OnAdd)
    ON_BN_CLICKED(IDC_CAPACITY_CHANGE, OnChange)
    ON_BN_CLICKED(IDC_CAPACITY_DELETE, OnDelete)
    ON_LBN_SELCHANGE(IDC_CAPACITY_LIST, OnSelChange)
END_MESSAGE_MAP()

CCapacityDialog::CCapacityDialog(const CCapacityData& data, const CString& folder, CWnd* parent)
    : CDialog(IDD_CAPACITY_REGISTER, parent), m_data(data), m_folder(folder)
{
}

BOOL CCapacityDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    // EM_LIMITTEXT holds back typing, not text set by the program, so ReadFields measures the
    // lengths again.
    for (int id : {IDC_CAPACITY_CLASS, IDC_CAPACITY_LIMIT, IDC_CAPACITY_RATED, IDC_CAPACITY_WIRE})
        SendDlgItemMessage(id, EM_LIMITTEXT, CCapacityData::kMaxText);
    CheckDlgButton(IDC_CAPACITY_SETWIRE, m_data.m_bSetWire ? BST_CHECKED : BST_UNCHECKED);
    FillList(-1);
    return TRUE;
}

void CCapacityDialog::Warn(UINT id, int value)
{
    AfxMessageBox(KvLibraryFormat(L"Capacity", id, value), MB_OK | MB_ICONEXCLAMATION);
}

void CCapacityDialog::FillList(int select)
{
    SendDlgItemMessage(IDC_CAPACITY_LIST, LB_RESETCONTENT);
    // Rows go in in table order and must stay in it; a list box that sorted its rows would break
    // the match with m_entries.
    for (const CCapacityEntry& e : m_data.m_entries) {
        const CString limit = CCapacityData::FormatNumber(e.m_dLimit);
        const CString row = KvLibraryFormat(L"Capacity", IDS_CAPACITY_ROW, static_cast<const wchar_t*>(e.m_strClass),
                                            static_cast<const wchar_t*>(limit),
                                            static_cast<const wchar_t*>(e.m_strRated),
                                            static_cast<const wchar_t*>(e.m_strWire));
        SendDlgItemMessage(IDC_CAPACITY_LIST, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(row.GetString()));
    }
    // -1 clears the selection. LB_SETCURSEL sends no LBN_SELCHANGE, so the edit fields keep their
    // text.
    SendDlgItemMessage(IDC_CAPACITY_LIST, LB_SETCURSEL, static_cast<WPARAM>(select));
}

bool CCapacityDialog::ReadFields(CCapacityEntry& entry)
{
    // The checks run in the order class, limit, rated value, and the first that fails ends the
    // call with the focus on its field. entry is partly filled by then, so callers drop it on
    // false. The limit needs no Trim because ParseNumber does it, and an empty wire size passes.
    CString limit;
    GetDlgItemText(IDC_CAPACITY_CLASS, entry.m_strClass);
    GetDlgItemText(IDC_CAPACITY_LIMIT, limit);
    GetDlgItemText(IDC_CAPACITY_RATED, entry.m_strRated);
    GetDlgItemText(IDC_CAPACITY_WIRE, entry.m_strWire);
    entry.m_strClass.Trim();
    entry.m_strRated.Trim();
    entry.m_strWire.Trim();
    if (entry.m_strClass.IsEmpty()) {
        Warn(IDS_CAPACITY_NEED_CLASS);
        GotoDlgCtrl(GetDlgItem(IDC_CAPACITY_CLASS));
        return false;
    }
    if (!CCapacityData::ParseNumber(limit, entry.m_dLimit)) {
        Warn(IDS_CAPACITY_BAD_LIMIT);
        GotoDlgCtrl(GetDlgItem(IDC_CAPACITY_LIMIT));
        return false;
    }
    if (entry.m_strRated.IsEmpty()) {
        Warn(IDS_CAPACITY_NEED_RATED);
        GotoDlgCtrl(GetDlgItem(IDC_CAPACITY_RATED));
        return false;
    }
    for (const CString* s : {&entry.m_strClass, &entry.m_strRated, &entry.m_strWire}) {
        if (s->GetLength() > CCapacityData::kMaxText) {
            Warn(IDS_CAPACITY_TOO_LONG, CCapacityData::kMaxText);
            return false;
        }
    }
    return true;
}

void CCapacityDialog::OnAdd()
{
    CCapacityEntry entry;
    if (!ReadFields(entry))
        return;
    if (m_data.Find(entry.m_strClass, entry.m_dLimit) >= 0) {
        Warn(IDS_CAPACITY_DUPLICATE);
        return;
    }
    m_data.m_entries.push_back(entry);
    m_data.Sort();
    // Sorting may have put the new entry anywhere, so its row is looked up by its key.
    FillList(m_data.Find(entry.m_strClass, entry.m_dLimit));
}

void CCapacityDialog::OnChange()
{
    const int sel = static_cast<int>(SendDlgItemMessage(IDC_CAPACITY_LIST, LB_GETCURSEL));
    // With nothing selected LB_GETCURSEL gives LB_ERR, which is -1.
    if (sel < 0 || sel >= static_cast<int>(m_data.m_entries.size())) {
        Warn(IDS_CAPACITY_NO_SELECTION);
        return;
    }
    CCapacityEntry entry;
    if (!ReadFields(entry))
        return;
    const int other = m_data.Find(entry.m_strClass, entry.m_dLimit);
    // Finding the selected entry itself is no duplicate: changing only 15A to 16A keeps class and
    // limit, so other equals sel.
    if (other >= 0 && other != sel) {
        Warn(IDS_CAPACITY_DUPLICATE);
        return;
    }
    m_data.m_entries[static_cast<size_t>(sel)] = entry;
    m_data.Sort();
    FillList(m_data.Find(entry.m_strClass, entry.m_dLimit));
}

void CCapacityDialog::OnDelete()
{
    const int sel = static_cast<int>(SendDlgItemMessage(IDC_CAPACITY_LIST, LB_GETCURSEL));
    if (sel < 0 || sel >= static_cast<int>(m_data.m_entries.size())) {
        Warn(IDS_CAPACITY_NO_SELECTION);
        return;
    }
    m_data.m_entries.erase(m_data.m_entries.begin() + sel);
    const int count = static_cast<int>(m_data.m_entries.size());
    // The selection stays in place, on the entry that followed. Of three rows, deleting row 1
    // selects the new row 1, deleting row 2 selects row 1; deleting an only row gives -1.
    FillList(sel < count ? sel : count - 1);
}

void CCapacityDialog::OnSelChange()
{
    const int sel = static_cast<int>(SendDlgItemMessage(IDC_CAPACITY_LIST, LB_GETCURSEL));
    if (sel < 0 || sel >= static_cast<int>(m_data.m_entries.size()))
        return;
    const CCapacityEntry& e = m_data.m_entries[static_cast<size_t>(sel)];
    SetDlgItemText(IDC_CAPACITY_CLASS, e.m_strClass);
    SetDlgItemText(IDC_CAPACITY_LIMIT, CCapacityData::FormatNumber(e.m_dLimit));
    SetDlgItemText(IDC_CAPACITY_RATED, e.m_strRated);
    SetDlgItemText(IDC_CAPACITY_WIRE, e.m_strWire);
}

void CCapacityDialog::OnOK()
{
    // The check box is read only here. Text still standing in the four fields is not taken over:
    // OK saves what Add, Change and Delete made of the table.
    m_data.m_bSetWire = IsDlgButtonChecked(IDC_CAPACITY_SETWIRE) == BST_CHECKED ? TRUE : FALSE;
    if (!m_data.Save(m_folder)) {
        const CString path = CCapacityData::FilePath(m_folder);
        AfxMessageBox(KvLibraryFormat(L"Capacity", IDS_CAPACITY_SAVE_FAILED, static_cast<const wchar_t*>(path)),
                      MB_OK | MB_ICONEXCLAMATION);
        // Without EndDialog the edits stay in m_data, and the user can press OK again.
        return;
    }
    EndDialog(IDOK);
}
