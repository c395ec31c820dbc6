/*
 * Shows a range of pages from a drawing file and collects the ones the user picks. FillRows reads
 * each page's record and stores the page number as the row's item data; preview and result both
 * use that number, never the row index. Clicks and arrow keys refresh the preview, while a double
 * click goes straight to OnOK, which asks for confirmation and fills m_Result. The path and page
 * range must be set before the dialog opens, because OnInitDialog already reads them.
 */
#include "document/RevivePageDialog.h"

#include "common/AppShell.h"
#include "controls/DialogItems.h"
#include "outside/streamer/DLL_Rawfile.h"
#include "platform/afx/WinApp.h"
#include "platform/core/Exceptions.h"
#include "platform/core/files/File.h"
#include "platform/win/DataExchange.h"
#include "platform/win/WinApi.h"
#include "resources/ids/document.h"

namespace {
constexpr DWORD kReviveHelpContext = 0x10000 + 33700;

// The product is cut to whole pixels: at a scale of 1.25, a width of 50 gives 62.
int ReviveScaled(int width) { return static_cast<int>(width * KvAppShell().GetScreenScale()); }

CString ReviveString(UINT id)
{
    CString s;
    s.LoadString(id);
    return s;
}

}  // namespace

BEGIN_MESSAGE_MAP(CRevivePageDialog, CDialog)
    ON_WM_DESTROY()
    ON_NOTIFY(NM_CLICK, CRevivePageDialog::IDC_PAGE_LIST, OnListClick)
    ON_NOTIFY(NM_DBLCLK, CRevivePageDialog::IDC_PAGE_LIST, OnListDoubleClick)
    ON_NOTIFY(LVN_KEYDOWN, CRevivePageDialog::IDC_PAGE_LIST, OnListKeyDown)
    ON_COMMAND(CRevivePageDialog::kPreviewCommand, OnPreviewCommand)
    ON_BN_CLICKED(CRevivePageDialog::IDC_HELP_BUTTON, OnHelpButton)
END_MESSAGE_MAP()

CRevivePageDialog::CRevivePageDialog(CWnd* pParent) : CDialog(IDD_REVIVE_PAGE, pParent) {}

CRevivePageDialog::~CRevivePageDialog() = default;

// Kind 2 gives icon 18, for example; a kind outside 0..9, such as -1 or 10, gets icon 3 instead of
// reading past the table.
int CRevivePageDialog::GetKindIcon(int kind)
{
    static const int icons[10] = {4, 7, 18, 5, 6, 19, 8, 9, 10, 11};
    return kind >= 0 && kind < 10 ? icons[kind] : 3;
}

void CRevivePageDialog::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_PAGE_LIST, m_List);
}

BOOL CRevivePageDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_pPreview = PageDialogLink().CreatePagePreview(this, IDC_PREVIEW_FRAME);
    // Images are 16 pixels wide, and pure green marks their transparent parts.
    m_ImageList.Create(kKindBitmap, 16, 64, RGB(0, 255, 0));
    m_List.SetImageList(&m_ImageList, LVSIL_SMALL);
    m_List.SetHighlightType(1);
    const int mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM;
    m_List.AddColumn(ReviveString(IDS_REVIVE_KIND), 0, 0, mask, LVCFMT_LEFT, ReviveScaled(40));
    m_List.AddColumn(ReviveString(IDS_DOC_DEVICE_CODE), 1, 1, mask, LVCFMT_LEFT, ReviveScaled(50));
    m_List.AddColumn(ReviveString(IDS_DOC_NAME), 2, 2, mask, LVCFMT_LEFT, ReviveScaled(280));
    // The columns must exist by now, since the rows write texts into columns 1 and 2.
    FillRows();
    return TRUE;
}

void CRevivePageDialog::FillRows()
{
    CFile file;
    CFileException error;
    // Other programs may keep the drawing open, even for writing. If opening fails, the user sees
    // the system's message and the list stays empty.
    if (!file.Open(m_strPath, CFile::modeRead | CFile::shareDenyNone, &error)) {
        wchar_t text[256] = {};
        error.GetErrorMessage(text, 255);
        AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    CDLL_Rawfile reader;
    // The header is read before any page is asked for; without it no rows are added.
    if (reader.ZumenHeaderRead(file)) {
        int row = 0;
        for (int n = m_nFirstPage; n <= m_nLastPage; ++n) {
            // The reader takes the page number as a short, so numbers that would not survive the
            // cast are skipped.
            if (n < 1 || n > 0x7FFF)
                continue;
            CPageInfo info;
            // A page whose record can't be read is left out, and row doesn't advance. With pages 4
            // to 6 and 5 unreadable, rows 0 and 1 carry the numbers 4 and 6.
            if (!reader.GetPageInfo(file, static_cast<short>(n), info))
                continue;
            const int added = m_List.AddItem(row, 0, L"", GetKindIcon(info.pageKind));
            if (added < 0)
                continue;
            m_List.SetItemText(added, 1, info.m_strDeviceCode);
            m_List.SetItemText(added, 2, info.m_strPageName);
            m_List.SetItemData(added, static_cast<DWORD_PTR>(n));
            ++row;
        }
    }
    file.Close();
    if (m_List.GetItemCount() > 0) {
        // The first row starts out selected, so the preview has a page to show at once.
        m_List.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        PreviewRow(0);
    }
}

void CRevivePageDialog::PreviewRow(int row)
{
    // Callers may pass -1 for no row; the preview then keeps what it shows.
    if (m_pPreview == nullptr || row < 0 || row >= m_List.GetItemCount())
        return;
    m_pPreview->SetDrawing(m_strPath, static_cast<int>(m_List.GetItemData(row)));
}

int CRevivePageDialog::FirstSelectedRow() const
{
    POSITION pos = m_List.GetFirstSelectedItemPosition();
    return pos != nullptr ? m_List.GetNextSelectedItem(pos) : -1;
}

void CRevivePageDialog::OnListClick(NMHDR* pNMHDR, LRESULT* pResult)
{
    const auto* item = reinterpret_cast<const NMITEMACTIVATE*>(pNMHDR);
    // A click beside the rows reports index -1; the preview then follows the first row still
    // selected, if there is one.
    int row = item != nullptr ? item->iItem : -1;
    if (row < 0)
        row = FirstSelectedRow();
    PreviewRow(row);
    // OK is available only while at least one row is selected.
    KvEnableDlgItem(this, IDOK, m_List.GetSelectedCount() > 0);
    *pResult = 0;
}

void CRevivePageDialog::OnListDoubleClick(NMHDR*, LRESULT* pResult)
{
    *pResult = 0;
    // Called directly, so the same question is asked as for the button.
    OnOK();
}

void CRevivePageDialog::OnListKeyDown(NMHDR* pNMHDR, LRESULT* pResult)
{
    const auto* key = reinterpret_cast<const NMLVKEYDOWN*>(pNMHDR);
    // The selection moves only after this notice, so the preview is posted and runs once the list
    // has handled the key. Other keys leave it alone.
    if (key != nullptr && (key->wVKey == VK_UP || key->wVKey == VK_DOWN))
        PostMessage(WM_COMMAND, kPreviewCommand, 0);
    *pResult = 0;
}

void CRevivePageDialog::OnPreviewCommand() { PreviewRow(FirstSelectedRow()); }

void CRevivePageDialog::OnOK()
{
    // Answering No leaves the dialog open and m_Result as it was.
    if (AfxMessageBox(IDS_REVIVE_ASK, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    // The rows' page numbers, not their indices: a page that could not be
    // read has no row, so an index would name the wrong page.
    m_Result.RemoveAll();
    for (POSITION pos = m_List.GetFirstSelectedItemPosition(); pos != nullptr;) {
        const int row = m_List.GetNextSelectedItem(pos);
        // The cast to WORD loses nothing, as FillRows admits only page numbers from 1 to 0x7FFF.
        m_Result.Add(static_cast<WORD>(m_List.GetItemData(row)));
    }
    EndDialog(IDOK);
}

void CRevivePageDialog::OnHelpButton()
{
    if (CWinApp* app = AfxGetApp())
        app->WinHelp(kReviveHelpContext);
}

void CRevivePageDialog::OnDestroy()
{
    // The preview is released while its parent window still exists.
    m_pPreview.reset();
    CDialog::OnDestroy();
}
