/*
 * Runs a modal table of number pairs, before and after, and turns it into the map the caller reads
 * once the dialog ends with IDOK. The grid itself is the working store: loading fills it through
 * SetPairs, saving and OK read it back through GetPairs. Both rely on one layout, with a heading
 * in row 0, the pairs below it and an empty input row at the end. KeepInputRow restores that last
 * row after edits, pastes, deletions and loads, because GetPairs drops the last row without
 * looking at it. Load and Save share one remembered folder in the profile.
 */
#include "exchange/CollectiveChangeSymbolNbDialog.h"

#include "common/AppShell.h"
#include "common/DelimitedText.h"
#include "common/LoadText.h"
#include "controls/OriginalFileDialog.h"
#include "exchange/ExchangeText.h"
#include "platform/afx/WinApp.h"
#include "platform/core/CodePage.h"
#include "platform/core/files/FileSystem.h"
#include "platform/core/files/Path.h"
#include "platform/win/ComboBox.h"
#include "platform/win/DataExchange.h"
#include "platform/win/Menu.h"
#include "platform/win/WinApi.h"

#include <algorithm>
#include <cwctype>
#include <string>

namespace {

constexpr UINT IDS_SYMNB_ASK_PAGE = 24896;
constexpr UINT IDS_SYMNB_RANGE = 24897;
constexpr UINT IDS_SYMNB_BEFORE = 27970;
constexpr UINT IDS_SYMNB_ASK_ALL = 24900;
constexpr UINT IDS_SYMNB_AFTER = 27971;
constexpr UINT IDS_SYMNB_FILTER = 27972;
constexpr UINT IDS_SYMNB_RANGE_PAGE = 27973;
constexpr UINT IDS_SYMNB_RANGE_ALL = 27974;
constexpr UINT IDS_SYMNB_WRITE_FAILED = 24400;
constexpr DWORD kSymbolNumberHelpContext = 99111;
constexpr UINT kContextMenus = 196;
// Zero-based position of the popup inside the menu, so the menu must hold at least three entries
// before it can be used.
constexpr int kLineMenu = 2;  // "Line menu"
constexpr UINT ID_INSERT_LINE = 33421;
constexpr UINT ID_DELETE_SELECTED_LINES = 33405;
constexpr int kWholeRows = 3;
constexpr COLORREF kCellBackground = RGB(255, 251, 240);
constexpr UINT kDataFormat = DT_RIGHT | DT_VCENTER | DT_SINGLELINE;
constexpr int IDI_SYMNB_LOAD = 742;
constexpr int IDI_SYMNB_SAVE = 743;
constexpr int IDS_SYMNB_TIP_LOAD = 24368;
constexpr int IDS_SYMNB_TIP_SAVE = 24369;
const wchar_t* const kPathSection = L"PATH";
const wchar_t* const kCsnKey = L"SETTINGS_CSN";

}  // namespace

// The literal ids 33421 and 33405 have to stay equal to ID_INSERT_LINE and
// ID_DELETE_SELECTED_LINES, since the row menu sends them here as commands.
BEGIN_MESSAGE_MAP(CCollectiveChangeSymbolNbDialog, CDialog)
    ON_NOTIFY(GVN_ENDLABELEDIT, CCollectiveChangeSymbolNbDialog::IDC_PAIR_GRID, OnGridEndEdit)
    ON_BN_CLICKED(CCollectiveChangeSymbolNbDialog::IDC_LOAD, OnLoad)
    ON_BN_CLICKED(CCollectiveChangeSymbolNbDialog::IDC_SAVE, OnSave)
    ON_BN_CLICKED(CCollectiveChangeSymbolNbDialog::IDC_HELP_BUTTON, OnHelpButton)
    ON_MESSAGE(GRID_RIGHT_PRESS_ROW, OnGridRowMenu)
    ON_COMMAND(33421, OnInsertLine)
    ON_COMMAND(33405, OnDeleteLine)
    ON_COMMAND(57635, OnCut)
    ON_COMMAND(57634, OnCopy)
    ON_COMMAND(57637, OnPaste)
END_MESSAGE_MAP()

CCollectiveChangeSymbolNbDialog::CCollectiveChangeSymbolNbDialog(CWnd* pParent)
    : CDialog(IDD_COLLECTIVE_CHANGE_SYMBOL_NB, pParent)
{
}

// Reading stops at the first character that is not a digit, so "12a" gives 12, "-5" gives -5 and
// "abc" gives 0.
int CCollectiveChangeSymbolNbDialog::LeadingNumber(const CString& text)
{
    int i = 0;
    const int n = text.GetLength();
    while (i < n && (text[i] == L' ' || text[i] == L'\t'))
        ++i;
    bool negative = false;
    if (i < n && (text[i] == L'+' || text[i] == L'-'))
        negative = text[i++] == L'-';
    long long value = 0;
    while (i < n && text[i] >= L'0' && text[i] <= L'9') {
        value = value * 10 + (text[i++] - L'0');
        // The value is at most 100000 before another digit is added, so it never passes 1000009
        // and fits an int. "1234567" stops at 123456, which BuildPairMap still rejects.
        if (value > 100000)  // far out of range already; no overflow
            break;
    }
    return static_cast<int>(negative ? -value : value);
}

BOOL CCollectiveChangeSymbolNbDialog::BuildPairMap(const KvSymbolNumberPairs& rows, std::map<int, int>& map)
{
    map.clear();
    if (rows.empty())
        return FALSE;
    for (const auto& [beforeText, afterText] : rows) {
        const int before = LeadingNumber(beforeText);
        const int after = LeadingNumber(afterText);
        // A cell without a number reads as 0 and fails here, so one blank or half-filled row among
        // the pairs rejects the whole table.
        if (before < 1 || before > 9999 || after < 1 || after > 9999)
            return FALSE;
        // Symbols are looked up by their number written plainly: a row typed
        // "012" or " 12" is valid but finds no symbol.
        CString plain;
        plain.Format(L"%d", before);
        // The range test above has already run, so a row skipped here can still fail the table.
        // The number after needs no plain form: "12" and "007" store 12 -> 7. If each row is
        // skipped, the result is TRUE with an empty map.
        if (plain == beforeText)
            map[before] = after;
    }
    return TRUE;
}

BOOL CCollectiveChangeSymbolNbDialog::ReadSettingsFile(const CString& path, KvSymbolNumberPairs& rows)
{
    // Cleared before the file is opened, so a failed read hands back no rows; OnLoad counts on
    // this.
    rows.clear();
    std::string bytes;
    if (!KvReadWholeFile(KvNativePath(path), bytes))
        return FALSE;
    const CString text(Cp932ToWide(bytes).c_str());
    ForEachTextLine(text, [&rows](CString line) {
        // WriteSettingsFile ends its lines with "\r\n"; a carriage return left on the line would
        // become part of the second field.
        line.TrimRight(L"\r");
        CStringList fields;
        if (SplitCsvLine(line, fields) == 2)
            rows.emplace_back(fields.GetHead(), fields.GetTail());
    });
    return TRUE;
}

// Texts are written as they stand in the cells, without a range check, so an unfinished table can
// be saved and loaded again. The encoding must stay the one ReadSettingsFile decodes.
BOOL CCollectiveChangeSymbolNbDialog::WriteSettingsFile(const CString& path, const KvSymbolNumberPairs& rows)
{
    CString text;
    for (const auto& [before, after] : rows)
        text += KvCsvField(before) + L"," + KvCsvField(after) + L"\r\n";
    const std::string bytes = WideToCp932(std::wstring_view(text.GetString(), static_cast<size_t>(text.GetLength())));
    return KvWriteFileAtomic(KvNativePath(path), bytes.data(), bytes.size()) ? TRUE : FALSE;
}

void CCollectiveChangeSymbolNbDialog::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_GridControl(pDX, IDC_PAIR_GRID, m_Grid);
    // The index is the position in the list, so the order in which OnInitDialog adds the two
    // strings gives m_nRange its meaning.
    DDX_CBIndex(pDX, IDC_RANGE, m_nRange);
}

BOOL CCollectiveChangeSymbolNbDialog::OnInitDialog()
{
    // The choices go in before the base call, because that call runs DoDataExchange, which selects
    // entry m_nRange and needs the entry to exist. The grid is attached in the same exchange, so
    // its setup has to follow the base call.
    if (CComboBox* range = static_cast<CComboBox*>(GetDlgItem(IDC_RANGE))) {
        range->AddString(KvLoadText(IDS_SYMNB_RANGE_PAGE));
        range->AddString(KvLoadText(IDS_SYMNB_RANGE_ALL));
    }
    CDialog::OnInitDialog();
    if (m_Load.SubclassDlgItem(IDC_LOAD, this)) {
        m_Load.SetIcon(IDI_SYMNB_LOAD);
        m_Load.SetTooltipText(IDS_SYMNB_TIP_LOAD);
    }
    if (m_Save.SubclassDlgItem(IDC_SAVE, this)) {
        m_Save.SetIcon(IDI_SYMNB_SAVE);
        m_Save.SetTooltipText(IDS_SYMNB_TIP_SAVE);
    }
    m_Grid.SetEditable(TRUE);
    m_Grid.SetListMode(FALSE);
    m_Grid.EnableDragAndDrop(TRUE);
    m_Grid.SetTextBkColor(kCellBackground);
    // Two rows are the heading and the input row; three columns are the row numbers and the two
    // values. If the grid refuses any of this, the dialog still opens but without headings.
    if (!m_Grid.SetRowCount(2) || !m_Grid.SetColumnCount(3) || !m_Grid.SetFixedRowCount(1) ||
        !m_Grid.SetFixedColumnCount(1))
        return TRUE;
    const UINT headerFormat = DT_SINGLELINE | DT_VCENTER;
    const CString titles[3] = {CString(), KvLoadText(IDS_SYMNB_BEFORE), KvLoadText(IDS_SYMNB_AFTER)};
    const int widths[3] = {40, 60, 60};
    CDC* dc = m_Grid.GetDC();
    for (int col = 0; col < 3; ++col) {
        m_Grid.SetItemTextAndFormat(0, col, titles[col], headerFormat);
        // With a scale of 1.5 a width of 60 becomes 90; a heading that needs 104 then widens the
        // column to 104. The heading text is set first because the measurement reads it from the
        // cell.
        int width = static_cast<int>(widths[col] * KvAppShell().GetScreenScale());
        // A heading is never cut: its column is at least as wide as it needs.
        if (dc != nullptr)
            width = std::max(width, static_cast<int>(m_Grid.GetCellExtent(0, col, dc).cx));
        m_Grid.SetColumnWidth(col, width);
    }
    if (dc != nullptr)
        m_Grid.ReleaseDC(dc);
    PrepareRow(1);
    m_Grid.RenumberRows();
    return TRUE;
}

// Empties both value cells as well as setting their format, so it must run before texts are put
// into a row, as SetPairs does.
void CCollectiveChangeSymbolNbDialog::PrepareRow(int row)
{
    m_Grid.SetItemTextAndFormat(row, 1, L"", kDataFormat);
    m_Grid.SetItemTextAndFormat(row, 2, L"", kDataFormat);
}

// Adds at most one row, and one filled cell in the last row is enough to cause it. With a heading
// and three filled rows the count is 4, so it becomes 5 and the new row has index 4, the old
// count. Blank rows further up are left alone.
void CCollectiveChangeSymbolNbDialog::KeepInputRow()
{
    const int rows = m_Grid.GetRowCount();
    if (rows <= 1) {
        m_Grid.SetRowCount(2);
        m_Grid.RenumberRows();
        PrepareRow(1);
    } else if (!m_Grid.GetItemText(rows - 1, 1).IsEmpty() || !m_Grid.GetItemText(rows - 1, 2).IsEmpty()) {
        m_Grid.SetRowCount(rows + 1);
        m_Grid.RenumberRows();
        PrepareRow(rows);
    }
    m_Grid.Invalidate();
}

KvSymbolNumberPairs CCollectiveChangeSymbolNbDialog::GetPairs() const
{
    KvSymbolNumberPairs rows;
    // Starts below the heading and stops before the input row: a count of 5 yields rows 1 to 3.
    // Blank rows in between are returned as pairs of empty texts.
    for (int row = 1; row < m_Grid.GetRowCount() - 1; ++row)
        rows.emplace_back(m_Grid.GetItemText(row, 1), m_Grid.GetItemText(row, 2));
    return rows;
}

void CCollectiveChangeSymbolNbDialog::SetPairs(const KvSymbolNumberPairs& rows)
{
    // Shrinking to the heading row discards the old pairs. With no new pairs KeepInputRow then
    // rebuilds the input row; a last pair of two empty texts serves as the input row itself.
    m_Grid.SetRowCount(1);
    for (const auto& [before, after] : rows) {
        const int row = m_Grid.GetRowCount();
        m_Grid.SetRowCount(row + 1);
        PrepareRow(row);
        m_Grid.SetItemText(row, 1, before);
        m_Grid.SetItemText(row, 2, after);
    }
    m_Grid.RenumberRows();
    KeepInputRow();
}

void CCollectiveChangeSymbolNbDialog::OnGridEndEdit(NMHDR*, LRESULT* pResult)
{
    // The edit's text is in the cell once the notification is through.
    KeepInputRow();
    *pResult = 0;
}

void CCollectiveChangeSymbolNbDialog::OnOK()
{
    // Brings the chosen range into m_nRange, which selects the question asked below.
    if (!UpdateData(TRUE))
        return;
    if (!BuildPairMap(GetPairs(), m_PairMap)) {
        AfxMessageBox(IDS_SYMNB_RANGE, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // Answering No keeps the dialog open, although m_PairMap and m_nRange have already changed, so
    // callers should use them only after IDOK. The controls have been read above, so EndDialog is
    // enough.
    if (AfxMessageBox(m_nRange == 1 ? IDS_SYMNB_ASK_ALL : IDS_SYMNB_ASK_PAGE, MB_YESNO | MB_ICONQUESTION) == IDYES)
        EndDialog(IDOK);
}

CString CCollectiveChangeSymbolNbDialog::SettingsFolder() const
{
    CWinApp* app = AfxGetApp();
    return app != nullptr ? app->GetProfileString(kPathSection, kCsnKey, L"") : CString();
}

void CCollectiveChangeSymbolNbDialog::RememberSettingsFolder(const CString& path)
{
    // Accepts either separator: for "C:\data\a.csn" the last one is at 7 and "C:\data" is stored.
    // A path without a separator gives -1 and leaves the stored folder as it was.
    const int slash = std::max(path.ReverseFind(L'\\'), path.ReverseFind(L'/'));
    if (CWinApp* app = AfxGetApp(); app != nullptr && slash > 0)
        app->WriteProfileString(kPathSection, kCsnKey, path.Left(slash));
}

void CCollectiveChangeSymbolNbDialog::OnLoad()
{
    const CString filter = KvLoadText(IDS_SYMNB_FILTER);
    const CString folder = SettingsFolder();
    COriginalFileDialog dialog(TRUE, L"CSN", nullptr, OFN_FILEMUSTEXIST | OFN_HIDEREADONLY, filter, this);
    // The structure keeps a bare pointer, so the folder string must live until DoModal returns.
    dialog.m_ofn.lpstrInitialDir = folder;
    if (dialog.DoModal() != IDOK)
        return;
    const CString path = dialog.GetPathName();
    RememberSettingsFolder(path);
    KvSymbolNumberPairs rows;
    ReadSettingsFile(path, rows);  // an unreadable file leaves an empty table
    SetPairs(rows);
}

void CCollectiveChangeSymbolNbDialog::OnSave()
{
    const CString filter = KvLoadText(IDS_SYMNB_FILTER);
    const CString folder = SettingsFolder();
    COriginalFileDialog dialog(FALSE, L"CSN", nullptr, OFN_CREATEPROMPT | OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY,
                               filter, this);
    dialog.m_ofn.lpstrInitialDir = folder;
    if (dialog.DoModal() != IDOK)
        return;
    const CString path = dialog.GetPathName();
    RememberSettingsFolder(path);
    const KvSymbolNumberPairs rows = GetPairs();
    // The file name has been chosen and its folder remembered by now, but an empty table writes no
    // file.
    if (rows.empty())
        return;
    if (!WriteSettingsFile(path, rows))
        AfxMessageBox(IDS_SYMNB_WRITE_FAILED, MB_OK | MB_ICONEXCLAMATION);
}

void CCollectiveChangeSymbolNbDialog::OnHelpButton()
{
    if (CWinApp* app = AfxGetApp())
        app->WinHelp(kSymbolNumberHelpContext);
}

LRESULT CCollectiveChangeSymbolNbDialog::OnGridRowMenu(WPARAM wParam, LPARAM lParam)
{
    // Stored before the menu opens, because OnInsertLine receives no row of its own.
    m_nMenuRow = static_cast<int>(wParam);
    CMenu menu;
    if (lParam == 0 || !menu.LoadMenu(kContextMenus) || static_cast<int>(menu.GetMenuItemCount()) <= kLineMenu)
        return 0;
    CMenu* popup = menu.GetSubMenu(kLineMenu);
    if (popup == nullptr)
        return 0;
    if (m_Grid.GetSelectionShape() != kWholeRows)
        popup->EnableMenuItem(ID_DELETE_SELECTED_LINES, MF_BYCOMMAND | MF_GRAYED);
    // Copied because ClientToScreen changes the point in place; lParam points to grid client
    // coordinates.
    POINT at = *reinterpret_cast<const POINT*>(lParam);
    ::ClientToScreen(m_Grid.GetSafeHwnd(), &at);
    // With this dialog as owner, the chosen item arrives as a command in the message map above.
    popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, at.x, at.y, this);
    return 0;
}

void CCollectiveChangeSymbolNbDialog::OnInsertLine()
{
    // Clamps the remembered row to the rows below the heading. In a grid of 4 rows, 0 becomes 1
    // and 9 becomes 3; inserting at the last index pushes the old input row down, so the table
    // still ends in it.
    const int row = m_nMenuRow < 1 ? 1 : (m_nMenuRow >= m_Grid.GetRowCount() ? m_Grid.GetRowCount() - 1 : m_nMenuRow);
    if (row < 1 || m_Grid.InsertRowWithUndo(row) < 0)
        return;
    PrepareRow(row);
    m_Grid.RenumberRows();
    m_Grid.Invalidate();
}

void CCollectiveChangeSymbolNbDialog::OnDeleteLine()
{
    int first = 0;
    int last = 0;
    // The selection is tested again here, so the command does nothing without whole rows selected,
    // however it was sent.
    if (m_Grid.GetSelectionShape() != kWholeRows || !m_Grid.GetSelectedRowRange(first, last))
        return;
    m_Grid.DeleteRowsWithUndo(first, last);
    m_Grid.RenumberRows();
    // The table always ends in its empty input row.
    KeepInputRow();
}

void CCollectiveChangeSymbolNbDialog::OnCut() { m_Grid.OnEditCut(); }
void CCollectiveChangeSymbolNbDialog::OnCopy() { m_Grid.OnEditCopy(); }
void CCollectiveChangeSymbolNbDialog::OnPaste()
{
    m_Grid.OnEditPaste();
    // Pasted text may land in the input row, where GetPairs would ignore it until a new empty row
    // follows.
    KeepInputRow();
}
