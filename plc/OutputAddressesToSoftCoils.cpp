/*
 * Copies addresses found in the document's references into address texts on its kind 1 pages. The
 * command function at the end asks first, builds the map, runs the allocation over the pages and
 * rebuilds the managed tables before it reports. The map is filled once, ahead of the first write,
 * so each page draws on the same addresses. The outcome travels in one KvPlcPageRun, which is
 * handed to each page write and read again for the closing messages.
 */
#include "plc/OutputAddressesToSoftCoils.h"

#include "common/AutoAttributes.h"
#include "document/DataContainer.h"
#include "document/DrawingSideData.h"
#include "document/LentraxDoc.h"
#include "document/RefManager.h"
#include "document/Reference.h"
#include "files/DocumentPageWalk.h"
#include "outside/entcore/EntityKind.h"
#include "outside/entcore/SymAttText.h"
#include "outside/entcore/Symbol.h"
#include "platform/win/WaitCursor.h"
#include "platform/win/WinApi.h"
#include "plc/CircuitchgSoftAddress.h"

#include <vector>

namespace {
constexpr UINT IDS_OUTPUT_TO_SOFT_QUESTION = 28551;
constexpr UINT IDS_OUTPUT_TO_SOFT_DONE = 28552;
constexpr WORD kSoftCircuitPage = 1;
constexpr WORD kOutputCircuitPage = 4;

// The "*fw" texts of the page's own symbols (not its change-history copy).
std::vector<CSymAttText*> AddressTexts(const CObList& symbols)
{
    // Holds pointers into the symbols' own attribute lists, in list order, so the vector must not
    // outlive those symbols.
    std::vector<CSymAttText*> texts;
    for (POSITION pos = symbols.GetHeadPosition(); pos != nullptr;) {
        auto* symbol = static_cast<CSymbol*>(symbols.GetNext(pos));
        for (POSITION at = symbol->m_AttList.GetHeadPosition(); at != nullptr;) {
            auto* att = static_cast<CSymAttText*>(symbol->m_AttList.GetNext(at));
            if (CString(att->m_Code) == L"*fw")
                texts.push_back(att);
        }
    }
    return texts;
}
}  // namespace

void BuildOutputAddressMap(const CObList& refManagers, CMapStringToString& addresses)
{
    for (POSITION pos = refManagers.GetHeadPosition(); pos != nullptr;) {
        auto* manager = static_cast<CRefManager*>(refManagers.GetNext(pos));
        for (POSITION at = manager->m_RefList.GetHeadPosition(); at != nullptr;) {
            auto* ref = static_cast<CReference*>(manager->m_RefList.GetNext(at));
            const CString address(ref->Address);
            // Device code and name join without a divider: code K1 with name Y10 gives the key
            // K1Y10. An entry without an address must not reach SetAt, or it would blank an
            // address stored earlier under the same key.
            if (CString(ref->Code) == L"*es" && !address.IsEmpty())
                addresses.SetAt(manager->m_PageInfo.m_strDeviceCode + CString(ref->Name), address);
        }
    }
}

BOOL HasOutputAndSoftPages(const CObList& refManagers)
{
    bool output = false, soft = false;
    for (POSITION pos = refManagers.GetHeadPosition(); pos != nullptr;) {
        const WORD kind = static_cast<CRefManager*>(refManagers.GetNext(pos))->m_PageInfo.pageKind;
        output = output || kind == kOutputCircuitPage;
        soft = soft || kind == kSoftCircuitPage;
    }
    return output && soft ? TRUE : FALSE;
}

int KvAllocateOutputAddressesToSoftCoils(CLentraxDoc& doc, const CMapStringToString& addresses, KvPlcPageRun& run)
{
    if (addresses.IsEmpty())
        return 0;
    // The page numbers first: every write refreshes the references.
    std::vector<int> pages;
    for (POSITION pos = doc.m_RefManagers.GetHeadPosition(); pos != nullptr;) {
        auto* manager = static_cast<CRefManager*>(doc.m_RefManagers.GetNext(pos));
        if (manager->m_PageInfo.pageKind == kSoftCircuitPage)
            pages.push_back(manager->m_nPage);
    }
    for (int n : pages) {
        CWalkedPage page(doc, n);
        CDataContainer* c = page.Get();
        // A page without data or without an entity list is skipped and does not stop the run.
        if (c == nullptr || c->m_pList == nullptr)
            continue;
        CObList symbols;
        for (POSITION pos = c->m_pList->GetHeadPosition(); pos != nullptr;) {
            CEntity* e = c->m_pList->GetNext(pos);
            if (e->m_nType == ENTITY_SYMBOL && !e->m_bOriginal)
                symbols.AddTail(e);
        }
        // The texts are set, then taken back as the plan of the page's
        // write, which puts them in again or leaves them as they were.
        const std::vector<CSymAttText*> texts = AddressTexts(symbols);
        // Entry i here belongs to entry i of texts, so each text needs its value saved, in the
        // same order, before FillFwFromCoilAddressMap changes any.
        std::vector<CString> before;
        for (CSymAttText* t : texts)
            before.emplace_back(t->m_Value);
        const int set = FillFwFromCoilAddressMap(&symbols, doc.m_ZbnHeader, c->m_PageInfo, addresses);
        if (set == 0)
            continue;
        KvPlannedValues planned;
        // Plans each text, even one whose value did not change. The new value is copied out before
        // the old one goes back: for a text set from 100 to 101, the plan holds 101 while the text
        // reads 100 again.
        for (size_t i = 0; i < texts.size(); ++i) {
            planned.emplace_back(texts[i], CString(texts[i]->m_Value));
            texts[i]->m_Value = before[i];
        }
        if (!KvWritePlannedValues(doc, page, n, planned, set, run.asked, run.allowed, run))
            break;
    }
    return run.total;
}

void KvOnAllocateOutputAddressesToSoftCoils(CLentraxDoc& doc)
{
    if (!KvIsDrawingDocument(&doc))
        return;
    if (AfxMessageBox(IDS_OUTPUT_TO_SOFT_QUESTION, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    KvPlcPageRun run;
    {
        CWaitCursor wait;
        CMapStringToString addresses;
        BuildOutputAddressMap(doc.m_RefManagers, addresses);
        KvAllocateOutputAddressesToSoftCoils(doc, addresses, run);
        addresses.RemoveAll();
        // Also reached after a stopped or declined run, since pages written before the stop have
        // already changed.
        DrawingSideData().BuildManagedTables(doc, doc.GetPathName(), FALSE);
    }
    ReportPlcRunStopped(run);
    // A declined run ends without the count; a run stopped otherwise still shows the total it
    // reached.
    if (run.declined)
        return;
    CString text;
    text.Format(IDS_OUTPUT_TO_SOFT_DONE, run.total);
    AfxMessageBox(text, MB_OK | MB_ICONINFORMATION);
}
