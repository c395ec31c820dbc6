// Connection points of placed symbols and the point questions of a page.

#include "common/SymConnect.h"
#include "document/LentraxDoc.h"
#include "document/SymbolDefinitions.h"
#include "document/WireSplit.h"
#include "document/tests/ViewFixture.h"
#include "outside/entcore/ContPoint.h"
#include "outside/entcore/Symbol.h"
#include "outside/entcore/Text.h"
#include "uitools/DoubleLine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

// A symbol library of the tests: definitions by number, all in one file.
class TestLibrary : public CSymbolDefinitionSource {
public:
    // Registered for the lifetime of the object, so a test creates its library before the document
    // asks for definitions.
    TestLibrary() { SetSymbolDefinitionSource(this); }
    ~TestLibrary() override
    {
        // The source is taken away before the definitions are deleted, so no lookup can reach a
        // list that is being emptied.
        SetSymbolDefinitionSource(nullptr);
        for (auto& d : m_defs) {
            while (!d->list.IsEmpty())
                delete d->list.RemoveHead();
        }
    }
    // Definitions are found by number alone; the file is just noted for the tests. The list
    // returned stays with the library, and origin is written only when the number is found.
    CEntityList* FindSymbolDefinition(const CString& file, WORD number, CDoublePoint& origin) override
    {
        m_lastFile = file;
        for (auto& d : m_defs) {
            if (d->number == number) {
                origin = d->origin;
                return &d->list;
            }
        }
        return nullptr;
    }
    // A definition with connection points at the given places.
    void Define(WORD number, std::vector<CDoublePoint> points, CDoublePoint origin = CDoublePoint(0, 0))
    {
        // The definitions are held by pointer, so the address of a list that was handed out stays
        // valid when the vector grows.
        m_defs.push_back(std::make_unique<Def>());
        Def& d = *m_defs.back();
        d.number = number;
        d.origin = origin;
        for (const CDoublePoint& p : points) {
            auto* c = new CContPoint;
            c->SetPoint(p);
            d.list.AddTail(c);
        }
        d.list.AddTail(new CText);  // not a connection point
    }
    struct Def {
        WORD number = 0;
        CDoublePoint origin;
        CEntityList list;
    };
    std::vector<std::unique_ptr<Def>> m_defs;
    CString m_lastFile;
};

// A scale of 0.1 stands for 1:1, so 0.2 doubles the definition. The caller owns the symbol until a
// list takes it.
CSymbol* Place(WORD number, CDoublePoint at, double angle = 0.0, double scale = 0.1)
{
    auto* s = new CSymbol;
    s->m_nSymNo = number;
    s->m_ptOrigin = at;
    s->m_dAngle = angle;
    s->m_dScale = scale;
    return s;
}

std::vector<CDoublePoint> Points(const CSymbol* s)
{
    std::vector<CDoublePoint> out;
    for (POSITION pos = s->m_ConnectList.GetHeadPosition(); pos;)
        out.push_back(static_cast<CSymConnect*>(s->m_ConnectList.GetNext(pos))->m_Point);
    return out;
}

// Turning goes through sines and cosines, so the results are compared with a small tolerance.
void ExpectNear(const CDoublePoint& a, const CDoublePoint& b)
{
    EXPECT_NEAR(a.x, b.x, 1e-6);
    EXPECT_NEAR(a.y, b.y, 1e-6);
}

struct DocFixture {
    CLentraxDoc doc;
    CDataContainer* page = nullptr;
    // Makes a document of the given kind with page 1 loaded and empty. No file is behind it, so
    // page 2 serves the tests as a page that is not loaded.
    DocFixture(int kind = 1)
    {
        doc.m_bAutoDelete = FALSE;
        doc.m_nDocKind = kind;
        auto* c = new CDataContainer;
        c->m_nPageNo = 1;
        c->m_pList = new CEntityList(10);
        c->m_PageInfo.m_strSymbolLibrary = L"MAIN";
        c->SaveLayerSets();
        page = doc.AddLoadedPage(c);
    }
    template <class T>
    T* Add(T* e)
    {
        // The entity keeps its own position in the page's list, which later calls and messages
        // refer to it by.
        e->m_Pos = page->m_pList->AddTail(e);
        return e;
    }
    // A symbol that already carries its points (no definition needed).
    CSymbol* RowSymbol(std::vector<double> xs, double y)
    {
        auto* s = new CSymbol;
        for (double x : xs)
            s->m_ConnectList.AddTail(new CSymConnect(CDoublePoint(x, y)));
        return Add(s);
    }
};

TEST(ConnectionPoints, PointsFollowThePlacement)
{
    TestLibrary lib;
    lib.Define(1, {CDoublePoint(10, 0)});
    lib.Define(2, {CDoublePoint(15, 0)}, CDoublePoint(5, 0));
    struct Case {
        WORD number;
        double angle, scale;
        CDoublePoint expected;
    };
    // Point (10, 0) placed at (100, 50) gives (110, 50). Turned by 90 degrees it becomes (0, 10),
    // so (100, 60), and at scale 0.2 (0, 20), so (100, 70). For definition 2 the origin comes off
    // first: 15 - 5 = 10.
    const Case cases[] = {
        {1, 0.0, 0.1, CDoublePoint(110, 50)},   // moved only
        {1, 90.0, 0.1, CDoublePoint(100, 60)},  // turned about the placement, 1:1
        {1, 90.0, 0.2, CDoublePoint(100, 70)},  // then scaled about it
        {2, 0.0, 0.1, CDoublePoint(110, 50)},   // the definition's own origin
    };
    for (const Case& k : cases) {
        DocFixture f;
        CSymbol* s = f.Add(Place(k.number, CDoublePoint(100, 50), k.angle, k.scale));
        ASSERT_TRUE(f.doc.ReconnectSymbols(f.page));
        const auto pts = Points(s);
        ASSERT_EQ(pts.size(), 1u);
        ExpectNear(pts[0], k.expected);
    }
    // The library name comes from the page info of the fixture.
    EXPECT_EQ(lib.m_lastFile, L"MAIN");
}

TEST(ConnectionPoints, SamePlaceIsMergedOnlyOnAPage)
{
    TestLibrary lib;
    // The first two points are 0.005 apart in x and in y, near enough to count as one place on a
    // page; the third is far from both.
    lib.Define(1, {CDoublePoint(10, 0), CDoublePoint(10.005, 0.005), CDoublePoint(30, 0)});
    DocFixture f;
    CSymbol* s = f.Add(Place(1, CDoublePoint(0, 0)));
    ASSERT_TRUE(f.doc.ReconnectSymbols(f.page));
    EXPECT_EQ(Points(s).size(), 2u);
    ASSERT_TRUE(f.doc.ReconnectSymbols(f.page));  // rebuilt, not added to
    EXPECT_EQ(Points(s).size(), 2u);

    CEntityList list;
    list.AddTail(Place(1, CDoublePoint(0, 0)));
    EXPECT_TRUE(f.doc.ReconnectListSymbols(&list, L"MAIN"));
    // Rebuilding the symbols of a bare list does not merge, so the three points stay. With the
    // symbol gone, the same call returns FALSE because there is nothing to rebuild.
    EXPECT_EQ(Points(static_cast<CSymbol*>(list.GetHead())).size(), 3u);
    delete list.RemoveHead();
    EXPECT_FALSE(f.doc.ReconnectListSymbols(&list, L"MAIN"));
}

TEST(ConnectionPoints, RebuildNeedsADrawingAndADefinition)
{
    TestLibrary lib;
    lib.Define(1, {CDoublePoint(10, 0)});
    {
        DocFixture f(3);  // a format
        CSymbol* s = f.Add(Place(1, CDoublePoint(0, 0)));
        EXPECT_FALSE(f.doc.ReconnectSymbols(f.page));
        EXPECT_FALSE(f.doc.ReconnectSymbol(f.page, s));
        EXPECT_TRUE(Points(s).empty());
    }
    DocFixture f;
    EXPECT_FALSE(f.doc.ReconnectSymbols(f.page));  // empty page
    CSymbol* unknown = f.Add(Place(9, CDoublePoint(0, 0)));
    // An old point is put in beforehand, to show that the rebuild clears the list before it looks
    // for the definition.
    unknown->m_ConnectList.AddTail(new CSymConnect(CDoublePoint(1, 1)));
    EXPECT_FALSE(f.doc.ReconnectSymbol(f.page, unknown));
    EXPECT_TRUE(Points(unknown).empty());  // old points are gone with the definition
    EXPECT_FALSE(f.doc.ReconnectSymbol(f.page, f.Add(new CText)));

    // An own definition needs no library.
    CSymbol* own = f.Add(Place(9, CDoublePoint(100, 0)));
    own->m_bOwn = 1;
    own->m_pOwnList = new CEntityList(10);
    auto* cp = new CContPoint;
    cp->SetPoint(CDoublePoint(3, 4));
    own->m_pOwnList->AddTail(cp);
    EXPECT_TRUE(f.doc.ReconnectSymbol(f.page, own));
    ASSERT_EQ(Points(own).size(), 1u);
    ExpectNear(Points(own)[0], CDoublePoint(103, 4));
}

TEST(ConnectionPoints, PointQuestions)
{
    DocFixture f;
    f.RowSymbol({40, 60}, 0);
    struct FlagCase {
        double x, y;
        WORD expected;
    };
    // The distance of 3.5 is included and must hold in both coordinates: 43.5 is still at the
    // point 40, 43.6 is not. The flag starts at 7, so an untouched flag differs from a cleared
    // one.
    const FlagCase flags[] = {{43.5, 3.5, 0}, {36.5, -3.5, 0}, {43.6, 0, 7}, {40, 3.6, 7}};
    for (const FlagCase& k : flags) {
        WORD flag = 7;
        f.doc.ClearFlagAtConnection(1, k.x, k.y, flag);
        EXPECT_EQ(flag, k.expected) << k.x << "," << k.y;
    }
    WORD flag = 7;
    f.doc.ClearFlagAtConnection(2, 40, 0, flag);  // not loaded
    EXPECT_EQ(flag, 7);
    f.doc.ClearFlagAtConnectionInList(f.page->m_pList, 60, 0, flag);
    EXPECT_EQ(flag, 0);

    // Inside means strictly between the symbol's points: 50 and 59.9 are, the ends 40 and 60 are
    // not. The row itself may be off by up to 3.5.
    EXPECT_TRUE(f.doc.IsInsideSymbolOnRow(1, 0, 50));
    EXPECT_TRUE(f.doc.IsInsideSymbolOnRow(1, 3.5, 59.9));
    EXPECT_FALSE(f.doc.IsInsideSymbolOnRow(1, 0, 40));
    EXPECT_FALSE(f.doc.IsInsideSymbolOnRow(1, 0, 60));
    EXPECT_FALSE(f.doc.IsInsideSymbolOnRow(1, 3.6, 50));
    EXPECT_FALSE(f.doc.IsInsideSymbolOnRow(2, 0, 50));
}

TEST(ConnectionPoints, FirstOnRowAndLastOnColumn)
{
    DocFixture f;
    f.RowSymbol({40, 60}, 0);
    // This symbol lies on row 1 and the pending point below on row -2. Both are within 3.5 of row
    // 0 and take part in its search.
    f.RowSymbol({80.123456, 90}, 1);
    f.doc.m_ConnectPoints.AddTail(new CSymConnect(CDoublePoint(20, -2)));
    double x = -1;
    EXPECT_TRUE(f.doc.FindFirstConnectionOnRow(1, 0, 0, 100, x));
    EXPECT_EQ(x, 20);  // pending points take part
    // Starting at 61 passes 20, 40 and 60, so the next point is at 80.123456.
    EXPECT_TRUE(f.doc.FindFirstConnectionOnRow(1, 0, 61, 100, x));
    EXPECT_DOUBLE_EQ(x, 80.12346);  // rounded at five decimals
    EXPECT_FALSE(f.doc.FindFirstConnectionOnRow(1, 0, 91, 100, x));
    EXPECT_FALSE(f.doc.FindFirstConnectionOnRow(1, 10, 0, 100, x));
    EXPECT_FALSE(f.doc.FindFirstConnectionOnRow(2, 0, 0, 100, x));

    // The pending points are allocated by the test but held by the document's list, so they are
    // dropped through the document.
    f.doc.DeleteConnectionPoints();
    DocFixture g;
    auto* s = new CSymbol;
    for (double y : {10.0, 30.0, 50.0})
        s->m_ConnectList.AddTail(new CSymConnect(CDoublePoint(3.5, y)));
    g.Add(s);
    double y = -1;
    // The points at 10 and 30 lie in the range and the larger one wins; 50 comes in with the wider
    // range. Column 7.1 is 3.6 away from x = 3.5 and finds nothing.
    EXPECT_TRUE(g.doc.FindLastConnectionOnColumn(1, 0, 0, 40, y));
    EXPECT_EQ(y, 30);
    EXPECT_TRUE(g.doc.FindLastConnectionOnColumn(1, 0, 0, 100, y));
    EXPECT_EQ(y, 50);
    EXPECT_FALSE(g.doc.FindLastConnectionOnColumn(1, 7.1, 0, 100, y));
}

TEST(ConnectionPoints, RowSearchOnTwoColumnPagesStaysInItsColumn)
{
    for (WORD kind : {0, 7}) {
        DocFixture f;
        f.page->m_PageInfo.pageKind = kind;
        f.page->m_PageInfo.gridLayout = 2;
        f.page->m_PageInfo.gridOriginX = 0;
        // The right column starts at 0 + 200. A search from 0 stays in the left one and does not
        // see 240, although the range reaches 300; a search from 200 does.
        f.page->m_PageInfo.rightOffset = 200;
        f.RowSymbol({240, 260}, 0);
        double x = -1;
        EXPECT_FALSE(f.doc.FindFirstConnectionOnRow(1, 0, 0, 300, x)) << kind;
        EXPECT_TRUE(f.doc.FindFirstConnectionOnRow(1, 0, 200, 300, x)) << kind;
        EXPECT_EQ(x, 240);
    }
}

TEST(ConnectionPoints, ARowWithManyPointsKeepsThemAll)
{
    DocFixture f;
    // 150 symbols give 300 points on one row. The one searched for, 20 * 145 = 2900, has 290
    // points before it, so a table cut short at 256 would miss it.
    for (int i = 0; i < 150; ++i)
        f.RowSymbol({20.0 * i, 20.0 * i + 10}, 0);
    double x = -1;
    EXPECT_TRUE(f.doc.FindFirstConnectionOnRow(1, 0, 2900, 3000, x));
    EXPECT_EQ(x, 2900);
}

TEST(ConnectionPoints, IsCircuitPage)
{
    DocFixture f;
    for (WORD kind : {0, 6}) {
        f.page->m_PageInfo.pageKind = kind;
        EXPECT_TRUE(f.doc.IsCircuitPage(1)) << kind;
    }
    f.page->m_PageInfo.pageKind = 7;
    EXPECT_FALSE(f.doc.IsCircuitPage(1));
    // The kind is set back to one that passes, so that the FALSE below comes from page 2 not being
    // loaded.
    f.page->m_PageInfo.pageKind = 0;
    EXPECT_FALSE(f.doc.IsCircuitPage(2));
    DocFixture symbols(4);
    EXPECT_FALSE(symbols.doc.IsCircuitPage(1));
}

TEST(ConnectionPoints, PlacedEntitiesAreOneUndoStep)
{
    TestLibrary lib;
    lib.Define(1, {CDoublePoint(10, 0), CDoublePoint(20, 0)});
    DocFixture f;
    CRecordingView view(1);
    f.doc.AddView(&view);
    CSymbol* s = f.Add(Place(1, CDoublePoint(100, 50), 90.0));
    ASSERT_TRUE(f.doc.PlaceSymbolEntities(1, s, TRUE));
    // The symbol itself, its two connection points and the text of the definition.
    ASSERT_EQ(f.page->m_pList->GetCount(), 4);
    EXPECT_EQ(f.page->m_UndoList.GetCount(), 1);
    EXPECT_EQ(f.page->m_nRecordCount, 4);
    POSITION pos = f.page->m_pList->GetHeadPosition();
    // Steps over the symbol at the head; the placed entities follow in the order of the
    // definition.
    f.page->m_pList->GetNext(pos);
    ExpectNear(f.page->m_pList->GetNext(pos)->GetFirstPoint(), CDoublePoint(100, 60));
    ExpectNear(f.page->m_pList->GetNext(pos)->GetFirstPoint(), CDoublePoint(100, 70));
    // The view is told of the first placed entity by its position in the list.
    ASSERT_TRUE(view.Got(0x8025, reinterpret_cast<WPARAM>(f.page->m_pList->GetAt(
                                     f.page->m_pList->FindIndex(1))->m_Pos)));

    EXPECT_TRUE(f.doc.UndoPage(1));
    EXPECT_EQ(f.page->m_pList->GetCount(), 1);  // the symbol stays
    EXPECT_FALSE(f.doc.PlaceSymbolEntities(2, s, FALSE));
    CSymbol* unknown = f.Add(Place(5, CDoublePoint(0, 0)));
    EXPECT_FALSE(f.doc.PlaceSymbolEntities(1, unknown, FALSE));
    // The view is declared after the fixture and so destroyed before the document, which must not
    // keep a pointer to it.
    f.doc.RemoveView(&view);
}

TEST(ConnectionPoints, ForgetAddedEntityAndShowingPoints)
{
    DocFixture f;
    CRecordingView view(1);
    f.doc.AddView(&view);
    auto* t = new CText;
    EXPECT_FALSE(f.doc.ForgetAddedEntity(t));  // nothing pending
    // The FALSE leaves the undo step open. The entity can be forgotten until CommitUndo closes the
    // step, and just once.
    f.doc.AddEntity(1, t, FALSE, FALSE);
    EXPECT_TRUE(f.doc.ForgetAddedEntity(t));
    EXPECT_FALSE(f.doc.ForgetAddedEntity(t));
    f.doc.CommitUndo(1);

    f.doc.ShowConnectionPoints(1, nullptr);
    // A null list stands for the document's own pending points.
    EXPECT_TRUE(view.Got(33000, reinterpret_cast<WPARAM>(&f.doc.m_ConnectPoints)));
    CObList mine;
    f.doc.ShowConnectionPoints(1, &mine);
    EXPECT_TRUE(view.Got(33000, reinterpret_cast<WPARAM>(&mine)));
    f.doc.RemoveView(&view);
}

TEST(ConnectionPoints, RedrawLibrarySymbolReachesViewsOfPagesOfThatFile)
{
    DocFixture f;
    CRecordingView view(1);
    f.doc.AddView(&view);
    CSymbol* a = f.Add(Place(3, CDoublePoint(0, 0)));
    f.Add(Place(4, CDoublePoint(0, 0)));
    // Path, extension and case do not matter: "main.sym" in a folder matches the page's "MAIN".
    // Symbol 4 of the same library is not drawn, as the number has to match too.
    f.doc.RedrawLibrarySymbol(L"C:\\lib\\main.sym", 3, FALSE);
    ASSERT_EQ(view.m_Draws.size(), 1u);
    EXPECT_EQ(view.m_Draws[0], std::make_pair(static_cast<CEntity*>(a), 10));
    f.doc.RedrawLibrarySymbol(L"C:\\lib\\main.sym", 3, TRUE);
    // The last argument picks the draw mode that reaches the view: 10 for FALSE, -1 for TRUE.
    EXPECT_EQ(view.m_Draws.back().second, -1);
    f.doc.RedrawLibrarySymbol(L"C:\\lib\\other.sym", 3, TRUE);
    EXPECT_EQ(view.m_Draws.size(), 2u);
    f.doc.RemoveView(&view);
}

TEST(ConnectionPoints, WireSplitsOfAPage)
{
    DocFixture f;
    f.RowSymbol({40, 60}, 0);
    auto count = [](CObList* l) {
        // -1 stands for a null result, which differs from an empty list. The caller owns the list
        // and its lines, so both are deleted here.
        const int n = l ? static_cast<int>(l->GetCount()) : -1;
        if (l) {
            while (!l->IsEmpty())
                delete static_cast<CDoubleLine*>(l->RemoveHead());
            delete l;
        }
        return n;
    };
    // The wire from 0 to 100 loses the stretch from 40 to 60 inside the symbol, which leaves 0 to
    // 40 and 60 to 100.
    EXPECT_EQ(count(f.doc.CollectHorzConnections(1, 0, 0, TRUE, 100, TRUE, nullptr, 0, 0, nullptr)), 2);
    EXPECT_EQ(count(f.doc.CollectHorzConnections(2, 0, 0, TRUE, 100, TRUE, nullptr, 0, 0, nullptr)), -1);
    // Column 50 is 10 away from both points, so the wire stays in one piece.
    EXPECT_EQ(count(f.doc.CollectVertConnections(1, 50, 0, TRUE, 100, TRUE, nullptr, 0, 0, 0, 0)), 1);
    EXPECT_EQ(count(f.doc.CollectVertConnections(2, 50, 0, TRUE, 100, TRUE, nullptr, 0, 0, 0, 0)), -1);
    EXPECT_EQ(count(f.doc.CollectHorzConnectionsInList(f.page->m_pList, 0, 0, TRUE, 100, TRUE, nullptr)), 2);
    CEntityList empty;
    // These two calls give a null list when there are no entities, not the whole wire as one
    // piece.
    EXPECT_EQ(count(f.doc.CollectHorzConnectionsInList(&empty, 0, 0, TRUE, 100, TRUE, nullptr)), -1);
    EXPECT_EQ(count(f.doc.CollectVertConnectionsInList(&empty, 0, 0, TRUE, 100, TRUE, nullptr)), -1);

    // While the original drawing is drawn, rows take its symbols.
    f.page->m_pOriginalList = new CEntityList(10);
    SetDrawingSecondList(1);
    // The original list is empty, so the row is no longer split.
    EXPECT_EQ(count(f.doc.CollectHorzConnections(1, 0, 0, TRUE, 100, TRUE, nullptr, 0, 0, nullptr)), 1);
    // The switch is global and would otherwise change the row splits of later tests.
    SetDrawingSecondList(0);
}

} // namespace
