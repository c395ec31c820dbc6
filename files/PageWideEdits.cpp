/*
 * Applies edits that concern a whole page of an open document: a template's record and format, a
 * new grid origin, removal of all or auxiliary entities, and changes of drawing order. Template
 * and origin edits ask through ConfirmDrawingChange and save the page themselves, while removals
 * go into the page's undo step. Order in the entity list carries meaning beyond drawing: a line
 * refers to the entity before it as its start. Code that moves entities must therefore renew both
 * m_Pos and those start links.
 */
#include "files/PageWideEdits.h"
#include "files/DocumentHeaderServices.h"

#include "fileformats/kvfile/LibraryBlocks.h"

#include "common/EntityListHelper.h"
#include "document/DataContainer.h"
#include "document/DocumentFrameLink.h"
#include "document/DrawingSideData.h"
#include "document/LentraxDoc.h"
#include "document/PageView.h"
#include "platform/afx/View.h"
#include "document/Undo.h"
#include "files/DocumentPageWalk.h"
#include "files/FrameFileCommon.h"
#include "outside/entcore/Line.h"
#include "outside/streamer/DLL_Rawfile.h"
#include "platform/win/WinApi.h"

#include <vector>
#include <cstring>

namespace {

constexpr UINT IDS_TEMPLATE_READ_FAILED = 24245;

void FreePageWideList(CObList& list)
{
    while (!list.IsEmpty())
        delete static_cast<CEntity*>(list.RemoveHead());
}

// An entity that belongs to a group does not count as auxiliary, whatever its type. Ungrouped
// points and assist lines always count; pen moves, lines, circles and arcs count only when they
// are imaginary.
bool IsAuxiliary(const CEntity* e)
{
    if (e->m_nGroup != 0)
        return false;
    switch (e->m_nType) {
    case ENTITY_IPOINT:
    case ENTITY_ASSISTLINE:
        return true;
    case ENTITY_MOVEPEN:
    case ENTITY_LINE:
    case ENTITY_CIRCLE:
    case ENTITY_ARC:
        return e->IsImaginary() != FALSE;
    default:
        return false;
    }
}

// Takes the chosen entities of a loaded page into its pending undo step.
int RemoveIntoUndo(CLentraxDoc& doc, int page, BOOL commit, bool (*chosen)(const CEntity*))
{
    CDataContainer* c = doc.GetPageData(page);
    if (c == nullptr || c->m_pList == nullptr || c->m_pList->IsEmpty())
        return 0;
    // The entities are collected first because removing one during the walk could invalidate the
    // list position the walk stands on.
    std::vector<CEntity*> going;
    for (POSITION p = c->m_pList->GetHeadPosition(); p;) {
        CEntity* e = c->m_pList->GetNext(p);
        if (chosen(e))
            going.push_back(e);
    }
    if (going.empty())
        return 0;
    for (CEntity* e : going)
        doc.RemoveEntity(page, e, FALSE);
    // Without commit the removal stays in the pending step and nothing is repainted, so the caller
    // can add further changes and must commit and repaint itself.
    if (commit) {
        doc.CommitUndo(page);
        RepaintPageViews(doc, page);
    }
    return static_cast<int>(going.size());
}

// Needs e->m_Pos to be current and the entity's neighbours to be in their final places. A line at
// the head of the list gets null for both links.
void RelinkLineStart(CEntityList& list, CEntity* e)
{
    if (e->m_nType != ENTITY_LINE)
        return;
    auto* line = static_cast<CLine*>(e);
    POSITION before = e->m_Pos;
    list.GetPrev(before);
    line->m_posStart = before;
    line->m_pStart = before != nullptr ? list.GetAt(before) : nullptr;
}

} // namespace

// The template is read before the user is asked, so an unreadable one changes nothing and raises
// no question. The page keeps its own entities. A result of 1 means the record was taken over in
// memory; a failed save is reported separately.
int CPageWideEdits::ApplyPageTemplate(CLentraxDoc& doc, const CString& templatePath, int page)
{
    CDataContainer* c = doc.GetPageData(page);
    if (c == nullptr)
        return 0;
    CObList list;
    CDLL_Rawfile reader(&list);
    CPageInfo info;
    UINT count = 0;
    const int read = reader.ReadTemplate(templatePath, info, count);
    // Only the record is taken.
    FreePageWideList(list);
    if (!read) {
        AfxMessageBox(IDS_TEMPLATE_READ_FAILED, MB_OK | MB_ICONEXCLAMATION);
        return 0;
    }
    bool asked = false, allowed = true;
    if (!ConfirmDrawingChange(doc, asked, allowed))
        return 0;
    // Pages of an expanded drawing carry their format: the template's
    // replaces the page's, taken over from the reader.
    if ((doc.m_nVersion == 9 || doc.m_nVersion == 10) && reader.m_bIncludeFormat) {
        auto* entities = new CEntityList(10);
        // Taking each entity off the reader's list as it is added here keeps it from being owned
        // by two lists.
        if (reader.m_pIncludeFormat != nullptr)
            while (!reader.m_pIncludeFormat->IsEmpty())
                entities->AddTail(static_cast<CEntity*>(reader.m_pIncludeFormat->RemoveHead()));
        SymHeader symHeader{};
        DecodeSymbolInfo(reader.m_IncludeSymHeader, symHeader);
        reference ref{};
        std::memcpy(ref.bytes, reader.m_IncludeReference, reference::kSize);
        RemoveExtraPageData(doc, page);
        CDataContainer* extra = AddExtraPageData(doc, page, entities, symHeader, ref, reader.m_IncludeRefArea);
        // The paper kind is stored low byte first: bytes 0x34 and 0x12 would give 0x1234.
        if (extra != nullptr)
            extra->m_PageInfo.paperKind =
                static_cast<WORD>(reader.m_IncludeSymHeader[138] | (reader.m_IncludeSymHeader[139] << 8));
        // The old format container is gone: no view of the page may keep it.
        for (POSITION pos = doc.GetFirstViewPosition(); pos;) {
            auto* v = dynamic_cast<CPageView*>(doc.GetNextView(pos));
            if (v != nullptr && v->GetViewPageNo() == page)
                v->SetViewFormatData(extra);
        }
    }
    // The page number and record count belong to this page, not to the template, so they are
    // carried into the new record before it replaces the old one.
    info.m_nPageNumber = c->m_PageInfo.m_nPageNumber;
    info.m_nRecordCount = c->m_PageInfo.m_nRecordCount;
    info.CurrentTimeSet();
    c->m_PageInfo = info;
    c->SetModified(TRUE);
    if (!doc.SavePage(page, TRUE))
        ReportPageNotWritten(page);
    DocumentFrameLink().UpdatePageInfo(doc.GetPathName(), page, c->m_PageInfo);
    return 1;
}

// The page list ends with 0; a null list changes nothing and gives 1. Pages that cannot be had are
// skipped. The answer flags live outside the loop, so the user's decision carries over from one
// page to the next, and the question comes up only when an origin really differs.
int CPageWideEdits::SetPagesOrigin(CLentraxDoc& doc, const WORD* pages, int x, int y)
{
    bool asked = false, allowed = true;
    for (const WORD* n = pages; n != nullptr && *n != 0; ++n) {
        const int page = *n;
        CWalkedPage walked(doc, page);
        CDataContainer* c = walked.Get();
        if (c == nullptr)
            continue;
        CPageInfo& info = c->m_PageInfo;
        if (info.gridOriginX != x || info.gridOriginY != y) {
            if (!ConfirmDrawingChange(doc, asked, allowed))
                return 0;
            const int oldX = info.gridOriginX;
            const int oldY = info.gridOriginY;
            // The vertical shift has the opposite sign to the horizontal one: moving the origin
            // from (10, 20) to (15, 26) shifts the entities by dx = 5 and dy = -6.
            const int dx = x - oldX;
            const int dy = oldY - y;
            info.gridOriginX = x;
            info.gridOriginY = y;
            MoveEntities(c->m_pList, dx, dy);
            MoveEntities(c->m_pOriginalList, dx, dy);
            if (!walked.WasReadHere())
                doc.ReconnectSymbols(c);
            // Collected after the move and the reconnection, so the references are taken from the
            // new positions. The rollback below repeats the same order.
            DrawingSideData().CollectPageReferences(doc, c->m_pList, page, info);
            const BOOL saved = walked.Save();
            if (!saved && !walked.WasReadHere()) {
                // The page in memory goes back to what its file still holds.
                info.gridOriginX = oldX;
                info.gridOriginY = oldY;
                MoveEntities(c->m_pList, -dx, -dy);
                MoveEntities(c->m_pOriginalList, -dx, -dy);
                doc.ReconnectSymbols(c);
                DrawingSideData().CollectPageReferences(doc, c->m_pList, page, info);
            }
            if (!walked.WasReadHere())
                doc.UpdateAllViews(nullptr);
            // The run stops at the first page that could not be written; the
            // message named it and the pages before it stay written.
            if (!saved)
                return 0;
        }
        // Also done for a page whose origin already matched, which brings a differing reference
        // record into line.
        if (CPageInfo* ref = doc.GetRefPageInfo(page)) {
            ref->gridOriginX = x;
            ref->gridOriginY = y;
        }
    }
    return 1;
}

int CPageWideEdits::DeleteAllPageData(CLentraxDoc& doc, int page, BOOL commit)
{
    return RemoveIntoUndo(doc, page, commit, [](const CEntity*) { return true; });
}

int CPageWideEdits::DeleteAuxiliaryData(CLentraxDoc& doc, int page, BOOL commit)
{
    return RemoveIntoUndo(doc, page, commit, IsAuxiliary);
}

// Imaginary entities from the given position to the tail go to the front of the list; a null
// position moves nothing.
void CPageWideEdits::MoveBackEntitiesToHead(CLentraxDoc& doc, int page, POSITION from)
{
    CDataContainer* c = doc.GetPageData(page);
    if (c == nullptr || c->m_pList == nullptr)
        return;
    CEntityList& list = *c->m_pList;
    std::vector<CEntity*> moved;
    for (POSITION p = from; p;) {
        const POSITION here = p;
        CEntity* e = list.GetNext(p);
        if (e->IsImaginary()) {
            list.RemoveAt(here);
            moved.push_back(e);
            doc.SendEntityDrawToViews(page, e);
        }
    }
    // Adding at the head in reverse keeps their order: from A b C d, with b and d imaginary, d
    // goes in first and then b, giving b d A C.
    for (auto it = moved.rbegin(); it != moved.rend(); ++it)
        (*it)->m_Pos = list.AddHead(*it);
    // A separate pass, because a line's predecessor is settled only when all moved entities are
    // back in the list.
    for (CEntity* e : moved)
        RelinkLineStart(list, e);
}

// The head of the list is drawn first and so lies at the back. A line takes the entity before it
// along, since that is its start: A P L B becomes L A P B and then P L A B. If B is a line that
// started at L, it is linked to A afterwards.
void CPageWideEdits::MoveEntityToBack(CLentraxDoc& doc, int page, CEntity* e)
{
    CDataContainer* c = doc.GetPageData(page);
    if (c == nullptr || c->m_pList == nullptr || e == nullptr)
        return;
    CEntityList& list = *c->m_pList;
    const POSITION at = list.Find(e);
    if (at == nullptr)
        return;
    POSITION before = at;
    list.GetPrev(before);
    CEntity* pen = e->m_nType == ENTITY_LINE && before != nullptr ? list.GetAt(before) : nullptr;
    list.RemoveAt(at);
    e->m_Pos = list.AddHead(e);
    if (pen != nullptr) {
        list.RemoveAt(list.Find(pen));
        pen->m_Pos = list.AddHead(pen);
        RelinkLineStart(list, pen);
    }
    RelinkLineStart(list, e);
    // The entity that followed the line now starts elsewhere.
    if (before != nullptr || pen != nullptr) {
        for (POSITION p = list.GetHeadPosition(); p;) {
            CEntity* x = list.GetNext(p);
            if (x->m_nType == ENTITY_LINE && static_cast<CLine*>(x)->m_pStart == e && x != e)
                RelinkLineStart(list, x);
        }
    }
    // Only the drawing order changed: the page's content is the same.
    doc.PaintEntityInViews(page, e, -1);
}
