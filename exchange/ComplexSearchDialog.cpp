/*
 * Lets the user gather search conditions of four kinds, has the main frame search the drawing for
 * all of them, and lists the hits in groups that can be jumped to, printed or exported. The
 * condition list control is itself the store of the conditions; a start copies them to m_Searched,
 * and m_Rows and the result list then point into the hits held there. Those pointers fix the order
 * in which results are released. The dialog is modeless and a single instance lives in a static
 * holder, which the free functions at the end create, delete and hand out.
 */
#include "exchange/ComplexSearchDialog.h"

#include "common/AppShell.h"
#include "common/FocusWithin.h"
#include "common/LoadText.h"
#include "common/WindowPlace.h"
#include "controls/DialogItems.h"
#include "controls/OriginalFileDialog.h"
#include "exchange/ExchangeText.h"
#include "platform/afx/FrameWnd.h"
#include "platform/afx/View.h"
#include "platform/afx/WinApp.h"
#include "platform/core/files/FileSystem.h"
#include "platform/core/files/Path.h"
#include "platform/win/DataExchange.h"
#include "platform/win/WinApi.h"
#include "view/ViewServiceMessages.h"

#include <algorithm>
#include <cwchar>
#include <memory>

namespace {

constexpr UINT IDS_KIND_SYMBOL = 24535;
constexpr UINT IDS_KIND_COMMENT = 24829;
constexpr UINT IDS_KIND_DEVICE = 25492;
constexpr UINT IDS_KIND_ADDRESS = 25491;
constexpr UINT IDS_CS_COLUMN_NUMBER = 25229;
constexpr UINT IDS_CS_COLUMN_KIND = 25403;
constexpr UINT IDS_CS_COLUMN_CONDITION = 25486;
constexpr UINT IDS_CS_COLUMN_PAGE = 24500;
constexpr UINT IDS_CS_COLUMN_ROW = 25487;
constexpr UINT IDS_CS_COLUMN_COL = 25488;
constexpr UINT IDS_ALREADY_SET = 25489;
constexpr UINT IDS_CS_NOT_FOUND = 25493;
constexpr UINT IDS_CSV_FILTER = 24734;
constexpr DWORD kComplexHelpContext = 99311;
const wchar_t* const kComplexSection = L"COMPLEX_SEARCH";

// A list column; width is the unscaled default, used when the profile holds no width for the
// column.
struct ColumnSpec {
    UINT title;
    int format;
    int width;
};
constexpr ColumnSpec kConditionColumns[] = {
    {IDS_CS_COLUMN_NUMBER, LVCFMT_RIGHT, 30}, {IDS_CS_COLUMN_KIND, LVCFMT_LEFT, 99}, {IDS_CS_COLUMN_CONDITION, LVCFMT_LEFT, 200}};
constexpr ColumnSpec kResultColumns[] = {
    {IDS_CS_COLUMN_NUMBER, LVCFMT_RIGHT, 30}, {IDS_CS_COLUMN_KIND, LVCFMT_LEFT, 99},  {IDS_CS_COLUMN_CONDITION, LVCFMT_LEFT, 361},
    {IDS_CS_COLUMN_PAGE, LVCFMT_RIGHT, 70},   {IDS_CS_COLUMN_ROW, LVCFMT_RIGHT, 70},  {IDS_CS_COLUMN_COL, LVCFMT_RIGHT, 70}};

// The edits and their Add buttons, by kind.
constexpr int kEdits[] = {CComplexSearchDialog::IDC_SYMBOL_EDIT, CComplexSearchDialog::IDC_COMMENT_EDIT,
                          CComplexSearchDialog::IDC_DEVICE_EDIT, CComplexSearchDialog::IDC_ADDRESS_EDIT};
// The index is the kind in both tables and in the names of KvComplexKindName. The handlers get it
// by subtracting the first control id, so the ids of each range must be consecutive and in this
// order.
constexpr int kAddButtons[] = {CComplexSearchDialog::IDC_ADD_SYMBOL, CComplexSearchDialog::IDC_ADD_COMMENT,
                               CComplexSearchDialog::IDC_ADD_DEVICE, CComplexSearchDialog::IDC_ADD_ADDRESS};

CString Number(int n)
{
    CString s;
    s.Format(L"%d", n);
    return s;
}

// Holds the one open dialog; empty until KvOpenComplexSearch succeeds and again after
// KvDeleteComplexSearch.
std::unique_ptr<CComplexSearchDialog>& TheDialog()
{
    static std::unique_ptr<CComplexSearchDialog> dialog;
    return dialog;
}

}  // namespace

// A kind outside 0 to 3 gives an empty text.
CString KvComplexKindName(int kind)
{
    static constexpr UINT names[] = {IDS_KIND_SYMBOL, IDS_KIND_COMMENT, IDS_KIND_DEVICE, IDS_KIND_ADDRESS};
    return kind >= 0 && kind < 4 ? KvLoadText(names[kind]) : CString();
}

// The kind must match as well, so the same text may stand once under each kind; case is ignored,
// and "Motor" and "MOTOR" count as the same comment.
BOOL KvIsDuplicateCondition(const std::vector<std::pair<int, CString>>& list, int kind, const CString& text)
{
    return std::any_of(list.begin(), list.end(), [&](const std::pair<int, CString>& c) {
               return c.first == kind && c.second.CompareNoCase(text) == 0;
           })
               ? TRUE
               : FALSE;
}

// Flattens the hits into one row each. Only the first row of a group carries number, kind and
// condition. The rows point into the m_Hits of the conditions, so the conditions must outlive the
// rows and must not be changed meanwhile. Conditions with 2, 0 and 3 hits give five rows, the
// numbers "1" and "2" on rows 0 and 2, and lastOfGroup {1, 4}.
std::vector<KvComplexResultRow> KvBuildComplexResultRows(const std::vector<CComplexSearch>& conditions,
                                                         std::vector<int>* lastOfGroup)
{
    std::vector<KvComplexResultRow> rows;
    if (lastOfGroup != nullptr)
        lastOfGroup->clear();
    int group = 0;
    for (const CComplexSearch& condition : conditions) {
        // Skipped before the count goes up, so the group numbers have no gaps and may differ from
        // the numbers in the condition list.
        if (condition.m_Hits.empty())
            continue;
        ++group;
        for (size_t i = 0; i < condition.m_Hits.size(); ++i) {
            KvComplexResultRow row;
            if (i == 0) {
                row.number = Number(group);
                row.kind = KvComplexKindName(condition.m_nKind);
                row.condition = condition.m_strText;
            }
            row.hit = &condition.m_Hits[i];
            rows.push_back(row);
        }
        if (lastOfGroup != nullptr)
            lastOfGroup->push_back(static_cast<int>(rows.size()) - 1);
    }
    return rows;
}

// The distinct pages in ascending order, ended by a 0: hits on pages 7, 3 and 7 give 3, 7, 0.
// Without any usable hit the result is just the 0.
std::vector<WORD> KvComplexResultPages(const std::vector<KvComplexResultRow>& rows)
{
    std::vector<WORD> pages;
    for (const KvComplexResultRow& row : rows) {
        // Page 0 must not get in, as it would end the list early.
        if (row.hit == nullptr || row.hit->m_nPage <= 0)
            continue;
        const WORD page = static_cast<WORD>(row.hit->m_nPage);
        // The vector stays sorted throughout, so the lower bound is either the page itself or the
        // place to insert it.
        auto at = std::lower_bound(pages.begin(), pages.end(), page);
        if (at == pages.end() || *at != page)
            pages.insert(at, page);
    }
    pages.push_back(0);
    return pages;
}

CString KvComplexResultCsv(const std::vector<KvComplexResultRow>& rows)
{
    CString text, kind, condition;
    for (const KvComplexResultRow& row : rows) {
        // Only the first row of a group has texts; they are carried on to the rows below, so each
        // line of the file is complete by itself.
        if (!row.kind.IsEmpty()) {
            kind = row.kind;
            condition = row.condition;
        }
        if (row.hit == nullptr)
            continue;
        CString line;
        // Quoted where a condition holds a comma or a quote, so the columns
        // stay where a reader expects them.
        if (row.hit->m_bLocated)
            line.Format(L"%s,%s,%d,%d,%d\r\n", KvCsvField(kind).GetString(), KvCsvField(condition).GetString(),
                        row.hit->m_nPage, row.hit->m_nRow, row.hit->m_nColumn);
        else
            line.Format(L"%s,%s,%d,---,---\r\n", KvCsvField(kind).GetString(), KvCsvField(condition).GetString(),
                        row.hit->m_nPage);
        text += line;
    }
    return text;
}

// ---- the dialog ----

BEGIN_MESSAGE_MAP(CComplexSearchDialog, CResizingDialog)
    ON_CONTROL_RANGE(BN_CLICKED, CComplexSearchDialog::IDC_ADD_SYMBOL, CComplexSearchDialog::IDC_ADD_ADDRESS,
                     OnAddCondition)
    ON_CONTROL_RANGE(EN_SETFOCUS, CComplexSearchDialog::IDC_SYMBOL_EDIT, CComplexSearchDialog::IDC_ADDRESS_EDIT,
                     OnEditFocus)
    ON_BN_CLICKED(CComplexSearchDialog::IDC_CLEAR, OnClear)
    ON_BN_CLICKED(CComplexSearchDialog::IDC_DELETE, OnDelete)
    ON_BN_CLICKED(CComplexSearchDialog::IDC_START, OnStart)
    ON_BN_CLICKED(CComplexSearchDialog::IDC_PRINTOUT, OnPrintout)
    ON_BN_CLICKED(CComplexSearchDialog::IDC_CSV, OnCsv)
    ON_BN_CLICKED(CComplexSearchDialog::IDC_HELP_BUTTON, OnHelpButton)
    ON_NOTIFY(NM_CLICK, CComplexSearchDialog::IDC_CONDITION_LIST, OnConditionClick)
    ON_NOTIFY(NM_DBLCLK, CComplexSearchDialog::IDC_RESULT_LIST, OnResultDoubleClick)
END_MESSAGE_MAP()

CComplexSearchDialog::CComplexSearchDialog(CWnd* pParent) : CResizingDialog(IDD_COMPLEX_SEARCH, pParent) {}

CComplexSearchDialog::~CComplexSearchDialog()
{
    // The view may still mark a hit of ours: the rows go before the records.
    FreeResults();
}

void CComplexSearchDialog::DoDataExchange(CDataExchange* pDX)
{
    CResizingDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_CONDITION_LIST, m_ConditionList);
    DDX_Control(pDX, IDC_RESULT_LIST, m_ResultList);
}

BOOL CComplexSearchDialog::OnInitDialog()
{
    CResizingDialog::OnInitDialog();
    SetControlInfo(IDC_CONDITION_LIST, kStretch, kFixed, FALSE);
    SetControlInfo(IDC_RESULT_LIST, kStretch, kStretch, FALSE);
    for (int id : {IDC_CLEAR, IDC_DELETE, IDC_START, IDC_PRINTOUT, IDC_CSV})
        SetControlInfo(id, kMove, kFixed, FALSE);
    SetControlInfo(IDC_HELP_BUTTON, kMove, kMove, FALSE);
    SetControlInfo(IDCANCEL, kMove, kMove, FALSE);

    CWinApp* app = AfxGetApp();
    const double scale = KvAppShell().GetScreenScale();
    // A width from the profile is used as it was stored, since it was read from the control; only
    // the default is scaled. At a scale of 1.5 a default of 200 becomes 300.
    auto width = [&](const wchar_t* prefix, int c, int fallback) {
        CString key;
        key.Format(L"%s%d", prefix, c);
        const int scaled = static_cast<int>(fallback * scale);
        return app != nullptr ? static_cast<int>(app->GetProfileInt(kComplexSection, key, scaled)) : scaled;
    };
    const int mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM;
    // The column index is also the end of the profile key, and SaveSettings uses the same keys and
    // counts; a column added here must be added there.
    for (int c = 0; c < 3; ++c)
        m_ConditionList.AddColumn(KvLoadText(kConditionColumns[c].title), c, c, mask, kConditionColumns[c].format,
                                  width(L"CONDITION_LIST_WIDTH_", c, kConditionColumns[c].width));
    for (int c = 0; c < 6; ++c)
        m_ResultList.AddColumn(KvLoadText(kResultColumns[c].title), c, c, mask, kResultColumns[c].format,
                               width(L"RESULT_LIST_WIDTH_", c, kResultColumns[c].width));
    m_ConditionList.SetHighlightType(1);
    m_ResultList.SetHighlightType(1);
    // Group lines: across the whole row under a group's last hit, from
    // "Page" on under the others.
    m_ResultList.m_bSepLines = TRUE;
    // The list keeps a pointer to this member, so m_GroupEnds has to follow the rows: FreeResults
    // empties it and OnStart fills it.
    m_ResultList.m_pSepRows = &m_GroupEnds;
    // Four characters are enough for the highest symbol number AddCondition accepts, 9999.
    if (CWnd* symbol = GetDlgItem(IDC_SYMBOL_EDIT))
        symbol->SendMessage(EM_LIMITTEXT, 4, 0);

    // Without a usable stored place the dialog is centred.
    if (!KvRestoreWindowPlace(*this, kComplexSection))
        CenterWindow();
    UpdateButtons();
    return TRUE;
}

int CComplexSearchDialog::IsFocusWithin() const { return KvIsFocusWithin(m_hWnd); }

// Reads the conditions back from the control: the kind from the item data, the text from the third
// column. What AddCondition puts there must keep this form.
std::vector<std::pair<int, CString>> CComplexSearchDialog::GetConditions() const
{
    std::vector<std::pair<int, CString>> list;
    for (int r = 0; r < m_ConditionList.GetItemCount(); ++r)
        list.emplace_back(static_cast<int>(m_ConditionList.GetItemData(r)), m_ConditionList.GetItemText(r, 2));
    return list;
}

void CComplexSearchDialog::OnAddCondition(UINT id)
{
    const int kind = static_cast<int>(id) - IDC_ADD_SYMBOL;
    AddCondition(kind, kEdits[kind]);
}

void CComplexSearchDialog::OnEditFocus(UINT id)
{
    // Enter in an edit adds its condition.
    SetDefID(static_cast<UINT>(kAddButtons[static_cast<int>(id) - IDC_SYMBOL_EDIT]));
}

// The base method is not called, so Enter does not close the dialog. If none of the four edits has
// the focus, nothing happens.
void CComplexSearchDialog::OnOK()
{
    // Enter with the focus elsewhere: the default button's condition.
    for (int kind = 0; kind < 4; ++kind) {
        CWnd* edit = GetDlgItem(kEdits[kind]);
        if (edit != nullptr && ::GetFocus() == edit->m_hWnd) {
            AddCondition(kind, kEdits[kind]);
            return;
        }
    }
}

void CComplexSearchDialog::AddCondition(int kind, int editId)
{
    CWnd* edit = GetDlgItem(editId);
    if (edit == nullptr)
        return;
    CString text;
    edit->GetWindowText(text);
    if (text.IsEmpty())
        return;
    // Text without leading digits parses as 0, so "abc" is turned down like "0". The refusal is
    // silent and leaves the edit as it is.
    if (kind == CComplexSearch::SymbolNumber) {
        const int number = static_cast<int>(std::wcstol(text.GetString(), nullptr, 10));
        if (number < 1 || number > 9999)
            return;
    }
    // Checked before anything is inserted; the edit keeps its text and gets the focus back, so it
    // can be corrected.
    if (KvIsDuplicateCondition(GetConditions(), kind, text)) {
        AfxMessageBox(IDS_ALREADY_SET, MB_OK | MB_ICONEXCLAMATION);
        edit->SetFocus();
        return;
    }
    const int row = m_ConditionList.GetItemCount();
    m_ConditionList.InsertItem(row, Number(row + 1));
    m_ConditionList.SetItemText(row, 1, KvComplexKindName(kind));
    m_ConditionList.SetItemText(row, 2, text);
    // The kind goes in as item data because GetConditions cannot get it back from the displayed
    // name.
    m_ConditionList.SetItemData(row, static_cast<DWORD_PTR>(kind));
    m_ConditionList.EnsureVisible(row, FALSE);
    m_ConditionList.UnselectItemAll();
    m_ConditionList.SelectItem(row);
    // Emptied only after the condition was taken, ready for the next one.
    edit->SetWindowText(L"");
    UpdateButtons();
}

// Needed after a deletion, as AddCondition numbers a new row by the count and would otherwise
// repeat a number.
void CComplexSearchDialog::RenumberConditions()
{
    for (int r = 0; r < m_ConditionList.GetItemCount(); ++r)
        m_ConditionList.SetItemText(r, 0, Number(r + 1));
}

void CComplexSearchDialog::OnDelete()
{
    const int row = m_ConditionList.GetSelectedItem();
    if (row < 0)
        return;
    m_ConditionList.DeleteItem(row);
    RenumberConditions();
    const int count = m_ConditionList.GetItemCount();
    // Selects the row that moved up, or the new last one: after deleting row 2 of three rows, row
    // 1 is selected. Repeated deletes thus need no new click.
    if (count > 0)
        m_ConditionList.SelectItem(std::min(row, count - 1));
    UpdateButtons();
}

void CComplexSearchDialog::OnClear()
{
    m_ConditionList.DeleteAllItems();
    UpdateButtons();
}

// Releases from the users to the owner: the list items and m_Rows point at hits inside m_Searched,
// so m_Searched goes last. The list is touched only while its window exists.
void CComplexSearchDialog::FreeResults()
{
    if (m_ResultList.m_hWnd != nullptr)
        m_ResultList.DeleteAllItems();
    m_GroupEnds.RemoveAll();
    m_Rows.clear();
    m_Searched.clear();
}

void CComplexSearchDialog::OnStart()
{
    // Old results go first, before m_Searched is refilled, since the old rows still point into it.
    FreeResults();
    UpdateButtons();
    const auto conditions = GetConditions();
    if (conditions.empty())
        return;
    // All conditions are in place before the search and the rows; a later push_back could move the
    // records and leave the hit pointers dangling.
    for (const auto& [kind, text] : conditions) {
        CComplexSearch c;
        c.m_nKind = kind;
        c.m_strText = text;
        m_Searched.push_back(c);
    }
    CWnd* frame = AfxGetMainWnd();
    // Sent, not posted: the frame works directly on m_Searched, and the hits are read right after
    // the call. Without a main frame the search counts as having found nothing.
    const LRESULT found =
        frame != nullptr ? frame->SendMessage(KV_FRAME_COMPLEX_SEARCH, reinterpret_cast<WPARAM>(&m_Searched), 0) : 0;
    if (found == 0) {
        // The buttons need no update here, as no result row was added since the last one.
        m_Searched.clear();
        AfxMessageBox(IDS_CS_NOT_FOUND, MB_OK | MB_ICONINFORMATION);
        return;
    }
    std::vector<int> lastOfGroup;
    m_Rows = KvBuildComplexResultRows(m_Searched, &lastOfGroup);
    // Handed over before the rows are inserted, so the group lines are known when the list draws
    // them.
    for (int last : lastOfGroup)
        m_GroupEnds.Add(last);
    for (int r = 0; r < static_cast<int>(m_Rows.size()); ++r) {
        const KvComplexResultRow& row = m_Rows[static_cast<size_t>(r)];
        m_ResultList.InsertItem(r, row.number);
        m_ResultList.SetItemText(r, 1, row.kind);
        m_ResultList.SetItemText(r, 2, row.condition);
        m_ResultList.SetItemText(r, 3, Number(row.hit->m_nPage));
        m_ResultList.SetItemText(r, 4, row.hit->m_bLocated ? Number(row.hit->m_nRow) : CString(L"--"));
        m_ResultList.SetItemText(r, 5, row.hit->m_bLocated ? Number(row.hit->m_nColumn) : CString(L"--"));
        // The item data points at the same hit as the entry of m_Rows with this index.
        m_ResultList.SetItemData(r, reinterpret_cast<DWORD_PTR>(row.hit));
    }
    UpdateButtons();
}

// Jumps in the active view of the frame's active child, looked up anew each time because the
// dialog stays open while the user works elsewhere. Without such a view nothing happens.
void CComplexSearchDialog::GoToResult(int row)
{
    if (row < 0 || row >= static_cast<int>(m_Rows.size()))
        return;
    const CTextSearch* hit = m_Rows[static_cast<size_t>(row)].hit;
    auto* frame = dynamic_cast<CFrameWnd*>(AfxGetMainWnd());
    CFrameWnd* child = frame != nullptr ? frame->GetActiveFrame() : nullptr;
    CView* view = child != nullptr ? child->GetActiveView() : nullptr;
    if (view == nullptr)
        return;
    // A local record will do, since SendMessage returns only after the view has handled it.
    KvSearchHitRecord record;
    record.page = hit->m_nPage;
    record.point = hit->m_ptPos;
    record.markKind = hit->m_nSymNo;
    view->SendMessage(VM_GO_TO_SEARCH_HIT, reinterpret_cast<WPARAM>(&record), 0);
}

void CComplexSearchDialog::OnResultDoubleClick(NMHDR*, LRESULT* result)
{
    // A double click off the rows may leave no selection; GoToResult ignores a negative row.
    GoToResult(m_ResultList.GetSelectedItem());
    if (result != nullptr)
        *result = 0;
}

void CComplexSearchDialog::OnConditionClick(NMHDR*, LRESULT* result)
{
    // A click can change the selection, on which the Delete button depends.
    UpdateButtons();
    if (result != nullptr)
        *result = 0;
}

void CComplexSearchDialog::OnPrintout()
{
    if (m_Rows.empty())
        return;
    // The message carries just the address and no count, so the receiver depends on the closing 0.
    std::vector<WORD> pages = KvComplexResultPages(m_Rows);
    if (CWnd* frame = AfxGetMainWnd())
        frame->SendMessage(KV_FRAME_PRINT_PAGES, reinterpret_cast<WPARAM>(pages.data()), 0);
}

// The whole text is built in memory first and handed over as UTF-16 bytes in a single atomic
// write.
BOOL CComplexSearchDialog::WriteCsv(const CString& path) const
{
    const std::string bytes = KvUtf16LeFileBytes(KvComplexResultCsv(m_Rows));
    return KvWriteFileAtomic(KvNativePath(path), bytes.data(), bytes.size()) ? TRUE : FALSE;
}

void CComplexSearchDialog::OnCsv()
{
    CWinApp* app = AfxGetApp();
    const CString folder = app != nullptr ? app->GetProfileString(kComplexSection, L"CSV_HOLDER", L"") : CString();
    COriginalFileDialog dialog(FALSE, L"CSV", nullptr,
                               OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_CREATEPROMPT | OFN_PATHMUSTEXIST,
                               KvLoadText(IDS_CSV_FILTER), this);
    // The dialog structure gets only a pointer, so folder must live until DoModal has returned.
    dialog.m_ofn.lpstrInitialDir = folder;
    if (dialog.DoModal() != IDOK)
        return;
    const CString path = dialog.GetPathName();
    const int slash = std::max(path.ReverseFind(L'\\'), path.ReverseFind(L'/'));
    // Remembers the folder without its separator: for "D:\out\a.csv" the slash is at 6 and
    // "D:\out" is stored.
    if (app != nullptr && slash > 0)
        app->WriteProfileString(kComplexSection, L"CSV_HOLDER", path.Left(slash));
    WriteCsv(path);
}

void CComplexSearchDialog::OnHelpButton()
{
    if (CWinApp* app = AfxGetApp())
        app->WinHelp(kComplexHelpContext);
}

// Must be called after each change of either list or of the selected condition, as the states are
// worked out from the controls alone.
void CComplexSearchDialog::UpdateButtons()
{
    auto enable = [&](int id, bool on) {
        KvEnableDlgItem(this, id, on ? TRUE : FALSE);
    };
    const bool conditions = m_ConditionList.GetItemCount() > 0;
    const bool results = m_ResultList.GetItemCount() > 0;
    enable(IDC_CLEAR, conditions);
    enable(IDC_DELETE, m_ConditionList.GetSelectedItem() >= 0);
    enable(IDC_START, conditions);
    enable(IDC_PRINTOUT, results);
    enable(IDC_CSV, results);
}

// Needs the live window, because the widths and the place are read from it.
void CComplexSearchDialog::SaveSettings()
{
    CWinApp* app = AfxGetApp();
    if (app == nullptr)
        return;
    CString key;
    for (int c = 0; c < 3; ++c) {
        key.Format(L"CONDITION_LIST_WIDTH_%d", c);
        app->WriteProfileInt(kComplexSection, key, m_ConditionList.GetColumnWidth(c));
    }
    for (int c = 0; c < 6; ++c) {
        key.Format(L"RESULT_LIST_WIDTH_%d", c);
        app->WriteProfileInt(kComplexSection, key, m_ResultList.GetColumnWidth(c));
    }
    KvSaveWindowPlace(*this, kComplexSection);
}

// Closes the window but leaves the object alive, since its own method is still running. The
// settings are saved first, while the controls exist.
void CComplexSearchDialog::OnCancel()
{
    SaveSettings();
    DestroyWindow();
    if (CWnd* frame = AfxGetMainWnd())
        ::PostMessage(frame->m_hWnd, WM_COMMAND, ID_COMPLEX_SEARCH_CLOSED, 0);
}

// Replaces an earlier dialog instead of opening a second one. The new one reaches the holder only
// once its window exists; if Create fails, the local pointer frees it and the holder stays empty.
void KvOpenComplexSearch(CWnd* frame)
{
    KvDeleteComplexSearch();
    auto dialog = std::make_unique<CComplexSearchDialog>(frame);
    if (!dialog->Create(IDD_COMPLEX_SEARCH, frame))
        return;
    dialog->ShowWindow(SW_SHOW);
    TheDialog() = std::move(dialog);
}

void KvDeleteComplexSearch()
{
    std::unique_ptr<CComplexSearchDialog>& dialog = TheDialog();
    if (dialog == nullptr)
        return;
    // The window goes before the object, while the members bound to its controls still exist.
    // After OnCancel the window is gone already and only the object is left.
    if (dialog->m_hWnd != nullptr)
        dialog->DestroyWindow();
    dialog.reset();
}

// Null when no dialog is held. The holder keeps the pointer; after OnCancel the object can still
// be here without a window.
CComplexSearchDialog* KvComplexSearchDialog()
{
    return TheDialog().get();
}
