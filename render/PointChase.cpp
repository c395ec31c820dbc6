// CEntitySearch: a picked line, arc or curve with every figure connected to
// it end to end.

#include "render/PointChase.h"

#include "document/DataContainer.h"
#include "outside/entcore/Entity.h"
#include "platform/afx/WinApp.h"
#include "platform/win/Wnd.h"
#include "platform/win/WinDefs.h"
#include "render/EntitySearch.h"
#include "render/EntitySearchKeys.h"
#include "settings/ProgramSettings.h"

#include <memory>
#include <unordered_set>
#include <vector>

namespace {
// Ends closer than this join.
constexpr double kChaseTolerance = 0.01;
// Edge is handed the buffer without its length, so this must cover the most points it can write.
constexpr int kChaseEdgeBuffer = 256;

bool IsChaseKind(WORD kind)
{
    return kind == ENTITY_LINE || kind == ENTITY_ARC || kind == ENTITY_PLLINE || kind == ENTITY_SPLINE;
}
} // namespace

// The two ends of an entity; false unless it has exactly two. A line runs
// from the entity before it in the page list.
static bool ChaseEnds(CDataContainer* page, CEntity* e, CDoublePoint ends[2])
{
    if (e->m_nType == ENTITY_LINE) {
        // A line's own first point is its far end; the near one is the first point of the entity
        // before it. Without that entity the line has no usable ends.
        CEntity* before = page ? page->GetPrevEntity(e) : nullptr;
        if (!before)
            return false;
        ends[0] = before->GetFirstPoint();
        ends[1] = e->GetFirstPoint();
        return true;
    }
    CDoublePoint buffer[kChaseEdgeBuffer];
    if (e->Edge(buffer) != 2)
        return false;
    ends[0] = buffer[0];
    ends[1] = buffer[1];
    return true;
}

// Returns a new list that the caller must delete; the entities in it stay the page's. It is empty
// for a null entity, and holds the picked entity alone when chasing is off, when it lacks two ends
// or when Escape cuts the chase short. Otherwise the picked entity comes first and the others
// follow in the order they joined.
CEntityList* CEntitySearch::ChaseConnected(CEntity* entity)
{
    auto* result = new CEntityList(10);
    if (!entity)
        return result;
    result->AddTail(entity);
    if (!TheProgramSettings().detect.autochase)
        return result;
    CDoublePoint ends[2];
    if (!ChaseEnds(m_pPage, entity, ends) || !m_pList)
        return result;
    // The chain starts with the picked entity, which would otherwise be listed twice.
    result->RemoveAll();

    std::vector<std::unique_ptr<CChasePoint>> chain;
    std::unordered_set<CEntity*> inChain;
    auto link = [&](CEntity* e, const CDoublePoint* points) {
        auto record = std::make_unique<CChasePoint>();
        record->m_pEntity = e;
        record->m_Points[0] = points[0];
        record->m_Points[1] = points[1];
        chain.push_back(std::move(record));
        inChain.insert(e);
    };
    link(entity, ends);

    if (CWnd* frame = AfxGetMainWnd()) {
        CString prompt;
        prompt.LoadString(IDS_CHASE_PROMPT);
        frame->SendMessage(WM_SETMESSAGESTRING, 0, reinterpret_cast<LPARAM>(static_cast<const wchar_t*>(prompt)));
    }

    // An Escape press noted earlier would otherwise pass for a release at the first poll.
    ResetEscapeWatch();
    bool aborted = false;
    // Passes repeat until one adds nothing, because a figure may stand in the list before the one
    // that connects it. From a picked line ending at (10,0), with C (20,0)-(30,0) listed before B
    // (10,0)-(20,0), the first pass takes B, the second C, and the third ends the search.
    for (bool added = true; added && !aborted;) {
        added = false;
        for (POSITION pos = m_pList->GetHeadPosition(); pos;) {
            if (IsEscapeReleased()) {
                aborted = true;
                break;
            }
            CEntity* e = m_pList->GetNext(pos);
            if (!e || inChain.count(e) || !IsChaseKind(e->m_nType))
                continue;
            CDoublePoint mine[2];
            if (!ChaseEnds(m_pPage, e, mine))
                continue;
            bool connected = false;
            for (const auto& record : chain) {
                for (const CDoublePoint& a : mine)
                    for (const CDoublePoint& b : record->m_Points)
                        if (a.IsSame(b, kChaseTolerance))
                            connected = true;
                if (connected)
                    break;
            }
            if (!connected)
                continue;
            added = true;
            POSITION g = e->m_nGroup != 0 ? FindGroupStart(e) : nullptr;
            if (!g) {
                link(e, mine);
                continue;
            }
            // A group joins whole, each member carrying the ends of the one
            // that touched the chain.
            while (g) {
                // Steps on before the tests, so a skipped member cannot stall the walk. The group
                // ends before a member of group 0 or after one of group 3.
                CEntity* member = m_pList->GetNext(g);
                if (!member)
                    continue;
                if (member->m_nGroup == 0)
                    break;
                // The kind is not tested here, so a group also brings in figures that could not
                // join by themselves.
                if (member->m_nType != ENTITY_MOVEPEN && !inChain.count(member))
                    link(member, mine);
                if (member->m_nGroup == 3)
                    break;
            }
            // Needed if the walk did not reach e: left out of the chain, it would connect again in
            // each pass and the outer loop would not end.
            if (!inChain.count(e))
                link(e, mine);
        }
    }

    // The partial chain is dropped.
    if (aborted) {
        result->AddTail(entity);
        return result;
    }
    for (const auto& record : chain)
        result->AddTail(record->m_pEntity);
    return result;
}
