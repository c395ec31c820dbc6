/*
 * Lets the user edit a table in a grid and keeps a second copy in m_data, which is what gets saved
 * and loaded. GridFromData pushes that copy into the grid and DataFromGrid pulls it back, so
 * handlers that alter the cells end by calling DataFromGrid. Grid row 0 numbers the columns, row 1
 * holds the text origins, row 2 the item names, and data starts at row 3, hence the 3 subtracted
 * from row counts; column 0 is fixed. Title, sizes and check boxes reach m_data separately,
 * through UpdateData or ReadControls.
 */
#include "tools/TableDataSetDialog.h"

#include "commands/PDFuncManager.h"
#include "common/PathNames.h"
#include "controls/CellRange.h"
#include "controls/GridCell.h"
#include "controls/GridItem.h"
#include "controls/OriginalFileDialog.h"
#include "outside/entcore/Text.h"
#include "platform/afx/WinApp.h"
#include "platform/core/ObList.h"
#include "platform/core/ProgramFolder.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Font.h"
#include "platform/win/DataExchange.h"
#include "platform/win/Menu.h"
#include "platform/win/WinApi.h"
#include "tools/EntityListBuilders.h"
#include "tools/TableImportDialog.h"
#include "uitools/StringEx.h"

#include <algorithm>

namespace {

constexpr UINT IDS_TABLE_FILE_FILTER = 25634;
constexpr UINT IDS_TABLE_NOT_A_FILE = 61900;
constexpr UINT IDS_TABLE_NOT_WRITTEN = 61901;
constexpr UINT IDS_CSV_FILTER = 24734;
constexpr UINT IDS_IMPORT_TITLE = 24643;
constexpr UINT IDS_IMPORT_TOO_LARGE = 25624;
constexpr UINT IDS_IMPORT_QUESTION = 25621;
constexpr UINT kGridMenu = 454;
constexpr DWORD kHelpContext = 99423;
constexpr COLORREF kCellBackground = RGB(255, 251, 240);
constexpr UINT kHeaderFormat = DT_CENTER | DT_BOTTOM | DT_SINGLELINE;
constexpr UINT kItemNameFormat = DT_CENTER | DT_VCENTER | DT_WORDBREAK;

CString LoadText(UINT id)
{
    CString s;
    s.LoadString(id);
    return s;
}

CString Number(int n)
{
    CString s;
    s.Format(L"%d", n);
    return s;
}

// Falls back to def when there is no application object; WriteProfileText then drops the value
// silently.
CString ProfileText(const wchar_t* key, const wchar_t* def)
{
    CWinApp* app = AfxGetApp();
    return app != nullptr ? app->GetProfileString(kTableSection, key, def) : CString(def);
}

void WriteProfileText(const wchar_t* key, const CString& value)
{
    if (CWinApp* app = AfxGetApp())
        app->WriteProfileString(kTableSection, key, value);
}

int ProfileNumber(const wchar_t* section, const wchar_t* key, int def)
{
    CWinApp* app = AfxGetApp();
    return app != nullptr ? static_cast<int>(app->GetProfileInt(section, key, def)) : def;
}

}  // namespace

BEGIN_MESSAGE_MAP(CTableDataSetDialog, CResizingDialog)
ON_BN_CLICKED(CTableDataSetDialog::IDC_TITLE_ON, OnTitleOn)
ON_BN_CLICKED(CTableDataSetDialog::IDC_ITEM_NAMES, OnItemNames)
ON_BN_CLICKED(CTableDataSetDialog::IDC_DRAW_FONT, OnDrawFont)
ON_BN_CLICKED(CTableDataSetDialog::IDC_ROW_PLUS, OnRowPlus)
ON_BN_CLICKED(CTableDataSetDialog::IDC_ROW_MINUS, OnRowMinus)
ON_BN_CLICKED(CTableDataSetDialog::IDC_COL_PLUS, OnColumnPlus)
ON_BN_CLICKED(CTableDataSetDialog::IDC_COL_MINUS, OnColumnMinus)
ON_BN_CLICKED(CTableDataSetDialog::IDC_IMPORT, OnImport)
ON_BN_CLICKED(CTableDataSetDialog::IDC_SAVE, OnSave)
ON_BN_CLICKED(CTableDataSetDialog::IDC_LOAD, OnLoad)
ON_BN_CLICKED(CTableDataSetDialog::IDC_FIT, OnFit)
ON_BN_CLICKED(CTableDataSetDialog::IDC_INITIALIZE, OnInitialize)
ON_BN_CLICKED(CTableDataSetDialog::IDC_HELP_BUTTON, OnHelpButton)
ON_COMMAND(ID_GRID_INSERT_LINE, OnInsertLine)
ON_COMMAND(ID_GRID_DELETE_LINE, OnDeleteLine)
ON_COMMAND(57634, OnGridCopy)
ON_MESSAGE(CTableDataSetDialog::kGridContextMenu, OnGridContextMenu)
ON_MESSAGE(GRID2_LIST_CHANGED, OnGridListChanged)
ON_MESSAGE(GRID2_UNDONE, OnGridUndone)
ON_MESSAGE(GRID2_NEED_COLUMNS, OnGridNeedColumns)
ON_NOTIFY(GVN_ENDLABELEDIT, CTableDataSetDialog::IDC_GRID, OnGridEndEdit)
ON_WM_DESTROY()
END_MESSAGE_MAP()

CTableDataSetDialog::CTableDataSetDialog(CWnd* pParent) : CResizingDialog(IDD, pParent)
{
    m_data.titleOn = 0;
    m_data.titleSize = 100;
    m_data.dataSize = 0;
    m_data.itemNamesOn = 1;
    m_data.drawFont = 0;
    // 8 data rows and 3 columns; DataFromGrid arrives at the same shape from a grid of 11 rows and
    // 4 columns.
    m_data.Shape(8, 3);
}

CTableDataSetDialog::~CTableDataSetDialog() = default;

void CTableDataSetDialog::DoDataExchange(CDataExchange* pDX)
{
    CResizingDialog::DoDataExchange(pDX);
    // Attaches m_grid to its window on the first pass, so the grid window is usable only after the
    // base OnInitDialog has run.
    DDX_GridControl(pDX, IDC_GRID, m_grid);
    DDX_Check(pDX, IDC_TITLE_ON, m_data.titleOn);
    DDX_Text(pDX, IDC_TITLE, m_data.title);
    DDX_Text(pDX, IDC_TITLE_SIZE, m_data.titleSize);
    // A range check has to follow the exchange of its own field directly, because a failure puts
    // the focus on the control exchanged last. A size of 0 or 256 makes UpdateData(TRUE) return
    // FALSE, which stops OnOK and OnSave.
    DDV_MinMaxInt(pDX, m_data.titleSize, 1, 255);
    DDX_Text(pDX, IDC_DATA_SIZE, m_data.dataSize);
    DDV_MinMaxInt(pDX, m_data.dataSize, 1, 255);
    DDX_Check(pDX, IDC_ITEM_NAMES, m_data.itemNamesOn);
    DDX_Check(pDX, IDC_DRAW_FONT, m_data.drawFont);
}

BOOL CTableDataSetDialog::OnInitDialog()
{
    CResizingDialog::OnInitDialog();
    // The grid takes up the change in size both ways, while the buttons keep their size and just
    // move.
    SetControlInfo(IDC_GRID, kStretch, kStretch, FALSE);
    for (int id : {static_cast<int>(IDOK), static_cast<int>(IDC_IMPORT), static_cast<int>(IDC_SAVE),
                   static_cast<int>(IDC_LOAD)})
        SetControlInfo(id, kMove, kFixed, FALSE);
    for (int id : {static_cast<int>(IDCANCEL), static_cast<int>(IDC_FIT), static_cast<int>(IDC_INITIALIZE),
                   static_cast<int>(IDC_HELP_BUTTON)})
        SetControlInfo(id, kMove, kMove, FALSE);
    m_grid.m_bTableMode = TRUE;
    m_grid.m_bAllowRowResize = TRUE;
    // Every grid row below the item names is a row of the table: no
    // new-entry row.
    m_grid.m_bNumberLastRow = TRUE;
    m_grid.SetOwnerWnd(this);
    m_grid.SetEditable(TRUE);
    m_grid.SetListMode(FALSE);
    m_grid.SetTextBkColor(kCellBackground);
    // The origin list is created once, hidden and with no area. OnGridListChanged later reads the
    // chosen label from it.
    if (m_grid.m_pListEditor->GetSafeHwnd() == nullptr) {
        m_grid.m_pListEditor->m_bTextOrigin = TRUE;
        m_grid.m_pListEditor->Create(WS_CHILD | CBS_DROPDOWNLIST | WS_VSCROLL, CRect(0, 0, 0, 0), &m_grid,
                                     IDC_GRID2_TABLE_LIST);
        m_grid.m_pListEditor->ShowWindow(SW_HIDE);
    }
    m_importFolder = ProfileText(L"IMPORT_PATH", KvProgramFolder());
    // This first load from the profile is the one that may take its cells from the selected
    // drawing instead. It has to come before the font switch below, which reads m_data.drawFont.
    LoadTableData(nullptr);
    // A width of 0 means that no placement was stored yet, so the dialog stays where the template
    // puts it. OnDestroy writes the four values.
    if (ProfileNumber(kTableSection, L"WIDTH", 0) != 0) {
        SetWindowPos(nullptr, ProfileNumber(kTableSection, L"POSX", 0), ProfileNumber(kTableSection, L"POSY", 0),
                     ProfileNumber(kTableSection, L"WIDTH", 0), ProfileNumber(kTableSection, L"HEIGHT", 0),
                     SWP_NOZORDER);
    }
    if (m_data.drawFont)
        m_grid.UseDrawingFont(TRUE);
    return TRUE;
}

// Writes m_data to the controls one by one. The item-name flag must be set before ApplyFormats,
// which uses it to lock or unlock row 2.
void CTableDataSetDialog::ShowControls()
{
    CheckDlgButton(IDC_TITLE_ON, m_data.titleOn ? BST_CHECKED : BST_UNCHECKED);
    SetDlgItemText(IDC_TITLE, m_data.title);
    SetDlgItemInt(IDC_TITLE_SIZE, static_cast<UINT>(m_data.titleSize), TRUE);
    SetDlgItemInt(IDC_DATA_SIZE, static_cast<UINT>(m_data.dataSize), TRUE);
    CheckDlgButton(IDC_ITEM_NAMES, m_data.itemNamesOn ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_DRAW_FONT, m_data.drawFont ? BST_CHECKED : BST_UNCHECKED);
    for (int id : {static_cast<int>(IDC_TITLE), static_cast<int>(IDC_TITLE_SIZE_LABEL),
                   static_cast<int>(IDC_TITLE_SIZE)})
        if (CWnd* w = GetDlgItem(id))
            w->EnableWindow(m_data.titleOn);
    m_grid.m_bItemNameRowEnabled = m_data.itemNamesOn;
    ApplyFormats();
}

// The controls without validation (a cancelled dialog keeps what it shows).
void CTableDataSetDialog::ReadControls()
{
    m_data.titleOn = IsDlgButtonChecked(IDC_TITLE_ON) == BST_CHECKED;
    GetDlgItemText(IDC_TITLE, m_data.title);
    BOOL ok = FALSE;
    int v = static_cast<int>(GetDlgItemInt(IDC_TITLE_SIZE, &ok, TRUE));
    // ok is FALSE for an empty or non-numeric field, and then the earlier size stays: with 100
    // stored and the field cleared, titleSize remains 100.
    if (ok)
        m_data.titleSize = v;
    v = static_cast<int>(GetDlgItemInt(IDC_DATA_SIZE, &ok, TRUE));
    if (ok)
        m_data.dataSize = v;
    m_data.itemNamesOn = IsDlgButtonChecked(IDC_ITEM_NAMES) == BST_CHECKED;
    m_data.drawFont = IsDlgButtonChecked(IDC_DRAW_FONT) == BST_CHECKED;
}

// Derives the formats of one column from its contents: the label in row 1 becomes an origin code,
// and the code gives the drawing format of the cells from row 3 down. So the label has to be in
// the grid before this runs. Column 0 and columns past the end are ignored, which lets the message
// handlers pass an index unchecked.
void CTableDataSetDialog::ApplyColumnFormat(int col)
{
    if (col < 1 || col >= m_grid.GetColumnCount())
        return;
    m_grid.SetItemFormat(0, col, kHeaderFormat);
    m_grid.SetItemFormat(1, col, kHeaderFormat);
    if (m_grid.GetRowCount() > 2) {
        m_grid.SetItemFormat(2, col, kItemNameFormat);
        // The item-name row is read-only while item names are off.
        const UINT state = m_grid.GetItemState(2, col) & ~static_cast<UINT>(GVIS_READONLY);
        m_grid.SetItemState(2, col, m_grid.m_bItemNameRowEnabled ? state : (state | GVIS_READONLY));
    }
    const UINT format = KvTableOriginFormat(KvTableOriginCode(m_grid.GetItemText(1, col)));
    for (int row = 3; row < m_grid.GetRowCount(); ++row)
        m_grid.SetItemFormat(row, col, format);
}

void CTableDataSetDialog::ApplyFormats()
{
    for (int col = 1; col < m_grid.GetColumnCount(); ++col)
        ApplyColumnFormat(col);
    if (m_grid.GetSafeHwnd() != nullptr)
        m_grid.Invalidate();
}

// Rebuilds the grid from m_data. The counts are set first so that the cells written below exist,
// and ApplyFormats comes last because it reads the origin labels written in the loop.
void CTableDataSetDialog::GridFromData()
{
    m_grid.SetRowCount(m_data.GridRows());
    m_grid.SetColumnCount(m_data.cols + 1);
    m_grid.SetFixedRowCount(1);
    m_grid.SetFixedColumnCount(1);
    m_grid.SetColumnWidth(0, m_data.widths[0]);
    for (int c = 1; c <= m_data.cols; ++c) {
        m_grid.SetColumnWidth(c, m_data.widths[static_cast<size_t>(c)]);
        m_grid.SetItemText(0, c, Number(c));
        m_grid.SetItemText(1, c, KvTableOriginLabel(m_data.origins[static_cast<size_t>(c)]));
    }
    for (int r = 2; r < m_data.GridRows(); ++r) {
        for (int c = 1; c <= m_data.cols; ++c)
            m_grid.SetItemText(r, c, m_data.Text(r, c));
        m_grid.SetRowHeight(r, m_data.heights[static_cast<size_t>(r)]);
    }
    m_grid.RenumberRows();
    ApplyFormats();
}

// Copies counts, sizes, origins and texts into m_data, reshaping it first so that the loops run
// over the new counts. 6 grid rows and 3 grid columns give Shape(3, 2). Origins are stored as
// codes recovered from the labels in row 1.
void CTableDataSetDialog::DataFromGrid()
{
    const int rows = std::max(0, m_grid.GetRowCount() - 3);
    const int cols = std::max(1, m_grid.GetColumnCount() - 1);
    m_data.Shape(rows, cols);
    for (int c = 0; c <= m_data.cols && c < m_grid.GetColumnCount(); ++c)
        m_data.widths[static_cast<size_t>(c)] = m_grid.GetColumnWidth(c);
    for (int c = 1; c <= m_data.cols && c < m_grid.GetColumnCount(); ++c)
        m_data.origins[static_cast<size_t>(c)] = KvTableOriginCode(m_grid.GetItemText(1, c));
    for (int r = 2; r < m_data.GridRows() && r < m_grid.GetRowCount(); ++r) {
        m_data.heights[static_cast<size_t>(r)] = m_grid.GetRowHeight(r);
        for (int c = 1; c <= m_data.cols && c < m_grid.GetColumnCount(); ++c)
            m_data.SetText(r, c, m_grid.GetItemText(r, c));
    }
}

// Refreshes m_data from the grid, so callers need not do so; without a grid window m_data is
// written as it stands. The other controls are not read here: OnOK and OnSave run UpdateData
// beforehand, and OnCancel runs ReadControls.
BOOL CTableDataSetDialog::SaveTableData(const wchar_t* file)
{
    if (m_grid.GetSafeHwnd() != nullptr)
        DataFromGrid();
    return KvSaveTableData(file, m_data);
}

void CTableDataSetDialog::LoadTableData(const wchar_t* file)
{
    // The loader receives this height inside m_data, so it is set before the load.
    m_data.minRowHeight = m_grid.DefaultRowHeight();
    // The selected drawing is considered at most once, when the first load is from the profile.
    // Later loads, such as the one in OnInitialize, find m_bFirstLoad cleared and show the stored
    // table.
    const BOOL pickUp = m_bFirstLoad && file == nullptr && CPDFuncManager::SelectionHasTable();
    KvLoadTableData(file, m_data, !pickUp);
    m_bFirstLoad = FALSE;
    // A pick-up that finds no cells returns before it touches the grid or m_data, so the table
    // just loaded can still be shown.
    if (pickUp && PickUpSelectedTable()) {
        m_bFromSelection = TRUE;
    } else {
        GridFromData();
    }
    ShowControls();
    m_grid.UpdateScrollBars();
}

// Collects the non-blank texts of the selection with their origins and lets KvClusterTableTexts
// arrange them into rows of cells. Other entities are skipped. The result goes straight into the
// grid, and DataFromGrid brings m_data into line at the end.
BOOL CTableDataSetDialog::PickUpSelectedTable()
{
    std::vector<KvPickedText> texts;
    if (CObList* list = CPDFuncManager::GetSelectionList()) {
        for (POSITION pos = list->GetHeadPosition(); pos != nullptr;) {
            auto* text = dynamic_cast<CText*>(static_cast<CObject*>(list->GetNext(pos)));
            if (text == nullptr)
                continue;
            CStringEx s(text->m_Text);
            // The stripped copy only decides whether the text is blank; the table gets the text
            // with its line codes and leading spaces intact.
            s.RemoveLfCode();
            s.TrimLeft();
            if (!s.IsEmpty())
                texts.push_back({text->m_ptOrigin, CString(text->m_Text)});
        }
    }
    const auto cells = KvClusterTableTexts(texts);
    if (cells.empty())
        return FALSE;
    const int rows = static_cast<int>(cells.size());
    // The first row sets the column count for all, and the loop below indexes each row up to it,
    // so the rows must be equally long.
    const int cols = static_cast<int>(cells.front().size());
    // The drawn rows from grid row 2 on; the column widths stay the grid's.
    m_data.texts.clear();
    m_data.heights.clear();
    m_data.Shape(rows, cols);
    // One row more than the drawing needs. 5 drawn rows make 8 grid rows: the texts fill rows 2 to
    // 6 and row 7 is spare. Deleting the spare leaves row 2 as item names and 4 data rows. With
    // item names off, a blank row then goes in at 2, so that all 5 drawn rows become data in rows
    // 3 to 7.
    m_grid.SetRowCount(rows + 3);
    m_grid.SetColumnCount(cols + 1);
    m_grid.SetFixedRowCount(1);
    m_grid.SetFixedColumnCount(1);
    for (int c = 1; c <= cols; ++c) {
        m_grid.SetItemText(0, c, Number(c));
        m_grid.SetItemText(1, c, KvTableOriginLabel(m_data.origins[static_cast<size_t>(c)]));
    }
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c)
            m_grid.SetItemText(r + 2, c + 1, cells[static_cast<size_t>(r)][static_cast<size_t>(c)]);
    m_grid.RenumberRows();
    ApplyFormats();
    // As the row "+" does: the profile first; then the spare row goes.
    SaveTableData(nullptr);
    m_grid.DeleteRow(m_grid.GetRowCount() - 1);
    if (!m_data.itemNamesOn)
        m_grid.InsertRow(L"", 2);
    m_grid.RenumberRows();
    ApplyFormats();
    DataFromGrid();
    return TRUE;
}

// Just the controls change here; m_data.titleOn follows at the next UpdateData or ReadControls.
void CTableDataSetDialog::OnTitleOn()
{
    const BOOL on = IsDlgButtonChecked(IDC_TITLE_ON) == BST_CHECKED;
    for (int id : {static_cast<int>(IDC_TITLE), static_cast<int>(IDC_TITLE_SIZE_LABEL),
                   static_cast<int>(IDC_TITLE_SIZE)})
        if (CWnd* w = GetDlgItem(id))
            w->EnableWindow(on);
}

// Turning item names off locks row 2 but keeps its place and its texts, so data still starts at
// row 3.
void CTableDataSetDialog::OnItemNames()
{
    m_grid.m_bItemNameRowEnabled = IsDlgButtonChecked(IDC_ITEM_NAMES) == BST_CHECKED;
    ApplyFormats();
}

void CTableDataSetDialog::OnDrawFont()
{
    m_grid.UseDrawingFont(IsDlgButtonChecked(IDC_DRAW_FONT) == BST_CHECKED);
    // Another font gives the texts other extents, so columns and rows are fitted again.
    FitGrid();
}

void CTableDataSetDialog::OnRowPlus()
{
    if (m_grid.GetRowCount() - 3 >= kTableMaxRowsCols)
        return;
    // Saved before the grid grows, so the profile holds the table without the new row until the
    // next save.
    SaveTableData(nullptr);
    const int row = m_grid.GetRowCount();
    m_grid.SetRowCount(row + 1);
    m_grid.RenumberRows();
    ApplyFormats();
    DataFromGrid();
}

// Drops the last row. A grid of 4 rows is left alone, since 4 - 3 leaves a single data row.
void CTableDataSetDialog::OnRowMinus()
{
    if (m_grid.GetRowCount() - 3 <= 1)
        return;
    m_grid.SetRowCount(m_grid.GetRowCount() - 1);
    m_grid.Invalidate();
    DataFromGrid();
}

// The old column count is the index of the new column: 4 grid columns hold table columns 1 to 3,
// and the new one gets index 4. Its width and origin are what m_data holds at that index. The
// origin label has to be set before ApplyColumnFormat reads it. At the limit the call does
// nothing, so OnGridNeedColumns can ask for too many.
void CTableDataSetDialog::AddColumn()
{
    const int col = m_grid.GetColumnCount();
    if (col - 1 >= kTableMaxRowsCols)
        return;
    m_grid.SetColumnCount(col + 1);
    m_grid.SetColumnWidth(col, m_data.widths[static_cast<size_t>(col)]);
    m_grid.SetItemText(0, col, Number(col));
    m_grid.SetItemText(1, col, KvTableOriginLabel(m_data.origins[static_cast<size_t>(col)]));
    ApplyColumnFormat(col);
    m_grid.Invalidate();
    DataFromGrid();
}

void CTableDataSetDialog::OnColumnPlus() { AddColumn(); }

void CTableDataSetDialog::OnColumnMinus()
{
    if (m_grid.GetColumnCount() - 1 <= 1)
        return;
    m_grid.SetColumnCount(m_grid.GetColumnCount() - 1);
    m_grid.Invalidate();
    DataFromGrid();
}

void CTableDataSetDialog::OnImport()
{
    COriginalFileDialog dlg(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, LoadText(IDS_CSV_FILTER),
                            this);
    // The dialog structure stores a bare pointer, so this string has to outlive DoModal and cannot
    // be a temporary. The folder in AskTablePath is held in a local for the same reason.
    const CString title = LoadText(IDS_IMPORT_TITLE);
    dlg.m_ofn.lpstrTitle = title;
    dlg.m_ofn.lpstrInitialDir = m_importFolder;
    if (dlg.DoModal() != IDOK)
        return;
    ImportFile(dlg.GetPathName());
}

void CTableDataSetDialog::ImportFile(const CString& path)
{
    // The folder is remembered as soon as a file is chosen, even if reading it fails or the
    // question is cancelled.
    m_importFolder = GetFolderOfPath(path);
    WriteProfileText(L"IMPORT_PATH", m_importFolder);
    KvTableCsv csv;
    if (!KvReadTableCsv(path, csv))
        return;
    const int rows = static_cast<int>(csv.lines.size());
    if (rows > kTableMaxRowsCols || csv.columns > kTableMaxRowsCols) {
        CString text;
        text.Format(LoadText(IDS_IMPORT_TOO_LARGE), rows, csv.columns, kTableMaxRowsCols, kTableMaxRowsCols);
        AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    CTableImportDialog ask(this);
    ask.m_strMessage.Format(LoadText(IDS_IMPORT_QUESTION), rows, csv.columns, static_cast<const wchar_t*>(csv.preview));
    ask.m_bFirstLineItemNames = IsDlgButtonChecked(IDC_ITEM_NAMES) == BST_CHECKED;
    if (ask.DoModal() != IDOK)
        return;
    // The reset waits until the question is answered with OK, so cancelling leaves the current
    // table as it was.
    OnInitialize();
    const bool names = ask.m_bFirstLineItemNames != 0;
    m_data.texts.clear();
    m_data.heights.clear();
    m_data.Shape(rows - (names ? 1 : 0), std::max(1, csv.columns));
    m_data.widths.fill(kTableDefaultWidth);
    m_data.origins.fill(kTableDefaultOrigin);
    // A names line goes to row 2 and is not counted as data: 6 lines with names give 5 data rows
    // in grid rows 3 to 7. Without names the same 6 lines fill rows 3 to 8. A line shorter than
    // the widest one sets no text for its remaining cells.
    int gridRow = names ? 2 : 3;
    for (const auto& line : csv.lines) {
        for (size_t k = 0; k < line.size(); ++k)
            m_data.SetText(gridRow, static_cast<int>(k) + 1, line[k]);
        ++gridRow;
    }
    // The grid must be rebuilt before the save, because SaveTableData reads the grid back into
    // m_data and would otherwise replace the imported cells with the old ones. Fitting comes after
    // the save, so the fitted sizes reach the profile with the next one.
    GridFromData();
    SaveTableData(nullptr);
    FitGrid();
    if (IsDlgButtonChecked(IDC_TITLE_ON) == BST_CHECKED) {
        CString name = path;
        // The title is the file name without folder and last extension: C:\data\parts.v2.csv gives
        // parts.v2. With no separator both searches return -1, and Mid(0) keeps the whole name.
        const int slash = std::max(name.ReverseFind(L'\\'), name.ReverseFind(L'/'));
        name = name.Mid(slash + 1);
        const int dot = name.ReverseFind(L'.');
        if (dot >= 0)
            name = name.Left(dot);
        m_data.title = name;
        SetDlgItemText(IDC_TITLE, name);
    }
}

bool CTableDataSetDialog::AskTablePath(BOOL open, CString& path)
{
    const DWORD flags = OFN_HIDEREADONLY | (open ? OFN_FILEMUSTEXIST : OFN_OVERWRITEPROMPT);
    COriginalFileDialog dlg(open, L"TBL", nullptr, flags, LoadText(IDS_TABLE_FILE_FILTER), this);
    const CString folder = ProfileText(L"DATA_PATH", L"");
    dlg.m_ofn.lpstrInitialDir = folder;
    if (dlg.DoModal() != IDOK)
        return false;
    path = dlg.GetPathName();
    WriteProfileText(L"DATA_PATH", GetFolderOfPath(path));
    return true;
}

void CTableDataSetDialog::WarnTablePath(UINT id, const CString& path)
{
    CString text;
    text.Format(LoadText(id), static_cast<const wchar_t*>(path));
    AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
}

// Validation comes first, so no file is asked for while a size is out of range.
void CTableDataSetDialog::OnSave()
{
    CString path;
    if (!UpdateData(TRUE) || !AskTablePath(FALSE, path))
        return;
    if (!SaveTableData(path))
        WarnTablePath(IDS_TABLE_NOT_WRITTEN, path);
}

void CTableDataSetDialog::OnLoad()
{
    CString path;
    if (!AskTablePath(TRUE, path))
        return;
    // Not a table: say so and keep the table shown.
    if (!KvIsTableFile(path)) {
        WarnTablePath(IDS_TABLE_NOT_A_FILE, path);
        return;
    }
    LoadTableData(path);
}

// Fits the columns, then the rows, to their contents. A fit width of 0 leaves the column as it is.
// DataFromGrid at the end carries the new sizes into m_data.
void CTableDataSetDialog::FitGrid()
{
    for (int col = 0; col < m_grid.GetColumnCount(); ++col) {
        const int w = m_grid.GetColumnFitWidth(col);
        if (w > 0)
            m_grid.SetColumnWidth(col, w);
    }
    for (int row = 0; row < m_grid.GetRowCount(); ++row)
        m_grid.SetRowHeight(row, m_grid.GetRowFitHeight(row));
    m_grid.UpdateScrollBars();
    m_grid.Invalidate();
    DataFromGrid();
}

void CTableDataSetDialog::OnFit() { FitGrid(); }

// A null key deletes the whole section, so the load that follows finds none of the earlier values
// in it. The state of the drawing-font box is written back before that load. ImportFile also uses
// this to start from a reset table.
void CTableDataSetDialog::OnInitialize()
{
    if (CWinApp* app = AfxGetApp()) {
        app->WriteProfileString(kTableDataSection, nullptr, nullptr);
        app->WriteProfileInt(kTableDataSection, L"USE_DRAWFONT",
                             IsDlgButtonChecked(IDC_DRAW_FONT) == BST_CHECKED ? 1 : 0);
    }
    LoadTableData(nullptr);
}

void CTableDataSetDialog::OnHelpButton()
{
    if (CWinApp* app = AfxGetApp())
        app->WinHelp(kHelpContext);
}

void CTableDataSetDialog::OnInsertLine()
{
    // The row comes from the last context menu and is checked against the current count, as the
    // grid may have shrunk since.
    if (m_nClickedRow < 2 || m_nClickedRow >= m_grid.GetRowCount())
        return;
    // The table holds at most 50 data rows.
    if (m_grid.GetRowCount() - 3 >= kTableMaxRowsCols)
        return;
    m_grid.InsertRowWithUndo(m_nClickedRow);
    m_grid.RenumberRows();
    ApplyFormats();
    DataFromGrid();
}

void CTableDataSetDialog::OnDeleteLine()
{
    int first = 0;
    int last = 0;
    if (!m_grid.GetSelectedRowRange(first, last))
        return;
    // Headings and item names are cut out of the range. In a grid of 11 rows, a selection of rows
    // 1 to 5 becomes 3 to 5, and 8 rows remain. Selecting rows 3 to 10 would leave 3 rows, fewer
    // than the 4 needed, so nothing is deleted.
    first = std::max(first, 3);
    // One data row stays.
    last = std::min(last, m_grid.GetRowCount() - 1);
    if (first > last || m_grid.GetRowCount() - (last - first + 1) < 4)
        return;
    m_grid.DeleteRowsWithUndo(first, last);
    m_grid.RenumberRows();
    ApplyFormats();
    DataFromGrid();
}

// The popup is owned by this dialog, so the command arrives here and is passed on to the grid
// under the same id.
void CTableDataSetDialog::OnGridCopy() { m_grid.SendMessage(WM_COMMAND, 57634, 0); }

// wParam is the grid row and lParam the packed screen position. Rows 0 and 1 get no menu. The row
// is kept in m_nClickedRow for OnInsertLine, which runs when the command arrives.
LRESULT CTableDataSetDialog::OnGridContextMenu(WPARAM wParam, LPARAM lParam)
{
    const int row = static_cast<int>(wParam);
    if (row < 2)
        return 0;
    m_nClickedRow = row;
    CMenu menu;
    if (!menu.LoadMenu(kGridMenu))
        return 0;
    CMenu* popup = menu.GetSubMenu(0);
    if (popup == nullptr)
        return 0;
    const int shape = m_grid.GetSelectionShape();
    auto enable = [&](UINT id, bool on) { popup->EnableMenuItem(id, MF_BYCOMMAND | (on ? MF_ENABLED : MF_GRAYED)); };
    // Shape 0 is treated as no selection, 1 and 2 alike as a block of cells, and 3 as whole rows,
    // the one shape that allows deleting lines.
    const bool none = shape == 0;
    const bool rect = shape == 1 || shape == 2;
    const bool rowsSelected = shape == 3;
    enable(57635, rect || rowsSelected);
    enable(57634, rect || rowsSelected);
    enable(57637, (rect || rowsSelected) && m_grid.CanPaste());
    enable(ID_GRID_INSERT_LINE, !none);
    enable(ID_GRID_DELETE_LINE, rowsSelected);
    // Screen coordinates are negative on a monitor left of or above the main one. The cast to
    // short keeps the sign: a low word of 65526 means -10.
    popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)), this);
    return 0;
}

// Takes over a choice from the origin list, which applies to row 1. With no entry selected the
// label stays. The label is written before ApplyColumnFormat, which derives the format of the data
// cells from it.
LRESULT CTableDataSetDialog::OnGridListChanged(WPARAM wParam, LPARAM lParam)
{
    const int row = static_cast<int>(wParam);
    const int col = static_cast<int>(lParam);
    CGridComb* list = m_grid.m_pListEditor.get();
    if (list != nullptr && list->GetSafeHwnd() != nullptr && row == 1) {
        const int sel = list->GetCurSel();
        if (sel >= 0) {
            CString label;
            list->GetLBText(sel, label);
            m_grid.SetItemText(row, col, label);
        }
    }
    ApplyColumnFormat(col);
    m_grid.Invalidate();
    DataFromGrid();
    return 0;
}

// An undo changes the grid without going through the handlers above, so formats and m_data are
// brought into line here.
LRESULT CTableDataSetDialog::OnGridUndone(WPARAM, LPARAM)
{
    ApplyFormats();
    DataFromGrid();
    return 0;
}

// wParam is the number of columns asked for; those beyond the table limit are not added.
LRESULT CTableDataSetDialog::OnGridNeedColumns(WPARAM wParam, LPARAM)
{
    for (int i = 0; i < static_cast<int>(wParam); ++i)
        AddColumn();
    return 0;
}

void CTableDataSetDialog::OnGridEndEdit(NMHDR* pNotify, LRESULT* pResult)
{
    *pResult = 0;
    const auto* info = reinterpret_cast<const GRIDDISPINFO*>(pNotify);
    const int row = info->item.row;
    const int col = info->item.col;
    // The cell is fitted before DataFromGrid, so m_data receives the new size together with the
    // text.
    m_grid.FitCellSize(row, col);
    if (row == 1)
        ApplyColumnFormat(col);
    DataFromGrid();
}

// Comparing the window handle limits this to the grid itself; Enter in an edit field still goes to
// the base class.
BOOL CTableDataSetDialog::PreTranslateMessage(MSG* pMsg)
{
    // Enter on the grid starts editing its focus cell instead of closing.
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN && m_grid.GetSafeHwnd() != nullptr &&
        pMsg->hwnd == m_grid.GetSafeHwnd()) {
        m_grid.EditFocusCell();
        return TRUE;
    }
    return CResizingDialog::PreTranslateMessage(pMsg);
}

// Measures the finished grid for the caller. The vectors are indexed by grid column and grid row,
// so entry 0 of the column vectors and entries 0 and 1 of the row vectors stay 0.
void CTableDataSetDialog::ComputeResults()
{
    const int cols = m_grid.GetColumnCount();
    const int rows = m_grid.GetRowCount();
    m_widestRow.assign(static_cast<size_t>(cols), 0);
    m_columnRatio.assign(static_cast<size_t>(cols), 0.0);
    m_tallestColumn.assign(static_cast<size_t>(rows), 0);
    m_rowRatio.assign(static_cast<size_t>(rows), 0.0);
    for (int c = 1; c < cols; ++c) {
        int row = 0;
        const int widest = m_grid.GetWidestTextInColumn(c, &row);
        // An empty column keeps the ratio 0, which also avoids dividing by zero. A column 120 wide
        // whose widest text takes 80 gets 1.5.
        if (widest > 0)
            m_columnRatio[static_cast<size_t>(c)] = static_cast<double>(m_grid.GetColumnWidth(c)) / widest;
        // Counts from the item-name row as 0: grid row 5 is stored as 3. Rows 0 and 1 keep their
        // number.
        m_widestRow[static_cast<size_t>(c)] = row > 1 ? row - 2 : row;
    }
    for (int r = 2; r < rows; ++r) {
        int col = 0;
        const int tallest = m_grid.GetTallestTextInRow(r, &col);
        if (tallest > 0)
            m_rowRatio[static_cast<size_t>(r)] = static_cast<double>(m_grid.GetRowHeight(r)) / tallest;
        // Table columns count from 0 here, so grid column 3 is stored as 2.
        m_tallestColumn[static_cast<size_t>(r)] = col > 0 ? col - 1 : col;
    }
}

// A failed validation or a declined font warning returns before anything is computed or saved, and
// the dialog stays open. A nonzero DISABLE_WARNPROP_DIALOG skips the font check.
void CTableDataSetDialog::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    // A proportional drawing font spoils the columns: ask first.
    if (ProfileNumber(L"ALERT", L"DISABLE_WARNPROP_DIALOG", 0) == 0 &&
        CStringEx::IsProportionalFont(CEntity::GetCurrentTextFontName(), CEntity::GetCurrentTextCharSet())) {
        CWarnPropFontDialog warn(this);
        if (warn.DoModal() != IDOK)
            return;
    }
    ComputeResults();
    SaveTableData(nullptr);
    EndDialog(IDOK);
}

void CTableDataSetDialog::OnCancel()
{
    // UpdateData would refuse an invalid size and hold the dialog open, so Cancel reads the
    // controls without range checks before saving.
    ReadControls();
    SaveTableData(nullptr);
    EndDialog(IDCANCEL);
}

// Stores the placement while the window still exists, so before the base call. The normal position
// is that of the restored window, so closing while maximized does not store the maximized size.
void CTableDataSetDialog::OnDestroy()
{
    WINDOWPLACEMENT wp{};
    wp.length = sizeof(wp);
    if (GetWindowPlacement(&wp)) {
        if (CWinApp* app = AfxGetApp()) {
            const CRect r(wp.rcNormalPosition);
            app->WriteProfileInt(kTableSection, L"POSX", r.left);
            app->WriteProfileInt(kTableSection, L"POSY", r.top);
            app->WriteProfileInt(kTableSection, L"WIDTH", r.Width());
            app->WriteProfileInt(kTableSection, L"HEIGHT", r.Height());
        }
    }
    CResizingDialog::OnDestroy();
}
