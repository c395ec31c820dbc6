/*
 * Renames the coils of a drawing page by page through the document's ChangeSymbolCoilName and
 * keeps a text log of the changes. The log is written first with its heading alone, which proves
 * that the path can be written, and again in full at the end. On each page the old attribute texts
 * are saved before the first rename; after a successful write the cross references, contact lists
 * and views are brought up to date.
 */
#include "exchange/BatchCoilNames.h"

#include "common/LoadText.h"
#include "document/DataContainer.h"
#include "document/DrawingSideData.h"
#include "document/LentraxDoc.h"
#include "exchange/ChangeCoilNameDialog.h"
#include "files/DocumentPageWalk.h"
#include "files/FrameFileHost.h"
#include "files/SideFiles.h"
#include "outside/entcore/EntityKind.h"
#include "outside/entcore/SymAttText.h"
#include "outside/entcore/Symbol.h"
#include "platform/win/WinApi.h"

#include <utility>

namespace {

constexpr UINT IDS_COIL_PROCESSING = 24629;
constexpr UINT IDS_COIL_PAGE_COUNT = 25200;
constexpr UINT IDS_COIL_TOTAL_COUNT = 25201;
constexpr UINT IDS_COIL_LOG_NOT_MADE = 28070;
constexpr UINT IDS_COIL_SAVE_FIRST = 24628;
constexpr UINT IDS_COIL_STOPPED = 27982;

// Written whole; a name without a CP932 code makes it UTF-16, so no name is
// lost from the log.
bool WriteLog(const CString& path, const CString& text)
{
    return WriteSideTextFile(path, text) != FALSE;
}

}  // namespace

int KvRenameCoils(CLentraxDoc& doc, CObList* names, const CString& logPath, KvCoilRenameRun& run)
{
    CString log;
    log.Format(L"// %s\n\n", doc.GetPathName().GetString());
    // Without a log nothing runs.
    if (names == nullptr || !WriteLog(logPath, log)) {
        run.logFailed = TRUE;
        AfxMessageBox(IDS_COIL_LOG_NOT_MADE, MB_OK | MB_ICONSTOP);
        return 0;
    }
    // Both flags live outside the lambda, so an answer given for one page carries over to the
    // next.
    bool asked = false, allowed = true;
    KvWalkEditedPages(doc, KvLoadText(IDS_COIL_PROCESSING), run, [&](CWalkedPage& page, CDataContainer& data, int n) {
        CDataContainer* c = &data;
        // The texts as the file has them, to put back when the write fails.
        std::vector<std::pair<CSymAttText*, CString>> before;
        // The symbols are gathered first and renamed in a second loop, so the list of old texts is
        // complete before any rename runs.
        std::vector<CSymbol*> symbols;
        for (POSITION pos = c->m_pList->GetHeadPosition(); pos != nullptr;) {
            CEntity* e = c->m_pList->GetNext(pos);
            if (e->m_nType != ENTITY_SYMBOL || e->m_bOriginal)
                continue;
            auto* symbol = static_cast<CSymbol*>(e);
            symbols.push_back(symbol);
            for (POSITION at = symbol->m_AttList.GetHeadPosition(); at != nullptr;) {
                auto* att = static_cast<CSymAttText*>(symbol->m_AttList.GetNext(at));
                before.emplace_back(att, att->m_Value);
            }
        }
        CString changes;
        // Counts symbols, not texts: a symbol with two renamed texts adds one.
        int changed = 0;
        for (CSymbol* symbol : symbols)
            if (doc.ChangeSymbolCoilName(symbol, c->m_PageInfo, names, changes))
                ++changed;
        CString pageLog;
        pageLog.Format(L"Page.%d\n", n);
        // A page without changes is not written, but it still gets its heading and a count of (0)
        // in the log.
        if (changed != 0) {
            // Returning false ends the walk before this page's lines join the log.
            if (!KvWriteWalkedPage(doc, page, n, before, changed, asked, allowed, run))
                return false;
            pageLog += changes;
            DrawingSideData().CollectPageReferences(doc, c->m_pList, n, c->m_PageInfo);
            DrawingSideData().RefreshCoilContactLists(doc, n);
            // A page that was already loaded may be on screen, so its symbols are connected again
            // before its views are repainted. A page read only for this walk needs neither.
            if (!page.WasReadHere()) {
                doc.ReconnectSymbols(c);
                RepaintPageViews(doc, n);
            }
        }
        CString countLine;
        countLine.Format(L"%s (%d)\n\n", KvLoadText(IDS_COIL_PAGE_COUNT).GetString(), changed);
        log += pageLog + countLine;
        return true;
    });
    CString totalLine;
    totalLine.Format(L"%s (%d)\n\n", KvLoadText(IDS_COIL_TOTAL_COUNT).GetString(), run.total);
    log += totalLine;
    // The pages are written by now, so a failure here only brings the message. run.logFailed stays
    // unset, since it means that nothing ran.
    if (!WriteLog(logPath, log))
        AfxMessageBox(IDS_COIL_LOG_NOT_MADE, MB_OK | MB_ICONSTOP);
    if (run.failedPage != 0)
        KvReportStoppedWalk(IDS_COIL_STOPPED, run.failedPage, run.written);
    return run.total;
}

BOOL KvCanBatchCoilName(const CLentraxDoc* doc)
{
    return doc != nullptr && doc->m_nDocKind == 1 ? TRUE : FALSE;
}

void KvOnBatchCoilName(CLentraxDoc& doc)
{
    if (!KvSaveChangedPagesFirst(doc, IDS_COIL_SAVE_FIRST))
        return;
    CChangeCoilNameDialog dialog(doc);
    dialog.DoModal();
}
