/*
 * Reorders an entity list in place by insertion sort. Each public sort gives SortSymbols a rule
 * for which of two symbols goes first and the local lists to collect into. SortSymbols picks out
 * the symbols, InsertSorted places them one at a time, and the list is rebuilt from the other
 * entities followed by the sorted ones. Only pointers move; no entity is copied or deleted.
 * SortEntitiesByPageDirection picks the sort from the page's grid layout.
 */
#include "common/PageReadingOrder.h"

#include "common/EntityListUtil.h"
#include "common/SymConnect.h"
#include "outside/entcore/Symbol.h"
#include "outside/flatten/PageInfo.h"

#include <cmath>
#include <functional>
#include <initializer_list>

namespace {

using GoesBefore = std::function<bool(const CSymbol& s, const CSymbol& r)>;

// Inserts s before the first symbol r of sorted for which the rule holds.
void InsertSorted(CObList& sorted, CSymbol* s, const GoesBefore& before)
{
    // A rule that answers true for equal keys puts the later symbol ahead of the earlier one. Two
    // symbols with equal x, y and m_nValue therefore leave the top-down sort in the reverse of
    // their list order.
    for (POSITION pos = sorted.GetHeadPosition(); pos;) {
        const POSITION here = pos;
        const CSymbol* r = static_cast<const CSymbol*>(sorted.GetNext(pos));
        if (before(*s, *r)) {
            sorted.InsertBefore(here, s);
            return;
        }
    }
    sorted.AddTail(s);
}

// Walks the list once: symbols that take part go to the list chosen for
// them, the rest keeps its order in front.
void SortSymbols(CObList* list, BOOL grouped, const std::function<CObList&(const CSymbol&)>& listOf,
                 const GoesBefore& before, std::initializer_list<CObList*> sortedLists)
{
    if (!list || list->IsEmpty())
        return;
    CObList others;
    for (POSITION pos = list->GetHeadPosition(); pos;) {
        CObject* object = list->GetNext(pos);
        CSymbol* s = dynamic_cast<CSymbol*>(object);
        if (!s || s->m_nType != ENTITY_SYMBOL || (grouped && s->m_nGroup != 0))
            others.AddTail(object);
        else
            InsertSorted(listOf(*s), s, before);
    }
    // Every pointer is held in others or a sorted list by now, so the list can be emptied. Each
    // list that listOf can return must also stand in sortedLists, or its symbols would vanish from
    // the page.
    list->RemoveAll();
    list->AddTail(&others);
    for (CObList* sorted : sortedLists)
        list->AddTail(sorted);
}

} // namespace

double LowestItemY(const CSymbol* symbol)
{
    double lowest = 99999999.0;
    if (!symbol)
        return lowest;
    for (POSITION pos = symbol->m_ConnectList.GetHeadPosition(); pos;) {
        const CSymConnect* c = dynamic_cast<const CSymConnect*>(symbol->m_ConnectList.GetNext(pos));
        if (c && c->m_Point.y < lowest)
            lowest = c->m_Point.y;
    }
    return lowest;
}

void SortSymbolsTopDown(CObList* list, BOOL grouped)
{
    CObList sorted;
    SortSymbols(
        list, grouped, [&sorted](const CSymbol&) -> CObList& { return sorted; },
        [](const CSymbol& s, const CSymbol& r) {
            if (r.m_ptOrigin.y != s.m_ptOrigin.y)
                return r.m_ptOrigin.y < s.m_ptOrigin.y;
            // Heights are compared exactly, but x positions up to 0.1 apart count as the same
            // column. There, symbols with different m_nValue are ordered by their lowest
            // connection point, the lower one first: 40 goes ahead of 60.
            if (std::fabs(s.m_ptOrigin.x - r.m_ptOrigin.x) <= 0.1) {
                if (r.m_nValue != s.m_nValue)
                    return LowestItemY(&r) > LowestItemY(&s);
                return true;
            }
            return r.m_ptOrigin.x >= s.m_ptOrigin.x;
        },
        {&sorted});
}

void SortSymbolsLeftToRight(CObList* list, BOOL grouped)
{
    CObList sorted;
    SortSymbols(
        list, grouped, [&sorted](const CSymbol&) -> CObList& { return sorted; },
        [](const CSymbol& s, const CSymbol& r) {
            if (r.m_ptOrigin.x != s.m_ptOrigin.x)
                return r.m_ptOrigin.x > s.m_ptOrigin.x;
            // At the same x the higher symbol comes first, because y grows upwards.
            return s.m_ptOrigin.y >= r.m_ptOrigin.y;
        },
        {&sorted});
}

void SortSymbolsTwoColumn(CObList* list, const CPageInfo* page, BOOL grouped)
{
    if (!page)
        return;
    // A symbol exactly on the split belongs to the right half. With gridOriginX 100 and
    // rightOffset 1500 the split is 1600, so x 1599.9 goes left and x 1600 goes right.
    const double split = static_cast<double>(page->gridOriginX) + page->rightOffset;
    CObList left;
    CObList right;
    SortSymbols(
        list, grouped,
        [&](const CSymbol& s) -> CObList& { return s.m_ptOrigin.x < split ? left : right; },
        [](const CSymbol& s, const CSymbol& r) {
            if (r.m_ptOrigin.y != s.m_ptOrigin.y)
                return r.m_ptOrigin.y < s.m_ptOrigin.y;
            return r.m_ptOrigin.x >= s.m_ptOrigin.x;
        },
        {&left, &right});
}

void SortEntitiesByPageDirection(CObList* list, const CPageInfo* page, BOOL grouped)
{
    if (!list || list->IsEmpty() || !page || page->pageKind > 6)
        return;
    switch (page->gridLayout) {
    case 0:
        SortSymbolsTopDown(list, grouped);
        break;
    case 1:
        SortSymbolsLeftToRight(list, grouped);
        break;
    case 2:
        SortSymbolsTwoColumn(list, page, grouped);
        break;
    default:
        break;
    }
}
