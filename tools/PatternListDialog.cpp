/*
 * Runs a dialog that lists the pattern files of one folder and previews the row clicked.
 * SetViewObjects has to come before SetupPatternList, because the file kind it derives decides the
 * columns, the files listed and the paths built. SetupPatternList needs the dialog's window; it
 * creates the preview, prepares the list and fills it. A click is followed by a posted command,
 * which reads the selection and has the preview load that row's file. The folder location is
 * shared by the edit field, the listing and the path building.
 */
#include "tools/PatternListDialog.h"

#include "common/AppShell.h"
#include "common/PathNames.h"
#include "platform/afx/WinApp.h"
#include "platform/core/files/Path.h"
#include "platform/win/CommCtrl.h"
#include "platform/win/WaitCursor.h"
#include "platform/win/DataExchange.h"
#include "platform/win/WinApi.h"
#include "tools/PatternFiles.h"

#include <vector>

namespace {

// Posted after a click, so that the list has taken its new selection.
constexpr UINT ID_PATTERN_FOLLOW_CLICK = 1627;
constexpr UINT IDS_PATTERN_FILE_NAME = 24411;
constexpr UINT IDS_PATTERN_DESCRIPTION = 24376;
constexpr UINT IDS_PATTERN_SYMBOL = 24501;
constexpr UINT IDS_PATTERN_DRAFTER = 24503;
constexpr UINT IDS_PATTERN_BAD_FOLDER = 29704;

CString PatternText(UINT id)
{
    CString text;
    text.LoadString(id);
    return text;
}

// The drafter column is narrower with the Japanese texts.
int DrafterColumnWidth()
{
    // One character above 0x2FF is enough for the narrow width; Latin letters, accented ones
    // included, lie below it and keep 90.
    CString probe = PatternText(IDS_PATTERN_DRAFTER);
    for (int i = 0; i < probe.GetLength(); ++i)
        if (probe[i] > 0x2FF)
            return 63;
    return 90;
}

} // namespace

BEGIN_MESSAGE_MAP(CPatternListDialog, CDialog)
ON_NOTIFY(NM_CLICK, IDC_PATTERN_LIST, OnListClick)
ON_NOTIFY(NM_DBLCLK, IDC_PATTERN_LIST, OnListDoubleClick)
ON_COMMAND(ID_PATTERN_FOLLOW_CLICK, OnFollowClick)
ON_BN_CLICKED(IDC_PATTERN_BROWSE, OnBrowse)
ON_BN_CLICKED(IDC_PATTERN_OPEN_FOLDER, OnOpenFolder)
END_MESSAGE_MAP()

CPatternListDialog::CPatternListDialog(UINT templateId, CWnd* parent) : CDialog(templateId, parent) {}

// The preview is created with new in SetupPatternList and belongs to this dialog. The document and
// the page are only pointed to and are not deleted.
CPatternListDialog::~CPatternListDialog()
{
    delete m_pPreview;
    m_pPreview = nullptr;
}

void CPatternListDialog::SetViewObjects(CLentraxDoc* doc, CDataContainer* page)
{
    m_pDoc = doc;
    m_pPage = page;
    m_bExpanded = KvPatternExpanded(doc);
}

// Rebuilds the full path from a title in the list's first column, which has no extension: "brick"
// in folder PATTERNS gives PATTERNS\brick.PFW, or .PEX for the expanded kind.
CString CPatternListDialog::PatternPath(const CString& name) const
{
    CString path;
    path.Format(L"%s\\%s.%s", m_strLocation.GetString(), name.GetString(), KvPatternExtension(m_bExpanded));
    return path;
}

void CPatternListDialog::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_PATTERN_LOCATION, m_strLocation);
}

// The list is not filled here; that waits for SetupPatternList.
BOOL CPatternListDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    return TRUE;
}

// Meant to run once per dialog window: it creates the preview and subclasses the list control,
// neither of which may be repeated.
void CPatternListDialog::SetupPatternList(BOOL scaled)
{
    if (CWnd* frame = GetDlgItem(IDC_PATTERN_PREVIEW)) {
        // Over the frame's inside, as a sibling drawn above it.
        CRect area;
        frame->GetWindowRect(&area);
        // GetWindowRect gives screen coordinates, but a child window is placed in its parent's
        // client coordinates.
        ScreenToClient(&area);
        area.DeflateRect(2, 2);
        m_pPreview = new CPatternWnd;
        // Without a preview the dialog still works: the pointer goes back to null, and ShowRow
        // tests it before loading.
        if (!m_pPreview->Create(WS_CHILD | WS_VISIBLE, area, this, 0)) {
            delete m_pPreview;
            m_pPreview = nullptr;
        }
    }
    m_List.SubclassDlgItem(IDC_PATTERN_LIST, this);
    m_List.SetHighlightType(2);
    const BYTE types[4] = {1, 1, 1, 1};
    if (m_List.SetColumnTypes(types, 4))
        m_List.EnableSort(TRUE);
    // Widths are scaled only on request and only with a positive screen scale; otherwise the
    // factor is 1. At 1.25 a column of 90 becomes 112, as the fraction is cut.
    const double factor = scaled && KvAppShell().GetScreenScale() > 0 ? KvAppShell().GetScreenScale() : 1.0;
    const int mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM;
    auto add = [&](UINT text, int column, int width) {
        m_List.AddColumn(PatternText(text), column, -1, mask, LVCFMT_LEFT, static_cast<int>(width * factor));
    };
    const int drafter = DrafterColumnWidth();
    if (m_bExpanded) {
        add(IDS_PATTERN_FILE_NAME, 0, 160);
        add(IDS_PATTERN_DESCRIPTION, 1, 190);
        add(IDS_PATTERN_DRAFTER, 2, drafter);
    } else {
        add(IDS_PATTERN_FILE_NAME, 0, 90);
        add(IDS_PATTERN_DESCRIPTION, 1, 190);
        add(IDS_PATTERN_SYMBOL, 2, 70);
        add(IDS_PATTERN_DRAFTER, 3, drafter);
    }
    if (CWnd* button = GetDlgItem(IDC_PATTERN_OPEN_FOLDER))
        if (CWinApp* app = AfxGetApp())
            button->SendMessage(BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(app->LoadIcon(kPatternFolderIcon)));
    FillList();
}

void CPatternListDialog::FillList()
{
    m_List.DeleteAllItems();
    // Row numbers mean other files after a refill. Without this reset, a click on the row number
    // shown last would be taken as already shown and its pattern not loaded.
    m_nShownRow = -1;
    int row = 0;
    for (const KvPatternListRow& file : KvListPatternFiles(m_strLocation, m_bExpanded)) {
        // The other columns are set through the index AddItem returns; a negative one means the
        // row was not added, and the file is skipped.
        const int item = m_List.AddItem(row++, 0, file.title);
        if (item < 0)
            continue;
        m_List.AddItem(item, 1, file.head.description);
        // The column numbers must match those added in SetupPatternList: the expanded kind has no
        // symbol column, so its drafter stands in column 2 instead of 3.
        if (m_bExpanded) {
            m_List.AddItem(item, 2, file.head.drafter);
        } else {
            m_List.AddItem(item, 2, file.head.symbolLibrary);
            m_List.AddItem(item, 3, file.head.drafter);
        }
    }
}

// Gives the first selected row, or -1 when nothing is selected.
int CPatternListDialog::SelectedRow() const
{
    POSITION pos = m_List.GetFirstSelectedItemPosition();
    return pos != nullptr ? m_List.GetNextSelectedItem(pos) : -1;
}

// TRUE only when the row differs from the one shown last, so clicking the same row again doesn't
// load its file a second time. It is TRUE even when there is no preview window.
BOOL CPatternListDialog::ShowRow(int row)
{
    if (row < 0 || row == m_nShownRow)
        return FALSE;
    m_nShownRow = row;
    if (m_pPreview != nullptr)
        m_pPreview->LoadPattern(PatternPath(m_List.GetItemText(row, 0)), m_pPage, m_pDoc);
    return TRUE;
}

void CPatternListDialog::OnRowClicked(int row) { ShowRow(row); }

void CPatternListDialog::OnListClick(NMHDR*, LRESULT* result)
{
    PostMessage(WM_COMMAND, ID_PATTERN_FOLLOW_CLICK, 0);
    *result = 0;
}

void CPatternListDialog::OnFollowClick()
{
    // A click on the empty part of the list can leave nothing selected; the preview then stays as
    // it is.
    const int row = SelectedRow();
    if (row >= 0)
        OnRowClicked(row);
}

void CPatternListDialog::OnListDoubleClick(NMHDR*, LRESULT* result)
{
    *result = 0;
    OnOK();
}

void CPatternListDialog::OnBrowse()
{
    // Fetches a location typed into the field, so that the folder dialog is given that one and not
    // an older value.
    UpdateData(TRUE);
    std::vector<wchar_t> chosen(MAX_PATH + 1, L'\0');
    // When no folder is chosen, the list stays as it was.
    if (!BrowseForFolder(GetSafeHwnd(), CString(), m_strLocation, chosen.data()))
        return;
    m_strLocation = chosen.data();
    // Writes the chosen folder to the edit field; the next UpdateData(TRUE) would otherwise bring
    // the old text back.
    UpdateData(FALSE);
    FillList();
}

void CPatternListDialog::OnOpenFolder()
{
    UpdateData(TRUE);
    BOOL opened = FALSE;
    {
        // The inner block ends the wait cursor before the message box can appear.
        CWaitCursor wait;
        opened = KvOpenPatternFolder(m_strLocation);
    }
    if (!opened)
        AfxMessageBox(IDS_PATTERN_BAD_FOLDER, MB_OK | MB_ICONEXCLAMATION);
}
