/*
 * Keeps the named address sets and I/O units of the user in their set files and runs the dialogs
 * that pick, edit and register them. Before a dialog lists a file, the file is checked as a whole,
 * and a damaged one is refused with a message, because writing back a partly read list would lose
 * entries. The unit list holds its working data in the list control itself, the template paths
 * hanging on the rows, and stores changes when its window is destroyed. Address sets also reach
 * the numbering dialogs through the two callbacks installed here.
 */
#include "plc/IONamedSets.h"

#include "common/LoadText.h"
#include "common/NumberingText.h"
#include "controls/DialogItems.h"
#include "devices/AutoCountupDialog.h"

#include "common/AppShell.h"
#include "platform/afx/WinApp.h"
#include "platform/core/files/FileSystem.h"
#include "platform/core/files/Path.h"
#include "platform/core/WideCrt.h"
#include "platform/core/files/PrivateProfile.h"
#include "platform/win/ComboBox.h"
#include "platform/win/DataExchange.h"
#include "platform/win/WinApi.h"
#include "settings/NamedSetFileRewrite.h"

#include <cwctype>
#include <set>

namespace {

constexpr UINT IDS_UNIT_INPUT = 28577;  // Input, Output
constexpr UINT IDS_COL_PAGE = 28565;    // Page, Template
constexpr UINT IDS_COL_UNIT = 28582;    // Unit Name, Type, Quantity, Manufacture Name
constexpr UINT IDS_SELECT_UNIT = 28586;
constexpr UINT IDS_NO_UNIT_NAME = 28587;
constexpr UINT IDS_UNIT_NAME_TAKEN = 28588;
constexpr UINT IDS_FILE_DAMAGED = 28589;
constexpr UINT IDS_SETS_NOT_SAVED = 28131;
constexpr UINT IDS_TIP_EDIT = 25012;
constexpr UINT IDS_TIP_DELETE = 24605;
constexpr DWORD kLoadUnitHelp = 0x10000 + 585;
constexpr DWORD kSaveUnitHelp = 0x10000 + 584;
// Applies to the unit name and the maker name alike.
constexpr int kUnitNameLimit = 32;
constexpr int kMaxTemplates = 9999;

int Scaled(int pixels) { return static_cast<int>(pixels * KvAppShell().GetScreenScale()); }

// Accepts an optional sign and one to nine digits. The cap keeps the later _wtoi inside the range
// of an int, as 999999999 still fits; an empty text or a lone sign is refused.
bool IsWholeNumber(const CString& text)
{
    const std::wstring s(text.GetString());
    size_t i = (!s.empty() && (s[0] == L'-' || s[0] == L'+')) ? 1 : 0;
    if (i >= s.size() || s.size() - i > 9)
        return false;
    for (; i < s.size(); ++i)
        if (!std::iswdigit(s[i]))
            return false;
    return true;
}

// A key that is there must hold a number in range; a missing key takes
// its default when read.
bool NumberInRange(const CString& section, const wchar_t* key, int low, int high, const CString& path,
                   CString* problem)
{
    // The keys are listed first because reading a value with a default could not tell a missing
    // key, which is allowed, from an empty one, which is not a number and fails.
    const std::vector<CString> keys = KvGetPrivateProfileKeys(section, path);
    bool present = false;
    for (const CString& k : keys)
        present = present || k.CompareNoCase(key) == 0;
    if (!present)
        return true;
    const CString value = KvGetPrivateProfileString(section, key, L"", path);
    if (IsWholeNumber(value)) {
        const int n = _wtoi(value);
        if (n >= low && n <= high)
            return true;
    }
    if (problem != nullptr)
        problem->Format(L"[%s] %s=%s", section.GetString(), key, value.GetString());
    return false;
}

// Type 0 takes the first text and any other value the second, which lies at the next string id.
CString UnitTypeText(int type) { return KvLoadText(IDS_UNIT_INPUT + (type == 0 ? 0 : 1)); }

}  // namespace

CAddressSet::~CAddressSet() = default;

void KvLoadAddressSet(const CString& name, CAddressSet& set)
{
    // Zeroed, so a part that is not filled in reads as an empty text.
    wchar_t head[256] = {}, mid[256] = {}, tail[256] = {}, sep1[256] = {}, sep2[256] = {};
    LoadAddressSet(name, head, set.m_nHeadMethod, mid, set.m_nMidMethod, tail, set.m_nTailMethod, sep1, sep2,
                   set.m_nTurn, set.m_nKetaAwase);
    set.m_strHead = head;
    set.m_strMid = mid;
    set.m_strTail = tail;
    set.m_strSep1 = sep1;
    set.m_strSep2 = sep2;
}

BOOL KvSaveAddressSet(const CString& name, const CAddressSet& set, BOOL ask)
{
    return SaveAddressSet(name, set.m_strHead, set.m_nHeadMethod, set.m_strMid, set.m_nMidMethod, set.m_strTail,
                          set.m_nTailMethod, set.m_strSep1, set.m_strSep2, set.m_nTurn, set.m_nKetaAwase, ask);
}

// Checks the encoding, then the name list against the sections, then the number ranges, and stops
// at the first finding. problem may be null; otherwise it receives a short text for the message, a
// placeholder when the file cannot be read or the offending entry as it would stand in the file.
BOOL KvIOSetFileIsSound(NamedSetKind kind, CString* problem)
{
    const CString path = GetNamedSetFilePath(kind);
    // No file yet simply means no sets, which is a sound state.
    if (GetFileAttributes(path) == INVALID_FILE_ATTRIBUTES)
        return TRUE;
    std::string bytes;
    if (!KvReadWholeFile(KvNativePath(path), bytes)) {
        if (problem != nullptr)
            *problem = L"?";
        return FALSE;
    }
    // Text either way: a zero byte outside a UTF-16 file is no INI text.
    const bool wide = bytes.size() >= 2 && bytes[0] == '\xFF' && bytes[1] == '\xFE';
    // UTF-16 text takes two bytes per unit, so a file with the FF FE mark and an odd length, say 5
    // bytes, has been cut off.
    if ((wide && bytes.size() % 2 != 0) || (!wide && bytes.find('\0') != std::string::npos)) {
        if (problem != nullptr)
            *problem = L"\\0";
        return FALSE;
    }
    CStringArray names;
    if (kind == NamedSetKind::Unit)
        GetUnitSetNames(names);
    else
        GetAddressSetNames(names);
    std::set<CString> seen;
    const std::vector<CString> sections = KvGetPrivateProfileSections(path);
    for (INT_PTR i = 0; i < names.GetSize(); ++i) {
        CString name = names[i];
        CString section;
        section.Format(kind == NamedSetKind::Unit ? L"UNIT_%s" : L"ADRSET_%s", name.GetString());
        bool listed = false;
        // Compared without case, as INI section names are.
        for (const CString& s : sections)
            listed = listed || s.CompareNoCase(section) == 0;
        // Folded to upper case so that Pump and PUMP count as the same name, since both would lead
        // to one section.
        CString upper = name;
        upper.MakeUpper();
        // A name that cannot be stored again, one listed twice or one
        // without its section would be lost when the list is written back.
        if (!IsValidSetName(name) || !seen.insert(upper).second || !listed) {
            // The list in the file counts from 1, so index 0 is reported as NAME_1.
            if (problem != nullptr)
                problem->Format(L"NAME_%d=%s", static_cast<int>(i) + 1, name.GetString());
            return FALSE;
        }
        // The && chains stop at the first number out of range, so problem describes that key and
        // is not overwritten by a later one.
        const bool sound =
            kind == NamedSetKind::Unit
                ? NumberInRange(section, L"TYPE", 0, 1, path, problem) &&
                      NumberInRange(section, L"TENSUU", 0, 65535, path, problem) &&
                      NumberInRange(section, L"TEMPLATE_NUM", 0, kMaxTemplates, path, problem)
                : NumberInRange(section, L"HEAD_METHOD", 0, 4, path, problem) &&
                      NumberInRange(section, L"MID_METHOD", 0, 4, path, problem) &&
                      NumberInRange(section, L"TAIL_METHOD", 0, 4, path, problem) &&
                      NumberInRange(section, L"TURN", 0, 2, path, problem) &&
                      NumberInRange(section, L"KETA_AWASE", 0, 1, path, problem);
        if (!sound)
            return FALSE;
    }
    return TRUE;
}

// The result is the reverse of the check: TRUE means the file was refused and the user told, and
// the caller must neither list nor write it.
BOOL KvRefuseDamagedIOSetFile(NamedSetKind kind)
{
    CString problem;
    if (KvIOSetFileIsSound(kind, &problem))
        return FALSE;
    CString text;
    text.Format(KvLoadText(IDS_FILE_DAMAGED), GetNamedSetFilePath(kind).GetString(), problem.GetString());
    AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
    return TRUE;
}

// ---- the address sets ----

CCreateIOLoadAddress::CCreateIOLoadAddress(CWnd* parent)
    : CNamedSetLoadOf(
          IDD, NamedSetKind::Address, [](const CString& name, CAddressSet& set) { KvLoadAddressSet(name, set); },
          [](const CString& name, const CAddressSet& set) { KvSaveAddressSet(name, set, FALSE); }, parent)
{
}

BOOL CCreateIOLoadAddress::OnInitDialog()
{
    // A damaged file is neither listed nor written back.
    if (KvRefuseDamagedIOSetFile(NamedSetKind::Address)) {
        // Calls CDialog directly, past CNamedSetLoadDialog, so the window is set up without the
        // base class's own start-up before it is closed again.
        CDialog::OnInitDialog();
        EndDialog(IDCANCEL);
        return TRUE;
    }
    return CNamedSetLoadDialog::OnInitDialog();
}

// Supplies the load and save callbacks for the address parts. Both check the file before creating
// a dialog, and both leave without any change when the file is refused or the user cancels; parts
// is filled only after OK.
void KvInstallAddressSetDialogs()
{
    AddressSetDialogs dialogs;
    dialogs.load = [](CWnd* parent, NumberingDefinition& parts) -> BOOL {
        if (KvRefuseDamagedIOSetFile(NamedSetKind::Address))
            return FALSE;
        CCreateIOLoadAddress load(parent);
        if (load.DoModal() != IDOK)
            return FALSE;
        const CAddressSet& s = load.m_result;
        // Filled by position: the three texts, their three counting kinds, the two separators, the
        // line-feed place and the width flag. Swapping two of the same type would still compile.
        parts = NumberingDefinition{s.m_strHead,  s.m_strMid,   s.m_strTail, s.m_nHeadMethod, s.m_nMidMethod,
                                    s.m_nTailMethod, s.m_strSep1, s.m_strSep2, s.m_nTurn,     s.m_nKetaAwase};
        return TRUE;
    };
    dialogs.save = [](CWnd* parent, const NumberingDefinition& parts) {
        if (KvRefuseDamagedIOSetFile(NamedSetKind::Address))
            return;
        CCreateIOSaveAddress save(parent);
        if (save.DoModal() != IDOK)
            return;
        CAddressSet set;
        set.m_strHead = parts.head;
        set.m_strMid = parts.middle;
        set.m_strTail = parts.tail;
        set.m_nHeadMethod = parts.headKind;
        set.m_nMidMethod = parts.middleKind;
        set.m_nTailMethod = parts.tailKind;
        set.m_strSep1 = parts.separator1;
        set.m_strSep2 = parts.separator2;
        set.m_nTurn = parts.lineFeedPos;
        set.m_nKetaAwase = parts.keepWidth;
        KvSaveAddressSet(save.m_strName, set, FALSE);
    };
    KvSetAddressSetDialogs(dialogs);
}

// ---- the unit list ----

BEGIN_MESSAGE_MAP(CCreateIOLoadUnit, CDialog)
    ON_NOTIFY(NM_CLICK, IDC_UNITS, OnUnitClick)
    ON_NOTIFY(NM_DBLCLK, IDC_UNITS, OnUnitDoubleClick)
    ON_BN_CLICKED(IDC_EDIT, OnEdit)
    ON_BN_CLICKED(IDC_DELETE, OnDelete)
    ON_BN_CLICKED(IDC_UNIT_HELP, OnHelpButton)
    ON_MESSAGE(WM_KV_IO_UNIT_NAME_IN_USE, OnNameInUse)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CCreateIOLoadUnit::CCreateIOLoadUnit(CStringArray& paths, CWnd* parent) : CDialog(IDD, parent), m_paths(paths) {}

CCreateIOLoadUnit::~CCreateIOLoadUnit() = default;

void CCreateIOLoadUnit::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_UNITS, m_units);
    DDX_Control(pDX, IDC_UNIT_TEMPLATES, m_templates);
    DDX_Text(pDX, IDC_COUNT, m_nCount);
    // The count is how many units of the selected kind to add, which OnOK turns into repeated
    // template paths.
    DDV_MinMaxInt(pDX, m_nCount, 1, 99);
}

BOOL CCreateIOLoadUnit::OnInitDialog()
{
    // Must come first: its data exchange attaches m_units and m_templates to their controls, and
    // the columns below need them attached.
    CDialog::OnInitDialog();
    if (KvRefuseDamagedIOSetFile(NamedSetKind::Unit)) {
        // Leaves before m_bListed is set; OnDestroy writes the file only when that flag is on.
        EndDialog(IDCANCEL);
        return TRUE;
    }
    KvNoInputMethod(this, IDC_COUNT);
    const int mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM;
    const int widths[] = {150, 50, 50, 150};
    // The quantity, column 2, is a number and so stands to the right. OnEdit and OnDestroy read
    // the cells back by these column numbers, so their order must not change alone.
    for (int c = 0; c < 4; ++c)
        m_units.AddColumn(KvLoadText(IDS_COL_UNIT + static_cast<UINT>(c)), c, c, mask, c == 2 ? LVCFMT_RIGHT : LVCFMT_LEFT,
                          Scaled(widths[c]));
    m_templates.AddColumn(KvLoadText(IDS_COL_PAGE), 0, 0, mask, LVCFMT_RIGHT, Scaled(50));
    m_templates.AddColumn(KvLoadText(IDS_COL_PAGE + 1), 1, 1, mask, LVCFMT_LEFT, Scaled(350));
    for (CListCtrlEx* list : {&m_units, &m_templates})
        list->SetExtendedStyle(list->GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    const struct {
        int id;
        UINT tip;
    } tips[] = {{IDC_EDIT, IDS_TIP_EDIT}, {IDC_DELETE, IDS_TIP_DELETE}};
    for (int i = 0; i < 2; ++i)
        if (m_buttons[i].SubclassDlgItem(tips[i].id, this))
            m_buttons[i].SetTooltipText(static_cast<int>(tips[i].tip));

    CStringArray names;
    GetUnitSetNames(names);
    for (INT_PTR i = 0; i < names.GetSize(); ++i) {
        int type = 0, quantity = 0;
        wchar_t maker[1024] = {};
        // Each row owns its own heap copy of the paths through the item data. OnDelete frees it
        // for one row and OnDestroy for those left.
        auto* templates = new CStringArray;
        if (!LoadUnitSet(names[i], type, maker, quantity, *templates)) {
            delete templates;
            continue;
        }
        // The row returned by InsertItem is used from here on, so texts and paths land on the same
        // row.
        const int row = m_units.InsertItem(m_units.GetItemCount(), names[i]);
        CString number;
        number.Format(L"%d", quantity);
        m_units.SetItemText(row, 1, UnitTypeText(type));
        m_units.SetItemText(row, 2, number);
        m_units.SetItemText(row, 3, maker);
        m_units.SetItemData(row, reinterpret_cast<DWORD_PTR>(templates));
    }
    // Set once the rows are complete: from here OnDestroy may read them, write them back and free
    // their paths.
    m_bListed = TRUE;
    UpdateButtons();
    return TRUE;
}

// Gives null for a row outside the list, including the negative row of an empty selection, so
// callers can pass GetSelectedItem straight in. The row keeps ownership.
CStringArray* CCreateIOLoadUnit::TemplatesOf(int row) const
{
    return row >= 0 && row < m_units.GetItemCount() ? reinterpret_cast<CStringArray*>(m_units.GetItemData(row))
                                                    : nullptr;
}

// The old lines go first, so a row without paths, or no row, leaves the template list empty. Pages
// are numbered from 1, the paths from 0.
void CCreateIOLoadUnit::ShowTemplates(int row)
{
    m_templates.DeleteAllItems();
    if (const CStringArray* templates = TemplatesOf(row))
        for (INT_PTR i = 0; i < templates->GetSize(); ++i) {
            CString number;
            number.Format(L"%d", static_cast<int>(i) + 1);
            const int at = m_templates.InsertItem(static_cast<int>(i), number);
            m_templates.SetItemText(at, 1, templates->GetAt(i));
        }
}

void CCreateIOLoadUnit::UpdateButtons()
{
    const BOOL selected = m_units.GetSelectedItem() >= 0;
    KvEnableDlgItem(this, IDC_EDIT, selected);
    KvEnableDlgItem(this, IDC_DELETE, selected);
}

// A click beside the rows can leave nothing selected; the templates are then cleared and both
// buttons go grey.
void CCreateIOLoadUnit::OnUnitClick(NMHDR*, LRESULT* result)
{
    ShowTemplates(m_units.GetSelectedItem());
    UpdateButtons();
    *result = 0;
}

// Same as pressing OK, with its checks of the count and the selection.
void CCreateIOLoadUnit::OnUnitDoubleClick(NMHDR*, LRESULT* result)
{
    OnOK();
    *result = 0;
}

void CCreateIOLoadUnit::OnEdit()
{
    const int row = m_units.GetSelectedItem();
    if (row < 0)
        return;
    // The row holds the type only as its shown text, so it is turned back into a number by
    // comparing with the loaded string.
    const int type = m_units.GetItemText(row, 1) == KvLoadText(IDS_UNIT_INPUT) ? 0 : 1;
    // The row goes along so that the name check can leave this unit's own name out.
    CCreateIOEditUnit edit(m_units.GetItemText(row, 0), m_units.GetItemText(row, 3), type,
                           _wtoi(m_units.GetItemText(row, 2)), row, this);
    if (edit.DoModal() != IDOK)
        return;
    CString number;
    number.Format(L"%d", edit.m_nQuantity);
    m_units.SetItemText(row, 0, edit.m_strName);
    m_units.SetItemText(row, 1, UnitTypeText(edit.m_nType));
    m_units.SetItemText(row, 2, number);
    m_units.SetItemText(row, 3, edit.m_strMaker);
    // Only the texts of the row changed; its template paths stay attached. The file itself is
    // written in OnDestroy.
    m_bModified = TRUE;
}

void CCreateIOLoadUnit::OnDelete()
{
    const int row = m_units.GetSelectedItem();
    if (row < 0)
        return;
    // Freed before the row goes, as the pointer is kept nowhere else.
    delete TemplatesOf(row);
    m_units.DeleteItem(row);
    m_templates.DeleteAllItems();
    const int count = m_units.GetItemCount();
    if (count > 0) {
        // The row that moved up takes the selection, or the last one when the end was deleted: of
        // three rows, deleting row 0 selects row 0 and deleting row 2 selects row 1.
        const int next = row < count ? row : count - 1;
        m_units.SelectItem(next);
        ShowTemplates(next);
    }
    m_bModified = TRUE;
    UpdateButtons();
}

void CCreateIOLoadUnit::OnHelpButton()
{
    if (CWinApp* app = AfxGetApp())
        app->WinHelp(kLoadUnitHelp);
}

// Answers the edit dialog: row is the unit being edited and is skipped, or an unchanged name would
// count as taken by itself. name is a text pointer borrowed for the length of the call.
LRESULT CCreateIOLoadUnit::OnNameInUse(WPARAM row, LPARAM name)
{
    const auto* text = reinterpret_cast<const wchar_t*>(name);
    if (text == nullptr)
        return FALSE;
    for (int i = 0; i < m_units.GetItemCount(); ++i)
        if (i != static_cast<int>(row) && m_units.GetItemText(i, 0) == text)
            return TRUE;
    return FALSE;
}

void CCreateIOLoadUnit::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    const CStringArray* templates = TemplatesOf(m_units.GetSelectedItem());
    if (templates == nullptr) {
        AfxMessageBox(IDS_SELECT_UNIT, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // The caller's array is added to, not replaced: a unit of two templates with a count of 3
    // appends six paths, the pair repeated in order.
    for (int n = 0; n < m_nCount; ++n)
        m_paths.Append(*templates);
    EndDialog(IDOK);
}

// Runs however the dialog is closed, so edits and deletions are stored after Cancel as well as
// after OK. The rows are read and freed before the base call, while the list control still exists.
void CCreateIOLoadUnit::OnDestroy()
{
    if (m_bListed && m_bModified) {
        // Written beside and put in place: a failed write keeps the old units.
        CNamedSetFileRewrite rewrite(NamedSetKind::Unit);
        const CString input = KvLoadText(IDS_UNIT_INPUT);
        // The rows are saved in list order between opening the rewrite and its Commit; texts are
        // turned back into type and quantity here.
        for (int i = 0; i < m_units.GetItemCount(); ++i)
            if (const CStringArray* templates = TemplatesOf(i))
                SaveUnitSet(m_units.GetItemText(i, 0), m_units.GetItemText(i, 1) == input ? 0 : 1,
                            m_units.GetItemText(i, 3), _wtoi(m_units.GetItemText(i, 2)), *templates, FALSE);
        m_bRewritten = rewrite.Commit();
        if (!m_bRewritten) {
            CString text;
            text.Format(KvLoadText(IDS_SETS_NOT_SAVED), GetNamedSetFilePath(NamedSetKind::Unit).GetString());
            AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
        }
    }
    if (m_bListed)
        for (int i = 0; i < m_units.GetItemCount(); ++i) {
            delete TemplatesOf(i);
            // Cleared so that no row keeps a pointer to freed paths.
            m_units.SetItemData(i, 0);
        }
    m_bListed = FALSE;
    CDialog::OnDestroy();
}

// ---- one unit's fields ----

CCreateIOEditUnit::CCreateIOEditUnit(const CString& name, const CString& maker, int type, int quantity, int row,
                                     CWnd* parent)
    : CDialog(IDD, parent), m_strName(name), m_strMaker(maker), m_nType(type), m_nQuantity(quantity), m_nRow(row)
{
}

// For a derived dialog with its own template, which starts without a unit's values to edit.
CCreateIOEditUnit::CCreateIOEditUnit(UINT templateId, CWnd* parent) : CDialog(templateId, parent) {}

void CCreateIOEditUnit::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_NAME, m_strName);
    DDV_MaxChars(pDX, m_strName, kUnitNameLimit);
    DDX_Text(pDX, IDC_MAKER, m_strMaker);
    DDV_MaxChars(pDX, m_strMaker, kUnitNameLimit);
    // Exchanged as a list index, so 0 and 1 are the type numbers themselves.
    DDX_CBIndex(pDX, IDC_TYPE, m_nType);
    DDX_Text(pDX, IDC_QUANTITY, m_nQuantity);
}

BOOL CCreateIOEditUnit::OnInitDialog()
{
    // Filled before the base call, whose data exchange selects entry m_nType; with an empty box
    // there would be nothing to select. The order of the two strings must match the type numbers.
    if (auto* combo = static_cast<CComboBox*>(GetDlgItem(IDC_TYPE))) {
        combo->ResetContent();
        combo->AddString(KvLoadText(IDS_UNIT_INPUT));
        combo->AddString(KvLoadText(IDS_UNIT_INPUT + 1));
    }
    CDialog::OnInitDialog();
    return TRUE;
}

void CCreateIOEditUnit::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    if (m_strName.IsEmpty()) {
        AfxMessageBox(IDS_NO_UNIT_NAME, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // SendMessage waits for the answer, so the pointer into m_strName stays valid meanwhile. A
    // parent that does not handle the message returns 0, which counts as a free name.
    if (CWnd* parent = GetParent();
        parent != nullptr &&
        parent->SendMessage(WM_KV_IO_UNIT_NAME_IN_USE, static_cast<WPARAM>(m_nRow),
                            reinterpret_cast<LPARAM>(m_strName.GetString())) != FALSE) {
        AfxMessageBox(IDS_UNIT_NAME_TAKEN, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // The list is written back under these names.
    if (!IsValidSetName(m_strName)) {
        AfxMessageBox(25090, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    EndDialog(IDOK);
}

// ---- registering a unit ----

BEGIN_MESSAGE_MAP(CCreateIOSaveUnit, CDialog)
    ON_BN_CLICKED(IDC_SAVE_HELP, OnHelpButton)
END_MESSAGE_MAP()

CCreateIOSaveUnit::CCreateIOSaveUnit(const CStringArray& templates, CWnd* parent)
    : CCreateIOEditUnit(IDD, parent), m_templatesToSave(templates)
{
}

void CCreateIOSaveUnit::DoDataExchange(CDataExchange* pDX)
{
    CCreateIOEditUnit::DoDataExchange(pDX);
    // The same limits as the file check sets for TENSUU, so a quantity accepted here passes when
    // the file is next opened.
    DDV_MinMaxInt(pDX, m_nQuantity, 0, 65535);
}

BOOL CCreateIOSaveUnit::OnInitDialog()
{
    CCreateIOEditUnit::OnInitDialog();
    KvNoInputMethod(this, IDC_QUANTITY);
    return TRUE;
}

void CCreateIOSaveUnit::OnHelpButton()
{
    if (CWinApp* app = AfxGetApp())
        app->WinHelp(kSaveUnitHelp);
}

// Replaces the edit dialog's OnOK: there is no unit list behind this one to ask about names, so
// the unit goes straight to SaveUnitSet.
void CCreateIOSaveUnit::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    if (m_strName.IsEmpty()) {
        AfxMessageBox(IDS_NO_UNIT_NAME, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // When nothing was saved the dialog stays open with its fields, so the user can change them
    // and try again.
    if (!SaveUnitSet(m_strName, m_nType, m_strMaker, m_nQuantity, m_templatesToSave, TRUE))
        return;
    EndDialog(IDOK);
}
