/*
 * Stretches a part of the page. Two points span a box; elements taken whole go to m_move, and
 * elements partly in the box go to m_stretch with a code for the points that move. The user can
 * adjust both lists by clicks, then a decision picks a base point and starts the preview, and a
 * target point carries the change out. m_state runs from 0 to 3 through these steps, driven by
 * OnPoint and Back. Execute makes the new elements before it deletes the old ones, so it can give
 * up with the page unchanged.
 */
#include "tools/PDExpansion.h"

#include "commands/CommandHost.h"
#include "commands/CommandMessages.h"
#include "commands/RubberBand.h"
#include "commands/SelectMessages.h"
#include "commands/SelectPageAccess.h"
#include "common/EntityCopy.h"
#include "common/EntityListHelper.h"
#include "common/ObjectExpansion.h"
#include "common/Slide.h"
#include "document/DataContainer.h"
#include "document/LentraxDoc.h"
#include "outside/entcore/Arrow.h"
#include "outside/entcore/ElecLine.h"
#include "outside/entcore/Entity.h"
#include "outside/entcore/EntityKind.h"
#include "outside/entcore/Line.h"
#include "outside/entcore/Measurement.h"
#include "outside/entcore/OR.h"
#include "platform/afx/View.h"
#include "render/EntitySearch.h"
#include "settings/ProgramSettings.h"
#include "tools/DimensionToolSupport.h"
#include "tools/ToolSupport.h"

#include <algorithm>
#include <cmath>

using namespace kvtools;

namespace {

constexpr UINT IDS_EXPANSION_NAME = 24921;
constexpr UINT IDS_EXPANSION_RANGE = 24922;
constexpr UINT IDS_EXPANSION_CORNER = 24025;
constexpr UINT IDS_EXPANSION_ADJUST = 24926;
constexpr UINT IDS_EXPANSION_TARGET = 25417;
constexpr UINT IDS_EXPANSION_NOTHING = 24331;
constexpr UINT IDS_EXPANSION_NOT_FOUND = 24928;
constexpr UINT IDS_EXPANSION_CANNOT = 24929;
constexpr UINT IDS_EXPANSION_GROUP = 24930;
constexpr UINT IDS_EXPANSION_ORIGIN = 25411;
constexpr UINT IDS_EXPANSION_DISTANCE = 24260;
constexpr unsigned kExpansionPickFilter = 0x700F7FFF;
constexpr double kExpansionHalfPi = 1.57079632679489661923;
constexpr double kExpansionPi = 3.14159265358979323846;

// Shared by the box search and Eligible, so that both hold to the same search settings.
unsigned ExpansionSearchFilter() { return static_cast<unsigned>(TheProgramSettings().search.filter) & ~0x1000u; }

// Expects a normalised rectangle; points on its edge count as inside.
bool InRange(const CDoubleRect& r, const CDoublePoint& p)
{
    return p.x >= r.x1 && p.x <= r.x2 && p.y >= r.y1 && p.y <= r.y2;
}

// The part code of an element with two moving ends: exactly one inside.
int ExpansionEndPart(const CDoubleRect& r, const CDoublePoint& a, const CDoublePoint& b)
{
    // 0 means the first point moves, 1 the second. Both in or both out gives -1, as the distance
    // between them would not change.
    const bool ia = InRange(r, a), ib = InRange(r, b);
    if (ia == ib)
        return -1;
    return ia ? 0 : 1;
}

// Turns the points inside the box into a part code, with one mask bit per point. With three
// points, codes 0 and 1 move points 0-1 and 1-2, code 2 moves point 0 and code 3 point 2. With
// four, codes 0 to 2 move the pairs 0-1, 1-2 and 2-3, 3 and 4 the first or last point, 5 both of
// these, 6 all but the last and 7 all but the first. So mask 6, points 1 and 2, is code 1. Other
// masks give -1. A code has meaning only together with m_nCount.
int ExpansionOrPart(const CDoubleRect& r, const COR& o)
{
    bool in[4] = {false, false, false, false};
    for (int i = 0; i < o.m_nCount && i < 4; ++i)
        in[i] = InRange(r, o.m_Points[i]);
    if (o.m_nCount == 3) {
        const int mask = (in[0] ? 1 : 0) | (in[1] ? 2 : 0) | (in[2] ? 4 : 0);
        switch (mask) {
        case 3: return 0;
        case 6: return 1;
        case 1: return 2;
        case 4: return 3;
        default: return -1;
        }
    }
    if (o.m_nCount == 4) {
        const int mask = (in[0] ? 1 : 0) | (in[1] ? 2 : 0) | (in[2] ? 4 : 0) | (in[3] ? 8 : 0);
        switch (mask) {
        case 3: return 0;
        case 6: return 1;
        case 12: return 2;
        case 9: return 5;
        case 7: return 6;
        case 14: return 7;
        case 1: return 3;
        case 8: return 4;
        default: return -1;
        }
    }
    return -1;
}

// Both points must exist, since part 0 or 1 is later used to read m_pPoints[0] or m_pPoints[1].
bool IsStretchDimension(const CEntity* e)
{
    const auto* m = dynamic_cast<const CMeasurement*>(e);
    return m != nullptr && m->m_nKind <= 2 && m->m_nPointCount >= 2 && m->m_pPoints != nullptr;
}

// A difference in height of up to 0.1 still counts as level.
bool IsLevel(const CDoublePoint& a, const CDoublePoint& b) { return std::fabs(a.y - b.y) <= 0.1; }

} // namespace

// The list holds plain pointers to slides made with new, so they have to be freed here.
CPDExpansion::~CPDExpansion()
{
    ReleaseSlides();
}

void CPDExpansion::Start()
{
    static const UINT steps[] = {IDS_EXPANSION_RANGE, IDS_EXPANSION_CORNER, IDS_EXPANSION_ADJUST,
                                 IDS_EXPANSION_TARGET};
    ShowToolPrompt(*this, steps[std::clamp(m_state, 0, 3)]);
}

UINT CPDExpansion::NameId() const { return IDS_EXPANSION_NAME; }

// The answer for an element that is not stretched is -1, because 0 is a real part code.
int CPDExpansion::StretchPart(const CEntity* e) const
{
    for (const Stretch& s : m_stretch)
        if (s.entity == e)
            return s.part;
    return -1;
}

// The angle is that of the cut edge, and the shift goes across it: along x at half pi, along y at
// pi. While a band exists its own angle counts, since the band may turn it with the pointer;
// otherwise m_lock decides.
double CPDExpansion::Direction() const
{
    return m_pRubberBand != nullptr ? m_pRubberBand->m_dSlideAngle : (m_lock == 1 ? kExpansionPi : kExpansionHalfPi);
}

// m_move holds lines without their pens, so the pen is looked up whenever a line's start is
// needed. The answer is null when the entity in front is not a move pen.
CEntity* CPDExpansion::MovePenOf(CEntity* line) const
{
    CEntity* before = m_pDataContainer != nullptr ? m_pDataContainer->GetPrevEntity(line) : nullptr;
    return before != nullptr && before->m_nType == ENTITY_MOVEPEN ? before : nullptr;
}

// Shown, unlocked and passing the search filter.
bool CPDExpansion::Eligible(const CEntity* e) const
{
    if (e == nullptr || m_pDataContainer == nullptr || IsLayerLocked(e->m_nLayer))
        return false;
    if (!IsBitSet256(m_pDataContainer->m_PageInfo.m_dwLayerDisp, e->m_nLayer))
        return false;
    return e->IsFilterSafe(ExpansionSearchFilter()) != FALSE;
}

// 1 marks an element to move, 2 one to stretch, and 0 clears it. The mark is more than display:
// CollectStretch and AddStretchAt skip elements whose mark is not 0, so marks and lists must
// change together.
void CPDExpansion::Mark(CEntity* e, int mark)
{
    e->m_nSelect = mark;
    SendToToolView(*this, VM_REPAINT_ENTITY, reinterpret_cast<WPARAM>(e), 0);
}

void CPDExpansion::Collect(const CDoublePoint& corner)
{
    SendToToolView(*this, VM_BAND_DROP, 1, 0);
    CDoubleRect range(m_points[0].x, m_points[0].y, corner.x, corner.y);
    // The corners can come in any order, and InRange needs the smaller values first.
    range.NormalizeRect();
    m_move.clear();
    m_stretch.clear();
    if (m_pDataContainer != nullptr && m_pDataContainer->m_pList != nullptr) {
        CEntitySearch search(m_pDataContainer, GetSearchContext());
        const unsigned filter = ExpansionSearchFilter();
        // Locked groups are refused whole, so no group is half moved.
        CEntityList* inside = search.CollectInRect(range, filter, 1, 0, 0, 0, 0, 0, 0, 1);
        // With this setting off, elements that only touch the box move as well, apart from the
        // kinds that CollectStretch handles. A circle across the edge then moves whole, while a
        // line across it stretches.
        if (TheProgramSettings().search.onlyallsee == 0) {
            CEntityList* touching = search.CollectInRect(range, filter, 0, 0, 0, 0, 0, 0, 0, 1);
            const INT_PTR had = inside != nullptr ? inside->GetCount() : 0;
            if (touching != nullptr && touching->GetCount() > had) {
                for (POSITION pos = touching->GetHeadPosition(); pos;) {
                    CEntity* e = touching->GetNext(pos);
                    switch (e->m_nType) {
                    case ENTITY_LINE:
                    case ENTITY_MEASUREMENT:
                    case ENTITY_ELECLINE:
                    case ENTITY_OR:
                    case ENTITY_ARROW:
                    case ENTITY_MOVEPEN:
                        continue;
                    default:
                        break;
                    }
                    // There may be no list when nothing lies inside, so one is made on first need.
                    // Find keeps an element from entering twice.
                    if (inside == nullptr)
                        inside = new CEntityList(10);
                    if (inside->Find(e) == nullptr)
                        inside->AddTail(e);
                }
            }
            delete touching;
        }
        if (inside != nullptr && !inside->IsEmpty()) {
            CEntityList* expanded = search.ExpandGroups(inside);
            // The old list is freed only when a different one takes its place; the answer can also
            // be null or the same list.
            if (expanded != nullptr && expanded != inside) {
                delete inside;
                inside = expanded;
            }
            for (POSITION pos = inside->GetHeadPosition(); pos;) {
                CEntity* e = inside->GetNext(pos);
                // A group member on a locked layer stays where it is.
                if (e->m_nType == ENTITY_MOVEPEN || IsLayerLocked(e->m_nLayer))
                    continue;
                m_move.push_back(e);
                Mark(e, 1);
            }
        }
        delete inside;
        // Runs after the moved elements are marked, because the marks keep them from being
        // stretched as well.
        CollectStretch(range);
    }
    // With nothing found the command returns to its first step, and the next point starts a new
    // box.
    if (m_move.empty() && m_stretch.empty()) {
        m_state = 0;
        Warn(*this, IDS_EXPANSION_NOTHING);
        return;
    }
    m_state = 2;
    SendToToolFrame(FM_DECISION_BAR, 1, 0);
}

void CPDExpansion::CollectStretch(const CDoubleRect& range)
{
    CEntity* previous = nullptr;
    for (POSITION pos = m_pDataContainer->m_pList->GetHeadPosition(); pos;) {
        auto* e = static_cast<CEntity*>(m_pDataContainer->m_pList->GetNext(pos));
        // previous is updated before any skip, so a line finds the entity in front of it even when
        // that one is not eligible.
        CEntity* before = previous;
        previous = e;
        // Group members are not stretched one by one, and a mark other than 0 means the element
        // already moves.
        if (!Eligible(e) || e->m_nGroup != 0 || e->m_nSelect != 0)
            continue;
        Stretch s;
        s.entity = e;
        s.part = -1;
        switch (e->m_nType) {
        case ENTITY_LINE:
            // Without a move pen in front the line's start is unknown, so the part stays -1 and
            // the line is left out.
            if (before != nullptr && before->m_nType == ENTITY_MOVEPEN) {
                s.pen = before;
                s.part = ExpansionEndPart(range, before->GetFirstPoint(), e->GetFirstPoint());
            }
            break;
        case ENTITY_MEASUREMENT:
            if (IsStretchDimension(e)) {
                const auto* m = static_cast<const CMeasurement*>(e);
                s.part = ExpansionEndPart(range, m->m_pPoints[0], m->m_pPoints[1]);
            }
            break;
        case ENTITY_ARROW: {
            const auto* a = static_cast<const CArrow*>(e);
            if (a->m_pPoints == nullptr || a->m_nCount < 1)
                break;
            // Any of this arrow's points may move, so those inside are stored by position. Some
            // but not all must be inside: with m_nCount 3 there are four points counting the
            // start, and one to three of them make a stretch. Part 0 then only says that the arrow
            // takes part; the stored points say what moves.
            if (a->m_nArrowType == 2) {
                if (InRange(range, a->m_ptStart))
                    s.points.push_back(a->m_ptStart);
                for (int i = 0; i < a->m_nCount; ++i)
                    if (InRange(range, a->m_pPoints[i]))
                        s.points.push_back(a->m_pPoints[i]);
                const size_t n = s.points.size();
                if (n > 0 && n < static_cast<size_t>(a->m_nCount) + 1)
                    s.part = 0;
            } else if (a->m_nCount == 1) {
                // An arrow of another type can stretch only when it has a single point after its
                // start.
                s.part = ExpansionEndPart(range, a->m_ptStart, a->m_pPoints[0]);
            }
            break;
        }
        case ENTITY_ELECLINE: {
            const auto* w = static_cast<const CElecLine*>(e);
            s.part = ExpansionEndPart(range, w->m_ptStart, w->m_ptEnd);
            break;
        }
        case ENTITY_OR:
            s.part = ExpansionOrPart(range, *static_cast<const COR*>(e));
            break;
        default:
            break;
        }
        if (s.part >= 0) {
            m_stretch.push_back(s);
            Mark(e, 2);
        }
    }
}

void CPDExpansion::ToggleMoved(CEntity* e)
{
    if (e->m_nGroup == 0) {
        auto at = std::find(m_move.begin(), m_move.end(), e);
        if (at != m_move.end()) {
            m_move.erase(at);
            Mark(e, 0);
        } else {
            m_move.push_back(e);
            Mark(e, 1);
        }
        return;
    }
    // A group goes or comes whole, from its first member to its last.
    CEntitySearch search(m_pDataContainer, GetSearchContext());
    POSITION pos = search.FindGroupStart(e);
    // Read once before the loop, because Mark changes the clicked element's own mark on the way.
    // The whole group follows this one decision.
    const bool remove = e->m_nSelect != 0;
    while (pos != nullptr) {
        auto* member = static_cast<CEntity*>(m_pDataContainer->m_pList->GetNext(pos));
        if (member->m_nType != ENTITY_MOVEPEN && !IsLayerLocked(member->m_nLayer)) {
            // Membership is looked up for each member, so a group that is only partly in the list
            // gains no duplicates.
            auto at = std::find(m_move.begin(), m_move.end(), member);
            if (remove && at != m_move.end()) {
                m_move.erase(at);
                Mark(member, 0);
            } else if (!remove && at == m_move.end()) {
                m_move.push_back(member);
                Mark(member, 1);
            }
        }
        // 3 stands on a group's last member. An element with 0 belongs to no group, so the walk
        // ends there too.
        if (member->m_nGroup == 3 || member->m_nGroup == 0)
            break;
    }
}

void CPDExpansion::AddStretchAt(CEntity* e, const CDoublePoint& click)
{
    if (e->m_nSelect != 0)
        return;
    if (e->m_nGroup != 0) {
        Warn(*this, IDS_EXPANSION_GROUP);
        return;
    }
    Stretch s;
    s.entity = e;
    s.part = -1;
    // The end nearer to the click moves; equal distances give the second end.
    auto nearer = [&](const CDoublePoint& a, const CDoublePoint& b) { return click.Dist(a) < click.Dist(b) ? 0 : 1; };
    switch (e->m_nType) {
    case ENTITY_LINE:
        s.pen = MovePenOf(e);
        if (s.pen != nullptr)
            s.part = nearer(s.pen->GetFirstPoint(), e->GetFirstPoint());
        break;
    case ENTITY_MEASUREMENT:
        if (IsStretchDimension(e)) {
            const auto* m = static_cast<const CMeasurement*>(e);
            s.part = nearer(m->m_pPoints[0], m->m_pPoints[1]);
        }
        break;
    case ENTITY_ELECLINE: {
        const auto* w = static_cast<const CElecLine*>(e);
        s.part = nearer(w->m_ptStart, w->m_ptEnd);
        break;
    }
    case ENTITY_OR: {
        const auto* o = static_cast<const COR*>(e);
        // The picked end moves together with the segment beyond it, if there is one. On segment 1
        // of three points, a set side gives code 1, so points 1 and 2 move and segment 1 changes
        // its length; a clear side gives code 2, which moves point 0 alone. Codes 5 to 7 come only
        // from the box.
        const bool side = o->m_nPickSide != 0;
        if (o->m_nCount == 3)
            s.part = o->m_nPickSegment == 1 ? (side ? 1 : 2) : (side ? 3 : 0);
        else if (o->m_nCount == 4)
            s.part = o->m_nPickSegment == 1 ? (side ? 1 : 3) : o->m_nPickSegment == 2 ? (side ? 2 : 0) : (side ? 4 : 1);
        break;
    }
    default:
        break;
    }
    // Reached by kinds not handled above, arrows among them, and by a line without a pen or a
    // dimension without the needed points.
    if (s.part < 0) {
        Warn(*this, IDS_EXPANSION_CANNOT);
        return;
    }
    m_stretch.push_back(s);
    Mark(e, 2);
}

void CPDExpansion::PickInRange(const CDoublePoint& click)
{
    CEntity* e = nullptr;
    if (m_pDataContainer != nullptr && m_pDataContainer->m_pList != nullptr) {
        CEntitySearch search(m_pDataContainer, GetSearchContext());
        CDoubleRect box = m_pickRect;
        box.NormalizeRect();
        e = search.FindNearest(box, kExpansionPickFilter, 0, 0, 0, 0);
    }
    // A pick must pass the same test as CollectStretch, or an element on a hidden or locked layer
    // could enter the lists.
    if (e == nullptr || !Eligible(e)) {
        Warn(*this, IDS_EXPANSION_NOT_FOUND);
        return;
    }
    if (kvdims::ShiftHeld()) {
        AddStretchAt(e, click);
        return;
    }
    // Stretched elements are looked for first. ToggleMoved searches m_move only and would add the
    // element there too, leaving it both moved and stretched.
    auto at = std::find_if(m_stretch.begin(), m_stretch.end(), [e](const Stretch& s) { return s.entity == e; });
    if (at != m_stretch.end()) {
        m_stretch.erase(at);
        Mark(e, 0);
        return;
    }
    ToggleMoved(e);
}

void CPDExpansion::ReleaseSlides()
{
    // The band lets go of the list before the slides are freed, so it cannot draw from deleted
    // ones. A band that points to another list is left alone.
    if (m_pRubberBand != nullptr && m_pRubberBand->m_pSlidePoints == &m_slides)
        m_pRubberBand->m_pSlidePoints = nullptr;
    while (!m_slides.IsEmpty())
        delete static_cast<CSlide*>(m_slides.RemoveHead());
}

void CPDExpansion::StartPreview()
{
    // This also runs when the user replaces the base point, so slides from an earlier preview go
    // first.
    ReleaseSlides();
    for (const Stretch& s : m_stretch) {
        auto* r = new CSlide;
        r->m_nEnd = static_cast<BYTE>(s.part);
        r->m_pEntity1 = s.entity;
        switch (s.entity->m_nType) {
        case ENTITY_LINE:
            r->m_nKind = CSlide::KIND_LINE;
            // A line's two ends are held by two entities, so its slide gets the pen as well as the
            // line.
            r->m_pEntity1 = s.pen;
            r->m_pEntity2 = s.entity;
            break;
        case ENTITY_MEASUREMENT: r->m_nKind = CSlide::KIND_MEASUREMENT; break;
        case ENTITY_ARROW: r->m_nKind = CSlide::KIND_ARROW; break;
        case ENTITY_ELECLINE: r->m_nKind = CSlide::KIND_CONNECT_LINE; break;
        default: r->m_nKind = CSlide::KIND_OR; break;
        }
        for (const CDoublePoint& p : s.points)
            r->m_Points.Add(p);
        m_slides.AddTail(r);
    }
    m_preview.RemoveAll();
    for (CEntity* e : m_move) {
        // The pen goes in directly before its line, in the order the page keeps them.
        if (e->m_nType == ENTITY_LINE)
            if (CEntity* pen = MovePenOf(e))
                m_preview.AddTail(pen);
        m_preview.AddTail(e);
    }
    SendToToolView(*this, VM_BAND_MOVED, reinterpret_cast<WPARAM>(&m_preview), reinterpret_cast<LPARAM>(&m_base));
    // The last connect line, or the first OR, says whether the stretch may turn.
    m_lock = 0;
    // m_lock is 2 for a shift along x, 1 for one along y and 0 when the direction is open. A level
    // connect line gives 2, as it can only grow sideways without tilting.
    for (const Stretch& s : m_stretch) {
        if (s.entity->m_nType == ENTITY_ELECLINE) {
            const auto* w = static_cast<const CElecLine*>(s.entity);
            m_lock = IsLevel(w->m_ptStart, w->m_ptEnd) ? 2 : 1;
        } else if (s.entity->m_nType == ENTITY_OR) {
            const auto* o = static_cast<const COR*>(s.entity);
            // These codes change the length of the segment between points 1 and 2, so that one
            // gives the direction. For the other codes it is read from points 0 and 1.
            const bool later = (o->m_nCount == 3 && (s.part == 0 || s.part == 3)) ||
                               (o->m_nCount == 4 && (s.part == 0 || s.part == 2));
            m_lock = later ? (IsLevel(o->m_Points[1], o->m_Points[2]) ? 2 : 1)
                           : (IsLevel(o->m_Points[0], o->m_Points[1]) ? 2 : 1);
            break;
        }
    }
    // Without a band these settings are skipped, and Direction still answers from m_lock.
    if (m_pRubberBand != nullptr) {
        CRubberBand& band = *m_pRubberBand;
        band.m_dScale = 1.0;
        band.m_dRotation = 0.0;
        band.m_bSlide = 1;
        band.m_pSlidePoints = &m_slides;
        band.m_dSlideAngle = m_lock == 1 ? kExpansionPi : kExpansionHalfPi;
        // The cut edge follows the pointer unless the stretched part fixes it.
        band.m_bAutoAxis = 1;
        band.m_bAxisFixed = m_lock != 0 ? 1 : 0;
        band.m_bAxisHeld = 0;
    }
    m_fixed = 0;
    m_state = 3;
}

void CPDExpansion::Decide()
{
    SendToToolFrame(FM_DECISION_BAR, 0, 0);
    // The base is a point that itself moves: one from the first stretched element or, without any,
    // the first mark found on a moved element. It stays at (0, 0) when neither gives one.
    m_base = CDoublePoint(0, 0);
    bool found = false;
    for (const Stretch& s : m_stretch) {
        const CEntity* e = s.entity;
        switch (e->m_nType) {
        case ENTITY_LINE:
            m_base = s.part == 0 ? s.pen->GetFirstPoint() : e->GetFirstPoint();
            found = true;
            break;
        case ENTITY_MEASUREMENT:
            m_base = static_cast<const CMeasurement*>(e)->m_pPoints[s.part == 0 ? 0 : 1];
            found = true;
            break;
        case ENTITY_ARROW: {
            const auto* a = static_cast<const CArrow*>(e);
            if (!s.points.empty()) {
                m_base = s.points.front();
            } else {
                m_base = s.part == 0 ? a->m_ptStart : a->m_pPoints[0];
            }
            found = true;
            break;
        }
        case ENTITY_ELECLINE: {
            const auto* w = static_cast<const CElecLine*>(e);
            m_base = s.part == 0 ? w->m_ptStart : w->m_ptEnd;
            found = true;
            break;
        }
        case ENTITY_OR: {
            const auto* o = static_cast<const COR*>(e);
            // The index is a point that the part code moves. With four points, code 2 moves points
            // 2 and 3 and takes point 2, and code 4 takes point 3.
            int index = 0;
            if (o->m_nCount == 3) {
                index = s.part <= 1 ? 1 : s.part == 2 ? 0 : 2;
            } else {
                static const int kFour[] = {1, 1, 2, 0, 3, 0, 1, 1};
                index = kFour[std::clamp(s.part, 0, 7)];
            }
            m_base = o->m_Points[index];
            found = true;
            break;
        }
        default:
            break;
        }
        if (found)
            break;
    }
    for (size_t i = 0; !found && i < m_move.size(); ++i) {
        CEntity* e = m_move[i];
        // A line's marks depend on its start, so its move pen is set before they are asked for.
        if (e->m_nType == ENTITY_LINE)
            CEntity::SetMovePen(MovePenOf(e));
        CDoublePoint marks[256];
        if (e->GetMarkPos(marks) > 0) {
            m_base = marks[0];
            found = true;
        }
    }
    StartPreview();
}

void CPDExpansion::Execute(const CDoublePoint& target)
{
    // Read before the band is dropped, since the current angle may be held by the band.
    const double direction = Direction();
    SendToToolView(*this, VM_BAND_DROP, 1, 0);
    // The marks are cleared before the copy is taken, so no copy can carry one.
    for (CEntity* e : m_move)
        e->m_nSelect = 0;
    for (const Stretch& s : m_stretch)
        s.entity->m_nSelect = 0;
    // Only the moved elements are listed while the copy is made. The stretched ones are rebuilt
    // from the slides instead and join this list later, just for the delete.
    CObList selection(10);
    for (CEntity* e : m_move)
        selection.AddTail(e);
    CObList copies(10);
    CSelectPageAccess access(m_pDataContainer);
    const bool copied = CopyEntitiesWithMovePens(&selection, &access, &copies, FALSE) >= 0;
    const CDoublePoint offset = CalcExpandedCorner(m_base, direction, target);
    // The slides refer to the original elements, so this must come before the delete and before
    // ClearLists frees the slides.
    CObList* stretched = BuildExpandedEntities(&m_slides, offset);
    // An empty result is turned into null, so that one test below covers both.
    if (stretched != nullptr && stretched->IsEmpty()) {
        delete stretched;
        stretched = nullptr;
    }
    // Nothing leaves the page unless what takes its place was made: a failed
    // copy, or nothing to put back at all, would lose the elements.
    if (!copied || (copies.IsEmpty() && stretched == nullptr)) {
        DeleteEntityList(&copies, FALSE);
        if (stretched != nullptr)
            DeleteEntityList(stretched, TRUE);
        KvCommandHost().Beep(MB_ICONASTERISK);
        ClearLists();
        m_state = 0;
        return;
    }
    for (const Stretch& s : m_stretch)
        selection.AddTail(s.entity);
    // The page's delete takes the command's selection.
    CObList* saved = m_pSelection;
    // The member points to the local list only for this message and must be put back before that
    // list goes out of scope.
    m_pSelection = &selection;
    for (POSITION pos = selection.GetHeadPosition(); pos;)
        static_cast<CEntity*>(selection.GetNext(pos))->m_nSelect = 1;
    SendToToolView(*this, VM_DELETE_SELECTION, 1, 0x10000);
    for (POSITION pos = selection.GetHeadPosition(); pos;)
        static_cast<CEntity*>(selection.GetNext(pos))->m_nSelect = 0;
    m_pSelection = saved;

    CCommandHost& host = KvCommandHost();
    TransformedCopyArgs moved;
    moved.offset = offset;
    moved.origin = target;
    // The lists are freed further down, so the page has to receive duplicates and not these
    // elements themselves.
    moved.duplicate = 1;
    moved.noDraw = 1;
    // The commit goes with the last addition: here when no stretched elements follow, otherwise
    // with those below. Committing at both would split one stretch in two.
    moved.commit = stretched == nullptr ? 1 : 0;
    POSITION first = copies.IsEmpty() ? nullptr : host.AddTransformedCopies(m_pView, m_pDataContainer, &copies, moved);
    if (stretched != nullptr) {
        // No offset is set here, because the stretched elements were already built with it; giving
        // it again would shift them twice.
        TransformedCopyArgs same;
        same.duplicate = 1;
        same.commit = 1;
        same.noDraw = 1;
        POSITION more = host.AddTransformedCopies(m_pView, m_pDataContainer, stretched, same);
        // Drawing begins at the first element added, which is a stretched one when nothing was
        // moved.
        if (first == nullptr)
            first = more;
        DeleteEntityList(stretched, TRUE);
    }
    DeleteEntityList(&copies, FALSE);
    if (first != nullptr && m_pDataContainer->m_pList != nullptr) {
        auto* firstAdded = static_cast<CEntity*>(m_pDataContainer->m_pList->GetAt(first));
        auto* doc = m_pView != nullptr ? dynamic_cast<CLentraxDoc*>(m_pView->GetDocument()) : nullptr;
        // Both additions held back their drawing, so it is done once here, in all views when the
        // page is shown in more than one.
        const int views = doc != nullptr ? doc->CountPageViews(m_pDataContainer->m_nPageNo) : 1;
        SendToToolView(*this, views <= 1 ? VM_DRAW_FROM : VM_DRAW_PAGE_ALL_VIEWS,
                       reinterpret_cast<WPARAM>(firstAdded), 0);
    }
    ClearLists();
    m_state = 0;
}

// The marks on the elements are not touched, so callers clear them first, while the lists still
// name the elements, as Back and Execute do.
void CPDExpansion::ClearLists()
{
    ReleaseSlides();
    m_preview.RemoveAll();
    m_move.clear();
    m_stretch.clear();
    m_lock = 0;
    m_fixed = 0;
}

// A null point has an effect only in state 2, where decide ends the adjusting. After a handled
// point the prompt and the input bar are set for the state then reached.
void CPDExpansion::OnPoint(CDoublePoint* point, CDC*, int decide)
{
    switch (m_state) {
    case 0:
        if (point == nullptr)
            return;
        StartBand(*this, *point, 15);
        m_state = 1;
        break;
    case 1:
        if (point == nullptr)
            return;
        // Only the count is reset; Collect still reads the first corner from m_points[0].
        m_nPoints = 0;
        Collect(*point);
        break;
    case 2:
        if (decide) {
            Decide();
        } else if (point != nullptr) {
            PickInRange(*point);
        }
        break;
    case 3:
        if (point == nullptr)
            return;
        // With Alt held the point becomes a new base instead of the target. The old band goes, and
        // the preview starts again from there without leaving this state.
        if (::GetKeyState(VK_MENU) < 0) {
            SendToToolView(*this, VM_BAND_DROP, 1, 0);
            SendToToolView(*this, VM_INFO_TEXT, IDS_EXPANSION_ORIGIN, 0);
            m_base = *point;
            StartPreview();
        } else {
            Execute(*point);
        }
        break;
    default:
        break;
    }
    Start();
    ShowInputBar();
}

// Goes back one step and answers 0 when there is none to leave. State 3 returns to adjusting with
// both lists kept; states 1 and 2 return to the beginning.
int CPDExpansion::Back()
{
    switch (m_state) {
    case 0:
        return 0;
    case 1:
        SendToToolView(*this, VM_BAND_DROP, 1, 0);
        m_nPoints = 0;
        m_state = 0;
        break;
    case 2:
        for (CEntity* e : m_move)
            Mark(e, 0);
        for (const Stretch& s : m_stretch)
            Mark(s.entity, 0);
        ClearLists();
        SendToToolFrame(FM_DECISION_BAR, 0, 0);
        m_state = 0;
        break;
    case 3:
        SendToToolView(*this, VM_BAND_DROP, 1, 0);
        ReleaseSlides();
        m_state = 2;
        SendToToolFrame(FM_DECISION_BAR, 1, 0);
        break;
    default:
        break;
    }
    Start();
    ShowInputBar();
    return 1;
}

int CPDExpansion::Cancel()
{
    // The loop ends because Back lowers m_state each time, at the longest from 3 to 2 to 0.
    while (Back() != 0) {
    }
    return 1;
}

void CPDExpansion::ShowInputBar()
{
    CWnd* bar = GetInputBar();
    if (bar == nullptr)
        return;
    // The bar is hidden first and shown again only while a target is awaited, the one state in
    // which ApplyTypedInput accepts a value.
    KvCommandHost().ShowInput(bar, 0);
    if (m_state == 3) {
        LayoutInputBar(bar, 15);
        KvCommandHost().ShowInput(bar, 1);
    }
}

void CPDExpansion::ApplyTypedInput()
{
    if (m_state != 3)
        return;
    double v[1] = {0.0};
    if (!ReadBarValues(*this, v, 1))
        return;
    const double d = v[0] * GetUnitFactor();
    CDoublePoint target = m_base;
    // The typed distance runs across the cut edge. With the base at (100, 50), a factor of 1 and
    // 20 typed, the target is (120, 50) at half pi and (100, 70) otherwise; a negative value goes
    // the other way.
    if (Direction() == kExpansionHalfPi)
        target.x += d;
    else
        target.y += d;
    // The target takes the same path as a clicked one.
    OnPoint(&target, nullptr, 0);
}

CString CPDExpansion::GetStatusText(CString& text, CDoublePoint* point)
{
    text.Empty();
    if (m_state != 3 || m_pRubberBand == nullptr || point == nullptr)
        return text;
    // Execute uses the same calculation, so the distance shown is the one a click at this point
    // would apply.
    const CDoublePoint off = CalcExpandedCorner(m_base, Direction(), *point);
    CString label;
    label.LoadString(IDS_EXPANSION_DISTANCE);
    CString format;
    // The doubled percent sign survives this first formatting: with two decimals the built format
    // ends in %.2f, which the second Format fills in.
    format.Format(L"%s %%.%df", static_cast<const wchar_t*>(label), CEntity::GetCurrentMMKeta());
    const double unit = GetUnitFactor();
    // A unit factor of zero is replaced by 1 to avoid dividing by it.
    text.Format(format, std::hypot(off.x, off.y) / (unit != 0.0 ? unit : 1.0));
    return text;
}

void CPDExpansion::OnShiftDown()
{
    // Shift does nothing when the stretched part already fixes the direction, or when a repeated
    // key press arrives while m_fixed is set.
    if (m_state != 3 || m_pRubberBand == nullptr || m_lock != 0 || m_fixed)
        return;
    // The band is erased before its setting changes, while it still matches what is on the screen;
    // PointerMoved then brings it up to date.
    SendToToolView(*this, VM_BAND_ERASE, 0, 0);
    m_fixed = 1;
    m_pRubberBand->m_bAxisHeld = 1;
    PointerMoved(*this);
}

void CPDExpansion::OnShiftUp()
{
    // Only a hold made by OnShiftDown is undone. StartPreview resets m_fixed too, so a Shift
    // released after a new preview has no effect.
    if (!m_fixed)
        return;
    SendToToolView(*this, VM_BAND_ERASE, 0, 0);
    m_fixed = 0;
    if (m_pRubberBand != nullptr)
        m_pRubberBand->m_bAxisHeld = 0;
    PointerMoved(*this);
}
