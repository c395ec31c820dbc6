/*
 * The caller's specifications are shown as text rows in a grid, edited there, and turned back into
 * records when OK is pressed. OnInitDialog writes a row per record, and KeepNewEntryRow leaves an
 * empty row at the end for a further entry. On OK, GetRows copies the cells, CheckRows looks for a
 * bad pin count, and BuildSpecs replaces the records. The check has to come first, because
 * BuildSpecs deletes the old records and reports no errors. The row and column of the last right
 * press are kept in members that the insert, sort and overlap commands read.
 */
#include "devices/connectors/ConnectorSpecDlg.h"

#include "common/AppShell.h"
#include "common/LoadText.h"
#include "devices/connectors/ConnectorFiles.h"
#include "devices/connectors/ConnectorGridKeys.h"
#include "platform/afx/WinApp.h"
#include "platform/win/DataExchange.h"
#include "platform/win/WinApi.h"

#include <algorithm>

namespace {

constexpr UINT IDS_SPECIFICATION = 24531;
constexpr UINT IDS_PIN = 24831;
constexpr UINT IDS_MAKER = 24833;
constexpr UINT IDS_NOTATION = 24832;
constexpr UINT IDS_SKIP = 24962;
constexpr UINT IDS_GROUND = 24834;
constexpr UINT IDS_NO_PIN_COUNT = 25114;
constexpr UINT IDS_BAD_PIN_COUNT = 25115;
constexpr UINT IDS_YES = 25222;
constexpr UINT IDS_NO = 25223;
constexpr UINT IDS_SPEC_NUMBER = 25224;
constexpr UINT IDS_SPEC_ALPHABET = 25225;
constexpr COLORREF kSpecCellBackground = RGB(255, 251, 240);
constexpr DWORD kSpecHelpContext = 65536 + 532;
constexpr UINT kListEditorId = 100;

// The pin count of a cell: 1..256, else -1.
int PinCountOf(const CString& text)
{
    // Three characters at most keep the value within 999, so the sum below cannot overflow. An
    // empty cell, a sign or a blank gives -1, while "007" gives 7.
    if (text.IsEmpty() || text.GetLength() > 3)
        return -1;
    int value = 0;
    for (int i = 0; i < text.GetLength(); ++i) {
        if (text[i] < L'0' || text[i] > L'9')
            return -1;
        value = value * 10 + (text[i] - L'0');
    }
    return value >= 1 && value <= kMaxConnectorPins ? value : -1;
}

}  // namespace

BEGIN_MESSAGE_MAP(CConnectorSpecDlg, CGridEditDialog)
    ON_NOTIFY(GVN_BEGINLABELEDIT, CConnectorSpecDlg::IDC_GRID, OnGridBeginEdit)
    ON_NOTIFY(GVN_ENDLABELEDIT, CConnectorSpecDlg::IDC_GRID, OnGridEndEdit)
    ON_BN_CLICKED(CConnectorSpecDlg::IDC_HELP_BUTTON, OnHelpButton)
    ON_COMMAND(57635, OnCut)
    ON_COMMAND(57634, OnCopy)
    ON_COMMAND(57637, OnPaste)
    ON_COMMAND(32918, OnDelete)
    ON_COMMAND(57643, OnUndo)
    ON_COMMAND(57644, OnRedo)
    ON_COMMAND(33421, OnInsertLine)
    ON_COMMAND(33405, OnDeleteLine)
    ON_COMMAND(33410, OnSortAscending)
    ON_COMMAND(33411, OnSortDescending)
    ON_COMMAND(33510, OnCheckOverlap)
    ON_MESSAGE(GRID_RIGHT_PRESS_ROW, OnGridMenuPress)
    ON_MESSAGE(GRID_RIGHT_PRESS_COL, OnGridMenuPress)
    ON_MESSAGE(GRID_RIGHT_PRESS_CELL, OnGridMenuPress)
END_MESSAGE_MAP()

CConnectorSpecDlg::CConnectorSpecDlg(CObList* specs, CWnd* parent) : CGridEditDialog(IDD, parent), m_pSpecs(specs) {}

// Rows without a name are passed over, as BuildSpecs drops them too; this lets the empty new-entry
// row through even though it has no pin count. The check stops at the first bad row, and badRow is
// written only when there is a refusal.
UINT CConnectorSpecDlg::CheckRows(const std::vector<Row>& rows, int* badRow)
{
    for (size_t r = 0; r < rows.size(); ++r) {
        if (rows[r][0].IsEmpty())
            continue;
        UINT refusal = 0;
        if (rows[r][1].IsEmpty())
            refusal = IDS_NO_PIN_COUNT;
        else if (PinCountOf(rows[r][1]) < 0)
            refusal = IDS_BAD_PIN_COUNT;
        if (refusal != 0) {
            if (badRow != nullptr)
                *badRow = static_cast<int>(r);
            return refusal;
        }
    }
    return 0;
}

// The old records are deleted here, so pointers taken from the list before the call are dead
// afterwards. The rows are copies of the cell texts and do not depend on those records.
void CConnectorSpecDlg::BuildSpecs(const std::vector<Row>& rows, CObList& specs)
{
    FreeConnectorRecords<CConnector_Spec2>(specs);
    const CString alphabet = KvLoadText(IDS_SPEC_ALPHABET);
    const CString yes = KvLoadText(IDS_YES);
    for (size_t r = 0; r < rows.size(); ++r) {
        const Row& row = rows[r];
        if (row[0].IsEmpty())
            continue;
        // The name is compared with the rows above it, whether or not they were themselves dropped
        // as repeats. With A, B, A the third row is left out and the list holds A, B.
        bool earlier = false;
        for (size_t e = 0; e < r && !earlier; ++e)
            earlier = rows[e][0] == row[0];
        if (earlier)
            continue;   // the first row of a name wins
        auto* spec = new CConnector_Spec2;
        spec->m_strName = row[0];
        // PinCountOf gives -1 for a bad cell, which becomes 1 here. That matters to a caller that
        // has not run CheckRows first; after a passed check the value stands as typed.
        spec->m_nPinCount = std::max(PinCountOf(row[1]), 1);
        spec->m_strMaker = row[2];
        // The notation is told by its displayed text, so the cell must hold the same loaded string
        // that OnInitDialog puts there. Any other text, an empty cell included, counts as number
        // notation, and the skip letters are then dropped.
        spec->m_nNotation = row[3] == alphabet ? 1 : 0;
        spec->m_strSkip = spec->m_nNotation == 1 ? row[4] : CString();
        spec->m_nGround = row[5] == yes ? 1 : 0;
        specs.AddTail(spec);
    }
}

std::vector<CConnectorSpecDlg::Row> CConnectorSpecDlg::GetRows() const
{
    std::vector<Row> rows;
    // Grid row 0 holds the headings and grid column 0 the row numbers, so cell (r, c + 1) goes to
    // element c. The empty new-entry row is returned as well.
    for (int r = 1; r < m_Grid.GetRowCount(); ++r) {
        Row row;
        for (int c = 0; c < 6; ++c)
            row[static_cast<size_t>(c)] = m_Grid.GetItemText(r, c + 1);
        rows.push_back(row);
    }
    return rows;
}

void CConnectorSpecDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_GridControl(pDX, IDC_GRID, m_Grid);
}

BOOL CConnectorSpecDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_Grid.SetEditable(TRUE);
    m_Grid.SetListMode(FALSE);
    m_Grid.EnableDragAndDrop(FALSE);
    m_Grid.SetTextBkColor(kSpecCellBackground);
    // Notation and Ground are chosen from a list of their two texts.
    if (m_Grid.m_pListEditor->GetSafeHwnd() == nullptr)
        m_Grid.m_pListEditor->Create(WS_CHILD | WS_VSCROLL | CBS_DROPDOWNLIST, CRect(0, 0, 0, 0), &m_Grid,
                                     kListEditorId);
    m_Grid.m_bComboColumns = TRUE;
    m_Grid.SetRowCount(2);
    m_Grid.SetColumnCount(7);
    m_Grid.SetFixedRowCount(1);
    m_Grid.SetFixedColumnCount(1);
    const double scale = KvAppShell().GetScreenScale();
    // Widths are for a scale of 1 and are cut to whole pixels: 123 at a scale of 1.5 becomes 184.
    // In the two tables below, a 0 means no heading or no text limit. The limit of 3 for the pin
    // column agrees with the longest text PinCountOf accepts.
    const int widths[7] = {40, 123, 50, 120, 60, 72, 60};
    const UINT titles[7] = {0, IDS_SPECIFICATION, IDS_PIN, IDS_MAKER, IDS_NOTATION, IDS_SKIP, IDS_GROUND};
    const WORD limits[7] = {0, 30, 3, 20, 0, 10, 0};
    for (int col = 0; col < 7; ++col) {
        if (titles[col] != 0)
            m_Grid.SetItemText(0, col, KvLoadText(titles[col]));
        m_Grid.SetColumnWidth(col, static_cast<int>(widths[col] * scale));
        if (limits[col] != 0)
            m_Grid.SetColumnTextLimit(col, limits[col]);
    }
    // Back to the heading row alone, so the first record lands in row 1, and with an empty list
    // KeepNewEntryRow still adds a row to type in.
    m_Grid.SetRowCount(1);
    if (m_pSpecs != nullptr) {
        for (POSITION pos = m_pSpecs->GetHeadPosition(); pos != nullptr;) {
            const auto* spec = static_cast<const CConnector_Spec2*>(m_pSpecs->GetNext(pos));
            const int row = m_Grid.GetRowCount();
            m_Grid.SetRowCount(row + 1);
            CString pins;
            pins.Format(L"%d", spec->m_nPinCount);
            const CString cells[6] = {spec->m_strName, pins, spec->m_strMaker,
                                      KvLoadText(spec->m_nNotation == 1 ? IDS_SPEC_ALPHABET : IDS_SPEC_NUMBER), spec->m_strSkip,
                                      KvLoadText(spec->m_nGround ? IDS_YES : IDS_NO)};
            for (int c = 0; c < 6; ++c)
                SetConnectorGridCell(m_Grid, row, c + 1, cells[c]);
        }
    }
    m_Grid.RenumberRows();
    KeepNewEntryRow();
    return TRUE;
}

// Looks at the last row alone and appends an empty one when any of its six cells has text, or when
// just the heading is left. A second call in a row adds nothing, so it can follow any edit.
void CConnectorSpecDlg::KeepNewEntryRow()
{
    const int rows = m_Grid.GetRowCount();
    bool filled = rows <= 1;
    for (int c = 1; c <= 6 && rows > 1 && !filled; ++c)
        filled = !m_Grid.GetItemText(rows - 1, c).IsEmpty();
    if (filled) {
        m_Grid.SetRowCount(rows + 1);
        m_Grid.RenumberRows();
        // The old row count is the index of the new row: with 4 rows the grid grows to 5 and row 4
        // is set up.
        for (int c = 1; c <= 6; ++c)
            SetConnectorGridCell(m_Grid, rows, c, CString());
    }
    m_Grid.Invalidate();
}

void CConnectorSpecDlg::OnOK()
{
    // A refusal leaves the dialog open and the caller's list untouched. The message names the
    // specification when its count is missing, and quotes the rejected text when the count is bad.
    const std::vector<Row> rows = GetRows();
    int bad = -1;
    const UINT refusal = CheckRows(rows, &bad);
    if (refusal != 0) {
        CString message;
        message.Format(KvLoadText(refusal), (refusal == IDS_NO_PIN_COUNT ? rows[bad][0] : rows[bad][1]).GetString(),
                       kMaxConnectorPins);
        AfxMessageBox(message, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    if (m_pSpecs != nullptr)
        BuildSpecs(rows, *m_pSpecs);
    EndDialog(IDOK);
}

void CConnectorSpecDlg::OnHelpButton()
{
    if (CWinApp* app = AfxGetApp())
        app->WinHelp(kSpecHelpContext);
}

void CConnectorSpecDlg::OnPaste()
{
    CGridEditDialog::OnPaste();
    KeepNewEntryRow();
}
void CConnectorSpecDlg::OnInsertLine()
{
    // The lower bound keeps the heading in place, the upper one is the last row: with 5 rows a
    // clicked row of 9 becomes 4. The inner max keeps the bounds in order when the grid has just
    // its heading, which std::clamp requires.
    const int row = std::clamp(m_nClickedRow, 1, std::max(1, m_Grid.GetRowCount() - 1));
    m_Grid.InsertRowWithUndo(row);
    m_Grid.RenumberRows();
    m_Grid.Invalidate();
}

void CConnectorSpecDlg::OnDeleteLine()
{
    // Works on the selected rows, not on the clicked one. The deletion may take the empty last row
    // with it, so the new-entry row is restored afterwards.
    int first = 0;
    int last = 0;
    if (m_Grid.GetSelectionShape() != 3 || !m_Grid.GetSelectedRowRange(first, last))
        return;
    m_Grid.DeleteRowsWithUndo(first, last);
    m_Grid.RenumberRows();
    KeepNewEntryRow();
}

// Row order has an effect beyond the display: BuildSpecs keeps the first row of a repeated name
// and lists the records in row order.
void CConnectorSpecDlg::OnSortAscending() { SortByColumn(m_nClickedColumn, TRUE); }
void CConnectorSpecDlg::OnSortDescending() { SortByColumn(m_nClickedColumn, FALSE); }

void CConnectorSpecDlg::OnCheckOverlap() { m_Grid.CheckDuplicates(m_nClickedColumn); }

LRESULT CConnectorSpecDlg::OnGridMenuPress(WPARAM wParam, LPARAM lParam)
{
    return KvAnswerGridMenuPress(this, m_Grid, kConnectorSpecMenu, wParam, lParam, &m_nClickedRow, &m_nClickedColumn);
}
