/*
 * Turns what the user types in the symbol bar's dialogs into lists of heads and range lists owned
 * by the caller. The two list editors share a base class: OnInitDialog fills a two-column list
 * from the caller's list, and OnOK ends any open edit, reads the rows back, checks them and
 * replaces the caller's entries. The settings dialog hands its two list pointers to these editors
 * or fills both lists from a layout file, and sets flags that tell its caller what happened to
 * them. The symbol property dialog edits its own members and refuses a changed number that its
 * callback reports as open.
 */
#include "symbols/SymbolBarDialogs.h"

#include "common/AppShell.h"
#include "common/SymDispLayout.h"
#include "controls/DialogItems.h"
#include "controls/OriginalFileDialog.h"
#include "platform/afx/WinApp.h"
#include "platform/win/ComboBox.h"
#include "platform/win/DataExchange.h"
#include "platform/win/Edit.h"
#include "platform/win/WinApi.h"
#include "settings/AppSettingValues.h"
#include "symbols/SymbolBarModel.h"

#include <cwchar>

namespace {

constexpr UINT IDS_DLG_ADD = 24277, IDS_DLG_DELETE = 24605, IDS_DLG_DOWN = 24604, IDS_DLG_UP = 24603, IDS_DLG_NAME = 24214,
               IDS_DLG_SYMBOL_NUMBER = 24535, IDS_DLG_RANGE_TEXT = 24641, IDS_DLG_REGISTER_NOTE = 25663,
               IDS_DLG_RANGE_SYNTAX = 24642, IDS_DLG_INCOMPLETE = 24640, IDS_DLG_IMPORT_ASK = 24645, IDS_DLG_IMPORT_TITLE = 24644,
               IDS_DLG_IMPORT = 24643, IDS_DLG_IMPORT_DONE = 24646, IDS_DLG_IMPORT_FAILED = 24647, IDS_DLG_NUMBER_OPEN = 24407,
               IDS_DLG_SAVE_SYMBOL = 25061;
constexpr DWORD kSettingsHelp = 65692;

CString DlgText(UINT id)
{
    CString s;
    s.LoadString(id);
    return s;
}

constexpr UINT IDS_DLG_FILTER_ITEMS = 28171, IDS_DLG_TYPE_ITEMS = 28172;

// The items of a string whose lines are the items.
void AddLines(CWnd* combo, UINT id)
{
    auto* box = static_cast<CComboBox*>(combo);
    if (box == nullptr)
        return;
    const CString all = DlgText(id);
    int start = 0;
    // The test is <= so that the piece after the last newline is added too: "A\nB" gives A from 0
    // to 1 and B from 2 to 3, then start is 4 and the loop ends. The order of the items matters,
    // because the dialogs exchange the index of the selected item and not its text.
    while (start <= all.GetLength()) {
        int end = all.Find(L'\n', start);
        if (end < 0)
            end = all.GetLength();
        box->AddString(all.Mid(start, end - start));
        start = end + 1;
    }
}

// The answer comes from a loaded string, so it follows the resources in use. The editors need it
// for their column widths.
BOOL Japanese()
{
    return DlgText(25532).CompareNoCase(L"JAPANESE") == 0;
}

}  // namespace

// ---- the row rules ----

BOOL TrimRowsAndFindIncomplete(std::vector<KvListRow>& rows, BOOL heads)
{
    // Trailing blank rows go before the scan, so a blank row counts as incomplete only when a
    // filled one follows it. With heads, text without leading digits reads as 0 and fails just as
    // a typed 0 does.
    while (!rows.empty() && rows.back().name.IsEmpty() && rows.back().value.IsEmpty())
        rows.pop_back();
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
        if (it->name.IsEmpty() || it->value.IsEmpty())
            return TRUE;
        if (heads && wcstol(it->value, nullptr, 10) <= 0)
            return TRUE;
    }
    return FALSE;
}

BOOL BuildAreaLists(const std::vector<KvListRow>& rows, CObList& areas, int* badRow)
{
    // Everything is first built in a separate list, so that a bad row can be reported while the
    // caller's areas are still as they were.
    CObList built;
    for (size_t i = 0; i < rows.size(); ++i) {
        const KvListRow& row = rows[i];
        if (row.name.IsEmpty() || row.value.IsEmpty())
            continue;
        auto* manager = new CSymDispAreaManager(row.name);
        // The manager joins the list before its text is parsed, so that a failed parse frees it
        // together with the earlier ones.
        built.AddTail(manager);
        if (!ParseRangeText(row.value, manager->m_AreaList)) {
            FreeAreaManagers(built);
            // The index counts the skipped rows as well, so it also fits the row in the list
            // control.
            if (badRow != nullptr)
                *badRow = static_cast<int>(i);
            return FALSE;
        }
    }
    // The old managers are deleted only once every row has parsed. The new ones move over as
    // pointers and belong to the caller's list from here on.
    FreeAreaManagers(areas);
    while (!built.IsEmpty())
        areas.AddTail(built.RemoveHead());
    return TRUE;
}

// Replaces the whole content: the old heads are deleted even when no row qualifies, which leaves
// the list empty. A row named A with the value 0 or no value gives no head.
void BuildHeads(const std::vector<KvListRow>& rows, CObList& heads)
{
    FreeHeads(heads);
    for (const KvListRow& row : rows) {
        const long number = wcstol(row.value, nullptr, 10);
        if (!row.name.IsEmpty() && number > 0)
            heads.AddTail(new CSymDispHead(static_cast<WORD>(number), row.name));
    }
}

int ImportSymbolLayout(const CString& path, CObList& heads, CObList& areas)
{
    FreeAreaManagers(areas);
    FreeHeads(heads);
    return ReadSymbolLayoutFileAt(path, heads, areas);
}

// ---- the list editors ----

BEGIN_MESSAGE_MAP(CSymListEditDialog, CDialog)
ON_BN_CLICKED(CSymListEditDialog::IDC_ADD, OnAdd)
ON_BN_CLICKED(CSymListEditDialog::IDC_DELETE, OnDelete)
ON_BN_CLICKED(CSymListEditDialog::IDC_DOWN, OnDown)
ON_BN_CLICKED(CSymListEditDialog::IDC_UP, OnUp)
ON_NOTIFY(NM_CLICK, CSymListEditDialog::IDC_LIST, OnListClick)
ON_NOTIFY(LVN_KEYDOWN, CSymListEditDialog::IDC_LIST, OnListKey)
END_MESSAGE_MAP()

void CSymListEditDialog::OnListClick(NMHDR*, LRESULT* result)
{
    *result = 0;
    PostMessage(WM_COMMAND, CMD_UPDATE_BUTTONS, 0);
}

void CSymListEditDialog::OnListKey(NMHDR*, LRESULT* result)
{
    *result = 0;
    PostMessage(WM_COMMAND, CMD_UPDATE_BUTTONS, 0);
}

// Deletes from the control itself, so the rows are gone on screen even when OK is then turned back
// by a question or an error. Blank rows above a filled one stay, because the loop stops at the
// first row with text.
std::vector<KvListRow> CSymListEditDialog::DropTrailingEmptyRows()
{
    for (int last = m_List.GetItemCount() - 1;
         last >= 0 && m_List.GetItemText(last, 0).IsEmpty() && m_List.GetItemText(last, 1).IsEmpty(); --last)
        m_List.DeleteItem(last);
    UpdateButtons();
    return Rows();
}

// Attaches m_List to its control. This runs inside CDialog::OnInitDialog, so InitList and AddRow
// may be called only after that.
void CSymListEditDialog::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_LIST, m_List);
}

std::vector<KvListRow> CSymListEditDialog::Rows() const
{
    std::vector<KvListRow> rows;
    for (int i = 0; i < m_List.GetItemCount(); ++i)
        rows.push_back({m_List.GetItemText(i, 0), m_List.GetItemText(i, 1)});
    return rows;
}

// Must run before rows are added, since it creates the columns. Widths are given for scale 1 and
// multiplied by the screen scale, so 210 at 1.5 becomes 315; a scale of 0 or less counts as 1. A
// limit1 of 0 sets no limit on the second column, and digits1 both right-aligns that column and
// turns on its number-only editing.
void CSymListEditDialog::InitList(UINT col1Text, int width0, int width1, int limit0, int limit1, BOOL digits1)
{
    const double scale = KvAppShell().GetScreenScale() > 0 ? KvAppShell().GetScreenScale() : 1.0;
    const int mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM;
    m_List.AddColumn(DlgText(IDS_DLG_NAME), 0, 0, mask, LVCFMT_LEFT, static_cast<int>(width0 * scale));
    m_List.AddColumn(DlgText(col1Text), 1, 1, mask, digits1 ? LVCFMT_RIGHT : LVCFMT_LEFT,
                     static_cast<int>(width1 * scale));
    m_List.SetHighlightType(2);
    m_List.EditColLimitText(0, static_cast<WORD>(limit0));
    if (limit1 > 0)
        m_List.EditColLimitText(1, static_cast<WORD>(limit1));
    m_List.EnableEditColOnlyNum(1, digits1);
    m_List.SetEndEditMessageID(CMD_END_EDIT);
    // The three arrays run in parallel: one index must mean the same button in each of them.
    const UINT ids[4] = {IDC_ADD, IDC_DELETE, IDC_DOWN, IDC_UP};
    const UINT tips[4] = {IDS_DLG_ADD, IDS_DLG_DELETE, IDS_DLG_DOWN, IDS_DLG_UP};
    const int icons[4] = {741, 747, 745, 746};
    for (int i = 0; i < 4; ++i)
        if (m_Buttons[i].SubclassDlgItem(ids[i], this)) {
            m_Buttons[i].SetIcon(icons[i]);
            m_Buttons[i].SetTooltipText(static_cast<int>(tips[i]));
        }
}

void CSymListEditDialog::AddRow(const CString& name, const CString& value)
{
    const int row = m_List.AddItem(m_List.GetItemCount(), 0, name);
    m_List.SetItemText(row, 1, value);
}

BOOL CSymListEditDialog::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // Both commands count only with lParam 0, which is how the click and key handlers post theirs.
    // A control's own notification carries its window handle there and goes on to the base class.
    if (lParam == 0 && LOWORD(wParam) == CMD_UPDATE_BUTTONS) {
        UpdateButtons();
        return TRUE;
    }
    if (lParam == 0 && LOWORD(wParam) == CMD_END_EDIT) {
        OnEndEdit();
        UpdateButtons();
        return TRUE;
    }
    const BOOL r = CDialog::OnCommand(wParam, lParam);
    return r;
}

// Without a selection sel is negative and all three buttons are disabled. In a list of 3 rows, row
// 0 can only move down and row 2 only up.
void CSymListEditDialog::UpdateButtons()
{
    const int sel = m_List.GetSelectedItem();
    const int count = m_List.GetItemCount();
    KvEnableDlgItem(this, IDC_DELETE, sel >= 0);
    KvEnableDlgItem(this, IDC_UP, sel > 0);
    KvEnableDlgItem(this, IDC_DOWN, sel >= 0 && sel < count - 1);
}

// A blank last row is used again, so repeated clicks do not pile up blank rows. The test for count
// == 0 has to come first, because row is -1 then.
void CSymListEditDialog::OnAdd()
{
    const int count = m_List.GetItemCount();
    int row = count - 1;
    if (count == 0 || !m_List.GetItemText(row, 0).IsEmpty() || !m_List.GetItemText(row, 1).IsEmpty())
        row = m_List.AddItem(count, 0, L"");
    m_List.SetItemText(row, 1, L"");
    m_List.UnselectItemAll();
    m_List.SelectItem(row);
    m_List.SetFocus();
    m_List.BeginEdit(row, 0);
    UpdateButtons();
}

// The selection stays at the same index, so repeated deletes run down the list: deleting row 1 of
// 4 selects the former row 2. When the last row was deleted, the new last one is selected.
void CSymListEditDialog::OnDelete()
{
    const int sel = m_List.GetSelectedItem();
    if (sel < 0)
        return;
    m_List.DeleteItem(sel);
    const int count = m_List.GetItemCount();
    if (count > 0)
        m_List.SelectItem(sel < count ? sel : count - 1);
    UpdateButtons();
}

// Deletes the row and inserts it again, so both texts are read first. The target index needs no
// correction after the delete: moving B down in A, B, C leaves A, C, and inserting at 2 gives A,
// C, B.
void CSymListEditDialog::OnMove(int delta)
{
    const int sel = m_List.GetSelectedItem();
    const int to = sel + delta;
    if (sel < 0 || to < 0 || to >= m_List.GetItemCount())
        return;
    const CString name = m_List.GetItemText(sel, 0);
    const CString value = m_List.GetItemText(sel, 1);
    m_List.DeleteItem(sel);
    const int row = m_List.AddItem(to, 0, name);
    m_List.SetItemText(row, 1, value);
    m_List.UnselectItemAll();
    m_List.SelectItem(row);
    UpdateButtons();
}

// The base call comes first because it attaches m_List. The limits of 40 characters for a name and
// 4 for a number keep the typed number small enough for the WORD that BuildHeads makes of it.
BOOL CSymSetHeadDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    const BOOL ja = Japanese();
    InitList(IDS_DLG_SYMBOL_NUMBER, ja ? 250 : 210, ja ? 90 : 60, 40, 4, TRUE);
    if (m_pHeads != nullptr)
        for (POSITION pos = m_pHeads->GetHeadPosition(); pos;) {
            const auto* h = static_cast<const CSymDispHead*>(m_pHeads->GetNext(pos));
            CString number;
            number.Format(L"%d", h->m_nNumber);
            AddRow(h->m_strName, number);
        }
    UpdateButtons();
    return TRUE;
}

// EndEdit comes first so that text still being typed is in the list when the rows are read. Any
// answer but Yes keeps the dialog open and the caller's heads as they were; after Yes, BuildHeads
// leaves out the incomplete rows.
void CSymSetHeadDialog::OnOK()
{
    m_List.EndEdit();
    std::vector<KvListRow> rows = DropTrailingEmptyRows();
    if (TrimRowsAndFindIncomplete(rows, TRUE) && AfxMessageBox(DlgText(IDS_DLG_INCOMPLETE), MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    if (m_pHeads != nullptr)
        BuildHeads(rows, *m_pHeads);
    EndDialog(IDOK);
}

BEGIN_MESSAGE_MAP(CSymSetAreaDialog, CSymListEditDialog)
ON_NOTIFY(NM_DBLCLK, CSymListEditDialog::IDC_LIST, OnListDblClk)
END_MESSAGE_MAP()

BOOL CSymSetAreaDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    const BOOL ja = Japanese();
    // Register mode passes 0, so the range text has no length limit there.
    InitList(IDS_DLG_RANGE_TEXT, ja ? 155 : 130, ja ? 330 : 280, 20, m_bRegister ? 0 : 255, FALSE);
    if (m_pAreas != nullptr)
        for (POSITION pos = m_pAreas->GetHeadPosition(); pos;) {
            auto* m = static_cast<CSymDispAreaManager*>(m_pAreas->GetNext(pos));
            // A manager without ranges gets no row, so OK, which rebuilds the list from the rows,
            // drops it.
            if (m->m_AreaList.IsEmpty())
                continue;
            // Sorts and merges the caller's own ranges in place, so this stays even after Cancel.
            // The numbers covered remain the same.
            NormalizeRanges(m->m_AreaList);
            AddRow(m->m_strName, FormatRangeText(m->m_AreaList));
        }
    if (m_bRegister)
        SetDlgItemText(IDC_NOTE, DlgText(IDS_DLG_REGISTER_NOTE));
    UpdateButtons();
    return TRUE;
}

// Rewrites a range cell in its normal form when its edit ends: 7,1-3,4 becomes 1-4,7. Text that
// does not parse stays as typed, so the user can correct it, and OnOK refuses it later.
void CSymSetAreaDialog::OnEndEdit()
{
    int row = 0, col = 0;
    row = m_List.GetLastSelectedRow();
    col = m_List.GetLastSelectedCol();
    if (row < 0 || row >= m_List.GetItemCount() || col != 1)
        return;
    CObList list;
    if (ParseRangeText(m_List.GetItemText(row, 1), list)) {
        NormalizeRanges(list);
        m_List.SetItemText(row, 1, FormatRangeText(list));
    }
    // Needed after a failed parse too, since ParseRangeText leaves the pieces it had already read
    // in the list.
    FreeRanges(list);
}

// Works on a copy of the cell's text and writes it back only on success, so an invalid text brings
// the message and stays as it is. A negative row, as without a selection, does nothing.
void CSymSetAreaDialog::RegisterIntoRow(int row)
{
    if (row < 0 || row >= m_List.GetItemCount())
        return;
    CString text = m_List.GetItemText(row, 1);
    if (!RegisterNumberInRangeText(text, m_nRegisterNumber)) {
        AfxMessageBox(DlgText(IDS_DLG_RANGE_SYNTAX), MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    m_List.SetItemText(row, 1, text);
}

void CSymSetAreaDialog::OnListDblClk(NMHDR*, LRESULT* result)
{
    *result = 0;
    if (!m_bRegister)
        return;
    // The open edit is ended first, so that the number is added to the text as last typed.
    m_List.EndEdit();
    RegisterIntoRow(m_List.GetSelectedItem());
}

// Incomplete rows can be accepted by the user and are then skipped. An invalid range text cannot:
// the dialog stays open and editing starts in that cell. The index in bad fits the control because
// only trailing rows were removed.
void CSymSetAreaDialog::OnOK()
{
    m_List.EndEdit();
    std::vector<KvListRow> rows = DropTrailingEmptyRows();
    if (TrimRowsAndFindIncomplete(rows, FALSE) && AfxMessageBox(DlgText(IDS_DLG_INCOMPLETE), MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    // Takes the place of a null m_pAreas, so that the range texts are checked all the same.
    CObList scratch;
    int bad = -1;
    if (!BuildAreaLists(rows, m_pAreas != nullptr ? *m_pAreas : scratch, &bad)) {
        AfxMessageBox(DlgText(IDS_DLG_RANGE_SYNTAX), MB_OK | MB_ICONEXCLAMATION);
        m_List.UnselectItemAll();
        m_List.SelectItem(bad);
        m_List.BeginEdit(bad, 1);
        return;
    }
    FreeAreaManagers(scratch);
    EndDialog(IDOK);
}

// ---- the settings ----

BEGIN_MESSAGE_MAP(CSymbarSetDialog, CDialog)
ON_CBN_SELCHANGE(CSymbarSetDialog::IDC_FILTER, OnFilterChange)
ON_BN_CLICKED(CSymbarSetDialog::IDC_SHOW_BLANK, OnShowBlank)
ON_BN_CLICKED(CSymbarSetDialog::IDC_SKIP_BLANK, OnSkipBlank)
ON_BN_CLICKED(CSymbarSetDialog::IDC_HEADS, OnHeads)
ON_BN_CLICKED(CSymbarSetDialog::IDC_AREAS, OnAreas)
ON_BN_CLICKED(CSymbarSetDialog::IDC_IMPORT, OnImport)
ON_BN_CLICKED(CSymbarSetDialog::IDC_HELP_BUTTON, OnHelpButton)
END_MESSAGE_MAP()

void CSymbarSetDialog::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_TOP, m_nTopNumber);
    // A range check has to follow the exchange of its own field directly, since a failure returns
    // the focus to the control exchanged last.
    DDV_MinMaxInt(pDX, m_nTopNumber, 1, 9999);
    // Two check boxes show one flag from opposite sides. On loading, both are set from
    // m_bBlankSkip; on saving, the show box decides, as the skip box is hidden.
    int skip = m_bBlankSkip ? 1 : 0;
    int show = skip ? 0 : 1;
    DDX_Check(pDX, IDC_SKIP_BLANK, skip);
    DDX_Check(pDX, IDC_SHOW_BLANK, show);
    if (pDX->m_bSaveAndValidate)
        m_bBlankSkip = show ? FALSE : TRUE;
    DDX_CBString(pDX, IDC_SIZE, m_strCellSize);
    struct Flag {
        int id;
        BOOL* value;
    };
    const Flag flags[] = {{IDC_DISP_NUMBER, &m_bDispNumber}, {IDC_DISP_NAME, &m_bDispName},
                          {IDC_DISP_HEAD, &m_bDispHead},     {IDC_DISP_AREA, &m_bDispArea},
                          {IDC_DISP_INIT, &m_bDispInit},     {IDC_DISP_SWITCH, &m_bDispFilterSwitch}};
    for (const Flag& f : flags) {
        int v = *f.value ? 1 : 0;
        DDX_Check(pDX, f.id, v);
        *f.value = v != 0;
    }
    DDX_CBIndex(pDX, IDC_FILTER, m_nFilterType);
}

BOOL CSymbarSetDialog::OnInitDialog()
{
    // The combo boxes need their items before the base call, because its data exchange selects the
    // filter by index and the cell size by its text.
    AddLines(GetDlgItem(IDC_FILTER), IDS_DLG_FILTER_ITEMS);
    if (auto* size = static_cast<CComboBox*>(GetDlgItem(IDC_SIZE)))
        for (int v = 40; v <= 240; v += 10) {
            CString item;
            item.Format(L"%d", v);
            size->AddString(item);
        }
    CDialog::OnInitDialog();
    KvNoInputMethod(this, IDC_TOP);
    KvShowDlgItem(this, IDC_SKIP_BLANK, SW_HIDE);
    KvShowDlgItem(this, IDC_SHOW_BLANK, SW_SHOW);
    UpdateEnabling();
    return TRUE;
}

// Reads m_nFilterType and not the combo box, so the member must be current; OnFilterChange stores
// the new selection before it calls this. Only index 1 enables these controls.
void CSymbarSetDialog::UpdateEnabling()
{
    const BOOL general = m_nFilterType == 1;
    KvEnableDlgItems(this, {IDC_DISP_NAME, IDC_DISP_HEAD, IDC_DISP_AREA, IDC_DISP_INIT, IDC_HEADS, IDC_AREAS,
                            IDC_IMPORT}, general);
}

void CSymbarSetDialog::OnFilterChange()
{
    if (auto* filter = static_cast<CComboBox*>(GetDlgItem(IDC_FILTER)))
        m_nFilterType = filter->GetCurSel();
    UpdateEnabling();
}

// Keeps m_bBlankSkip and the hidden skip box in step with the visible box: checked means blanks
// are not skipped.
void CSymbarSetDialog::OnShowBlank()
{
    if (auto* show = static_cast<CButton*>(GetDlgItem(IDC_SHOW_BLANK))) {
        m_bBlankSkip = show->GetCheck() == 0;
        if (auto* skip = static_cast<CButton*>(GetDlgItem(IDC_SKIP_BLANK)))
            skip->SetCheck(m_bBlankSkip ? 1 : 0);
    }
}

void CSymbarSetDialog::OnSkipBlank()
{
    if (auto* skip = static_cast<CButton*>(GetDlgItem(IDC_SKIP_BLANK))) {
        m_bBlankSkip = skip->GetCheck() != 0;
        if (auto* show = static_cast<CButton*>(GetDlgItem(IDC_SHOW_BLANK)))
            show->SetCheck(m_bBlankSkip ? 0 : 1);
    }
    UpdateEnabling();
}

// The editor works on the same list object and changes it only on OK, so Cancel leaves both the
// heads and the flag alone. OK sets the flag even when no row was changed.
void CSymbarSetDialog::OnHeads()
{
    CSymSetHeadDialog dialog(this);
    dialog.m_pHeads = m_pHeads;
    if (dialog.DoModal() == IDOK)
        m_bHeadsChanged = TRUE;
}

void CSymbarSetDialog::OnAreas()
{
    CSymSetAreaDialog dialog(this);
    dialog.m_pAreas = m_pAreas;
    if (dialog.DoModal() == IDOK)
        m_bAreasChanged = TRUE;
}

// Asks first only when there are entries to lose. Up to the choice of the path the user can still
// back out without effect; after that the old entries are deleted before the file is read.
void CSymbarSetDialog::Import()
{
    if (m_pHeads == nullptr || m_pAreas == nullptr)
        return;
    if ((!m_pHeads->IsEmpty() || !m_pAreas->IsEmpty()) &&
        AfxMessageBox(DlgText(IDS_DLG_IMPORT_ASK), MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    CString path;
    if (m_ChooseImportFile) {
        if (!m_ChooseImportFile(path))
            return;
    } else {
        CString filter;
        filter.Format(L"*.%s|*.%s||", L"DPL", L"DPL");
        COriginalFileDialog dialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, filter, this);
        // The title and the folder are held in named locals because m_ofn keeps only pointers to
        // their text, which must live until DoModal returns.
        const CString title = DlgText(IDS_DLG_IMPORT_TITLE);
        dialog.m_ofn.lpstrTitle = title;
        dialog.m_strCaption = DlgText(IDS_DLG_IMPORT);
        const CString folder = TheAppSettingValues().pathSymbol;
        dialog.m_ofn.lpstrInitialDir = folder;
        if (dialog.DoModal() != IDOK)
            return;
        path = dialog.GetPathName();
    }
    // The file chosen is the one read, wherever it lies.
    const int ok = ImportSymbolLayout(path, *m_pHeads, *m_pAreas);
    m_bListsEmptied = TRUE;
    if (ok) {
        // One file replaces both lists, so both flags are set. After a failed read they keep their
        // earlier values, and m_bListsEmptied alone tells that the old entries are gone.
        m_bHeadsChanged = m_bAreasChanged = TRUE;
        AfxMessageBox(DlgText(IDS_DLG_IMPORT_DONE), MB_OK | MB_ICONINFORMATION);
    } else {
        AfxMessageBox(DlgText(IDS_DLG_IMPORT_FAILED), MB_OK | MB_ICONEXCLAMATION);
    }
}

void CSymbarSetDialog::OnHelpButton()
{
    if (CWinApp* app = AfxGetApp())
        app->WinHelp(kSettingsHelp);
}

// ---- the symbol property dialog ----

void CSymbolPropertyDialog::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_NUMBER, m_nNumber);
    DDV_MinMaxInt(pDX, m_nNumber, 1, 9999);
    DDX_Text(pDX, IDC_NAME, m_strName);
    DDV_MaxChars(pDX, m_strName, 40);
    DDX_CBIndex(pDX, IDC_TYPE, m_nType);
}

// The opening number is stored before the user can change it, since OnOK compares against it. The
// type items go in before the base call, which selects one of them by index.
BOOL CSymbolPropertyDialog::OnInitDialog()
{
    m_nOpeningNumber = m_nNumber;
    AddLines(GetDlgItem(IDC_TYPE), IDS_DLG_TYPE_ITEMS);
    CDialog::OnInitDialog();
    if (auto* name = static_cast<CEdit*>(GetDlgItem(IDC_NAME)))
        name->LimitText(40);
    if (auto* number = static_cast<CEdit*>(GetDlgItem(IDC_NUMBER)))
        number->LimitText(4);
    KvNoInputMethod(this, IDC_NUMBER);
    if (m_bStore)
        SetWindowText(DlgText(IDS_DLG_SAVE_SYMBOL));
    return TRUE;
}

// A failed exchange keeps the dialog open. Only a changed number is checked against the open ones,
// so a page that is open under its own number can still get a new name or type. Without a callback
// the check is left out.
void CSymbolPropertyDialog::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    if (m_nNumber != m_nOpeningNumber && m_IsNumberOpen && m_IsNumberOpen(m_strLibraryPath, m_nNumber)) {
        AfxMessageBox(DlgText(IDS_DLG_NUMBER_OPEN), MB_OK | MB_ICONEXCLAMATION);
        if (CWnd* number = GetDlgItem(IDC_NUMBER))
            number->SetFocus();
        return;
    }
    EndDialog(IDOK);
}
