// The selection list of a command and the routines that look at the page
// near the snapped point.

#include "commands/tests/CommandTestKit.h"

#include "document/DataContainer.h"
#include "document/LentraxDoc.h"
#include "outside/entcore/PlLine.h"
#include "outside/entcore/AssistLine.h"
#include "outside/entcore/Line.h"
#include "outside/entcore/MovePen.h"
#include "settings/ProgramSettings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

class CSelectingCommand : public CPDFunc {
public:
    using CPDFunc::FindNearestInPickRect;
};

// A drawing with one loaded page and the views the test asks for.
struct SelectionPage {
    CLentraxDoc doc;
    CDataContainer* page = nullptr;
    std::vector<std::unique_ptr<CCommandTestView>> views;

    explicit SelectionPage(int viewCount = 1)
    {
        doc.m_bAutoDelete = FALSE;
        doc.m_nDocKind = 1;
        auto* c = new CDataContainer;
        c->m_nPageNo = 1;
        c->m_pList = new CEntityList(10);
        for (DWORD& shown : c->m_PageInfo.m_dwLayerDisp) {
            shown = 0xFFFFFFFFu;
        }
        c->SaveLayerSets();
        page = doc.AddLoadedPage(c);
        for (int i = 0; i < viewCount; ++i) {
            views.push_back(std::make_unique<CCommandTestView>(1));
            doc.AddView(views.back().get());
        }
    }
    ~SelectionPage()
    {
        for (auto& v : views) {
            doc.RemoveView(v.get());
        }
    }
    CCommandTestView& View() { return *views.front(); }

    // A segment: move pen at a, line to b.
    CLine* AddSegment(CDoublePoint a, CDoublePoint b)
    {
        page->m_pList->AddTail(new CMovePen(a));
        auto* line = new CLine(b);
        page->m_pList->AddTail(line);
        return line;
    }
    // count short selected lines, handed to the command as its selection.
    void SelectLines(CPDFunc& f, int count)
    {
        auto* list = new CObList(10);
        for (int i = 0; i < count; ++i) {
            CLine* line = AddSegment(CDoublePoint(i, 0), CDoublePoint(i, 10));
            line->m_nSelect = 1;
            list->AddTail(line);
        }
        f.AddSelectionList(list);
    }
};

class CommandSelection : public testing::Test {
protected:
    void SetUp() override { saved = TheProgramSettings(); }
    void TearDown() override { TheProgramSettings() = saved; }
    CommandResourceScope resources;
    CProgramSettings saved;
};

TEST_F(CommandSelection, ListsAreTakenOverOrMerged)
{
    CSelectingCommand f;
    CLine a, b, c;

    // Onto no list, then onto an empty list: the given list becomes the selection.
    auto* first = new CObList(10);
    f.AddSelectionList(first);
    EXPECT_EQ(f.GetSelectionList(), first);
    auto* second = new CObList(10);
    second->AddTail(&a);
    f.AddSelectionList(second);
    EXPECT_EQ(f.GetSelectionList(), second);

    // Onto a non-empty list: appended in order, the given list freed.
    auto* third = new CObList(10);
    third->AddTail(&b);
    third->AddTail(&c);
    f.AddSelectionList(third);
    EXPECT_EQ(f.GetSelectionList(), second);
    ASSERT_EQ(f.GetSelectionCount(), 3);
    EXPECT_EQ(f.GetSelectedAt(0), &a);
    EXPECT_EQ(f.GetSelectedAt(1), &b);
    EXPECT_EQ(f.GetSelectedAt(2), &c);
    for (int bad : {-1, 3, 100}) {
        EXPECT_EQ(f.GetSelectedAt(bad), nullptr) << bad;
    }
    EXPECT_EQ(f.GetSingleSelected(), nullptr);

    // The entities were not selected by flag: clearing counts none of them.
    EXPECT_EQ(f.ClearSelection(), 0);
    EXPECT_EQ(f.GetSelectionList(), nullptr);
    EXPECT_EQ(f.GetSelectedAt(0), nullptr);
    EXPECT_EQ(f.GetSelectionCount(), 0);
}

TEST_F(CommandSelection, ClearingWithoutOrWithAnEmptyList)
{
    CSelectingCommand f;
    EXPECT_EQ(f.ClearSelection(), 0);
    f.AddSelectionList(new CObList(10));
    EXPECT_EQ(f.ClearSelection(), 0);
    EXPECT_EQ(f.GetSelectionList(), nullptr);
}

TEST_F(CommandSelection, ClearingRepaintsEachEntityOrInvalidatesOneRectangle)
{
    struct Case {
        int selected;
        int views;
        bool bulk;
    };
    const Case cases[] = {
        {199, 1, false},
        {200, 1, true},
        {200, 2, false},
    };
    for (const Case& c : cases) {
        SelectionPage p(c.views);
        CSelectingCommand f;
        f.SetView(&p.View());
        f.SetDataContainer(p.page);
        p.SelectLines(f, c.selected);
        EXPECT_EQ(f.ClearSelection(), c.selected);
        EXPECT_EQ(f.GetSelectionList(), nullptr);
        for (POSITION pos = p.page->m_pList->GetHeadPosition(); pos;) {
            EXPECT_EQ(p.page->m_pList->GetNext(pos)->m_nSelect, 0);
        }
        if (c.bulk) {
            EXPECT_TRUE(p.View().m_repainted.empty());
            ASSERT_EQ(p.View().m_invalidated.size(), 1u);
            // The lines' union (0,0)-(199,10) grown by 50 on every side.
            const CDoubleRect r = p.View().m_invalidated[0];
            EXPECT_DOUBLE_EQ(std::min(r.x1, r.x2), -50.0);
            EXPECT_DOUBLE_EQ(std::max(r.x1, r.x2), 249.0);
            EXPECT_DOUBLE_EQ(std::min(r.y1, r.y2), -50.0);
            EXPECT_DOUBLE_EQ(std::max(r.y1, r.y2), 60.0);
        } else {
            EXPECT_EQ(static_cast<int>(p.View().m_repainted.size()), c.selected) << c.selected << " " << c.views;
            EXPECT_TRUE(p.View().m_invalidated.empty());
        }
        // The marks flag is only set around each repaint.
        for (CEntity* e : p.View().m_repainted) {
            EXPECT_EQ(e->m_bMarks, 0);
        }
    }
}

TEST_F(CommandSelection, ClearedConstructionEntitiesGoBackBehindTheOthers)
{
    SelectionPage p(1);
    CSelectingCommand f;
    f.SetView(&p.View());
    f.SetDataContainer(p.page);
    p.SelectLines(f, 200);
    auto* aux = new CAssistLine;
    aux->m_nSelect = 1;
    p.page->m_pList->AddTail(aux);
    auto* more = new CObList(10);
    more->AddTail(aux);
    f.AddSelectionList(more);

    EXPECT_EQ(f.ClearSelection(), 201);
    // Even in bulk mode the construction line is repainted by itself, and
    // drawn again behind the others.
    ASSERT_EQ(p.View().m_repainted.size(), 1u);
    EXPECT_EQ(p.View().m_repainted[0], aux);
    EXPECT_EQ(p.View().m_drawn, std::vector<CEntity*>{aux});
    EXPECT_EQ(p.page->m_pList->GetHead(), aux);
    EXPECT_EQ(p.View().m_invalidated.size(), 1u);
    EXPECT_FALSE(p.page->IsModified());
}

// An auxiliary segment keeps its move pen right before it: the pair goes
// to the head together, and the segment still starts at its pen.
TEST_F(CommandSelection, AClearedAuxiliarySegmentGoesBehindWithItsPen)
{
    SelectionPage p(1);
    CSelectingCommand f;
    f.SetView(&p.View());
    f.SetDataContainer(p.page);
    p.AddSegment(CDoublePoint(0, 0), CDoublePoint(10, 0));
    CLine* aux = p.AddSegment(CDoublePoint(0, 5), CDoublePoint(10, 5));
    auto* pen = static_cast<CMovePen*>(p.page->m_pList->GetAt(p.page->m_pList->FindIndex(2)));
    pen->m_nAux = 1;
    aux->m_nAux = 1;
    aux->m_nSelect = 1;
    auto* list = new CObList(10);
    list->AddTail(aux);
    f.AddSelectionList(list);

    EXPECT_EQ(f.ClearSelection(), 1);
    CEntityList& page = *p.page->m_pList;
    ASSERT_EQ(page.GetCount(), 4);
    EXPECT_EQ(page.GetHead(), static_cast<CEntity*>(pen));
    EXPECT_EQ(page.GetAt(page.FindIndex(1)), aux);
    EXPECT_EQ(aux->m_pStart, static_cast<CEntity*>(pen));
    EXPECT_EQ(page.GetAt(page.FindIndex(2))->m_nType, ENTITY_MOVEPEN);
    EXPECT_EQ(p.View().m_drawn, std::vector<CEntity*>{aux});
}

TEST_F(CommandSelection, DestroyingACommandUnselectsItsEntities)
{
    SelectionPage p(1);
    auto f = std::make_unique<CSelectingCommand>();
    f->SetView(&p.View());
    f->SetDataContainer(p.page);
    p.SelectLines(*f, 3);
    f->m_pRubberBand = new CRubberBand(15, CPoint(1, 1), nullptr, nullptr);
    f.reset();
    EXPECT_EQ(p.View().m_repainted.size(), 3u);
    for (POSITION pos = p.page->m_pList->GetHeadPosition(); pos;) {
        EXPECT_EQ(p.page->m_pList->GetNext(pos)->m_nSelect, 0);
    }
}

TEST_F(CommandSelection, LockedLayersAreReadFromThePageRecord)
{
    SelectionPage p(0);
    CSelectingCommand f;
    EXPECT_EQ(f.IsLayerLocked(5), 0);
    f.SetDataContainer(p.page);
    p.page->m_PageInfo.m_dwLayerLock[1] = 1u << 3; // layer 35
    EXPECT_EQ(f.IsLayerLocked(35), 1);
    for (int layer : {34, 36, 3, -1, 256}) {
        EXPECT_EQ(f.IsLayerLocked(layer), 0) << layer;
    }
}

TEST_F(CommandSelection, ExtensionLinesSnapToTheCrossingNearestTheLevel)
{
    SelectionPage p(0);
    CSelectingCommand f;
    f.SetDataContainer(p.page);

    // Nothing crosses either probe: all three points stay.
    CDoublePoint p1(0, 0), p2(100, 20), p3(50, 60);
    EXPECT_EQ(f.SnapToExtensionLines(&p1, &p2, &p3, 0, 5.0, 0), 0);
    EXPECT_EQ(p1, CDoublePoint(0, 0));
    EXPECT_EQ(p2, CDoublePoint(100, 20));
    EXPECT_EQ(p3, CDoublePoint(50, 60));

    // Two lines cross x = 0 below the level 25 (max(0, 20) + 5).
    p.AddSegment(CDoublePoint(-10, 10), CDoublePoint(10, 10));
    p.AddSegment(CDoublePoint(-10, 20), CDoublePoint(10, 20));
    EXPECT_EQ(f.SnapToExtensionLines(&p1, &p2, &p3, 0, 5.0, 0), 1);
    EXPECT_NEAR(p1.x, 0.0, 1e-9);
    EXPECT_NEAR(p1.y, 20.0, 1e-9);
    EXPECT_EQ(p2, CDoublePoint(100, 20));
    EXPECT_DOUBLE_EQ(p3.y, 25.0);
    EXPECT_DOUBLE_EQ(p3.x, 50.0);

    // Below the measured points the level is min - margin (30 - 15), probing
    // downwards; only the crossing at 20 lies on the probe.
    CDoublePoint q1(0, 30), q2(100, 40), q3(50, 0);
    EXPECT_EQ(f.SnapToExtensionLines(&q1, &q2, &q3, 0, 15.0, 0), 1);
    EXPECT_NEAR(q1.y, 20.0, 1e-9);
    EXPECT_DOUBLE_EQ(q3.y, 15.0);
}

TEST_F(CommandSelection, HorizontalExtensionLinesProbeAlongX)
{
    SelectionPage p(0);
    CSelectingCommand f;
    f.SetDataContainer(p.page);
    p.AddSegment(CDoublePoint(30, -10), CDoublePoint(30, 10));
    // p1.x <= p3.x: the level is max(p1.x, p2.x) + margin = 45.
    CDoublePoint p1(0, 0), p2(40, 50), p3(100, 20);
    EXPECT_EQ(f.SnapToExtensionLines(&p1, &p2, &p3, 0, 5.0, 1), 1);
    EXPECT_NEAR(p1.x, 30.0, 1e-9);
    EXPECT_NEAR(p1.y, 0.0, 1e-9);
    EXPECT_DOUBLE_EQ(p3.x, 45.0);
    // Fixed: the level is p3's own.
    CDoublePoint r1(0, 0), r2(0, 100), r3(20, 0);
    EXPECT_EQ(f.SnapToExtensionLines(&r1, &r2, &r3, 1, 5.0, 1), 0);
    EXPECT_DOUBLE_EQ(r3.x, 20.0);
}

TEST_F(CommandSelection, VirtualIntersectionFollowsTheFitSetting)
{
    SelectionPage p(1);
    CSelectingCommand f;
    f.SetView(&p.View());
    f.SetDataContainer(p.page);
    CLine* line = p.AddSegment(CDoublePoint(50, -10), CDoublePoint(50, 10));
    f.m_pickRect = CDoubleRect(45, -5, 55, 5);
    CDoublePoint ref(0, 0);

    TheProgramSettings().detect.fit = 0;
    CDoublePoint point(48, 3);
    EXPECT_EQ(f.SnapToVirtualIntersection(&ref, 0.0, &point), 0);
    EXPECT_EQ(point, CDoublePoint(48, 3));
    EXPECT_EQ(p.View().CountMessage(VM_FLASH_ENTITY), 0);

    TheProgramSettings().detect.fit = 1;
    EXPECT_EQ(f.SnapToVirtualIntersection(&ref, 0.0, &point), 1);
    EXPECT_NEAR(point.x, 50.0, 1e-9);
    EXPECT_NEAR(point.y, 0.0, 1e-9);
    EXPECT_EQ(p.View().Count(VM_FLASH_ENTITY, reinterpret_cast<WPARAM>(line)), 1);
    EXPECT_EQ(p.View().Count(VM_INFO_TEXT, 24134), 1);

    // Nothing in the pick rectangle: nothing found, the point stays.
    f.m_pickRect = CDoubleRect(200, 200, 210, 210);
    CDoublePoint far(205, 205);
    EXPECT_EQ(f.SnapToVirtualIntersection(&ref, 0.0, &far), 0);
    EXPECT_EQ(far, CDoublePoint(205, 205));
}

TEST_F(CommandSelection, PickedLinesGiveTheirSegmentAndAngle)
{
    SelectionPage p(1);
    CSelectingCommand f;
    f.SetView(&p.View());
    f.SetDataContainer(p.page);
    p.AddSegment(CDoublePoint(0, 0), CDoublePoint(100, 100));
    f.m_pickRect = CDoubleRect(45, 45, 55, 55);

    double angle = -1.0;
    ASSERT_EQ(f.PickLineAngle(0, angle), 1);
    // From the end point towards the start point.
    EXPECT_NEAR(angle, 5.0 * M_PI / 4.0, 1e-9);
    CDoubleLine line;
    ASSERT_EQ(f.PickNearestLine(0, line), 1);
    EXPECT_EQ(line.m_ptStart, CDoublePoint(0, 0));
    EXPECT_EQ(line.m_ptEnd, CDoublePoint(100, 100));
    EXPECT_GE(p.View().CountMessage(VM_FLASH_ENTITY), 1);

    // An auxiliary line: its own angle, a segment of 100 from its base point.
    auto* aux = new CAssistLine;
    aux->m_Point = CDoublePoint(500, 500);
    aux->m_dAngle = M_PI / 2.0;
    p.page->m_pList->AddTail(aux);
    f.m_pickRect = CDoubleRect(495, 520, 505, 530);
    ASSERT_EQ(f.PickLineAngle(0, angle), 1);
    EXPECT_NEAR(angle, M_PI / 2.0, 1e-12);
    ASSERT_EQ(f.PickNearestLine(0, line), 1);
    EXPECT_NEAR(line.m_ptEnd.y, 600.0, 1e-9);

    // A polyline: the segment under the pick, the first one included (its index is 0).
    auto* pl = new CPlLine;
    const CDoublePoint corners[] = {CDoublePoint(900, 0), CDoublePoint(900, 100)};
    pl->SetPoints(CDoublePoint(800, 0), corners, 2);
    p.page->m_pList->AddTail(pl);
    f.m_pickRect = CDoubleRect(845, -5, 855, 5);
    ASSERT_EQ(f.PickNearestLine(0, line), 1);
    EXPECT_EQ(line.m_ptStart, CDoublePoint(800, 0));
    EXPECT_EQ(line.m_ptEnd, CDoublePoint(900, 0));
    f.m_pickRect = CDoubleRect(895, 45, 905, 55);
    ASSERT_EQ(f.PickNearestLine(0, line), 1);
    EXPECT_EQ(line.m_ptStart, CDoublePoint(900, 0));
    EXPECT_EQ(line.m_ptEnd, CDoublePoint(900, 100));

    // Nothing there: 0 and the outputs stay.
    f.m_pickRect = CDoubleRect(-500, -500, -490, -490);
    angle = 7.0;
    EXPECT_EQ(f.PickLineAngle(0, angle), 0);
    EXPECT_EQ(angle, 7.0);
}

TEST_F(CommandSelection, ALineWithoutItsMovePenIsNotPicked)
{
    SelectionPage p(1);
    CSelectingCommand f;
    f.SetView(&p.View());
    f.SetDataContainer(p.page);
    // A line first in the list has no start entity before it.
    p.page->m_pList->AddTail(new CLine(CDoublePoint(100, 100)));
    f.m_pickRect = CDoubleRect(-1000, -1000, 1000, 1000);
    double angle = 3.0;
    EXPECT_EQ(f.PickLineAngle(0, angle), 0);
    EXPECT_EQ(angle, 3.0);
}

} // namespace
