/*
 * Builds a page of entities in memory for search tests and undoes the shared state those tests
 * touch. The builders append to the page's list, so the order of calls is the order of the
 * entities, and a line takes its start from the pen or line before it. Settings, the current pen
 * and the key source are reached through global functions, so constructors prepare them and
 * destructors restore or clear them. The static helpers turn the lists a search hands back into
 * plain vectors for comparison.
 */
#pragma once
// A small page for the entity search tests: entities added by kind, the
// program settings the search reads put back afterwards, and a keyboard the
// test holds keys of.

#include "common/tests/FakeSymbolServices.h"
#include "document/DataContainer.h"
#include "outside/entcore/Arc.h"
#include "outside/entcore/AssistLine.h"
#include "outside/entcore/Circle.h"
#include "outside/entcore/ElecLine.h"
#include "outside/entcore/Line.h"
#include "outside/entcore/MovePen.h"
#include "outside/entcore/Symbol.h"
#include "outside/entcore/SymAttText.h"
#include "outside/entcore/Text.h"
#include "platform/win/WinDefs.h"
#include "render/EntitySearch.h"
#include "render/EntitySearchKeys.h"
#include "settings/ProgramSettings.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <vector>

// Keys held by the test; a hook sees every poll.
class TestSearchKeys : public CSearchKeyState {
public:
    // Keep one of these alive at a time: either destructor passes nullptr, whichever object was
    // registered last.
    TestSearchKeys() { KvSetSearchKeyState(this); }
    ~TestSearchKeys() override { KvSetSearchKeyState(nullptr); }
    bool IsKeyDown(int vk) override
    {
        ++polls;
        // The hook runs before the lookup, so a key it adds to held or takes out counts for this
        // very poll.
        if (onPoll)
            onPoll(vk);
        return held.count(vk) != 0;
    }
    std::set<int> held;
    std::function<void(int)> onPoll;
    int polls = 0;
};

class SearchPage : public ::testing::Test {
public:
    SearchPage()
    {
        page.m_pList = new CEntityList(10);
        page.m_PageInfo.m_strSymbolLibrary = L"LIB";
        // Copied before the test body runs, so the destructor can undo whatever the body changes
        // in the settings.
        saved = TheProgramSettings();
        CEntity::SetMovePen(nullptr);
        CEntity::CanSeeParamInitialize();
    }
    ~SearchPage() override
    {
        TheProgramSettings() = saved;
        CEntity::SetMovePen(nullptr);
    }

    template <class T>
    T* Add(T* e)
    {
        e->m_Pos = page.m_pList->AddTail(e);
        return e;
    }
    // A pen at a and a line to b; the line.
    CLine* Line(double ax, double ay, double bx, double by, WORD layer = 0)
    {
        // The pen has to go in first, because a CLine is given just its end point. Both get the
        // layer, so locking or hiding it reaches the pair.
        auto* pen = Add(new CMovePen(CDoublePoint(ax, ay)));
        pen->m_nLayer = layer;
        auto* line = Add(new CLine(CDoublePoint(bx, by)));
        line->m_nLayer = layer;
        return line;
    }
    // A line on from the last pen or line.
    CLine* LineTo(double bx, double by) { return Add(new CLine(CDoublePoint(bx, by))); }
    CCircle* Circle(double cx, double cy, double r)
    {
        auto* c = Add(new CCircle);
        c->m_ptCenter = CDoublePoint(cx, cy);
        c->m_dRadius = r;
        return c;
    }
    CArc* Arc(double cx, double cy, double r, double start, double sweep)
    {
        auto* a = Add(new CArc);
        a->m_ptCenter = CDoublePoint(cx, cy);
        a->m_dRadius = r;
        // Angles are radians, and the sweep is counted from the start: pi/4 with a sweep of pi/2
        // ends at 3*pi/4.
        a->m_dStartAngle = start;
        a->m_dSweepAngle = sweep;
        return a;
    }
    CAssistLine* Assist(double x, double y, double angle)
    {
        auto* a = Add(new CAssistLine);
        a->m_Point = CDoublePoint(x, y);
        a->m_dAngle = angle;
        return a;
    }
    CText* Text(double x, double y, const wchar_t* s, double height = 10.0)
    {
        auto* t = Add(new CText);
        t->m_ptOrigin = CDoublePoint(x, y);
        t->m_Text = s;
        t->m_dHeight = height;
        t->m_nPosiH = 1;
        t->m_nPosiV = 2;
        return t;
    }
    CSymbol* Symbol(double x, double y, WORD number = 1)
    {
        auto* s = Add(new CSymbol);
        s->m_ptOrigin = CDoublePoint(x, y);
        s->m_nSymNo = number;
        // At 0.1 a definition keeps its own size on the page: a square of half side 10 placed at
        // (5, 5) reaches from -5 to 15.
        s->m_dScale = 0.1;
        return s;
    }
    // A definition of the library "LIB" holding a square of side 2 * half
    // around its base point (0, 0).
    FakeSymbolServices::Entry& SquareSymbol(WORD number, double half, bool cached = true)
    {
        FakeSymbolServices::Entry& def = symbols.Add(L"LIB", number, cached);
        // One pen and four lines; the last line returns to the pen's point and closes the square.
        def.list->AddTail(new CMovePen(CDoublePoint(-half, -half)));
        def.list->AddTail(new CLine(CDoublePoint(half, -half)));
        def.list->AddTail(new CLine(CDoublePoint(half, half)));
        def.list->AddTail(new CLine(CDoublePoint(-half, half)));
        def.list->AddTail(new CLine(CDoublePoint(-half, -half)));
        return def;
    }
    void Group(std::initializer_list<CEntity*> members)
    {
        int i = 0;
        const int n = static_cast<int>(members.size());
        for (CEntity* e : members) {
            // Three members get 1, 2, 3 and two get 1, 3. A single one gets 1, as the first place
            // is tested before the last.
            e->m_nGroup = i == 0 ? 1 : (i == n - 1 ? 3 : 2);
            e->m_nGroupNo = 7;
            ++i;
        }
    }
    // One bit per layer in 32-bit words: layer 37 is bit 5 of word 1. A set bit locks here, while
    // Hide clears its bit.
    void Lock(int layer) { page.m_PageInfo.m_dwLayerLock[layer / 32] |= 1u << (layer % 32); }
    void Hide(int layer) { page.m_PageInfo.m_dwLayerDisp[layer / 32] &= ~(1u << (layer % 32)); }

    static std::vector<CEntity*> Items(const CEntityList* list)
    {
        std::vector<CEntity*> out;
        if (list)
            for (POSITION pos = list->GetHeadPosition(); pos;)
                out.push_back(list->GetNext(pos));
        return out;
    }
    // The list's entities; the list is emptied and deleted as a caller does.
    static std::vector<CEntity*> Take(CEntityList* list)
    {
        std::vector<CEntity*> out = Items(list);
        if (list) {
            list->RemoveAll();
            delete list;
        }
        return out;
    }
    static std::vector<CDoublePoint> TakePoints(CPtrList* list)
    {
        // The points are copied by value, since DeletePointList frees them along with the list. A
        // null list gives an empty vector.
        std::vector<CDoublePoint> out;
        if (list)
            for (POSITION pos = list->GetHeadPosition(); pos;)
                out.push_back(*static_cast<CDoublePoint*>(list->GetNext(pos)));
        CEntitySearch::DeletePointList(list);
        return out;
    }
    static CDoubleRect Box(double cx, double cy, double half)
    {
        return CDoubleRect(cx - half, cy - half, cx + half, cy + half);
    }

    // Declared before page, so it is destroyed after it and outlives the page's entities.
    FakeSymbolServices symbols;
    CDataContainer page;
    CProgramSettings saved;
};
