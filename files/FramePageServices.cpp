/*
 * Answers requests about pages: opening a drawing at a page, handing out copies of page data,
 * keeping the project tree in step and passing page changes on to views and page controls. Frame
 * objects such as the active view, the open documents and the page controls come from
 * FrameFileHost(), so a request that finds none of them ends quietly or with a neutral result. For
 * a path, several methods look for an open document first and read the file only when there is
 * none. Copies of page data go to the caller, while the title list stays with its document.
 */
#include "files/FramePageServices.h"

#include "common/DrawingConvert.h"
#include "common/FileKind.h"
#include "common/PathNames.h"
#include "document/DataContainer.h"
#include "document/DocumentCaches.h"
#include "document/EntityListFunctions.h"
#include "document/LentraxDoc.h"
#include "document/PageComboBox.h"
#include "document/PageInput.h"
#include "document/PageView.h"
#include "document/RefManager.h"
#include "files/DrawingHeaderRecords.h"
#include "files/FrameFileCommon.h"
#include "files/FrameFileHost.h"
#include "files/FrameViewServices.h"
#include "files/ProjectBar.h"
#include "files/WorkspaceFile.h"
#include "document/FileInfomation.h"
#include "outside/entcore/EntityKind.h"
#include "outside/entcore/Symbol.h"
#include "outside/streamer/DLL_Rawfile.h"
#include "platform/afx/FrameWnd.h"
#include "platform/afx/View.h"
#include "platform/win/WinApi.h"
#include "settings/ProgramSettings.h"

#include <memory>
#include <vector>

namespace {

CLentraxDoc* ActiveDocument()
{
    CView* view = FrameFileHost().GetActiveView();
    return view ? dynamic_cast<CLentraxDoc*>(view->GetDocument()) : nullptr;
}

// The version code of a drawing: an open document's header, else the file's.
int DrawingVersionCode(const CString& path)
{
    // The header in memory takes precedence over the file. An unreadable file gives 0, which
    // matches none of the codes that the callers here test for.
    if (CLentraxDoc* doc = FindOpenDrawingDoc(path))
        return HeaderVersionCode(doc->m_ZbnHeader);
    CDLL_Rawfile reader;
    if (!reader.ZumenHeaderRead(path))
        return 0;
    return HeaderVersionCode(reader.m_ZbnHeader);
}

// Page n of a file that is not open, as a new container; the original-
// drawing copies go to the second list.
std::unique_ptr<CDataContainer> ReadClosedPage(const CString& path, int page, bool checkVersion)
{
    // Builds the container in two stages: the entities are read into a list of their own, and only
    // a successful read is wrapped in a container. A null result covers a file that does not open,
    // an unsupported version and a failed page read alike.
    CFile file;
    if (!OpenFileToRead(file, path))
        return nullptr;
    ZbnHeaderED header;
    // Kind 5 is exempt from the version test and goes straight to the page read.
    if (checkVersion && GetProjectFileKind(path) != 5) {
        // A newer file than this program reads is never parsed.
        CDLL_Rawfile headerReader;
        UINT none = 0;
        if (!headerReader.OpenedZbnDataRead(file, &header, 0, none, nullptr)
            || !IsFileVersionSupported(header, TRUE))
            return nullptr;
    }
    auto list = std::make_unique<CEntityList>(10);
    CDLL_Rawfile reader(list.get());
    UINT count = 0;
    CPageInfo info;
    if (!reader.OpenedZbnDataRead(file, &header, static_cast<short>(page), count, &info, 0)) {
        // A failed read may already have put entities into the list. They are deleted one by one
        // here; the list object itself goes with its unique_ptr.
        while (!list->IsEmpty())
            delete list->RemoveHead();
        return nullptr;
    }
    auto c = std::make_unique<CDataContainer>();
    c->m_strPath = path;
    c->m_nPageNo = page;
    // This is the count reported by the read, taken before marked objects are moved to the second
    // list, so it need not equal the length of m_pList afterwards.
    c->m_nRecordCount = static_cast<int>(count);
    // From here the container holds the list, and the unique_ptr lets go of it.
    c->m_pList = list.release();
    c->m_PageInfo = info;
    c->m_pOriginalList = new CEntityList(10);
    MoveMarkedObjects(c->m_pList, c->m_pOriginalList);
    return c;
}

} // namespace

// Sorts out the clip question first, then sends workspace files to the project bar and everything
// else to the host as a document. The path is a local copy because the conversion may replace it,
// and the open at the end uses the replaced one.
BOOL CFramePageServices::OpenDrawingAtPage(const CString& pathIn, int page)
{
    CString path = pathIn;
    const int kind = GetProjectFileKind(path);
    const int version = DrawingVersionCode(path);
    if ((version == 2 || version == 4 || version == 6) && !TheProgramSettings().clipfile.nondevelopment) {
        CString question;
        question.Format(FrameText(IDS_FRAME_CLIP_OPEN).GetString(), path.GetString());
        // Yes goes on with the file as it is, No converts it first and gives up if that fails, and
        // Cancel opens nothing.
        const int answer = AfxMessageBox(question, MB_YESNOCANCEL | MB_ICONQUESTION);
        if (answer == IDCANCEL)
            return FALSE;
        if (answer == IDNO && !FrameFileHost().ConvertClipFile(path, FALSE))
            return FALSE;
    }
    if (kind == 0 || kind == 16 || kind == 21) {
        CProjectBar* bar = FrameProjectBar();
        if (bar == nullptr)
            return FALSE;
        // A workspace not yet listed is added. One already listed only gets a message when the bar
        // is visible; when the bar is hidden, it is shown instead.
        if (bar->FindProjectEntry(path) == nullptr)
            return bar->AddToProjectBar(path, TRUE);
        if (bar->IsVisible()) {
            AfxMessageBox(IDS_FRAME_PROJECT_OPEN, MB_OK | MB_ICONINFORMATION);
        } else if (CFrameWnd* frame = bar->GetParentFrame()) {
            frame->ShowControlBar(bar, TRUE, FALSE);
        }
        return TRUE;
    }
    if (page == 0) {
        // The open below reports a file that does not open.
        page = FindFirstExistingPage(path, FALSE);
        if (page < 0)
            page = 1;
    }
    return FrameFileHost().OpenDocumentAtPage(path, page);
}

HTREEITEM CFramePageServices::FindProjectTreeItem(const CString& path)
{
    CProjectBar* bar = FrameProjectBar();
    return bar ? bar->FindDrawingItem(bar->GetRootTreeItem(), path) : nullptr;
}

void CFramePageServices::UpdateDrawingTreeImage(const CString& path, const ZbnHeaderED& header)
{
    if (CProjectBar* bar = FrameProjectBar())
        bar->SetDrawingItemImageFromHeader(path, header);
}

void CFramePageServices::UpdateProjectPageItem(const CString& path, int page, const CPageInfo& info)
{
    if (CProjectBar* bar = FrameProjectBar())
        bar->SetPageItemImage(path, page, info, TRUE);
}

// Changes the entry, the caption in the tree and the workspace file that lists the drawing. A
// drawing that is not in the project has nothing to rename and also returns 1.
int CFramePageServices::RenameProjectDrawing(const CString& oldPath, const CString& newPath)
{
    CProjectBar* bar = FrameProjectBar();
    CFileInfomation* entry = bar ? bar->FindProjectEntry(oldPath) : nullptr;
    if (entry == nullptr)
        return 1;
    // The tree item is looked up by the old path while the entry still carries it; the new path is
    // set only afterwards.
    HTREEITEM item = bar->FindDrawingItem(bar->GetRootTreeItem(), oldPath);
    entry->m_strPath = newPath;
    entry->m_strFolder = GetFolderOfPath(newPath);
    if (item != nullptr)
        bar->m_wndTree.SetItemText(item, MakeDrawingCaption(GetFileNameOfPath(newPath), entry->m_strText));
    // The parent entry is kept as an integer and cast back to a pointer. Zero means there is no
    // parent, and then no workspace file is rewritten.
    if (auto* workspace = reinterpret_cast<CFileInfomation*>(entry->m_dwParent))
        RewriteWorkspaceFile(*workspace);
    return 1;
}

void CFramePageServices::RefreshDrawingTreeImage(const CString& path)
{
    // A drawing whose header cannot be read has version code 0 and so gets the ordinary drawing
    // image.
    if (CProjectBar* bar = FrameProjectBar())
        bar->SetDrawingItemImage(path, DrawingVersionCode(path) == 1 ? 22 : kImageDrawing);
}

int CFramePageServices::ReloadProjectDrawingPages(const CString& path, int page)
{
    CProjectBar* bar = FrameProjectBar();
    if (bar == nullptr)
        return 0;
    HTREEITEM drawing = bar->FindDrawingItem(bar->GetRootTreeItem(), path);
    if (drawing == nullptr)
        return 0;
    bar->RemoveDrawingPages(path);
    bar->ListDrawingPages(drawing);
    // Searched only after the pages are listed again, since an item found earlier would be one of
    // those just removed. A page that no longer exists returns 0, although the branch has already
    // been rebuilt.
    HTREEITEM item = bar->FindPageItem(bar->GetRootTreeItem(), path, page);
    if (item == nullptr)
        return 0;
    // The tree allows several selected items, so the old selection is cleared to leave this page
    // as the only one.
    bar->m_wndTree.ClearSelection();
    bar->m_wndTree.SelectItem(item);
    bar->m_wndTree.EnsureVisible(item);
    return 1;
}

void CFramePageServices::UpdateReferencePageInfo(const CString& path, int page, const CPageInfo& info)
{
    CLentraxDoc* doc = FindOpenDrawingDoc(path);
    if (doc == nullptr)
        return;
    // A page without a reference record is passed over; no record is created for it.
    if (POSITION pos = doc->FindRefManagerPos(page))
        static_cast<CRefManager*>(doc->m_RefManagers.GetAt(pos))->m_PageInfo = info;
}

CString CFramePageServices::GetFormatTitle(const CString& name)
{
    CString title;
    if (!FrameFileHost().FindFormatTitle(name, title))
        title.Empty();
    return title;
}

void CFramePageServices::ShowPagePreview(const CString& path, int page)
{
    if (TheProgramSettings().config.pagePreview)
        FrameFileHost().ShowPagePreview(path, page);
}

CString CFramePageServices::GetPreviewDrawingPath()
{
    return FrameFileHost().GetPreviewDrawingPath();
}

// The caller owns the result and must delete it. For an open drawing it is a copy of the page in
// memory, including changes not yet saved, and a page not yet loaded is read into the document
// first. A closed drawing is read from its file, and its symbols are reconnected before it is
// handed over.
CDataContainer* CFramePageServices::OnCopyPageData(const CString& path, int page)
{
    if (CLentraxDoc* doc = FindOpenDrawingDoc(path)) {
        CDataContainer* c = doc->GetPageData(page);
        if (c == nullptr && doc->ReadPage(page))
            c = doc->GetPageData(page);
        return c ? new CDataContainer(*c) : nullptr;
    }
    // A file newer than this program reads is refused here too, as the
    // preview's own copy does.
    std::unique_ptr<CDataContainer> c = ReadClosedPage(path, page, true);
    if (c == nullptr)
        return nullptr;
    FrameFileHost().ReconnectPreviewSymbols(*c);
    return c.release();
}

CDataContainer* CFramePageServices::OnCopyPreviewPageData(const CString& path, int page)
{
    if (FindOpenDrawingDoc(path) != nullptr)
        return OnCopyPageData(path, page);
    // Unlike OnCopyPageData, this returns a closed page as read, without reconnecting its symbols.
    // The caller owns the container here too.
    return ReadClosedPage(path, page, true).release();
}

namespace {

// Every view of the open drawings that shows a page, as a window and as a
// page view, with that page's data (null while it is not loaded).
template <class F>
void ForEachDrawingPageView(F visit)
{
    std::vector<CLentraxDoc*> docs;
    FrameFileHost().GetOpenDocuments(docs);
    for (CLentraxDoc* doc : docs) {
        // Document kind 1 is the one OnIsActiveDocDrawing reports as a drawing; other kinds are
        // passed over.
        if (doc->m_nDocKind != 1)
            continue;
        for (POSITION pos = doc->GetFirstViewPosition(); pos;) {
            CView* view = doc->GetNextView(pos);
            if (auto* page = dynamic_cast<CPageView*>(view))
                visit(*view, *page, doc->GetPageData(page->GetViewPageNo()));
        }
    }
}

}  // namespace

LRESULT CFramePageServices::OnSymbolChanged(const CString& libraryPath, LPARAM numberAndPhase)
{
    // Two values share the parameter: the symbol number in the low word and the phase in the high
    // word. 0x00010005 means symbol 5 after the change, and 0x00000005 the same symbol before it.
    const WORD number = LOWORD(static_cast<DWORD>(numberAndPhase));
    const BOOL after = HIWORD(static_cast<DWORD>(numberAndPhase)) != 0;
    std::vector<CLentraxDoc*> docs;
    FrameFileHost().GetOpenDocuments(docs);
    for (CLentraxDoc* doc : docs)
        if (doc->m_nDocKind == 1)
            doc->RedrawLibrarySymbol(libraryPath, number, after);
    return 0;
}

LRESULT CFramePageServices::OnInvalidateFileViews(const CString& formatPath)
{
    ForEachDrawingPageView([&](CView& view, CPageView&, CDataContainer* c) {
        // A view is redrawn only if its page is loaded and the page's format is in the cache.
        // Formats are cached by name, so the file is compared through the cached path, ignoring
        // case.
        CDataContainer* format = c ? DocumentCaches().FindCachedFormat(c->m_PageInfo.m_strFormatName) : nullptr;
        if (format != nullptr && format->m_strPath.CompareNoCase(formatPath) == 0)
            view.Invalidate(TRUE);
    });
    return 0;
}

LRESULT CFramePageServices::OnShowPageNumber(int page)
{
    if (TheProgramSettings().disp.pageSelCombo) {
        if (CPageComboBox* combo = FrameFileHost().GetPageCombo())
            combo->SetCurSel(page - 1);
    } else if (CPageInput* input = FrameFileHost().GetPageInput()) {
        input->SetPage(page);
    }
    return 0;
}

LRESULT CFramePageServices::OnEnablePageInput(BOOL enable)
{
    // Only the input field is switched; with the combo box in use this request changes nothing.
    if (!TheProgramSettings().disp.pageSelCombo)
        if (CPageInput* input = FrameFileHost().GetPageInput())
            input->EnableWindow(enable);
    return 0;
}

LRESULT CFramePageServices::OnGoToPage(WPARAM wParam, LPARAM lParam)
{
    // The message goes on with both parameters unchanged. The view's answer is dropped, so the
    // caller gets 0 whether or not a view was there.
    if (CView* view = FrameFileHost().GetActiveView())
        view->SendMessage(FM_GOTOPAGE, wParam, lParam);
    return 0;
}

CObList* CFramePageServices::OnGetPageTitles()
{
    CLentraxDoc* doc = ActiveDocument();
    // Points into the document itself: the caller must not delete the list or keep it beyond the
    // document's life.
    return doc ? &doc->m_PageTitles : nullptr;
}

int CFramePageServices::OnGetActiveDocKind()
{
    CLentraxDoc* doc = ActiveDocument();
    // -1 stands for no active document, so callers can tell that apart from a kind of 0.
    return doc ? doc->m_nDocKind : -1;
}

BOOL CFramePageServices::OnIsActiveDocDrawing()
{
    CLentraxDoc* doc = ActiveDocument();
    return doc != nullptr && doc->m_nDocKind == 1 ? TRUE : FALSE;
}

BOOL CFramePageServices::OnIsPageLoaded(const CString& path, int page)
{
    CLentraxDoc* doc = FindOpenDrawingDoc(path);
    if (doc == nullptr)
        return FALSE;
    // Page 0 asks only whether the drawing is open. For other pages the test does not load
    // anything, so an open drawing can still answer FALSE.
    return page == 0 || doc->GetPageData(page) != nullptr ? TRUE : FALSE;
}

BOOL CFramePageServices::OnIsDrawingAuthenticated(const CString& path)
{
    if (CLentraxDoc* doc = FindOpenDrawingDoc(path))
        return doc->m_ZbnHeader.authenticated ? TRUE : FALSE;
    // Reading one flag needs neither writing nor keeping others out.
    CFile file;
    if (!OpenFileToRead(file, path))
        return FALSE;
    CDLL_Rawfile reader;
    // FALSE also covers a file whose header cannot be read, so it does not prove that the drawing
    // is unauthenticated.
    return reader.ZumenHeaderRead(file) && reader.m_ZbnHeader.authenticated ? TRUE : FALSE;
}

LRESULT CFramePageServices::OnSavePageOfAllDocuments(const int* page)
{
    if (page == nullptr)
        return 0;
    std::vector<CLentraxDoc*> docs;
    FrameFileHost().GetOpenDocuments(docs);
    // The same page number is saved in each open document, whatever its kind, and the results are
    // not collected.
    for (CLentraxDoc* doc : docs)
        doc->SavePage(*page, TRUE);
    return 0;
}

void CFramePageServices::OnClearViewMarks()
{
    CFrameViewServices::EraseLocationMarks();
}

void CFramePageServices::OnCloseActiveWindow()
{
    CView* view = FrameFileHost().GetActiveView();
    // WM_CLOSE lets the frame go through its usual closing steps, which destroying the window
    // directly would skip.
    if (CFrameWnd* frame = view ? view->GetParentFrame() : nullptr)
        frame->SendMessage(WM_CLOSE, 0, 0);
}
