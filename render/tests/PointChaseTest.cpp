#include "render/tests/SearchFixture.h"

#include "outside/entcore/PlLine.h"
#include "platform/afx/FrameWnd.h"
#include "platform/afx/WinApp.h"
#include "platform/core/ResourceTable.h"
#include "platform/win/WinApi.h"
#include "render/PointChase.h"

namespace {
constexpr unsigned kChaseMask = 0x700f7fffu;

class PointChaseTest : public SearchPage {
public:
    PointChaseTest() { TheProgramSettings().detect.autochase = 1; }

    // The chain picked at the point.
    std::vector<CEntity*> PickAt(double x, double y)
    {
        CEntitySearch search(&page);
        CDoubleRect box = Box(x, y, 0.5);
        return Take(search.FindGroupAt(box, kChaseMask));
    }
};

TEST_F(PointChaseTest, AClosedOutlineComesWholeWithThePickedLineFirst)
{
    CLine* bottom = Line(0, 0, 100, 0);
    CLine* right = LineTo(100, 100);
    CLine* top = LineTo(0, 100);
    CLine* left = LineTo(0, 0);
    Circle(500, 500, 5);
    // The walk meets bottom before anything joins it: it joins on the second pass.
    EXPECT_EQ(PickAt(50, 100), (std::vector<CEntity*>{top, right, left, bottom}));

    // Automatic chasing off: the picked line alone.
    TheProgramSettings().detect.autochase = 0;
    EXPECT_EQ(PickAt(50, 100), std::vector<CEntity*>{top});
}

TEST_F(PointChaseTest, EndsJoinWithinOneHundredth)
{
    struct Row {
        double gap;
        bool joined;
    } rows[] = {{0.0, true}, {0.009, true}, {-0.009, true}, {0.011, false}, {-0.011, false}};
    for (const Row& row : rows) {
        page.DeleteEntities();
        CLine* a = Line(0, 0, 10, 0);
        CLine* b = Line(10 + row.gap, 0, 20, 5);
        CLine* c = Line(20, 5 + row.gap, 30, 5);  // joins b (and so a) through b's far end
        const std::vector<CEntity*> want =
            row.joined ? std::vector<CEntity*>{a, b, c} : std::vector<CEntity*>{a};
        EXPECT_EQ(PickAt(5, 0), want) << row.gap;
    }
}

TEST_F(PointChaseTest, OnlyFiguresWithTwoEndsTakePart)
{
    CLine* a = Line(0, 0, 10, 0);
    CArc* arc = Arc(10, 10, 10, -M_PI / 2, M_PI / 2);  // from (10, 0) to (20, 10)
    Text(20, 10, L"T", 5);                         // touches the arc's end
    Circle(30, 10, 10);                            // passes through it
    auto* curve = Add(new CPlLine);
    const CDoublePoint further[] = {CDoublePoint(25, 20), CDoublePoint(40, 20)};
    curve->SetPoints(CDoublePoint(20, 10), further, 2);
    const std::vector<CEntity*> got = PickAt(5, 0);
    EXPECT_EQ(got, (std::vector<CEntity*>{a, arc, curve}));

    // A picked circle has no two ends: it comes alone.
    page.DeleteEntities();
    CCircle* circle = Circle(0, 0, 10);
    Line(10, 0, 20, 0);
    EXPECT_EQ(PickAt(-10, 0), std::vector<CEntity*>{circle});
}

TEST_F(PointChaseTest, ATouchingGroupComesWholeWithoutItsMovePens)
{
    CLine* a = Line(0, 0, 10, 0);
    // A group of two runs; its first line touches a's end.
    CLine* g1 = Line(10, 0, 10, 10);
    CEntity* pen1 = page.GetPrevEntity(g1);
    CLine* g2 = Line(50, 50, 60, 50);
    CEntity* pen2 = page.GetPrevEntity(g2);
    CText* label = Text(55, 55, L"G", 5);
    Group({pen1, g1, pen2, g2, label});
    // An ungrouped line touching only g2's end is not reached through the
    // group: group records carry the ends of the member that touched.
    Line(60, 50, 70, 50);
    EXPECT_EQ(PickAt(5, 0), (std::vector<CEntity*>{a, g1, g2, label}));
}

TEST_F(PointChaseTest, ReleasingEscapeGivesThePickedEntityAlone)
{
    CLine* bottom = Line(0, 0, 100, 0);
    LineTo(100, 100);
    LineTo(0, 100);
    LineTo(0, 0);
    TestSearchKeys keys;
    // Escape goes down at the chase's third poll and up at its sixth.
    int escapePolls = 0;
    keys.onPoll = [&](int vk) {
        if (vk != VK_ESCAPE)
            return;
        ++escapePolls;
        if (escapePolls == 3)
            keys.held.insert(VK_ESCAPE);
        if (escapePolls == 6)
            keys.held.erase(VK_ESCAPE);
    };
    CEntitySearch search(&page);
    EXPECT_EQ(Take(search.ChaseConnected(bottom)), std::vector<CEntity*>{bottom});
    EXPECT_EQ(escapePolls, 6);

    // Held all through the chase and never released: the chase completes.
    keys.onPoll = nullptr;
    keys.held = {VK_ESCAPE};
    EXPECT_EQ(Take(search.ChaseConnected(bottom)).size(), 4u);
}

TEST_F(PointChaseTest, TheChaseTakesNoMessageOfTheThread)
{
    KvSetApplicationModule(L"KorvaneG");
    KvSetResourceLanguage(1033);
    CWinApp app;
    auto* frame = new CFrameWnd;
    ASSERT_TRUE(frame->Create(nullptr, L"main"));
    app.m_pMainWnd = frame;

    CLine* bottom = Line(0, 0, 100, 0);
    LineTo(100, 100);
    // A click and a key wait in the queue while the chase runs.
    ASSERT_TRUE(::PostMessage(frame->GetSafeHwnd(), WM_LBUTTONDOWN, MK_LBUTTON, 0));
    ASSERT_TRUE(::PostMessage(frame->GetSafeHwnd(), WM_KEYUP, VK_ESCAPE, 0));
    CEntitySearch search(&page);
    EXPECT_EQ(Take(search.ChaseConnected(bottom)).size(), 2u);
    EXPECT_EQ(frame->GetLastMessageText(), CString(L"It is tracking now... The stop is possible by the [ESC] key."));

    std::vector<UINT> waiting;
    MSG msg;
    while (::PeekMessage(&msg, frame->GetSafeHwnd(), 0, 0, PM_REMOVE))
        if (msg.message == WM_LBUTTONDOWN || msg.message == WM_KEYUP)
            waiting.push_back(msg.message);
    EXPECT_EQ(waiting, (std::vector<UINT>{WM_LBUTTONDOWN, WM_KEYUP}));
    frame->DestroyWindow();
    app.m_pMainWnd = nullptr;
    KvSetResourceLanguage(0);
    KvSetApplicationModule(nullptr);
}
} // namespace
