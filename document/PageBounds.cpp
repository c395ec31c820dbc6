/*
 * Builds and reuses a snapshot of a page's entity rectangles and search facts, held in parallel
 * arrays in list order. For asks Kept first, which accepts the page's snapshot only while Holds
 * finds the same list, serial, change count and global stamp that Build recorded. Otherwise Build
 * walks the list once and the result replaces the page's copy, while earlier holders keep theirs
 * through the shared pointer. Screen adds renderer-made rectangles to a snapshot on first request.
 * Debug builds work both out again on reuse and count differences.
 */
#include "document/PageBounds.h"

#include "document/DataContainer.h"
#include "outside/entcore/Circle.h"
#include "outside/entcore/Line.h"
#include "outside/entcore/MovePen.h"
#include "outside/entcore/PlLine.h"
#include "outside/entcore/Text.h"

#include <atomic>
#include <cstdio>
#include <limits>
#include <typeinfo>

namespace {
std::atomic<unsigned long long> g_staleKept{0};

// The rectangle of one entity, a line's start being the entity before it
// in the list, as a search takes it. A line's own start pointer is never
// read: until the next paint sets it again it may name a freed entity.
bool EntityRect(CEntity* e, const CEntity* before, CDoubleRect& out)
{
    if (e->m_nType == ENTITY_LINE) {
        const CDoublePoint end = static_cast<const CLine*>(e)->m_Point;
        // A line with nothing before it shrinks to its end point: an end at (5,7) gives the
        // rectangle (5,7,5,7).
        const CDoublePoint start = before ? before->GetFirstPoint() : end;
        out = CDoubleRect(start.x, start.y, end.x, end.y);
    } else if (!e->QuickBounds(out)) {
        return false;
    }
    // Misses and Inside expect ordered corners, but a line may run either way: from (10,5) to
    // (2,8) must become x1=2, x2=10.
    out.NormalizeRect();
    return true;
}
// How a search may test the entity's shape without building it (only the
// kinds whose shape is known to the letter; a kind derived from them may
// draw more).
unsigned char ShapeOf(const CEntity* e, bool have, const CDoubleRect& r)
{
    if (!e || !have)
        return 0;
    if (typeid(*e) == typeid(CPlLine))
        return CPageBounds::kShapePolyline;
    if (typeid(*e) == typeid(CCircle)) {
        const auto* circle = static_cast<const CCircle*>(e);
        const bool plain = !circle->IsOval() && !circle->m_bPaint && !circle->m_bConnectDot && circle->m_dRadius > 0.0;
        return plain ? CPageBounds::kShapeCircle : 0;
    }
    if (typeid(*e) != typeid(CText))
        return 0;
    const auto* text = static_cast<const CText*>(e);
    if (text->m_Text.IsEmpty() && text->m_nAreaKind != 1)
        return 0;
    CDoublePoint c[4];
    text->GetBoxCorners(c, nullptr);
    // Corner order counts as well as extent. For r = (0,0,4,2) the corners must be (0,0), (4,0),
    // (4,2), (0,2); a turned text that fills the same rectangle but starts at another corner gets
    // 0. Exact comparison means any rounding difference also gives 0.
    const bool box = c[0].x == r.x1 && c[0].y == r.y1 && c[1].x == r.x2 && c[1].y == r.y1 && c[2].x == r.x2 &&
                     c[2].y == r.y2 && c[3].x == r.x1 && c[3].y == r.y2;
    return box ? CPageBounds::kShapeBox : 0;
}
} // namespace

std::shared_ptr<const CPageBounds> CPageBounds::Kept(CDataContainer& page)
{
    if (!page.m_pList || page.m_bStepOpen)
        return nullptr;
    if (page.m_pKeptBounds && page.m_pKeptBounds->Holds(*page.m_pList)) {
#ifndef NDEBUG
        if (page.m_pKeptBounds->MatchesEntities())
            return page.m_pKeptBounds;
        // A snapshot that fails the check is dropped, so For goes on to build a new one instead of
        // handing out wrong rectangles.
        ++g_staleKept;
        page.m_pKeptBounds.reset();
#else
        return page.m_pKeptBounds;
#endif
    }
    return nullptr;
}

std::shared_ptr<const CPageBounds> CPageBounds::For(CDataContainer& page)
{
    // Kept returns null for these cases and also for an outdated snapshot. Testing them here first
    // means that only the outdated or absent snapshot leads to Build.
    if (!page.m_pList || page.m_bStepOpen)
        return nullptr;
    if (std::shared_ptr<const CPageBounds> kept = Kept(page))
        return kept;
    auto fresh = std::make_shared<CPageBounds>();
    fresh->Build(*page.m_pList);
    page.m_pKeptBounds = fresh;
    return fresh;
}

bool CPageBounds::Holds(const CEntityList& list) const
{
    // The stamp is shared by all entities, so a shape change on another page also outdates this
    // snapshot. That costs a rebuild but cannot leave an old rectangle in use.
    return m_pList == &list && m_nSerial == list.GetListSerial() && m_nChanges == list.GetChangeCount() &&
           m_nStamp == CEntity::GetChangeStamp();
}

void CPageBounds::Build(const CEntityList& list)
{
    // Read first: a change made while the rectangles are worked out must
    // leave them stale.
    const unsigned long long stamp = CEntity::GetChangeStamp();
    constexpr double kFar = std::numeric_limits<double>::max();
    const auto count = static_cast<size_t>(list.GetCount());
    rects.clear();
    entities.clear();
    positions.clear();
    paintByRect.clear();
    facts.clear();
    rects.reserve(count);
    entities.reserve(count);
    positions.reserve(count);
    paintByRect.reserve(count);
    facts.reserve(count);
    CEntity* before = nullptr;
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        // Stored before GetNext moves pos on, so positions[i] is the node of entities[i].
        positions.push_back(pos);
        CEntity* e = list.GetNext(pos);
        CDoubleRect r;
        bool have = e && EntityRect(e, before, r);
        if (!have)
            r = CDoubleRect(-kFar, -kFar, kFar, kFar);
        rects.push_back(r);
        // Null entries are stored too, with default facts, so one index means the same list place
        // in every array.
        entities.push_back(e);
        Facts f;
        if (e) {
            f.bits = CEntity::FilterBits(e->m_nType);
            f.kind = e->m_nType;
            f.layer = e->m_nLayer;
            f.group = e->m_nGroup;
            f.imaginary = e->IsImaginary() ? 1 : 0;
            f.whole = have && e->m_nType != ENTITY_MOVEPEN ? 1 : 0;
            f.unseen = dynamic_cast<const CMovePen*>(e) != nullptr ? 1 : 0;
            f.shape = ShapeOf(e, have, r);
        }
        facts.push_back(f);
        bool byRect = false;
        if (have && (e->m_nType == ENTITY_CIRCLE || e->m_nType == ENTITY_ARC)) {
            byRect = !e->IsOval();
        } else if (have && e->m_nType == ENTITY_LINE && before &&
                   (before->m_nType == ENTITY_MOVEPEN || before->m_nType == ENTITY_LINE)) {
            // The start pointer is only compared, never followed, since it may name a freed
            // entity. A line still tied to some other start would be drawn from there, outside the
            // rectangle worked out from before, so it must not be passed by.
            const CEntity* start = static_cast<const CLine*>(e)->m_pStart;
            byRect = start == nullptr || start == before;
        }
        paintByRect.push_back(byRect ? 1 : 0);
        // Moves on even past a null entity, after which a line shrinks to its end point.
        // MatchesEntities pairs them the same way through entities[i - 1].
        before = e;
    }
    m_pList = &list;
    m_nSerial = list.GetListSerial();
    m_nChanges = list.GetChangeCount();
    m_nStamp = stamp;
}

bool CPageBounds::MatchesEntities() const
{
    constexpr double kFar = std::numeric_limits<double>::max();
    bool same = true;
    // Stops at the first difference, so one check reports at most one entity. Exact comparison
    // works because both sides come from the same EntityRect calculation.
    for (size_t i = 0; i < entities.size() && same; ++i) {
        CEntity* e = entities[i];
        CDoubleRect r;
        const bool have = e && EntityRect(e, i ? entities[i - 1] : nullptr, r);
        if (!have)
            r = CDoubleRect(-kFar, -kFar, kFar, kFar);
        const CDoubleRect& k = rects[i];
        const Facts& f = facts[i];
        const bool factsSame = !e || (f.kind == e->m_nType && f.layer == e->m_nLayer && f.group == e->m_nGroup &&
                                      f.imaginary == (e->IsImaginary() ? 1 : 0) && f.shape == ShapeOf(e, have, r));
        if (r.x1 != k.x1 || r.y1 != k.y1 || r.x2 != k.x2 || r.y2 != k.y2 || !factsSame) {
            std::fprintf(stderr, "kept page rectangle stale: entity %zu of kind %d\n", i, e ? e->m_nType : -1);
            same = false;
        }
    }
    return same;
}

#ifndef NDEBUG
namespace {
bool SameScreenRects(const CPageBounds::ScreenRects& a, const CPageBounds::ScreenRects& b)
{
    if (a.how != b.how || a.rects.size() != b.rects.size())
        return false;
    for (size_t i = 0; i < a.rects.size(); ++i) {
        const CDoubleRect& p = a.rects[i];
        const CDoubleRect& q = b.rects[i];
        // Where how is 0 the drawer decides and the rectangle has no say, so differing values
        // there do not count.
        if (a.how[i] != 0 && (p.x1 != q.x1 || p.y1 != q.y1 || p.x2 != q.x2 || p.y2 != q.y2))
            return false;
    }
    return true;
}
} // namespace
#endif

const CPageBounds::ScreenRects& CPageBounds::Screen(const ScreenFill& fill) const
{
#ifndef NDEBUG
    bool filled = false;
    std::call_once(m_screenOnce, [&] {
        fill(*this, m_screen);
        filled = true;
    });
    // Only the call that ran the first fill has filled set; it has nothing older to compare with.
    if (!filled) {
        ScreenRects again;
        fill(*this, again);
        if (!SameScreenRects(again, m_screen)) {
            std::fprintf(stderr, "kept screen rectangles stale\n");
            ++g_staleKept;
            m_screen = std::move(again);
        }
    }
#else
    // Concurrent callers wait for the first fill to finish. Later calls ignore their fill
    // argument, so callers sharing a snapshot must pass fills that give the same result.
    std::call_once(m_screenOnce, [&] { fill(*this, m_screen); });
#endif
    return m_screen;
}

unsigned long long CPageBounds::StaleCount()
{
    return g_staleKept.load();
}
