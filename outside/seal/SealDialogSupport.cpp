/*
 * Carries text between the seal records and the dialog controls. Fill loads a person list and
 * remembers its codes in m_codes, and Selected later turns the chosen item back into a code, so
 * Fill has to run first on the same object. The signer rows use one such list per row, paired with
 * the date field beside it, and check the dates as they are read back.
 */
#include "outside/seal/SealDialogSupport.h"

#include "outside/seal/SgnFile.h"
#include "platform/core/Time.h"
#include "platform/win/Wnd.h"
#include "resources/ids/seal.h"

CString SealToday()
{
    return CTime::GetCurrentTime().Format(L"%Y/%m/%d");
}

CString SealChangeRow(const CSgnRecord& r)
{
    const CString code = r.Code(), date = r.Date(), description = r.Description();
    return KvLibraryFormat(L"Seal", IDS_SEAL_CHANGE_ROW, r.Page(), r.ChangeNumber(), static_cast<const wchar_t*>(date),
                           static_cast<const wchar_t*>(code), static_cast<const wchar_t*>(description));
}

int AddSealChangeRow(CWnd* dialog, const CSgnRecord& record)
{
    const CString row = SealChangeRow(record);
    return static_cast<int>(
        dialog->SendDlgItemMessage(IDC_SEAL_LIST, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(row.GetString())));
}

void CPersonChoices::Fill(CWnd* dialog, int id, const CSealDatabase& db, const CString& selected)
{
    // Rebuilt together with the list, since the item data set below are indexes into m_codes.
    m_codes.clear();
    dialog->SendDlgItemMessage(id, CB_RESETCONTENT);
    auto add = [&](const CString& code, const CString& text) {
        const int item =
            static_cast<int>(dialog->SendDlgItemMessage(id, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.GetString())));
        // The size is taken before push_back, so it is the index of the code about to be added.
        dialog->SendDlgItemMessage(id, CB_SETITEMDATA, static_cast<WPARAM>(item), static_cast<LPARAM>(m_codes.size()));
        m_codes.push_back(code);
    };
    add(CString(), CString());
    int chosen = selected.IsEmpty() ? 0 : -1;
    for (const CSealDatabase::Person& p : db.m_persons) {
        // The first match wins. With persons A and B and the unknown code X selected, chosen stays
        // -1 here and X is added below at index 3, after nobody, A and B.
        if (chosen < 0 && p.code == selected)
            chosen = static_cast<int>(m_codes.size());
        add(p.code, KvLibraryFormat(L"Seal", IDS_SEAL_PERSON_ROW, static_cast<const wchar_t*>(p.code),
                                    static_cast<const wchar_t*>(p.name)));
    }
    if (chosen < 0) {
        chosen = static_cast<int>(m_codes.size());
        add(selected, selected);
    }
    // chosen counts in the order of adding, so the list has to keep that order.
    dialog->SendDlgItemMessage(id, CB_SETCURSEL, static_cast<WPARAM>(chosen));
}

CString CPersonChoices::Selected(CWnd* dialog, int id) const
{
    const int item = static_cast<int>(dialog->SendDlgItemMessage(id, CB_GETCURSEL));
    if (item < 0)
        return CString();
    const auto index = static_cast<size_t>(dialog->SendDlgItemMessage(id, CB_GETITEMDATA, static_cast<WPARAM>(item)));
    return index < m_codes.size() ? m_codes[index] : CString();
}

void CSignerRows::Show(CWnd* dialog, const CSealDatabase& db, const Texts& codes, const Texts& dates)
{
    for (int k = 0; k < 5; ++k) {
        m_choices[static_cast<size_t>(k)].Fill(dialog, IDC_SEAL_PERSON1 + k, db, codes[static_cast<size_t>(k)]);
        dialog->SetDlgItemText(IDC_SEAL_DATE1 + k, dates[static_cast<size_t>(k)]);
    }
}

bool CSignerRows::Read(CWnd* dialog, Texts& codes, Texts& dates) const
{
    // Collected in locals, so that the caller's texts stay as they were when a date is refused.
    Texts c, d;
    for (int k = 0; k < 5; ++k) {
        const auto i = static_cast<size_t>(k);
        c[i] = m_choices[i].Selected(dialog, IDC_SEAL_PERSON1 + k);
        dialog->GetDlgItemText(IDC_SEAL_DATE1 + k, d[i]);
        d[i].Trim();
        // Nobody's date is dropped before the check, so a leftover text in that row cannot hold up
        // the dialog.
        if (c[i].IsEmpty())
            d[i].Empty();
        if (!CSgnRecord::Fits(d[i], CSgnRecord::kDateBytes)) {
            SealWarn(IDS_SEAL_BAD_DATE);
            dialog->GotoDlgCtrl(dialog->GetDlgItem(IDC_SEAL_DATE1 + k));
            return false;
        }
    }
    codes = c;
    dates = d;
    return true;
}

void CSignerRows::OnPersonChanged(CWnd* dialog, int row) const
{
    CString date;
    dialog->GetDlgItemText(IDC_SEAL_DATE1 + row, date);
    // A date already entered is kept when one person is replaced by another.
    if (m_choices[static_cast<size_t>(row)].Selected(dialog, IDC_SEAL_PERSON1 + row).IsEmpty())
        dialog->SetDlgItemText(IDC_SEAL_DATE1 + row, L"");
    else if (date.IsEmpty())
        dialog->SetDlgItemText(IDC_SEAL_DATE1 + row, SealToday());
}
