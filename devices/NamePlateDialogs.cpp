/*
 * Lets the user choose what goes into a name plate list, then places the list as a table for
 * pasting or saves it as text. The outer dialog hosts two tab pages and reads their controls back
 * into one settings object, whose tab number decides which collector runs. Arrange and Output both
 * call StoreChoices before Collect, so the collectors work with the values just read. Arrange then
 * sorts the cards and fills the view clipboard, while Output writes them in collected order. The
 * detail dialog works on a copy of the settings.
 */
#include "devices/NamePlateDialogs.h"

#include "common/AppShell.h"
#include "common/LoadText.h"
#include "controls/OriginalFileDialog.h"
#include "platform/afx/FrameWnd.h"
#include "platform/afx/View.h"
#include "platform/afx/WinApp.h"
#include "platform/core/Exceptions.h"
#include "platform/core/LastError.h"
#include "platform/core/files/FileSystem.h"
#include "platform/core/files/Path.h"
#include "platform/win/ComboBox.h"
#include "platform/win/DataExchange.h"
#include "platform/win/WaitCursor.h"
#include "platform/win/WinApi.h"
#include "view/ViewClipboard.h"

#include <algorithm>
#include <cwchar>
#include <utility>

namespace {

constexpr UINT IDS_TAB_CIRCUIT = 24864;
constexpr UINT IDS_TAB_DRAFTING = 24763;
constexpr UINT IDS_DEVICE_HEADING = 24660;
constexpr UINT IDS_NO_PREFIX = 25099;
constexpr UINT IDS_NOTHING_FOUND = 25100;
constexpr UINT IDS_TEXT_FILTER = 25328;
constexpr UINT IDS_WRITTEN = 25095;
constexpr UINT IDS_PAGE_TYPES = 29991;  // "In/Out\nInput\nOutput"
constexpr UINT IDS_PLATE_NOT_FILLED = 24869;
constexpr UINT IDS_PLATE_NOT_NUMBER = 24872;
constexpr UINT IDS_DETAIL_HEADINGS[3] = {24835, 24836, 24837};
constexpr UINT IDS_DETAIL_ROWS[4] = {24865, 24866, 24829, 24867};
constexpr int kNamePlateHelp = 485;

int Scaled(int width)
{
    return static_cast<int>(width * KvAppShell().GetScreenScale());
}

bool English()
{
    return KvAppShell().GetResourceLanguage() != 1;
}

void ShowSystemError(const CString& path)
{
    // The error code is read before anything else runs, because a later system call could replace
    // it. For the same reason a caller must come here straight after the call that failed.
    const LONG error = static_cast<LONG>(GetLastError());
    CFileException failure(CFileException::OsErrorToException(error), error, path);
    wchar_t text[512] = {};
    failure.GetErrorMessage(text, 512);
    AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
}

}  // namespace

// ---- Circuit page ----

BEGIN_MESSAGE_MAP(CNameCardCircuitDlg, CChangeBgDialog)
    ON_NOTIFY(GVN_ENDLABELEDIT, CNameCardCircuitDlg::IDC_GRID, OnGridEndEdit)
END_MESSAGE_MAP()

void CNameCardCircuitDlg::DoDataExchange(CDataExchange* pDX)
{
    CChangeBgDialog::DoDataExchange(pDX);
    DDX_GridControl(pDX, IDC_GRID, m_Grid);
    // DDX_Radio stores the zero-based position in the group, so 0 is IDC_MAIN; the number later
    // picks the main or the sub comment in the circuit collector.
    DDX_Radio(pDX, IDC_MAIN, m_nComment);
    DDX_CBIndex(pDX, IDC_PAGE_TYPE, m_nPageType);
    DDX_Text(pDX, IDC_MODEL, m_strModel);
}

BOOL CNameCardCircuitDlg::OnInitDialog()
{
    // The list is filled before the base OnInitDialog, since that call runs DoDataExchange and
    // DDX_CBIndex can select only an entry that exists. The order of the entries matters: the
    // collector takes index 0 as both kinds, 1 as input and 2 as output.
    if (auto* types = static_cast<CComboBox*>(GetDlgItem(IDC_PAGE_TYPE))) {
        CString all = KvLoadText(IDS_PAGE_TYPES);
        for (int at = 0; !all.IsEmpty();) {
            at = all.Find(L'\n');
            types->AddString(at < 0 ? all : all.Left(at));
            all = at < 0 ? CString() : all.Mid(at + 1);
        }
    }
    CChangeBgDialog::OnInitDialog();
    SetBkColor(RGB(255, 255, 255));
    // The grid is set up only after the base call, which ties m_Grid to its control through
    // DDX_GridControl.
    m_Grid.SetEditable(TRUE);
    m_Grid.SetColumnCount(2);
    m_Grid.SetFixedRowCount(1);
    m_Grid.SetFixedColumnCount(1);
    // One row is for the heading and one is left empty for typing: three prefixes give five rows,
    // with row 4 empty.
    m_Grid.SetRowCount(static_cast<int>(m_Prefixes.size()) + 2);
    m_Grid.SetColumnWidth(0, Scaled(32));
    m_Grid.SetColumnWidth(1, Scaled(English() ? 62 : 82));
    m_Grid.SetItemText(0, 1, KvLoadText(IDS_DEVICE_HEADING));
    for (size_t i = 0; i < m_Prefixes.size(); ++i)
        m_Grid.SetItemText(static_cast<int>(i) + 1, 1, m_Prefixes[i]);
    for (int r = 1; r < m_Grid.GetRowCount(); ++r) {
        CString n;
        n.Format(L"%d", r);
        m_Grid.SetItemText(r, 0, n);
    }
    return TRUE;
}

void CNameCardCircuitDlg::OnGridEndEdit(NMHDR*, LRESULT* result)
{
    // Always one empty row at the end to type the next prefix into.
    const int last = m_Grid.GetRowCount() - 1;
    // With five rows, last is 4. Once row 4 holds text the grid grows to six rows and the new row
    // 5 gets the number 5. Row 0 is the heading, so last must be at least 1.
    if (last >= 1 && !m_Grid.GetItemText(last, 1).IsEmpty()) {
        m_Grid.SetRowCount(last + 2);
        CString n;
        n.Format(L"%d", last + 1);
        m_Grid.SetItemText(last + 1, 0, n);
        m_Grid.Invalidate();
    }
    *result = 0;
}

std::vector<CString> CNameCardCircuitDlg::GridPrefixes() const
{
    std::vector<CString> prefixes;
    for (int r = 1; r < m_Grid.GetRowCount(); ++r) {
        const CString text = m_Grid.GetItemText(r, 1);
        // Dropping blanks and repeats can leave fewer prefixes than rows, which is why
        // WritePrefixes is also told the row count.
        if (!text.IsEmpty() && std::find(prefixes.begin(), prefixes.end(), text) == prefixes.end())
            prefixes.push_back(text);
    }
    return prefixes;
}

// ---- Drafting page ----

void CNameCardFreeDrawDlg::DoDataExchange(CDataExchange* pDX)
{
    CChangeBgDialog::DoDataExchange(pDX);
    DDX_Radio(pDX, IDC_THIS_PAGE, m_nAllPages);
}

BOOL CNameCardFreeDrawDlg::OnInitDialog()
{
    CChangeBgDialog::OnInitDialog();
    SetBkColor(RGB(255, 255, 255));
    return TRUE;
}

// ---- Details ----

void CNameCardDetailDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_GridControl(pDX, IDC_GRID, m_Grid);
    DDX_Check(pDX, IDC_CUT_LF, m_Settings.cutLineBreaks);
    // The edit fields work on unsigned copies, as DDV_MinMaxUInt needs. When saving, a value
    // outside 1 to 9999 ends the exchange before the copies are written back, so size and pitch
    // keep their former values.
    UINT size = static_cast<UINT>(m_Settings.size), pitch = static_cast<UINT>(m_Settings.pitch);
    DDX_Text(pDX, IDC_SIZE, size);
    DDV_MinMaxUInt(pDX, size, 1, 9999);
    DDX_Text(pDX, IDC_PITCH, pitch);
    DDV_MinMaxUInt(pDX, pitch, 1, 9999);
    m_Settings.size = static_cast<int>(size);
    m_Settings.pitch = static_cast<int>(pitch);
    DDX_Radio(pDX, IDC_DECIMAL, m_Settings.sort);
}

BOOL CNameCardDetailDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_Grid.SetEditable(TRUE);
    m_Grid.SetColumnCount(3);
    m_Grid.SetRowCount(5);
    m_Grid.SetFixedRowCount(1);
    m_Grid.SetFixedColumnCount(1);
    m_Grid.SetColumnWidth(0, Scaled(English() ? 78 : 120));
    m_Grid.SetColumnWidth(1, Scaled(120));
    m_Grid.SetColumnWidth(2, Scaled(120));
    for (int c = 0; c < 3; ++c)
        m_Grid.SetItemText(0, c, KvLoadText(IDS_DETAIL_HEADINGS[c]));
    for (int r = 1; r <= 4; ++r) {
        m_Grid.SetItemText(r, 0, KvLoadText(IDS_DETAIL_ROWS[r - 1]));
        m_Grid.SetItemText(r, 1, m_Settings.headings[r - 1]);
        CString width;
        width.Format(L"%d", m_Settings.widths[r - 1]);
        m_Grid.SetItemText(r, 2, width);
    }
    return TRUE;
}

void CNameCardDetailDlg::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    CWinApp* app = AfxGetApp();
    if (app != nullptr) {
        app->WriteProfileInt(L"NAMECARD", L"LF_CUT", m_Settings.cutLineBreaks);
        app->WriteProfileInt(L"NAMECARD", L"SIZE", m_Settings.size);
        app->WriteProfileInt(L"NAMECARD", L"PITCH", m_Settings.pitch);
        app->WriteProfileInt(L"NAMECARD", L"SORT", m_Settings.sort);
    }
    for (int r = 1; r <= 4; ++r) {
        const CString name = m_Grid.GetItemText(r, 1), length = m_Grid.GetItemText(r, 2);
        if (name.IsEmpty() || length.IsEmpty()) {
            AfxMessageBox(KvLoadText(IDS_PLATE_NOT_FILLED), MB_OK | MB_ICONEXCLAMATION);
            return;
        }
        CString key;
        key.Format(L"NAME%d", r - 1);
        if (app != nullptr)
            app->WriteProfileString(L"NAMECARD", key, name);
        m_Settings.headings[r - 1] = name;
        // Each character must be a digit, so "-5" and "12a" are refused before wcstol could take
        // the sign or stop half way. A plain 0 passes, and a table column of that width shows no
        // texts.
        for (int i = 0; i < length.GetLength(); ++i)
            if (length[i] < L'0' || length[i] > L'9') {
                CString message;
                message.Format(KvLoadText(IDS_PLATE_NOT_NUMBER), length.GetString());
                AfxMessageBox(message, MB_OK | MB_ICONEXCLAMATION);
                return;
            }
        m_Settings.widths[r - 1] = static_cast<int>(std::wcstol(length.GetString(), nullptr, 10));
        key.Format(L"LEN%d", r - 1);
        if (app != nullptr)
            app->WriteProfileInt(L"NAMECARD", key, m_Settings.widths[r - 1]);
    }
    CDialog::OnOK();
}

// ---- The list dialog ----

BEGIN_MESSAGE_MAP(CNamecardListDialog, CDialog)
    ON_NOTIFY(TCN_SELCHANGE, CNamecardListDialog::IDC_TAB, OnTabChange)
    ON_BN_CLICKED(CNamecardListDialog::IDC_OUTPUT, OnOutput)
    ON_BN_CLICKED(CNamecardListDialog::IDC_DETAILS, OnDetails)
    ON_BN_CLICKED(CNamecardListDialog::IDC_HELP_BUTTON, OnHelpButton)
END_MESSAGE_MAP()

CNamecardListDialog::CNamecardListDialog(CLentraxDoc* doc, CDataContainer* activePage, CWnd* parent)
    : CDialog(IDD, parent), m_Settings(KvNamePlateSettings::Read()), m_pDoc(doc), m_pPage(activePage)
{
}

void CNamecardListDialog::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_TAB, m_Tab);
}

BOOL CNamecardListDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_Tab.InsertItem(0, KvLoadText(IDS_TAB_CIRCUIT));
    m_Tab.InsertItem(1, KvLoadText(IDS_TAB_DRAFTING));
    // The page members are set before Create, because creating a page runs its OnInitDialog, which
    // copies them into the controls.
    m_Circuit.m_nComment = m_Settings.subComment;
    m_Circuit.m_nPageType = m_Settings.pageType;
    m_Circuit.m_strModel = m_Settings.model;
    m_Circuit.m_Prefixes = m_Settings.prefixes;
    m_Drafting.m_nAllPages = m_Settings.allPages;
    CRect area;
    m_Tab.GetClientRect(&area);
    // AdjustRect with FALSE reduces the tab control's area to the part left for the pages. The
    // pages are children of the tab control, so the rectangle serves as their position without
    // conversion.
    m_Tab.AdjustRect(FALSE, &area);
    const std::pair<CDialog*, UINT> pages[] = {{&m_Circuit, static_cast<UINT>(CNameCardCircuitDlg::IDD)},
                                               {&m_Drafting, static_cast<UINT>(CNameCardFreeDrawDlg::IDD)}};
    for (const auto& [page, id] : pages)
        if (page->Create(id, &m_Tab))
            page->SetWindowPos(nullptr, area.left, area.top, area.Width(), area.Height(), SWP_NOZORDER);
    // The stored tab number may be out of range: 5 becomes 1 and -1 becomes 0.
    ShowTab(std::clamp(m_Settings.tab, 0, 1));
    return TRUE;
}

// Keeps the tab control, the visible page and m_Settings.tab in step; StoreChoices and Collect go
// by that number. SetCurSel sends no TCN_SELCHANGE, so OnTabChange is not called again from here.
// A page whose creation failed has no window and is passed over.
void CNamecardListDialog::ShowTab(int tab)
{
    m_Tab.SetCurSel(tab);
    m_Settings.tab = tab;
    if (m_Circuit.GetSafeHwnd() != nullptr)
        m_Circuit.ShowWindow(tab == 0 ? SW_SHOW : SW_HIDE);
    if (m_Drafting.GetSafeHwnd() != nullptr)
        m_Drafting.ShowWindow(tab == 1 ? SW_SHOW : SW_HIDE);
}

void CNamecardListDialog::OnTabChange(NMHDR*, LRESULT* result)
{
    ShowTab(std::max(0, m_Tab.GetCurSel()));
    *result = 0;
}

bool CNamecardListDialog::StoreChoices()
{
    // Both pages are read whichever tab is showing. A page that refuses its input is brought to
    // the front, so that the user sees the field in question.
    if (!m_Circuit.UpdateData(TRUE)) {
        ShowTab(0);
        return false;
    }
    if (!m_Drafting.UpdateData(TRUE)) {
        ShowTab(1);
        return false;
    }
    m_Settings.prefixes = m_Circuit.GridPrefixes();
    // The heading row is taken off the count. The prefixes are stored before the check for an
    // empty list, so clearing them all is remembered too, while the other choices are stored only
    // once the check has passed.
    m_Settings.WritePrefixes(m_Circuit.m_Grid.GetRowCount() - 1);
    // Only the circuit search needs prefixes; the drafting search knows its symbols by their *NP
    // text.
    if (m_Settings.tab == 0 && m_Settings.prefixes.empty()) {
        AfxMessageBox(IDS_NO_PREFIX, MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    m_Settings.subComment = m_Circuit.m_nComment;
    m_Settings.pageType = m_Circuit.m_nPageType;
    m_Settings.model = m_Circuit.m_strModel;
    m_Settings.allPages = m_Drafting.m_nAllPages;
    m_Settings.WriteChoices();
    return true;
}

std::vector<KvNameCard> CNamecardListDialog::Collect()
{
    if (m_pDoc == nullptr)
        return {};
    CWaitCursor wait;
    return m_Settings.tab == 0 ? KvCollectCircuitNameCards(*m_pDoc, m_Settings)
                               : KvCollectDraftingNameCards(*m_pDoc, m_pPage, m_Settings);
}

void CNamecardListDialog::OnOK()
{
    if (!StoreChoices())
        return;
    std::vector<KvNameCard> cards = Collect();
    if (cards.empty()) {
        if (m_pDoc != nullptr)
            AfxMessageBox(IDS_NOTHING_FOUND, MB_OK | MB_ICONINFORMATION);
        EndDialog(IDCANCEL);
        return;
    }
    // The table is placed with the paste tool of a drawing view: without
    // one the paste buffer stays as it is.
    auto* frame = dynamic_cast<CFrameWnd*>(AfxGetMainWnd());
    CFrameWnd* active = frame != nullptr ? frame->GetActiveFrame() : nullptr;
    if (active == nullptr || active->GetActiveView() == nullptr) {
        EndDialog(IDCANCEL);
        return;
    }
    if (cards.size() >= 2)
        KvSortNameCards(cards, m_Settings.sort);
    KvViewClipboard& clip = TheViewClipboard();
    // The old clipboard contents go only after cards and a view have been found, so each earlier
    // exit leaves them in place.
    KvEmptyViewClipboard();
    clip.sourceOldVersion = 1;  // made here: the paste asks nothing about older data
    KvBuildNamePlateTable(cards, m_Settings, clip.list);
    EndDialog(IDOK);
}

void CNamecardListDialog::OnOutput()
{
    if (!StoreChoices())
        return;
    const std::vector<KvNameCard> cards = Collect();
    if (cards.empty()) {
        AfxMessageBox(IDS_NOTHING_FOUND, MB_OK | MB_ICONINFORMATION);
        return;
    }
    COriginalFileDialog dialog(FALSE, L"TXT", nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_CREATEPROMPT,
                               KvLoadText(IDS_TEXT_FILTER), this);
    // The dialog holds a pointer into the text of textFolder, so that string must stay unchanged
    // until DoModal has returned; the new folder is assigned only after that.
    dialog.m_ofn.lpstrInitialDir = m_Settings.textFolder;
    if (dialog.DoModal() != IDOK)
        return;
    m_Settings.textFolder = dialog.GetFolderPath();
    if (CWinApp* app = AfxGetApp())
        app->WriteProfileString(L"NAMECARD", L"CSV_HOLDER", m_Settings.textFolder);
    const CString path = dialog.GetPathName();
    const std::string bytes = KvNamePlateTextBytes(cards, m_Settings);
    if (!KvWriteFileAtomic(KvNativePath(path), bytes.data(), bytes.size())) {
        ShowSystemError(path);
        return;
    }
    AfxMessageBox(IDS_WRITTEN, MB_OK | MB_ICONINFORMATION);
}

void CNamecardListDialog::OnDetails()
{
    CNameCardDetailDlg dialog(this);
    // The dialog gets a copy, so Cancel leaves the settings here as they were. On OK only the
    // values that the detail dialog edits are taken back.
    dialog.m_Settings = m_Settings;
    if (dialog.DoModal() == IDOK) {
        m_Settings.size = dialog.m_Settings.size;
        m_Settings.pitch = dialog.m_Settings.pitch;
        m_Settings.cutLineBreaks = dialog.m_Settings.cutLineBreaks;
        m_Settings.sort = dialog.m_Settings.sort;
        for (int i = 0; i < 4; ++i) {
            m_Settings.headings[i] = dialog.m_Settings.headings[i];
            m_Settings.widths[i] = dialog.m_Settings.widths[i];
        }
    }
}

void CNamecardListDialog::OnHelpButton()
{
    if (CWinApp* app = AfxGetApp())
        app->WinHelp(kNamePlateHelp);
}
