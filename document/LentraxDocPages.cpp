// CLentraxDoc: reading a page into memory by document kind, the layer sets
// of a page, and small page services.

#include "common/EntityListHelper.h"
#include "common/EntityListUtil.h"
#include "common/PageReadingOrder.h"
#include "common/SymbolAttTexts.h"
#include "document/DocumentCaches.h"
#include "document/DrawingSideData.h"
#include "document/EntityListFunctions.h"
#include "document/ExtraPageData.h"
#include "document/LentraxDoc.h"
#include "document/PageView.h"
#include "platform/afx/View.h"
#include "fileformats/kvfile/LibraryBlocks.h"
#include "outside/entcore/EntityKind.h"
#include "outside/entcore/Symbol.h"
#include "outside/streamer/DLL_Rawfile.h"
#include "settings/ProgramSettings.h"

#include <cmath>
#include <cstring>
#include <cwchar>
#include <vector>

namespace {

// A layer set is eight 32-bit words, one bit per layer. Layer 70, for example, is bit 6 of word 2,
// since 70 / 32 is 2 with 6 left over.
void SetBit(DWORD* set, int layer, BOOL on)
{
    // Layers outside 0 to 255 are ignored, which keeps the write inside the eight words.
    if (layer < 0 || layer >= 256) {
        return;
    }
    const DWORD mask = 1u << (layer % 32);
    if (on) {
        set[layer / 32] |= mask;
    } else {
        set[layer / 32] &= ~mask;
    }
}

// Frees the entities one by one before the list that holds them. A null list is accepted.
void DeleteEntityList(CEntityList* list)
{
    if (list == nullptr) {
        return;
    }
    while (!list->IsEmpty()) {
        delete list->RemoveHead();
    }
    delete list;
}

} // namespace

// Picks the reader by document kind. TRUE means the page is in m_LoadedPages, whether read now or
// already there. Kinds 3 and 7 hold a single page, so they ignore the number; kinds 6 and 7 work
// on the object that OnOpenDocument took from the request.
BOOL CLentraxDoc::ReadPage(int page)
{
    switch (m_nDocKind) {
    case 1:
        return ReadDrawingPage(page);
    case 3:
        return ReadFormatPage();
    case 4:
    case 5:
        return ReadLibrarySymbolPage(page);
    case 6:
        return ReadSymbolEditPage(page);
    case 7:
        return ReadFormatEditPage();
    default:
        return FALSE;
    }
}

// Takes ownership of the container and makes it the sole entry of m_LoadedPages. The earlier pages
// and all pending undo records are deleted first, so the container passed in must not already be
// in the list.
void CLentraxDoc::MakeOnlyLoadedPage(CDataContainer* c)
{
    while (!m_LoadedPages.IsEmpty()) {
        delete static_cast<CDataContainer*>(m_LoadedPages.RemoveHead());
    }
    for (auto& [number, record] : m_PendingUndo) {
        delete record;
    }
    m_PendingUndo.clear();
    m_LoadedPages.AddTail(c);
}

BOOL CLentraxDoc::ReadLibrarySymbolPage(int page)
{
    // As for drawings: a loaded symbol keeps its edits and history.
    if (GetPageData(page) != nullptr) {
        return TRUE;
    }
    // Kind 5 loads with the flag TRUE and kind 4 with FALSE. The same value goes to the removal
    // below, so that it names the entry that was loaded.
    const BOOL sign = m_nDocKind == 5;
    const CString path = GetPathName();
    CDataContainer* cached = DocumentCaches().LoadSymbol(path, page, sign);
    if (cached == nullptr) {
        return FALSE;
    }
    // The copy has to be made before the cache entry is removed, because it is built from that
    // entry.
    auto* c = new CDataContainer(*cached);
    c->m_nPageNo = page;
    c->SaveLayerSets();
    m_LoadedPages.AddTail(c);
    // The document edits its own copy; the cache would go stale under it.
    DocumentCaches().RemoveCachedSymbol(path, page, sign);
    return TRUE;
}

BOOL CLentraxDoc::ReadFormatPage()
{
    // A format has one page; the loaded one keeps its edits and history.
    if (!m_LoadedPages.IsEmpty()) {
        return TRUE;
    }
    const CString path = GetPathName();
    CDataContainer* cached = DocumentCaches().FindCachedFormat(path);
    if (cached == nullptr) {
        // The result of the load is not looked at here; a failure shows as a second miss in the
        // lookup that follows.
        DocumentCaches().LoadFormat(path);
        cached = DocumentCaches().FindCachedFormat(path);
    }
    if (cached == nullptr) {
        return FALSE;
    }
    auto* c = new CDataContainer(*cached);
    c->SaveLayerSets();
    // The result is ignored on purpose of keeping the page: when the items cannot be read, their
    // entity stays in the list and the format still opens.
    LoadOleItems(c);
    MakeOnlyLoadedPage(c);
    return TRUE;
}

BOOL CLentraxDoc::ReadDrawingPage(int page)
{
    // A loaded page keeps its edits and history: reading it again would
    // drop the user's unsaved work. A caller that wants the file's copy
    // unloads it first (after asking to save).
    if (GetPageData(page) != nullptr) {
        return TRUE;
    }
    // The reader takes the page number as a short, hence the upper limit of 0x7FFF. Page 0 is
    // refused because OpenDrawingFile uses that number when it reads the header alone.
    if (m_File.m_hFile == CFile::hFileNull || page <= 0 || page > 0x7FFF) {
        return FALSE;
    }
    auto* list = new CEntityList(10);
    CDLL_Rawfile reader(list);
    // The header read along with the page goes into a scratch copy. Reading into m_ZbnHeader would
    // undo the settings that ApplyV40Settings puts there for old files.
    ZbnHeaderED scratch;
    std::memset(&scratch, 0, sizeof(scratch));
    UINT count = 0;
    CPageInfo info;
    if (!reader.OpenedZbnDataRead(m_File, &scratch, static_cast<short>(page), count, &info, 0)) {
        // A failed read may already have put entities in the list, so they are freed with it.
        DeleteEntityList(list);
        return FALSE;
    }

    auto* c = new CDataContainer;
    c->m_strPath = GetPathName();
    c->m_nPageNo = page;
    c->m_nRecordCount = static_cast<int>(count);
    c->m_pList = list;
    c->m_PageInfo = info;
    c->m_PageInfo.m_nPageNumber = page;
    c->m_bCycle40 = reader.Exist40CycleData();
    c->SaveLayerSets();

    c->m_pOriginalList = new CEntityList(10);
    MoveMarkedObjects(c->m_pList, c->m_pOriginalList);
    ReconnectListSymbols(c->m_pOriginalList, c->m_PageInfo.m_strSymbolLibrary);

    // The option list is created even for a page without option data, and then simply stays empty.
    c->m_pOptionList = new CEntityList(10);
    if (c->m_PageInfo.m_bOptionData) {
        CollectEntitiesOfKind15(c->m_pList, c->m_pOptionList);
    }

    KvKeepExtraPageData(*this, page, reader);

    // Must come before the sort below: LoadOleItems looks only at the last entity of the list, and
    // sorting could move the OLE entity away from the end. It also lowers m_nRecordCount when it
    // takes that entity out, so the count has to be set by now.
    LoadOleItems(c);

    RepairGroupCodes(c->m_pList);
    ApplySymbolFileToList(c->m_PageInfo.m_strSymbolLibrary, c->m_pList);
    m_LoadedPages.AddTail(c);
    ReconnectSymbols(c);
    SortEntitiesByPageDirection(c->m_pList, &c->m_PageInfo, TRUE);
    // Sorting can leave entities at other places in the list, so each m_Pos is set anew. The
    // position is saved first because GetNext moves pos on to the following entry.
    for (POSITION pos = c->m_pList->GetHeadPosition(); pos;) {
        POSITION at = pos;
        c->m_pList->GetNext(pos)->m_Pos = at;
    }

    DrawingSideData().UpdateCoilReferences(*this, c);

    // For a file with the old header, the grid comes from the program settings and replaces what
    // the page information held.
    if (m_bOldHeader) {
        const auto& grid = TheProgramSettings().grid;
        c->m_PageInfo.m_bGridShow = grid.disp;
        c->m_PageInfo.m_dGridPitchX = grid.pitchx;
        c->m_PageInfo.m_dGridPitchY = grid.pitchy;
        c->m_PageInfo.m_dGridBind = grid.binding;
    }
    return TRUE;
}

BOOL CLentraxDoc::ReadSymbolEditPage(int page)
{
    CEntity* edited = GetEditSymbol();
    if (edited == nullptr || edited->m_nType != ENTITY_SYMBOL) {
        return FALSE;
    }
    auto* s = static_cast<CSymbol*>(edited);
    // Unlike the library reader, this one drops a page already loaded and builds it again from the
    // symbol. The checks above come first, so a missing or wrong entity leaves the loaded page
    // alone.
    UnloadPage(page);
    auto* c = new CDataContainer;
    c->m_pList = new CEntityList(10);
    if (s->m_pOwnList != nullptr) {
        for (POSITION pos = s->m_pOwnList->GetHeadPosition(); pos;) {
            const CEntity* e = s->m_pOwnList->GetNext(pos);
            // Edits go to duplicates, not to the symbol's own entities. Null entries and failed
            // duplicates are skipped, which is why the record count is later taken from the new
            // list.
            if (CEntity* copy = e != nullptr ? e->Duplicate() : nullptr) {
                copy->m_Pos = c->m_pList->AddTail(copy);
            }
        }
    }
    // The attribute texts keep the order they have here when the symbol is
    // written back (SortAttributeTextsByOrder), whatever numbers they carried.
    NumberAttributeTexts(c->m_pList);
    c->m_strPath = GetPathName();
    c->m_nPageNo = page;
    c->m_nRecordCount = static_cast<int>(c->m_pList->GetCount());
    DecodeSymbolInfo(s->m_OwnHeader, c->m_SymHeader);
    c->m_PageInfo.paperKind = 6;
    for (int i = 0; i < 8; ++i) {
        c->m_PageInfo.m_dwLayerDisp[i] = 0xFFFFFFFFu;
        c->m_PageInfo.m_dwLayerPrint[i] = 0xFFFFFFFFu;
        c->m_PageInfo.m_dwLayerLock[i] = 0;
    }
    // Replaces the eight display words, 32 bytes, with those from the symbol's header. The print
    // and lock sets keep the loop's values: every layer printed, none locked.
    std::memcpy(c->m_PageInfo.m_dwLayerDisp, s->m_OwnHeader + 140, 32);
    c->SaveLayerSets();
    m_LoadedPages.AddTail(c);
    return TRUE;
}

// Works on a copy of the format being edited. There is no check for a loaded page, so each call
// replaces it with a fresh copy and discards the pending undo records.
BOOL CLentraxDoc::ReadFormatEditPage()
{
    if (m_pEditFormat == nullptr) {
        return FALSE;
    }
    auto* c = new CDataContainer(*m_pEditFormat);
    c->m_strPath = GetPathName();
    c->SaveLayerSets();
    LoadOleItems(c);
    MakeOnlyLoadedPage(c);
    return TRUE;
}

// Keeps the format included with a page, for versions 9 and 10 only. Data already held for that
// page number wins, so reading the page again does not add a second entry. The document owns the
// containers and deletes them when it closes.
void KvKeepExtraPageData(CLentraxDoc& doc, int page, CDLL_Rawfile& reader)
{
    if ((doc.m_nVersion != 9 && doc.m_nVersion != 10) || !reader.m_bIncludeFormat ||
        doc.FindExtraPageData(page) != nullptr) {
        return;
    }
    auto* extra = new CDataContainer;
    extra->m_nPageNo = page;
    extra->m_pList = new CEntityList(10);
    if (reader.m_pIncludeFormat != nullptr) {
        // Taken over: the reader must not free it.
        while (!reader.m_pIncludeFormat->IsEmpty()) {
            extra->m_pList->AddTail(static_cast<CEntity*>(reader.m_pIncludeFormat->RemoveHead()));
        }
    }
    extra->m_nRecordCount = static_cast<int>(extra->m_pList->GetCount());
    DecodeSymbolInfo(reader.m_IncludeSymHeader, extra->m_SymHeader);
    std::memcpy(extra->m_Reference.bytes, reader.m_IncludeReference, reference::kSize);
    extra->m_RefArea = reader.m_IncludeRefArea;
    // Joins two header bytes, low byte first: 0x02 followed by 0x01 gives 0x0102, or 258.
    extra->m_PageInfo.paperKind = static_cast<WORD>(reader.m_IncludeSymHeader[138]
                                                    | (reader.m_IncludeSymHeader[139] << 8));
    doc.m_ExtraPageData.AddTail(extra);
}

// Returns null when nothing is kept for the page. The container found still belongs to the
// document.
CDataContainer* CLentraxDoc::FindExtraPageData(int page) const
{
    for (POSITION pos = m_ExtraPageData.GetHeadPosition(); pos;) {
        auto* c = static_cast<CDataContainer*>(m_ExtraPageData.GetNext(pos));
        if (c->m_nPageNo == page) {
            return c;
        }
    }
    return nullptr;
}

// ---- layer sets ----

void CLentraxDoc::SetPageLayer(int page, int layer, BOOL on, int which)
{
    CDataContainer* c = GetPageData(page);
    if (c == nullptr) {
        return;
    }
    // The order here fixes the meaning of which: 0 display, 1 lock, 2 print. It is used as an
    // index without a check, so callers must pass one of these.
    DWORD* sets[] = {c->m_PageInfo.m_dwLayerDisp, c->m_PageInfo.m_dwLayerLock, c->m_PageInfo.m_dwLayerPrint};
    SetBit(sets[which], layer, on);
    ReevaluatePageModified(c);
    // A lock change never redraws, and a print change does so only while npelementUse is set.
    const bool redraw = which == 0 || (which == 2 && TheProgramSettings().color.npelementUse);
    if (!redraw || c->m_pList == nullptr) {
        return;
    }
    // Mode 10 is passed only when a display layer is switched off; every other redraw passes -1.
    const int mode = (which == 0 && !on) ? 10 : -1;
    for (POSITION vp = GetFirstViewPosition(); vp;) {
        auto* v = dynamic_cast<CPageView*>(GetNextView(vp));
        if (v == nullptr || v->GetViewPageNo() != page) {
            continue;
        }
        v->DrawLayer(layer, mode);
    }
}

void CLentraxDoc::SetPageDisplayLayer(int page, int layer, BOOL on) { SetPageLayer(page, layer, on, 0); }

void CLentraxDoc::SetPageLockLayer(int page, int layer, BOOL on) { SetPageLayer(page, layer, on, 1); }

void CLentraxDoc::SetPagePrintLayer(int page, int layer, BOOL on) { SetPageLayer(page, layer, on, 2); }

// An unmodified page is marked at once, without comparing. A page already marked is cleared only
// if its undo position is unchanged and its layer sets match the saved ones. Switching a layer off
// and on again with no other edit therefore marks the page and then clears it.
void ReevaluatePageModified(CDataContainer* page)
{
    if (page == nullptr) {
        return;
    }
    if (!page->IsModified()) {
        page->SetModified(TRUE);
        return;
    }
    const CPageInfo& info = page->m_PageInfo;
    if (!page->IsUndoPositionChanged()
        && !page->CompareLayerSets(info.m_dwLayerDisp, info.m_dwLayerLock, info.m_dwLayerPrint)) {
        page->SetModified(FALSE);
    }
}
