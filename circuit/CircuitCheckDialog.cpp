/*
 * Runs the circuit check over one drawing from a modeless window, then lists, exports and follows
 * the findings. The options are loaded in the constructor, pass between m_Options and the check
 * boxes by data exchange, and are saved when a run starts. OnOK hands them to RunCheck, takes the
 * result rows over into m_Rows and fills the list from them. The list items hold bare pointers
 * into those rows, so the handlers here empty the list before they free the rows. Closing the
 * window or its drawing drops both.
 */
#include "circuit/CircuitCheckDialog.h"

#include "circuit/ReferenceJump.h"
#include "common/AppShell.h"
#include "common/ListHeadings.h"
#include "common/LoadText.h"
#include "controls/DialogItems.h"
#include "controls/ProgressDialog.h"
#include "document/DocumentFrameLink.h"
#include "document/LentraxDoc.h"
#include "document/Reference.h"
#include "platform/afx/WinApp.h"
#include "platform/core/Exceptions.h"
#include "platform/core/LastError.h"
#include "platform/core/files/FileSystem.h"
#include "platform/core/files/Path.h"
#include "platform/win/DataExchange.h"
#include "platform/win/FileDialog.h"
#include "platform/win/WinApi.h"

#include <memory>

namespace {

constexpr const wchar_t* kCheckSection = L"CIRCUITCHECK";
constexpr UINT IDS_CHECK_NAME = 24214;
constexpr UINT IDS_CHECK_ATTRIBUTE = 24609;
constexpr UINT IDS_CHECK_LOCATION = 24428;
constexpr UINT IDS_CHECK_CONTENT = 25030;
constexpr UINT IDS_CHECK_CSV_FILTER = 24734;

// The progress window of a run, owned by the check window.
class CCheckProgressHost : public CCircuitCheckHost {
public:
    explicit CCheckProgressHost(CWnd* owner) : m_owner(owner) {}
    void BeginProgress(UINT status, int range) override
    {
        m_progress = std::make_unique<CProgressDialog>();
        if (!m_progress->Create(m_owner)) {
            // The run goes on without a window: m_progress returns to null, and the later calls
            // test it and do nothing.
            m_progress.reset();
            return;
        }
        m_progress->SetRange(0, range);
        m_progress->SetStep(1);
        m_progress->SetStatus(KvLoadText(status));
        m_progress->ShowWindow(SW_SHOW);
    }
    void StepProgress() override
    {
        if (m_progress)
            m_progress->StepIt();
    }
    BOOL Cancelled() override { return m_progress && m_progress->CheckCancelButton() ? TRUE : FALSE; }
    void EndProgress() override
    {
        if (m_progress) {
            m_progress->DestroyWindow();
            m_progress.reset();
        }
    }

private:
    CWnd* m_owner;
    std::unique_ptr<CProgressDialog> m_progress;
};

}  // namespace

BEGIN_MESSAGE_MAP(CCircuitCheckDialog2, CDialog)
    ON_BN_CLICKED(CCircuitCheckDialog2::IDC_DUP_WIRENB, OnDupWireNbClicked)
    ON_NOTIFY(NM_DBLCLK, CCircuitCheckDialog2::IDC_RESULT_LIST, OnDblclkResultList)
    ON_BN_CLICKED(CCircuitCheckDialog2::IDC_ALL_ON, OnAllOn)
    ON_BN_CLICKED(CCircuitCheckDialog2::IDC_ALL_OFF, OnAllOff)
    ON_WM_CLOSE()
    ON_BN_CLICKED(CCircuitCheckDialog2::IDC_EXPORT, OnExport)
    ON_BN_CLICKED(CCircuitCheckDialog2::IDC_HELP_BUTTON, OnHelpButton)
    ON_MESSAGE(WM_KV_DOCUMENT_CLOSING, OnDocumentClosing)
END_MESSAGE_MAP()

CCircuitCheckDialog2::CCircuitCheckDialog2(CLentraxDoc* doc, CCircuitCheckHost* host)
    : CDialog(IDD_CIRCUIT_CHECK, nullptr), m_pDoc(doc), m_pHost(host)
{
    m_Options.Load();
}

CCircuitCheckDialog2::~CCircuitCheckDialog2()
{
    // The window goes first, while the rows its list items point to still exist.
    if (GetSafeHwnd() != nullptr)
        DestroyWindow();
    ClearResultStore();
}

BOOL CCircuitCheckDialog2::Create(CWnd* owner) { return CDialog::Create(IDD_CIRCUIT_CHECK, owner); }

// The table follows the Option enum, so an option added or moved there needs its control id at the
// same index. Option 10, kDupWireNb, gives 2233; an index outside the enum gives 0.
int CCircuitCheckDialog2::OptionControl(int option)
{
    static const int controls[CircuitCheckOptions::kCount] = {2227, 2236, 2228, 2235, 2229, 2230, 2231, 2232,
                                                              2399, 2427, 2233, 1381, 1382, 1383, 2238};
    return option >= 0 && option < CircuitCheckOptions::kCount ? controls[option] : 0;
}

void CCircuitCheckDialog2::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    // The first exchange attaches m_List to its control, so the list can be used only after
    // CDialog::OnInitDialog has run.
    DDX_Control(pDX, IDC_RESULT_LIST, m_List);
    for (int i = 0; i < CircuitCheckOptions::kCount; ++i)
        DDX_Check(pDX, OptionControl(i), m_Options.flags[i]);
}

BOOL CCircuitCheckDialog2::OnInitDialog()
{
    CDialog::OnInitDialog();
    const BYTE types[4] = {1, 1, 1, 1};
    if (m_List.SetColumnTypes(types, 4))
        m_List.EnableSort(TRUE);
    m_List.SetHighlightType(2);
    // A scale of zero or less counts as 1, so that no column gets the width 0. At a scale of 1.5
    // the Name column of 100 becomes 150.
    const double scale = KvAppShell().GetScreenScale() > 0 ? KvAppShell().GetScreenScale() : 1.0;
    const int attributeWidth = KvAppShell().GetResourceLanguage() == 1 ? 42 : 70;
    const struct {
        UINT text;
        int width;
    } columns[] = {{IDS_CHECK_NAME, 100}, {IDS_CHECK_ATTRIBUTE, attributeWidth}, {IDS_CHECK_LOCATION, 108}, {IDS_CHECK_CONTENT, 176}};
    for (int i = 0; i < 4; ++i)
        m_List.AddColumn(KvLoadText(columns[i].text), i, -1, LVCF_FMT | LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM,
                         LVCFMT_LEFT, static_cast<int>(columns[i].width * scale));
    KvWidenColumnsToHeadings(m_List);
    UpdateData(FALSE);
    UpdateWireOptions();
    CenterWindow();
    return TRUE;
}

// Counts the window itself and its direct children; focus in a control nested deeper gives FALSE.
BOOL CCircuitCheckDialog2::HasFocusWithin() const
{
    const HWND focus = ::GetFocus();
    // The test of m_hWnd matters too: a focused top-level window can have no parent, and that null
    // would equal the handle of a window not yet created.
    if (focus == nullptr || m_hWnd == nullptr)
        return FALSE;
    return focus == m_hWnd || ::GetParent(focus) == m_hWnd ? TRUE : FALSE;
}

void CCircuitCheckDialog2::UpdateWireOptions()
{
    // Only the enabling changes; the four boxes keep their ticks and still take part in the data
    // exchange.
    KvEnableDlgItems(this, {1381, 1382, 1383, 2238}, m_Options[CircuitCheckOptions::kDupWireNb] ? TRUE : FALSE);
}

void CCircuitCheckDialog2::OnDupWireNbClicked()
{
    // The click has changed only the box, so m_Options must be read from the controls before the
    // enabling is worked out.
    UpdateData(TRUE);
    UpdateWireOptions();
}

void CCircuitCheckDialog2::SetAllChecks(int on)
{
    m_Options.SetAllChecks(on);
    UpdateData(FALSE);
    UpdateWireOptions();
}

void CCircuitCheckDialog2::OnAllOn() { SetAllChecks(1); }

void CCircuitCheckDialog2::OnAllOff() { SetAllChecks(0); }

void CCircuitCheckDialog2::ClearResultStore() { m_Rows.clear(); }

// The item data points at the reference owned by the row, so the row must stay in m_Rows for as
// long as the item is listed.
void CCircuitCheckDialog2::AddResultRow(const CircuitCheckRow& row)
{
    // The other columns are set at the index InsertItem returns. A negative index means that the
    // list took no item, and the row is left out.
    const int at = m_List.InsertItem(m_List.GetItemCount(), row.name);
    if (at < 0)
        return;
    m_List.SetItemText(at, 1, row.attribute);
    m_List.SetItemText(at, 2, row.location);
    m_List.SetItemText(at, 3, KvLoadText(row.content));
    m_List.SetItemData(at, reinterpret_cast<DWORD_PTR>(row.ref.get()));
}

// OK starts a run and leaves the window open, which is why CDialog::OnOK is not called.
void CCircuitCheckDialog2::OnOK()
{
    UpdateData(TRUE);
    if (const UINT refusal = m_Options.Refusal()) {
        AfxMessageBox(refusal, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // Saved only after the refusal test, so a set of options that cannot run is not stored by this
    // call.
    m_Options.Save();
    m_List.DeleteAllItems();
    ClearResultStore();
    CCheckProgressHost progress(this);
    CircuitCheckResult result;
    RunCheck(m_pHost != nullptr ? *m_pHost : progress, result);
    // Without references to check, the list stays empty and no closing message appears.
    if (!result.ran)
        return;
    // Asked before the rows are moved out, because the message depends on whether the result still
    // holds rows.
    const UINT finalMessage = result.FinalMessage();
    m_Rows = std::move(result.rows);
    for (const auto& row : m_Rows)
        AddResultRow(*row);
    KvEnableDlgItem(this, IDC_EXPORT, m_List.GetItemCount() > 0 ? TRUE : FALSE);
    CString message;
    // At the limit the message is given 5120, otherwise the number of listed rows.
    message.Format(KvLoadText(finalMessage),
                   result.limitReached ? kCircuitCheckRowLimit : m_List.GetItemCount());
    AfxMessageBox(message, MB_OK | MB_ICONINFORMATION);
}

void CCircuitCheckDialog2::JumpToRow(int row) { KvJumpToListedReference(m_pDoc, m_List, row); }

void CCircuitCheckDialog2::OnDblclkResultList(NMHDR*, LRESULT* result)
{
    JumpToRow(m_List.GetSelectedItem());
    if (result != nullptr)
        *result = 0;
}

BOOL CCircuitCheckDialog2::ExportTo(const CString& path)
{
    // The texts come from the list and not from m_Rows, because sorting reorders the list while
    // m_Rows keeps the order of the run.
    std::vector<std::vector<CString>> lines;
    const int count = m_List.GetItemCount();
    for (int i = 0; i < count; ++i)
        lines.push_back({m_List.GetItemText(i, 0), m_List.GetItemText(i, 1), m_List.GetItemText(i, 2),
                         m_List.GetItemText(i, 3)});
    const std::string bytes = KvCircuitCheckCsv(lines);
    return KvWriteFileAtomic(KvNativePath(path), bytes.data(), bytes.size()) ? TRUE : FALSE;
}

void CCircuitCheckDialog2::OnExport()
{
    CWinApp* app = AfxGetApp();
    const CString folder = app != nullptr ? app->GetProfileString(kCheckSection, L"EXPORT_PATH", L"") : CString();
    CFileDialog dialog(FALSE, nullptr, nullptr, OFN_OVERWRITEPROMPT | OFN_CREATEPROMPT | OFN_HIDEREADONLY,
                       KvLoadText(IDS_CHECK_CSV_FILTER), this);
    // The structure keeps only a pointer to the text, so folder has to live until DoModal returns.
    dialog.m_ofn.lpstrInitialDir = folder;
    if (dialog.DoModal() != IDOK)
        return;
    const CString path = dialog.GetPathName();
    // The folder is stored before the file is written, so it is remembered even when the export
    // fails.
    if (app != nullptr)
        app->WriteProfileString(kCheckSection, L"EXPORT_PATH", dialog.GetFolderPath());
    if (!ExportTo(path)) {
        // Read first in this branch, since the calls below may replace the thread's last error.
        const LONG error = static_cast<LONG>(GetLastError());
        CFileException failure(CFileException::OsErrorToException(error), error, path);
        wchar_t text[256] = {};
        failure.GetErrorMessage(text, 255);
        AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
    }
}

void CCircuitCheckDialog2::OnHelpButton()
{
    if (CWinApp* app = AfxGetApp())
        app->WinHelp(kHelpContext);
}

void CCircuitCheckDialog2::OnClose()
{
    m_List.DeleteAllItems();
    ClearResultStore();
    CDialog::OnClose();
    // Posted and not sent: the command makes the owner delete this object, which must not happen
    // while the handler is still running.
    if (CWnd* parent = GetParent())
        ::PostMessage(parent->m_hWnd, WM_COMMAND, kClosedCommand, 0);
    else if (CWnd* frame = AfxGetMainWnd())
        ::PostMessage(frame->m_hWnd, WM_COMMAND, kClosedCommand, 0);
}

LRESULT CCircuitCheckDialog2::OnDocumentClosing(WPARAM, LPARAM lParam)
{
    // Both sides are compared as CDocument pointers, because a base pointer can differ in value
    // from the derived one. After a match m_pDoc is null, so a second notice returns 0.
    if (m_pDoc == nullptr || reinterpret_cast<CDocument*>(lParam) != static_cast<CDocument*>(m_pDoc))
        return 0;
    // The rows name places of that drawing: the window goes with it.
    m_List.DeleteAllItems();
    ClearResultStore();
    m_pDoc = nullptr;
    return 1;
}
