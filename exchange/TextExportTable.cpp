/*
 * Arranges the texts of a selection as a table by their positions, shows it in an editable grid
 * and saves the grid as tab-separated text. Positions close to each other share a row or column
 * key, and a text whose cell is taken slides down to a free one. The file is written from the grid
 * and not from the computed table, so edits of the user are kept; tabulating again rebuilds the
 * grid from the selection and drops them. Row 0 and column 0 are set aside for headings and stay
 * out of the file.
 */
#include "exchange/TextExportTable.h"

#include "common/AppShell.h"
#include "common/LoadText.h"
#include "common/PathNames.h"
#include "controls/OriginalFileDialog.h"
#include "exchange/TextExportFiles.h"
#include "outside/entcore/EntityKind.h"
#include "outside/entcore/Text.h"
#include "platform/afx/WinApp.h"
#include "platform/core/system/AppProfile.h"
#include "platform/win/PaintDC.h"
#include "platform/win/ComboBox.h"
#include "platform/win/DataExchange.h"
#include "platform/win/WinApi.h"
#include "uitools/StringEx.h"

#include <cmath>
#include <list>

namespace {

constexpr UINT IDS_TABLE_CAPTION = 25334;
constexpr UINT IDS_TABLE_FILTER = 25328;
constexpr UINT IDS_NOT_PICKED_UP = 25533;
constexpr UINT IDS_ROUNDING_FIRST = 30861;  // "Don't execute", "Small", "Medium", "Large"
constexpr DWORD kTableHelpContext = 0x10000 + IDD_TEXT_WRITE_CSV;
constexpr COLORREF kTableCellBackground = 0xF0FBFF;
constexpr UINT kTableDataFormat = 40;
constexpr UINT kTableHeaderFormat = 41;
constexpr UINT kTableLabelFormat = 42;
const wchar_t* const kTableSection = L"TWCSV";
const wchar_t* const kTableDialogSection = L"TWCSVDLG";

// Within the tolerance of a key.
bool NearKey(int key, int value, int tolerance) { return key - tolerance <= value && value <= key + tolerance; }

// The first fitting key wins. With row keys 120 and 100 and tolerance 10, both take 110, and it
// goes to 120.
int NearKeyIndex(const std::vector<int>& keys, int value, int tolerance)
{
    for (size_t i = 0; i < keys.size(); ++i)
        if (NearKey(keys[i], value, tolerance))
            return static_cast<int>(i);
    return -1;
}

}  // namespace

int KvTableTolerance(int rounding) { return rounding >= 1 && rounding <= 3 ? rounding * 10 : 0; }

// Columns count from 1: 1 is A, 26 is Z. Column 27 has i = 26 and gives AA, 53 has i = 52 and
// gives BA; two letters reach to ZZ, column 702.
CString KvTableColumnHeader(int column)
{
    const int i = column - 1;
    CString header;
    if (i < 26)
        header.Format(L"%c", static_cast<wchar_t>(L'A' + i));
    else
        header.Format(L"%c%c", static_cast<wchar_t>(L'A' - 1 + i / 26), static_cast<wchar_t>(L'A' + i % 26));
    return header;
}

CString KvTableCellText(const CString& text)
{
    CStringEx cell(text);
    cell.RemoveLfCode();
    cell.TrimHead(nullptr);
    return CString(cell);
}

// A null list gives no texts. Entities of other types are left out here, so they do not count as
// not picked up.
std::vector<KvTableText> KvTableTextsOf(const CObList* list)
{
    std::vector<KvTableText> texts;
    if (list == nullptr)
        return texts;
    for (POSITION pos = list->GetHeadPosition(); pos;) {
        auto* entity = dynamic_cast<CEntity*>(list->GetNext(pos));
        if (entity == nullptr || entity->m_nType != ENTITY_TEXT)
            continue;
        auto* text = dynamic_cast<CText*>(entity);
        if (text == nullptr)
            continue;
        texts.push_back({KvTableCellText(CString(text->m_Text)), text->m_ptOrigin.x, text->m_ptOrigin.y});
    }
    return texts;
}

// Works in two passes: the first collects the row and column keys, the second puts each text into
// its cell. The first text of a row sets its key and later ones do not shift it, so the order of
// the texts can change the result.
KvTextTable KvTabulateTexts(const std::vector<KvTableText>& texts, int tolerance)
{
    KvTextTable table;
    // Empty texts count too, though they are not placed, so one of them is enough to make placed
    // smaller than counted.
    table.counted = static_cast<int>(texts.size());
    std::vector<int> rows;     // decreasing
    std::vector<int> columns;  // increasing
    for (const KvTableText& t : texts) {
        if (t.text.IsEmpty())
            continue;
        // Truncation goes toward zero: 10.9 becomes 10 and -0.9 becomes 0. The second pass
        // truncates the same way, so each text finds a key and the index is not -1.
        const int x = static_cast<int>(std::trunc(t.x));
        const int y = static_cast<int>(std::trunc(t.y));
        auto row = rows.begin();
        for (; row != rows.end(); ++row) {
            // The walk stops at a matching key or at the first smaller one, before which y
            // belongs. With keys 100 and 60 and tolerance 10, 95 joins 100, while 80 stops at 60
            // and is inserted between them.
            if (NearKey(*row, y, tolerance) || y > *row + tolerance)
                break;
        }
        if (row == rows.end() || !NearKey(*row, y, tolerance))
            rows.insert(row, y);
        auto column = columns.begin();
        for (; column != columns.end(); ++column) {
            if (NearKey(*column, x, tolerance) || x < *column - tolerance)
                break;
        }
        if (column == columns.end() || !NearKey(*column, x, tolerance))
            columns.insert(column, x);
    }
    const int rowKeys = static_cast<int>(rows.size());
    const int columnKeys = static_cast<int>(columns.size());
    if (rowKeys == 0 || columnKeys == 0)
        return table;
    table.columns = columnKeys;
    table.labelled = rowKeys;
    // Row 0 for the column letters, one row per key and one spare row below. With 3 keys that is 5
    // rows, of which 1 to 3 are numbered.
    table.rowCount = rowKeys + 2;
    table.cells.assign(static_cast<size_t>(table.rowCount), std::vector<CString>(static_cast<size_t>(columnKeys + 1)));
    for (const KvTableText& t : texts) {
        if (t.text.IsEmpty())
            continue;
        int r = 1 + NearKeyIndex(rows, static_cast<int>(std::trunc(t.y)), tolerance);
        const int c = 1 + NearKeyIndex(columns, static_cast<int>(std::trunc(t.x)), tolerance);
        // Looks downward for a free cell in the same column, ending at the spare row rowKeys + 1
        // at the latest.
        while (r <= rowKeys && !table.cells[static_cast<size_t>(r)][static_cast<size_t>(c)].IsEmpty())
            ++r;
        // Happens once at most, as r does not pass rowKeys + 1. With 3 keys, labelled goes from 3
        // to 4 and rowCount from 5 to 6.
        if (r > table.labelled) {
            // The spare row is taken: number it and show a last row "*".
            table.grown = true;
            ++table.labelled;
            ++table.rowCount;
            table.cells.resize(static_cast<size_t>(table.rowCount),
                               std::vector<CString>(static_cast<size_t>(columnKeys + 1)));
        }
        // Taken after the resize, which may move the rows in memory.
        CString& cell = table.cells[static_cast<size_t>(r)][static_cast<size_t>(c)];
        // If even the spare row's cell is filled, the text is dropped and placed falls behind
        // counted.
        if (cell.IsEmpty()) {
            cell = t.text;
            ++table.placed;
        }
    }
    return table;
}

CString KvTableFileText(const std::vector<std::vector<CString>>& cells)
{
    CString text;
    for (size_t r = 1; r < cells.size(); ++r) {
        const std::vector<CString>& row = cells[r];
        bool any = false;
        for (size_t c = 1; c < row.size(); ++c)
            any = any || !row[c].IsEmpty();
        // A row without content writes no line, but an empty cell in a used row keeps its tab: A,
        // empty, C is written as A, two tabs, C.
        if (!any)
            continue;
        for (size_t c = 1; c < row.size(); ++c) {
            if (c > 1)
                text += L"\t";
            // A tab or line break of a cell would start a column or line of its own.
            text += KvTabField(row[c]);
        }
        text += L"\r\n";
    }
    return text;
}

// ---- the dialog ----

BEGIN_MESSAGE_MAP(CTextWriteCsvDialog, CResizingDialog)
    ON_BN_CLICKED(CTextWriteCsvDialog::IDC_TABULATE, OnTabulate)
    ON_BN_CLICKED(CTextWriteCsvDialog::IDC_OUTPUT, OnOutput)
    ON_BN_CLICKED(CTextWriteCsvDialog::IDC_HELP_BUTTON, OnHelpButton)
    ON_COMMAND(CTextWriteCsvDialog::ID_WARNING, OnWarning)
    ON_WM_PAINT()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CTextWriteCsvDialog::CTextWriteCsvDialog(const CObList* selection, CWnd* parent)
    : CResizingDialog(IDD_TEXT_WRITE_CSV, parent), m_pSelection(selection)
{
    m_nRounding = static_cast<int>(KvAppShell().GetProfile().GetProfileInt(kTableSection, L"GOSA", 0));
    if (m_nRounding < 0 || m_nRounding > 3)
        m_nRounding = 0;
}

void CTextWriteCsvDialog::DoDataExchange(CDataExchange* pDX)
{
    CResizingDialog::DoDataExchange(pDX);
    DDX_GridControl(pDX, IDC_GRID, m_Grid);
    DDX_CBIndex(pDX, IDC_ROUNDING, m_nRounding);
    DDX_Check(pDX, IDC_FIT, m_nFitColumns);
}

BOOL CTextWriteCsvDialog::OnInitDialog()
{
    // The list is filled before the base call, whose data exchange selects the entry m_nRounding.
    if (auto* rounding = static_cast<CComboBox*>(GetDlgItem(IDC_ROUNDING)))
        for (UINT i = 0; i < 4; ++i)
            rounding->AddString(KvLoadText(IDS_ROUNDING_FIRST + i));
    CAppProfile& profile = KvAppShell().GetProfile();
    m_nFitColumns = profile.GetProfileInt(kTableDialogSection, L"FIT_COLWIDTH", 1) != 0 ? 1 : 0;
    CResizingDialog::OnInitDialog();
    SetWindowText(KvLoadText(IDS_TABLE_CAPTION));
    SetControlInfo(IDC_GRID, kStretch, kStretch, FALSE);
    for (int id : {IDC_OUTPUT, IDC_ROUNDING_LABEL, IDC_ROUNDING, IDC_TABULATE, IDC_FIT})
        SetControlInfo(id, kMove, kFixed, FALSE);
    for (int id : {IDC_HELP_BUTTON, static_cast<int>(IDCANCEL)})
        SetControlInfo(id, kMove, kMove, FALSE);
    m_Grid.SetEditable(TRUE);
    m_Grid.SetListMode(FALSE);
    m_Grid.SetTextBkColor(kTableCellBackground);
    // A width of 0 means no placement was saved; the window then keeps its initial place and size.
    const int width = static_cast<int>(profile.GetProfileInt(kTableDialogSection, L"WIDTH", 0));
    if (width != 0)
        SetWindowPos(nullptr, static_cast<int>(profile.GetProfileInt(kTableDialogSection, L"POSX", 0)),
                     static_cast<int>(profile.GetProfileInt(kTableDialogSection, L"POSY", 0)), width,
                     static_cast<int>(profile.GetProfileInt(kTableDialogSection, L"HEIGHT", 0)), SWP_NOZORDER);
    UpdateData(FALSE);
    Tabulate();
    return TRUE;
}

std::vector<std::vector<CString>> CTextWriteCsvDialog::GridCells() const
{
    std::vector<std::vector<CString>> cells(static_cast<size_t>(std::max(0, m_Grid.GetRowCount())));
    for (int r = 1; r < m_Grid.GetRowCount(); ++r) {
        cells[static_cast<size_t>(r)].resize(static_cast<size_t>(std::max(0, m_Grid.GetColumnCount())));
        for (int c = 1; c < m_Grid.GetColumnCount(); ++c)
            cells[static_cast<size_t>(r)][static_cast<size_t>(c)] = m_Grid.GetItemText(r, c);
    }
    return cells;
}

void CTextWriteCsvDialog::Tabulate()
{
    UpdateData(TRUE);
    KvAppShell().GetProfile().WriteProfileInt(kTableSection, L"GOSA", m_nRounding);
    m_Grid.DeleteAllItems();
    // The selection is read anew each time, so the list behind m_pSelection must outlive the
    // dialog.
    const KvTextTable table = KvTabulateTexts(KvTableTextsOf(m_pSelection), KvTableTolerance(m_nRounding));
    if (table.rowCount > 0) {
        m_Grid.SetRowCount(table.rowCount);
        m_Grid.SetColumnCount(table.columns + 1);
        m_Grid.SetFixedRowCount(1);
        m_Grid.SetFixedColumnCount(1);
        m_Grid.SetColumnWidth(0, 40);
        for (int c = 1; c <= table.columns; ++c) {
            m_Grid.SetColumnWidth(c, 200);
            m_Grid.SetItemText(0, c, KvTableColumnHeader(c));
            m_Grid.SetItemFormat(0, c, kTableHeaderFormat);
        }
        for (int r = 1; r < table.rowCount; ++r) {
            CString label;
            if (r <= table.labelled)
                label.Format(L"%d", r);
            m_Grid.SetItemText(r, 0, label);
            m_Grid.SetItemFormat(r, 0, kTableLabelFormat);
            for (int c = 1; c <= table.columns; ++c) {
                m_Grid.SetItemText(r, c, table.cells[static_cast<size_t>(r)][static_cast<size_t>(c)]);
                m_Grid.SetItemFormat(r, c, kTableDataFormat);
            }
        }
        if (table.grown)
            m_Grid.SetItemText(table.rowCount - 1, 0, L"*");
        // Comes after the texts, which decide the widths; it replaces the 200 set above.
        if (m_nFitColumns != 0)
            m_Grid.AutoSizeColumns();
    }
    m_Grid.Invalidate();
    if (table.placed < table.counted) {
        // The first warning waits for the next paint, because Tabulate also runs from
        // OnInitDialog, before the dialog is on screen; later ones are posted at once.
        if (m_bWarned != 0) {
            PostMessage(WM_COMMAND, ID_WARNING, 0);
        } else {
            m_bWarned = 1;
            m_bWarningPending = 1;
            Invalidate();
        }
    }
}

void CTextWriteCsvDialog::Output()
{
    UpdateData(TRUE);
    CAppProfile& profile = KvAppShell().GetProfile();
    const CString folder = profile.GetProfileString(kTableSection, L"PATH", L"");
    COriginalFileDialog dialog(FALSE, nullptr, nullptr, OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_CREATEPROMPT,
                               KvLoadText(IDS_TABLE_FILTER));
    // Points into folder, which has to live until DoModal returns.
    dialog.m_ofn.lpstrInitialDir = folder;
    if (dialog.DoModal() != IDOK)
        return;
    const CString path = dialog.GetPathName();
    profile.WriteProfileString(kTableSection, L"PATH", GetFolderOfPath(path));
    KvWriteUnicodeExport(path, KvTableFileText(GridCells()));
}

void CTextWriteCsvDialog::OnTabulate() { Tabulate(); }

void CTextWriteCsvDialog::OnOutput() { Output(); }

void CTextWriteCsvDialog::OnHelpButton()
{
    if (CWinApp* app = AfxGetApp())
        app->WinHelp(kTableHelpContext);
}

void CTextWriteCsvDialog::OnWarning() { AfxMessageBox(IDS_NOT_PICKED_UP, MB_OK | MB_ICONINFORMATION); }

void CTextWriteCsvDialog::OnPaint()
{
    {
        // Begins and ends the painting in its own block; without it the window would stay invalid
        // and WM_PAINT would keep coming.
        CPaintDC dc(this);
    }
    if (m_bWarningPending != 0) {
        // Cleared before posting so that further paints do not repeat the message.
        m_bWarningPending = 0;
        PostMessage(WM_COMMAND, ID_WARNING, 0);
    }
}

void CTextWriteCsvDialog::OnDestroy()
{
    UpdateData(TRUE);
    CAppProfile& profile = KvAppShell().GetProfile();
    profile.WriteProfileInt(kTableDialogSection, L"FIT_COLWIDTH", m_nFitColumns);
    WINDOWPLACEMENT placement{};
    placement.length = sizeof(placement);
    if (::GetWindowPlacement(m_hWnd, &placement)) {
        // The normal rectangle holds the restored size even when the window is maximized or
        // minimized.
        const RECT& r = placement.rcNormalPosition;
        profile.WriteProfileInt(kTableDialogSection, L"POSX", r.left);
        profile.WriteProfileInt(kTableDialogSection, L"POSY", r.top);
        profile.WriteProfileInt(kTableDialogSection, L"WIDTH", r.right - r.left);
        profile.WriteProfileInt(kTableDialogSection, L"HEIGHT", r.bottom - r.top);
    }
    CResizingDialog::OnDestroy();
}
