/*
 * Steps through a drawing page by page, borrowing pages that are not in memory and letting them go
 * when their step ends. Batch edits build on this walk: a step changes texts, keeps the old
 * values, and hands both to the write routine, which asks about the authentication stamp, saves
 * the page and books the result in the run record. The caller holds the asked and allowed flags
 * and the run record for the whole walk, so one answer covers its later pages.
 */
#include "files/DocumentPageWalk.h"

#include "document/DataContainer.h"
#include "document/LentraxDoc.h"
#include "document/PageView.h"
#include "files/FrameFileCommon.h"
#include "files/FrameFileHost.h"
#include "common/PageSelection.h"
#include "outside/entcore/SymAttText.h"
#include "outside/streamer/DLL_Rawfile.h"
#include "platform/afx/View.h"
#include "platform/win/WinApi.h"
#include "uitools/StringEx.h"

CWalkedPage::CWalkedPage(CLentraxDoc& doc, int page) : m_doc(doc), m_number(page)
{
    m_page = doc.GetPageData(page);
    if (m_page == nullptr && doc.ReadPage(page)) {
        m_page = doc.GetPageData(page);
        // Stays false when the page was already loaded or still cannot be found, so the destructor
        // unloads only what this object brought in.
        m_readHere = m_page != nullptr;
    }
}

CWalkedPage::~CWalkedPage()
{
    if (m_readHere)
        m_doc.UnloadPage(m_number);
}

BOOL CWalkedPage::Save()
{
    if (m_page == nullptr)
        return FALSE;
    if (m_doc.SavePage(m_number, TRUE))
        return TRUE;
    ReportPageNotWritten(m_number);
    return FALSE;
}

BOOL ConfirmDrawingChange(CLentraxDoc& doc, bool& asked, bool& allowed, UINT question)
{
    if (asked)
        return allowed ? TRUE : FALSE;
    // Set before the outcome is known, so a refusal is remembered too and later calls return it
    // without asking again.
    asked = true;
    allowed = true;
    if (doc.m_ZbnHeader.authenticated) {
        // The stamp is cleared on the header as the file holds it.
        CDrawingWriteScope scope(doc);
        CDLL_Rawfile reader;
        // The order matters: the question comes only once the file is open and its header read; a
        // failure in either counts as not allowed.
        allowed = scope.IsOpen() && reader.ZumenHeaderRead(doc.m_File)
                  && ClearFileAuthentication(doc.m_File, reader, doc.GetPathName(), question);
        // The loaded header must follow the file, or the next walk, starting with fresh flags,
        // would ask again.
        if (allowed)
            doc.m_ZbnHeader.authenticated = 0;
    }
    return allowed ? TRUE : FALSE;
}

BOOL KvSaveModifiedPagesIfAgreed(CLentraxDoc& doc)
{
    if (doc.CountModifiedPages() <= 0)
        return TRUE;
    if (AfxMessageBox(24628, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return FALSE;
    doc.SaveModifiedPages();
    return TRUE;
}

bool KvWriteWalkedPage(CLentraxDoc& doc, CWalkedPage& page, int n,
                       const std::vector<std::pair<CSymAttText*, CString>>& before, int counted, bool& asked,
                       bool& allowed, KvPageWalkRun& run)
{
    // Every walk written here is a batch change over the drawing's pages.
    const bool write = ConfirmDrawingChange(doc, asked, allowed, IDS_BATCH_CHANGE_AUTHENTICATED) != FALSE;
    // A page that cannot be written gets its texts back and ends the walk,
    // which then names it: going on would count and log changes the file
    // never received.
    if (!write || !page.Save()) {
        // Backwards, because one text may be listed twice: changed A to B to C, it is kept as A,
        // then B, and undoing B first leaves A.
        for (auto it = before.rbegin(); it != before.rend(); ++it)
            it->first->m_Value = it->second;
        if (write)
            run.failedPage = n;
        else
            run.declined = TRUE;
        return false;
    }
    run.total += counted;
    run.written.push_back(n);
    return true;
}

void KvWalkPages(CLentraxDoc& doc, const CString& status,
                 const std::function<bool(CWalkedPage& page, CDataContainer& c, int n)>& step)
{
    CFrameFileHost& host = FrameFileHost();
    const int pages = doc.m_ZbnHeader.pageCount;
    host.BeginProgress(status, pages);
    for (int n = 1; n <= pages; ++n) {
        host.StepProgress();
        // Lives for one pass only, so a step must not keep the container or pointers into it; a
        // page read here is gone before the next number.
        CWalkedPage page(doc, n);
        CDataContainer* c = page.Get();
        if (c == nullptr || c->m_pList == nullptr)
            continue;
        if (!step(page, *c, n))
            break;
    }
    host.EndProgress();
}

void KvWalkEditedPages(CLentraxDoc& doc, const CString& status, KvPageWalkRun& run,
                       const std::function<bool(CWalkedPage& page, CDataContainer& c, int n)>& step)
{
    KvWalkPages(doc, status, [&](CWalkedPage& page, CDataContainer& c, int n) {
        // Earlier edits reach the file before the step adds its own, so a failure here stops the
        // walk with the step not yet run on this page.
        if (!page.WasReadHere() && c.IsModified() && !page.Save()) {
            run.failedPage = n;
            return false;
        }
        return step(page, c, n);
    });
}

void KvReportStoppedWalk(UINT format, int failedPage, const std::vector<int>& written)
{
    CString text, stopped;
    text.LoadString(format);
    // The format text must take an integer first and a string second.
    stopped.Format(text.GetString(), failedPage, PageNumberList(written).GetString());
    AfxMessageBox(stopped, MB_OK | MB_ICONEXCLAMATION);
}

BOOL KvSaveChangedPagesFirst(CLentraxDoc& doc, UINT question)
{
    bool modified = false;
    // Stops at the first modified page; pages not in memory give null and are passed over.
    for (int n = 1; n <= doc.m_ZbnHeader.pageCount && !modified; ++n)
        if (CDataContainer* c = doc.GetPageData(n))
            modified = c->IsModified() != FALSE;
    if (!modified)
        return TRUE;
    if (AfxMessageBox(question, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return FALSE;
    doc.SaveModifiedPages();
    return TRUE;
}

void RepaintPageViews(CLentraxDoc& doc, int page)
{
    // The whole sheet and a margin around it, in world units.
    const CDoubleRect wholePage(-20000.0, -20000.0, 32000.0, 32000.0);
    for (POSITION pos = doc.GetFirstViewPosition(); pos;) {
        // GetNextView also advances pos, so it is called once per pass; views of another type give
        // null and are skipped.
        auto* v = dynamic_cast<CPageView*>(doc.GetNextView(pos));
        if (v != nullptr && v->GetViewPageNo() == page)
            v->InvalidateViewArea(wholePage);
    }
}

CString TextWithoutLineBreaks(const CString& text)
{
    CString out = text;
    // Nothing takes the place of a break, so "A\r\nB" becomes "AB".
    out.Remove(L'\r');
    out.Remove(L'\n');
    return out;
}

CString LineBreaksForDisplay(const CString& text)
{
    CStringEx out(text);
    out.ConvertLfCode(0);
    return out;
}
