#include "render/tests/SearchFixture.h"

#include "document/PageBounds.h"
#include "outside/entcore/PlLine.h"
#include "render/EntitySearchRuns.h"

#include <algorithm>
#include <random>

namespace {
constexpr unsigned kEveryKind = 0x700f7fffu;

class EntitySearchRunsTest : public SearchPage {
protected:
    template <class T>
    static T* Put(CEntityList& list, T* e)
    {
        e->m_Pos = list.AddTail(e);
        return e;
    }
    // A grid of cells 100 apart from (x0, y0), each a pen and two lines, a
    // circle, an arc, a text and a polyline (seven entities, so that cells
    // and runs of the kept rectangles fall apart); some cells on a hidden or a
    // locked layer, some with their circle, arc and text grouped.
    static void Fill(CDataContainer& into, int columns, int rows, double x0, double y0)
    {
        CEntityList& list = *into.m_pList;
        for (int cell = 0; cell < columns * rows; ++cell) {
            const double x = x0 + (cell % columns) * 100.0, y = y0 + (cell / columns) * 100.0;
            const WORD layer = cell % 7 == 3 ? 5 : (cell % 11 == 4 ? 6 : 0);
            std::vector<CEntity*> made;
            made.push_back(Put(list, new CMovePen(CDoublePoint(x + 10, y + 10))));
            made.push_back(Put(list, new CLine(CDoublePoint(x + 40, y + 10))));
            made.push_back(Put(list, new CLine(CDoublePoint(x + 40, y + 40))));
            auto* circle = Put(list, new CCircle);
            circle->m_ptCenter = CDoublePoint(x + 70, y + 25);
            circle->m_dRadius = 15;
            auto* arc = Put(list, new CArc);
            arc->m_ptCenter = CDoublePoint(x + 25, y + 70);
            arc->m_dRadius = 15;
            arc->m_dSweepAngle = 1.5;
            auto* text = Put(list, new CText);
            text->m_ptOrigin = CDoublePoint(x + 50, y + 60);
            text->m_Text = L"K1";
            text->m_dHeight = 10;
            auto* poly = Put(list, new CPlLine);
            const CDoublePoint bends[] = {{x + 30, y + 85}, {x + 50, y + 90}, {x + 90, y + 85}};
            poly->SetPoints(CDoublePoint(x + 10, y + 90), bends, 3);
            made.insert(made.end(), {circle, arc, text, poly});
            for (CEntity* e : made)
                e->m_nLayer = layer;
            if (cell % 5 == 2) {
                circle->m_nGroup = 1;
                arc->m_nGroup = 2;
                text->m_nGroup = 3;
            }
        }
        into.m_PageInfo.m_dwLayerDisp[0] &= ~(1u << 5);
        into.m_PageInfo.m_dwLayerLock[0] |= 1u << 6;
    }

    // Boxes over a grid of columns x rows cells from (x0, y0): the whole
    // grid, its quarters, every row and column band, edges exactly on the
    // entities' own coordinates, and boxes thrown over it; each also given
    // the other way round.
    static std::vector<CDoubleRect> Boxes(int columns, int rows, double x0, double y0)
    {
        const double w = columns * 100.0, h = rows * 100.0;
        std::vector<CDoubleRect> boxes = {{x0 - 10, y0 - 10, x0 + w + 10, y0 + h + 10},
                                          {x0, y0, x0 + w / 2, y0 + h / 2},
                                          {x0 + w / 2, y0 + h / 2, x0 + w, y0 + h},
                                          {x0 + w + 50, y0, x0 + w + 90, y0 + h}};
        for (int r = 0; r < rows; ++r)
            boxes.emplace_back(x0 - 10, y0 + r * 100.0 + 10, x0 + w, y0 + r * 100.0 + 40);
        for (int c = 0; c < columns; ++c)
            boxes.emplace_back(x0 + c * 100.0 + 40, y0, x0 + c * 100.0 + 85, y0 + h);
        std::mt19937 random(7);
        std::uniform_int_distribution<int> at(-5, static_cast<int>(std::max(w, h) / 5) + 5);
        for (int i = 0; i < 60; ++i) {
            // Multiples of 5: on the lines, the circles' and texts' edges.
            const double ax = x0 + at(random) * 5.0, ay = y0 + at(random) * 5.0;
            boxes.emplace_back(ax, ay, ax + at(random) * 5.0 / 4, ay + at(random) * 5.0 / 4);
        }
        const size_t given = boxes.size();
        for (size_t i = 0; i < given; ++i)
            boxes.emplace_back(boxes[i].x2, boxes[i].y2, boxes[i].x1, boxes[i].y1);
        return boxes;
    }

    // The search over the kept rectangles and their runs against the plain
    // walk over the list (a search refusing locked groups walks so), with
    // the flags that take the short way and those that do not.
    static int Compare(CDataContainer& on, const std::vector<CDoubleRect>& boxes, const char* when)
    {
        const unsigned long long missesBefore = CEntitySearch::ShortTestMisses();
        int found = 0;
        for (const CDoubleRect& b : boxes)
            for (int enclosed : {0, 1})
                for (int skipGrouped : {0, 1}) {
                    CDoubleRect box = b;
                    CEntitySearch search(&on);
                    std::vector<CEntity*> got, walked;
                    search.GatherInRect(got, box, kEveryKind, enclosed, 0, skipGrouped, 0, 0, 0, 0);
                    const int lockedHit = search.m_bLockedHit;
                    search.GatherInRect(walked, box, kEveryKind, enclosed, 0, skipGrouped, 0, 0, 0, 1);
                    EXPECT_EQ(got, walked) << when << ": box " << b.x1 << ", " << b.y1 << " - " << b.x2 << ", "
                                           << b.y2 << ", enclosed " << enclosed << ", groups passed by "
                                           << skipGrouped;
                    EXPECT_EQ(lockedHit, search.m_bLockedHit) << when;
                    found += static_cast<int>(got.size());
                }
        EXPECT_EQ(CEntitySearch::ShortTestMisses(), missesBefore) << when;
        return found;
    }
};

// A page of 630 entities (40 runs): runs missing the box, inside it and
// across its edge answer as the walk over the list, the runs are kept
// while the page stands still and made anew for every change, and two
// pages searched in turn never get each other's runs.
TEST_F(EntitySearchRunsTest, RunsAnswerAsTheWalkThroughChangesAndAcrossPages)
{
    Fill(page, 10, 9, 0, 0);
    const std::vector<CDoubleRect> boxes = Boxes(10, 9, 0, 0);
    const unsigned long long made = CSearchRuns::MadeCount();
    EXPECT_GT(Compare(page, boxes, "as made"), 0);
    EXPECT_EQ(CSearchRuns::MadeCount(), made + 1);

    // A circle far off brought into the grid, then moved on again and
    // again, each time without a search between the change and the next.
    auto* wanderer = Put(*page.m_pList, new CCircle);
    wanderer->m_ptCenter = CDoublePoint(5000, 5000);
    wanderer->m_dRadius = 5;
    CDoubleRect around(4990, 4990, 5010, 5010);
    for (int step = 0; step < 12; ++step) {
        const CDoublePoint to(55 + 80 * step, 50 + 70 * step);
        wanderer->m_ptCenter = to;
        page.SetModified(TRUE);
        CDoubleRect here(to.x - 8, to.y - 8, to.x + 8, to.y + 8);
        CEntitySearch search(&page);
        std::vector<CEntity*> got;
        search.GatherInRect(got, here, kEveryKind, 0, 0, 0, 0, 0, 0, 0);
        EXPECT_NE(std::find(got.begin(), got.end(), wanderer), got.end()) << "step " << step;
        search.GatherInRect(got, around, kEveryKind, 0, 0, 0, 0, 0, 0, 0);
        EXPECT_EQ(std::find(got.begin(), got.end(), wanderer), got.end()) << "step " << step;
        around = here;
    }
    EXPECT_GT(Compare(page, boxes, "after the moves"), 0);

    // Entities taken out of the middle of the list: every later rectangle
    // moves to another run.
    POSITION pos = page.m_pList->FindIndex(200);
    for (int i = 0; i < 23 && pos; ++i) {
        const POSITION here = pos;
        CEntity* e = page.m_pList->GetNext(pos);
        page.m_pList->RemoveAt(here);
        delete e;
    }
    EXPECT_GT(Compare(page, boxes, "after the removal"), 0);

    // Another page of as many entities far away, searched in turn.
    CDataContainer other;
    other.m_pList = new CEntityList(10);
    Fill(other, 10, 9, 20000, 0);
    const std::vector<CDoubleRect> otherBoxes = Boxes(10, 9, 20000, 0);
    for (size_t i = 0; i < 20; ++i) {
        EXPECT_GE(Compare(page, {boxes[i]}, "page in turn"), 0);
        EXPECT_GE(Compare(other, {otherBoxes[i]}, "other page in turn"), 0);
    }
    EXPECT_GT(Compare(other, otherBoxes, "other page"), 0);
}
} // namespace
