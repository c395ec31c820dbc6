/*
 * Edits one comment table of a drawing in a grid; the kind given at construction decides the
 * columns, where the rows come from and where they go. OnInitDialog fills the grid from the
 * document's special relay list, from the table's side file or from the collected page references,
 * and OnDestroy writes the rows back to the list or the file. In between, the grid alone holds the
 * edits, except that special relay import and export also update the list. Row 0 and column 0 are
 * fixed and a blank last row takes new entries, so the data rows are 1 to DataRowCount().
 * EnsureNewEntryRow restores that blank row after changes.
 */
#include "circuit/EditCommentCoilDlg.h"

#include "circuit/CommentDictionary.h"
#include "circuit/EditDictionaryDlg.h"
#include "common/CountUpSettings.h"
#include "common/NumberingText.h"
#include "controls/ComboBoxAc.h"
#include "controls/GridUndo.h"
#include "resources/ids/commenteditor.h"

#include "common/PathNames.h"
#include "controls/OriginalFileDialog.h"
#include "document/LentraxDoc.h"
#include "files/DocumentHeaderServices.h"
#include "files/SideFiles.h"
#include "platform/afx/WinApp.h"
#include "platform/core/files/FileSystem.h"
#include "platform/gdi/Gdi.h"
#include "platform/win/DataExchange.h"
#include "platform/win/WaitCursor.h"
#include "platform/win/WinApi.h"
#include "resources/ids/comments.h"
#include "platform/core/ProgramFolder.h"
#include "settings/AppSettingValues.h"
#include "settings/SettingsHost.h"

#include <cmath>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr COLORREF kCellBackground = RGB(255, 251, 240);
constexpr UINT kCellFormat = DT_SINGLELINE | DT_VCENTER;
// Profile section shared by the column widths and the folder of the general relay files.
constexpr const wchar_t* kSection = L"EDITCOMMENT";

void Report(UINT id, const CString& path)
{
    CString text;
    AfxFormatString1(text, id, path);
    AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
}

}  // namespace

// The bare numbers are the same command ids that kTableMenu hands to the grid's context menu, so
// an id changed in one place has to change in the other.
BEGIN_MESSAGE_MAP(CEditCommentCoilDlg, CResizingDialog)
    ON_WM_DESTROY()
    ON_COMMAND(CEditCommentCoilDlg::ID_IMPORT_SPECIAL_RELAY, OnImportSpecialRelay)
    ON_COMMAND(CEditCommentCoilDlg::ID_EXPORT_SPECIAL_RELAY, OnExportSpecialRelay)
    ON_COMMAND(CEditCommentCoilDlg::ID_IMPORT_GENERAL_RELAY, OnImportGeneralRelay)
    ON_COMMAND(CEditCommentCoilDlg::ID_EXPORT_GENERAL_RELAY, OnExportGeneralRelay)
    ON_NOTIFY(GVN_BEGINLABELEDIT, CEditCommentCoilDlg::IDC_GRID, OnGridBeginEdit)
    ON_NOTIFY(GVN_ENDLABELEDIT, CEditCommentCoilDlg::IDC_GRID, OnGridEndEdit)
    ON_MESSAGE(GRID_RIGHT_PRESS_ROW, OnGridMenuPress)
    ON_MESSAGE(GRID_RIGHT_PRESS_COL, OnGridMenuPress)
    ON_MESSAGE(GRID_RIGHT_PRESS_CELL, OnGridMenuPress)
    ON_MESSAGE(GRID_LEFT_PRESS, OnGridLeftPress)
    ON_COMMAND(57635, OnGridCut)
    ON_COMMAND(57634, OnGridCopy)
    ON_COMMAND(57637, OnGridPaste)
    ON_COMMAND(32918, OnGridDelete)
    ON_COMMAND(57643, OnUndo)
    ON_COMMAND(57644, OnRedo)
    ON_COMMAND(CEditCommentCoilDlg::ID_INSERT_LINE, OnInsertLine)
    ON_COMMAND(CEditCommentCoilDlg::ID_DELETE_LINE, OnDeleteLine)
    ON_COMMAND(CEditCommentCoilDlg::ID_SORT_ASCENDING, OnSortAscending)
    ON_COMMAND(CEditCommentCoilDlg::ID_SORT_DESCENDING, OnSortDescending)
    ON_COMMAND(CEditCommentCoilDlg::ID_SEARCH_REPLACE, OnSearchReplace)
    ON_COMMAND(CEditCommentCoilDlg::ID_CHECK_OVERLAP, OnCheckOverlap)
    ON_WM_SHOWWINDOW()
END_MESSAGE_MAP()

CEditCommentCoilDlg::CEditCommentCoilDlg(CommentTableKind kind, CLentraxDoc& doc, CWnd* parent)
    : CResizingDialog(IDD, parent), m_kind(kind), m_doc(doc)
{
}

CEditCommentCoilDlg::~CEditCommentCoilDlg()
{
    // The closing writes need the whole object.
    if (GetSafeHwnd() != nullptr)
        DestroyWindow();
}

void CEditCommentCoilDlg::DoDataExchange(CDataExchange* pDX)
{
    CResizingDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_STATUS, m_strStatus);
    DDX_GridControl(pDX, IDC_GRID, m_grid);
}

CString CEditCommentCoilDlg::SideFilePath() const
{
    return CommentTableSidePath(DrawingPathOf(m_doc), m_kind);
}

BOOL CEditCommentCoilDlg::OnInitDialog()
{
    // The base call comes first because its data exchange attaches m_grid to the control; the grid
    // settings below need that window.
    CResizingDialog::OnInitDialog();
    // A page is sized by its window: a grip of its own would only cover the
    // grid's corner.
    HideSizeGrip();
    SetControlInfo(IDC_GRID, kStretch, kStretch, FALSE);
    SetControlInfo(IDC_STATUS, kStretch, kMove, FALSE);

    m_grid.SetEditable(TRUE);
    m_grid.SetListMode(FALSE);
    m_grid.EnableDragAndDrop(TRUE);
    m_grid.SetTextBkColor(kCellBackground);
    m_grid.EnableTitleTips(TRUE);
    m_grid.SetSortOnClick(TRUE);
    const std::vector<CommentColumn> columns = CommentTableColumns(m_kind);
    const int count = static_cast<int>(columns.size()) + 1;
    // Two rows are the header and one blank entry row. The extra column is the fixed column 0, so
    // columns[i] is shown in grid column i + 1, here and in OnDestroy.
    if (!m_grid.SetRowCount(2) || !m_grid.SetColumnCount(count) || !m_grid.SetFixedRowCount(1) ||
        !m_grid.SetFixedColumnCount(1))
        return TRUE;

    CWinApp* app = AfxGetApp();
    // Widths are stored unscaled and scaled only for display; OnDestroy divides by the scale again
    // before storing, so a width keeps its meaning when the scale changes.
    auto width = [&](int n, int fallback) {
        const int stored = app != nullptr ? static_cast<int>(app->GetProfileInt(
                                                kSection, CommentColumnWidthKey(m_kind, n), fallback))
                                          : fallback;
        return ScaleSettingsSize(stored);
    };
    m_grid.SetColumnWidth(0, width(0, 60));
    m_grid.SetItemText(0, 0, L"");
    for (int col = 1; col < count; ++col) {
        const CommentColumn& c = columns[static_cast<size_t>(col - 1)];
        CString title;
        title.LoadString(c.header);
        m_grid.SetItemText(0, col, title);
        m_grid.SetColumnWidth(col, width(c.widthKey, c.defaultWidth));
        m_grid.SetColumnInputKind(col, c.inputKind);
        if (c.commentMark != 0)
            m_grid.SetColumnComboRole(col, static_cast<BYTE>(c.commentMark));
    }
    // The status bar's comment boxes edit the two comment columns.
    LoadCommentFonts();
    // LoadCommentFonts has to run before this call and before rows are formatted, since both
    // depend on m_bCommentFonts and the two fonts it fills.
    m_grid.AdoptInputCombos(TRUE, m_bCommentFonts ? &m_lfMain : nullptr, m_bCommentFonts ? &m_lfSub : nullptr);
    EnsureNewEntryRow();

    // Special relays have no side file in this dialog: their rows come from the document's list,
    // and OnDestroy puts them back there.
    if (m_kind == CommentTableKind::SpecialRelay) {
        FillFromSpecialRelays(SrcList(m_doc));
        return TRUE;
    }
    const CString side = SideFilePath();
    CommentRows rows;
    // An existing side file takes precedence over the drawing. One that cannot be read falls
    // through to the drawing, while one that reads as empty still counts as read and leaves just
    // the blank entry row.
    if (GetFileAttributes(side) != INVALID_FILE_ATTRIBUTES && ReadCommentTableFile(side, m_kind, rows)) {
        if (!rows.empty())
            SetRows(rows);
        CString format, message;
        format.LoadString(IDS_COMMENT_READ_FROM_FILE);
        // The message is set after SetRows because EnsureNewEntryRow, called in there, rewrites
        // the status line with the row count.
        message.Format(format, static_cast<const wchar_t*>(side));
        UpdateStatusLine(message);
    } else {
        ReadFromDrawing(FALSE);
        CString message;
        message.LoadString(IDS_COMMENT_READ_FROM_DRAWING);
        UpdateStatusLine(message);
    }
    return TRUE;
}

// Leaves out the header and the blank entry row: 5 grid rows hold 3 data rows. A grid with only
// those two rows, or fewer, gives 0 instead of a negative count.
int CEditCommentCoilDlg::DataRowCount() const
{
    return m_grid.GetRowCount() > 2 ? m_grid.GetRowCount() - 2 : 0;
}

// Copies the data rows by position, grid column col to cell col - 1. The loop stops at the shorter
// of grid and CommentRow, so a table with fewer columns leaves its remaining cells untouched. The
// blank entry row is left out, but blank rows above it are included.
CommentRows CEditCommentCoilDlg::GetRows() const
{
    CommentRows rows;
    const int columns = m_grid.GetColumnCount();
    for (int row = 1; row <= DataRowCount(); ++row) {
        CommentRow cells;
        for (int col = 1; col < columns && col <= static_cast<int>(cells.size()); ++col)
            cells[static_cast<size_t>(col - 1)] = m_grid.GetItemText(row, col);
        rows.push_back(cells);
    }
    return rows;
}

void CEditCommentCoilDlg::SetRowCells(int row, const CommentRow& cells)
{
    const int columns = m_grid.GetColumnCount();
    for (int col = 1; col < columns && col <= static_cast<int>(cells.size()); ++col)
        m_grid.SetItemText(row, col, cells[static_cast<size_t>(col - 1)]);
}

// Replaces the whole table. Three rows make 4 grid rows with the header, and EnsureNewEntryRow
// then adds the fifth, so DataRowCount() is 3 again. If the last row given is completely blank, it
// becomes the entry row itself and no further one is added.
void CEditCommentCoilDlg::SetRows(const CommentRows& rows)
{
    CWaitCursor wait;
    // Shrinking to the header first discards the old rows, so none of their text or formatting
    // carries over into the new ones.
    m_grid.SetRowCount(1);
    m_grid.SetRowCount(static_cast<int>(rows.size()) + 1);
    for (size_t i = 0; i < rows.size(); ++i) {
        const int row = static_cast<int>(i) + 1;
        FormatRow(row);
        SetRowCells(row, rows[i]);
    }
    EnsureNewEntryRow();
    m_grid.Invalidate();
}

// Derives the main and sub comment fonts from the drawing's header with the grid's own font as the
// base; a grid without a font passes a zeroed LOGFONT. m_lfMain and m_lfSub are used only while
// m_bCommentFonts is set.
void CEditCommentCoilDlg::LoadCommentFonts()
{
    LOGFONT grid{};
    if (const CFont* font = m_grid.GetFont(); font != nullptr)
        font->GetLogFont(&grid);
    m_bCommentFonts = KvCommentColumnFonts(&m_doc.m_ZbnHeader, grid, m_lfMain, m_lfSub);
}

// Format and fonts belong to single cells, not to columns, so the code that creates rows calls
// this for them; otherwise new rows would look different from the others.
void CEditCommentCoilDlg::FormatRow(int row)
{
    for (int col = 1; col < m_grid.GetColumnCount(); ++col)
        m_grid.SetItemFormat(row, col, kCellFormat);
    if (m_bCommentFonts) {
        m_grid.SetItemFont(row, MainCommentColumn(m_kind), &m_lfMain);
        m_grid.SetItemFont(row, SubCommentColumn(m_kind), &m_lfSub);
    }
}

// Keeps a blank row at the end of the table. A row is appended only when the last one has text in
// some column, or when just the header is left, so repeated calls add nothing. Row numbers and the
// status line are refreshed in either case.
void CEditCommentCoilDlg::EnsureNewEntryRow()
{
    const int rows = m_grid.GetRowCount();
    bool append = rows <= 1;
    if (!append) {
        for (int col = 1; col < m_grid.GetColumnCount() && !append; ++col)
            append = !m_grid.GetItemText(rows - 1, col).IsEmpty();
    }
    if (append) {
        m_grid.SetRowCount(rows + 1);
        // The old row count is the index of the row just added: with 4 rows before, the new one is
        // row 4.
        FormatRow(rows);
    }
    m_grid.RenumberRows();
    UpdateStatusLine();
}

// Shows the number of data rows with its unit, followed by the message if there is one. The member
// is set even without a window, so the next data exchange shows the same text.
void CEditCommentCoilDlg::UpdateStatusLine(const CString& message)
{
    CString unit;
    unit.LoadString(IDS_COMMENT_LINE_UNIT);
    if (message.IsEmpty())
        m_strStatus.Format(L"%d%s", DataRowCount(), static_cast<const wchar_t*>(unit));
    else
        m_strStatus.Format(L"%d%s %s", DataRowCount(), static_cast<const wchar_t*>(unit),
                           static_cast<const wchar_t*>(message));
    if (GetSafeHwnd() != nullptr)
        SetDlgItemText(IDC_STATUS, m_strStatus);
}

// Rebuilds the table from the collected page references. With keep set, the current rows go in as
// the starting point and the reader is told so; without it the list starts empty and the grid's
// present content is replaced.
void CEditCommentCoilDlg::ReadFromDrawing(BOOL keep)
{
    CommentRows rows = keep ? GetRows() : CommentRows();
    ReadCommentRowsFromDrawing(m_doc.m_RefManagers, m_kind, IsPlcClassAddressing(m_doc) != FALSE, keep != FALSE,
                               rows);
    SetRows(rows);
}

// The path follows m_kind but the layout written is fixed to the general relay table, so this may
// be called only on a dialog of that kind, as OnDestroy does.
BOOL CEditCommentCoilDlg::SaveCommentTableFile()
{
    const CString path = SideFilePath();
    // A character the Japanese code page cannot keep makes the file Unicode.
    if (WriteCommentTableFile(path, CommentTableKind::GeneralRelay, GetRows(),
                              m_grid.HasForbiddenCharacters() != FALSE))
        return TRUE;
    // Said, not swallowed: the edits would otherwise be lost unseen.
    Report(IDS_COMMENT_FILE_NOT_WRITTEN, path);
    return FALSE;
}

// The counterpart for the function table, with the same condition: m_kind has to be Function, or
// path and layout would not match.
BOOL CEditCommentCoilDlg::SaveFunctionTableFile()
{
    const CString path = SideFilePath();
    // A character the Japanese code page cannot keep makes the file Unicode.
    if (WriteCommentTableFile(path, CommentTableKind::Function, GetRows(),
                              m_grid.HasForbiddenCharacters() != FALSE))
        return TRUE;
    Report(IDS_COMMENT_FILE_NOT_WRITTEN, path);
    return FALSE;
}

void CEditCommentCoilDlg::StoreSpecialRelays(CObList& list) const
{
    SpecialRelaysFromRows(GetRows(), list);
}

void CEditCommentCoilDlg::FillFromSpecialRelays(const CObList& list)
{
    CommentRows rows;
    RowsFromSpecialRelays(list, rows);
    SetRows(rows);
}

// Reads the file straight into the document's list and then refills the grid from it, so grid
// edits not yet stored in the list are replaced without a question. When the import fails the grid
// is left as it was.
BOOL CEditCommentCoilDlg::ImportSpecialRelays(const CString& path)
{
    CObList& list = SrcList(m_doc);
    if (!ImportSpecialRelayFile(path, list)) {
        Report(IDS_COMMENT_FILE_UNREADABLE, path);
        return FALSE;
    }
    FillFromSpecialRelays(list);
    return TRUE;
}

BOOL CEditCommentCoilDlg::ExportSpecialRelays(const CString& path)
{
    if (m_kind != CommentTableKind::SpecialRelay)
        return FALSE;
    CObList& list = SrcList(m_doc);
    // The grid is stored into the document's list first so that the file contains the latest
    // edits. The list therefore changes even if writing the file fails afterwards.
    StoreSpecialRelays(list);
    if (ExportSpecialRelayFile(path, list))
        return TRUE;
    Report(IDS_COMMENT_FILE_NOT_WRITTEN, path);
    return FALSE;
}

BOOL CEditCommentCoilDlg::ImportGeneralRelayCsv(const CString& path)
{
    // The import replaces the whole table, so the user is asked first when there are edits. The
    // file is read into a local list, which leaves the grid unchanged if reading fails.
    if (IsModified() && AfxMessageBox(IDS_EDIT_RESULT_DELETED_Q, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return FALSE;
    CommentRows rows;
    if (!ReadGeneralRelayCsv(path, rows)) {
        Report(IDS_COMMENT_FILE_UNREADABLE, path);
        return FALSE;
    }
    SetRows(rows);
    return TRUE;
}

// Exports what the grid shows at this moment; neither the side file nor the document is touched.
BOOL CEditCommentCoilDlg::ExportGeneralRelayCsv(const CString& path)
{
    CWaitCursor wait;
    if (WriteGeneralRelayCsv(path, GetRows()))
        return TRUE;
    Report(IDS_COMMENT_FILE_NOT_WRITTEN, path);
    return FALSE;
}

// Runs one of the four relay import and export commands: checks the tab, asks for a file,
// remembers its folder and hands the path on. FALSE covers a command of the other tab, a cancelled
// dialog and a failed transfer alike.
BOOL CEditCommentCoilDlg::RunRelayFileCommand(UINT command)
{
    const bool special = command == ID_IMPORT_SPECIAL_RELAY || command == ID_EXPORT_SPECIAL_RELAY;
    const bool import = command == ID_IMPORT_SPECIAL_RELAY || command == ID_IMPORT_GENERAL_RELAY;
    // Each pair of commands belongs to its own tab.
    if (m_kind != (special ? CommentTableKind::SpecialRelay : CommentTableKind::GeneralRelay))
        return FALSE;
    CWinApp* app = AfxGetApp();
    // The two pairs remember their folder in different places, special relays in the application
    // settings and general relays in the profile. An empty folder, as before the first use,
    // becomes the program folder.
    CString folder = special ? TheAppSettingValues().pathSpecialrelay
                             : (app != nullptr ? app->GetProfileString(kSection, L"IMPORT_RERAY_PATH", L"")
                                               : CString());
    if (folder.IsEmpty())
        folder = KvProgramFolder();
    CString filter, title, button;
    filter.LoadString(special ? IDS_SPECIAL_RELAY_FILTER : IDS_GENERAL_RELAY_FILTER);
    title.LoadString(command == ID_IMPORT_SPECIAL_RELAY   ? IDS_IMPORT_SPECIAL_RELAY
                     : command == ID_EXPORT_SPECIAL_RELAY ? IDS_EXPORT_SPECIAL_RELAY
                     : command == ID_IMPORT_GENERAL_RELAY ? IDS_IMPORT_GENERAL_RELAY
                                                          : IDS_EXPORT_GENERAL_RELAY);
    button.LoadString(import ? IDS_IMPORT_BUTTON : IDS_EXPORT_BUTTON);
    const DWORD flags = OFN_HIDEREADONLY | (import ? OFN_FILEMUSTEXIST : OFN_OVERWRITEPROMPT);
    COriginalFileDialog dialog(import ? TRUE : FALSE, special ? L"src" : L"CSV", nullptr, flags, filter, this);
    // The dialog structure keeps only pointers into folder and title, so both strings must stay
    // alive and unchanged until DoModal returns.
    dialog.m_ofn.lpstrInitialDir = folder;
    dialog.m_ofn.lpstrTitle = title;
    dialog.m_strCaption = button;
    if (dialog.DoModal() != IDOK)
        return FALSE;
    const CString path = dialog.GetPathName();
    const CString chosen = GetFolderOfPath(path);
    // The folder is remembered before the transfer, so it is kept even when the import or export
    // fails.
    if (special)
        TheAppSettingValues().pathSpecialrelay = chosen;
    else if (app != nullptr)
        app->WriteProfileString(kSection, L"IMPORT_RERAY_PATH", chosen);
    switch (command) {
    case ID_IMPORT_SPECIAL_RELAY:
        return ImportSpecialRelays(path);
    case ID_EXPORT_SPECIAL_RELAY:
        return ExportSpecialRelays(path);
    case ID_IMPORT_GENERAL_RELAY:
        return ImportGeneralRelayCsv(path);
    // Any id that is not one of the three above ends up here as a general relay export, so callers
    // must pass only the four relay commands.
    default:
        return ExportGeneralRelayCsv(path);
    }
}

// The grid is offered the key before the dialog's own handling, with m_bEditing telling whether a
// cell is being edited.
BOOL CEditCommentCoilDlg::PreTranslateMessage(MSG* pMsg)
{
    if (KvTakeGridDialogKey(pMsg, m_grid, m_bEditing))
        return TRUE;
    return CResizingDialog::PreTranslateMessage(pMsg);
}

void CEditCommentCoilDlg::OnGridBeginEdit(NMHDR*, LRESULT* pResult)
{
    m_bEditing = TRUE;
    *pResult = 0;
}

void CEditCommentCoilDlg::OnGridEndEdit(NMHDR*, LRESULT* pResult)
{
    m_bEditing = FALSE;
    // Text typed into the blank last row has turned it into a data row, so a new blank one is
    // needed now.
    EnsureNewEntryRow();
    *pResult = 0;
}

// Writes the table back according to its kind, then stores the column widths. WM_DESTROY reaches a
// window before its children are destroyed, so the grid can still be read here. The rows are
// written however the window was closed; there is no path that discards the edits.
void CEditCommentCoilDlg::OnDestroy()
{
    switch (m_kind) {
    case CommentTableKind::SpecialRelay:
        StoreSpecialRelays(SrcList(m_doc));
        break;
    case CommentTableKind::GeneralRelay:
        SaveCommentTableFile();
        break;
    case CommentTableKind::Function:
        SaveFunctionTableFile();
        break;
    }
    if (CWinApp* app = AfxGetApp(); app != nullptr && m_grid.GetSafeHwnd() != nullptr) {
        // At a scale of 1.5 a column 90 wide is stored as 60. A scale that is not positive counts
        // as 1.0, which avoids dividing by zero.
        const double scale = GetSettingsUiScale() > 0 ? GetSettingsUiScale() : 1.0;
        const std::vector<CommentColumn> columns = CommentTableColumns(m_kind);
        app->WriteProfileInt(kSection, CommentColumnWidthKey(m_kind, 0),
                             static_cast<int>(std::lround(m_grid.GetColumnWidth(0) / scale)));
        for (size_t i = 0; i < columns.size() && static_cast<int>(i) + 1 < m_grid.GetColumnCount(); ++i)
            app->WriteProfileInt(kSection, CommentColumnWidthKey(m_kind, columns[i].widthKey),
                                 static_cast<int>(std::lround(m_grid.GetColumnWidth(static_cast<int>(i) + 1) / scale)));
    }
    CResizingDialog::OnDestroy();
}

// ---- table editing ----

namespace {

// The sub text of the first item of the status bar's main-comment box whose
// text equals main (case ignored), when that item carries a dictionary
// entry; without the box, the first such entry of the dictionary.
BOOL FindDictionarySubText(const CString& main, CString& sub)
{
    // While the status bar's box exists it alone decides: the first item with equal text settles
    // the answer, even if it has no sub text, and without a match the dictionary list is not
    // searched.
    if (CComboBoxAc* box = CComboBoxAc::GetStatusMainCombo(); box != nullptr && box->GetSafeHwnd() != nullptr) {
        const int count = static_cast<int>(box->SendMessage(CB_GETCOUNT));
        for (int i = 0; i < count; ++i) {
            const int length = static_cast<int>(box->SendMessage(CB_GETLBTEXTLEN, static_cast<WPARAM>(i)));
            if (length < 0)
                continue;
            // CB_GETLBTEXTLEN leaves out the terminating null that CB_GETLBTEXT writes, hence the
            // extra character.
            std::wstring text(static_cast<size_t>(length) + 1, L'\0');
            box->SendMessage(CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text.data()));
            if (main.CompareNoCase(text.c_str()) != 0)
                continue;
            const auto data = static_cast<DWORD_PTR>(box->SendMessage(CB_GETITEMDATA, static_cast<WPARAM>(i)));
            return CGridCtrl::ReadSubText(data, sub);
        }
        return FALSE;
    }
    for (POSITION pos = g_LangDicList.GetHeadPosition(); pos;) {
        const auto* entry = static_cast<const CLangDic*>(g_LangDicList.GetNext(pos));
        if (main.CompareNoCase(entry->m_strMain) == 0) {
            sub = entry->m_strSub;
            return TRUE;
        }
    }
    return FALSE;
}

void ShowCount(UINT id, int count)
{
    CString format, text;
    format.LoadString(id);
    text.Format(format, count);
    AfxMessageBox(text, MB_OK | MB_ICONINFORMATION);
}

}  // namespace

// Fills the sub comment of the rows whose main comment is found in the dictionary, overwriting a
// sub comment already there. Rows with an empty or unknown main comment stay as they are. Returns
// the number of rows filled, 0 when the table lacks one of the two columns.
int CEditCommentCoilDlg::SetSubCommentsFromDictionary()
{
    const int mainCol = m_grid.GetFirstMainComboColumn();
    const int subCol = m_grid.GetFirstSubComboColumn();
    if (mainCol <= 0 || subCol <= 0 || DataRowCount() == 0)
        return 0;
    // The undo step is recorded before the first cell changes and covers all data rows, so one
    // undo takes back the whole run.
    m_grid.RecordRowsUndo(1, DataRowCount(), GRIDUNDO_TEXT);
    int count = 0;
    for (int row = 1; row <= DataRowCount(); ++row) {
        const CString main = m_grid.GetItemText(row, mainCol);
        CString sub;
        if (main.IsEmpty() || !FindDictionarySubText(main, sub))
            continue;
        m_grid.SetModified(TRUE, row, subCol);
        m_grid.SetItemText(row, subCol, sub);
        ++count;
    }
    if (count == 0) {
        AfxMessageBox(IDS_NO_AGREEING_COMMENT, MB_OK | MB_ICONINFORMATION);
        return 0;
    }
    m_grid.SetModified(TRUE);
    m_grid.Invalidate();
    ShowCount(IDS_SUB_COMMENTS_SET, count);
    return count;
}

void CEditCommentCoilDlg::SwapMainAndSubComment()
{
    const int mainCol = m_grid.GetFirstMainComboColumn();
    const int subCol = m_grid.GetFirstSubComboColumn();
    if (mainCol > 0 && subCol > 0)
        m_grid.SwapColumns(mainCol, subCol);
}

// Exchanges columns 1 and 2, and only in the general relay table; for the other kinds the call
// does nothing.
void CEditCommentCoilDlg::SwapAddressAndFunctionCode()
{
    if (m_kind == CommentTableKind::GeneralRelay)
        m_grid.SwapColumns(1, 2);
}

// Collects the main and sub comment pairs the dictionary does not have yet, then inserts them,
// saves the dictionary and refreshes the lists. Rows lacking either text are passed over. Returns
// the number of pairs added.
int CEditCommentCoilDlg::AddCommentSetsToDictionary()
{
    const int mainCol = m_grid.GetFirstMainComboColumn();
    const int subCol = m_grid.GetFirstSubComboColumn();
    if (mainCol <= 0 || subCol <= 0)
        return 0;
    CWaitCursor wait;
    std::vector<std::pair<CString, CString>> made;
    std::set<std::wstring> taken;
    for (int row = 1; row <= DataRowCount(); ++row) {
        CString main = m_grid.GetItemText(row, mainCol);
        CString sub = m_grid.GetItemText(row, subCol);
        // Only leading blanks are removed: "  Motor" and "Motor" become the same key, while "Motor
        // " with a trailing blank stays a different one.
        main.TrimLeft();
        sub.TrimLeft();
        if (main.IsEmpty() || sub.IsEmpty())
            continue;
        const std::wstring key = static_cast<const wchar_t*>(main);
        // The index covers entries already in the dictionary, taken those found earlier in this
        // table. Of two rows "Motor"/"M1" and "Motor"/"M2" only the first is added.
        if (g_LangDicMainIndex.count(key) != 0 || !taken.insert(key).second)
            continue;
        made.emplace_back(main, sub);
    }
    if (made.empty()) {
        AfxMessageBox(IDS_NO_COMMENT_SET_TO_ADD, MB_OK | MB_ICONINFORMATION);
        return 0;
    }
    for (const auto& [main, sub] : made)
        InsertCommentSorted(main, sub);
    SaveCommentDictionary();
    // The main window's command refreshes the lists that show the dictionary; without a main
    // window at least the index is rebuilt to include the new entries.
    if (CWnd* frame = AfxGetMainWnd(); frame != nullptr)
        frame->SendMessage(WM_COMMAND, kCmdRefreshDictionaryLists);
    else
        RebuildCommentMainIndex();
    ShowCount(IDS_COMMENT_SETS_ADDED, static_cast<int>(made.size()));
    return static_cast<int>(made.size());
}

// Writes a composed text into column 1 of each row in the selected range. The three parts are
// passed on by reference, so whatever JoinTextPartsChecked leaves in them is the start for the
// next row and, after the last row, what the caller gets back.
BOOL CEditCommentCoilDlg::AssignAddresses(CString& front, int frontMode, CString& centre, int centreMode, CString& rear,
                                          int rearMode, const CString& delimiter1, const CString& delimiter2,
                                          int lineFeedMode)
{
    int first = 0, last = 0;
    if (m_grid.GetSelectionShape() != 3 || !m_grid.GetSelectedRowRange(first, last))
        return FALSE;
    m_grid.RecordRowsUndo(first, last, GRIDUNDO_TEXT);
    // Addresses always count up here, whatever the program-wide direction.
    BOOL& countDown = TheCountUpSettings().countDown;
    // countDown refers to the program-wide setting itself, so the old value is kept here and put
    // back after the loop. A return added in between would leave the setting changed for the whole
    // program.
    const BOOL saved = countDown;
    countDown = FALSE;
    for (int row = first; row <= last; ++row) {
        const CString text = JoinTextPartsChecked(front, frontMode, centre, centreMode, rear, rearMode, delimiter1,
                                                  delimiter2, lineFeedMode, FALSE, FALSE);
        m_grid.SetItemText(row, 1, text);
        m_grid.SetModified(TRUE, row, 1);
    }
    countDown = saved;
    m_grid.SetModified(TRUE);
    EnsureNewEntryRow();
    m_grid.Invalidate();
    return TRUE;
}

// Without a selection one row goes in before the context row. With rows 3 and 5 selected, two rows
// are inserted before row 3 and become rows 3 and 4.
void CEditCommentCoilDlg::InsertLines()
{
    // As many rows as the selected cells span, before the first of them: a
    // selection with gaps counts only the rows it holds.
    int at = m_nContextRow;
    int count = 1;
    if (const int first = m_grid.GetFirstSelectedRow(); first >= 0) {
        at = first;
        count = m_grid.GetSelectedRowCount();
    }
    // Refuses the header and positions past the end. The new rows therefore always land before an
    // existing row, the blank entry row stays last and EnsureNewEntryRow is not needed.
    if (at < 1 || at >= m_grid.GetRowCount())
        return;
    if (!m_grid.InsertRowsWithUndo(at, count))
        return;
    for (int row = at; row < at + count; ++row)
        FormatRow(row);
    m_grid.RenumberRows();
    UpdateStatusLine();
    m_grid.Invalidate();
}

BOOL CEditCommentCoilDlg::DeleteLines()
{
    int first = 0, last = 0;
    if (m_grid.GetSelectionShape() != 3 || !m_grid.GetSelectedRowRange(first, last))
        return FALSE;
    m_grid.DeleteRowsWithUndo(first, last);
    // The deleted range may have included the blank entry row, so it is restored if necessary.
    EnsureNewEntryRow();
    m_grid.Invalidate();
    return TRUE;
}

// Menu 454 of the comment tables: Insert Line and Delete Line act on whole rows.
const KvGridMenu CEditCommentCoilDlg::kTableMenu = {IDR_TABLE_MENU, 57635, 57634, 57637, 32918, 57643, 57644,
                                                    {ID_INSERT_LINE, ID_DELETE_LINE},
                                                    {ID_INSERT_LINE, ID_DELETE_LINE}, {0, 0}, 0};

// Also records the pressed row and column, which the insert, sort, search and overlap commands
// then use as their target.
LRESULT CEditCommentCoilDlg::OnGridMenuPress(WPARAM wParam, LPARAM lParam)
{
    return KvAnswerGridMenuPress(this, m_grid, kTableMenu, wParam, lParam, &m_nContextRow, &m_nContextCol);
}

// A left press moves only the context row, the one InsertLines falls back on without a selection;
// m_nContextCol stays as it was.
LRESULT CEditCommentCoilDlg::OnGridLeftPress(WPARAM wParam, LPARAM)
{
    m_nContextRow = static_cast<int>(wParam);
    return 0;
}

void CEditCommentCoilDlg::OnGridCommand(UINT id) { m_grid.SendMessage(WM_COMMAND, id); }


void CEditCommentCoilDlg::OnUndo()
{
    if (m_grid.CanUndo())
        m_grid.Undo();
    // Undo can change the last row's text or the number of rows, so the blank entry row, the
    // numbering and the status line are brought up to date again.
    EnsureNewEntryRow();
}

void CEditCommentCoilDlg::OnRedo()
{
    if (m_grid.CanRedo())
        m_grid.Redo();
    EnsureNewEntryRow();
}

void CEditCommentCoilDlg::OnSortAscending()
{
    m_grid.SortTextItems(m_nContextCol, TRUE);
    m_grid.Invalidate();
}

void CEditCommentCoilDlg::OnSortDescending()
{
    m_grid.SortTextItems(m_nContextCol, FALSE);
    m_grid.Invalidate();
}

void CEditCommentCoilDlg::OnSearchReplace() { m_grid.OpenFindReplace(m_nContextCol); }

void CEditCommentCoilDlg::OnCheckOverlap() { m_grid.CheckDuplicates(m_nContextCol, FALSE); }

void CEditCommentCoilDlg::OnShowWindow(BOOL bShow, UINT nStatus)
{
    CResizingDialog::OnShowWindow(bShow, nStatus);
    // The window can be shown or hidden before the grid is attached to its control; there is
    // nothing to switch over then.
    if (m_grid.GetSafeHwnd() == nullptr)
        return;
    // The status bar's comment boxes are shared by every grid.
    if (bShow)
        m_grid.ReattachInputCombos();
    else
        m_grid.SendMessage(WM_COMMAND, CComboBoxAc::kCmdCellEditEnded);
}
