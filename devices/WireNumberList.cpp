/*
 * Takes the user from the options dialog to pages written in the drawing. The command first saves
 * the shown page, so that the file is current, then has CWireNumber read the wires from that file
 * and lay them out as entity lists, one for each page. KvWriteWireListPages makes the page record
 * for them and KvWriteListPages writes them, updates the references and frees the lists. The
 * dialog keeps its choices in the application profile between runs. Its CSV export does not take
 * this path: it sends the chosen file name to the main window in a message.
 */
#include "devices/WireNumberList.h"

#include "document/DataContainer.h"
#include "document/DocumentFrameLink.h"
#include "document/DrawingSideData.h"
#include "document/LentraxDoc.h"
#include "files/DocumentBatchEdits.h"
#include "files/FrameFileCommon.h"
#include "files/FrameFileHost.h"
#include "files/FramePageCommands.h"
#include "files/FrameViewServices.h"
#include "outside/linetag/WireNumber.h"
#include "outside/streamer/DLL_Rawfile.h"
#include "platform/afx/WinApp.h"
#include "platform/win/DataExchange.h"
#include "platform/win/FileDialog.h"
#include "platform/win/WaitCursor.h"
#include "platform/win/WinApi.h"

#include "devices/ComboItems.h"

namespace {

constexpr UINT IDS_DEFAULT_PAGE_NAME = 25257;
constexpr UINT IDS_CSV_FILTER = 24734;
constexpr UINT IDS_SINGLE_ITEMS = 29140;
constexpr UINT IDS_METHOD_ITEMS = 29141;
constexpr UINT WM_WRITE_WIRE_LIST = 33746;
constexpr int kPageNameLimit = 40;

} // namespace

BEGIN_MESSAGE_MAP(CWireListDialog, CDialog)
    ON_BN_CLICKED(CWireListDialog::IDC_EXPORT_CSV, OnExportCsv)
END_MESSAGE_MAP()

void CWireListDialog::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_CBIndex(pDX, IDC_SINGLE, m_nSingle);
    DDX_CBIndex(pDX, IDC_METHOD, m_nMethod);
    DDX_Text(pDX, IDC_PAGE_NAME, m_strPageName);
    DDV_MaxChars(pDX, m_strPageName, kPageNameLimit);
}

BOOL CWireListDialog::OnInitDialog()
{
    CWinApp* app = AfxGetApp();
    CString fallback;
    fallback.LoadString(IDS_DEFAULT_PAGE_NAME);
    if (app != nullptr) {
        m_strPageName = app->GetProfileString(L"WIREINFO", L"PAGENAME", fallback);
        m_nMethod = static_cast<int>(app->GetProfileInt(L"WIREINFO", L"METHOD", 0));
        m_nSingle = static_cast<int>(app->GetProfileInt(L"PARAMS", L"ZERO_WIRE_METHOD", 0));
    }
    // The profile can hold any value, so each is brought into range before use: a long name is cut
    // to 40 characters, and a stored method of 5 becomes 0.
    m_strPageName = m_strPageName.Left(kPageNameLimit);
    if (m_nMethod < 0 || m_nMethod > 2)
        m_nMethod = 0;
    if (m_nSingle < 0 || m_nSingle > 2)
        m_nSingle = 0;
    FillComboFromLines(this, IDC_SINGLE, IDS_SINGLE_ITEMS, 3);
    FillComboFromLines(this, IDC_METHOD, IDS_METHOD_ITEMS, 3);
    if (CWnd* edit = GetDlgItem(IDC_PAGE_NAME))
        edit->SendMessage(EM_LIMITTEXT, kPageNameLimit);
    // The base call moves the members into the controls, so the members must be set and the combo
    // boxes filled before it. An empty combo box could not take the index.
    CDialog::OnInitDialog();
    return TRUE;
}

void CWireListDialog::OnOK()
{
    // A page name over the limit makes the transfer fail; the dialog then stays open and nothing
    // is stored. As the transfer is done here, the dialog is ended directly and not through the
    // base OnOK.
    if (!UpdateData(TRUE))
        return;
    if (CWinApp* app = AfxGetApp()) {
        app->WriteProfileString(L"WIREINFO", L"PAGENAME", m_strPageName);
        app->WriteProfileInt(L"WIREINFO", L"METHOD", m_nMethod);
        app->WriteProfileInt(L"PARAMS", L"ZERO_WIRE_METHOD", m_nSingle);
    }
    EndDialog(IDOK);
}

void CWireListDialog::OnExportCsv()
{
    if (!UpdateData(TRUE))
        return;
    CWinApp* app = AfxGetApp();
    const CString folder = app != nullptr ? app->GetProfileString(L"WIRELIST", L"CSV_HOLDER", L"") : CString();
    CString filter;
    filter.LoadString(IDS_CSV_FILTER);
    CFileDialog dialog(FALSE, L"CSV", nullptr, OFN_OVERWRITEPROMPT | OFN_CREATEPROMPT | OFN_PATHMUSTEXIST, filter,
                       this);
    // Only the pointer is stored, so folder must live until DoModal returns.
    dialog.m_ofn.lpstrInitialDir = folder;
    if (dialog.DoModal() != IDOK)
        return;
    const CString path = dialog.GetPathName();
    const int slash = path.ReverseFind(L'\\');
    if (app != nullptr)
        app->WriteProfileString(L"WIRELIST", L"CSV_HOLDER", slash > 0 ? path.Left(slash) : CString());
    // SendMessage returns only after the window has handled the message, so the pointer into path
    // stays valid throughout. A posted message would outlive the string.
    if (CWnd* frame = AfxGetMainWnd())
        frame->SendMessage(WM_WRITE_WIRE_LIST, reinterpret_cast<WPARAM>(path.GetString()), m_nSingle);
}

int KvWriteWireListPages(CLentraxDoc& doc, CObList& pages, int activePage, int method, const CString& pageName)
{
    CDataContainer* current = doc.GetPageData(activePage);
    // A copy, so the changes below leave the active page's own record as it is.
    CPageInfo record = current != nullptr ? current->m_PageInfo : CPageInfo();
    record.m_bMarking = 0;
    record.m_strPageName = pageName;
    if (method != 0)
        record.pageKind = 7;
    return KvWriteListPages(doc, pages, activePage, method, record);
}

int KvWriteListPages(CLentraxDoc& doc, CObList& pages, int activePage, int method, const CPageInfo& record)
{
    // The number of the next page to insert. With page 3 of 12 active and three list pages, method
    // 0 replaces page 3 and inserts 4 and 5, method 1 inserts 4 to 6, and method 2 appends 13 to
    // 15.
    int next = method == 2 ? doc.m_ZbnHeader.pageCount + 1 : activePage + 1;
    const CString path = doc.GetPathName();
    int written = 0;
    POSITION pos = pages.GetHeadPosition();
    if (method == 0 && pos != nullptr) {
        // GetNext moves pos on, so the loop below begins with the second list page.
        auto* first = static_cast<CEntityList*>(pages.GetNext(pos));
        CPageInfo info = record;
        // A page the file did not take is said and ends the run: it must
        // not pass for a written list.
        if (!CDocumentBatchEdits::WriteGeneratedPage(doc, *first, activePage, info)) {
            ReportPageNotWritten(activePage);
            pos = nullptr;
        } else {
            // The view of the replaced page shows the list.
            doc.UnloadPage(activePage);
            doc.ReadPage(activePage);
            doc.AttachPageToViews(activePage);
            DrawingSideData().CollectPageReferences(doc, first, activePage, info);
            DocumentFrameLink().UpdatePageInfo(path, activePage, info);
            ++written;
        }
    }
    while (pos != nullptr) {
        auto* page = static_cast<CEntityList*>(pages.GetNext(pos));
        // A full page table has said so; nothing is written over a page.
        if (!CFramePageCommands::InsertPage(path, next))
            break;
        // Each page starts from a fresh copy of the record, so nothing set for one page carries
        // over to the next.
        CPageInfo info = record;
        if (!CDocumentBatchEdits::WriteGeneratedPage(doc, *page, next, info)) {
            ReportPageNotWritten(next);
            break;
        }
        DrawingSideData().CollectPageReferences(doc, page, next, info);
        DocumentFrameLink().UpdatePageInfo(path, next, info);
        ++written;
        ++next;
    }
    // Each written page's references are its own: a replaced page's old
    // records would otherwise stay in the name map and the REF file written
    // at close.
    if (written > 0)
        DrawingSideData().UpdateAllCoilReferences(doc);
    // Frees all list pages, written or not, so the caller must not use them after this call.
    CWireNumber::FreeListPages(pages);
    CFramePageCommands::ReloadPageInfoCache(doc);
    CFrameViewServices::RefreshPageCombo(&doc);
    return written;
}

BOOL KvCanWireNumberList(const CLentraxDoc* doc)
{
    // Pages are written: not while the frame closes views without saving,
    // nor into a drawing opened read-only.
    return doc != nullptr && doc->m_nDocKind == 1 && !doc->m_bReadOnly && !IsPageWriteSuppressed() ? TRUE : FALSE;
}

INT_PTR KvOnWireNumberList(CLentraxDoc& doc, int activePage)
{
    if (!KvCanWireNumberList(&doc) || activePage < 1)
        return IDCANCEL;
    CWireListDialog dialog(AfxGetMainWnd());
    if (dialog.DoModal() != IDOK)
        return IDCANCEL;
    CWaitCursor wait;
    // The wires are read from the file: the shown page goes there first.
    // An unedited page of an authenticated drawing is there already, and
    // writing it again would only offer to drop the authentication.
    const CDataContainer* shown = doc.GetPageData(activePage);
    if (shown == nullptr || shown->IsModified() || doc.m_ZbnHeader.authenticated == 0)
        doc.SavePage(activePage, TRUE);
    CWireNumber wires;
    if (!wires.CreateWireNo(&doc.m_File, 1, doc.m_ZbnHeader.pageCount, FrameFileHost().GetSymbolFolder() + L"\\", 1,
                            1))
        return IDCANCEL;
    CDataContainer* current = doc.GetPageData(activePage);
    CPageInfo record = current != nullptr ? current->m_PageInfo : CPageInfo();
    record.m_bMarking = 0;
    CObList pages;
    int count = 0;
    // On these early exits KvWriteListPages is not reached, so the pages are freed here.
    if (!wires.WireNoList(&pages, count, dialog.m_nSingle, &record) || pages.IsEmpty()) {
        CWireNumber::FreeListPages(pages);
        return IDCANCEL;
    }
    KvWriteWireListPages(doc, pages, activePage, dialog.m_nMethod, dialog.m_strPageName);
    return IDOK;
}
