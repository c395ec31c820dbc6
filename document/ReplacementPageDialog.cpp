/*
 * Lets the user reorder a drawing's pages and passes the result to the main window. OnInitDialog
 * reads the page entries and fills the list from them; drags and sorts then change the rows, and
 * UpdateButtons enables OK and the initialize button only while the list counts as modified. OnOK
 * collects the old page numbers from the item data, BuildNewPositions turns them into a table, and
 * a synchronous message delivers it. The dialog owns the entries and the preview and gives both up
 * in OnDestroy.
 */
#include "document/ReplacementPageDialog.h"

#include "controls/DialogItems.h"
#include "document/DocumentMessages.h"
#include "document/DrawingPageList.h"
#include "document/MainWindowLink.h"
#include "document/RefManager.h"
#include "platform/afx/WinApp.h"
#include "platform/win/DataExchange.h"
#include "platform/win/WaitCursor.h"
#include "platform/win/WinApi.h"
#include "resources/ids/document.h"

namespace {
constexpr DWORD kReplaceHelpContext = 0x10000 + 33490;

// The linked document window has priority; the application's main window is the fallback, and null
// means there is neither.
HWND ReplacementMainWindow()
{
    if (HWND h = GetDocumentMainWindow())
        return h;
    CWnd* main = AfxGetMainWnd();
    return main != nullptr ? main->GetSafeHwnd() : nullptr;
}

}  // namespace

// The list reports a finished sort or drop as a command, and both lead to UpdateButtons.
BEGIN_MESSAGE_MAP(CReplacementPageDialog, CDialog)
    ON_WM_DESTROY()
    ON_NOTIFY(NM_CLICK, CReplacementPageDialog::IDC_PAGE_LIST, OnListClick)
    ON_NOTIFY(LVN_KEYDOWN, CReplacementPageDialog::IDC_PAGE_LIST, OnListKeyDown)
    ON_COMMAND(CReplacementPageDialog::kPreviewCommand, OnPreviewCommand)
    ON_COMMAND(CListCtrlEx::kSorted, OnListChanged)
    ON_COMMAND(CListCtrlEx::kDropped, OnListChanged)
    ON_BN_CLICKED(CReplacementPageDialog::IDC_INITIALIZE, OnInitialize)
    ON_BN_CLICKED(CReplacementPageDialog::IDC_HELP_BUTTON, OnHelpButton)
END_MESSAGE_MAP()

CReplacementPageDialog::CReplacementPageDialog(const CString& path, CWnd* pParent)
    : CReplacementPageDialog(IDD_REPLACEMENT_PAGE, 4, kReplaceHelpContext, path, pParent)
{
}

// Shared by variants with another template, list mode or help topic; the public constructor picks
// list mode 4.
CReplacementPageDialog::CReplacementPageDialog(UINT templateId, int listMode, DWORD helpContext, const CString& path,
                                               CWnd* pParent)
    : CDialog(templateId, pParent), m_strPath(path), m_nListMode(listMode), m_dwHelpContext(helpContext)
{
}

// After OnDestroy the list is already empty; this call covers a dialog whose window was never
// created.
CReplacementPageDialog::~CReplacementPageDialog() { DeleteEntries(); }

void CReplacementPageDialog::DeleteEntries()
{
    while (!m_PageEntries.IsEmpty())
        delete static_cast<CRefManager*>(m_PageEntries.RemoveHead());
}

// Inverts the row order. Rows holding pages 3, 1, 2 give {1, 2, 0}: page 1 now stands at position
// 1, page 2 at 2 and page 3 at 0. As n distinct values within 1..n fill every slot, no separate
// check for gaps is needed. No rows also give an empty result, which OnOK treats as a failure.
std::vector<WORD> CReplacementPageDialog::BuildNewPositions(const std::vector<DWORD_PTR>& rowPages)
{
    const size_t n = rowPages.size();
    std::vector<WORD> positions(n, 0);
    std::vector<bool> seen(n, false);
    for (size_t i = 0; i < n; ++i) {
        const DWORD_PTR page = rowPages[i];
        // A row that is no page of 1..n, or a page twice, would leave a page
        // without a place in the new table.
        if (page < 1 || page > n || seen[page - 1])
            return {};
        seen[page - 1] = true;
        positions[page - 1] = static_cast<WORD>(i);
    }
    return positions;
}

void CReplacementPageDialog::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_PAGE_LIST, m_PageList);
    DDX_Text(pDX, IDC_FILE_TEXT, m_strFileText);
}

BOOL CReplacementPageDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    // The base call comes first because its data exchange attaches m_PageList to the control.
    PrepareControls();
    m_pPreview = PageDialogLink().CreatePagePreview(this, IDC_PREVIEW_FRAME);
    // Needed here as well as at the end, since the early return below would otherwise leave the
    // buttons in their template state.
    UpdateButtons();
    // If the drawing can't be read, the dialog stays open without rows, dragging or sorting.
    if (!ReadDrawingPageList(m_strPath, m_PageEntries))
        return TRUE;
    // The list is given the address of m_PageEntries, so the entries are kept until the window is
    // destroyed.
    m_PageList.Init(&m_PageEntries, m_nListMode, FALSE);
    m_PageList.SetHighlightType(1);
    m_PageList.EnableDrag(2, CListCtrlEx::kDropMove, 0);
    static const BYTE kMode4Types[] = {4, 1, 1, 1, 1, 1, 1};
    static const BYTE kMode5Types[] = {4, 1, 1};
    // The number passed must match the array: seven columns in mode 4, three otherwise. Sorting is
    // switched on only if the list accepts the types.
    const BOOL typed = m_nListMode == 4 ? m_PageList.SetColumnTypes(kMode4Types, 7)
                                        : m_PageList.SetColumnTypes(kMode5Types, 3);
    if (typed)
        m_PageList.EnableSort(TRUE);
    m_strFileText = m_strPath;
    SetDlgItemText(IDC_FILE_TEXT, m_strFileText);
    UpdateButtons();
    return TRUE;
}

void CReplacementPageDialog::UpdateButtons()
{
    // The handle test lets this run while the list has no window; both buttons are then disabled.
    const BOOL modified = m_PageList.GetSafeHwnd() != nullptr && m_PageList.IsModified();
    KvEnableDlgItem(this, IDOK, modified);
    KvEnableDlgItem(this, IDC_INITIALIZE, modified);
}

void CReplacementPageDialog::ShowPreviewOfSelection()
{
    KvPreviewSelectedPage(m_pPreview.get(), m_PageList, m_strPath);
}

void CReplacementPageDialog::OnListClick(NMHDR*, LRESULT* pResult)
{
    ShowPreviewOfSelection();
    *pResult = 0;
}

void CReplacementPageDialog::OnListKeyDown(NMHDR*, LRESULT* pResult)
{
    // The selection moves after this notice; look once it has.
    PostMessage(WM_COMMAND, kPreviewCommand, 0);
    *pResult = 0;
}

void CReplacementPageDialog::OnPreviewCommand() { ShowPreviewOfSelection(); }

void CReplacementPageDialog::OnListChanged() { UpdateButtons(); }

void CReplacementPageDialog::OnInitialize()
{
    // Refilling brings back the order of the entries; the modified flag is cleared afterwards so
    // that both buttons go grey again.
    m_PageList.FillList();
    m_PageList.SetModified(FALSE);
    UpdateButtons();
}

void CReplacementPageDialog::OnOK()
{
    // No is the default button, and any answer but Yes returns to the dialog with the order kept.
    if (AfxMessageBox(IDS_APPLY_ORDER_ASK, MB_YESNO | MB_DEFBUTTON2 | MB_ICONQUESTION) != IDYES)
        return;
    std::vector<DWORD_PTR> rows;
    const int n = m_PageList.GetItemCount();
    for (int i = 0; i < n; ++i)
        rows.push_back(m_PageList.GetItemData(i));
    std::vector<WORD> positions = BuildNewPositions(rows);
    LRESULT result = 0;
    HWND main = ReplacementMainWindow();
    // Both pointers refer to memory of this dialog and this call, so the message must be sent, not
    // posted. With an invalid order or no main window nothing is sent, and result stays 0, which
    // selects the failure text below.
    if (!positions.empty() && main != nullptr)
        result = ::SendMessage(main, FM_APPLYPAGEORDER, reinterpret_cast<WPARAM>(m_strPath.GetString()),
                               reinterpret_cast<LPARAM>(positions.data()));
    AfxMessageBox(result != 0 ? IDS_APPLY_ORDER_DONE : IDS_APPLY_ORDER_FAILED, MB_OK | MB_ICONINFORMATION);
    // The dialog closes with IDOK after a failure too, so that code doesn't tell the caller that
    // the order was applied.
    EndDialog(IDOK);
}

void CReplacementPageDialog::OnHelpButton()
{
    if (CWinApp* app = AfxGetApp())
        app->WinHelp(m_dwHelpContext);
}

void CReplacementPageDialog::OnDestroy()
{
    // The preview was created with this dialog as its parent, so it goes before the window is torn
    // down; the entries follow once the base class has finished.
    m_pPreview.reset();
    CDialog::OnDestroy();
    DeleteEntries();
}
