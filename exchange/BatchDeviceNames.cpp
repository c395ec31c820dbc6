/*
 * Collects the distinct external device names of a drawing, lets the user enter new names beside
 * them in a two-column list, and writes the replacements page by page. The command handler
 * collects first and opens the dialog only when the collection ran to its end and found a name.
 * The dialog turns its filled rows into pairs and hands them to the rename. Collection and rename
 * choose their texts through the same filter, ForEachDeviceText, so both must keep using it for
 * the listed names to match.
 */
#include "exchange/BatchDeviceNames.h"

#include "common/AppShell.h"
#include "common/LoadText.h"
#include "controls/DialogItems.h"
#include "document/DataContainer.h"
#include "document/LentraxDoc.h"
#include "files/DocumentPageWalk.h"
#include "files/FrameFileHost.h"
#include "outside/entcore/EntityKind.h"
#include "outside/entcore/SymAttText.h"
#include "outside/entcore/Symbol.h"
#include "platform/afx/WinApp.h"
#include "platform/win/DataExchange.h"
#include "platform/win/WaitCursor.h"
#include "platform/win/WinApi.h"

#include <algorithm>
#include <functional>

namespace {

constexpr UINT IDS_DEVICE_SAVE_FIRST = 24628;
constexpr UINT IDS_DEVICE_STOPPED = 27982;
constexpr UINT IDS_DEVICE_PRESENT = 27993;
constexpr UINT IDS_DEVICE_NEW = 27994;
constexpr UINT IDS_DEVICE_COLLECTING = 24963;
constexpr UINT IDS_DEVICE_NONE = 24964;
constexpr UINT IDS_DEVICE_ASK = 24965;
constexpr UINT IDS_DEVICE_CHANGED = 24967;
constexpr UINT IDS_DEVICE_CHANGING = 24966;
constexpr DWORD kDeviceHelpContext = 99152;

bool IsExternalDeviceCode(const CString& code)
{
    return code == L"*KP" || code == L"*KN";
}

// Each *KP or *KN text of the page's symbols (originals left out).
void ForEachDeviceText(CDataContainer& page, const std::function<void(CSymAttText&)>& visit)
{
    for (POSITION pos = page.m_pList->GetHeadPosition(); pos != nullptr;) {
        CEntity* e = page.m_pList->GetNext(pos);
        if (e->m_nType != ENTITY_SYMBOL || e->m_bOriginal)
            continue;
        auto* symbol = static_cast<CSymbol*>(e);
        for (POSITION at = symbol->m_AttList.GetHeadPosition(); at != nullptr;) {
            auto* att = static_cast<CSymAttText*>(symbol->m_AttList.GetNext(at));
            // Empty texts are dropped here, so neither the collection nor the rename sees them.
            if (IsExternalDeviceCode(att->m_Code) && !att->m_Value.IsEmpty())
                visit(*att);
        }
    }
}

}  // namespace

std::vector<CString> KvCollectExternalDeviceNames(CLentraxDoc& doc, bool* cancelled)
{
    std::vector<CString> names;
    if (cancelled != nullptr)
        *cancelled = false;
    CFrameFileHost& host = FrameFileHost();
    const int pages = doc.m_ZbnHeader.pageCount;
    host.BeginCancellableProgress(KvLoadText(IDS_DEVICE_COLLECTING), pages);
    for (int n = 1; n <= pages; ++n) {
        // Asked before the page is read, so a cancel costs no further page. The break still
        // reaches the end of the progress below.
        if (!host.StepCancellableProgress()) {
            if (cancelled != nullptr)
                *cancelled = true;
            break;
        }
        CWalkedPage page(doc, n);
        // A page without data is passed over and does not end the collection.
        if (page.Get() == nullptr || page.Get()->m_pList == nullptr)
            continue;
        // The comparison is exact and keeps the first occurrence: the texts K1, K2, K1, k1 give
        // K1, K2, k1.
        ForEachDeviceText(*page.Get(), [&names](CSymAttText& att) {
            if (std::find(names.begin(), names.end(), att.m_Value) == names.end())
                names.push_back(att.m_Value);
        });
    }
    host.EndCancellableProgress();
    return names;
}

int KvRenameExternalDevices(CLentraxDoc& doc, const KvDeviceRenames& renames, KvDeviceRenameRun& run)
{
    bool asked = false, allowed = true;
    KvWalkEditedPages(doc, KvLoadText(IDS_DEVICE_CHANGING), run, [&](CWalkedPage& page, CDataContainer& c, int n) {
        std::vector<std::pair<CSymAttText*, CString>> before;
        ForEachDeviceText(c, [&](CSymAttText& att) {
            // Each text is looked up once, by the value it had before the run, so names can be
            // swapped: with A to B and B to A, a text A ends as B and is not turned back. If a
            // present name occurs twice in the pairs, the first one counts.
            const auto found = std::find_if(renames.begin(), renames.end(),
                                            [&att](const auto& r) { return r.first == att.m_Value; });
            if (found == renames.end())
                return;
            // Saved before the text is overwritten. The list serves both to restore the page and,
            // by its size, as the number of replaced texts.
            before.emplace_back(&att, att.m_Value);
            att.m_Value = found->second;
        });
        // Nothing matched: the page is not written and the walk goes on.
        if (before.empty())
            return true;
        if (!KvWriteWalkedPage(doc, page, n, before, static_cast<int>(before.size()), asked, allowed, run))
            return false;
        if (!page.WasReadHere())
            RepaintPageViews(doc, n);
        return true;
    });
    // The pages changed under the running command: it starts again.
    FrameFileHost().RestartCurrentCommand();
    // A stopped run still returns its total, so the caller can report what was done before the
    // stop.
    if (run.failedPage != 0)
        KvReportStoppedWalk(IDS_DEVICE_STOPPED, run.failedPage, run.written);
    return run.total;
}

void KvOnBatchExternalDeviceName(CLentraxDoc& doc)
{
    if (!KvSaveChangedPagesFirst(doc, IDS_DEVICE_SAVE_FIRST))
        return;
    bool cancelled = false;
    const std::vector<CString> names = KvCollectExternalDeviceNames(doc, &cancelled);
    // The collection's progress window took the prompt away.
    FrameFileHost().RestartCurrentCommand();
    if (cancelled)
        return;
    if (names.empty()) {
        AfxMessageBox(IDS_DEVICE_NONE, MB_OK | MB_ICONINFORMATION);
        return;
    }
    // The dialog keeps a reference to names, not a copy, so the vector must live until DoModal
    // returns.
    CChangeDeviceNameDialog dialog(doc, names);
    dialog.DoModal();
}

BEGIN_MESSAGE_MAP(CChangeDeviceNameDialog, CDialog)
    ON_BN_CLICKED(CChangeDeviceNameDialog::IDC_EXECUTE, OnExecute)
    ON_BN_CLICKED(CChangeDeviceNameDialog::IDC_HELP_BUTTON, OnHelpButton)
END_MESSAGE_MAP()

CChangeDeviceNameDialog::CChangeDeviceNameDialog(CLentraxDoc& doc, const std::vector<CString>& presentNames,
                                                 CWnd* pParent)
    : CDialog(IDD_CHANGE_DEVICE_NAME, pParent), m_Doc(doc), m_Names(presentNames)
{
}

void CChangeDeviceNameDialog::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_NAME_LIST, m_List);
}

BOOL CChangeDeviceNameDialog::OnInitDialog()
{
    // The base call runs DoDataExchange, which attaches m_List to its control. The columns and
    // rows can only be added after it.
    CDialog::OnInitDialog();
    const int width = static_cast<int>(95 * KvAppShell().GetScreenScale());
    const int mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM;
    m_List.AddColumn(KvLoadText(IDS_DEVICE_PRESENT), 0, 0, mask, LVCFMT_LEFT, width);
    m_List.AddColumn(KvLoadText(IDS_DEVICE_NEW), 1, 1, mask, LVCFMT_LEFT, width);
    static const BYTE kTypes[] = {1, 1};
    m_List.SetColumnTypes(kTypes, 2);
    m_List.EnableSort(TRUE);
    m_List.SetHighlightType(2);
    m_List.EditColLimitText(1, 32);
    m_List.SetEndEditMessageID(kEndEdit);
    // Only column 0 is filled. The empty column 1 means that the name is to stay as it is.
    for (const CString& name : m_Names)
        m_List.AddItem(m_List.GetItemCount(), 0, name);
    // No row has a new name yet, so there is nothing to execute.
    KvEnableDlgItem(this, IDC_EXECUTE, FALSE);
    return TRUE;
}

BOOL CChangeDeviceNameDialog::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // The list reports the end of a cell edit as a command with this id and no control handle. The
    // button then follows the rows: it is enabled while at least one new name is filled in and
    // disabled again when the last one is cleared.
    if (LOWORD(wParam) == kEndEdit && lParam == 0) {
        KvEnableDlgItem(this, IDC_EXECUTE, Requested().empty() ? FALSE : TRUE);
        return TRUE;
    }
    return CDialog::OnCommand(wParam, lParam);
}

KvDeviceRenames CChangeDeviceNameDialog::Requested() const
{
    KvDeviceRenames renames;
    for (int row = 0; row < m_List.GetItemCount(); ++row) {
        // Rows left blank give no pair, so a name cannot be replaced by an empty text. K1 with M1
        // and K2 with nothing yield the single pair K1, M1.
        const CString name = m_List.GetItemText(row, 1);
        if (!name.IsEmpty())
            renames.emplace_back(m_List.GetItemText(row, 0), name);
    }
    return renames;
}

void CChangeDeviceNameDialog::OnExecute()
{
    // Ends a cell edit still in progress before Requested reads the rows.
    m_List.EndEdit();
    if (AfxMessageBox(IDS_DEVICE_ASK, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    KvDeviceRenameRun run;
    {
        // The inner block takes the wait cursor away before the message with the count appears.
        CWaitCursor wait;
        m_nLastCount = KvRenameExternalDevices(m_Doc, Requested(), run);
    }
    CString count;
    count.Format(KvLoadText(IDS_DEVICE_CHANGED).GetString(), m_nLastCount);
    AfxMessageBox(count, MB_OK | MB_ICONINFORMATION);
    EndDialog(IDOK);
}

void CChangeDeviceNameDialog::OnHelpButton()
{
    if (CWinApp* app = AfxGetApp())
        app->WinHelp(kDeviceHelpContext);
}
