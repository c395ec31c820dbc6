#include "render/EntitySearch.h"

#include "common/EntityCopy.h"
#include "common/EntityListHelper.h"
#include "common/FrameTextLayout.h"
#include "common/MarkText.h"
#include "common/PageAccess.h"
#include "render/ContainerPageAccess.h"
#include "document/DataContainer.h"
#include "document/PageBounds.h"
#include "outside/areacut/CloseArea.h"
#include "outside/entcore/Arc.h"
#include "outside/entcore/Circle.h"
#include "outside/entcore/ElecLine.h"
#include "outside/entcore/EntityShape.h"
#include "outside/entcore/Line.h"
#include "outside/entcore/OR.h"
#include "outside/entcore/PlLine.h"
#include "outside/entcore/Symbol.h"
#include "outside/entcore/SymAttText.h"
#include "outside/entcore/Text.h"
#include "outside/flatten/DataMemConv.h"
#include "platform/gdi/DC.h"
#include "platform/win/WaitCursor.h"
#include "platform/win/WinDefs.h"
#include "render/EntitySearchKeys.h"
#include "render/EntitySearchRuns.h"
#include "render/EntitySearchSymbols.h"
#include "settings/ProgramSettings.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <memory>
#include <unordered_set>

namespace {

CEntityList* AppendToNewList(CEntityList*& list, CEntity* e)
{
    if (!list)
        list = new CEntityList(10);
    list->AddTail(e);
    return list;
}

// A line of the page's list seen from the entity before it, as it is drawn
// and as its kept rectangle is made: its own start pointer may name an
// entity freed since the last paint.
int SeeLineFrom(CLine* line, CEntity* before, CDoubleRect& box, CDC* dc, int seeMode, bool distances = true)
{
    CEntity* const ownStart = line->m_pStart;
    line->m_pStart = nullptr;
    CEntity::SetMovePen(before);
    const int r = distances ? line->CanSee(box, dc, seeMode) : line->SeeRelation(box, dc, seeMode, true);
    line->m_pStart = ownStart;
    return r;
}

#ifndef NDEBUG
std::atomic<unsigned long long> g_shortcutMisses{0};
#endif

void DeleteSearchList(CEntityList*& list)
{
    if (list) {
        list->RemoveAll();
        delete list;
        list = nullptr;
    }
}

// A line of the page seen from the entity before it, as SeeLineFrom sees
// its one straight piece, without building the shape (no distances).
int LineRelation(const CLine& line, const CEntity* before, const CDoubleRect& normal)
{
    const CDoublePoint end = line.m_Point;
    const CDoublePoint start = before ? before->GetFirstPoint() : end;
    if (std::min(start.x, end.x) >= normal.x1 && std::max(start.x, end.x) <= normal.x2 &&
        std::min(start.y, end.y) >= normal.y1 && std::max(start.y, end.y) <= normal.y2)
        return 3;
    return CEntityShape::SegmentMeets(start, end, normal) ? 2 : 0;
}

// Whether the point lies in the normalised box, edges included: a piece
// with an end there meets the box by CEntityShape::SegmentMeets.
bool PointInBox(const CDoublePoint& p, const CDoubleRect& normal)
{
    return p.x >= normal.x1 && p.x <= normal.x2 && p.y >= normal.y1 && p.y <= normal.y2;
}

// A shape that is the outline of the rectangle r, from (x1, y1) round by
// (x2, y1), with r as its area, tested as CEntityShape::Relation tests it.
int BoxRelation(const CDoubleRect& r, const CDoubleRect& normal, bool countAreas)
{
    if (r.x1 >= normal.x1 && r.x2 <= normal.x2 && r.y1 >= normal.y1 && r.y2 <= normal.y2)
        return 3;
    const CDoublePoint c[4] = {{r.x1, r.y1}, {r.x2, r.y1}, {r.x2, r.y2}, {r.x1, r.y2}};
    // A corner in the box: the pieces from it meet the box (the clipping
    // keeps a piece's end inside), without a division.
    for (const CDoublePoint& p : c)
        if (PointInBox(p, normal))
            return 2;
    for (int i = 0; i < 4; ++i)
        if (CEntityShape::SegmentMeets(c[i], c[(i + 1) % 4], normal))
            return 2;
    if (!countAreas)
        return 0;
    // The box's centre inside the area, counted as CEntityShape::InArea
    // counts it.
    const CDoublePoint p((normal.x1 + normal.x2) / 2, (normal.y1 + normal.y2) / 2);
    bool in = false;
    for (size_t i = 0, j = 3; i < 4; j = i++) {
        const CDoublePoint& a = c[i];
        const CDoublePoint& b = c[j];
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
            in = !in;
    }
    return in ? 2 : 0;
}

// A plain polyline's open run through its points, as its shape is tested;
// r is its rectangle.
int PolylineRelation(const CPlLine& line, const CDoubleRect& r, const CDoubleRect& normal)
{
    if (r.x1 >= normal.x1 && r.x2 <= normal.x2 && r.y1 >= normal.y1 && r.y2 <= normal.y2)
        return 3;
    const int further = line.m_pPoints ? line.m_nCount : 0;
    CDoublePoint from = line.m_ptStart;
    // A point in the box: a piece from it meets the box.
    if (PointInBox(from, normal))
        return 2;
    for (int i = 0; i < further; ++i)
        if (PointInBox(line.m_pPoints[i], normal))
            return 2;
    if (further == 0)
        return CEntityShape::SegmentMeets(from, from, normal) ? 2 : 0;
    for (int i = 0; i < further; ++i) {
        const CDoublePoint& to = line.m_pPoints[i];
        if (CEntityShape::SegmentMeets(from, to, normal))
            return 2;
        from = to;
    }
    return 0;
}

// A plain circle's outline where its centre and radius settle the answer:
// apart from the box, round it, or with one of its four axis points well
// inside the box and one well outside. -1 near a touch, which the shape's
// own test settles. The margin is wider than that test's rounding.
int CircleRelation(const CCircle& circle, const CDoubleRect& normal)
{
    const double cx = circle.m_ptCenter.x, cy = circle.m_ptCenter.y, r = circle.m_dRadius;
    const double nx = std::max({normal.x1 - cx, 0.0, cx - normal.x2});
    const double ny = std::max({normal.y1 - cy, 0.0, cy - normal.y2});
    const double fx = std::max(std::fabs(cx - normal.x1), std::fabs(cx - normal.x2));
    const double fy = std::max(std::fabs(cy - normal.y1), std::fabs(cy - normal.y2));
    const double farthest2 = fx * fx + fy * fy;
    const double scale = std::max({std::fabs(cx), std::fabs(cy), r, std::fabs(normal.x1), std::fabs(normal.x2),
                                   std::fabs(normal.y1), std::fabs(normal.y2)});
    const double tol = 1e-6 * scale + 1e-10 * farthest2 / r;
    if (std::sqrt(nx * nx + ny * ny) > r + tol || std::sqrt(farthest2) < r - tol)
        return 0;
    const CDoublePoint axis[4] = {{cx + r, cy}, {cx, cy + r}, {cx - r, cy}, {cx, cy - r}};
    bool in = false, out = false;
    for (const CDoublePoint& p : axis) {
        if (p.x > normal.x1 + tol && p.x < normal.x2 - tol && p.y > normal.y1 + tol && p.y < normal.y2 - tol)
            in = true;
        else if (p.x < normal.x1 - tol || p.x > normal.x2 + tol || p.y < normal.y1 - tol || p.y > normal.y2 + tol)
            out = true;
    }
    return in && out ? 2 : -1;
}

// The ungrouped entities of the hits into single, every group they touch
// into grouped, whole and once; each(f) calls f with every hit.
template <class Each>
void SplitGroups(const CEntitySearch& search, Each&& each, CEntityList& single, CEntityList& grouped)
{
    std::unordered_set<CEntity*> met;
    each([&](CEntity* e) {
        if (!e)
            return;
        if (e->m_nGroup == 0) {
            single.AddTail(e);
            return;
        }
        if (met.count(e))
            return;
        POSITION g = search.FindGroupStart(e);
        if (!g) {
            // A member whose group has no head still stays selected.
            met.insert(e);
            grouped.AddTail(e);
            return;
        }
        while (g) {
            CEntity* member = search.m_pList->GetNext(g);
            if (!member)
                continue;
            if (member->m_nType != ENTITY_MOVEPEN && met.insert(member).second)
                grouped.AddTail(member);
            if (member->m_nGroup == 3)
                break;
        }
    });
}

bool AnySearchKeyDown()
{
    CSearchKeyState& keys = KvSearchKeyState();
    return keys.IsKeyDown(VK_LBUTTON) || keys.IsKeyDown(VK_RBUTTON) || keys.IsKeyDown(VK_ESCAPE);
}

// "!SC" texts with something after the code's blank.
bool IsScText(CEntity* e)
{
    if (e->m_nType != ENTITY_TEXT)
        return false;
    auto* text = dynamic_cast<CText*>(e);
    if (!text)
        return false;
    const CString& s = text->m_Text;
    return s.GetLength() >= 5 && s.Left(3) == L"!SC" && !s.Mid(4).IsEmpty();
}

bool HasMsMnAttribute(CSymbol& symbol)
{
    for (POSITION pos = symbol.m_AttList.GetHeadPosition(); pos;) {
        auto* att = dynamic_cast<CSymAttText*>(symbol.m_AttList.GetNext(pos));
        if (att && (att->m_Code == L"*MS" || att->m_Code == L"*MN") && !att->m_Value.IsEmpty())
            return true;
    }
    return false;
}
} // namespace

CEntitySearch::CEntitySearch(CDataContainer* page, const WofP* wofp, CDC* dc, CDataContainer* second, int option)
    : m_pPage(page), m_pDC(dc), m_pSecondPage(second), m_nOption(option), m_ResultEntities(10)
{
    if (page) {
        m_pList = page->m_pList;
        for (int i = 0; i < 8; ++i)
            m_dwShownLayers[i] = page->m_PageInfo.m_dwLayerDisp[i];
    }
    if (second)
        m_pSecondList = second->m_pList;
    if (wofp)
        CEntity::SetWofP(*wofp);
}

unsigned long long CEntitySearch::ShortTestMisses()
{
#ifndef NDEBUG
    return g_shortcutMisses.load();
#else
    return 0;
#endif
}

CEntitySearch::~CEntitySearch()
{
    m_ResultEntities.RemoveAll();
}

// ---- Layers and groups ----

int CEntitySearch::IsLayerShown(int layer) const
{
    return IsBitSet256(m_dwShownLayers, layer);
}

int CEntitySearch::IsLayerLocked(int layer) const
{
    const CContainerPageAccess page(m_pPage);
    return IsLayerBitSet(&page, layer);
}

int CEntitySearch::GroupHasLockedMember(POSITION start, POSITION& end, int stopAtFirst) const
{
    const CContainerPageAccess page(m_pPage);
    return WalkGroupToEnd(&page, start, end, stopAtFirst ? TRUE : FALSE);
}

int CEntitySearch::IsGroupLocked(CEntity* entity) const
{
    const CContainerPageAccess page(m_pPage);
    return IsGroupOnLayerSet(&page, entity);
}

POSITION CEntitySearch::FindGroupStart(CEntity* entity) const
{
    return FindGroupHead(m_pList, entity);
}

CEntity* CEntitySearch::PrevEntity(CEntity* e) const
{
    return m_pPage ? m_pPage->GetPrevEntity(e) : nullptr;
}

void CEntitySearch::AddResultEntity(CEntity* e)
{
    if (!e)
        return;
    if (e->m_nType == ENTITY_LINE)
        if (CEntity* before = PrevEntity(e))
            m_ResultEntities.AddTail(before);
    m_ResultEntities.AddTail(e);
}

// ---- CollectInRect ----

int CEntitySearch::SymbolInRect(CSymbol* symbol, const CDoubleRect& box, const CDoublePoint& centre,
                                int enclosedOnly, int intoSymbols, int msMnSymbolsOnly)
{
    KvSearchSymbolDef def;
    const bool haveDef = intoSymbols && m_pPage &&
                         KvFindSearchSymbolDef(*symbol, m_pPage->m_PageInfo.m_strSymbolLibrary, false, def) &&
                         !def.elements->IsEmpty();
    if (!haveDef) {
        // Seen as its origin alone.
        if (!box.PtInRect(symbol->m_ptOrigin))
            return 0;
        symbol->m_dHitDist = centre.Dist(symbol->m_ptOrigin);
        symbol->m_ptNear = symbol->m_ptOrigin;
        return 1;
    }

    // The definition's texts show their values for a moment; they belong
    // to no page, so kept page rectangles stay good.
    const CEntity::CStampHold hold;
    int hits = 0;
    int outside = 0;
    double bestDist = 0.0;
    CDoublePoint bestNear;
    CEntity* pen = nullptr;
    CEntity* savedPen = CEntity::GetMovePen();
    for (POSITION pos = def.elements->GetHeadPosition(); pos;) {
        auto* e = dynamic_cast<CEntity*>(def.elements->GetNext(pos));
        if (!e)
            continue;
        const bool penLike = e->m_nType == ENTITY_MOVEPEN || e->m_nType == ENTITY_LINE;
        if (e->m_nType == ENTITY_IPOINT || e->IsImaginary() || !IsLayerShown(e->m_nLayer)) {
            if (penLike)
                pen = e;
            continue;
        }
        // Texts are seen as the symbol shows them: an attribute code by its
        // value, a special mark not at all.
        CText* text = e->m_nType == ENTITY_TEXT ? dynamic_cast<CText*>(e) : nullptr;
        std::unique_ptr<CText> saved;
        if (text) {
            saved = std::make_unique<CText>(*text);
            CString value;
            if (symbol->GetAttText(text->m_Text, value)) {
                text->m_Text = value;
                if (text->m_nAreaKind == 1) {
                    LayoutAreaText(*text);
                    if (text->m_dAngle != 0.0)
                        PlaceFrameTextAnchor(*text, text->m_rcArea.TopLeft(), text->m_dAngle);
                }
            } else if (IsSpecialMarkText(text->m_Text)) {
                text->m_Text = CStringEx();
            }
        }
        KvSetSymbolPlacement(*symbol, def.base);
        if (e->m_nType == ENTITY_LINE)
            CEntity::SetMovePen(pen);
        int r = e->CanSee(box, m_pDC, 0);
        if (enclosedOnly && r != 3)
            r = 0;
        if (r) {
            if (hits == 0 || e->m_dHitDist < bestDist) {
                bestDist = e->m_dHitDist;
                bestNear = e->m_ptNear;
            }
            ++hits;
        } else if (e->m_nType != ENTITY_MOVEPEN && !(text && text->m_Text.IsEmpty())) {
            ++outside;
        }
        CEntity::CanSeeParamInitialize();
        if (text)
            *text = *saved;
        if (penLike)
            pen = e;
    }
    CEntity::SetMovePen(savedPen);
    symbol->ClearAttTextUsedFlag();

    const bool wholly = !enclosedOnly || outside == 0;
    int take = 0;
    if (hits > 0 && wholly) {
        take = 1;
        symbol->m_dHitDist = bestDist;
        symbol->m_ptNear = bestNear;
    }
    if (box.PtInRect(symbol->m_ptOrigin) && wholly) {
        take = 1;
        symbol->m_dHitDist = centre.Dist(symbol->m_ptOrigin);
        symbol->m_ptNear = symbol->m_ptOrigin;
    }
    if (!take)
        return 0;
    if (!m_bIgnoreLocks && IsLayerLocked(symbol->m_nLayer)) {
        m_bLockedHit = 1;
        return 0;
    }
    if (msMnSymbolsOnly && !HasMsMnAttribute(*symbol))
        return 0;
    return 1;
}

CEntityList* CEntitySearch::CollectInRect(CDoubleRect& box, unsigned filter, int enclosedOnly, int, int seeMode,
                                          int skipGrouped, int scTextsOnly, int msMnSymbolsOnly, int intoSymbols,
                                          int groupLock)
{
    std::vector<CEntity*> hits;
    if (GatherInRect(hits, box, filter, enclosedOnly, seeMode, skipGrouped, scTextsOnly, msMnSymbolsOnly, intoSymbols,
                     groupLock) == 0)
        return nullptr;
    auto* found = new CEntityList(10);
    for (CEntity* e : hits)
        found->AddTail(e);
    return found;
}

size_t CEntitySearch::GatherInRect(std::vector<CEntity*>& hits, CDoubleRect& box, unsigned filter, int enclosedOnly,
                                   int seeMode, int skipGrouped, int scTextsOnly, int msMnSymbolsOnly,
                                   int intoSymbols, int groupLock)
{
    hits.clear();
    m_bLockedHit = 0;
    if (!m_pList || m_pList->IsEmpty())
        return 0;
    CEntity::ResetNR(box);
    CDoubleRect normal = box;
    normal.NormalizeRect();
    const CDoublePoint centre = normal.CenterPoint();
    const bool hideAssist = m_nOption != 0 && !TheProgramSettings().config.dispFormatAssistdata;

    // The page's kept rectangles pass by what lies apart from the box. A
    // locked group is refused whole, which needs the walk in order.
    if (!groupLock && m_pPage && m_pPage->m_pList == m_pList && !CEntity::IsCanSeeParamSet() &&
        !(m_pDC && m_pDC->IsPrinting()))
        if (const std::shared_ptr<const CPageBounds> kept = CPageBounds::For(*m_pPage)) {
            GatherKept(hits, *kept, *CSearchRuns::Of(kept), box, normal, centre, filter, enclosedOnly, seeMode, skipGrouped, scTextsOnly,
                       msMnSymbolsOnly, intoSymbols, hideAssist);
            return hits.size();
        }

    const bool pageList = m_pPage && m_pPage->m_pList == m_pList;
    bool groupLocked = false;
    POSITION afterGroup = nullptr;
    // The entity before the current one: a line's start. Kept as the walk
    // goes, looked up only after a jump.
    CEntity* previous = nullptr;
    bool previousKnown = true;
    for (POSITION pos = m_pList->GetHeadPosition(); pos;) {
        if (!hits.empty() && AnySearchKeyDown()) {
            hits.clear();
            return 0;
        }
        const POSITION here = pos;
        CEntity* e = m_pList->GetNext(pos);
        CEntity* before = previousKnown ? previous : PrevEntity(e);
        previous = e;
        previousKnown = true;
        if (!e)
            continue;
        if (groupLock) {
            if (e->m_nGroup == 0) {
                groupLocked = false;
            } else if (e->m_nGroup == 1) {
                POSITION end = nullptr;
                groupLocked = GroupHasLockedMember(here, end, 0) != 0;
                afterGroup = end;
            }
        }
        if (e->m_nGroup != 0 && skipGrouped)
            continue;
        if (!e->IsFilterSafe(filter))
            continue;
        if (e->m_nType == ENTITY_SYMBOL) {
            auto* symbol = dynamic_cast<CSymbol*>(e);
            if (symbol && SymbolInRect(symbol, box, centre, enclosedOnly, intoSymbols, msMnSymbolsOnly))
                hits.push_back(e);
            continue;
        }
        if (hideAssist && (e->IsImaginary() || e->m_nType == ENTITY_IPOINT))
            continue;
        if (!IsLayerShown(e->m_nLayer))
            continue;
        int r = 0;
        if (e->m_nType == ENTITY_LINE && pageList) {
            r = SeeLineFrom(static_cast<CLine*>(e), before, box, m_pDC, seeMode);
        } else {
            if (e->m_nType == ENTITY_LINE)
                CEntity::SetMovePen(before);
            r = e->CanSee(box, m_pDC, seeMode);
        }
        if (enclosedOnly && r != 3)
            r = 0;
        if (r && groupLocked && e->m_nGroup != 0) {
            // A locked group is refused whole: go on after its last member.
            m_bLockedHit = 1;
            pos = afterGroup;
            groupLocked = false;
            previousKnown = false;
            continue;
        }
        if (!r)
            continue;
        if (!m_bIgnoreLocks && IsLayerLocked(e->m_nLayer)) {
            m_bLockedHit = 1;
            continue;
        }
        if (scTextsOnly && !IsScText(e))
            continue;
        hits.push_back(e);
    }
    return hits.size();
}

namespace {
// An entity of the kept walk whose rectangle meets the box but does not lie
// wholly inside it, or every entity when the distances are read: its
// relation to the box (Relation's 3, 2 or 0). Out of the walk's loop, which
// keeps its registers for the rectangles.
[[gnu::noinline]] int KeptRelation(CEntity* e, CEntity* before, const CPageBounds::Facts& f, const CDoubleRect& at,
                                   CDoubleRect& box, const CDoubleRect& normal, CDC* dc, int seeMode, bool distances,
                                   size_t index)
{
    if (distances)
        return f.kind == ENTITY_LINE ? SeeLineFrom(static_cast<CLine*>(e), before, box, dc, seeMode)
                                     : e->CanSee(box, dc, seeMode);
    // Across the border: a line is its one piece, a level text its box, a
    // polyline its points, a plain circle its one arc; the rest build their
    // shapes.
    int r = -1;
    if (f.kind == ENTITY_LINE) {
        r = LineRelation(*static_cast<const CLine*>(e), before, normal);
    } else if (f.shape == CPageBounds::kShapeBox) {
        r = BoxRelation(at, normal, seeMode == 0);
    } else if (f.shape == CPageBounds::kShapePolyline) {
        r = PolylineRelation(*static_cast<const CPlLine*>(e), at, normal);
    } else if (f.shape == CPageBounds::kShapeCircle) {
        const auto* circle = static_cast<const CCircle*>(e);
        r = CircleRelation(*circle, normal);
        // At a touch, the shape's own test on its one piece.
        if (r < 0)
            r = CEntityShape::CircleRelation(circle->m_ptCenter, circle->m_dRadius, box);
    }
    if (r < 0)
        return f.kind == ENTITY_LINE ? SeeLineFrom(static_cast<CLine*>(e), before, box, dc, seeMode, false)
                                     : e->SeeRelation(box, dc, seeMode, true);
#ifndef NDEBUG
    // Checked builds test the shape as well and count every answer of the
    // short way that differs.
    const int full = f.kind == ENTITY_LINE ? SeeLineFrom(static_cast<CLine*>(e), before, box, dc, seeMode, false)
                                           : e->SeeRelation(box, dc, seeMode, true);
    if (full != r) {
        std::fprintf(stderr, "area search: entity %zu of kind %d tested %d, its shape says %d\n", index, f.kind, r,
                     full);
        ++g_shortcutMisses;
        r = full;
    }
#else
    (void)index;
#endif
    return r;
}
} // namespace

void CEntitySearch::GatherKept(std::vector<CEntity*>& hits, const CPageBounds& kept, const CSearchRuns& runs,
                               CDoubleRect& box, const CDoubleRect& normal, const CDoublePoint& centre,
                               unsigned filter, int enclosedOnly, int seeMode, int skipGrouped, int scTextsOnly,
                               int msMnSymbolsOnly, int intoSymbols, bool hideAssist)
{
    const CDoubleRect* rects = kept.rects.data();
    const CPageBounds::Facts* facts = kept.facts.data();
    CEntity* const* entities = kept.entities.data();
    const size_t count = kept.rects.size();
    const bool distances = m_bNeedHitDistances;
    // The layer words read once; the same tests as IsLayerShown and
    // IsLayerLocked.
    DWORD shown[8], locked[8] = {};
    for (int w = 0; w < 8; ++w) {
        shown[w] = m_dwShownLayers[w];
        if (!m_bIgnoreLocks)
            locked[w] = m_pPage->m_PageInfo.m_dwLayerLock[w];
    }
    auto bit = [](const DWORD* words, int layer) {
        return layer < 256 && ((words[layer / 32] >> (layer % 32)) & 1u) != 0;
    };
    // Most hits of a plain search are of a kind whose shape is never empty,
    // wholly inside the box by their rectangle, on a layer shown and not
    // locked: those are taken by one test of their record and rectangle.
    // The words are empty when the search asks more of each entity (its
    // distances, groups passed by, assist figures hidden, texts by their
    // contents), so that every entity goes the long way.
    const bool plain = !distances && !skipGrouped && !hideAssist && !scTextsOnly;
    DWORD takeAtOnce[8] = {};
    if (plain)
        for (int w = 0; w < 8; ++w)
            takeAtOnce[w] = shown[w] & ~locked[w];
    // The keys are asked now and then, not at every candidate: each asks
    // the window system three times.
    unsigned sinceKeys = 0;
    // CPageBounds::Misses and Inside in locals: the calls below would make
    // the compiler read the boxes again at every entity.
    const CDoubleRect wide = CPageBounds::Widened(normal);
    const double wx1 = wide.x1, wy1 = wide.y1, wx2 = wide.x2, wy2 = wide.y2;
    const double nx1 = normal.x1, ny1 = normal.y1, nx2 = normal.x2, ny2 = normal.y2;

    // An entity whose rectangle meets the box; false to end the search.
    // inside: its rectangle is known to lie inside the box.
    auto candidate = [&](size_t i, bool inside) __attribute__((always_inline)) {
        if (!hits.empty() && (sinceKeys++ & 255u) == 0 && AnySearchKeyDown()) {
            hits.clear();
            return false;
        }
        // The kept facts stand for the entity's own members: at a large
        // page, reading each entity is most of a search's time. No kind
        // answers IsFilterSafe otherwise than by FilterBits of its kind
        // (a missing entity has none).
        const CDoubleRect& at = rects[i];
        const CPageBounds::Facts& f = facts[i];
        CEntity* e = entities[i];
        const unsigned layer = f.layer;
        const bool in = inside || ((at.x1 >= nx1) & (at.x2 <= nx2) & (at.y1 >= ny1) & (at.y2 <= ny2));
        // Each part evaluated, without a branch of its own.
        const bool atOnce = ((f.bits & filter) != 0) & (f.whole != 0) & (f.unseen == 0) &
                            (f.kind != ENTITY_SYMBOL) & (layer < 256) &
                            (((takeAtOnce[(layer >> 5) & 7] >> (layer & 31)) & 1u) != 0) & in;
        if (atOnce) {
            hits.push_back(e);
            return true;
        }
        if ((f.bits & filter) == 0 || (f.group != 0 && skipGrouped) || f.unseen || !e)
            return true;
        if (f.kind == ENTITY_SYMBOL) {
            auto* symbol = dynamic_cast<CSymbol*>(e);
            if (!symbol || !SymbolInRect(symbol, box, centre, enclosedOnly, intoSymbols, msMnSymbolsOnly))
                return true;
        } else {
            if (hideAssist && (f.imaginary || f.kind == ENTITY_IPOINT))
                return true;
            if (!bit(shown, f.layer))
                return true;
            // Wholly inside by its rectangle: the shape need not be built
            // when nobody reads the distances.
            int r = 3;
            if (distances || !f.whole || !in)
                r = KeptRelation(e, i ? entities[i - 1] : nullptr, f, at, box, normal, m_pDC, seeMode, distances, i);
            if (enclosedOnly && r != 3)
                r = 0;
            if (!r)
                return true;
            if (bit(locked, f.layer)) {
                m_bLockedHit = 1;
                return true;
            }
            if (scTextsOnly && !IsScText(e))
                return true;
        }
        hits.push_back(e);
        return true;
    };

    // A run whose union misses the box is passed by whole; one inside it
    // has every rectangle inside it; the rest are tested one by one.
    const CDoubleRect* unions = runs.unions.data();
    for (size_t first = 0, run = 0; first < count; first += CSearchRuns::kRun, ++run) {
        const CDoubleRect& u = unions[run];
        if (u.x1 > wx2 || u.x2 < wx1 || u.y1 > wy2 || u.y2 < wy1)
            continue;
        const size_t last = std::min(first + CSearchRuns::kRun, count);
        if (u.x1 >= nx1 && u.x2 <= nx2 && u.y1 >= ny1 && u.y2 <= ny2) {
            for (size_t i = first; i < last; ++i)
                if (!candidate(i, true))
                    return;
            continue;
        }
        for (size_t i = first; i < last; ++i) {
            const CDoubleRect& at = rects[i];
            if (at.x1 > wx2 || at.x2 < wx1 || at.y1 > wy2 || at.y2 < wy1)
                continue;
            if (!candidate(i, false))
                return;
        }
    }
}

// ---- Nearest, groups ----

CEntity* CEntitySearch::FindNearest(CDoubleRect& box, unsigned filter, int seeMode, int skipGrouped, int scTextsOnly,
                                    int msMnSymbolsOnly)
{
    const CHitDistances distances(*this);
    std::vector<CEntity*> candidates;
    if (GatherInRect(candidates, box, filter, 0, seeMode, skipGrouped, scTextsOnly, msMnSymbolsOnly, 1, 0) == 0)
        return nullptr;
    CEntity* best = nullptr;
    double bestDist = 0.0;
    bool tie = false;
    for (CEntity* e : candidates) {
        const double d = e->m_dHitDist;
        if (!best || d < bestDist || (tie && std::fabs(d - bestDist) <= 1e-5)) {
            best = e;
            bestDist = d;
            // On a tie a construction entity gives way to a later one.
            tie = e->m_nType == ENTITY_ASSISTLINE || (e->m_nType == ENTITY_LINE && e->IsImaginary());
        }
    }
    return best;
}

CEntityList* CEntitySearch::FindGroupAt(CDoubleRect& box, unsigned filter)
{
    CEntity* e = FindNearest(box, filter, 0, 0, 0, 0);
    if (!e)
        return nullptr;
    // Only the codes 1 to 3 mark a group; a drawing written elsewhere may
    // carry other values, and such an entity is picked as it stands rather
    // than not at all.
    if (e->m_nGroup == 0 || e->m_nGroup > 3)
        return ChaseConnected(e);
    if (IsGroupLocked(e)) {
        m_bLockedHit = 1;
        return nullptr;
    }
    POSITION pos = FindGroupStart(e);
    if (!pos)
        return nullptr;
    CEntityList* list = nullptr;
    while (pos) {
        CEntity* member = m_pList->GetNext(pos);
        if (!member)
            continue;
        if (member->m_nType != ENTITY_MOVEPEN)
            AppendToNewList(list, member);
        if (member->m_nGroup == 3)
            break;
    }
    return list;
}

CEntityList* CEntitySearch::ExpandGroups(CEntityList* list)
{
    if (!list || list->IsEmpty())
        return nullptr;
    CEntityList single(10);
    CEntityList grouped(10);
    SplitGroups(
        *this,
        [list](auto&& take) {
            for (POSITION pos = list->GetHeadPosition(); pos;)
                take(list->GetNext(pos));
        },
        single, grouped);
    list->RemoveAll();
    list->AddTail(&single);
    list->AddTail(&grouped);
    single.RemoveAll();
    grouped.RemoveAll();
    return list;
}

CEntityList* CEntitySearch::ExpandGroups(const std::vector<CEntity*>& hits)
{
    if (hits.empty())
        return nullptr;
    auto* list = new CEntityList(10);
    CEntityList grouped(10);
    SplitGroups(
        *this,
        [&hits](auto&& take) {
            for (CEntity* e : hits)
                take(e);
        },
        *list, grouped);
    list->AddTail(&grouped);
    grouped.RemoveAll();
    return list;
}

CEntityList* CEntitySearch::CollectAll()
{
    if (!m_pList || m_pList->IsEmpty())
        return nullptr;
    CEntityList* all = nullptr;
    for (POSITION pos = m_pList->GetHeadPosition(); pos;) {
        const POSITION here = pos;
        CEntity* e = m_pList->GetNext(pos);
        if (!e)
            continue;
        if (e->m_nGroup == 1) {
            POSITION end = nullptr;
            if (GroupHasLockedMember(here, end, 0)) {
                m_bLockedHit = 1;
                pos = end;
                continue;
            }
        }
        if (e->m_nType != ENTITY_MOVEPEN && IsLayerShown(e->m_nLayer) && !IsLayerLocked(e->m_nLayer))
            AppendToNewList(all, e);
    }
    return all;
}

CEntityList* CEntitySearch::FindSymbolsAt(CDoublePoint& point)
{
    if (!m_pList)
        return nullptr;
    CEntityList* found = nullptr;
    for (POSITION pos = m_pList->GetHeadPosition(); pos;) {
        CEntity* e = m_pList->GetNext(pos);
        if (e && e->m_nType == ENTITY_SYMBOL && e->m_nGroup == 0) {
            auto* symbol = dynamic_cast<CSymbol*>(e);
            if (symbol && symbol->m_ptOrigin.IsSame(point, 1e-10))
                AppendToNewList(found, e);
        }
    }
    return found;
}

CEntity* CEntitySearch::FindCircuitEnd(CDoubleRect& box, int* endIndex)
{
    const CHitDistances distances(*this);
    CEntityList* candidates = CollectInRect(box, 0x30000, 0, 0, 0, 0, 0, 0, 1, 0);
    if (!candidates)
        return nullptr;
    CDoubleRect normal = box;
    normal.NormalizeRect();
    const CDoublePoint c = normal.CenterPoint();
    double best = 999999999.0;
    CEntity* result = nullptr;
    auto consider = [&](CEntity* e, const CDoublePoint& p, int column) {
        if (!box.PtInRect(p))
            return;
        const double d = c.Dist(p);
        if (d < best) {
            best = d;
            result = e;
            if (endIndex)
                *endIndex = column;
        }
    };
    for (POSITION pos = candidates->GetHeadPosition(); pos;) {
        CEntity* e = candidates->GetNext(pos);
        if (e->m_nType == ENTITY_ELECLINE) {
            auto* line = dynamic_cast<CElecLine*>(e);
            if (!line)
                continue;
            CDoublePoint rows[10][2];
            const int n = line->GetRealEdgePos(rows, 10);
            for (int i = 0; i < n && i < 10; ++i)
                for (int col = 0; col < 2; ++col)
                    consider(e, rows[i][col], col);
        } else if (e->m_nType == ENTITY_OR) {
            auto* branch = dynamic_cast<COR*>(e);
            if (!branch)
                continue;
            CDoublePoint rows[10][4];
            const int n = branch->GetRealEdgePos(rows, 10);
            const int columns = branch->m_nCount < 4 ? branch->m_nCount : 4;
            for (int i = 0; i < n && i < 10; ++i)
                for (int col = 0; col < columns; ++col)
                    consider(e, rows[i][col], col);
        }
    }
    DeleteSearchList(candidates);
    return result;
}

CPtrList* CEntitySearch::GetClosedArea(CDoublePoint& point)
{
    if (!m_pPage || !m_pList)
        return nullptr;
    CWaitCursor wait;
    CDataMemConv conv;
    DataInfo info{};
    DataApl apl{};
    UINT count = 0;
    entity* records = conv.DataStructConvert(m_pList, &m_pPage->m_PageInfo, &info, &apl, count, m_pPage->m_nPageNo,
                                             L"", 1);
    if (!records)
        return nullptr;
    CCloseArea area;
    CPtrList* outline = area.GetCloseArea(point, records, count);
    conv.FreeStructMemory(records, count);
    return outline;
}

// ---- Point helpers ----

void CEntitySearch::GetNearestCirclePoint(const CDoublePoint& ref, const CDoublePoint& centre, double radius, int step,
                                          CDoublePoint& out)
{
    if (step <= 0)
        step = 45;
    bool found = false;
    double best = 0.0;
    for (int angle = 0; angle < 360; angle += step) {
        CDoublePoint p(centre.x + radius, centre.y);
        p.Rotate(angle, centre);
        const double d = ref.Dist(p);
        if (!found || d < best) {
            found = true;
            best = d;
            out = p;
        }
    }
}

void CEntitySearch::GetArcMidPoint(const CArc& arc, CDoublePoint& out)
{
    CDoublePoint p(arc.m_ptCenter.x + arc.m_dRadius, arc.m_ptCenter.y);
    p.Rotate(arc.m_dStartAngle + arc.m_dSweepAngle / 2.0, arc.m_ptCenter);
    out = p;
}

void CEntitySearch::DeletePointList(CPtrList* list)
{
    if (!list)
        return;
    for (POSITION pos = list->GetHeadPosition(); pos;)
        delete static_cast<CDoublePoint*>(list->GetNext(pos));
    list->RemoveAll();
    delete list;
}
