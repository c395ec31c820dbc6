/*
 * Lets the user confirm a clip file path or pick another one; the file itself is not written here.
 * DoDataExchange carries the path between member and edit box, and OnBrowse sets both so that they
 * agree. The first paint posts a single command, whose handler asks the main window about the
 * format and may show a notice.
 */
#include "document/ClipSaveDialog.h"

#include "controls/OriginalFileDialog.h"
#include "document/MainWindowLink.h"
#include "platform/afx/WinApp.h"
#include "platform/win/DataExchange.h"
#include "platform/win/WinApi.h"
#include "resources/ids/document.h"

namespace {
constexpr UINT FM_ISNEWESTFORMAT = 0x8414;
constexpr DWORD kHelpContext = 33161 + 0x10000;
} // namespace

BEGIN_MESSAGE_MAP(CClipSaveDialog, CDialog)
    ON_BN_CLICKED(IDC_CLIP_BROWSE, OnBrowse)
    ON_BN_CLICKED(IDC_DOC_HELP_BUTTON, OnHelp)
    ON_WM_PAINT()
    ON_COMMAND(ID_CHECK_NEWEST_FORMAT, OnCheckNewestFormat)
END_MESSAGE_MAP()

CClipSaveDialog::CClipSaveDialog(CWnd* pParent) : CDialog(IDD_CLIP_SAVE, pParent) {}

CClipSaveDialog::~CClipSaveDialog() = default;

void CClipSaveDialog::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_CLIP_PATH, m_strClipPath);
}

void CClipSaveDialog::OnBrowse()
{
    CString filter;
    filter.LoadString(IDS_CLIP_FILTER);
    CString title;
    title.LoadString(IDS_CLIP_SELECT_FILE);
    COriginalFileDialog dialog(FALSE, L"CLP", nullptr,
                               OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_PATHMUSTEXIST, filter, this);
    dialog.m_ofn.lpstrInitialDir = m_strFolder;
    dialog.m_ofn.lpstrTitle = title;
    // A cancelled browse leaves the path as it was.
    if (dialog.DoModal() == IDOK) {
        m_strClipPath = dialog.GetPathName();
        SetDlgItemText(IDC_CLIP_PATH, m_strClipPath);
    }
}

void CClipSaveDialog::OnHelp()
{
    if (CWinApp* app = AfxGetApp()) {
        app->WinHelp(kHelpContext);
    }
}

void CClipSaveDialog::OnPaint()
{
    CDialog::OnPaint();
    // The flag is set before the command is posted, so later paints do not repeat it. Posting lets
    // this paint finish before the message box can block.
    if (!m_bFirstPaint) {
        m_bFirstPaint = 1;
        PostMessage(WM_COMMAND, ID_CHECK_NEWEST_FORMAT, 0);
    }
}

void CClipSaveDialog::OnCheckNewestFormat()
{
    HWND main = GetDocumentMainWindow();
    if (main != nullptr && ::SendMessage(main, FM_ISNEWESTFORMAT, 0, 0) != 0) {
        AfxMessageBox(IDS_CLIP_NEWEST_FORMAT, MB_OK | MB_ICONINFORMATION);
    }
}
