/*
 * Walks the circuit pages of an open drawing and empties the *fw texts whose address begins with
 * one of the given device names. The walk hands one page at a time to a visitor, which first only
 * lists the texts to change with their new values; the values are then put in and the page written
 * in one step, so a page with nothing to change is not written. The listed pointers lead into the
 * page's own entities and must be used during that visit. What was written, failed or declined
 * gathers in the run record, from which the closing messages are made.
 */
#include "plc/SoftAddressDeletion.h"

#include "common/LoadText.h"
#include "document/DataContainer.h"
#include "document/DrawingSideData.h"
#include "document/LentraxDoc.h"
#include "files/DocumentPageWalk.h"
#include "files/FrameFileHost.h"
#include "outside/entcore/EntityKind.h"
#include "outside/entcore/SymAttText.h"
#include "outside/entcore/Symbol.h"
#include "platform/win/WinApi.h"

namespace {
constexpr UINT IDS_PLC_RUN_STOPPED = 28120;
constexpr UINT IDS_PLC_PROCESSING = 24629;
}  // namespace

BOOL IsAddressOfDeviceNames(const CString& address, const CStringArray& names)
{
    for (INT_PTR i = 0; i < names.GetSize(); ++i) {
        const CString& name = names[i];
        // An empty name is a prefix of every address, so without this skip one blank entry would
        // empty the whole drawing's addresses.
        if (name.IsEmpty() || address.GetLength() < name.GetLength())
            continue;
        if (address.Left(name.GetLength()).CompareNoCase(name) == 0)
            return TRUE;
    }
    return FALSE;
}

bool KvWritePlannedValues(CLentraxDoc& doc, CWalkedPage& page, int n, const KvPlannedValues& planned, int counted,
                          bool& asked, bool& allowed, KvPlcPageRun& run)
{
    // The old value must be saved before the new one goes in. Each text may stand in planned only
    // once: a second entry would save the already changed value as the old one.
    KvPlannedValues before;
    for (const auto& [att, value] : planned) {
        before.emplace_back(att, CString(att->m_Value));
        att->m_Value = value;
    }
    if (!KvWriteWalkedPage(doc, page, n, before, counted, asked, allowed, run))
        return false;
    // Only after a successful write, so values that were put back do not reach the references.
    if (CDataContainer* c = page.Get()) {
        DrawingSideData().CollectPageReferences(doc, c->m_pList, n, c->m_PageInfo);
        DrawingSideData().RefreshCoilContactLists(doc, n);
    }
    if (!page.WasReadHere())
        RepaintPageViews(doc, n);
    return true;
}

namespace {
// The *fw texts of the symbol that the names empty.
void PlanDeletions(CSymbol& symbol, const CStringArray& names, KvPlannedValues& planned)
{
    for (POSITION at = symbol.m_AttList.GetHeadPosition(); at != nullptr;) {
        auto* att = static_cast<CSymAttText*>(symbol.m_AttList.GetNext(at));
        // A text that is already empty is left out, so it neither counts nor causes its page to be
        // written.
        if (CString(att->m_Code) == L"*fw" && !CString(att->m_Value).IsEmpty()
            && IsAddressOfDeviceNames(CString(att->m_Value), names))
            planned.emplace_back(att, CString());
    }
}
}  // namespace

void KvWalkCircuitPages(CLentraxDoc& doc,
                        const std::function<bool(CWalkedPage& page, int n, CDataContainer& container)>& visit)
{
    CFrameFileHost& host = FrameFileHost();
    host.BeginProgress(KvLoadText(IDS_PLC_PROCESSING), doc.m_ZbnHeader.pageCount);
    for (int n = 1; n <= doc.m_ZbnHeader.pageCount; ++n) {
        host.StepProgress();
        CWalkedPage page(doc, n);
        CDataContainer* c = page.Get();
        if (c == nullptr || c->m_pList == nullptr || c->m_PageInfo.pageKind != 1)
            continue;
        // Leaves the loop instead of returning, so the progress display is still ended.
        if (!visit(page, n, *c))
            break;
    }
    host.EndProgress();
}

int KvDeleteSoftAddresses(CLentraxDoc& doc, const CStringArray& names, BOOL history, KvPlcPageRun& run)
{
    bool asked = false, allowed = true;
    KvWalkCircuitPages(doc, [&](CWalkedPage& page, int n, CDataContainer& container) {
        CDataContainer* c = &container;
        // A page read from the file keeps its history copy in the same list,
        // marked; it follows only with the history flag and never counts.
        KvPlannedValues planned;
        for (POSITION pos = c->m_pList->GetHeadPosition(); pos != nullptr;) {
            CEntity* e = c->m_pList->GetNext(pos);
            if (e->m_nType == ENTITY_SYMBOL && !e->m_bOriginal)
                PlanDeletions(*static_cast<CSymbol*>(e), names, planned);
        }
        // Taken before the history texts join the plan: two live texts and one history text give
        // three planned values but a count of 2.
        const int counted = static_cast<int>(planned.size());
        // A page where only the history copy matches is left alone, and true lets the walk go on.
        if (counted == 0)
            return true;
        if (history) {
            for (POSITION pos = c->m_pList->GetHeadPosition(); pos != nullptr;) {
                CEntity* e = c->m_pList->GetNext(pos);
                if (e->m_nType == ENTITY_SYMBOL && e->m_bOriginal)
                    PlanDeletions(*static_cast<CSymbol*>(e), names, planned);
            }
            if (c->m_pOriginalList != nullptr)
                for (POSITION pos = c->m_pOriginalList->GetHeadPosition(); pos != nullptr;) {
                    CEntity* e = c->m_pOriginalList->GetNext(pos);
                    if (e->m_nType == ENTITY_SYMBOL)
                        PlanDeletions(*static_cast<CSymbol*>(e), names, planned);
                }
        }
        return KvWritePlannedValues(doc, page, n, planned, counted, asked, allowed, run);
    });
    return run.total;
}

void ReportPlcRunStopped(const KvPlcPageRun& run)
{
    // Pages are numbered from 1, so 0 means that none failed.
    if (run.failedPage != 0)
        KvReportStoppedWalk(IDS_PLC_RUN_STOPPED, run.failedPage, run.written);
}

BOOL ReportPlcRunResult(const KvPlcPageRun& run, UINT countId, UINT nothingId)
{
    ReportPlcRunStopped(run);
    if (run.total > 0) {
        CString text;
        text.Format(countId, run.total);
        AfxMessageBox(text, MB_OK | MB_ICONINFORMATION);
        return TRUE;
    }
    if (run.failedPage == 0 && !run.declined)
        AfxMessageBox(nothingId, MB_OK | MB_ICONINFORMATION);
    return FALSE;
}
