// Batch changes of page data: colours by layer (a page, every page, a
// symbol library), dot and mark sizes, main and sub comments, pin numbers,
// and the questions the batch commands ask first. Every run writes its pages
// straight into the file and leaves no undo step; a page that was loaded
// while it ran is read again from the file with an empty history.

#include "common/AutoAttributes.h"
#include "common/EntityCopy.h"
#include "common/EntityListHelper.h"
#include "common/EntityListUtil.h"
#include "common/PageReadingOrder.h"
#include "common/SymbolAttTexts.h"
#include "controls/ProgressDialog.h"
#include "document/BatchPageHost.h"
#include "document/DocumentCaches.h"
#include "document/EntityListFunctions.h"
#include "document/LentraxDoc.h"
#include "document/MainWindowLink.h"
#include "document/MemPageInfo.h"
#include "document/PageView.h"
#include "document/SymbolDefinitions.h"
#include "fileformats/kvfile/SymHeader.h"
#include "fileformats/kvfile/SymbolHeader.h"
#include "outside/entcore/Arrow.h"
#include "outside/entcore/Circle.h"
#include "outside/entcore/ElecLine.h"
#include "outside/entcore/EntityKind.h"
#include "outside/entcore/Flow.h"
#include "outside/entcore/Measurement.h"
#include "outside/entcore/OR.h"
#include "outside/entcore/SymAttText.h"
#include "outside/entcore/Symbol.h"
#include "outside/entcore/Text.h"
#include "outside/streamer/DLL_Rawfile.h"
#include "platform/afx/View.h"
#include "platform/win/WaitCursor.h"
#include "platform/win/WinApi.h"
#include "resources/ids/document.h"

#include <cstring>
#include <memory>

namespace {

// Stores the colour and marks it as taken from the layer; the two are set together here for the
// entity and for its text part.
void SetEntityColor(CEntity* e, COLORREF color)
{
    e->m_Color = color;
    e->m_bColorByLayer = 1;
    // The parts drawn in a colour of their own follow the entity.
    CText* part = nullptr;
    if (e->m_nType == ENTITY_MEASUREMENT)
        part = &static_cast<CMeasurement*>(e)->m_Text;
    else if (e->m_nType == ENTITY_ARROW)
        part = &static_cast<CArrow*>(e)->m_Text;
    else if (e->m_nType == ENTITY_FLOW)
        part = &static_cast<CFlow*>(e)->m_Text;
    if (part != nullptr) {
        part->m_Color = color;
        part->m_bColorByLayer = 1;
    }
}

// Returns the first attribute whose code matches exactly, case included, or null. The attribute
// still belongs to the symbol's list.
CSymAttText* FindAttribute(CSymbol& symbol, const wchar_t* code)
{
    for (POSITION pos = symbol.m_AttList.GetHeadPosition(); pos;) {
        auto* a = static_cast<CSymAttText*>(symbol.m_AttList.GetNext(pos));
        if (CString(a->m_Code) == code)
            return a;
    }
    return nullptr;
}

// Gives ClearPinNumbers the signature RunOverAllPages calls; the argument is not used.
void ClearPinNumbersOf(CLentraxDoc& doc, CDataContainer* page, void*) { doc.ClearPinNumbers(page); }

// Carries the two options through the untyped argument of RunOverAllPages. It may live on the
// caller's stack, as the run ends before the caller returns.
struct ColorRunArgs {
    BOOL intoSymbols;
    BOOL withExtraData;
};

void SetColorsOf(CLentraxDoc& doc, CDataContainer* page, void* arg)
{
    const auto* a = static_cast<const ColorRunArgs*>(arg);
    doc.SetColorsByLayer(page, nullptr, a->intoSymbols, a->withExtraData);
}

}  // namespace

// ---- helpers ----

BOOL CLentraxDoc::AskToDropAuthentication()
{
    // A drawing that is not authenticated needs no question, so the batch command goes straight
    // on.
    if (!m_ZbnHeader.authenticated)
        return TRUE;
    if (AfxMessageBox(IDS_BATCH_AUTHENTICATED, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return FALSE;
    // Cleared only after a Yes. Callers ask before they touch a page and stop on FALSE, so a
    // refusal leaves drawing and flag as they were.
    m_ZbnHeader.authenticated = 0;
    return TRUE;
}

// Replaces the entities of a loaded page with those in the file. The file is read into a list of
// its own first, so a failed read returns FALSE with the container unchanged.
BOOL CLentraxDoc::ReloadPageEntities(CDataContainer* c)
{
    if (c == nullptr || c->m_pList == nullptr || m_File.m_hFile == CFile::hFileNull)
        return FALSE;
    CEntityList fresh(10);
    CDLL_Rawfile reader(&fresh);
    ZbnHeaderED scratch;
    // The reader gets a header of its own to fill, which keeps the document's m_ZbnHeader out of
    // the read.
    std::memset(&scratch, 0, sizeof(scratch));
    UINT count = 0;
    CPageInfo info;
    if (!reader.OpenedZbnDataRead(m_File, &scratch, static_cast<short>(c->m_nPageNo), count, &info, 0)) {
        // A read that fails partway may have left entities in the list, and they are freed here.
        DeleteEntities(&fresh);
        return FALSE;
    }
    // The container keeps its original-drawing list and its OLE items; the
    // file's copies of them are dropped.
    RemoveMarkedObjects(&fresh, TRUE);
    for (POSITION pos = fresh.GetHeadPosition(); pos;) {
        // The position is kept before GetNext moves on, because RemoveAt needs the place of the
        // current entity. Removing it from the list does not free it, hence the delete.
        const POSITION at = pos;
        CEntity* e = fresh.GetNext(pos);
        if (e->m_nType == ENTITY_OLEOBJECT) {
            fresh.RemoveAt(at);
            delete e;
        }
    }
    // A pending step and the option list point into the old entities.
    if (auto it = m_PendingUndo.find(c->m_nPageNo); it != m_PendingUndo.end()) {
        delete it->second;
        m_PendingUndo.erase(it);
    }
    c->m_bStepOpen = false;
    if (c->m_pOptionList != nullptr)
        c->m_pOptionList->RemoveAll();
    // The old entities go only now, after the pending step and the option list have let go of
    // them.
    c->DeleteEntities();
    // Moves the pointers over one by one; fresh ends up empty, so no entity has two owners.
    while (!fresh.IsEmpty())
        c->m_pList->AddTail(fresh.RemoveHead());
    RepairGroupCodes(c->m_pList);
    ApplySymbolFileToList(c->m_PageInfo.m_strSymbolLibrary, c->m_pList);
    SortEntitiesByPageDirection(c->m_pList, &c->m_PageInfo, TRUE);
    // Each entity records its own place in the list. This has to follow the sort, which settles
    // the order.
    for (POSITION pos = c->m_pList->GetHeadPosition(); pos;) {
        const POSITION at = pos;
        c->m_pList->GetNext(pos)->m_Pos = at;
    }
    // Filled again from the new entities, since the list was emptied above and holds pointers into
    // the page.
    if (c->m_pOptionList != nullptr && c->m_PageInfo.m_bOptionData)
        CollectEntitiesOfKind15(c->m_pList, c->m_pOptionList);
    c->m_nRecordCount = static_cast<int>(c->m_pList->GetCount());
    return TRUE;
}

// Invalidates the page views showing this page; in a document of kind 3 every page view is
// repainted, whatever its page number. Views of other classes are passed over.
void CLentraxDoc::RepaintPageViews(int page)
{
    for (POSITION pos = GetFirstViewPosition(); pos;) {
        CView* view = GetNextView(pos);
        auto* pageView = dynamic_cast<CPageView*>(view);
        if (pageView != nullptr && (pageView->GetViewPageNo() == page || m_nDocKind == 3))
            view->Invalidate(TRUE);
    }
}

// Calls fn once for each page that can be read, in page order, and saves the page after it. fn
// changes only the container it is given; saving, unloading and refreshing are done here.
void CLentraxDoc::RunOverAllPages(UINT statusId, BOOL cancellable,
                                  void (*fn)(CLentraxDoc&, CDataContainer*, void*), void* arg)
{
    const int pages = m_ZbnHeader.pageCount;
    CProgressDialog progress;
    CWnd* owner = CWnd::FromHandle(GetDocumentMainWindow());
    // The run does not depend on the dialog: if it cannot be created, the pages are still
    // processed, without progress or a way to cancel.
    const BOOL shown = progress.Create(owner);
    if (shown) {
        CString status;
        status.LoadString(statusId);
        progress.SetStatus(status);
        progress.SetRange(0, pages);
        progress.SetStep(1);
        if (!cancellable)
            progress.HideCancelButton();
    }
    // Unsaved edits are saved first, because pages already loaded are later read again from the
    // file and lose their undo history.
    SaveModifiedPages();
    for (int n = 1; n <= pages; ++n) {
        if (shown) {
            progress.StepIt();
            // Checked before the page is touched, so a cancel never leaves a page half changed.
            // Pages already done keep their change: a cancel seen at page 5 affects none of pages
            // 1 to 4.
            if (cancellable && progress.CheckCancelButton())
                break;
        }
        // Noted before ReadPage, since afterwards a page loaded for the run looks the same as one
        // that was loaded already.
        const bool loadedHere = GetPageData(n) == nullptr;
        if (loadedHere && !ReadPage(n))
            continue;
        CDataContainer* c = GetPageData(n);
        if (c == nullptr || c->m_pList == nullptr)
            continue;
        fn(*this, c, arg);
        SavePage(n, TRUE);
        // A page brought in only for this run is dropped again, so a long drawing does not pile up
        // in memory. It needs no refresh either.
        if (loadedHere) {
            UnloadPage(n);
            continue;
        }
        // The entities are replaced first, then the history is cleared and the symbols are
        // reconnected on the new entities; the repaint comes last so that the views draw the
        // finished page.
        ReloadPageEntities(c);
        ClearUndoHistory(n);
        ReconnectSymbols(c);
        RepaintPageViews(n);
    }
    if (shown)
        progress.DestroyWindow();
}

// ---- colours by layer ----

void CLentraxDoc::SetColorsByLayer(CDataContainer* page, CEntityList* list, BOOL intoSymbols, BOOL withExtraData)
{
    // The page's list has precedence and list counts only without a page. If neither gives a list,
    // the loop does not run.
    CEntityList* target = page != nullptr ? page->m_pList : list;
    for (POSITION pos = target != nullptr ? target->GetHeadPosition() : nullptr; pos;) {
        CEntity* e = target->GetNext(pos);
        COLORREF color = 0;
        // An entity whose layer has no colour is left wholly alone: its colour, its by-layer mark
        // and, for a symbol, its own entities stay as they are.
        if (!BatchPageHost().GetLayerColor(e->m_nLayer, color))
            continue;
        SetEntityColor(e, color);
        if (intoSymbols && e->m_nType == ENTITY_SYMBOL) {
            auto* symbol = static_cast<CSymbol*>(e);
            // Only entities the symbol owns are changed, each by its own layer. The FALSE passed
            // on ends this after one level, so symbols inside the symbol get a colour but are not
            // entered.
            if (symbol->m_bOwn && symbol->m_pOwnList != nullptr)
                SetColorsByLayer(nullptr, symbol->m_pOwnList, FALSE, FALSE);
        }
    }
    // Extra data is found by page number, so this applies only to a call with a page. The inner
    // call passes FALSE and cannot come back here.
    if (withExtraData && page != nullptr) {
        if (CDataContainer* extra = FindExtraPageData(page->m_nPageNo))
            SetColorsByLayer(nullptr, extra->m_pList, intoSymbols, FALSE);
    }
}

// Works on a page already loaded and changes it in memory; nothing is read or saved here. A page
// without entities returns early, before its extra data is looked at.
void CLentraxDoc::SetPageColorsByLayer(int page, BOOL intoSymbols, BOOL withExtraData)
{
    CDataContainer* c = GetPageData(page);
    if (c == nullptr || c->m_pList == nullptr || c->m_pList->IsEmpty())
        return;
    CWaitCursor wait;
    SetColorsByLayer(c, nullptr, intoSymbols, withExtraData);
    RepaintPageViews(page);
}

// FALSE means that the user refused to drop the authentication. TRUE means that the run took
// place, also when it was cancelled partway.
BOOL CLentraxDoc::SetAllPagesColorsByLayer(BOOL intoSymbols, BOOL withExtraData)
{
    if (!AskToDropAuthentication())
        return FALSE;
    ColorRunArgs args{intoSymbols, withExtraData};
    RunOverAllPages(IDS_BATCH_CONVERTING, TRUE, &SetColorsOf, &args);
    return TRUE;
}

// Returns the number of symbols written, or -1 when the library cannot be opened or a symbol
// cannot be written. A cancel returns the count reached so far.
int CLentraxDoc::SetLibraryColorsByLayer()
{
    const CString path = GetPathName();
    CFile file;
    if (!file.Open(path, CFile::modeReadWrite | CFile::shareExclusive))
        return -1;
    CProgressDialog progress;
    const BOOL shown = progress.Create(CWnd::FromHandle(GetDocumentMainWindow()));
    if (shown) {
        CString status;
        status.LoadString(IDS_BATCH_CONVERTING);
        progress.SetStatus(status);
        progress.SetRange(0, 9999);
        progress.SetStep(1);
    }
    int written = 0;
    int failed = 0;
    // Symbol numbers start at 1, so failed can use 0 for "no failure"; a failed write ends the
    // loop through this condition.
    for (int n = 1; n <= 9999 && failed == 0; ++n) {
        if (shown) {
            progress.StepIt();
            if (progress.CheckCancelButton())
                break;
        }
        // Read through the file held open: a second open would be refused.
        CEntityList list(10);
        CDLL_Rawfile reader(&list);
        SymbolHeader libraryHeader{};
        SymHeader info{};
        UINT count = 0;
        // Numbers without a readable symbol are ordinary gaps in the library and are skipped, not
        // reported.
        if (!reader.OpenedSymDataRead(file, &libraryHeader, static_cast<short>(n), count, &info, 0)) {
            DeleteEntities(&list);
            continue;
        }
        // Symbols placed inside this one are coloured as entities, but their own lists are not
        // entered.
        SetColorsByLayer(nullptr, &list, FALSE, FALSE);
        CDLL_Rawfile writer(&list);
        SymbolHeader scratch{};
        // The info read with the symbol is handed back to the writer, so the rewrite passes on
        // what was read and only the entities differ.
        if (!writer.OpenedSymDataWrite(file, &scratch, static_cast<short>(n), static_cast<UINT>(list.GetCount()),
                                       nullptr, nullptr, &info, 0)) {
            failed = n;
        } else {
            ++written;
            // The cached copy still has the old colours and must not be used after the write.
            DocumentCaches().RemoveCachedSymbol(path, n, FALSE);
            // A symbol shown in a window takes the changed entities.
            CDataContainer* loaded = GetPageData(n);
            if (failed == 0 && loaded != nullptr && m_nDocKind == 4 && CountPageViews(n) > 0) {
                loaded->DeleteEntities();
                // The window gets copies, because the entities in list are freed at the end of
                // this pass.
                DuplicateEntitiesToList(&list, loaded->m_pList);
                for (POSITION pos = loaded->m_pList->GetHeadPosition(); pos;) {
                    const POSITION at = pos;
                    loaded->m_pList->GetNext(pos)->m_Pos = at;
                }
                loaded->m_nRecordCount = static_cast<int>(loaded->m_pList->GetCount());
                // A pending step belongs to the entities just deleted, so it goes together with
                // the history.
                if (auto it = m_PendingUndo.find(n); it != m_PendingUndo.end()) {
                    delete it->second;
                    m_PendingUndo.erase(it);
                }
                loaded->m_bStepOpen = false;
                ClearUndoHistory(n);
                RepaintPageViews(n);
            }
        }
        DeleteEntities(&list);
    }
    // Closed before the main window is told to reload: the file is open exclusively, and another
    // open would be refused.
    file.Close();
    if (HWND main = GetDocumentMainWindow())
        ::SendMessage(main, WM_COMMAND, ID_RELOAD_SYMBOL_LIBRARY, 0);
    if (shown)
        progress.DestroyWindow();
    if (failed != 0) {
        CString format;
        format.LoadString(IDS_BATCH_SYMBOL_NOT_WRITTEN);
        CString text;
        // Names the symbol that stopped the run. Symbols before it stay written: a failure at 12
        // does not undo those among 1 to 11.
        text.Format(format, failed);
        AfxMessageBox(text, MB_OK | MB_ICONSTOP);
        return -1;
    }
    return written;
}

// ---- dots and marks, comments, pin numbers ----

int CLentraxDoc::SetDotAndMarkSize(CDataContainer*, CEntityList* list, int size)
{
    int changed = 0;
    for (POSITION pos = list != nullptr ? list->GetHeadPosition() : nullptr; pos;) {
        CEntity* e = list->GetNext(pos);
        if (e->m_nType == ENTITY_CIRCLE) {
            auto* circle = static_cast<CCircle*>(e);
            // Only filled circles count as dots; an outlined circle is neither changed nor
            // counted.
            if (!circle->m_bPaint)
                continue;
            // size is a diameter, so 5 gives a radius of 2.5; dividing by 2.0 keeps the half. Both
            // radii are set, which keeps the dot round. Lines and OR marks below take the size
            // undivided.
            circle->m_dRadius = size / 2.0;
            circle->m_dRadius2 = size / 2.0;
        } else if (e->m_nType == ENTITY_ELECLINE) {
            static_cast<CElecLine*>(e)->m_nMarkSize = static_cast<WORD>(size);
        } else if (e->m_nType == ENTITY_OR) {
            static_cast<COR*>(e)->m_nMarkSize = static_cast<WORD>(size);
        } else {
            continue;
        }
        ++changed;
    }
    return changed;
}

// Exchanges the values of the *GC and *GS attributes of each symbol and returns how many symbols
// were swapped. A symbol that lacks either one in the end is left alone.
int CLentraxDoc::SwapMainSubComments(CEntityList* list, const CPageInfo& info)
{
    int changed = 0;
    for (POSITION pos = list != nullptr ? list->GetHeadPosition() : nullptr; pos;) {
        CEntity* e = list->GetNext(pos);
        if (e->m_nType != ENTITY_SYMBOL)
            continue;
        auto* symbol = static_cast<CSymbol*>(e);
        if (symbol->m_AttList.IsEmpty())
            continue;
        CSymAttText* main = FindAttribute(*symbol, L"*GC");
        CSymAttText* sub = FindAttribute(*symbol, L"*GS");
        // True when exactly one of the two was found. Only then is the definition consulted, and
        // the symbol is completed from it if the definition has both texts; a symbol with neither
        // is skipped.
        if ((main == nullptr) != (sub == nullptr)) {
            CDoublePoint origin;
            CEntityList* definition = GetSymbolEntityList(info.m_strSymbolLibrary, symbol, origin);
            if (HasGcAndGsTexts(definition) != 0) {
                UpdateSymbolAttTexts(definition, *symbol);
                // Looked up again, because the update may have changed the attribute list the
                // first pointers came from.
                main = FindAttribute(*symbol, L"*GC");
                sub = FindAttribute(*symbol, L"*GS");
            }
        }
        if (main == nullptr || sub == nullptr)
            continue;
        // Only the values change places; with *GC "Pump" and *GS "Spare" the result is *GC "Spare"
        // and *GS "Pump", each attribute keeping everything else.
        std::swap(main->m_Value, sub->m_Value);
        ++changed;
    }
    return changed;
}

// Empties the values of *JI, *JO and *JC attributes but keeps the attributes, so the symbols can
// be numbered again.
void CLentraxDoc::ClearPinNumbers(CDataContainer* page)
{
    if (page == nullptr || page->m_pList == nullptr)
        return;
    for (POSITION pos = page->m_pList->GetHeadPosition(); pos;) {
        CEntity* e = page->m_pList->GetNext(pos);
        if (e->m_nType != ENTITY_SYMBOL)
            continue;
        auto* symbol = static_cast<CSymbol*>(e);
        for (POSITION at = symbol->m_AttList.GetHeadPosition(); at;) {
            auto* a = static_cast<CSymAttText*>(symbol->m_AttList.GetNext(at));
            const CString code = a->m_Code;
            if (code == L"*JI" || code == L"*JO" || code == L"*JC")
                a->m_Value = L"";
        }
    }
}

// The run offers no cancel, so it cannot be stopped with pins cleared on only some pages. FALSE
// means that the user refused the authentication question.
BOOL CLentraxDoc::DeleteAllPinNumbers()
{
    if (!AskToDropAuthentication())
        return FALSE;
    RunOverAllPages(IDS_BATCH_DELETING_PINS, FALSE, &ClearPinNumbersOf, nullptr);
    return TRUE;
}

// ---- questions asked before a batch command ----

int CLentraxDoc::CountModifiedPages()
{
    // Documents of other kinds report 0, whatever their loaded pages hold.
    if (m_nDocKind != 1)
        return 0;
    int count = 0;
    for (POSITION pos = m_LoadedPages.GetHeadPosition(); pos;) {
        const auto* c = static_cast<CDataContainer*>(m_LoadedPages.GetNext(pos));
        count += c->IsModified() ? 1 : 0;
    }
    return count;
}

// Reads the page records in the page table, so no page has to be loaded. Rows not marked valid are
// ignored, and the first code found ends the search.
BOOL CLentraxDoc::HasPageDeviceCodes()
{
    if (m_nDocKind != 1)
        return FALSE;
    for (POSITION pos = m_PageTable.GetHeadPosition(); pos;) {
        const auto* row = static_cast<CMemPageInfo*>(m_PageTable.GetNext(pos));
        if (row->m_bValid && !row->m_PageInfo.m_strDeviceCode.IsEmpty())
            return TRUE;
    }
    return FALSE;
}

BOOL CLentraxDoc::HasAddressedPlcCoils()
{
    for (POSITION pos = m_RefManagers.GetHeadPosition(); pos;) {
        const auto* manager = static_cast<CRefManager*>(m_RefManagers.GetNext(pos));
        // Only references from pages of kinds 1 to 6 count.
        if (manager->m_PageInfo.pageKind < 1 || manager->m_PageInfo.pageKind > 6)
            continue;
        for (POSITION at = manager->m_RefList.GetHeadPosition(); at;) {
            const auto* r = static_cast<CReference*>(manager->m_RefList.GetNext(at));
            const CString code = r->Code;
            // The codes are compared in lower case exactly as written, so "*CS" would not match. A
            // coil with an empty address does not count.
            if ((code == L"*cs" || code == L"*ds" || code == L"*es") && !CString(r->Address).IsEmpty())
                return TRUE;
        }
    }
    return FALSE;
}
