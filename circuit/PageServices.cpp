/*
 * Does the page-level work of one open document on state that lives in CLentraxDoc: the loaded
 * pages, the page table, the views and the open drawing file. When a window closes, the answer
 * leads to SavePage or to a fresh read of the page's references, and DropPage detaches views and
 * tools before the page is unloaded. Printed dates end in WriteStamp, which writes the file's
 * record first and the cached row second. RenameDrawing closes the file, renames it and leaves the
 * opening, with its fallbacks, to ReopenDrawingFile.
 */
#include "circuit/PageServices.h"

#include "circuit/CircuitStrings.h"
#include "circuit/CrossReferenceModel.h"
#include "common/PageSelection.h"
#include "commands/PDFunc.h"
#include "common/SymConnect.h"
#include "outside/entcore/Symbol.h"
#include "commands/PDFuncManager.h"
#include "document/DataContainer.h"
#include "document/LentraxDoc.h"
#include "document/MemPageInfo.h"
#include "document/PageView.h"
#include "files/FrameFileCommon.h"
#include "files/FrameFileHost.h"
#include "files/FrameViewServices.h"
#include "outside/streamer/DLL_Rawfile.h"
#include "platform/afx/View.h"
#include "platform/core/Time.h"
#include "platform/core/files/File.h"
#include "platform/core/Exceptions.h"
#include "platform/win/WinApi.h"

#include <algorithm>
#include <cwchar>

namespace {

constexpr int kDrawing = 1;
constexpr int kFormat = 3;
constexpr int kSymbol = 4;
constexpr int kSignSymbol = 5;
constexpr int kEmbeddedSymbol = 6;
constexpr int kEmbeddedFormat = 7;

// The table holds its rows in page order, so page 3 is found at index 2. A page below 1 or past
// the last row gives nullptr, which callers take as nothing cached.
CMemPageInfo* CacheRow(CLentraxDoc& doc, int page)
{
    if (page < 1)
        return nullptr;
    POSITION pos = doc.m_PageTable.FindIndex(page - 1);
    return pos != nullptr ? static_cast<CMemPageInfo*>(doc.m_PageTable.GetAt(pos)) : nullptr;
}

// The page's changes are gone: nothing may keep pointing at its container.
void DropPage(CLentraxDoc& doc, int page, CDataContainer* container)
{
    for (POSITION pos = doc.GetFirstViewPosition(); pos != nullptr;) {
        auto* view = dynamic_cast<CPageView*>(doc.GetNextView(pos));
        if (view != nullptr && view->GetViewPageNo() == page)
            view->SetViewPageData(nullptr);
    }
    // Tools are matched by container and not by page number, so a tool working on another page
    // keeps its data. Any of the three may be null.
    for (CPDFunc* f : {CPDFuncManager::GetCurrentTool(), CPDFuncManager::GetActiveTool(),
                       CPDFuncManager::GetSuspendedTool()}) {
        if (f != nullptr && f->GetDataContainer() == container)
            f->SetDataContainer(nullptr);
    }
    doc.UnloadPage(page);
}

std::int64_t Now() { return static_cast<std::int64_t>(CTime::GetCurrentTime().GetTime()); }

} // namespace

// ---- the save question ----

namespace {

// The save question of a page, by document kind.
CString SaveQuestion(CLentraxDoc& doc, int page, const CDataContainer& container)
{
    CString number;
    number.Format(L"%d", page);
    CString text;
    // A format names its own file when the container has a path, else the document's. The embedded
    // kinds ask without naming a file; a kind without a case, such as kSymbol, is asked about with
    // path and page number.
    switch (doc.m_nDocKind) {
    case kFormat:
        AfxFormatString1(text, IDS_SAVE_FORMAT_Q, container.m_strPath.IsEmpty() ? doc.GetPathName()
                                                                                : container.m_strPath);
        break;
    case kEmbeddedFormat:
        text = CircuitString(IDS_SAVE_EMBEDDED_FORMAT_Q);
        break;
    case kEmbeddedSymbol:
        text = CircuitString(IDS_SAVE_EMBEDDED_SYMBOL_Q);
        break;
    default:
        AfxFormatString2(text, doc.m_nDocKind == kDrawing ? IDS_SAVE_DRAWING_PAGE_Q : IDS_SAVE_OTHER_PAGE_Q,
                         doc.GetPathName(), number);
        break;
    }
    return text;
}

// No: the page's changes are forgotten, and so are the references they
// made, so the side files written at close hold what the file holds.
void ForgetPageChanges(CLentraxDoc& doc, int page)
{
    if (doc.m_nDocKind == kDrawing)
        CCrossReferenceModel(doc).RefreshPageReferences(page);
}

} // namespace

// The result says whether the window may close, not whether anything was saved: with two views on
// the page it is 1 at once, changed or not, because the other view keeps the page. With g_NoPrompt
// a changed page skips the question and is not saved.
int CPageServices::QuerySavePage(int page, BOOL unload)
{
    CLentraxDoc& doc = m_doc;
    CDataContainer* container = doc.GetPageData(page);
    if (container == nullptr)
        return 0;
    // The running command is cancelled before the modified flag is read below, so the question
    // rests on the page as the command leaves it.
    if (!g_BatchClosing)
        CPDFuncManager::Cancel();
    const int views = doc.CountPageViews(page);
    if (views >= 2)
        return 1;
    if (views == 0)
        return 0;
    if (container->IsModified() && !g_NoPrompt) {
        // A Yes/No box returns no IDCANCEL, so in a batch only a failed save can still keep the
        // window from here on.
        const UINT buttons = (g_BatchClosing ? MB_YESNO : MB_YESNOCANCEL) | MB_ICONQUESTION;
        switch (AfxMessageBox(SaveQuestion(doc, page, *container), buttons)) {
        case IDCANCEL:
            return 0;
        case IDYES:
            // A page that could not be written keeps its window, whatever
            // the document's kind, so its changes are not lost with it; the
            // save has told the user why.
            if (!doc.SavePage(page, TRUE))
                return 0;
            break;
        default:
            ForgetPageChanges(doc, page);
            // The changes go with the page; a later view reads it again.
            DropPage(doc, page, container);
            return 1;
        }
    }
    if (unload)
        DropPage(doc, page, container);
    return 1;
}

// Runs in passes: collect, ask, save, forget. The forget pass starts only when the saves have all
// succeeded, so a failed save leaves the pages answered with No still modified.
BOOL CPageServices::QueryCloseDocument()
{
    CLentraxDoc& doc = m_doc;
    if (g_NoPrompt)
        return TRUE;
    // Page numbers are kept rather than pointers, and each container is looked up again before
    // use; a page no longer loaded by then is skipped.
    std::vector<int> pages;
    for (POSITION pos = doc.m_LoadedPages.GetHeadPosition(); pos != nullptr;) {
        const auto* c = static_cast<const CDataContainer*>(doc.m_LoadedPages.GetNext(pos));
        if (c->IsModified())
            pages.push_back(c->m_nPageNo);
    }
    if (pages.empty())
        return TRUE;
    if (!g_BatchClosing)
        CPDFuncManager::Cancel();
    const UINT buttons = (g_BatchClosing ? MB_YESNO : MB_YESNOCANCEL) | MB_ICONQUESTION;
    std::vector<int> kept;
    std::vector<int> dropped;
    for (int page : pages) {
        const CDataContainer* container = doc.GetPageData(page);
        if (container == nullptr)
            continue;
        switch (AfxMessageBox(SaveQuestion(doc, page, *container), buttons)) {
        case IDCANCEL:
            return FALSE;
        case IDYES:
            kept.push_back(page);
            break;
        default:
            dropped.push_back(page);
            break;
        }
    }
    // A page that could not be written keeps the document open with every
    // change still in it; the save has told the user why.
    for (int page : kept)
        if (!doc.SavePage(page, TRUE))
            return FALSE;
    for (int page : dropped) {
        ForgetPageChanges(doc, page);
        // The page stays loaded here, unlike after a No in QuerySavePage. With the flag cleared, a
        // later QuerySavePage finds it unchanged and does not ask again.
        if (CDataContainer* container = doc.GetPageData(page))
            container->SetModified(FALSE);
    }
    return TRUE;
}

BOOL CPageServices::IsPageExist(int page)
{
    // The range is checked before the cast to short: 40000 would turn into -25536 and ask for a
    // different page.
    if (m_doc.m_File.m_hFile == CFile::hFileNull || page < 1 || page > 0x7FFF)
        return FALSE;
    CDLL_Rawfile probe;
    return probe.IsPageExist(m_doc.m_File, static_cast<short>(page)) ? TRUE : FALSE;
}

// ---- repainting ----

void CPageServices::InvalidatePageViews(int page, const CDoubleRect* area)
{
    const bool every = m_doc.m_nDocKind == kFormat;
    for (POSITION pos = m_doc.GetFirstViewPosition(); pos;) {
        CView* view = m_doc.GetNextView(pos);
        auto* pageView = dynamic_cast<CPageView*>(view);
        if (pageView == nullptr || (!every && pageView->GetViewPageNo() != page))
            continue;
        if (area == nullptr)
            view->Invalidate(TRUE);
        else
            pageView->InvalidateViewArea(*area);   // client pixels, inflated by 2
    }
}

void CPageServices::InvalidatePageListViews(const CWordArray& pages)
{
    for (INT_PTR i = 0; i < pages.GetSize(); ++i)
        InvalidatePageViews(pages.GetAt(i), nullptr);
}

void CPageServices::InvalidateAllPageViews()
{
    if (m_doc.m_nDocKind != kDrawing)
        return;
    for (POSITION pos = m_doc.GetFirstViewPosition(); pos;)
        if (auto* view = dynamic_cast<CPageView*>(m_doc.GetNextView(pos)))
            InvalidatePageViews(view->GetViewPageNo(), nullptr);
}


int CPageServices::GetActiveViewPage()
{
    CView* active = FrameFileHost().GetActiveView();
    // The frame's active view can belong to another open document, whose page number would mean
    // nothing here.
    if (active == nullptr || active->GetDocument() != &m_doc)
        return 0;
    auto* view = dynamic_cast<CPageView*>(active);
    return view != nullptr ? view->GetViewPageNo() : 0;
}

// ---- the page-information cache ----

void CPageServices::SetCachedPageInfo(int page, const CPageInfo& info)
{
    // A page without a row is passed over, so after ClearPageInfoCache nothing is stored until the
    // rows are built again.
    if (CMemPageInfo* row = CacheRow(m_doc, page)) {
        row->m_PageInfo = info;
        row->m_bValid = 1;
    }
}

void CPageServices::ClearPageInfoCache()
{
    while (!m_doc.m_PageTable.IsEmpty())
        delete static_cast<CMemPageInfo*>(m_doc.m_PageTable.RemoveHead());
}

// ---- printed date ----

BOOL CPageServices::WriteStamp(int page, std::int64_t now, const CPageInfo* inMemory)
{
    // Works on a local record, so the caller's is not touched. With inMemory the record in memory
    // goes to the file, its other changed fields included; without it the file's own record is
    // read and only the date differs.
    CPageInfo record;
    CDLL_Rawfile raw;
    if (inMemory != nullptr)
        record = *inMemory;
    else if (!raw.GetPageInfo(m_doc.m_File, static_cast<short>(page), record))
        return TRUE;   // an unreadable page is passed over
    record.m_tmPrint = now;
    if (!raw.WritePageInfo(m_doc.m_File, static_cast<short>(page), record))
        return FALSE;
    // Comes after the successful write, so the cached row does not show a date the file lacks.
    SetCachedPageInfo(page, record);
    return TRUE;
}

BOOL CPageServices::StampPrintDate(int first, int last) { return StampPrintDate(first, last, Now()); }

BOOL CPageServices::StampPrintDate(int first, int last, std::int64_t now)
{
    // A read-only drawing counts as done, so the caller sees no failure for a date that cannot be
    // written.
    if (m_doc.m_bReadOnly)
        return TRUE;
    CDrawingWriteScope scope(m_doc);
    return scope.IsOpen() && StampRange(first, last, now) ? TRUE : FALSE;
}

BOOL CPageServices::StampRange(int first, int last, std::int64_t now)
{
    // Clamped at both ends: first -2 and last 3 stamp pages 1 to 3, while a first above last
    // stamps nothing and returns TRUE.
    for (int page = std::max(first, 1); page <= last && page <= 0x7FFF; ++page) {
        CPageInfo record;
        CDLL_Rawfile raw;
        // A loaded page gets the date in memory too, so that memory and file agree. WriteStamp is
        // still given nullptr, which keeps unsaved changes of the record out of the file.
        if (CDataContainer* c = m_doc.GetPageData(page))
            c->m_PageInfo.m_tmPrint = now;
        else if (!raw.GetPageInfo(m_doc.m_File, static_cast<short>(page), record))
            continue;
        if (!WriteStamp(page, now, nullptr))
            return FALSE;
    }
    return TRUE;
}

BOOL CPageServices::StampPrintDateForPages(const CString& text, int pageCount)
{
    return StampPrintDateForPages(text, pageCount, Now());
}

BOOL CPageServices::StampPrintDateForPages(const CString& text, int pageCount, std::int64_t now)
{
    if (m_doc.m_bReadOnly)
        return TRUE;
    // The drawing is held for writing while the records are written.
    CDrawingWriteScope scope(m_doc);
    if (!scope.IsOpen())
        return FALSE;
    // A loaded page's marking flag is its record in memory.
    const auto markOf = [this](int page) {
        // Gives 1 for marked, 0 for unmarked and -1 for a page that cannot be read or whose number
        // does not fit a short.
        if (page > 0x7FFF)
            return -1;
        if (const CDataContainer* c = m_doc.GetPageData(page))
            return c->m_PageInfo.m_bMarking != 0 ? 1 : 0;
        CPageInfo record;
        CDLL_Rawfile raw;
        return raw.GetPageInfo(m_doc.m_File, static_cast<short>(page), record) ? (record.m_bMarking != 0 ? 1 : 0) : -1;
    };
    const bool marking = text == L"marking";
    for (int page : KvPrintSelectionPages(text, pageCount, markOf)) {
        // StampRange is called and not StampPrintDate, because the scope above already holds the
        // drawing. Pages 3, 4, 5 and 8 make four calls of one page each.
        if (!marking) {
            if (!StampRange(page, page, now))
                return FALSE;
            continue;
        }
        // A marked loaded page writes its record in memory, as it stands.
        CDataContainer* c = m_doc.GetPageData(page);
        if (c != nullptr)
            c->m_PageInfo.m_tmPrint = now;
        if (!WriteStamp(page, now, c != nullptr ? &c->m_PageInfo : nullptr))
            return FALSE;
    }
    return TRUE;
}

// ---- the file ----

BOOL CPageServices::RenameDrawing(const CString& path, BOOL rename)
{
    CLentraxDoc& doc = m_doc;
    const CString oldPath = doc.GetPathName();
    // Closed first, since Windows refuses to rename a file that is still held open without delete
    // sharing.
    if (doc.m_File.m_hFile != CFile::hFileNull)
        doc.m_File.Close();
    if (rename) {
        try {
            CFile::Rename(oldPath, path);
        } catch (CFileException* e) {
            // The file keeps its name, so the document keeps it too.
            TCHAR cause[256] = {};
            e->GetErrorMessage(cause, 256);
            e->Delete();
            AfxMessageBox(cause, MB_OK | MB_ICONSTOP);
            ReopenDrawingFile(oldPath);
            return FALSE;
        }
    }
    // FALSE keeps the name off the recent file list. With rename off a file must already be at
    // path, because the open that follows does not create one.
    doc.SetPathName(path, FALSE);
    return ReopenDrawingFile(path, oldPath);
}

BOOL CPageServices::ReopenDrawingFile(const CString& path, const CString& fallbackPath)
{
    CLentraxDoc& doc = m_doc;
    // Each loaded page carries its own copy of the path, which the format question shows. It is
    // set ahead of the open and set again if the fallback file is taken.
    for (POSITION pos = doc.m_LoadedPages.GetHeadPosition(); pos;)
        static_cast<CDataContainer*>(doc.m_LoadedPages.GetNext(pos))->m_strPath = path;
    if (doc.m_File.m_hFile != CFile::hFileNull)
        doc.m_File.Close();
    CFileException error;
    if (doc.m_File.Open(path, CFile::modeReadWrite | CFile::shareDenyWrite, &error)) {
        doc.m_bReadOnly = 0;
        doc.UpdateAllViews(nullptr);
        for (POSITION pos = doc.GetFirstViewPosition(); pos;)
            if (auto* view = dynamic_cast<CPageView*>(doc.GetNextView(pos)))
                view->RefreshViewCaption();
        return TRUE;
    }
    TCHAR cause[256] = {};
    error.GetErrorMessage(cause, 256);
    AfxMessageBox(cause, MB_OK | MB_ICONSTOP);
    // Never without the open file: read-only at the path, else back to the
    // file the document had.
    CString text;
    // The first attempt fails when another program has the file open for writing, as it denies
    // others that access. This one shares everything and can still succeed then.
    if (doc.m_File.Open(path, CFile::modeRead | CFile::shareDenyNone)) {
        doc.m_bReadOnly = 1;
        AfxFormatString1(text, IDS_DRAWING_REOPENED_READ_ONLY, path);
        AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
    } else if (!fallbackPath.IsEmpty() && fallbackPath != path &&
               (doc.m_File.Open(fallbackPath, CFile::modeReadWrite | CFile::shareDenyWrite) ||
                doc.m_File.Open(fallbackPath, CFile::modeRead | CFile::shareDenyNone))) {
        doc.SetPathName(fallbackPath, FALSE);
        for (POSITION pos = doc.m_LoadedPages.GetHeadPosition(); pos;)
            static_cast<CDataContainer*>(doc.m_LoadedPages.GetNext(pos))->m_strPath = fallbackPath;
        AfxFormatString2(text, IDS_DRAWING_KEPT_OLD_FILE, path, fallbackPath);
        AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
    }
    for (POSITION pos = doc.GetFirstViewPosition(); pos;)
        if (auto* view = dynamic_cast<CPageView*>(doc.GetNextView(pos)))
            view->RefreshViewCaption();
    // FALSE means no write access at path, not that no file is open: the read-only and the
    // fallback open end here as well.
    return FALSE;
}

void CPageServices::ReloadPageOfKind(int page, int selector)
{
    const CMemPageInfo* row = CacheRow(m_doc, page);
    if (row == nullptr || !row->m_bValid)
        return;
    const int kind = row->m_PageInfo.pageKind;
    // Kind 7 belongs to neither selector, and a selector other than 0 or 1 matches nothing.
    if (!((selector == 0 && kind >= 1 && kind <= 6) || (selector == 1 && kind == 8)))
        return;
    // Only a page in memory is reloaded; one not loaded is read when shown.
    CDataContainer* c = m_doc.GetPageData(page);
    if (c == nullptr)
        return;
    // Unsaved changes of the page go without a question. DropPage leaves the views without data,
    // so AttachPageToViews has to follow the read and the repaint comes last; after a failed read
    // the views stay detached.
    DropPage(m_doc, page, c);
    if (!m_doc.ReadPage(page))
        return;
    m_doc.AttachPageToViews(page);
    InvalidatePageViews(page, nullptr);
}
