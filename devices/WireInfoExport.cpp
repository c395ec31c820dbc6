/*
 * Turns the wires traced from a drawing into an editable grid of wire ends and writes that grid
 * out as tab-separated text. KvOnExportWireInfo saves the document's pages and runs the export
 * dialog, which posts itself a rebuild once it is shown. The rebuild loads the WIREINFO profile
 * settings, traces the wires, has KvBuildWireInfoRows make the rows and copies them into the grid.
 * On output, DataRows reads the grid back and KvWireInfoText encodes it. The grid keeps a blank
 * entry row at the bottom, which EnsureEmptyLastRow restores and DataRows leaves out.
 */
#include "devices/WireInfoExport.h"

#include "common/AttributeCodes.h"
#include "common/FileKind.h"
#include "common/LoadText.h"
#include "controls/GridItem.h"
#include "controls/OriginalFileDialog.h"
#include "document/LentraxDoc.h"
#include "files/FrameFileHost.h"
#include "outside/linetag/WireNumber.h"
#include "outside/streamer/ZbnHeaderED.h"
#include "platform/afx/WinApp.h"
#include "platform/core/Exceptions.h"
#include "platform/core/LastError.h"
#include "platform/core/files/FileSystem.h"
#include "platform/win/DataExchange.h"
#include "platform/win/WaitCursor.h"
#include "platform/win/WinApi.h"

namespace {

// One profile section holds the fixed texts and their flags, the column widths and the last output
// folder, so their keys must not collide.
constexpr const wchar_t* kSection = L"WIREINFO";
constexpr UINT IDS_TITLE = 25335;
constexpr UINT IDS_TEXT_FILTER = 25328;
constexpr UINT IDS_OK = 24889;
constexpr UINT IDS_RELOAD_Q = 24982;
constexpr UINT IDS_ITEM = 24984;
constexpr UINT IDS_INITIALIZE = 24985;
constexpr UINT IDS_INIT_STRING = 24986;
// Headers of columns 1 to 8.
constexpr UINT kHeaderIds[8] = {24974, 24975, 24976, 24977, 24978, 24979, 24980, 24981};
// Indexed by grid column, with the row-number column as entry 0, unlike kHeaderIds, which starts
// at column 1.
constexpr int kDefaultWidths[9] = {40, 58, 58, 58, 58, 58, 58, 58, 121};
// Grid column of each fixed text.
constexpr int kFixedColumns[KvWireInfoSettings::kFixedCount] = {2, 3, 4, 5, 8};
// Must stay in step with kFixedColumns: each id is the heading of that column, so entry 4 (column
// 8) equals kHeaderIds[7], 24981.
constexpr UINT kFixedNames[KvWireInfoSettings::kFixedCount] = {24975, 24976, 24977, 24978, 24981};
constexpr const wchar_t* kFixedKeys[KvWireInfoSettings::kFixedCount] = {L"KAIROKUBUN", L"DENSENSHU", L"DENSENKEI",
                                                                         L"DENSENSHOKU", L"BUHINBANGOU"};
// Used only while the profile has no entry for the key; a text the user saved takes their place.
constexpr const wchar_t* kFixedDefaults[KvWireInfoSettings::kFixedCount] = {L"", L"S", L"1.6", L"\u767D", L""};
constexpr int kFixedFlagDefaults[KvWireInfoSettings::kFixedCount] = {0, 1, 1, 1, 0};
// DT_NOPREFIX keeps an ampersand in a cell as a character instead of turning it into an underline.
constexpr UINT kCellFormat = DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX;

// Reads from the application's profile; without an application object the fallback is returned, so
// the settings still load with their defaults.
int ProfileInt(const wchar_t* key, int fallback)
{
    CWinApp* app = AfxGetApp();
    return app != nullptr ? static_cast<int>(app->GetProfileInt(kSection, key, fallback)) : fallback;
}

CString ProfileText(const wchar_t* key, const wchar_t* fallback)
{
    CWinApp* app = AfxGetApp();
    return app != nullptr ? app->GetProfileString(kSection, key, fallback) : CString(fallback);
}

void WriteProfileText(const wchar_t* key, const CString& value)
{
    if (CWinApp* app = AfxGetApp())
        app->WriteProfileString(kSection, key, value);
}

// Adds the text as little-endian UTF-16 code units without a terminator, whatever the width of
// wchar_t.
void AppendUtf16(std::string& out, const CString& text)
{
    for (int i = 0; i < text.GetLength(); ++i) {
        wchar_t c = text[i];
        // A tab or line break inside a cell would split the row: a blank.
        if (c == L'\t' || c == L'\r' || c == L'\n')
            c = L' ';
        // The low byte goes first: U+767D is written as 7D 76.
        const auto unit = static_cast<unsigned>(c) & 0xFFFFu;
        out.push_back(static_cast<char>(unit & 0xFF));
        out.push_back(static_cast<char>(unit >> 8));
    }
}

} // namespace

// The index is not checked: it must be from 0 to kFixedCount - 1.
const wchar_t* KvWireInfoSettings::Key(int index) { return kFixedKeys[index]; }

// Each fixed text takes two profile entries, the text under its key and the use flag under the key
// with _FLG added, such as DENSENSHU and DENSENSHU_FLG. Save writes the same names, so a change to
// one needs the other.
KvWireInfoSettings KvWireInfoSettings::Load()
{
    KvWireInfoSettings s;
    for (int i = 0; i < kFixedCount; ++i) {
        s.texts[i] = ProfileText(kFixedKeys[i], kFixedDefaults[i]);
        s.flags[i] = ProfileInt(CString(kFixedKeys[i]) + L"_FLG", kFixedFlagDefaults[i]);
    }
    s.withoutNumber = ProfileInt(L"HAVENOTSENBAN", 0);
    return s;
}

void KvWireInfoSettings::Save() const
{
    CWinApp* app = AfxGetApp();
    if (app == nullptr)
        return;
    for (int i = 0; i < kFixedCount; ++i) {
        app->WriteProfileString(kSection, kFixedKeys[i], texts[i]);
        app->WriteProfileInt(kSection, CString(kFixedKeys[i]) + L"_FLG", flags[i]);
    }
    app->WriteProfileInt(kSection, L"HAVENOTSENBAN", withoutNumber);
}

std::vector<KvWireInfoRow> KvBuildWireInfoRows(const CWireNumber& wires, const KvWireInfoSettings& settings,
                                               wchar_t separator)
{
    std::array<CString, KvWireInfoSettings::kFixedCount> fixed;
    // Settled once, since these cells are the same in every row. With the defaults, columns 3, 4
    // and 5 are filled, and columns 2 and 8 stay empty because their flags are 0.
    for (int i = 0; i < KvWireInfoSettings::kFixedCount; ++i)
        fixed[i] = settings.flags[i] != 0 ? settings.texts[i] : CString();
    std::vector<KvWireInfoRow> rows;
    for (POSITION pos = wires.GetHeadPosition(); pos;) {
        // The loop header has no step: GetRecord moves pos on to the next wire, so the continue
        // below cannot stall. GetConnect does the same for c.
        const CWireRecord* wire = wires.GetRecord(pos);
        if (wire->m_Connects.IsEmpty() || (wire->m_strWireNo.IsEmpty() && settings.withoutNumber == 0))
            continue;
        for (POSITION c = wire->m_Connects.GetHeadPosition(); c;) {
            const CWireConnect* connect = wire->GetConnect(c);
            if (connect->m_strDevice.IsEmpty() || connect->m_strCode.IsEmpty())
                continue;
            CString device = connect->m_strDevice;
            if (separator != 0 && IsDeviceAttributeCode(connect->m_strCode)) {
                // Only the first separator goes: with '-' as separator, A-B-1 becomes AB-1. A name
                // without one is kept as it is.
                const int at = device.Find(separator);
                if (at >= 0)
                    device.Delete(at, 1);
            }
            KvWireInfoRow row;
            row[0] = wire->m_strWireNo;
            // Grid columns count from 1 and row cells from 0, so columns 2, 3, 4, 5 and 8 land in
            // cells 1, 2, 3, 4 and 7. Cells 0, 5 and 6 are left for the wire's own data.
            for (int i = 0; i < KvWireInfoSettings::kFixedCount; ++i)
                row[static_cast<size_t>(kFixedColumns[i] - 1)] = fixed[i];
            row[5] = device;
            row[6] = connect->m_strTerminal;
            rows.push_back(row);
        }
    }
    return rows;
}

std::string KvWireInfoText(const std::vector<KvWireInfoRow>& rows)
{
    // The lengths are given explicitly here and below because the separators contain zero bytes,
    // at which a plain C string would end. With no rows the result is just these two bytes.
    std::string out("\xFF\xFE", 2);
    for (const KvWireInfoRow& row : rows) {
        for (size_t i = 0; i < row.size(); ++i) {
            if (i > 0)
                out.append("\t\0", 2);
            AppendUtf16(out, row[i]);
        }
        out.append("\r\0\n\0", 4);
    }
    return out;
}

// ---- the export dialog ----

BEGIN_MESSAGE_MAP(CExpCsvWireInfoDialog, CDialog)
    ON_BN_CLICKED(CExpCsvWireInfoDialog::IDC_OUTPUT, OnOutput)
    ON_BN_CLICKED(CExpCsvWireInfoDialog::IDC_RELOAD, OnReload)
    ON_BN_CLICKED(CExpCsvWireInfoDialog::IDC_SETTING, OnSetting)
    ON_BN_CLICKED(CExpCsvWireInfoDialog::IDC_HELP_BUTTON, OnHelpButton)
    ON_WM_SHOWWINDOW()
    ON_NOTIFY(GVN_ENDLABELEDIT, CExpCsvWireInfoDialog::IDC_GRID, OnGridEndEdit)
    ON_MESSAGE(GRID_RIGHT_PRESS_ROW, OnGridMenuPress)
    ON_MESSAGE(GRID_RIGHT_PRESS_COL, OnGridMenuPress)
    ON_MESSAGE(GRID_RIGHT_PRESS_CELL, OnGridMenuPress)
    ON_COMMAND(CExpCsvWireInfoDialog::CMD_REBUILD, RebuildWireInfoRows)
    ON_COMMAND_RANGE(CExpCsvWireInfoDialog::ID_CUT, CExpCsvWireInfoDialog::ID_DELETE_LINE, RunMenuCommand)
    ON_COMMAND_RANGE(CExpCsvWireInfoDialog::ID_SORT_ASCENDING, CExpCsvWireInfoDialog::ID_SORT_DESCENDING, RunMenuCommand)
END_MESSAGE_MAP()

CExpCsvWireInfoDialog::CExpCsvWireInfoDialog(ZbnHeaderED* header, CFile* file, CWnd* parent)
    : CDialog(IDD, parent), m_pHeader(header), m_pFile(file)
{
}

void CExpCsvWireInfoDialog::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_GridControl(pDX, IDC_GRID, m_grid);
}

// Sets up the grid with its headings and one blank entry row; the wires come later, from the
// rebuild that OnShowWindow posts.
BOOL CExpCsvWireInfoDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetWindowText(KvLoadText(IDS_TITLE));
    m_grid.SetEditable(TRUE);
    m_grid.SetListMode(FALSE);
    m_grid.EnableDragAndDrop(TRUE);
    m_grid.EnableTitleTips(TRUE);
    m_grid.SetTextBkColor(RGB(255, 251, 240));
    // The sizes come before any cell is touched, as the loop below writes to all nine columns of
    // row 0. If one cannot be set, the dialog still opens, without headings.
    if (!m_grid.SetRowCount(2) || !m_grid.SetColumnCount(9) || !m_grid.SetFixedRowCount(1) ||
        !m_grid.SetFixedColumnCount(1))
        return TRUE;
    for (int col = 0; col < 9; ++col) {
        m_grid.SetItemText(0, col, col == 0 ? CString() : KvLoadText(kHeaderIds[col - 1]));
        m_grid.SetItemFormat(0, col, DT_SINGLELINE | DT_BOTTOM | (col == 0 ? DT_CENTER : DT_LEFT));
        CString key;
        // Width keys run from CCW0 to CCW8; without a stored CCW8, column 8 gets its default of
        // 121.
        key.Format(L"CCW%d", col);
        m_grid.SetColumnWidth(col, ProfileInt(key, kDefaultWidths[col]));
    }
    FormatWireInfoRow(1);
    m_grid.RenumberRows();
    return TRUE;
}

void CExpCsvWireInfoDialog::OnShowWindow(BOOL show, UINT status)
{
    CDialog::OnShowWindow(show, status);
    // The rows are built once the window is up, so the wait is seen.
    if (show && !m_bShown) {
        // Set before posting, so that hiding and showing the window again does not rebuild the
        // grid and lose the user's edits.
        m_bShown = TRUE;
        PostMessage(WM_COMMAND, CMD_REBUILD, 0);
    }
}

// Clears the cells as well as formatting them, so it must run before a row's texts are set. Column
// 0 is left to RenumberRows.
void CExpCsvWireInfoDialog::FormatWireInfoRow(int row)
{
    for (int col = 1; col < m_grid.GetColumnCount(); ++col) {
        m_grid.SetItemFormat(row, col, kCellFormat);
        m_grid.SetItemText(row, col, L"");
    }
}

// Keeps a blank row at the bottom for typing a new entry. It may be called at any time: when the
// last row is already blank, it changes nothing.
void CExpCsvWireInfoDialog::EnsureEmptyLastRow()
{
    const int rows = m_grid.GetRowCount();
    // Only the heading row is left, so row 1 is made anew as the entry row.
    if (rows <= 1) {
        m_grid.SetRowCount(2);
        FormatWireInfoRow(1);
        m_grid.RenumberRows();
        return;
    }
    bool filled = false;
    for (int col = 1; !filled && col < m_grid.GetColumnCount(); ++col)
        filled = !m_grid.GetItemText(rows - 1, col).IsEmpty();
    if (!filled)
        return;
    // Row indexes start at 0, so the old count is the index of the new row: with 4 rows, the last
    // filled one is row 3, and row 4 is added.
    m_grid.SetRowCount(rows + 1);
    FormatWireInfoRow(rows);
    m_grid.RenumberRows();
}

// Replaces the whole grid, the user's edits included, with rows made from the file under the
// settings saved at this moment.
void CExpCsvWireInfoDialog::RebuildWireInfoRows()
{
    const KvWireInfoSettings settings = KvWireInfoSettings::Load();
    CWaitCursor wait;
    CWireNumber wires;
    const int pages = m_pHeader != nullptr ? m_pHeader->pageCount : 0;
    // If there is no file or the tracing fails, the rows already in the grid stay, and only the
    // entry row is made sure of.
    if (m_pFile == nullptr ||
        !wires.CreateWireNo(m_pFile, 1, pages, FrameFileHost().GetSymbolFolder() + L"\\", 0, 1)) {
        EnsureEmptyLastRow();
        return;
    }
    // The separator is cut from device names only when the header asks for hidden punctuation; 0
    // tells KvBuildWireInfoRows to leave the names alone.
    const wchar_t separator = m_pHeader != nullptr && m_pHeader->hidePunctuation != 0
                                  ? static_cast<wchar_t>(m_pHeader->deviceSeparator)
                                  : 0;
    const std::vector<KvWireInfoRow> rows = KvBuildWireInfoRows(wires, settings, separator);
    m_grid.DeleteAllDataRows();
    // The undo steps belong to the rows just removed, so they must not be replayed on the new
    // ones.
    m_grid.ClearUndo();
    int row = 1;
    for (const KvWireInfoRow& cells : rows) {
        // Row 0 is the heading, so the count is one more than the index of the row being added.
        m_grid.SetRowCount(row + 1);
        FormatWireInfoRow(row);
        for (size_t i = 0; i < cells.size(); ++i)
            m_grid.SetItemText(row, static_cast<int>(i) + 1, cells[i]);
        ++row;
    }
    EnsureEmptyLastRow();
    m_grid.RenumberRows();
    m_grid.Invalidate();
}

std::vector<KvWireInfoRow> CExpCsvWireInfoDialog::DataRows() const
{
    std::vector<KvWireInfoRow> rows;
    // The last row is the entry row.
    for (int row = 1; row < m_grid.GetRowCount() - 1; ++row) {
        // Grid columns 1 to 8 become cells 0 to 7, the reverse of the copying in
        // RebuildWireInfoRows. In a grid of 5 rows, rows 1 to 3 are returned.
        KvWireInfoRow cells;
        for (int col = 1; col <= 8; ++col)
            cells[static_cast<size_t>(col - 1)] = m_grid.GetItemText(row, col);
        rows.push_back(cells);
    }
    return rows;
}

void CExpCsvWireInfoDialog::OnOutput()
{
    // A paste into the entry row ends no cell edit: the row it filled is
    // data, and a fresh entry row goes below it.
    EnsureEmptyLastRow();
    const CString folder = ProfileText(L"CSVDIR", L"");
    const CString filter = KvLoadText(IDS_TEXT_FILTER);
    COriginalFileDialog dialog(FALSE, L"txt", nullptr,
                               OFN_OVERWRITEPROMPT | OFN_CREATEPROMPT | OFN_HIDEREADONLY, filter, this);
    // The dialog is given a pointer into folder, so that string must live until DoModal has
    // returned.
    dialog.m_ofn.lpstrInitialDir = folder;
    dialog.m_strCaption = KvLoadText(IDS_OK);
    if (dialog.DoModal() != IDOK)
        return;
    const CString path = dialog.GetPathName();
    const int slash = path.ReverseFind(L'\\');
    WriteProfileText(L"CSVDIR", slash > 0 ? path.Left(slash) : CString());
    const std::string bytes = KvWireInfoText(DataRows());
    if (!KvWriteFileAtomic(KvNativePath(path), bytes.data(), bytes.size())) {
        // The file error's own text names the cause (denied, full disk,
        // no such folder); the old file stays whole either way.
        const LONG cause = static_cast<LONG>(GetLastError());
        CFileException error(CFileException::OsErrorToException(cause), cause, path);
        // A failure must not be reported under the cause that means no error, so it falls back to
        // the generic one.
        if (error.m_cause == CFileException::none)
            error.m_cause = CFileException::genericException;
        ReportFileError(error);
    }
}

void CExpCsvWireInfoDialog::OnReload()
{
    // The rebuild drops whatever was edited in the grid, hence the question first.
    if (AfxMessageBox(IDS_RELOAD_Q, MB_YESNO | MB_ICONQUESTION) == IDYES)
        PostMessage(WM_COMMAND, CMD_REBUILD, 0);
}

void CExpCsvWireInfoDialog::OnSetting()
{
    CExpCsvWiSetDialog dialog(this);
    // Saved settings do not touch the rows on screen; they take effect at the next rebuild.
    dialog.DoModal();
}

void CExpCsvWireInfoDialog::OnHelpButton()
{
    // MFC numbers the help context of a command as 0x10000 plus the command id, here that of the
    // export command.
    if (CWinApp* app = AfxGetApp())
        app->WinHelp(0x10000 + 33621);
}

void CExpCsvWireInfoDialog::OnGridEndEdit(NMHDR*, LRESULT* result)
{
    // Typing into the entry row turns it into data, so a new blank row is needed below it.
    EnsureEmptyLastRow();
    *result = 0;
}

const KvGridMenu CExpCsvWireInfoDialog::kGridMenu = {IDR_GRID_MENU, ID_CUT, ID_COPY, ID_PASTE, ID_DELETE, ID_UNDO,
                                                    ID_REDO, {ID_DELETE_LINE, 0}, {ID_DELETE_LINE, 0}, {0, 0}, 0};

// Passes the addresses of the context row and column, which the insert and sort commands of
// RunMenuCommand work on afterwards.
LRESULT CExpCsvWireInfoDialog::OnGridMenuPress(WPARAM wParam, LPARAM lParam)
{
    return KvAnswerGridMenuPress(this, m_grid, kGridMenu, wParam, lParam, &m_nContextRow, &m_nContextCol);
}

// Cut, copy, paste and delete are forwarded under the grid's own command ids; the other commands
// are carried out here on the grid's methods.
void CExpCsvWireInfoDialog::RunMenuCommand(UINT id)
{
    switch (id) {
    case ID_CUT:
        m_grid.SendMessage(WM_COMMAND, GRID_ID_EDIT_CUT);
        break;
    case ID_COPY:
        m_grid.SendMessage(WM_COMMAND, GRID_ID_EDIT_COPY);
        break;
    case ID_PASTE:
        m_grid.SendMessage(WM_COMMAND, GRID_ID_EDIT_PASTE);
        break;
    case ID_DELETE:
        m_grid.SendMessage(WM_COMMAND, GRID_ID_EDIT_DELETE);
        break;
    case ID_UNDO:
        if (m_grid.CanUndo())
            m_grid.Undo();
        break;
    case ID_REDO:
        if (m_grid.CanRedo())
            m_grid.Redo();
        break;
    case ID_INSERT_LINE:
        // A negative result means that no row was inserted, and nothing is formatted. Otherwise
        // the new row needs the same format and a fresh numbering.
        if (const int row = m_grid.InsertRowWithUndo(m_nContextRow); row >= 0) {
            FormatWireInfoRow(row);
            m_grid.RenumberRows();
            m_grid.Invalidate();
        }
        break;
    case ID_DELETE_LINE: {
        int first = 0, last = 0;
        if (m_grid.GetSelectionShape() != 3 || !m_grid.GetSelectedRowRange(first, last))
            break;
        m_grid.DeleteRowsWithUndo(first, last);
        // With all rows deleted only the heading is left, and the user would have no row to type
        // into.
        if (m_grid.GetRowCount() <= 1)
            EnsureEmptyLastRow();
        m_grid.Invalidate();
        break;
    }
    case ID_SORT_ASCENDING:
    case ID_SORT_DESCENDING:
        m_grid.SortTextItems(m_nContextCol, id == ID_SORT_ASCENDING ? TRUE : FALSE);
        m_grid.Invalidate();
        break;
    default:
        break;
    }
}

// ---- the setting dialog ----

void CExpCsvWiSetDialog::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_LIST, m_list);
}

// Shows one list row per fixed text, in settings order, so that OnOK can read row i back into
// entry i.
BOOL CExpCsvWiSetDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    const KvWireInfoSettings settings = KvWireInfoSettings::Load();
    m_list.SetUseCheckBox(TRUE);
    m_list.SetHighlightType(2);
    m_list.EnableHoriBorderLine(TRUE);
    m_list.EnableVertBorderLine(TRUE);
    const int mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM;
    m_list.AddColumn(KvLoadText(IDS_ITEM), 0, 0, mask, LVCFMT_LEFT, 80);
    m_list.AddColumn(KvLoadText(IDS_INITIALIZE), 1, 1, mask, LVCFMT_CENTER, 48);
    m_list.AddColumn(KvLoadText(IDS_INIT_STRING), 2, 2, mask, LVCFMT_LEFT, 160);
    m_list.CheckBoxCol(1, TRUE);
    m_list.EditColLimitText(2, 32);
    for (int i = 0; i < KvWireInfoSettings::kFixedCount; ++i) {
        m_list.AddItem(i, 0, KvLoadText(kFixedNames[i]));
        // The check box column holds its state as the text 1 or 0, which OnOK compares with.
        m_list.AddItem(i, 1, settings.flags[i] != 0 ? L"1" : L"0");
        m_list.AddItem(i, 2, settings.texts[i]);
    }
    CheckDlgButton(IDC_WITHOUT_NUMBER, settings.withoutNumber != 0 ? BST_CHECKED : BST_UNCHECKED);
    return TRUE;
}

void CExpCsvWiSetDialog::OnOK()
{
    // Closes a cell still being edited first, so that its text is in the list when the rows are
    // read.
    m_list.EndEdit();
    KvWireInfoSettings settings;
    for (int i = 0; i < KvWireInfoSettings::kFixedCount; ++i) {
        settings.texts[i] = m_list.GetItemText(i, 2);
        settings.flags[i] = m_list.GetItemText(i, 1) == L"1" ? 1 : 0;
    }
    settings.withoutNumber = IsDlgButtonChecked(IDC_WITHOUT_NUMBER) == BST_CHECKED ? 1 : 0;
    settings.Save();
    CDialog::OnOK();
}

// ---- the command ----

BOOL KvCanExportWireInfo(const CLentraxDoc* doc) { return doc != nullptr && doc->m_nDocKind == 1 ? TRUE : FALSE; }

// Runs the dialog on the document's own header and file by pointer, so doc must stay alive until
// DoModal returns. A document of another kind gives IDCANCEL, as if the user had closed the
// dialog.
INT_PTR KvOnExportWireInfo(CLentraxDoc& doc)
{
    if (!KvCanExportWireInfo(&doc))
        return IDCANCEL;
    // The wires are traced from the file: what is only in memory goes first.
    doc.SaveModifiedPages();
    CExpCsvWireInfoDialog dialog(&doc.m_ZbnHeader, &doc.m_File, nullptr);
    return dialog.DoModal();
}
