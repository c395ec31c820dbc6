/*
 * Fills a grid with main/sub comment pairs from a list the caller owns, lets the user edit,
 * import, sort or switch files, and on OK rebuilds that list from the rows. Row 0 holds the
 * headings, and the last row is a blank one kept for the next entry, so data runs from row 1 to
 * the row count minus 2. Loops over the data and the import's insert position count on that
 * layout, and EnsureNewEntryRow restores it after edits, imports and deletions. Import parsing is
 * a free function that works on text lines alone and never touches the grid.
 */
#include "circuit/EditDictionaryDlg.h"

#include "circuit/CommentDictionary.h"
#include "common/DelimitedText.h"
#include "common/PathNames.h"
#include "common/SystemHelpers.h"
#include "controls/DialogItems.h"
#include "controls/OriginalFileDialog.h"
#include "outside/streamer/ZbnHeaderED.h"
#include "platform/afx/WinApp.h"
#include "platform/core/files/FileSystem.h"
#include "platform/gdi/Gdi.h"
#include "platform/win/DataExchange.h"
#include "platform/win/FileDialog.h"
#include "platform/win/ProgressCtrl.h"
#include "platform/win/WaitCursor.h"
#include "platform/win/WinApi.h"
#include "resources/ids/commenteditor.h"
#include "resources/ids/comments.h"
#include "settings/AppSettingValues.h"
#include "settings/ImportLangDicDialog.h"
#include "settings/SettingsHost.h"

namespace {

constexpr COLORREF kDictionaryCellBackground = RGB(255, 251, 240);
constexpr UINT kDictionaryCellFormat = DT_SINGLELINE | DT_VCENTER | DT_LEFT;
// Sent to the main frame, whose answer is read as a ZbnHeaderED pointer. An answer of 0 becomes
// null, which leaves the grid without separate comment fonts.
constexpr UINT kGetDrawingHeader = 0x8358;

}  // namespace

// Example with skip 1 and types 1, 2, 0...: the lines "a,b", "x,y" and "x,z" give the one pair
// x/y. The first is skipped and the third repeats a main text. The repeat test compares exact text
// after trimming, so "x" and "X" are two entries.
std::vector<std::pair<CString, CString>> DictionaryImportPairs(const CStringList& lines, bool tabForm, int skip,
                                                               const int types[10], std::set<std::wstring>& known,
                                                               const std::function<void()>& onLine)
{
    std::vector<std::pair<CString, CString>> pairs;
    int index = 0;
    for (POSITION pos = lines.GetHeadPosition(); pos;) {
        const CString& line = lines.GetNext(pos);
        // Called before the skip test, so a progress bar ranged on the number of lines also moves
        // for the skipped ones.
        if (onLine)
            onLine();
        if (index++ < skip)
            continue;
        CStringList fields;
        if (tabForm)
            SplitTabString(line, fields);
        else
            SplitCsvLine(line, fields);
        CString main, sub;
        int field = 0;
        // The bound of 10 matches the size of the types array; fields beyond it are ignored, and a
        // line with fewer fields leaves the missing text empty.
        for (POSITION f = fields.GetHeadPosition(); f && field < 10; ++field) {
            const CString& text = fields.GetNext(f);
            if (types[field] == 1)
                main = text;
            else if (types[field] == 2)
                sub = text;
        }
        main.Trim();
        sub.Trim();
        // The empty test comes first so that an empty text never enters the known set. The insert
        // does both the lookup and the recording: second is false when the main text was there
        // already.
        if (main.IsEmpty() || !known.insert(static_cast<const wchar_t*>(main)).second)
            continue;
        pairs.emplace_back(main, sub);
    }
    return pairs;
}

// On FALSE the output fonts are left untouched, so a caller may use them only after TRUE. Height,
// weight and the other fields come from the base font; only face and character set are replaced.
BOOL KvCommentColumnFonts(const ZbnHeaderED* header, const LOGFONT& base, LOGFONT& main, LOGFONT& sub)
{
    if (header == nullptr || header->commentFontsOn == 0)
        return FALSE;
    // Face slots 0 and 1 of the header are the *GC and *GS fonts.
    auto fontOf = [&](int slot, LOGFONT& lf) {
        lf = base;
        SetLogFontFaceName(lf, ZbnText(header->commentFontFace[slot]));
        lf.lfCharSet = header->commentFontCharSet[slot];
    };
    fontOf(0, main);
    fontOf(1, sub);
    return TRUE;
}

// The three right-press messages share one handler. The edit notifications and the cut, copy,
// paste, delete, undo and redo commands go to handlers that this class does not declare itself but
// takes from its base.
BEGIN_MESSAGE_MAP(CEditDictionary, CGridEditDialog)
    ON_BN_CLICKED(CEditDictionary::IDC_HELP_BUTTON, OnHelpButton)
    ON_BN_CLICKED(CEditDictionary::IDC_CHANGE_FILE, OnChangeFile)
    ON_BN_CLICKED(CEditDictionary::IDC_IMPORT, OnImport)
    ON_NOTIFY(GVN_BEGINLABELEDIT, CEditDictionary::IDC_GRID, OnGridBeginEdit)
    ON_NOTIFY(GVN_ENDLABELEDIT, CEditDictionary::IDC_GRID, OnGridEndEdit)
    ON_MESSAGE(GRID_RIGHT_PRESS_ROW, OnGridMenuPress)
    ON_MESSAGE(GRID_RIGHT_PRESS_COL, OnGridMenuPress)
    ON_MESSAGE(GRID_RIGHT_PRESS_CELL, OnGridMenuPress)
    ON_COMMAND(CEditDictionary::ID_CUT, OnCut)
    ON_COMMAND(CEditDictionary::ID_COPY, OnCopy)
    ON_COMMAND(CEditDictionary::ID_PASTE, OnPaste)
    ON_COMMAND(CEditDictionary::ID_DELETE, OnDelete)
    ON_COMMAND(CEditDictionary::ID_UNDO, OnUndo)
    ON_COMMAND(CEditDictionary::ID_REDO, OnRedo)
    ON_COMMAND(CEditDictionary::ID_INSERT_LINE, OnInsertLine)
    ON_COMMAND(CEditDictionary::ID_DELETE_LINE, OnDeleteLine)
    ON_COMMAND(CEditDictionary::ID_SORT_ASCENDING, OnSortAscending)
    ON_COMMAND(CEditDictionary::ID_SORT_DESCENDING, OnSortDescending)
END_MESSAGE_MAP()

CEditDictionary::CEditDictionary(CObList& list, CWnd* parent) : CGridEditDialog(IDD, parent), m_list(list) {}

void CEditDictionary::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_PATH, m_path);
    DDX_GridControl(pDX, IDC_GRID, m_grid);
}

BOOL CEditDictionary::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_path.SetWindowText(g_LangDicPath);
    KvShowDlgItem(this, IDC_PROGRESS, SW_HIDE);

    m_grid.SetEditable(TRUE);
    m_grid.SetListMode(FALSE);
    m_grid.EnableDragAndDrop(TRUE);
    m_grid.SetTextBkColor(kDictionaryCellBackground);
    // If the grid cannot be given its heading row and number column, the dialog still opens, but
    // without headings, fonts or rows.
    if (!m_grid.SetRowCount(2) || !m_grid.SetColumnCount(3) || !m_grid.SetFixedRowCount(1) ||
        !m_grid.SetFixedColumnCount(1))
        return TRUE;

    // When this dialog is itself the main window there is no frame to ask, and sending the message
    // would only come back here.
    CWnd* frame = AfxGetMainWnd();
    const auto* header = frame != nullptr && frame != this
                             ? reinterpret_cast<const ZbnHeaderED*>(frame->SendMessage(kGetDrawingHeader))
                             : nullptr;
    LOGFONT base{};
    if (const CFont* font = m_grid.GetFont(); font != nullptr)
        font->GetLogFont(&base);
    // Must run before FillFromDictionary, because FormatRow reads the flag and both fonts for each
    // row it prepares.
    m_bCommentFonts = KvCommentColumnFonts(header, base, m_lfMain, m_lfSub);

    CString main, sub;
    main.LoadString(IDS_COMMENT_COL_MAIN);
    sub.LoadString(IDS_COMMENT_COL_SUB);
    const UINT headerFormat = DT_SINGLELINE | DT_BOTTOM;
    m_grid.SetItemText(0, 0, L"");
    m_grid.SetItemText(0, 1, main);
    m_grid.SetItemText(0, 2, sub);
    for (int col = 0; col < 3; ++col)
        m_grid.SetItemFormat(0, col, headerFormat | (col == 0 ? DT_CENTER : DT_LEFT));
    CWinApp* app = AfxGetApp();
    // The default of -1 tells "nothing stored" from a stored width of 0, which is accepted. A
    // stored width is used as it is; only the fallback is scaled.
    auto width = [&](const wchar_t* key, int fallback) {
        const int stored = app != nullptr ? static_cast<int>(app->GetProfileInt(L"EDITCOMMENT", key, -1)) : -1;
        return stored >= 0 ? stored : ScaleSettingsSize(fallback);
    };
    m_grid.SetColumnWidth(0, width(L"CCW0", 60));
    m_grid.SetColumnWidth(1, width(L"CCW4", 200));
    m_grid.SetColumnWidth(2, width(L"CCW5", 200));
    m_grid.EnableTitleTips(TRUE);
    FillFromDictionary();
    return TRUE;
}

// Also blanks the text cells, so it has to be called before the texts of a row are set, never
// after.
void CEditDictionary::FormatRow(int row)
{
    for (int col = 1; col < m_grid.GetColumnCount(); ++col) {
        m_grid.SetItemFormat(row, col, kDictionaryCellFormat);
        m_grid.SetItemText(row, col, L"");
    }
    if (m_bCommentFonts) {
        m_grid.SetItemFont(row, 1, &m_lfMain);
        m_grid.SetItemFont(row, 2, &m_lfSub);
    }
}

void CEditDictionary::SetPairCells(int row, const CString& main, const CString& sub)
{
    m_grid.SetItemText(row, 1, main);
    m_grid.SetItemText(row, 2, sub);
}

// Three entries take rows 1 to 3; the new-entry row then becomes row 4 and the row count 5. The
// modified flag is cleared last, so that filling the grid does not count as a user's edit.
void CEditDictionary::FillFromDictionary()
{
    m_grid.DeleteAllDataRows();
    int row = 1;
    for (POSITION pos = m_list.GetHeadPosition(); pos; ++row) {
        const auto* entry = static_cast<const CLangDic*>(m_list.GetNext(pos));
        m_grid.SetRowCount(row + 1);
        FormatRow(row);
        SetPairCells(row, entry->m_strMain, entry->m_strSub);
    }
    EnsureNewEntryRow();
    m_grid.SetModified(FALSE);
}

// Appends a row when only the heading row is left or when the last row has text in some column. If
// the last row is already blank it does nothing, so repeated calls are harmless.
void CEditDictionary::EnsureNewEntryRow()
{
    const int rows = m_grid.GetRowCount();
    bool append = rows <= 1;
    for (int col = 1; !append && col < m_grid.GetColumnCount(); ++col)
        append = !m_grid.GetItemText(rows - 1, col).IsEmpty();
    if (!append)
        return;
    m_grid.SetRowCount(rows + 1);
    m_grid.RenumberRows();
    FormatRow(rows);
}

void CEditDictionary::CollectMainTexts(CStringList& mains) const
{
    for (int row = 1; row <= m_grid.GetRowCount() - 2; ++row)
        mains.AddTail(m_grid.GetItemText(row, 1));
}

int CEditDictionary::ImportText(const CString& path, int skip, const int types[10], BOOL add)
{
    CWaitCursor wait;
    // Read first: a file that does not open leaves the rows as they are,
    // even when it was to replace them.
    CStringList lines;
    if (!ReadTextFileLines(path, lines))
        return 0;
    // Starts at the new-entry row. With a row count of 5, the first pair goes into the existing
    // row 4, the second grows the grid to 6 rows and takes row 5, and EnsureNewEntryRow finally
    // adds row 6.
    int row = m_grid.GetRowCount() - 1;
    if (!add) {
        m_grid.DeleteAllDataRows();
        EnsureNewEntryRow();
        row = 1;
    }
    // Collected after the rows may have been cleared: an import that adds is checked against the
    // rows shown, one that replaces only against itself.
    std::set<std::wstring> known;
    CStringList mains;
    CollectMainTexts(mains);
    for (POSITION pos = mains.GetHeadPosition(); pos;)
        known.insert(static_cast<const wchar_t*>(mains.GetNext(pos)));

    CWnd* progress = GetDlgItem(IDC_PROGRESS);
    if (progress != nullptr) {
        progress->SendMessage(PBM_SETRANGE32, 1, static_cast<LPARAM>(lines.GetCount()));
        progress->SendMessage(PBM_SETSTEP, 1);
        progress->SendMessage(PBM_SETPOS, 1);
        progress->ShowWindow(SW_SHOW);
    }
    const auto pairs = DictionaryImportPairs(lines, IsTabSeparatedFile(path) != 0, skip, types, known, [progress]() {
        if (progress != nullptr)
            progress->SendMessage(PBM_STEPIT);
    });
    for (const auto& [main, sub] : pairs) {
        // The new rows go where the new-entry row stands; it moves below them.
        if (m_grid.GetRowCount() < row + 1)
            m_grid.SetRowCount(row + 1);
        FormatRow(row);
        SetPairCells(row, main, sub);
        ++row;
    }
    if (progress != nullptr)
        progress->ShowWindow(SW_HIDE);
    EnsureNewEntryRow();
    m_grid.SetModified(TRUE);
    m_grid.Invalidate();
    CString format, message;
    format.LoadString(IDS_DICTIONARY_IMPORTED);
    message.Format(format, static_cast<int>(pairs.size()));
    AfxMessageBox(message, MB_OK | MB_ICONINFORMATION);
    return static_cast<int>(pairs.size());
}

int CEditDictionary::ChangeFile(const CString& path)
{
    CString& current = g_LangDicPath;
    if (path.IsEmpty() || path.CompareNoCase(current) == 0)
        return FALSE;
    // A path that does not exist yet skips both content checks, which lets the user name a new
    // dictionary file.
    if (GetFileAttributes(path) != INVALID_FILE_ATTRIBUTES) {
        if (!IsTwoColumnTextFile(path)) {
            AfxMessageBox(IDS_NOT_A_DICTIONARY, MB_OK | MB_ICONEXCLAMATION);
            return -1;
        }
        if (!IsUnicodeTextFile(path)) {
            CString format, question;
            format.LoadString(IDS_CONVERT_TO_UNICODE_Q);
            question.Format(format, static_cast<const wchar_t*>(path));
            if (AfxMessageBox(question, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
                return FALSE;
        }
    }
    // The rows shown are replaced by the other file's: unsaved edits are
    // not dropped without asking.
    if (m_grid.GetModified() &&
        AfxMessageBox(IDS_EDIT_RESULT_DELETED_Q, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
        return FALSE;
    // This is a reference to g_LangDicPath, so the switch takes effect at once and does not wait
    // for OK. It must precede the load, which is not passed a path.
    current = path;
    m_path.SetWindowText(current);
    CWaitCursor wait;
    LoadCommentDictionary(AfxGetMainWnd() != this ? AfxGetMainWnd() : nullptr);
    FillFromDictionary();
    return TRUE;
}

void CEditDictionary::OnChangeFile()
{
    CString filter;
    filter.LoadString(IDS_DICTIONARY_FILE_FILTER);
    // Kept in a local because the dialog structure stores only a raw pointer to the text, which
    // must stay valid while the dialog runs.
    const CString folder = GetFolderOfPath(g_LangDicPath);
    for (;;) {
        CFileDialog dialog(TRUE, L"TXT", nullptr, OFN_HIDEREADONLY | OFN_CREATEPROMPT, filter, this);
        dialog.m_ofn.lpstrInitialDir = folder;
        if (dialog.DoModal() != IDOK)
            return;
        // Only a refused file (-1) opens the file dialog again; a switch, an unchanged path or a
        // declined question ends the command.
        if (ChangeFile(dialog.GetPathName()) != -1)
            return;
    }
}

void CEditDictionary::OnImport()
{
    CString filter, title;
    filter.LoadString(IDS_DICTIONARY_IMPORT_FILTER);
    title.LoadString(IDS_IMPORT_BUTTON);
    const CString folder = GetFolderOfPath(g_LangDicPath);
    COriginalFileDialog dialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, filter, this);
    dialog.m_ofn.lpstrInitialDir = folder;
    dialog.m_ofn.lpstrTitle = title;
    if (dialog.DoModal() != IDOK)
        return;
    const CString path = dialog.GetPathName();
    CImportLangDicDialog settings(this);
    settings.m_strFilePath = path;
    // Cancelling either dialog leaves the grid as it was; the import starts only once the settings
    // are confirmed.
    if (settings.DoModal() != IDOK)
        return;
    ImportText(path, settings.m_nSkipRows, settings.m_nColTypes, settings.m_bAdd);
}

// The list holds bare pointers and owns its entries, so each is deleted before RemoveAll drops the
// pointers. Pointers to old entries are invalid after OK.
void CEditDictionary::OnOK()
{
    m_grid.SortTextItems(1, TRUE);
    for (POSITION pos = m_list.GetHeadPosition(); pos;)
        delete static_cast<CLangDic*>(m_list.GetNext(pos));
    m_list.RemoveAll();
    for (int row = 1; row <= m_grid.GetRowCount() - 2; ++row) {
        const CString main = m_grid.GetItemText(row, 1);
        const CString sub = m_grid.GetItemText(row, 2);
        // A row with only a sub text is kept; only a row blank in both columns is left out.
        if (!main.IsEmpty() || !sub.IsEmpty())
            m_list.AddTail(new CLangDic(main, sub));
    }
    EndDialog(IDOK);
}

void CEditDictionary::OnCancel()
{
    if (m_grid.GetModified() &&
        AfxMessageBox(IDS_EDIT_RESULT_DELETED_Q, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
        return;
    EndDialog(IDCANCEL);
}

void CEditDictionary::OnHelpButton()
{
    if (CWinApp* app = AfxGetApp())
        app->WinHelp(0x10000 + IDD);
}

const KvGridMenu CEditDictionary::kGridMenu = {IDR_GRID_MENU, ID_CUT, ID_COPY, ID_PASTE, ID_DELETE, ID_UNDO, ID_REDO,
                                              {ID_DELETE_LINE, 0}, {ID_DELETE_LINE, 0}, {0, 0}, 0};

LRESULT CEditDictionary::OnGridMenuPress(WPARAM wParam, LPARAM lParam)
{
    // The context row and column are handed over by address; Insert Line and the two sort commands
    // read them afterwards.
    return KvAnswerGridMenuPress(this, m_grid, kGridMenu, wParam, lParam, &m_nContextRow, &m_nContextCol);
}

void CEditDictionary::OnInsertLine()
{
    // A negative result means no row was inserted, so there is nothing to renumber or format.
    const int row = m_grid.InsertRowWithUndo(m_nContextRow);
    if (row < 0)
        return;
    m_grid.RenumberRows();
    FormatRow(row);
    m_grid.Invalidate();
}

void CEditDictionary::OnDeleteLine()
{
    int first = 0, last = 0;
    if (m_grid.GetSelectionShape() != 3 || !m_grid.GetSelectedRowRange(first, last))
        return;
    m_grid.DeleteRowsWithUndo(first, last);
    // A deleted new-entry row comes back, so the last data row never
    // stands in for it.
    EnsureNewEntryRow();
    m_grid.Invalidate();
}

void CEditDictionary::OnSortAscending() { SortByColumn(m_nContextCol, TRUE); }
void CEditDictionary::OnSortDescending() { SortByColumn(m_nContextCol, FALSE); }
