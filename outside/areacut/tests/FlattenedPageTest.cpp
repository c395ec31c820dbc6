// Entities flattened as the entity search and the clipping command flatten
// them, searched and cut, and the cut records turned back into entities.
#include "outside/areacut/CloseArea.h"
#include "outside/areacut/Cutoff.h"
#include "outside/entcore/Circle.h"
#include "outside/entcore/Line.h"
#include "outside/entcore/MovePen.h"
#include "outside/entcore/Text.h"
#include "outside/flatten/DataMemConv.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Owns the entities of a list.
struct EntityPage {
    CObList list;
    ~EntityPage()
    {
        for (POSITION pos = list.GetHeadPosition(); pos;)
            delete static_cast<CEntity*>(list.GetNext(pos));
    }
    std::vector<WORD> Kinds() const
    {
        std::vector<WORD> kinds;
        for (POSITION pos = list.GetHeadPosition(); pos;)
            kinds.push_back(static_cast<const CEntity*>(list.GetNext(pos))->m_nType);
        return kinds;
    }
};

// A box run from (0, 0) to (100, 60), a text in its middle and a circle
// on its right side.
void DrawPage(EntityPage& page)
{
    auto* pen = new CMovePen(CDoublePoint(0, 0));
    page.list.AddTail(pen);
    CEntity* previous = pen;
    for (const CDoublePoint& p : {CDoublePoint(100, 0), CDoublePoint(100, 60), CDoublePoint(0, 60), CDoublePoint(0, 0)}) {
        auto* line = new CLine(p);
        line->m_pStart = previous;
        page.list.AddTail(line);
        previous = line;
    }
    auto* text = new CText;
    text->m_ptOrigin = CDoublePoint(60, 30);
    text->m_Text = L"RY1";
    text->m_dHeight = 10;
    page.list.AddTail(text);
    auto* circle = new CCircle;
    circle->m_ptCenter = CDoublePoint(100, 30);
    circle->m_dRadius = 10;
    page.list.AddTail(circle);
}

}  // namespace

TEST(FlattenedPage, ClosedAreaAndCutOfAFlattenedPage)
{
    EntityPage page;
    DrawPage(page);
    CDataMemConv conv;
    UINT count = 0;
    entity* records = conv.DataStructConvert(&page.list, nullptr, nullptr, nullptr, count, 1, L"", 1);
    ASSERT_NE(records, nullptr);

    // The box less the half of the circle that reaches into it.
    CCloseArea area;
    CPtrList* ring = area.GetCloseArea(CDoublePoint(20, 20), records, count);
    ASSERT_NE(ring, nullptr);
    std::vector<CDoublePoint> points;
    for (POSITION pos = ring->GetHeadPosition(); pos;) {
        auto* p = static_cast<CDoublePoint*>(ring->GetNext(pos));
        points.push_back(*p);
        delete p;
    }
    delete ring;
    double twice = 0.0;
    for (std::size_t i = 0; i < points.size(); ++i)
        twice += points[i].x * points[(i + 1) % points.size()].y - points[(i + 1) % points.size()].x * points[i].y;
    EXPECT_NEAR(0.5 * twice, 6000.0 - 157.08, 1.0);

    // Cut off the right part: the circle and the text go inside whole.
    CCutoff cut;
    entity* kept = cut.CutoffRect(CDoubleRect(40, 70, 120, -10), records, count, 0, 1, 0, 0);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(cut.m_pInput, records);
    conv.FreeStructMemory(records, count);

    EntityPage back, pasted;
    EXPECT_NE(conv.DataConv(&back.list, nullptr, nullptr, nullptr, kept, cut.m_nCount), 0);
    EXPECT_NE(conv.DataConv(&pasted.list, nullptr, nullptr, nullptr, cut.m_pCopy, cut.m_nCopyCount), 0);
    conv.FreeStructMemory(kept, cut.m_nCount);
    conv.FreeStructMemory(cut.m_pCopy, cut.m_nCopyCount);

    EXPECT_EQ(back.Kinds(), (std::vector<WORD>{0, 1, 0, 1, 1}));
    EXPECT_EQ(pasted.Kinds(), (std::vector<WORD>{0, 1, 1, 1, 10, 2}));
    const auto* stub = static_cast<const CLine*>(back.list.GetAt(back.list.FindIndex(1)));
    EXPECT_DOUBLE_EQ(stub->m_Point.x, 40.0);
    const auto* text = static_cast<const CText*>(pasted.list.GetAt(pasted.list.FindIndex(4)));
    EXPECT_EQ(std::wstring(text->m_Text), L"RY1");
}
