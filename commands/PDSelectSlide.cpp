// The slide edit of the select command: the grabbed segment moves across
// itself with the selection, and the unselected neighbours that touch the
// moved segments follow (line ends, arcs, dimension points). The neighbours
// are collected once, at mode entry, as CSlide records.

#include "commands/PDSelect.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "commands/CommandHost.h"
#include "commands/CommandMessages.h"
#include "commands/RubberBand.h"
#include "commands/SelectMessages.h"
#include "common/EntityCopy.h"
#include "common/ObjectExpansion.h"
#include "common/Slide.h"
#include "document/DataContainer.h"
#include "document/LentraxDoc.h"
#include "outside/entcore/Arc.h"
#include "outside/entcore/Entity.h"
#include "outside/entcore/EntityKind.h"
#include "outside/entcore/Line.h"
#include "outside/entcore/Measurement.h"
#include "outside/entcore/MovePen.h"
#include "platform/afx/View.h"

namespace selectslide {

// Records the unselected neighbours of a selection as CSlide entries, then moves the selection and
// those neighbours by one common offset. BuildSlideList passes each selected line to
// CollectLineSlides and each dimension to CollectDimensionSlides. CollectArcLineSlides runs last,
// because it starts from the arcs the line pass recorded. SlideSelection later reads that list
// together with m_ptBase and the angle stored while collecting. It builds changed copies of the
// neighbours, has the view delete the originals, and adds the moved selection and the copies to
// the page.
bool SlideSamePoint(const CDoublePoint& a, const CDoublePoint& b)
{
    // The tolerance is absolute and applies to each axis: points 5e-11 apart in x match, points
    // 2e-10 apart do not.
    return std::fabs(a.x - b.x) <= 1e-10 && std::fabs(a.y - b.y) <= 1e-10;
}

// On the segment: on its infinite line and at an end or strictly inside.
bool SlideOnSegment(const CDoubleLine& g, const CDoublePoint& p)
{
    if (g.Lsgn(p) != 0) {
        return false;
    }
    return SlideSamePoint(p, g.m_ptStart) || SlideSamePoint(p, g.m_ptEnd) || g.LsgnOn(p) == 0;
}

// The list holds the record by raw pointer and ReleaseSlideData deletes it. In a KIND_LINE record,
// first is the entity the line starts from and second is the line itself; the other kinds put the
// follower in first and leave second null. An end of 0 means the first point moves, 1 the second,
// 2 both.
CSlide* NewSlide(CObList* list, BYTE kind, CEntity* first, CEntity* second, BYTE end)
{
    auto* s = new CSlide;
    s->m_nKind = kind;
    s->m_pEntity1 = first;
    s->m_pEntity2 = second;
    s->m_nEnd = end;
    list->AddTail(s);
    return s;
}

// An existing record takes the other end as well: it moves whole.
void MergeEnd(CSlide* record, BYTE end)
{
    // A record at end 0 that receives 1 becomes 2. Receiving the same end again changes nothing,
    // and a 2 stays 2.
    if (record->m_nEnd != end) {
        record->m_nEnd = 2;
    }
}

// A neighbour that starts from the previous line of a chain is copied with
// a copy of that line as its start. That line is either on the page already
// or added again with the selection: copied as well, it would stand twice.
// The neighbour starts from a pen at the copy's point instead.
void StartChainedSlidesWithPens(CObList& expanded)
{
    for (POSITION pos = expanded.GetHeadPosition(); pos;) {
        auto* line = dynamic_cast<CLine*>(static_cast<CEntity*>(expanded.GetNext(pos)));
        if (line == nullptr || line->m_pStart == nullptr || line->m_pStart->m_nType != ENTITY_LINE) {
            continue;
        }
        // Only a start that is itself in the expanded list is replaced; a start held elsewhere is
        // left alone.
        const POSITION at = expanded.Find(line->m_pStart);
        if (at == nullptr) {
            continue;
        }
        CEntity* chained = line->m_pStart;
        // GetFirstPoint of a line gives the point where the next line of the chain begins, so the
        // follower keeps its start exactly.
        auto* pen = new CMovePen(chained->GetFirstPoint());
        pen->SetCommonParameter(chained);
        // The list slot and the follower's m_pStart both take the pen before the old copy is
        // deleted, so neither is left with a freed pointer.
        expanded.SetAt(at, pen);
        line->m_pStart = pen;
        delete chained;
    }
}

} // namespace selectslide

using namespace selectslide;

// Searches the list from the head and returns the first record naming the entity in either slot. A
// null entity must be refused up front: records with an empty m_pEntity2 would otherwise match it.
CSlide* CPDSelect::FindSlide(const CEntity* entity) const
{
    if (m_pSlideList == nullptr || entity == nullptr) {
        return nullptr;
    }
    for (POSITION pos = m_pSlideList->GetHeadPosition(); pos;) {
        auto* s = static_cast<CSlide*>(m_pSlideList->GetNext(pos));
        if (s->m_pEntity1 == entity || s->m_pEntity2 == entity) {
            return s;
        }
    }
    return nullptr;
}

// Frees the records and the list but not the entities they name. A second call does nothing, since
// the pointer is reset to null.
void CPDSelect::ReleaseSlideData()
{
    // The rubber band may share this list, so its pointer is cleared before the records go.
    if (m_pRubberBand != nullptr && m_pRubberBand->m_pSlidePoints == m_pSlideList) {
        m_pRubberBand->m_pSlidePoints = nullptr;
    }
    if (m_pSlideList == nullptr) {
        return;
    }
    while (!m_pSlideList->IsEmpty()) {
        delete static_cast<CSlide*>(m_pSlideList->RemoveHead());
    }
    delete m_pSlideList;
    m_pSlideList = nullptr;
}

// Walks the page for entities touching the segment that ends in this line. Lines and dimensions
// count as touching anywhere on the segment, arcs only at its two ends.
void CPDSelect::CollectLineSlides(CEntity* line)
{
    if (m_pDataContainer == nullptr || m_pDataContainer->m_pList == nullptr ||
        m_pDataContainer->m_pList->IsEmpty() || m_pSlideList == nullptr) {
        return;
    }
    CEntity* start = static_cast<CLine*>(line)->m_pStart;
    if (start == nullptr) {
        // A line without its own start entity begins where the entity before it on the page ends.
        start = m_pDataContainer->GetPrevEntity(line);
    }
    if (start == nullptr) {
        return;
    }
    const CDoublePoint s = start->GetFirstPoint();
    const CDoublePoint e = line->GetFirstPoint();
    // Only the grabbed line sets the angle; SlideSelection derives its offset from it, so the
    // other selected lines must not overwrite it.
    if (line == m_pGripEntity) {
        m_dSegmentAngle = s.Rad(e);
    }
    const CDoubleLine g(s, e);
    CEntity* previous = nullptr;
    for (POSITION pos = m_pDataContainer->m_pList->GetHeadPosition(); pos;) {
        auto* x = static_cast<CEntity*>(m_pDataContainer->m_pList->GetNext(pos));
        // Entities on locked layers and members of a group do not follow.
        if (IsLayerLocked(x->m_nLayer) || x->m_nGroup != 0) {
            continue;
        }
        switch (x->m_nType) {
        case ENTITY_MOVEPEN:
            previous = x;
            break;
        case ENTITY_LINE:
            if (x->m_nSelect == 0 && previous != nullptr) {
                const bool startOn = SlideOnSegment(g, previous->GetFirstPoint());
                const bool endOn = SlideOnSegment(g, x->GetFirstPoint());
                // Exactly one end may lie on the segment. With a segment from (0,0) to (10,0), a
                // line from (4,0) to (4,5) is recorded with end 0, while one from (2,0) to (8,0)
                // has both ends on it and is passed over.
                if (startOn != endOn) {
                    const BYTE end = startOn ? 0 : 1;
                    if (CSlide* old = FindSlide(x)) {
                        MergeEnd(old, end);
                    } else {
                        NewSlide(m_pSlideList, CSlide::KIND_LINE, previous, x, end);
                    }
                }
            }
            // Selected lines get no record but still become the previous entity, as the next line
            // starts at their end.
            previous = x;
            break;
        case ENTITY_ARC:
            if (x->m_nSelect == 0 && FindSlide(x) == nullptr && !x->IsOval()) {
                CDoublePoint ends[256];
                const int n = x->Edge(ends);
                // At most the first two points from Edge are compared. One match is enough, and
                // the arc then moves as a whole, so the loop stops.
                for (int i = 0; i < n && i < 2; ++i) {
                    if (SlideSamePoint(ends[i], s) || SlideSamePoint(ends[i], e)) {
                        NewSlide(m_pSlideList, CSlide::KIND_WHOLE, x, nullptr, 0);
                        break;
                    }
                }
            }
            break;
        case ENTITY_MEASUREMENT: {
            auto* m = static_cast<CMeasurement*>(x);
            // Only kinds up to 2 with exactly two measured points can follow a segment.
            if (m->m_nKind > 2 || x->m_nSelect != 0 || m->m_nPointCount != 2 || m->m_pPoints == nullptr) {
                break;
            }
            const bool firstOn = SlideOnSegment(g, m->m_pPoints[0]);
            const bool secondOn = SlideOnSegment(g, m->m_pPoints[1]);
            if (firstOn != secondOn) {
                const BYTE end = firstOn ? 0 : 1;
                if (CSlide* old = FindSlide(x)) {
                    MergeEnd(old, end);
                } else {
                    NewSlide(m_pSlideList, CSlide::KIND_MEASUREMENT, x, nullptr, end);
                }
            }
            break;
        }
        default:
            break;
        }
    }
}

// Finds unselected dimensions of the same kind, 1 or 2, that share one measured point with the
// selected one, as in a row of adjoining dimensions. A dimension that already has a record keeps
// it unchanged.
void CPDSelect::CollectDimensionSlides(CEntity* dimension)
{
    auto* d = static_cast<CMeasurement*>(dimension);
    if ((d->m_nKind != 1 && d->m_nKind != 2) || d->m_pPoints == nullptr || d->m_nPointCount < 2 ||
        m_pDataContainer == nullptr || m_pDataContainer->m_pList == nullptr || m_pSlideList == nullptr) {
        return;
    }
    for (POSITION pos = m_pDataContainer->m_pList->GetHeadPosition(); pos;) {
        auto* x = static_cast<CEntity*>(m_pDataContainer->m_pList->GetNext(pos));
        if (x->m_nType != ENTITY_MEASUREMENT || x == dimension || x->m_nSelect != 0 || FindSlide(x) != nullptr) {
            continue;
        }
        auto* m = static_cast<CMeasurement*>(x);
        if (m->m_nKind != d->m_nKind || m->m_pPoints == nullptr || m->m_nPointCount < 2) {
            continue;
        }
        // Bit 1 stands for a shared first point, bit 2 for a shared second one. If (0,0)-(10,0) is
        // selected, a neighbour (10,0)-(25,0) gives 1 and is recorded with end 0. One measuring
        // the same two points gives 3 and is left out.
        int b = 0;
        if (SlideSamePoint(m->m_pPoints[0], d->m_pPoints[0]) || SlideSamePoint(m->m_pPoints[0], d->m_pPoints[1])) {
            b += 1;
        }
        if (SlideSamePoint(m->m_pPoints[1], d->m_pPoints[0]) || SlideSamePoint(m->m_pPoints[1], d->m_pPoints[1])) {
            b += 2;
        }
        if (b == 1 || b == 2) {
            NewSlide(m_pSlideList, CSlide::KIND_MEASUREMENT, x, nullptr, b == 1 ? 0 : 1);
        }
    }
}

// Extends the slide by one step: an arc that moves whole takes along the unselected lines attached
// to its ends. Lines found here do not bring in further neighbours.
void CPDSelect::CollectArcLineSlides()
{
    if (m_pSlideList == nullptr || m_pDataContainer == nullptr || m_pDataContainer->m_pList == nullptr) {
        return;
    }
    // The arcs are gathered first because NewSlide appends to the same list during the page walks
    // below.
    std::vector<CEntity*> arcs;
    for (POSITION pos = m_pSlideList->GetHeadPosition(); pos;) {
        auto* s = static_cast<CSlide*>(m_pSlideList->GetNext(pos));
        if (s->m_nKind == CSlide::KIND_WHOLE && s->m_pEntity1 != nullptr) {
            arcs.push_back(s->m_pEntity1);
        }
    }
    for (CEntity* arc : arcs) {
        CDoublePoint ends[256];
        const int n = std::min(arc->Edge(ends), 2);
        CEntity* previous = nullptr;
        for (POSITION pos = m_pDataContainer->m_pList->GetHeadPosition(); pos;) {
            auto* x = static_cast<CEntity*>(m_pDataContainer->m_pList->GetNext(pos));
            if (IsLayerLocked(x->m_nLayer)) {
                continue;
            }
            if (x->m_nType == ENTITY_MOVEPEN) {
                previous = x;
                continue;
            }
            if (x->m_nType != ENTITY_LINE) {
                continue;
            }
            const bool selected = m_pSelection != nullptr && m_pSelection->Find(x) != nullptr;
            if (!selected && previous != nullptr) {
                int end = -1;
                // For an arc ending at (0,0) and (5,5), a line from (9,9) to (5,5) matches nothing
                // in the first round and its second point in the next, so end becomes 1.
                for (int i = 0; i < n && end < 0; ++i) {
                    if (SlideSamePoint(previous->GetFirstPoint(), ends[i])) {
                        end = 0;
                    } else if (SlideSamePoint(x->GetFirstPoint(), ends[i])) {
                        end = 1;
                    }
                }
                if (end >= 0) {
                    // A line already held at one end by the segment and now at the other by the
                    // arc becomes end 2.
                    if (CSlide* old = FindSlide(x)) {
                        MergeEnd(old, static_cast<BYTE>(end));
                    } else {
                        NewSlide(m_pSlideList, CSlide::KIND_LINE, previous, x, static_cast<BYTE>(end));
                    }
                }
            }
            previous = x;
        }
    }
}

// Rebuilds the list from the current selection. Returns 1 when the whole selection was walked and
// 0 when the progress step reported a cancel; the records found up to then stay in the list.
int CPDSelect::BuildSlideList()
{
    ReleaseSlideData();
    CString text;
    text.LoadString(IDS_SLIDE_PROGRESS);
    CCommandHost& host = KvCommandHost();
    const int count = GetSelectionCount();
    host.BeginProgress(m_pView, text, count);
    // The list has to exist before the collectors run, since they return at once without it.
    m_pSlideList = new CObList(10);
    int cancelled = 0;
    if (m_pSelection != nullptr) {
        for (POSITION pos = m_pSelection->GetHeadPosition(); pos;) {
            auto* e = static_cast<CEntity*>(m_pSelection->GetNext(pos));
            if (host.StepProgress()) {
                cancelled = 1;
                break;
            }
            if (e->m_nType == ENTITY_LINE) {
                CollectLineSlides(e);
            } else if (e->m_nType == ENTITY_MEASUREMENT) {
                CollectDimensionSlides(e);
            }
        }
    }
    CollectArcLineSlides();
    host.EndProgress();
    return cancelled ? 0 : 1;
}

// Carries out the slide at the given point. It relies on the records of BuildSlideList and does
// nothing without a container or a selection.
void CPDSelect::SlideSelection(const CDoublePoint& point)
{
    if (m_pDataContainer == nullptr || m_pSelection == nullptr) {
        return;
    }
    const CDoublePoint offset = CalcExpandedCorner(m_ptBase, m_dSegmentAngle, point);
    // The neighbours' new shapes are built while the originals are still on the page; the deletion
    // follows below.
    CObList* expanded = BuildExpandedEntities(m_pSlideList, offset);
    // An empty result counts as none, so that the first batch below becomes the committing one.
    if (expanded != nullptr && expanded->IsEmpty()) {
        delete expanded;
        expanded = nullptr;
    }
    if (expanded != nullptr) {
        StartChainedSlidesWithPens(*expanded);
    }
    // The followers leave the page with the selection.
    if (m_pSlideList != nullptr) {
        for (POSITION pos = m_pSlideList->GetHeadPosition(); pos;) {
            auto* s = static_cast<CSlide*>(m_pSlideList->GetNext(pos));
            // In a line record the follower is the second entity; the first only supplies its
            // start and must not be deleted for it.
            CEntity* e = s->m_nKind == CSlide::KIND_LINE ? s->m_pEntity2 : s->m_pEntity1;
            // The Find test keeps an entity from entering the selection twice.
            if (e != nullptr && m_pSelection->Find(e) == nullptr) {
                e->m_nSelect = 1;
                m_pSelection->AddTail(e);
            }
        }
    }
    SendToView(VM_DELETE_SELECTION, 1, 0x10000);
    ClearSelection();

    CCommandHost& host = KvCommandHost();
    TransformedCopyArgs moved;
    moved.offset = offset;
    moved.origin = point;
    moved.duplicate = 1;
    moved.noDraw = 1;
    // Only the last batch commits: the first one when there are no followers, otherwise the
    // second.
    moved.commit = expanded == nullptr ? 1 : 0;
    POSITION first = host.AddTransformedCopies(m_pView, m_pDataContainer, &m_workList, moved);
    if (expanded != nullptr) {
        // No offset is set here, because the expanded copies were already built with it.
        TransformedCopyArgs same;
        same.duplicate = 1;
        same.commit = 1;
        same.noDraw = 1;
        POSITION more = host.AddTransformedCopies(m_pView, m_pDataContainer, expanded, same);
        if (first == nullptr) {
            first = more;
        }
        DeleteEntityList(expanded, TRUE);
    }
    // Both batches were added with noDraw, so drawing is requested once here. A single view draws
    // from the first added entity, several views redraw the page; without a document one view is
    // assumed.
    if (first != nullptr && m_pDataContainer->m_pList != nullptr) {
        CEntity* firstAdded = static_cast<CEntity*>(m_pDataContainer->m_pList->GetAt(first));
        auto* doc = m_pView != nullptr ? dynamic_cast<CLentraxDoc*>(m_pView->GetDocument()) : nullptr;
        const int views = doc != nullptr ? doc->CountPageViews(m_pDataContainer->m_nPageNo) : 1;
        SendToView(views <= 1 ? VM_DRAW_FROM : VM_DRAW_PAGE_ALL_VIEWS, reinterpret_cast<WPARAM>(firstAdded), 0);
    }
}

// Offers the mode to each group of edits in turn. A negative result means the group does not
// handle it, and 0 is returned when none does.
int CPDSelect::RunEditWork(int mode, const CDoublePoint& point, double /*value*/, int ctrl)
{
    if (mode == static_cast<int>(SelectEditMode::Slide)) {
        SlideSelection(point);
        return 1;
    }
    if (const int dimension = RunDimensionEdit(mode, point); dimension >= 0) {
        return dimension;
    }
    // Shape edits: PDSelectShapes.cpp.
    if (const int shaped = RunShapeEditWork(mode, point, ctrl); shaped >= 0) {
        return shaped;
    }
    return 0;
}
