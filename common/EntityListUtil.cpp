/*
 * Sorts, filters and extends lists of entities and ordered items. Both text sorts go through
 * SortTexts, which gets each sort point from TextPositionOf and each decision from GoesBefore,
 * then refills the caller's list. The filters hand out pointers to the same objects, so these keep
 * their owner, while AddSimpleTextEntity makes a new object that the list takes over.
 */
#include "common/EntityListUtil.h"

#include "common/NumberText.h"
#include "common/OrderedItem.h"
#include "common/SymConnect.h"
#include "outside/entcore/Arrow.h"
#include "outside/entcore/Symbol.h"
#include "outside/entcore/Text.h"

#include <new>

namespace {

// The point a text is sorted by: its own position, or that of the text a
// leader shows. False for anything else.
bool TextPositionOf(const CObject* object, bool withArrows, CDoublePoint& point)
{
    if (const CText* text = dynamic_cast<const CText*>(object)) {
        if (text->m_nType != ENTITY_TEXT)
            return false;
        point = text->m_ptOrigin;
        return true;
    }
    if (!withArrows)
        return false;
    const CArrow* arrow = dynamic_cast<const CArrow*>(object);
    if (!arrow || arrow->m_nType != ENTITY_ARROW || !arrow->m_bComment)
        return false;
    point = arrow->m_Text.m_ptOrigin;
    return true;
}

// Whether a text at p goes before one at q.
bool GoesBefore(int order, const CDoublePoint& p, const CDoublePoint& q)
{
    // The comparisons are strict: a text with an equal key does not go before, which keeps equal
    // texts in their old order. An unknown order never puts one text before another, so each is
    // appended as it comes.
    switch (order) {
    case 0:
        return q.y < p.y;
    case 1:
        return q.y > p.y;
    case 2:
        return p.x < q.x;
    case 3:
        return p.x > q.x;
    default:
        return false;
    }
}

void SortTexts(CObList* list, int order, bool withArrows)
{
    if (!list || list->IsEmpty())
        return;
    CObList texts;
    CList<CDoublePoint> points;   // beside texts, one per entry
    CObList rest;
    for (POSITION pos = list->GetHeadPosition(); pos;) {
        CObject* object = list->GetNext(pos);
        CDoublePoint p;
        if (!TextPositionOf(object, withArrows, p)) {
            rest.AddTail(object);
            continue;
        }
        // Insertion sort: tp and pp advance in step, so pp always gives the key of the text at tp.
        // With order 2 and x values 5, 2, 5, the 2 goes in front of the first 5 and the last 5 is
        // appended behind it.
        POSITION tp = texts.GetHeadPosition();
        POSITION pp = points.GetHeadPosition();
        while (tp && !GoesBefore(order, p, points.GetAt(pp))) {
            texts.GetNext(tp);
            points.GetNext(pp);
        }
        if (tp) {
            texts.InsertBefore(tp, object);
            points.InsertBefore(pp, p);
        } else {
            texts.AddTail(object);
            points.AddTail(p);
        }
    }
    // Only the entries go; the objects live on in texts and rest and are put back below.
    list->RemoveAll();
    list->AddTail(&texts);
    list->AddTail(&rest);
}

} // namespace

void SortTextsByPosition(CObList* list, int order)
{
    SortTexts(list, order, true);
}

void SortPlainTextsByPosition(CObList* list, int order)
{
    SortTexts(list, order, false);
}

void InsertOrderedItem(CObList* list, COrderedItem* item)
{
    if (!list || !item)
        return;
    for (POSITION pos = list->GetHeadPosition(); pos;) {
        const POSITION here = pos;
        const COrderedItem* entry = dynamic_cast<const COrderedItem*>(list->GetNext(pos));
        if (!entry)
            continue;
        // With entries of key 2 at y1 50 and 30, an item of key 2 at y1 40 lands between them. One
        // at y1 30 goes behind its equal.
        if (entry->m_nKey > item->m_nKey ||
            (entry->m_nKey == item->m_nKey && entry->m_rcArea.y1 < item->m_rcArea.y1)) {
            list->InsertBefore(here, item);
            return;
        }
    }
    list->AddTail(item);
}

int IsPointInPointList(const CSymbol* owner, const CDoublePoint& point)
{
    if (!owner)
        return 0;
    for (POSITION pos = owner->m_ConnectList.GetHeadPosition(); pos;) {
        const CSymConnect* c = dynamic_cast<const CSymConnect*>(owner->m_ConnectList.GetNext(pos));
        if (c && c->m_Point.IsSame(point, 0.01))
            return 1;
    }
    return 0;
}

int CollectEntitiesOfKind15(const CObList* list, CObList* out)
{
    if (!out)
        return 0;
    // Emptied even when list is null. out must not be the same list as list, or its entries would
    // be lost before the walk.
    out->RemoveAll();
    if (!list)
        return 0;
    for (POSITION pos = list->GetHeadPosition(); pos;) {
        CObject* object = list->GetNext(pos);
        const CEntity* e = dynamic_cast<const CEntity*>(object);
        if (e && e->m_nType == ENTITY_OPTION)
            out->AddTail(object);
    }
    return static_cast<int>(out->GetCount());
}

CObList* CollectUpDownMarks(const CObList* list)
{
    if (!list)
        return nullptr;
    CObList* marks = nullptr;
    try {
        for (POSITION pos = list->GetHeadPosition(); pos;) {
            CObject* object = list->GetNext(pos);
            const CEntity* e = dynamic_cast<const CEntity*>(object);
            if (!e || e->m_nType != ENTITY_TACHIAGE)
                continue;
            // Made at the first mark only, so a list without marks costs no allocation and gives
            // null.
            if (!marks)
                marks = new CObList;
            marks->AddTail(object);
        }
    } catch (const std::bad_alloc&) {
        // Frees the list object alone; the marks still belong to the source list. The null answer
        // is then the same as for no marks.
        delete marks;
        return nullptr;
    }
    return marks;
}

int AddSimpleTextEntity(CObList* list, const wchar_t* text, const CTextPosition& position)
{
    if (!list)
        return 0;
    // Declared outside the try so that the handler can delete it. If AddTail throws, the list has
    // not taken the text; if the constructor call fails, the pointer is still null and deleting it
    // does nothing.
    CText* entity = nullptr;
    try {
        entity = new CText;
        entity->m_ptOrigin = position.m_Point;
        entity->m_nPosiH = position.m_nPosiH;
        entity->m_nPosiV = position.m_nPosiV;
        entity->m_dHeight = static_cast<double>(position.m_nHeight);
        entity->m_dAngle = 0.0;
        entity->m_Text = CStringEx(text ? text : L"");
        list->AddTail(entity);
    } catch (const std::bad_alloc&) {
        delete entity;
        return 0;
    }
    return 1;
}

void ScaleEntities(CObList* list, double factor)
{
    if (!list || factor == 1.0)
        return;
    // No shift, with the origin as the centre. The cast is unchecked, so the list may hold only
    // entities.
    for (POSITION pos = list->GetHeadPosition(); pos;)
        static_cast<CEntity*>(list->GetNext(pos))->Processing(CDoublePoint(0, 0), CDoublePoint(0, 0), factor);
}
