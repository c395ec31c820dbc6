// The select command's corner joins of two lines: Connect 2 lines, Corner
// Arc and Corner Cut. The two lines are replaced by new entities meeting at
// their crossing (or linked by a fillet arc or a chamfer line) in one undo
// step; where the crossing lies inside a segment, a dialog lets the user
// pick the pattern, previewed in place. ESC takes the join back.

#include "commands/PDSelect.h"

#include "commands/CommandHost.h"
#include "commands/CommandMessages.h"
#include "commands/CornerJoin.h"
#include "document/DataContainer.h"
#include "outside/entcore/Arc.h"
#include "outside/entcore/Entity.h"
#include "outside/entcore/EntityKind.h"
#include "platform/afx/AfxRes.h"
#include "platform/afx/View.h"
#include "uitools/DoubleLine.h"

#include <vector>

namespace selectjoins {

CornerJoinSegment JoinSeg(const CDoublePoint& a, const CDoublePoint& b) { return CornerJoinSegment{a, b}; }

}   // namespace selectjoins

using namespace selectjoins;

int CPDSelect::JoinLines() { return RunCornerJoin(kJoinConnect); }
int CPDSelect::JoinLinesWithArc() { return RunCornerJoin(kJoinArc); }
int CPDSelect::JoinLinesWithCut() { return RunCornerJoin(kJoinCut); }

int CPDSelect::RunCornerJoin(int kind)
{
    CEntity* line1 = m_pJoin[0];
    CEntity* startEntity1 = m_pJoin[1];
    CEntity* line2 = m_pJoin[2];
    CEntity* startEntity2 = m_pJoin[3];
    if (line1 == nullptr || startEntity1 == nullptr || line2 == nullptr || startEntity2 == nullptr ||
        m_pDataContainer == nullptr || m_pDataContainer->m_pList == nullptr) {
        return 1;
    }
    const CDoublePoint s1 = startEntity1->GetFirstPoint();
    const CDoublePoint e1 = line1->GetFirstPoint();
    const CDoublePoint s2 = startEntity2->GetFirstPoint();
    const CDoublePoint e2 = line2->GetFirstPoint();
    CDoublePoint x;
    if (!CDoubleLine(s1, e1).CrossPoint(CDoubleLine(s2, e2), x)) {
        return 1;   // parallel: nothing to join
    }
    CCornerJoin& join = TheCornerJoin();
    join.Clear();
    join.kind = kind;
    join.cross = x;
    join.scaleFactor = TheCommandViewState().unitFactor;
    join.start1 = startEntity1->Duplicate();
    join.end1 = line1->Duplicate();
    join.start2 = startEntity2->Duplicate();
    join.end2 = line2->Duplicate();
    for (CEntity* e : {join.start1, join.end1, join.start2, join.end2}) {
        e->m_nSelect = 0;
    }

    SendToView(VM_DELETE_SELECTION, 1, 0);
    ClearSelection();
    const int p1 = CornerJoinPosition(s1, e1, x);
    const int p2 = CornerJoinPosition(s2, e2, x);

    // Each line's new entities keep that line's own pieces (and so its
    // layer, colour, style and pen) whichever line is crossed inside.
    if (kind == kJoinConnect) {
        if (p1 != 0 && p2 != 0) {
            join.patterns = 1;
            join.rowA[0] = p1 < 0 ? JoinSeg(x, e1) : JoinSeg(s1, x);
            join.rowB[0] = p2 < 0 ? JoinSeg(x, e2) : JoinSeg(s2, x);
        } else if (p1 == 0 && p2 != 0) {
            join.patterns = 2;
            join.rowA[0] = JoinSeg(s1, x);
            join.rowA[1] = JoinSeg(x, e1);
            join.rowB[0] = join.rowB[1] = p2 < 0 ? JoinSeg(x, e2) : JoinSeg(s2, x);
        } else if (p1 == 0) {
            join.patterns = 4;
            join.rowA[0] = join.rowA[3] = JoinSeg(s1, x);
            join.rowA[1] = join.rowA[2] = JoinSeg(x, e1);
            join.rowB[0] = join.rowB[1] = JoinSeg(s2, x);
            join.rowB[2] = join.rowB[3] = JoinSeg(x, e2);
        } else {
            join.patterns = 2;
            join.rowA[0] = join.rowA[1] = p1 < 0 ? JoinSeg(x, e1) : JoinSeg(s1, x);
            join.rowB[0] = JoinSeg(s2, x);
            join.rowB[1] = JoinSeg(x, e2);
        }
    } else {
        // Every piece ends at the corner, held by its line entity.
        const CDoublePoint far1 = p1 > 0 ? s1 : e1;
        const CDoublePoint far2 = p2 > 0 ? s2 : e2;
        if (p1 != 0 && p2 != 0) {
            join.patterns = 1;
            join.rowA[0] = JoinSeg(far1, x);
            join.rowB[0] = JoinSeg(far2, x);
        } else if (p1 == 0 && p2 != 0) {
            join.patterns = 2;
            join.rowA[0] = JoinSeg(s1, x);
            join.rowA[1] = JoinSeg(e1, x);
            join.rowB[0] = join.rowB[1] = JoinSeg(far2, x);
        } else if (p1 == 0) {
            join.patterns = 4;
            join.rowA[0] = join.rowA[3] = JoinSeg(s1, x);
            join.rowA[1] = join.rowA[2] = JoinSeg(e1, x);
            join.rowB[0] = join.rowB[1] = JoinSeg(s2, x);
            join.rowB[2] = join.rowB[3] = JoinSeg(e2, x);
        } else {
            join.patterns = 2;
            join.rowA[0] = join.rowA[1] = JoinSeg(far1, x);
            join.rowB[0] = JoinSeg(s2, x);
            join.rowB[1] = JoinSeg(e2, x);
        }
    }
    join.SetPattern(0);

    std::vector<CEntity*> added = {join.start1, join.end1, join.start2, join.end2};
    if (kind == kJoinArc) {
        auto* arc = new CArc;
        arc->SetCommonParameter(join.end2);
        arc->m_ptCenter = x;
        arc->m_dRadius = 1.0;
        arc->m_dRadius2 = 1.0;
        arc->m_dStartAngle = 0.0;
        arc->m_dSweepAngle = 1.0;
        arc->m_nSelect = 0;
        join.arc = arc;
        added.push_back(arc);
    } else if (kind == kJoinCut) {
        join.cutStart = join.start1->Duplicate();
        join.cutEnd = join.end1->Duplicate();
        added.push_back(join.cutStart);
        added.push_back(join.cutEnd);
    }
    if (kind != kJoinConnect) {
        join.Preview(0);
    }
    for (std::size_t i = 0; i < added.size(); ++i) {
        SendToView(VM_ADD_ENTITY, reinterpret_cast<WPARAM>(added[i]), i + 1 == added.size() ? 1 : 0);
    }

    // The new selection: everything from the first added entity on.
    delete m_pSelection;
    m_pSelection = new CObList(10);
    POSITION first = m_pDataContainer->m_pList->Find(join.start1);
    for (POSITION pos = first; pos;) {
        auto* e = static_cast<CEntity*>(m_pDataContainer->m_pList->GetNext(pos));
        if (e->m_nType == ENTITY_MOVEPEN) {
            continue;
        }
        e->m_nSelect = 1;
        SendToView(VM_REPAINT_ENTITY, reinterpret_cast<WPARAM>(e), 0);
        m_pSelection->AddTail(e);
    }

    if (kind == kJoinConnect && join.patterns == 1) {
        return 1;   // both extended to the corner: nothing to choose
    }
    // Decide and ESC alike leave the join as last previewed; Undo takes it
    // back in one step.
    RunCornerJoinDialog(m_pView, kind, join.patterns);
    return 1;
}
