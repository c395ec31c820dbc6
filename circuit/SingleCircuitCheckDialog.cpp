/*
 * Runs one chosen circuit check on a drawing and lists the findings so that the user can go to
 * their places. Execute reads the picked check number, has KvRunSingleCircuitCheck fill m_Rows,
 * and builds the list lines from those rows. The lines keep bare pointers into m_Rows, so both are
 * emptied together, the list first. A double click hands the selected line and the drawing to the
 * jump helper. When the bound drawing closes, lines, rows and drawing pointer are dropped.
 */
#include "circuit/SingleCircuitCheckDialog.h"

#include "circuit/ReferenceJump.h"
#include "common/ListHeadings.h"
#include "document/DocumentFrameLink.h"
#include "document/LentraxDoc.h"
#include "document/Reference.h"
#include "platform/afx/WinApp.h"
#include "platform/win/DataExchange.h"
#include "platform/win/WaitCursor.h"
#include "platform/win/WinApi.h"

namespace {

constexpr UINT IDS_SINGLE_CHECK_NAME = 24427;
constexpr UINT IDS_SINGLE_CHECK_LOCATION = 24428;
constexpr UINT IDS_SINGLE_CHECK_NOTHING = 24718;

}  // namespace

BEGIN_MESSAGE_MAP(CCircuitCheckDialog, CDialog)
    ON_BN_CLICKED(CCircuitCheckDialog::IDC_EXECUTE, OnExecute)
    ON_WM_CLOSE()
    ON_NOTIFY(NM_DBLCLK, CCircuitCheckDialog::IDC_RESULT_LIST, OnDblclkResultList)
    ON_BN_CLICKED(CCircuitCheckDialog::IDC_HELP_BUTTON, OnHelpButton)
    ON_MESSAGE(WM_KV_DOCUMENT_CLOSING, OnDocumentClosing)
END_MESSAGE_MAP()

CCircuitCheckDialog::CCircuitCheckDialog(CLentraxDoc* doc, CWnd* parent, CCircuitCheckHost* host)
    : CDialog(IDD, parent), m_pDoc(doc), m_pHost(host)
{
}

CCircuitCheckDialog::~CCircuitCheckDialog()
{
    if (GetSafeHwnd() != nullptr)
        DestroyWindow();
}

BOOL CCircuitCheckDialog::Create(CWnd* parent) { return CDialog::Create(IDD, parent); }

void CCircuitCheckDialog::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_RESULT_LIST, m_List);
    DDX_CBIndex(pDX, IDC_CHECK_LIST, m_nCheck);
}

BOOL CCircuitCheckDialog::OnInitDialog()
{
    // The entries are there before the index goes to the drop-down.
    for (int i = 0; i < kSingleCheckCount; ++i) {
        CString entry;
        // The string id and the entry's place both follow i, so the drop-down must keep this
        // order: the third entry is string 62472 and later hands check 2 to the run.
        entry.LoadString(IDS_FIRST_CHECK + i);
        SendDlgItemMessage(IDC_CHECK_LIST, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry.GetString()));
    }
    // The base call runs the data exchange, which attaches m_List to its control; the highlight
    // and the columns can only be set after it.
    CDialog::OnInitDialog();
    m_List.SetHighlightType(2);
    const struct {
        UINT text;
        int width;
    } columns[] = {{IDS_SINGLE_CHECK_NAME, 110}, {IDS_SINGLE_CHECK_LOCATION, 80}};
    for (int i = 0; i < 2; ++i) {
        CString title;
        title.LoadString(columns[i].text);
        m_List.AddColumn(title, i, -1, LVCF_FMT | LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM, LVCFMT_LEFT, columns[i].width);
    }
    KvWidenColumnsToHeadings(m_List);
    CenterWindow();
    return TRUE;
}

BOOL CCircuitCheckDialog::HasFocusWithin() const
{
    const HWND focus = ::GetFocus();
    if (focus == nullptr || m_hWnd == nullptr)
        return FALSE;
    // Only the dialog and its direct children count; a focus deeper down gives FALSE.
    return focus == m_hWnd || ::GetParent(focus) == m_hWnd ? TRUE : FALSE;
}

void CCircuitCheckDialog::OnExecute()
{
    m_List.DeleteAllItems();
    m_Rows.clear();
    UpdateData(TRUE);
    {
        CWaitCursor wait;
        // Used when no host was given; it lives only through this run.
        CCircuitCheckHost own;
        KvRunSingleCircuitCheck(m_pDoc, m_nCheck, m_pHost != nullptr ? *m_pHost : own, m_Rows);
        int at = 0;
        for (const auto& row : m_Rows) {
            const int item = m_List.InsertItem(at++, row->name);
            if (item < 0)
                continue;
            m_List.SetItemText(item, 1, row->location);
            // The pointer stays good only while m_Rows keeps the row.
            m_List.SetItemData(item, reinterpret_cast<DWORD_PTR>(row->ref.get()));
        }
    }
    if (m_List.GetItemCount() == 0)
        AfxMessageBox(IDS_SINGLE_CHECK_NOTHING, MB_OK | MB_ICONINFORMATION);
}

void CCircuitCheckDialog::JumpToRow(int row) { KvJumpToListedReference(m_pDoc, m_List, row); }

void CCircuitCheckDialog::OnDblclkResultList(NMHDR*, LRESULT* result)
{
    JumpToRow(m_List.GetSelectedItem());
    if (result != nullptr)
        *result = 0;
}

void CCircuitCheckDialog::OnHelpButton()
{
    if (CWinApp* app = AfxGetApp())
        app->WinHelp(kHelpContext);
}

void CCircuitCheckDialog::OnClose()
{
    CDialog::OnClose();
    // Posted, not sent, so the parent handles the command after this handler has returned.
    if (CWnd* parent = GetParent())
        ::PostMessage(parent->m_hWnd, WM_COMMAND, kClosedCommand, 0);
}

LRESULT CCircuitCheckDialog::OnDocumentClosing(WPARAM, LPARAM lParam)
{
    // lParam carries a CDocument pointer, so m_pDoc is converted to that base before comparing;
    // another drawing's closing returns 0 and changes nothing.
    if (m_pDoc == nullptr || reinterpret_cast<CDocument*>(lParam) != static_cast<CDocument*>(m_pDoc))
        return 0;
    // The rows name places of that drawing: they go with it.
    m_List.DeleteAllItems();
    m_Rows.clear();
    m_pDoc = nullptr;
    return 1;
}
