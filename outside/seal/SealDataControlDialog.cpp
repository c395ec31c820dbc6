/*
 * Edits a copy of the seal database, so leaving the dialog without OK drops the changes made to
 * it. Rows are added in the order of m_persons and a row number is used directly as an index
 * there, so every edit of the vector is followed by FillList. ReadFields guards both adding and
 * changing, and OnOK alone takes over the mark symbol and saves.
 */
#include "outside/seal/SealDataControlDialog.h"

#include "outside/seal/SealDialogSupport.h"
#include "platform/core/CodePage.h"
#include "resources/ids/seal.h"

#include <cwchar>

BEGIN_MESSAGE_MAP(CSealDataControlDialog, CDialog)
    ON_BN_CLICKED(IDC_SEAL_ADD, OnAdd)
    ON_BN_CLICKED(IDC_SEAL_CHANGE, OnChange)
    ON_BN_CLICKED(IDC_SEAL_DELETE, OnDelete)
    ON_LBN_SELCHANGE(IDC_SEAL_LIST, OnSelChange)
END_MESSAGE_MAP()

CSealDataControlDialog::CSealDataControlDialog(const CSealDatabase& db, CWnd* parent)
    : CDialog(IDD_SEAL_DATA_CONTROL, parent), m_db(db)
{
}

BOOL CSealDataControlDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    // Counts characters, not bytes; CodeFits makes the exact check, since one character may take
    // two bytes in code page 932.
    SendDlgItemMessage(IDC_SEAL_CODE, EM_LIMITTEXT, CSealDatabase::kCodeBytes);
    SendDlgItemMessage(IDC_SEAL_NAME, EM_LIMITTEXT, CSealDatabase::kNameChars);
    SendDlgItemMessage(IDC_SEAL_MARK_SYMBOL, EM_LIMITTEXT, 4);
    CString symbol;
    symbol.Format(L"%d", m_db.m_nMarkSymbol);
    SetDlgItemText(IDC_SEAL_MARK_SYMBOL, symbol);
    FillList(-1);
    return TRUE;
}

void CSealDataControlDialog::FillList(int select)
{
    SendDlgItemMessage(IDC_SEAL_LIST, LB_RESETCONTENT);
    for (const CSealDatabase::Person& p : m_db.m_persons) {
        const CString row = KvLibraryFormat(L"Seal", IDS_SEAL_PERSON_ROW, static_cast<const wchar_t*>(p.code),
                                            static_cast<const wchar_t*>(p.name));
        SendDlgItemMessage(IDC_SEAL_LIST, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(row.GetString()));
    }
    // A select of -1 leaves no row selected.
    SendDlgItemMessage(IDC_SEAL_LIST, LB_SETCURSEL, static_cast<WPARAM>(select));
}

bool CSealDataControlDialog::ReadFields(CSealDatabase::Person& person, int except)
{
    // Fills person even when it then returns false, so callers must use it only after true. except
    // is the row being changed, or -1 when adding.
    GetDlgItemText(IDC_SEAL_CODE, person.code);
    GetDlgItemText(IDC_SEAL_NAME, person.name);
    person.code.Trim();
    person.name.Trim();
    if (!CSealDatabase::CodeFits(person.code)) {
        SealWarn(IDS_SEAL_BAD_CODE);
        GotoDlgCtrl(GetDlgItem(IDC_SEAL_CODE));
        return false;
    }
    const int other = m_db.Find(person.code);
    // Codes must be unique because lookups go by code. A person found at except is the one being
    // changed and may keep its code.
    if (other >= 0 && other != except) {
        SealWarn(IDS_SEAL_DUPLICATE_CODE, static_cast<const wchar_t*>(person.code));
        GotoDlgCtrl(GetDlgItem(IDC_SEAL_CODE));
        return false;
    }
    // The file stores names as UTF-16 units. Where wchar_t is wider than 16 bits, a character
    // outside the basic plane is one in GetLength but two units, so the converted length is
    // checked as well.
    if (person.name.IsEmpty() || person.name.GetLength() > CSealDatabase::kNameChars ||
        WideToUtf16(person.name.str()).size() > static_cast<size_t>(CSealDatabase::kNameChars)) {
        SealWarn(IDS_SEAL_BAD_NAME);
        GotoDlgCtrl(GetDlgItem(IDC_SEAL_NAME));
        return false;
    }
    return true;
}

void CSealDataControlDialog::OnAdd()
{
    CSealDatabase::Person person;
    if (!ReadFields(person, -1))
        return;
    m_db.m_persons.push_back(person);
    FillList(static_cast<int>(m_db.m_persons.size()) - 1);
}

void CSealDataControlDialog::OnChange()
{
    const int sel = static_cast<int>(SendDlgItemMessage(IDC_SEAL_LIST, LB_GETCURSEL));
    if (sel < 0 || sel >= static_cast<int>(m_db.m_persons.size())) {
        SealWarn(IDS_SEAL_NO_SELECTION);
        return;
    }
    CSealDatabase::Person person;
    if (!ReadFields(person, sel))
        return;
    m_db.m_persons[static_cast<size_t>(sel)] = person;
    FillList(sel);
}

void CSealDataControlDialog::OnDelete()
{
    const int sel = static_cast<int>(SendDlgItemMessage(IDC_SEAL_LIST, LB_GETCURSEL));
    if (sel < 0 || sel >= static_cast<int>(m_db.m_persons.size())) {
        SealWarn(IDS_SEAL_NO_SELECTION);
        return;
    }
    // Selects the row that moves up into the gap, or the new last one: of three rows, deleting row
    // 0 selects 0 and deleting row 2 selects 1. Deleting the only row gives -1, no selection.
    m_db.m_persons.erase(m_db.m_persons.begin() + sel);
    const int count = static_cast<int>(m_db.m_persons.size());
    FillList(sel < count ? sel : count - 1);
}

void CSealDataControlDialog::OnSelChange()
{
    const int sel = static_cast<int>(SendDlgItemMessage(IDC_SEAL_LIST, LB_GETCURSEL));
    if (sel < 0 || sel >= static_cast<int>(m_db.m_persons.size()))
        return;
    SetDlgItemText(IDC_SEAL_CODE, m_db.m_persons[static_cast<size_t>(sel)].code);
    SetDlgItemText(IDC_SEAL_NAME, m_db.m_persons[static_cast<size_t>(sel)].name);
}

void CSealDataControlDialog::OnOK()
{
    CString text;
    GetDlgItemText(IDC_SEAL_MARK_SYMBOL, text);
    text.Trim();
    // At most four digits means 0 to 9999, the range CSealDatabase::Decode accepts; a larger
    // number would make the saved file unreadable.
    const bool digits = !text.IsEmpty() && text.GetLength() <= 4 &&
                        text.str().find_first_not_of(L"0123456789") == std::wstring::npos;
    if (!digits) {
        SealWarn(IDS_SEAL_BAD_SYMBOL);
        GotoDlgCtrl(GetDlgItem(IDC_SEAL_MARK_SYMBOL));
        return;
    }
    m_db.m_nMarkSymbol = static_cast<int>(std::wcstol(text.GetString(), nullptr, 10));
    // After a failed write the edits remain in m_db, so OK can be tried again.
    if (!m_db.Save()) {
        SealWarn(IDS_SEAL_DB_WRITE_FAILED, static_cast<const wchar_t*>(CSealDatabase::FilePath()));
        return;
    }
    EndDialog(IDOK);
}
