#include "render/tests/SearchFixture.h"

#include "document/PageBounds.h"
#include "outside/entcore/OR.h"
#include "outside/entcore/PlLine.h"

#include <cmath>
#include <cstdlib>

namespace {
constexpr unsigned kAllKinds = 0x700f7fffu;

class EntitySearchTest : public SearchPage {};

TEST_F(EntitySearchTest, CollectInRectFlagsChooseTheCandidates)
{
    // A line wholly inside the box, one crossing its border, a grouped line
    // inside, and texts with and without the "!SC" form.
    CLine* inside = Line(-2, 0, 2, 0);
    CLine* crossing = Line(-20, 1, 20, 1);
    CLine* grouped = Line(-1, -1, 1, -1);  // grouped only where a row says so
    CText* sc = Text(-3, -3, L"!SC ABC", 2);
    CText* scEmpty = Text(-3, -4, L"!SC ", 2);
    CText* plain = Text(-3, 3, L"PLAIN", 2);

    struct Row {
        const char* what;
        int enclosed, skipGrouped, scOnly;
        bool groupIt;
        std::vector<CEntity*> want;
    };
    const Row rows[] = {
        {"all", 0, 0, 0, false, {inside, crossing, grouped, sc, scEmpty, plain}},
        {"enclosed only", 1, 0, 0, false, {inside, grouped, sc, scEmpty, plain}},
        {"skip grouped", 0, 1, 0, true, {inside, crossing, sc, scEmpty, plain}},
        {"SC texts only", 0, 0, 1, false, {sc}},
    };
    for (const Row& row : rows) {
        grouped->m_nGroup = row.groupIt ? 1 : 0;
        page.SetModified(TRUE);  // as the step that regroups it
        CEntitySearch search(&page);
        CDoubleRect box = Box(0, 0, 10);
        EXPECT_EQ(Take(search.CollectInRect(box, kAllKinds, row.enclosed, 0, 0, row.skipGrouped, row.scOnly, 0, 1, 0)),
                  row.want)
            << row.what;
    }
    // The kind filter: circles only finds nothing here.
    CEntitySearch search(&page);
    CDoubleRect box = Box(0, 0, 10);
    EXPECT_EQ(search.CollectInRect(box, 0x2, 0, 0, 0, 0, 0, 0, 1, 0), nullptr);
}

TEST_F(EntitySearchTest, LayersHiddenAndLockedAndTheLockedHitFlag)
{
    CLine* hidden = Line(-2, 0, 2, 0, 3);
    CLine* locked = Line(-2, 1, 2, 1, 4);
    CLine* free = Line(-2, 2, 2, 2, 5);
    Hide(3);
    Lock(4);
    {
        CEntitySearch search(&page);
        CDoubleRect box = Box(0, 0, 10);
        EXPECT_EQ(Take(search.CollectInRect(box, kAllKinds, 0, 0, 0, 0, 0, 0, 1, 0)), std::vector<CEntity*>{free});
        EXPECT_EQ(search.m_bLockedHit, 1);
        // A later search clears the flag first.
        CDoubleRect far = Box(500, 500, 1);
        EXPECT_EQ(search.CollectInRect(far, kAllKinds, 0, 0, 0, 0, 0, 0, 1, 0), nullptr);
        EXPECT_EQ(search.m_bLockedHit, 0);
    }
    {
        CEntitySearch search(&page);
        search.m_bIgnoreLocks = 1;
        CDoubleRect box = Box(0, 1, 0.5);
        EXPECT_EQ(search.FindNearest(box, kAllKinds, 0, 0, 0, 0), locked);
        EXPECT_EQ(search.m_bLockedHit, 0);
    }
    {
        CEntitySearch search(&page);
        CDoubleRect box = Box(0, 1, 0.5);
        EXPECT_EQ(search.FindNearest(box, kAllKinds, 0, 0, 0, 0), nullptr);
        EXPECT_EQ(search.m_bLockedHit, 1);
    }
    (void)hidden;
    // Layer numbers from 256 up are never shown, whatever the page says.
    CEntitySearch search(&page);
    struct LayerRow {
        int layer;
        int shown;
    } layerRows[] = {{0, 1}, {3, 0}, {255, 1}, {256, 0}, {1000, 0}, {-1, 0}};
    for (const LayerRow& r : layerRows)
        EXPECT_EQ(search.IsLayerShown(r.layer), r.shown) << r.layer;
}

TEST_F(EntitySearchTest, FindNearestTieLetsARealEntityWinOverAConstructionEntity)
{
    // Every candidate passes through the box centre: all at distance 0. Each
    // row builds the page and answers the expected winner.
    auto assistThenLine = [this]() {
        Assist(0, 0, 0.0);
        return static_cast<CEntity*>(Line(0, -5, 0, 5));
    };
    auto lineThenAssist = [this]() {
        CEntity* line = Line(0, -5, 0, 5);
        Assist(0, 0, 0.0);
        return line;
    };
    auto imaginaryThenReal = [this]() {
        CLine* aux = Line(-5, 0, 5, 0);
        aux->m_nAux = 1;
        return static_cast<CEntity*>(Line(0, -5, 0, 5));
    };
    auto realThenReal = [this]() {
        CEntity* first = Line(-5, 0, 5, 0);
        Line(0, -5, 0, 5);
        return first;
    };
    const std::pair<const char*, std::function<CEntity*()>> rows[] = {
        {"assist line first, line later", assistThenLine},
        {"line first, assist line later", lineThenAssist},
        {"imaginary line first, real line later", imaginaryThenReal},
        {"two real lines: the first stays", realThenReal},
    };
    for (const auto& [what, build] : rows) {
        page.DeleteEntities();
        CEntity* want = build();
        CEntitySearch search(&page);
        CDoubleRect box = Box(0, 0, 2);
        EXPECT_EQ(search.FindNearest(box, kAllKinds, 0, 0, 0, 0), want) << what;
    }
}

TEST_F(EntitySearchTest, SymbolsArePointsOrElementSets)
{
    SquareSymbol(1, 10);
    // Placed at (100, 0) with scale 1: the square's edge x = 110.
    CSymbol* placed = Symbol(100, 0, 1);
    CSymbol* missing = Symbol(300, 0, 2);  // not in the cache
    const unsigned symbolsOnly = 0x40000000u;

    struct Row {
        const char* what;
        CDoubleRect box;
        int into, enclosed;
        std::vector<CEntity*> want;
        double dist;  // of the found symbol
    };
    const Row rows[] = {
        {"edge hit, looked into", Box(111, 3, 1.5), 1, 0, {placed}, 1.0},
        {"edge hit, seen as a point", Box(111, 3, 1.5), 0, 0, {}, 0},
        {"origin in the box wins the distance", CDoubleRect(95, -1, 112, 1), 1, 0, {placed}, 3.5},
        {"enclosed, an element crosses the border", CDoubleRect(95, -1, 112, 1), 1, 1, {}, 0},
        {"enclosed, whole square inside", Box(100, 0, 20), 1, 1, {placed}, 0},
        {"not cached: only the origin", Box(310, 0, 1), 1, 0, {}, 0},
        {"not cached, origin in the box", Box(301, 0, 2), 1, 0, {missing}, 1.0},
    };
    for (const Row& row : rows) {
        CEntitySearch search(&page);
        CDoubleRect box = row.box;
        const std::vector<CEntity*> got =
            Take(search.CollectInRect(box, symbolsOnly, row.enclosed, 0, 0, 0, 0, 0, row.into, 0));
        EXPECT_EQ(got, row.want) << row.what;
        if (got.size() == 1 && row.dist != 0) {
            EXPECT_NEAR(got[0]->m_dHitDist, row.dist, 1e-9) << row.what;
        }
    }
    // The origin case also gives the origin as near point.
    CEntitySearch search(&page);
    CDoubleRect box(95, -1, 112, 1);
    Take(search.CollectInRect(box, symbolsOnly, 0, 0, 0, 0, 0, 0, 1, 0));
    EXPECT_EQ(placed->m_ptNear, CDoublePoint(100, 0));
    EXPECT_EQ(CEntity::IsCanSeeParamSet(), FALSE);
}

TEST_F(EntitySearchTest, SymbolTextIsSeenWithItsAttributeValueAndRestored)
{
    FakeSymbolServices::Entry& def = symbols.Add(L"LIB", 5);
    auto* code = new CText;
    code->m_Text = L"*DN";
    code->m_dHeight = 10;
    code->m_nPosiH = 1;
    code->m_nPosiV = 2;
    def.list->AddTail(code);
    CSymbol* s = Symbol(0, 0, 5);
    s->m_AttList.AddTail(new CSymAttText(L"*DN", L"LONG-DEVICE-NAME-0123456789"));

    // Where the value reaches but the code does not.
    CText probe(*code);
    CDoubleRect codeArea = probe.GetArea();
    codeArea.NormalizeRect();
    const double codeRight = codeArea.x2;
    probe.m_Text = L"LONG-DEVICE-NAME-0123456789";
    CDoubleRect valueArea = probe.GetArea();
    valueArea.NormalizeRect();
    ASSERT_GT(valueArea.x2, codeRight + 10);
    const double x = (codeRight + valueArea.x2) / 2;

    CEntitySearch search(&page);
    CDoubleRect box(x - 1, valueArea.y1 + 1, x + 1, valueArea.y2 - 1);
    EXPECT_EQ(Take(search.CollectInRect(box, 0x40000000u, 0, 0, 0, 0, 0, 0, 1, 0)), std::vector<CEntity*>{s});
    EXPECT_EQ(CString(code->m_Text), CString(L"*DN"));

    // A special mark text without an attribute is blanked, so not seen.
    code->m_Text = L"%%MARK-MARK-MARK-MARK-MARK";
    CDoubleRect box2 = box;
    EXPECT_EQ(search.CollectInRect(box2, 0x40000000u, 0, 0, 0, 0, 0, 0, 1, 0), nullptr);
    EXPECT_EQ(CString(code->m_Text), CString(L"%%MARK-MARK-MARK-MARK-MARK"));
}

TEST_F(EntitySearchTest, MsMnFilterAndLockedSymbols)
{
    SquareSymbol(1, 10);
    CSymbol* with = Symbol(0, 0, 1);
    with->m_AttList.AddTail(new CSymAttText(L"*MN", L"M1"));
    CSymbol* empty = Symbol(5, 0, 1);
    empty->m_AttList.AddTail(new CSymAttText(L"*MS", L""));
    CSymbol* locked = Symbol(3, 0, 1);
    locked->m_nLayer = 9;
    locked->m_AttList.AddTail(new CSymAttText(L"*MS", L"X"));
    Lock(9);
    CEntitySearch search(&page);
    CDoubleRect box = Box(2, 0, 5);
    EXPECT_EQ(Take(search.CollectInRect(box, 0x40000000u, 0, 0, 0, 0, 0, 1, 1, 0)), std::vector<CEntity*>{with});
    EXPECT_EQ(search.m_bLockedHit, 1);
    CDoubleRect box2 = box;
    EXPECT_EQ(Take(search.CollectInRect(box2, 0x40000000u, 0, 0, 0, 0, 0, 0, 1, 0)),
              (std::vector<CEntity*>{with, empty}));
}

TEST_F(EntitySearchTest, GroupsWithALockedMember)
{
    CLine* a = Line(-2, 0, 2, 0);
    CLine* b = Line(-2, 1, 2, 1, 6);
    CEntity* penA = page.m_pList->GetHead();
    Group({penA, a, page.GetPrevEntity(b), b});
    CLine* single = Line(-2, 3, 2, 3);
    CLine* lockedSingle = Line(-2, 4, 2, 4, 6);
    Lock(6);

    {
        CEntitySearch search(&page);
        CDoubleRect box = Box(0, 0, 0.5);
        EXPECT_EQ(search.FindGroupAt(box, kAllKinds), nullptr);
        EXPECT_EQ(search.m_bLockedHit, 1);
    }
    {
        // The group-lock flag refuses the whole group.
        CEntitySearch search(&page);
        CDoubleRect box = Box(0, 2, 5);
        EXPECT_EQ(Take(search.CollectInRect(box, kAllKinds, 0, 0, 0, 0, 0, 0, 1, 1)), std::vector<CEntity*>{single});
        EXPECT_EQ(search.m_bLockedHit, 1);
    }
    {
        CEntitySearch search(&page);
        EXPECT_EQ(Take(search.CollectAll()), (std::vector<CEntity*>{single}));
        EXPECT_EQ(search.m_bLockedHit, 1);
    }
    (void)lockedSingle;
    // Unlocked, the group comes whole without its move pens.
    page.m_PageInfo.m_dwLayerLock[0] = 0;
    CEntitySearch search(&page);
    CDoubleRect box = Box(0, 1, 0.2);
    EXPECT_EQ(Take(search.FindGroupAt(box, kAllKinds)), (std::vector<CEntity*>{a, b}));
    EXPECT_EQ(Take(search.CollectAll()), (std::vector<CEntity*>{a, b, single, lockedSingle}));
}

TEST_F(EntitySearchTest, ExpandGroupsPutsSinglesFirstAndEachGroupOnce)
{
    CLine* a = Line(0, 0, 1, 0);
    CLine* b = LineTo(2, 0);
    CLine* c = LineTo(3, 0);
    Group({page.m_pList->GetHead(), a, b, c});
    CCircle* single = Circle(10, 10, 1);
    // A member whose group has no head before it.
    auto* orphan = new CCircle;
    orphan->m_nGroup = 2;
    orphan->m_Pos = page.m_pList->AddHead(orphan);

    CEntitySearch search(&page);
    EXPECT_EQ(search.ExpandGroups(nullptr), nullptr);
    CEntityList empty;
    EXPECT_EQ(search.ExpandGroups(&empty), nullptr);

    CEntityList list;
    list.AddTail(c);
    list.AddTail(single);
    list.AddTail(a);
    list.AddTail(orphan);
    EXPECT_EQ(search.ExpandGroups(&list), &list);
    EXPECT_EQ(Items(&list), (std::vector<CEntity*>{single, a, b, c, orphan}));
    list.RemoveAll();

    // Hits in an array come back in a new list in the same order.
    EXPECT_EQ(search.ExpandGroups(std::vector<CEntity*>{}), nullptr);
    EXPECT_EQ(Take(search.ExpandGroups(std::vector<CEntity*>{c, single, a, orphan})),
              (std::vector<CEntity*>{single, a, b, c, orphan}));
}

// An area search tests the entities across its box's border from their
// points where it can (lines, level and frame texts, polylines, plain
// circles) and builds the shape of the rest; the answers are those of the
// plain walk over the list, which builds every shape (a search refusing
// locked groups walks so), also where a box touches an entity exactly, lies
// inside a circle or a text, and after the entities changed kind of shape.
TEST_F(EntitySearchTest, AreaSearchAcrossTheBorderAnswersAsEveryShape)
{
    Line(0, 0, 40, 0);
    LineTo(40, 30);
    LineTo(0, 0);
    CText* level = Text(60, 0, L"LEVEL", 10);
    CText* turned = Text(60, 30, L"TURNED", 10);
    turned->m_dAngle = 30;
    CText* frame = Text(120, 0, L"FRAME", 5);
    frame->m_nAreaKind = 1;
    frame->m_rcArea = CDoubleRect(140, 30, 120, 0);  // given upside down
    Text(120, 50, L"", 5);
    auto* poly = Add(new CPlLine);
    const CDoublePoint bends[] = {{20, 70}, {40, 50}, {60, 80}};
    poly->SetPoints(CDoublePoint(0, 50), bends, 3);
    auto* dot = Add(new CPlLine);
    dot->SetPoints(CDoublePoint(80, 60), nullptr, 0);
    CCircle* plain = Circle(200, 0, 20);
    CCircle* paint = Circle(200, 60, 20);
    paint->m_bPaint = 1;
    CCircle* oval = Circle(260, 0, 20);
    oval->m_dRadius2 = 10;
    Arc(260, 60, 20, 0, 135);
    // Plain circles large and far out, and small.
    Circle(1e5, -2e4, 3e3);
    Circle(300.5, 0.25, 1e-3);

    // Boxes on every rectangle's edges and across them, exactly touching,
    // a hair apart, a few places of the last digit in and out, inside
    // circles and texts, each also given the other way round, and the whole
    // page.
    std::vector<CDoubleRect> boxes;
    const std::shared_ptr<const CPageBounds> kept = CPageBounds::For(page);
    ASSERT_NE(kept, nullptr);
    for (const CDoubleRect& r : kept->rects) {
        if (r.x1 < -1e9)
            continue;
        const double cx = (r.x1 + r.x2) / 2, cy = (r.y1 + r.y2) / 2, w = r.x2 - r.x1, h = r.y2 - r.y1;
        for (double hair : {0.0, 1e-9, -1e-9, 0.5})
            for (double edge : {r.x1 - hair, r.x2 + hair}) {
                boxes.emplace_back(edge - 50, cy - 3, edge, cy + 3);
                boxes.emplace_back(edge, cy - 3, edge + 50, cy + 3);
            }
        for (double hair : {0.0, 1e-9, -1e-9})
            for (double edge : {r.y1 - hair, r.y2 + hair}) {
                boxes.emplace_back(cx - 3, edge - 50, cx + 3, edge);
                boxes.emplace_back(cx - 3, edge, cx + 3, edge + 50);
            }
        auto step = [](double v, int ulps) {
            for (int i = 0; i < std::abs(ulps); ++i)
                v = std::nextafter(v, ulps > 0 ? HUGE_VAL : -HUGE_VAL);
            return v;
        };
        for (int ulps : {1, -1, 3, -3}) {
            for (double edge : {step(r.x1, ulps), step(r.x2, ulps)}) {
                boxes.emplace_back(edge - w, cy - h / 4, edge, cy + h / 4);
                boxes.emplace_back(edge, cy - h / 4, edge + w, cy + h / 4);
            }
            for (double edge : {step(r.y1, ulps), step(r.y2, ulps)}) {
                boxes.emplace_back(cx - w / 4, edge - h, cx + w / 4, edge);
                boxes.emplace_back(cx - w / 4, edge, cx + w / 4, edge + h);
            }
        }
        boxes.emplace_back(cx - w / 8, cy - h / 8, cx + w / 8, cy + h / 8);
        boxes.emplace_back(r.x1 - 1, r.y1 - 1, cx, cy);
        boxes.emplace_back(cx, cy, r.x2 + 1, r.y2 + 1);
    }
    boxes.emplace_back(-10, -10, 400, 400);
    const size_t given = boxes.size();
    for (size_t i = 0; i < given; ++i)
        boxes.emplace_back(boxes[i].x2, boxes[i].y2, boxes[i].x1, boxes[i].y1);

    auto compare = [&](const char* when) {
        const unsigned long long missesBefore = CEntitySearch::ShortTestMisses();
        int found = 0;
        for (const CDoubleRect& b : boxes)
            for (int enclosed : {0, 1})
                for (int mode : {0, 1}) {
                    CDoubleRect box = b;
                    CEntitySearch search(&page);
                    std::vector<CEntity*> got;
                    search.GatherInRect(got, box, kAllKinds, enclosed, mode, 0, 0, 0, 0, 0);
                    std::vector<CEntity*> walked;
                    search.GatherInRect(walked, box, kAllKinds, enclosed, mode, 0, 0, 0, 0, 1);
                    EXPECT_EQ(got, walked) << when << ": box " << b.x1 << ", " << b.y1 << " - " << b.x2 << ", "
                                           << b.y2 << ", enclosed " << enclosed << ", mode " << mode;
                    EXPECT_EQ(Take(search.CollectInRect(box, kAllKinds, enclosed, 0, mode, 0, 0, 0, 0, 0)), got);
                    found += static_cast<int>(got.size());
                }
        EXPECT_GT(found, 0) << when;
        EXPECT_EQ(CEntitySearch::ShortTestMisses(), missesBefore) << when;
    };
    compare("as made");
    // The texts level and turned the other way, the circles changed kind.
    level->m_dAngle = 45;
    turned->m_dAngle = 0;
    paint->m_bPaint = 0;
    plain->m_bPaint = 1;
    oval->m_dRadius2 = 0;
    page.SetModified(TRUE);
    compare("changed");
}

TEST_F(EntitySearchTest, FindSymbolsAtAndFindCircuitEnd)
{
    CSymbol* s1 = Symbol(10, 10);
    CSymbol* grouped = Symbol(10, 10);
    grouped->m_nGroup = 1;
    Symbol(10.001, 10);
    CSymbol* s2 = Symbol(10, 10 + 1e-11);
    CEntitySearch search(&page);
    CDoublePoint at(10, 10);
    EXPECT_EQ(Take(search.FindSymbolsAt(at)), (std::vector<CEntity*>{s1, s2}));
    CDoublePoint none(0, 0);
    EXPECT_EQ(search.FindSymbolsAt(none), nullptr);

    page.DeleteEntities();
    auto* wire = Add(new CElecLine);
    wire->m_ptStart = CDoublePoint(0, 100);
    wire->m_ptEnd = CDoublePoint(50, 100);
    auto* branch = Add(new COR);
    branch->m_nCount = 3;
    branch->m_Points[0] = CDoublePoint(200, 100);
    branch->m_Points[1] = CDoublePoint(200, 50);
    branch->m_Points[2] = CDoublePoint(250, 50);

    struct Row {
        CDoubleRect box;
        CEntity* want;
        int index;
    };
    const Row rows[] = {
        {Box(1, 100, 3), wire, 0},
        {Box(49, 101, 3), wire, 1},
        {Box(249, 50, 3), branch, 2},
        {Box(200, 51, 3), branch, 1},
    };
    for (const Row& row : rows) {
        CEntitySearch s(&page);
        CDoubleRect box = row.box;
        int index = -1;
        EXPECT_EQ(s.FindCircuitEnd(box, &index), row.want);
        EXPECT_EQ(index, row.index);
    }
    CEntitySearch s(&page);
    CDoubleRect middle = Box(25, 100, 2);  // on the wire, far from its ends
    int index = 42;
    EXPECT_EQ(s.FindCircuitEnd(middle, &index), nullptr);
    EXPECT_EQ(index, 42);
}

TEST_F(EntitySearchTest, AButtonOrEscapeEndsTheWalkOnceSomethingWasFound)
{
    for (int i = 0; i < 6; ++i)
        Line(-2, i * 0.1, 2, i * 0.1);
    for (int vk : {VK_LBUTTON, VK_RBUTTON, VK_ESCAPE}) {
        TestSearchKeys keys;
        keys.held.insert(vk);
        CEntitySearch search(&page);
        CDoubleRect box = Box(0, 0, 5);
        EXPECT_EQ(search.CollectInRect(box, kAllKinds, 0, 0, 0, 0, 0, 0, 1, 0), nullptr) << vk;
        EXPECT_GT(keys.polls, 0);
    }
    // Held from the start, a box with one hit at the end still finds it.
    page.DeleteEntities();
    Circle(500, 500, 50);
    CLine* last = Line(-2, 0, 2, 0);
    TestSearchKeys keys;
    keys.held.insert(VK_ESCAPE);
    CEntitySearch search(&page);
    CDoubleRect box = Box(0, 0, 5);
    EXPECT_EQ(Take(search.CollectInRect(box, kAllKinds, 0, 0, 0, 0, 0, 0, 1, 0)), std::vector<CEntity*>{last});
}

TEST_F(EntitySearchTest, GetClosedAreaFindsTheOutlineAroundThePoint)
{
    Line(0, 0, 100, 0);
    LineTo(100, 100);
    LineTo(0, 100);
    LineTo(0, 0);
    CEntitySearch search(&page);
    CDoublePoint inside(50, 50);
    const std::vector<CDoublePoint> outline = TakePoints(search.GetClosedArea(inside));
    ASSERT_GE(outline.size(), 4u);
    for (const CDoublePoint& p : outline)
        EXPECT_TRUE((p.x == 0 || p.x == 100) && (p.y == 0 || p.y == 100));
    CDoublePoint outside(150, 50);
    EXPECT_EQ(search.GetClosedArea(outside), nullptr);
}

TEST_F(EntitySearchTest, TheOptionHidesConstructionEntitiesUnlessTheyAreShown)
{
    CLine* aux = Line(-2, 0, 2, 0);
    aux->m_nAux = 1;
    CAssistLine* assist = Assist(0, 1, 0.0);
    CLine* real = Line(-2, 2, 2, 2);
    struct Row {
        int option, showAssist;
        std::vector<CEntity*> want;
    } rows[] = {{0, 0, {aux, assist, real}}, {1, 0, {real}}, {1, 1, {aux, assist, real}}};
    for (const Row& row : rows) {
        TheProgramSettings().config.dispFormatAssistdata = row.showAssist;
        CEntitySearch search(&page, nullptr, nullptr, nullptr, row.option);
        CDoubleRect box = Box(0, 0, 5);
        EXPECT_EQ(Take(search.CollectInRect(box, kAllKinds, 0, 0, 0, 0, 0, 0, 1, 0)), row.want)
            << row.option << row.showAssist;
    }
    // The page keeps each entity's construction flag with its rectangle: a
    // line made real by an assignment (as its property dialog does) is found.
    CLine madeReal(*aux);
    madeReal.m_nAux = 0;
    *aux = madeReal;
    TheProgramSettings().config.dispFormatAssistdata = 0;
    CEntitySearch search(&page, nullptr, nullptr, nullptr, 1);
    CDoubleRect box = Box(0, 0, 5);
    EXPECT_EQ(Take(search.CollectInRect(box, kAllKinds, 0, 0, 0, 0, 0, 0, 1, 0)), (std::vector<CEntity*>{aux, real}));
}

// The search passes by entities whose kept rectangle misses the box, and a
// text keeps its line measures: both must follow members written directly,
// as commands do before they end their step (the page marked modified), and
// undo, or an entity would hide from the pick.
TEST_F(EntitySearchTest, ChangedEntitiesArePickedWhereTheyAreNow)
{
    CMovePen* pen = nullptr;
    CLine* line = Line(0, 0, 10, 0);
    for (POSITION pos = page.m_pList->GetHeadPosition(); pos;)
        if (auto* p = dynamic_cast<CMovePen*>(page.m_pList->GetNext(pos)))
            pen = p;
    CCircle* circle = Circle(100, 0, 5);
    CArc* arc = Arc(200, 0, 5, 0, 90);
    CText* text = Text(300, 0, L"AB", 10);
    ASSERT_NE(pen, nullptr);
    const CText longer = [&] {
        CText t(*text);
        t.m_Text = L"ABCDEFGHIJKLMNOPQRSTUVWXYZABCD";
        return t;
    }();

    struct Row {
        const char* what;
        CEntity* entity;
        CDoublePoint before, after;   // a point on it before and after the change
        std::function<void()> change, undo;
    };
    const CDoublePoint penWas = pen->m_Point;
    const CText textWas = *text;
    const Row rows[] = {
        {"line's start moved", line, {5, 0}, {5, 25}, [&] { pen->m_Point = CDoublePoint(0, 50); },
         [&] { pen->m_Point = penWas; }},
        {"circle grown", circle, {105, 0}, {130, 0}, [&] { circle->m_dRadius = 30; }, [&] { circle->m_dRadius = 5; }},
        {"arc moved", arc, {205, 0}, {205, 40}, [&] { arc->m_ptCenter = CDoublePoint(200, 40); },
         [&] { arc->m_ptCenter = CDoublePoint(200, 0); }},
        {"text made longer", text, {305, 5}, {370, 5}, [&] { text->m_Text = longer.m_Text; },
         [&] { *text = textWas; }},
        {"text assigned a longer one", text, {305, 5}, {370, 5}, [&] { *text = longer; },
         [&] { *text = textWas; }},
        {"text turned", text, {305, 5}, {295, -5}, [&] { text->m_dAngle = 180; }, [&] { text->m_dAngle = 0; }},
    };
    auto picked = [&](const CDoublePoint& at) {
        CEntitySearch search(&page);
        CDoubleRect box = Box(at.x, at.y, 1);
        return search.FindNearest(box, kAllKinds, 0, 0, 0, 0);
    };
    const unsigned long long staleBefore = CPageBounds::StaleCount();
    for (const Row& row : rows) {
        ASSERT_EQ(picked(row.before), row.entity) << row.what;
        EXPECT_NE(picked(row.after), row.entity) << row.what;
        row.change();
        page.SetModified(TRUE);
        EXPECT_EQ(picked(row.after), row.entity) << row.what << ": changed";
        row.undo();
        page.UpdateModified();
        EXPECT_EQ(picked(row.before), row.entity) << row.what << ": undone";
        EXPECT_NE(picked(row.after), row.entity) << row.what << ": undone";
    }
    EXPECT_EQ(CPageBounds::StaleCount(), staleBefore);
}

// The page's kept rectangles serve while nothing changed and are made anew
// after any insert, removal or replacement in the list, a list put in its
// place, or an entity changed by assignment or Processing.
TEST_F(EntitySearchTest, KeptRectanglesFollowTheListAndEveryChangeStep)
{
    CLine* line = Line(0, 0, 10, 0);
    CCircle* circle = Circle(100, 0, 5);
    auto picked = [&](double x, double y) {
        CEntitySearch search(&page);
        CDoubleRect box = Box(x, y, 1);
        return search.FindNearest(box, kAllKinds, 0, 0, 0, 0);
    };
    ASSERT_EQ(picked(5, 0), line);
    const std::shared_ptr<const CPageBounds> kept = CPageBounds::For(page);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(CPageBounds::For(page), kept);
    const CDoubleRect keptCircle = kept->rects.back();
    EXPECT_DOUBLE_EQ(keptCircle.x1, 95);
    EXPECT_DOUBLE_EQ(keptCircle.x2, 105);

    // Assignment and Processing move the stamp.
    CCircle bigger(*circle);
    bigger.m_dRadius = 30;
    *circle = bigger;
    EXPECT_EQ(picked(130, 0), circle);
    circle->Processing(CDoublePoint(0, 100), CDoublePoint(0, 0));
    EXPECT_EQ(picked(130, 100), circle);
    EXPECT_NE(picked(130, 0), circle);

    // A text added, replaced in its place and taken out again.
    auto* text = new CText;
    text->m_ptOrigin = CDoublePoint(300, 0);
    text->m_Text = L"AB";
    text->m_dHeight = 10;
    const POSITION at = page.m_pList->AddTail(text);
    EXPECT_EQ(picked(303, 5), text);
    auto* other = new CText(*text);
    other->m_ptOrigin = CDoublePoint(300, 200);
    page.m_pList->SetAt(at, other);
    EXPECT_EQ(picked(303, 205), other);
    EXPECT_NE(picked(303, 5), text);
    page.m_pList->RemoveAt(at);
    EXPECT_EQ(picked(303, 205), nullptr);
    delete text;
    delete other;

    // A line whose start a paint set to a pen since freed: the pen before it
    // taken out of the list and deleted, another put there. The rectangles
    // and the search take the start from the list and never read the freed
    // pen (the address checker watches).
    CLine* far = Line(500, 0, 520, 0);
    POSITION penAt = far->m_Pos;
    page.m_pList->GetPrev(penAt);
    CEntity* oldPen = page.m_pList->GetAt(penAt);
    far->m_pStart = oldPen;
    EXPECT_EQ(picked(510, 0), far);
    page.m_pList->SetAt(penAt, new CMovePen(CDoublePoint(500, 100)));
    delete oldPen;
    EXPECT_EQ(picked(510, 50), far);
    EXPECT_NE(picked(510, 0), far);
    {
        CEntitySearch search(&page);
        CDoubleRect band = Box(510, 50, 60);
        CEntityList* inside = search.CollectInRect(band, kAllKinds, 1, 0, 0, 0, 0, 0, 1, 0);
        ASSERT_NE(inside, nullptr);
        EXPECT_NE(inside->Find(far), nullptr);
        inside->RemoveAll();
        delete inside;
    }
    far->m_pStart = nullptr;

    // Another list in the page's place, even one made where the old one stood.
    CEntityList* old = page.m_pList;
    page.m_pList = new CEntityList(10);
    EXPECT_EQ(picked(5, 0), nullptr);
    CEntityList* fresh = page.m_pList;
    page.m_pList = old;
    delete fresh;
    EXPECT_EQ(picked(5, 0), line);
}

TEST_F(EntitySearchTest, EmptyPageGivesNothing)
{
    CEntitySearch search(&page);
    CDoubleRect box = Box(0, 0, 5);
    EXPECT_EQ(search.CollectInRect(box, kAllKinds, 0, 0, 0, 0, 0, 0, 1, 0), nullptr);
    EXPECT_EQ(search.FindNearest(box, kAllKinds, 0, 0, 0, 0), nullptr);
    EXPECT_EQ(search.FindGroupAt(box, kAllKinds), nullptr);
    EXPECT_EQ(search.CollectAll(), nullptr);
    CDoublePoint p;
    EXPECT_EQ(search.SnapPoint(box, p, SNAP_EDGE | SNAP_CROSS, kAllKinds), 0);
    CDataContainer noList;
    CEntitySearch none(&noList);
    EXPECT_EQ(none.CollectAll(), nullptr);
}
} // namespace
