/*
 * Changes a drawing file page by page, from page 1 to the page count in the header. Each run
 * writes a page first and only then enters it in run.written, so after a failure the run struct
 * tells which pages are already changed; those are not rolled back. The layer state run rewrites
 * page records inside one write scope, while the removal run goes through CWalkedPage and its
 * Save. The command functions ask for consent, start the run and report the outcome.
 */
#include "exchange/BatchAlterLayers.h"

#include "common/LoadText.h"
#include "document/DataContainer.h"
#include "document/LentraxDoc.h"
#include "exchange/EraseDialogs.h"
#include "files/DocumentPageWalk.h"
#include "files/FrameFileCommon.h"
#include "files/FrameFileHost.h"
#include "outside/entcore/Entity.h"
#include "outside/flatten/PageInfo.h"
#include "outside/streamer/DLL_Rawfile.h"
#include "platform/win/WaitCursor.h"
#include "platform/win/WinApi.h"

#include <algorithm>
#include <iterator>

namespace {

constexpr UINT IDS_APPLY_LAYER_STATE = 24942;
constexpr UINT IDS_CHANGING_LAYER_STATE = 24943;
constexpr UINT IDS_NOW_PROCESSING = 25252;
constexpr UINT IDS_LAYER_DATA_REMOVED = 25253;
constexpr UINT IDS_RUN_STOPPED = 27975;

// Copies the three arrays whole and touches nothing else, so the target keeps the rest of its own
// page record.
void CopyLayerBits(CPageInfo& target, const CPageInfo& source)
{
    std::copy(std::begin(source.m_dwLayerDisp), std::end(source.m_dwLayerDisp), std::begin(target.m_dwLayerDisp));
    std::copy(std::begin(source.m_dwLayerLock), std::end(source.m_dwLayerLock), std::begin(target.m_dwLayerLock));
    std::copy(std::begin(source.m_dwLayerPrint), std::end(source.m_dwLayerPrint), std::begin(target.m_dwLayerPrint));
}

}  // namespace

void KvReportStoppedRun(int failedPage, const std::vector<int>& written)
{
    KvReportStoppedWalk(IDS_RUN_STOPPED, failedPage, written);
}

// ---- layer state to all pages ----

void KvApplyLayerStateToPages(CLentraxDoc& doc, const CPageInfo& source, KvLayerStateRun& run)
{
    const CPageInfo bits = source;  // source may be a record this loop rewrites
    const int pages = doc.m_ZbnHeader.pageCount;
    CFrameFileHost& host = FrameFileHost();
    CString text;
    text.Format(L"%s %s", doc.GetPathName().GetString(), KvLoadText(IDS_CHANGING_LAYER_STATE).GetString());
    host.BeginProgress(text, pages);
    CDrawingWriteScope scope(doc);
    for (int n = 1; n <= pages && scope.IsOpen(); ++n) {
        host.StepProgress();
        CDataContainer* loaded = doc.GetPageData(n);
        CPageInfo record;
        CDLL_Rawfile raw;
        // A loaded page supplies its record from memory, so other changes held in that record
        // reach the file too. Only a page that isn't loaded has its record read from the file.
        if (loaded != nullptr)
            record = loaded->m_PageInfo;
        else if (!raw.GetPageInfo(doc.m_File, static_cast<short>(n), record))
            continue;  // no such page
        CopyLayerBits(record, bits);
        if (!raw.WritePageInfo(doc.m_File, static_cast<short>(n), record)) {
            run.failedPage = n;
            break;
        }
        run.written.push_back(n);
        // The reference manager holds its own copy of the page record, which would otherwise keep
        // the old bits.
        if (POSITION at = doc.FindRefManagerPos(n))
            static_cast<CRefManager*>(doc.m_RefManagers.GetAt(at))->m_PageInfo = record;
        if (loaded != nullptr) {
            // Memory follows only after the write succeeded, so a loaded page doesn't show bits
            // that its record in the file lacks.
            CopyLayerBits(loaded->m_PageInfo, bits);
            RepaintPageViews(doc, n);
        }
    }
    // If the scope did not open, the loop body never ran. Page 1 is then named as the failed page,
    // with an empty list of written pages.
    if (!scope.IsOpen() && pages > 0)
        run.failedPage = 1;
    host.EndProgress();
    doc.NoteFileWritten();
}

BOOL KvCanBatchLayerState(const CLentraxDoc* doc)
{
    return doc != nullptr && doc->m_nDocKind == 1 ? TRUE : FALSE;
}

void KvOnBatchLayerState(CLentraxDoc& doc, int activePage)
{
    if (AfxMessageBox(IDS_APPLY_LAYER_STATE, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    bool asked = false, allowed = true;
    if (!ConfirmDrawingChange(doc, asked, allowed, IDS_BATCH_CHANGE_AUTHENTICATED))
        return;
    CPageInfo source;
    if (CDataContainer* active = doc.GetPageData(activePage)) {
        source = active->m_PageInfo;
    } else {
        // The walked page exists only in this block, so its record is copied into source before
        // the block ends.
        CWalkedPage page(doc, activePage);
        if (page.Get() == nullptr)
            return;
        source = page.Get()->m_PageInfo;
    }
    KvLayerStateRun run;
    KvApplyLayerStateToPages(doc, source, run);
    if (run.failedPage != 0)
        KvReportStoppedRun(run.failedPage, run.written);
}

// ---- remove a layer's data ----

std::vector<CObject*> KvTakeLayerEntities(CDataContainer& page, int layer)
{
    std::vector<CObject*> taken;
    if (page.m_pList == nullptr)
        return taken;
    for (POSITION pos = page.m_pList->GetHeadPosition(); pos != nullptr;) {
        // GetNext moves pos on before the entry is removed, so RemoveAt can't take away the
        // position the loop continues from.
        const POSITION at = pos;
        CEntity* e = page.m_pList->GetNext(pos);
        if (e->m_nLayer == layer && e->m_nGroup == 0) {
            page.m_pList->RemoveAt(at);
            taken.push_back(e);
        }
    }
    return taken;
}

void KvRemoveLayerData(CLentraxDoc& doc, int layer, KvRemoveLayerRun& run)
{
    const int pages = doc.m_ZbnHeader.pageCount;
    CFrameFileHost& host = FrameFileHost();
    // The removal runs over every page: its window offers no Cancel.
    host.BeginProgressWithoutCancel(KvLoadText(IDS_NOW_PROCESSING), pages);
    for (int n = 1; n <= pages; ++n) {
        if (!host.StepCancellableProgress()) {
            run.cancelled = TRUE;
            break;
        }
        CWalkedPage page(doc, n);
        CDataContainer* c = page.Get();
        if (c == nullptr || c->m_pList == nullptr)
            continue;
        // Undo records keep pointers to entities of the page, so the history goes before any of
        // those entities is deleted.
        if (!page.WasReadHere())
            doc.ClearUndoHistory(n);
        // The list as it was, to put back when the page cannot be written.
        std::vector<CEntity*> before;
        for (POSITION pos = c->m_pList->GetHeadPosition(); pos != nullptr;)
            before.push_back(c->m_pList->GetNext(pos));
        std::vector<CObject*> taken = KvTakeLayerEntities(*c, layer);
        // A page without matching entities is neither saved nor listed as written.
        if (taken.empty())
            continue;
        if (!page.Save()) {
            // RemoveAll drops only the list entries. The taken entities still exist at this point,
            // so refilling from before restores both the content and the order.
            c->m_pList->RemoveAll();
            for (CEntity* e : before)
                c->m_pList->AddTail(e);
            run.failedPage = n;
            break;
        }
        // Deletion waits for a successful save, because the branch above still needs these
        // objects.
        for (CObject* e : taken)
            delete e;
        run.total += static_cast<int>(taken.size());
        run.written.push_back(n);
        // Only a page that was already loaded can need repainting; one read just for this run is
        // left out.
        if (!page.WasReadHere())
            RepaintPageViews(doc, n);
    }
    host.EndCancellableProgress();
    if (run.total > 0)
        doc.RefreshDrawingData(0);
}

BOOL KvCanBatchRemoveLayer(const CLentraxDoc* doc, BOOL hasSelection)
{
    return doc != nullptr && doc->m_nDocKind == 1 && !hasSelection ? TRUE : FALSE;
}

void KvOnBatchRemoveLayer(CLentraxDoc& doc, CObList* layers)
{
    CEraseLayerDataDialog dialog(layers);
    // A negative layer number ends the command like Cancel does, before the authentication
    // question.
    if (dialog.DoModal() != IDOK || dialog.m_nLayer < 0)
        return;
    bool asked = false, allowed = true;
    if (!ConfirmDrawingChange(doc, asked, allowed, IDS_BATCH_CHANGE_AUTHENTICATED))
        return;
    KvRemoveLayerRun run;
    {
        CWaitCursor wait;
        doc.SaveModifiedPages();
        KvRemoveLayerData(doc, dialog.m_nLayer, run);
    }
    if (run.failedPage != 0)
        KvReportStoppedRun(run.failedPage, run.written);
    CString count;
    // The loaded text serves as the format string and has to take exactly one integer. After a
    // stopped run this message follows the stop report, and its total covers only the pages that
    // were written.
    count.Format(KvLoadText(IDS_LAYER_DATA_REMOVED).GetString(), run.total);
    AfxMessageBox(count, MB_OK | MB_ICONINFORMATION);
}
