/*
 * Gives the selected pages a new grid origin, asked for in a dialog with a page list and a
 * preview. The offsets start from the profile and are checked and stored again when Execute is
 * confirmed. The selected page numbers then go as a zero-ended array to the view's window, or
 * straight to the view service when there is no such window. Afterwards the selected rows are
 * refreshed from the page records, and the dialog stays open for another run.
 */
#include "circuit/CircuitChgOffset.h"

#include "common/AppShell.h"
#include "controls/DialogItems.h"
#include "document/LentraxDoc.h"
#include "document/PageDialogLink.h"
#include "files/PageWideEdits.h"
#include "outside/flatten/PageInfo.h"
#include "platform/core/WordArray.h"
#include "platform/core/system/AppProfile.h"
#include "platform/win/DataExchange.h"
#include "platform/win/SpinButtonCtrl.h"
#include "platform/win/WaitCursor.h"
#include "platform/win/WinApi.h"
#include "view/ViewServiceMessages.h"

namespace {

constexpr UINT IDS_OFFSET_CHANGE_QUESTION = 24808;
constexpr UINT IDS_OFFSET_CHANGE_DONE = 24810;
constexpr UINT kOffsetPreviewCommand = 0x7F11;
constexpr int kOffsetMin = 0;
constexpr int kOffsetMax = 1000;
constexpr int kOffsetDefault = 200;
const wchar_t kOffsetSection[] = L"CIRCUITCHG";

} // namespace

// An absent entry gives 200. A stored value is not checked here; the dialog checks the range when
// it reads its fields.
void KvReadCircuitOffsetProfile(int& x, int& y)
{
    CAppProfile& profile = KvAppShell().GetProfile();
    x = static_cast<int>(profile.GetProfileInt(kOffsetSection, L"OFFSETX", kOffsetDefault));
    y = static_cast<int>(profile.GetProfileInt(kOffsetSection, L"OFFSETY", kOffsetDefault));
}

LPARAM KvPackCircuitOffset(int x, int y)
{
    // Each value is cut to 16 bits before it is widened, so a negative x cannot spill its sign
    // bits into the half of y. For x 200 and y 300 the result is 300 * 65536 + 200 = 19661000.
    return static_cast<LPARAM>(static_cast<DWORD>(static_cast<WORD>(x)) | (static_cast<DWORD>(static_cast<WORD>(y)) << 16));
}

int KvChangeCircuitOffset(CLentraxDoc& doc, const WORD* pages, int x, int y)
{
    return CPageWideEdits::SetPagesOrigin(doc, pages, x, y);
}

BEGIN_MESSAGE_MAP(CCircuitChgOffset, CDialog)
    ON_WM_DESTROY()
    ON_NOTIFY(NM_CLICK, CCircuitChgOffset::IDC_PAGE_LIST, OnListClick)
    ON_NOTIFY(LVN_KEYDOWN, CCircuitChgOffset::IDC_PAGE_LIST, OnListKeyDown)
    ON_COMMAND(kOffsetPreviewCommand, OnPreviewCommand)
    ON_BN_CLICKED(CCircuitChgOffset::IDC_SELECT_ALL, OnSelectAll)
    ON_BN_CLICKED(CCircuitChgOffset::IDC_EXECUTE, OnExecute)
END_MESSAGE_MAP()

CCircuitChgOffset::CCircuitChgOffset(CLentraxDoc& doc, CWnd* view) : CDialog(IDD, view), m_doc(doc), m_pView(view)
{
    KvReadCircuitOffsetProfile(m_nOffsetX, m_nOffsetY);
}

CCircuitChgOffset::~CCircuitChgOffset() = default;

void CCircuitChgOffset::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_PAGE_LIST, m_PageList);
    DDX_Text(pDX, IDC_OFFSET_X, m_nOffsetX);
    // Each range check directly follows the exchange of its own field, because a failed check puts
    // the focus on the control exchanged last.
    DDV_MinMaxInt(pDX, m_nOffsetX, kOffsetMin, kOffsetMax);
    DDX_Text(pDX, IDC_OFFSET_Y, m_nOffsetY);
    DDV_MinMaxInt(pDX, m_nOffsetY, kOffsetMin, kOffsetMax);
}

BOOL CCircuitChgOffset::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_PageList.Init(&m_doc.m_RefManagers, 8, FALSE);
    m_PageList.SetHighlightType(1);
    for (UINT id : {IDC_SPIN_X, IDC_SPIN_Y})
        if (auto* spin = static_cast<CSpinButtonCtrl*>(GetDlgItem(static_cast<int>(id))))
            spin->SetRange(kOffsetMin, kOffsetMax);
    m_pPreview = PageDialogLink().CreatePagePreview(this, IDC_PREVIEW_FRAME);
    UpdateExecute();
    return TRUE;
}

void CCircuitChgOffset::OnDestroy()
{
    // The preview is released while the dialog's window still exists, before the base class
    // handles the message.
    m_pPreview.reset();
    CDialog::OnDestroy();
}

// The item data of a row is its page number. Rows for pages 3 and 5 give {3, 5, 0}, and no
// selection gives {0}, so data() can always be passed on as an ended list.
std::vector<WORD> CCircuitChgOffset::SelectedPages() const
{
    std::vector<WORD> pages;
    for (POSITION pos = m_PageList.GetFirstSelectedItemPosition(); pos != nullptr;)
        pages.push_back(static_cast<WORD>(m_PageList.GetItemData(m_PageList.GetNextSelectedItem(pos))));
    pages.push_back(0);
    return pages;
}

// Only tests that both fields hold a number: 1500 passes here and is refused later by the range
// check in OnExecute.
void CCircuitChgOffset::UpdateExecute()
{
    BOOL xRead = FALSE, yRead = FALSE;
    GetDlgItemInt(IDC_OFFSET_X, &xRead, TRUE);
    GetDlgItemInt(IDC_OFFSET_Y, &yRead, TRUE);
    // Execute stays as it is while a field holds no number.
    if (!xRead || !yRead)
        return;
    KvEnableDlgItem(this, IDC_EXECUTE, m_PageList.GetSelectedCount() > 0 ? TRUE : FALSE);
}

void CCircuitChgOffset::ShowPreview()
{
    KvPreviewSelectedPage(m_pPreview.get(), m_PageList, m_doc.GetPathName());
}

void CCircuitChgOffset::OnListClick(NMHDR*, LRESULT* result)
{
    ShowPreview();
    UpdateExecute();
    *result = 0;
}

void CCircuitChgOffset::OnListKeyDown(NMHDR*, LRESULT* result)
{
    // The selection moves after this notice; look once it has.
    PostMessage(WM_COMMAND, kOffsetPreviewCommand, 0);
    *result = 0;
}

void CCircuitChgOffset::OnPreviewCommand()
{
    ShowPreview();
}

void CCircuitChgOffset::OnSelectAll()
{
    for (int row = 0; row < m_PageList.GetItemCount(); ++row)
        m_PageList.SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
    // Selecting rows from code raises no click notice, so the button has to be updated here.
    UpdateExecute();
}

void CCircuitChgOffset::OnExecute()
{
    // An offset outside 0 to 1000 stops here, before the question is asked and before anything is
    // stored.
    if (!UpdateData(TRUE))
        return;
    if (AfxMessageBox(IDS_OFFSET_CHANGE_QUESTION, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    CAppProfile& profile = KvAppShell().GetProfile();
    profile.WriteProfileInt(kOffsetSection, L"OFFSETX", m_nOffsetX);
    profile.WriteProfileInt(kOffsetSection, L"OFFSETY", m_nOffsetY);
    std::vector<WORD> pages = SelectedPages();
    LRESULT done = 0;
    {
        CWaitCursor wait;
        // SendMessage returns only when the view has finished, so the local page array stays valid
        // throughout. The message carries both offsets packed in one argument, while the direct
        // call takes them as they are.
        if (m_pView != nullptr && m_pView->GetSafeHwnd() != nullptr)
            done = m_pView->SendMessage(VM_SET_PAGES_OFFSET, reinterpret_cast<WPARAM>(pages.data()),
                                        KvPackCircuitOffset(m_nOffsetX, m_nOffsetY));
        else
            done = TheViewServiceHost().SetPagesCircuitOffset(m_doc, pages.data(), m_nOffsetX, m_nOffsetY);
    }
    // The rows show what the pages now hold: a stopped run left the page
    // that failed and those after it as they were.
    for (POSITION pos = m_PageList.GetFirstSelectedItemPosition(); pos != nullptr;) {
        const int row = m_PageList.GetNextSelectedItem(pos);
        const CPageInfo* info = m_doc.GetRefPageInfo(static_cast<int>(m_PageList.GetItemData(row)));
        // A page without a record keeps the texts its row already shows.
        if (info == nullptr)
            continue;
        CString text;
        text.Format(L"%d", static_cast<int>(info->gridOriginX));
        m_PageList.SetItemText(row, 2, text);
        text.Format(L"%d", static_cast<int>(info->gridOriginY));
        m_PageList.SetItemText(row, 3, text);
    }
    if (done != 0)
        AfxMessageBox(IDS_OFFSET_CHANGE_DONE, MB_OK | MB_ICONINFORMATION);
}

void KvOnBatchCircuitOffset(CLentraxDoc& doc, CWnd* view)
{
    // Documents of another kind than 1 get no dialog, and the command does nothing.
    if (doc.m_nDocKind != 1)
        return;
    CCircuitChgOffset dialog(doc, view);
    dialog.DoModal();
}
