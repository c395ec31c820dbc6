// CLentraxDoc: adding and removing entities of a loaded page, and undo and
// redo of a page with the views kept in step.

#include "document/EntityListFunctions.h"
#include "document/LentraxDoc.h"
#include "document/PageView.h"
#include "platform/afx/View.h"
#include "document/ToolLink.h"
#include "document/Undo.h"
#include "outside/entcore/EntityKind.h"
#include "outside/entcore/Line.h"
#include "outside/entcore/MovePen.h"
#include "platform/win/WinApi.h"
#include "platform/win/WinDefs.h"
#include "resources/ids/document.h"
#include "settings/ProgramSettings.h"

#include <vector>

namespace {

constexpr int kManyEntities = 200;
constexpr UINT kRepaintCommand = 32871;
constexpr UINT kCollectOptionsCommand = 33765;
constexpr UINT kRebuildOptionsCommand = 33633;

bool IsLayerLocked(const CDataContainer& c, WORD layer)
{
    return ((c.m_PageInfo.m_dwLayerLock[(layer / 32) % 8] >> (layer % 32)) & 1u) != 0;
}

// Drawing-auxiliary: ungrouped construction geometry.
bool IsDrawingAuxiliary(const CEntity* e)
{
    return e->m_nGroup == 0 && IsAuxiliaryPointOrLine(e);
}

std::vector<CPageView*> ViewsOf(CLentraxDoc& doc, int page)
{
    std::vector<CPageView*> views;
    for (POSITION pos = doc.GetFirstViewPosition(); pos;) {
        auto* v = dynamic_cast<CPageView*>(doc.GetNextView(pos));
        if (v != nullptr && v->GetViewPageNo() == page) {
            views.push_back(v);
        }
    }
    return views;
}

// A line's start taken again from the page: the move pen or line just before
// it. What a paint left there may be none, or an entity freed since, and
// the erase before the removal reads it for the line's area.
void TakeLineStartFromList(CDataContainer& c, CEntity* e)
{
    if (e->m_nType != ENTITY_LINE) {
        return;
    }
    auto* line = static_cast<CLine*>(e);
    POSITION before = c.m_pList->Find(e);
    if (before == nullptr) {
        return;  // not this page's: its start is not ours to say
    }
    c.m_pList->GetPrev(before);
    CEntity* start = before != nullptr ? c.m_pList->GetAt(before) : nullptr;
    if (start != nullptr && start->m_nType != ENTITY_MOVEPEN && start->m_nType != ENTITY_LINE) {
        start = nullptr;
        before = nullptr;
    }
    line->m_pStart = start;
    line->m_posStart = before;
}

} // namespace

int CLentraxDoc::GetEntityCount(int page)
{
    CDataContainer* c = GetPageData(page);
    return (c != nullptr && c->m_pList != nullptr) ? static_cast<int>(c->m_pList->GetCount()) : 0;
}

void CLentraxDoc::UpdateRecordCount(int page)
{
    if (CDataContainer* c = GetPageData(page)) {
        c->m_nRecordCount = GetEntityCount(page);
    }
}

POSITION CLentraxDoc::AddEntity(int page, CEntity* e, BOOL commit, BOOL front)
{
    const CEntity::CChangeScope changing;
    CDataContainer* c = GetPageData(page);
    if (c == nullptr || e == nullptr) {
        return nullptr;
    }
    if (c->m_pList == nullptr) {
        c->m_pList = new CEntityList(10);
    }
    CUndo* record = GetPendingUndo(page);
    const bool behind = front && !IsToolDragging() && e->IsImaginary() && e->m_nType != ENTITY_MOVEPEN
                        && e->m_nType != ENTITY_LINE;
    e->m_Pos = behind ? c->m_pList->AddHead(e) : c->m_pList->AddTail(e);
    if (e->m_nType == ENTITY_LINE) {
        auto* line = static_cast<CLine*>(e);
        POSITION before = e->m_Pos;
        c->m_pList->GetPrev(before);
        line->m_posStart = before;
        line->m_pStart = before != nullptr ? c->m_pList->GetAt(before) : nullptr;
    }
    UpdateRecordCount(page);
    record->AddAdded(e);
    if (commit) {
        CommitUndo(page);
    }
    return e->m_Pos;
}

void CLentraxDoc::DetachLineStart(CDataContainer* c, CUndo* record, CEntity* e)
{
    if (e->m_nType != ENTITY_LINE) {
        return;
    }
    // The start is the entity before the line in the page, never the line's
    // own start pointer: only a paint sets that, and it may still name an
    // entity freed since. Deleting must not depend on what was drawn.
    POSITION before = c->m_pList->Find(e);
    if (before == nullptr) {
        return;
    }
    c->m_pList->GetPrev(before);
    CEntity* start = before != nullptr ? c->m_pList->GetAt(before) : nullptr;
    if (start == nullptr) {
        return;
    }
    if (start->m_nType == ENTITY_MOVEPEN) {
        // Nothing else starts from the pen just before the line: it goes too.
        c->m_pList->RemoveAt(before);
        start->m_Pos = nullptr;
        record->AddRemoved(start);
    } else if (start->m_nType == ENTITY_LINE) {
        // Undo brings the line back as a piece of its own, starting where
        // its predecessor ended.
        auto* pen = new CMovePen;
        pen->SetCommonParameter(e);
        pen->SetPoint(static_cast<CLine*>(start)->m_Point);
        record->AddRemoved(pen);
    }
}

void CLentraxDoc::KeepNextLineStart(CDataContainer* c, CEntity* e)
{
    if (e->m_nType != ENTITY_LINE) {
        return;
    }
    POSITION nextPos = nullptr;
    CEntity* next = c->GetNextEntity(e, &nextPos);
    if (next == nullptr || next->m_nType != ENTITY_LINE) {
        return;
    }
    // The rest of the chain keeps its start point.
    auto* pen = new CMovePen;
    pen->SetCommonParameter(next);
    pen->SetPoint(static_cast<CLine*>(e)->m_Point);
    pen->m_Pos = c->m_pList->InsertAfter(e->m_Pos != nullptr ? e->m_Pos : c->m_pList->Find(e), pen);
    auto* nextLine = static_cast<CLine*>(next);
    nextLine->m_pStart = pen;
    nextLine->m_posStart = pen->m_Pos;
}

BOOL CLentraxDoc::RemoveEntity(int page, CEntity* e, BOOL commit)
{
    const CEntity::CChangeScope changing;
    CDataContainer* c = GetPageData(page);
    if (c == nullptr) {
        return FALSE;
    }
    CUndo* record = GetPendingUndo(page);
    POSITION at = (c->m_pList != nullptr && e != nullptr) ? c->m_pList->Find(e) : nullptr;
    if (at == nullptr) {
        AfxMessageBox(IDS_DOC_DATA_NOT_FOUND, MB_OK);
        return FALSE;
    }
    TakeLineStartFromList(*c, e);
    PaintEntityInViews(page, e, 10);
    DetachLineStart(c, record, e);
    KeepNextLineStart(c, e);
    c->m_pList->RemoveAt(c->m_pList->Find(e));
    e->m_Pos = nullptr;
    record->AddRemoved(e);
    if (commit) {
        CommitUndo(page);
    }
    UpdateRecordCount(page);
    return TRUE;
}

int CLentraxDoc::RemoveEntities(int page, CEntityList* list, BOOL commit, BOOL groupOverride, int filter)
{
    const CEntity::CChangeScope changing;
    CDataContainer* c = GetPageData(page);
    if (c == nullptr || list == nullptr || c->m_pList == nullptr) {
        return 0;
    }
    CUndo* record = GetPendingUndo(page);
    // Every view of the page is repainted; with none there is nothing to
    // show the removal in, and nothing is removed.
    const std::vector<CPageView*> views = ViewsOf(*this, page);
    if (views.empty()) {
        return 0;
    }
    const bool many = list->GetCount() >= kManyEntities;
    CDoubleRect area;
    if (many) {
        for (POSITION pos = list->GetHeadPosition(); pos;) {
            if (CEntity* e = list->GetNext(pos); e != nullptr && e->m_Pos != nullptr) {
                TakeLineStartFromList(*c, e);
            }
        }
        area = EntityListExtent(*list);
    }
    bool touchesOptions = false;
    int removed = 0;
    for (POSITION pos = list->GetHeadPosition(); pos;) {
        POSITION here = pos;
        CEntity* e = list->GetNext(pos);
        if (e == nullptr) {
            continue;
        }
        if (IsLayerLocked(*c, e->m_nLayer) && !(groupOverride && e->m_nGroup != 0)) {
            continue;
        }
        const bool aux = IsDrawingAuxiliary(e);
        if (((filter & 1) != 0 && !aux) || ((filter & 2) != 0 && aux)) {
            continue;
        }
        if (e->m_nType == ENTITY_OPTION) {
            touchesOptions = true;
        }
        if (e->m_Pos == nullptr) {
            continue;
        }
        POSITION at = c->m_pList->Find(e);
        if (at == nullptr) {
            continue;
        }
        e->m_bMark = 0;
        TakeLineStartFromList(*c, e);
        if (!many || e->m_nType == ENTITY_ASSISTLINE) {
            e->m_nSelect = 0;
            for (CPageView* v : views) {
                v->DrawViewEntity(e, 10);
            }
        }
        DetachLineStart(c, record, e);
        KeepNextLineStart(c, e);
        c->m_pList->RemoveAt(c->m_pList->Find(e));
        e->m_Pos = nullptr;
        e->m_nSelect = 0;
        record->AddRemoved(e);
        list->RemoveAt(here);
        ++removed;
    }
    if (many) {
        area.InflateRect(50.0, 50.0);
        for (CPageView* v : views) {
            v->RedrawViewArea(area);
        }
    }
    if (!ToolHoldsViewRedraw()) {
        for (CPageView* v : views) {
            v->SendViewMessage(WM_COMMAND, kRepaintCommand, 0);
            v->PaintViewNow();
        }
    }
    if (TheProgramSettings().invoption.glayout && touchesOptions) {
        for (CPageView* v : views) {
            v->SendViewMessage(WM_COMMAND, kCollectOptionsCommand, 0);
            v->SendViewMessage(WM_COMMAND, kRebuildOptionsCommand, 0);
        }
    }
    if (removed > 0 && commit) {
        CommitUndo(page);
    }
    UpdateRecordCount(page);
    return removed;
}

void CLentraxDoc::RecordAddedEntity(int page, CEntity* e)
{
    const CEntity::CChangeScope changing;
    if (CUndo* record = GetPendingUndo(page); record != nullptr && e != nullptr) {
        record->AddAdded(e);
    }
}

void CLentraxDoc::RecordAddedEntities(int page, CEntityList* list)
{
    const CEntity::CChangeScope changing;
    if (list == nullptr) {
        return;
    }
    for (POSITION pos = list->GetHeadPosition(); pos;) {
        RecordAddedEntity(page, list->GetNext(pos));
    }
}

void CLentraxDoc::RecordRemovedEntity(int page, CEntity* e)
{
    const CEntity::CChangeScope changing;
    if (CUndo* record = GetPendingUndo(page); record != nullptr && e != nullptr) {
        record->AddRemoved(e);
    }
}

BOOL CLentraxDoc::UndoPage(int page)
{
    const CEntity::CChangeScope changing;
    return StepPage(page, true);
}

BOOL CLentraxDoc::RedoPage(int page)
{
    const CEntity::CChangeScope changing;
    return StepPage(page, false);
}

BOOL CLentraxDoc::StepPage(int page, bool undo)
{
    CDataContainer* c = GetPageData(page);
    if (c == nullptr || c->m_pList == nullptr) {
        return FALSE;
    }
    if (undo ? c->m_nUndoPos == 0 : c->m_nUndoPos >= c->m_UndoList.GetCount()) {
        return FALSE;
    }
    CUndo* record = c->m_UndoList.GetAt(c->m_UndoList.FindIndex(undo ? c->m_nUndoPos - 1 : c->m_nUndoPos));
    if (record == nullptr) {
        return FALSE;
    }
    CEntityList& leaving = record->m_AddedList;
    CEntityList& returning = record->m_RemovedList;
    ReconnectListSymbols(&returning, c->m_PageInfo.m_strSymbolLibrary);

    const std::vector<CPageView*> views = ViewsOf(*this, page);
    for (CPageView* v : views) {
        if (leaving.GetCount() < kManyEntities) {
            for (POSITION pos = leaving.GetHeadPosition(); pos;) {
                v->DrawViewEntity(leaving.GetNext(pos), 10);
            }
        } else {
            // Their construction lines and their whole area are painted
            // after the step, once they have left the page: painted now
            // they would draw them all again.
            v->InvalidateViewImaginaries(leaving);
            v->InvalidateViewEntities(leaving);
        }
        for (POSITION pos = returning.GetHeadPosition(); pos;) {
            v->DrawViewEntity(returning.GetNext(pos), -1);
        }
        v->InvalidateViewImaginaries(returning);
    }
    if (!returning.IsEmpty()) {
        for (CPageView* v : views) {
            v->SendViewMessage(33000, reinterpret_cast<WPARAM>(&m_ConnectPoints), 0);
        }
        DeleteConnectionPoints();
    }

    if (undo) {
        c->Undo();
    } else {
        c->Redo();
    }
    UpdateRecordCount(page);
    RebuildPageReferences(c);
    // The circuit blocks are compared with the original drawing as the
    // step left the page: a block the step changed loses or gets its frame.
    for (CPageView* v : views) {
        v->DrawCircuitComparePage();
    }

    if (TheProgramSettings().invoption.glayout && c->m_bOptionTouched && !views.empty()) {
        views.front()->SendViewMessage(WM_COMMAND, kCollectOptionsCommand, 0);
        views.front()->SendViewMessage(WM_COMMAND, kRebuildOptionsCommand, 0);
    }
    return TRUE;
}
