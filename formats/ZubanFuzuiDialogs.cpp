/*
 * Runs three dialogs for title-block texts: an editable grid over a default file, the same grid
 * over one drawing's header, and a read-only list of the system keywords. The shared grid dialog
 * is loaded through SetRows, judges typed cells in OnCellEdited and hands its content back through
 * GetRows. On OK the default dialog writes the file, and the drawing dialog writes the header that
 * its caller must set before DoModal. Both store the rows first and call the shared OnOK last,
 * which saves the layout and closes the dialog.
 */
#include "formats/ZubanFuzuiDialogs.h"

#include "common/AppShell.h"
#include "common/LoadText.h"
#include "common/WindowPlace.h"
#include "formats/TitleKeywords.h"
#include "outside/streamer/ZbnHeaderED.h"
#include "platform/afx/WinApp.h"
#include "platform/core/CodePage.h"
#include "platform/win/CommCtrl.h"
#include "platform/win/DataExchange.h"
#include "platform/win/Help.h"
#include "platform/win/WinApi.h"
#include "settings/SettingsHost.h"

namespace {

constexpr UINT IDD_DEFAULT = 325;
constexpr UINT IDD_SYSTEM = 326;
constexpr UINT IDD_INFO = 327;
// The three templates use the same number for their list, so the shared grid dialog and the
// keyword list bind it alike.
constexpr int IDC_GRID = 1412;
constexpr int IDC_SYSTEM_LIST_BUTTON = 1053;
constexpr int IDC_DEFAULT_BUTTON = 1054;
constexpr int IDC_HELP_BUTTON = 1388;
constexpr UINT IDS_SIGN = 24375;
constexpr UINT IDS_DESCRIPTION = 24376;
constexpr UINT IDS_DEFAULT_VALUE = 24377;
constexpr UINT IDS_ASK_DEFAULT = 24378;
constexpr UINT IDS_OUTPUT_STRING = 24379;
constexpr UINT IDS_SYSTEM_KEY = 25666;
constexpr UINT IDS_TEXT_NOT_STORABLE = 25667;
constexpr DWORD kDefaultHelp = 98687;
constexpr DWORD kInfoHelp = 65863;

int Scaled(int width)
{
    const double scale = KvAppShell().GetScreenScale();
    return static_cast<int>(width * scale * scale);
}

}  // namespace

// ---- the grid both editing dialogs share ----

BEGIN_MESSAGE_MAP(CZubanFuzuiGridDialog, CResizingDialog)
    ON_MESSAGE(CGridListCtrl::kCellEdited, OnCellEdited)
    ON_BN_CLICKED(IDC_SYSTEM_LIST_BUTTON, OnSystemList)
END_MESSAGE_MAP()

CZubanFuzuiGridDialog::CZubanFuzuiGridDialog(UINT templateId, const wchar_t* section, UINT valueColumnTitle,
                                             CWnd* parent)
    : CResizingDialog(templateId, parent), m_section(section), m_valueTitle(valueColumnTitle)
{
}

void CZubanFuzuiGridDialog::DoDataExchange(CDataExchange* pDX)
{
    CResizingDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_GRID, m_list);
}

BOOL CZubanFuzuiGridDialog::OnInitDialog()
{
    // Comes first because the data exchange it starts attaches m_list to the grid control; the
    // list calls below need that window.
    CResizingDialog::OnInitDialog();
    m_list.SetLimitLine(kDrawingInfoRows);
    m_list.SetLimitColumn(3);
    m_list.SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
    // The grid draws its own rows, so its own border lines are the grid lines.
    m_list.EnableHoriBorderLine(TRUE);
    m_list.EnableVertBorderLine(TRUE);
    CWinApp* app = AfxGetApp();
    const UINT titles[3] = {IDS_SIGN, IDS_DESCRIPTION, m_valueTitle};
    const int widths[3] = {Scaled(42), Scaled(196), Scaled(196)};
    for (int c = 0; c < 3; ++c) {
        CString key;
        key.Format(L"LIST_WIDTH_%d", c);
        // A width stored by SavePlacement under the same name wins over the scaled one, which
        // serves for a first run and when there is no application object.
        const int width = app != nullptr ? static_cast<int>(app->GetProfileInt(m_section, key, widths[c])) : widths[c];
        m_list.InsertColumn(c, KvLoadText(titles[c]), LVCFMT_LEFT, width);
    }
    SetControlInfo(IDC_GRID, kStretch, kStretch, FALSE);
    SetControlInfo(IDOK, kMove, kFixed, FALSE);
    SetControlInfo(IDCANCEL, kMove, kFixed, FALSE);
    SetControlInfo(IDC_HELP_BUTTON, kMove, kFixed, FALSE);
    SetControlInfo(IDC_SYSTEM_LIST_BUTTON, kMove, kMove, FALSE);
    SetControlInfo(IDC_DEFAULT_BUTTON, kMove, kMove, FALSE);
    KvRestoreWindowPlace(*this, m_section);
    return TRUE;
}

// Replaces the whole content of the grid, so anything typed since the last GetRows is lost. Row i
// of the grid shows rows[i], and GetRows returns the rows in that same order.
void CZubanFuzuiGridDialog::SetRows(const std::vector<KvDrawingInfoRow>& rows)
{
    m_list.DeleteAllItems();
    for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
        const KvDrawingInfoRow& row = rows[static_cast<size_t>(i)];
        m_list.InsertItem(i, row.key);
        m_list.SetItemText(i, 1, row.description);
        m_list.SetItemText(i, 2, row.value);
    }
}

// The control itself holds the edited texts and the class keeps no copy, so this works only while
// the dialog window exists. Free rows are returned too.
std::vector<KvDrawingInfoRow> CZubanFuzuiGridDialog::GetRows() const
{
    std::vector<KvDrawingInfoRow> rows;
    for (int i = 0; i < m_list.GetItemCount(); ++i)
        rows.push_back({m_list.GetItemText(i, 0), m_list.GetItemText(i, 1), m_list.GetItemText(i, 2)});
    return rows;
}

// Answers the grid's question whether a cell may take the typed text: nonzero accepts, 0 refuses.
// The column comes in the low word of wParam and the row in the high word. The text is only judged
// here, not put into the cell.
LRESULT CZubanFuzuiGridDialog::OnCellEdited(WPARAM wParam, LPARAM lParam)
{
    const int column = LOWORD(wParam);
    const int row = HIWORD(wParam);
    const CString text = lParam != 0 ? CString(reinterpret_cast<const wchar_t*>(lParam)) : CString();
    // The header's fields hold 30 and 80 characters: longer texts are refused
    // so nothing is cut behind the user's back.
    if (column == 1)
        return Utf16Length(std::wstring_view(text.GetString(), static_cast<size_t>(text.GetLength()))) <=
               kDrawingInfoDescriptionLength;
    if (column == 2)
        return Utf16Length(std::wstring_view(text.GetString(), static_cast<size_t>(text.GetLength()))) <=
               kDrawingInfoValueLength;
    // What is left is the key column. The edited row's old key is still among the gathered keys,
    // so the row number goes along: typing *AB again in its own row is accepted, while the same
    // key in another row is a duplicate.
    std::vector<CString> keys;
    for (int i = 0; i < m_list.GetItemCount(); ++i)
        keys.push_back(m_list.GetItemText(i, 0));
    const KvDrawingInfoKeyCheck why = KvCheckDrawingInfoKey(text, keys, row);
    if (why == kKeyOk)
        return 1;
    ReportRefusedKey(text, why);
    return 0;
}

void CZubanFuzuiGridDialog::OnSystemList()
{
    CZubanFuzuiSystemDialog dialog(this);
    dialog.DoModal();
}

// Runs for OK and Cancel alike, so a cancelled edit drops the rows but keeps the layout. It reads
// the live list and window and is therefore called before the base class ends the dialog.
void CZubanFuzuiGridDialog::SavePlacement()
{
    CWinApp* app = AfxGetApp();
    if (app == nullptr || m_list.GetSafeHwnd() == nullptr)
        return;
    for (int c = 0; c < 3; ++c) {
        CString key;
        key.Format(L"LIST_WIDTH_%d", c);
        app->WriteProfileInt(m_section, key, m_list.GetColumnWidth(c));
    }
    // The size is stored instead of the right and bottom edges: a window reaching from 100 to 740
    // is kept as POSX 100 and WIDTH 640.
    CRect rect;
    GetWindowRect(&rect);
    app->WriteProfileInt(m_section, L"POSX", rect.left);
    app->WriteProfileInt(m_section, L"POSY", rect.top);
    app->WriteProfileInt(m_section, L"WIDTH", rect.Width());
    app->WriteProfileInt(m_section, L"HEIGHT", rect.Height());
}

void CZubanFuzuiGridDialog::OnOK()
{
    SavePlacement();
    CResizingDialog::OnOK();
}

void CZubanFuzuiGridDialog::OnCancel()
{
    SavePlacement();
    CResizingDialog::OnCancel();
}

// ---- the default set ----

BEGIN_MESSAGE_MAP(CZubanFuzuiDefaultDialog, CZubanFuzuiGridDialog)
    ON_BN_CLICKED(IDC_HELP_BUTTON, OnHelp)
END_MESSAGE_MAP()

CZubanFuzuiDefaultDialog::CZubanFuzuiDefaultDialog(CWnd* parent)
    : CZubanFuzuiGridDialog(IDD_DEFAULT, L"ZUBANFUZUI_DEFAULT", IDS_DEFAULT_VALUE, parent),
      m_strPath(KvDrawingInfoFilePath())
{
}

// The result of reading is not needed: a missing file leaves the rows empty, and the fill step
// then brings them up to 32 free rows with a lone asterisk as key.
BOOL CZubanFuzuiDefaultDialog::OnInitDialog()
{
    CZubanFuzuiGridDialog::OnInitDialog();
    std::vector<KvDrawingInfoRow> rows;
    KvReadDrawingInfoFile(m_strPath, rows);
    KvFillFreeDrawingInfoRows(rows);
    SetRows(rows);
    return TRUE;
}

// The grid is handed over with its free rows; the writer leaves out those whose key is a lone
// asterisk, so two real keys give two lines in the file.
void CZubanFuzuiDefaultDialog::OnOK()
{
    bool badText = false;
    if (!KvWriteDrawingInfoFile(m_strPath, GetRows(), &badText) && badText) {
        // Kept: a text the file cannot store would be lost on writing, so
        // nothing is written and the dialog stays open with what was typed.
        AfxMessageBox(IDS_TEXT_NOT_STORABLE, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    CZubanFuzuiGridDialog::OnOK();
}

// Of the refusals only a system keyword gets a message; a duplicate or a badly shaped key is
// turned down silently.
void CZubanFuzuiDefaultDialog::ReportRefusedKey(const CString& key, KvDrawingInfoKeyCheck why)
{
    if (why != kKeySystem)
        return;
    CString text;
    // The string-table text is the format itself, so each translation must keep one string
    // placeholder for the key.
    text.Format(IDS_SYSTEM_KEY, key.GetString());
    AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
}

void CZubanFuzuiDefaultDialog::OnHelp()
{
    ::WinHelp(m_hWnd, GetSettingsHelpFile(), HELP_CONTEXT, kDefaultHelp);
}

// ---- the entries of one drawing ----

BEGIN_MESSAGE_MAP(CZubanFuzuiInfoDialog, CZubanFuzuiGridDialog)
    ON_BN_CLICKED(IDC_DEFAULT_BUTTON, OnDefault)
    ON_BN_CLICKED(IDC_HELP_BUTTON, OnHelp)
END_MESSAGE_MAP()

CZubanFuzuiInfoDialog::CZubanFuzuiInfoDialog(CWnd* parent)
    : CZubanFuzuiGridDialog(IDD_INFO, L"ZUBANFUZUI_INFO", IDS_OUTPUT_STRING, parent)
{
}

// Without a header the grid has its columns but no rows. Reading the rows also touches the header:
// entries with an empty key are given a lone asterisk there, and that stays even after Cancel.
BOOL CZubanFuzuiInfoDialog::OnInitDialog()
{
    CZubanFuzuiGridDialog::OnInitDialog();
    if (m_pHeader != nullptr)
        SetRows(KvHeaderDrawingInfoRows(*m_pHeader));
    return TRUE;
}

// Swaps the rows in the grid for the default set, after a question that has No as its default
// button. The header is not written until OK, so Cancel still drops the swap.
void CZubanFuzuiInfoDialog::OnDefault()
{
    if (AfxMessageBox(IDS_ASK_DEFAULT, MB_YESNO | MB_DEFBUTTON2 | MB_ICONQUESTION) != IDYES)
        return;
    // A header of tag version 1 has room for shorter values, so the defaults are cut while they
    // are read: 46 characters become 40. Without a header the longer limit applies.
    const bool oldFormat = m_pHeader != nullptr && ZbnTagVersion(*m_pHeader) == 1;
    std::vector<KvDrawingInfoRow> rows;
    KvReadDrawingInfoFile(KvDrawingInfoFilePath(), rows,
                          oldFormat ? kDrawingInfoOldValueLength : kDrawingInfoValueLength);
    KvFillFreeDrawingInfoRows(rows);
    SetRows(rows);
}

// Row i of the grid goes to entry i of the header, which changes in memory only; saving the
// drawing is left to the caller.
void CZubanFuzuiInfoDialog::OnOK()
{
    if (m_pHeader != nullptr)
        KvSetHeaderDrawingInfoRows(*m_pHeader, GetRows());
    CZubanFuzuiGridDialog::OnOK();
}

void CZubanFuzuiInfoDialog::OnHelp()
{
    ::WinHelp(m_hWnd, GetSettingsHelpFile(), HELP_CONTEXT, kInfoHelp);
}

// ---- the system keywords ----

CZubanFuzuiSystemDialog::CZubanFuzuiSystemDialog(CWnd* parent) : CDialog(IDD_SYSTEM, parent) {}

void CZubanFuzuiSystemDialog::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_GRID, m_list);
}

BOOL CZubanFuzuiSystemDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_list.SetExtendedStyle(LVS_EX_FULLROWSELECT);
    m_list.InsertColumn(0, KvLoadText(IDS_SIGN), LVCFMT_LEFT, Scaled(50));
    m_list.InsertColumn(1, KvLoadText(IDS_DESCRIPTION), LVCFMT_LEFT, Scaled(210));
    int i = 0;
    // The empty keyword is the only end of this loop, so the table must keep it as its last row.
    for (const KvTitleKeywordRow* row = KvTitleKeywordTable(); row->keyword[0] != L'\0'; ++row, ++i) {
        m_list.InsertItem(i, row->keyword);
        m_list.SetItemText(i, 1, KvLoadText(row->descriptionId));
    }
    return TRUE;
}

// The result of DoModal is of no use here, since the dialog writes the file itself on OK.
void KvRunDrawingInfoDefaultDialog(CWnd* parent)
{
    CZubanFuzuiDefaultDialog dialog(parent);
    dialog.DoModal();
}
