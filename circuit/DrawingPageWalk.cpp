/*
 * Runs a change over the pages of a drawing, one page at a time, and builds two batch commands on
 * that. Both walks hand their pages to WalkOnePage, which calls the step, saves the page if the
 * step reports a change and unloads a page it had to read itself. The step's return value
 * therefore decides whether a change is written. Without an open drawing file the page count is
 * taken as 0 and no page is visited.
 */
#include "circuit/DrawingPageWalk.h"

#include "circuit/CircuitStrings.h"
#include "circuit/PageServices.h"
#include "resources/ids/references.h"
#include "common/EntityListHelper.h"
#include "document/DataContainer.h"
#include "document/LentraxDoc.h"
#include "files/FrameFileHost.h"
#include "platform/core/WordArray.h"
#include "platform/win/WaitCursor.h"
#include "platform/win/WinApi.h"
#include "platform/afx/WinApp.h"
#include "settings/MarkSizeIkkatuDialog.h"
#include "settings/ProgramSettings.h"

namespace {

// One page of a walk: a page in memory is changed there, any other page is
// read for the step and let go again.
bool WalkOnePage(CLentraxDoc& doc, int page, const KvPageStep& step)
{
    // The document keeps the entities marked as the original drawing
    // aside and writes them back with the page.
    const bool readHere = doc.GetPageData(page) == nullptr;
    // A page that cannot be read is passed over: the walk goes on and the page does not count as
    // changed.
    if (readHere && !doc.ReadPage(page))
        return false;
    CDataContainer* c = doc.GetPageData(page);
    bool changed = false;
    if (c != nullptr && c->m_pList != nullptr && step(*c->m_pList, c->m_PageInfo, page)) {
        changed = true;
        doc.SavePage(page, FALSE);
        if (!readHere)
            CPageServices(doc).InvalidatePageViews(page, nullptr);
    }
    // Only a page read here is let go, and only after the save; a page that was loaded before the
    // walk stays loaded.
    if (readHere)
        doc.UnloadPage(page);
    return changed;
}

} // namespace

int KvWalkDrawingPages(CLentraxDoc& doc, const CString& progressText, const KvPageStep& step)
{
    const int pageCount = doc.m_File.m_hFile != CFile::hFileNull ? doc.m_ZbnHeader.pageCount : 0;
    CFrameFileHost& host = FrameFileHost();
    host.BeginProgress(progressText, pageCount);
    int changed = 0;
    for (int page = 1; page <= pageCount && page <= 0x7FFF; ++page) {
        host.StepProgress();
        if (WalkOnePage(doc, page, step))
            ++changed;
    }
    host.EndProgress();
    return changed;
}

int KvWalkChosenPages(CLentraxDoc& doc, const CString& progressText, const CWordArray& pages, const KvPageStep& step)
{
    const int pageCount = doc.m_File.m_hFile != CFile::hFileNull ? doc.m_ZbnHeader.pageCount : 0;
    CFrameFileHost& host = FrameFileHost();
    host.BeginProgress(progressText, static_cast<int>(pages.GetSize()));
    int changed = 0;
    for (INT_PTR i = 0; i < pages.GetSize(); ++i) {
        host.StepProgress();
        // A page number listed twice is walked twice, and counts twice if the step reports a
        // change both times.
        const int page = pages.GetAt(i);
        if (page >= 1 && page <= pageCount && WalkOnePage(doc, page, step))
            ++changed;
    }
    host.EndProgress();
    return changed;
}

int KvDeleteImportedContactComments(CLentraxDoc& doc)
{
    if (AfxMessageBox(CircuitString(IDS_DELETE_IMPORTED_COMMENTS_ASK), MB_YESNO | MB_DEFBUTTON2 | MB_ICONQUESTION) !=
        IDYES)
        return -1;
    int total = 0;
    {
        // The inner block ends the wait cursor before the result message appears.
        CWaitCursor wait;
        // The walk itself counts pages, so the lambda adds up the deleted texts in total.
        // Returning FALSE for a page without any keeps that page from being saved.
        KvWalkDrawingPages(doc, CircuitString(IDS_DELETING_CONTACT_COMMENTS), [&](CEntityList& list, const CPageInfo&, int) {
            const int deleted = DeleteImportedCommentTexts(&list);
            total += deleted;
            return deleted > 0 ? TRUE : FALSE;
        });
    }
    FrameFileHost().RestartCurrentCommand();
    CString text;
    text.Format(CircuitString(IDS_CONTACT_COMMENTS_DELETED), total);
    AfxMessageBox(text, MB_OK | MB_ICONINFORMATION);
    return total;
}

int KvBatchChangeMarkSize(CLentraxDoc& doc, int activePage)
{
    CMarkSizeIkkatuDialog dialog(AfxGetMainWnd());
    dialog.m_nSize = TheProgramSettings().circuit.dot2r;
    if (dialog.DoModal() != IDOK)
        return -1;
    const int size = dialog.m_nSize;
    int changed = 0;
    CWaitCursor wait;
    // The active page is changed through its container here and left out of the walk below by page
    // != activePage, so it is neither processed nor counted twice.
    if (CDataContainer* c = activePage > 0 ? doc.GetPageData(activePage) : nullptr) {
        if (c->m_pList != nullptr && doc.SetDotAndMarkSize(c, c->m_pList, size) > 0) {
            CPageServices(doc).InvalidatePageViews(activePage, nullptr);
            doc.SavePage(activePage, FALSE);
            ++changed;
        }
    }
    if (dialog.m_nScope == 1) {
        constexpr UINT kProcessingText = 24629;
        changed += KvWalkDrawingPages(doc, CircuitString(kProcessingText), [&](CEntityList& list, const CPageInfo&, int page) {
            return page != activePage && doc.SetDotAndMarkSize(nullptr, &list, size) > 0 ? TRUE : FALSE;
        });
    }
    return changed;
}
