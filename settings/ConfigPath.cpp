/*
 * Edits the program's data folders, with one table tying each edit box to its browse button and
 * its member string. The application's values are copied into the members on first activation, and
 * typing or browsing changes only those members. OnApply first has CheckFolders verify the
 * required folders, then stores all the paths and posts commands to the main window for the
 * folders that changed.
 */
#include "settings/ConfigPath.h"

#include "common/PathNames.h"
#include "common/SystemHelpers.h"
#include "controls/DialogItems.h"
#include "platform/core/files/Path.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Gdi.h"
#include "platform/win/DataExchange.h"
#include "platform/win/WinApi.h"
#include "platform/win/PropertySheet.h"
#include "settings/AppSettingValues.h"
#include "settings/SettingsHost.h"

IMPLEMENT_DYNCREATE(CConfigPath, CPropertyPage)

namespace {
constexpr int IDC_PROJECT = 1321;
constexpr int IDC_SYMBOL = 1050;
constexpr int IDC_FORMAT = 1051;
constexpr int IDC_TEMPLATE = 1327;
constexpr int IDC_ATC = 1329;
constexpr int IDC_PLC = 1052;
constexpr int IDC_TEMPLATE_LABEL = 2211;
constexpr int IDC_ATC_LABEL = 2212;
constexpr int IDC_PLC_LABEL = 2016;
constexpr int IDC_BROWSE_PROJECT = 1322;
constexpr int IDC_BROWSE_SYMBOL = 1324;
constexpr int IDC_BROWSE_FORMAT = 1326;
constexpr int IDC_BROWSE_TEMPLATE = 1328;
constexpr int IDC_BROWSE_ATC = 1330;
constexpr int IDC_BROWSE_PLC = 1331;
constexpr UINT IDS_FOLDER_SELECTION = 24005;

constexpr UINT ID_SYMBOL_FOLDER_CHANGED = 33170;
constexpr UINT ID_FORMAT_FOLDER_CHANGED = 33171;
constexpr UINT ID_FORMAT_LIST_RELOAD = 33176;
constexpr UINT ID_FORMAT_BAR_RELOAD = 33177;
constexpr UINT ID_REDRAW_ALL = 32866;

// The text is a pointer to member, so the constant table holds no page: each use binds it to the
// current one with this->*row.text.
struct FolderRow {
    int edit;
    int browse;
    CString CConfigPath::*text;
};

// CheckFolders takes the first three rows as the folders that must exist, so their places at the
// top matter.
const FolderRow kRows[] = {
    {IDC_PROJECT, IDC_BROWSE_PROJECT, &CConfigPath::m_strProject},
    {IDC_SYMBOL, IDC_BROWSE_SYMBOL, &CConfigPath::m_strSymbol},
    {IDC_FORMAT, IDC_BROWSE_FORMAT, &CConfigPath::m_strFormat},
    {IDC_TEMPLATE, IDC_BROWSE_TEMPLATE, &CConfigPath::m_strTemplate},
    {IDC_ATC, IDC_BROWSE_ATC, &CConfigPath::m_strAtc},
    {IDC_PLC, IDC_BROWSE_PLC, &CConfigPath::m_strPlc},
};

void ShowControls(CWnd& page, std::initializer_list<int> ids, int show)
{
    for (int id : ids)
        KvShowDlgItem(&page, id, show);
}
}  // namespace

BEGIN_MESSAGE_MAP(CConfigPath, CPropertyPage)
    ON_CONTROL_RANGE(BN_CLICKED, IDC_BROWSE_PROJECT, IDC_BROWSE_PLC, OnBrowse)
    ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

CConfigPath::CConfigPath() : CPropertyPage(IDD) {}

CConfigPath::~CConfigPath() = default;

void CConfigPath::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    // Covers the hidden rows as well, so their paths pass through the exchange unchanged.
    for (const FolderRow& row : kRows)
        DDX_Text(pDX, row.edit, this->*row.text);
}

BOOL CConfigPath::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    ShowControls(*this, {IDC_TEMPLATE_LABEL, IDC_TEMPLATE, IDC_BROWSE_TEMPLATE, IDC_ATC_LABEL, IDC_ATC, IDC_BROWSE_ATC},
                 SW_HIDE);
    ShowControls(*this, {IDC_PLC_LABEL, IDC_PLC, IDC_BROWSE_PLC}, SW_SHOW);
    return TRUE;
}

BOOL CConfigPath::OnSetActive()
{
    // The flag keeps a later activation, including the one CheckFolders causes, from overwriting
    // edits with the stored paths.
    if (!m_bLoaded) {
        m_bLoaded = 1;
        const AppSettingValues& app = TheAppSettingValues();
        m_strProject = app.pathProject;
        m_strSymbol = app.pathSymbol;
        m_strFormat = app.pathFormat;
        m_strTemplate = app.pathTemplate;
        m_strAtc = app.pathAtc;
        m_strPlc = app.pathPlc;
        UpdateData(FALSE);
    }
    return CPropertyPage::OnSetActive();
}

// The message map sends the whole range 1322 to 1331 here. That range also holds the ids of edit
// boxes, such as 1327, so the button is looked up in the table and an id without a row is ignored.
void CConfigPath::OnBrowse(UINT id)
{
    for (const FolderRow& row : kRows) {
        if (static_cast<int>(id) != row.browse)
            continue;
        CString title;
        title.LoadString(IDS_FOLDER_SELECTION);
        wchar_t chosen[MAX_PATH] = {};
        // Any answer but 1 leaves the folder as it was.
        if (BrowseForFolder(m_hWnd, title, this->*row.text, chosen) != 1)
            return;
        this->*row.text = chosen;
        UpdateData(FALSE);
        return;
    }
}

// The background colour covers the area behind the text and the returned brush the rest of the
// box, so both use the window colour. The brush belongs to the system and must not be deleted.
// Other controls get the base page's colours.
HBRUSH CConfigPath::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
{
    if (pWnd != nullptr) {
        const int id = pWnd->GetDlgCtrlID();
        for (const FolderRow& row : kRows) {
            if (id != row.edit)
                continue;
            // The folder boxes look the same whether they can be typed into
            // or not.
            pDC->SetBkColor(GetSysColor(COLOR_WINDOW));
            return GetSysColorBrush(COLOR_WINDOW);
        }
    }
    return CPropertyPage::OnCtlColor(pDC, pWnd, nCtlColor);
}

BOOL CConfigPath::CheckFolders()
{
    // Trimmed before the check and kept in the members, so OnApply compares and stores the trimmed
    // form.
    m_strProject = RemoveTrailingBackslashes(m_strProject);
    m_strSymbol = RemoveTrailingBackslashes(m_strSymbol);
    m_strFormat = RemoveTrailingBackslashes(m_strFormat);
    for (const FolderRow& row : {kRows[0], kRows[1], kRows[2]}) {
        const CString& folder = this->*row.text;
        // An empty path counts as missing, without asking the file system.
        if (!folder.IsEmpty() && FileExists(folder) == 1)
            continue;
        // The page is brought to the front before the focus is set, since its box cannot take the
        // focus while another page hides it.
        if (CPropertySheet* sheet = GetSheet())
            sheet->SetActivePage(this);
        if (CWnd* box = GetDlgItem(row.edit))
            box->SetFocus();
        return FALSE;
    }
    return TRUE;
}

BOOL CConfigPath::OnApply()
{
    // The sheet runs this check before it applies any page; here it also guards an apply that
    // comes by another way.
    if (!CheckFolders())
        return FALSE;
    AppSettingValues& app = TheAppSettingValues();
    // Both comparisons must come before the assignments below, which would make the paths equal.
    // Case is ignored: going from "C:\Sym" to "c:\sym" stores the new spelling but posts no
    // command.
    const bool symbolChanged = m_strSymbol.CompareNoCase(app.pathSymbol) != 0;
    const bool formatChanged = m_strFormat.CompareNoCase(app.pathFormat) != 0;
    app.pathProject = m_strProject;
    app.pathSymbol = m_strSymbol;
    app.pathFormat = m_strFormat;
    app.pathTemplate = m_strTemplate;
    app.pathAtc = m_strAtc;
    app.pathPlc = m_strPlc;
    // The commands are posted, not sent, so they wait in the queue until the paths are stored. The
    // redraw goes last, behind the reloads it depends on: with both folders changed, one symbol
    // command, three format commands and a single redraw are queued.
    if (HWND main = GetSettingsMainWindow()) {
        if (symbolChanged)
            ::PostMessage(main, WM_COMMAND, ID_SYMBOL_FOLDER_CHANGED, 0);
        if (formatChanged) {
            ::PostMessage(main, WM_COMMAND, ID_FORMAT_FOLDER_CHANGED, 0);
            ::PostMessage(main, WM_COMMAND, ID_FORMAT_LIST_RELOAD, 0);
            ::PostMessage(main, WM_COMMAND, ID_FORMAT_BAR_RELOAD, 0);
        }
        if (symbolChanged || formatChanged)
            ::PostMessage(main, WM_COMMAND, ID_REDRAW_ALL, 0);
    }
    return CPropertyPage::OnApply();
}
