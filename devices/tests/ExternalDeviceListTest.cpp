/*
 * Checks how the external device list divides its records into pages, which page reference each
 * symbol gets and where the cells land. For each wanted cell the fixture makes a record and a wire
 * part with the same page and x, then both lists go to the count and build calls. The pages come
 * back as a list of entity lists, whose text entities are read back and compared. The lists hold
 * plain pointers, so the fixture's destructor frees records, parts and pages even when an ASSERT
 * leaves a test early.
 */
#include "devices/ExternalDeviceList.h"
#include "outside/entcore/EntityKind.h"
#include "outside/entcore/Symbol.h"
#include "outside/entcore/Text.h"
#include "outside/streamer/SymHeaderImage.h"
#include "platform/core/ObList.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A record of external device outer on page, its symbol at x carrying its
// own figure: one *EO terminal text at the origin, extent 100 x 90.
COuterInfo* OuterRecord(const wchar_t* outer, int page, double x, double extentX1 = 0)
{
    auto* r = new COuterInfo;
    r->m_strOuter = outer;
    r->m_strDevice = L"K";
    r->m_nPage = page;
    auto* s = new CSymbol;
    s->m_ptOrigin = CDoublePoint(x, 0);
    s->m_AttList.AddTail(new CSymAttText(L"*EO", L""));
    s->m_bOwn = 1;
    s->m_pOwnList = new CEntityList;
    auto* t = new CText;
    t->SetText(L"*EO");
    s->m_pOwnList->AddTail(t);
    SymHeader h{};
    const double values[6] = {0, 0, extentX1, 0, 100, 90};
    std::copy(values, values + 6, h.symbolValues);
    // The six values must be filled in before this call, because it is what carries them from the
    // local header into the symbol's own header.
    CSymHeaderImage::Write(h, s->m_OwnHeader);
    r->m_pSymbol = s;
    return r;
}

CWireParts* Part(double x, const wchar_t* wire, int page)
{
    auto* p = new CWireParts;
    p->m_strDevice = L"K";
    auto* c = new CSenban;
    c->m_strWireNo = wire;
    c->m_ptSymbol = CDoublePoint(x, 0);
    c->m_ptConnect = CDoublePoint(x, 0);
    c->m_nPage = page;
    p->m_Connects.AddTail(c);
    return p;
}

// Keeps list order. The type tag is tested before the cast to CText, since the list itself says
// nothing about what an entry is.
std::vector<CString> Texts(const CObList& page)
{
    std::vector<CString> out;
    for (POSITION pos = page.GetHeadPosition(); pos != nullptr;) {
        auto* e = static_cast<CEntity*>(page.GetNext(pos));
        if (e->m_nType == ENTITY_TEXT)
            out.push_back(CString(static_cast<CText*>(e)->m_Text));
    }
    return out;
}

// Compares whole strings, so a search for "1" is not satisfied by "P-1".
bool Has(const std::vector<CString>& texts, const wchar_t* t) { return std::find(texts.begin(), texts.end(), t) != texts.end(); }

struct OuterFixture {
    CObList outers, parts, pages;
    ~OuterFixture()
    {
        FreeObjects(outers);
        FreeObjects(parts);
        // Each page is a list that owns its entities, so these go first and the list after them.
        // GetNext moves the position on before the delete, so the loop does not step from a freed
        // entry.
        for (POSITION pos = pages.GetHeadPosition(); pos != nullptr;) {
            auto* list = static_cast<CEntityList*>(pages.GetNext(pos));
            for (POSITION e = list->GetHeadPosition(); e != nullptr;)
                delete list->GetNext(e);
            delete list;
        }
    }
    // Record and part get the same page and x, which makes them a pair. A record meant to stay
    // without a part is added to outers directly.
    void Add(const wchar_t* outer, int page, double x, const wchar_t* wire)
    {
        outers.AddTail(OuterRecord(outer, page, x));
        parts.AddTail(Part(x, wire, page));
    }
};

} // namespace

TEST(ExternalDeviceList, PagesBreakByDeviceAndByRowsAndReferencesFollowTheMethod)
{
    // A: three symbols, 1 column x 2 rows: two pages; B: one page; a record
    // without a wire part takes no cell.
    struct Case {
        // Page 5 becomes P-7 (5 + 2) under method 0, P-8 (5 + 3) under method 1 and stays P-5
        // under method 2. The symbol on page 1 reads P-1 under all three.
        int method;
        int reference;  // "P-%d" of the symbols on page 5, with the current page 2 and 3 pages counted
    } cases[] = {{0, 7}, {1, 8}, {2, 5}};
    for (const Case& c : cases) {
        OuterFixture f;
        f.Add(L"A", 5, 100, L"1");
        f.Add(L"A", 5, 200, L"2");
        f.Add(L"A", 1, 300, L"3");
        f.outers.AddTail(OuterRecord(L"A", 1, 900));
        f.Add(L"B", 5, 400, L"4");
        KvOuterLayout layout;
        layout.method = c.method;
        layout.columns = 1;
        layout.rows = 2;
        // A has three cells at 1 x 2 per page, which takes two pages, and B takes one: 2 + 1 = 3.
        ASSERT_EQ(CountOuterPartsPages(f.outers, f.parts, layout.columns, layout.rows), 3);
        ASSERT_TRUE(BuildOuterPartsPages(f.outers, f.parts, layout, 2, 3, 0, 0, f.pages));
        // Has to stop the test on failure, because texts[0] to texts[2] are indexed below.
        ASSERT_EQ(f.pages.GetCount(), 3) << c.method;
        std::vector<std::vector<CString>> texts;
        for (POSITION pos = f.pages.GetHeadPosition(); pos != nullptr;)
            texts.push_back(Texts(*static_cast<CEntityList*>(f.pages.GetNext(pos))));
        CString reference;
        reference.Format(L"P-%d", c.reference);
        EXPECT_TRUE(Has(texts[0], L"1") && Has(texts[0], L"2") && Has(texts[0], reference)) << c.method;
        EXPECT_TRUE(Has(texts[1], L"3") && Has(texts[1], L"P-1") && Has(texts[1], L"[A]"));
        EXPECT_TRUE(Has(texts[2], L"[B]") && Has(texts[2], L"4"));
        EXPECT_FALSE(Has(texts[2], L"[A]"));
    }
}

TEST(ExternalDeviceList, CellsSitOnTheLayoutGrid)
{
    // Horizontal, offset (275, 110): frame origin (275, 120), first row at
    // 2270; the second cell of the row starts 520 further right.
    OuterFixture f;
    f.Add(L"A", 1, 100, L"1");
    f.Add(L"A", 1, 200, L"2");
    KvOuterLayout layout;
    layout.paperType = 1;
    layout.offsetX = 275;
    layout.offsetY = 110;
    layout.columns = 7;
    layout.rows = 5;
    layout.drawFrame = 0;
    ASSERT_TRUE(BuildOuterPartsPages(f.outers, f.parts, layout, 1, 1, 0, 0, f.pages));
    ASSERT_EQ(f.pages.GetCount(), 1);
    auto* page = static_cast<CEntityList*>(f.pages.GetHead());
    std::vector<CDoublePoint> references;
    for (POSITION pos = page->GetHeadPosition(); pos != nullptr;) {
        auto* e = static_cast<CEntity*>(page->GetNext(pos));
        // The "P-" start picks the reference text out of the cell's other texts, giving one origin
        // per cell in list order.
        if (e->m_nType == ENTITY_TEXT && CString(static_cast<CText*>(e)->m_Text).Left(2) == L"P-")
            references.push_back(static_cast<CText*>(e)->m_ptOrigin);
    }
    ASSERT_EQ(references.size(), 2u);
    EXPECT_DOUBLE_EQ(references[0].x, 275 + 20 + 480);
    // The row starts at 120 + 2150 = 2270 and the reference sits 400 above that, at 2670. In x the
    // two references are at 775 and 1295, one cell width of 520 apart.
    EXPECT_DOUBLE_EQ(references[0].y, 120 + 2150 + 400);
    EXPECT_DOUBLE_EQ(references[1].x, 275 + 20 + 520 + 480);
}
