// Option areas: the map built from the pages, areas' states, the map written
// back (loaded pages marked modified, others rewritten, authenticated
// drawings asked first) and pasted pages merged.

#include "files/OptionAreas.h"
#include "files/tests/DrawingFixture.h"

#include "common/OptionMap.h"
#include "document/DataContainer.h"
#include "document/DrawingSideData.h"
#include "document/OptionReference.h"
#include "document/OptionReferenceAdr.h"
#include "document/PageView.h"
#include "outside/entcore/Circle.h"
#include "outside/entcore/Option.h"
#include "platform/afx/View.h"
#include "platform/testing/ScriptedUser.h"

#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace {

// The object comes from new and is handed out raw, so whoever receives it must take it over: the
// tests use a unique_ptr or delete the entries of a list by hand. The default rectangle runs from
// y 500 down to y 100, which lets a reference to it be told apart from one with another rectangle.
COption* OptionArea(const wchar_t* number, int on, const wchar_t* main = L"", const wchar_t* sub = L"")
{
    auto* o = new COption;
    o->m_strName = number;
    o->m_bOn = on;
    o->m_strComment1 = main;
    o->m_strComment2 = sub;
    o->m_rcArea = CDoubleRect(100, 500, 600, 100);
    return o;
}

// Number, state, comments and rectangle stay as the constructor left them. A test in which the
// position matters wraps the result in PlacedArea.
COption* ConditionArea(const wchar_t* expression)
{
    auto* o = new COption;
    o->m_bByCondition = 1;
    o->m_strCondition = expression;
    return o;
}

// The record is changed after the page is put together, because m_bOptionData has to be set on the
// copy that travels with the page.
KvTestPage OptionPage(const wchar_t* name, std::vector<CEntity*> entities)
{
    KvTestPage p{KvPageRecord(name, 1), std::move(entities)};
    p.info.m_bOptionData = 1;
    return p;
}

// The option-number areas of a page as (number, state, main comment).
std::vector<std::tuple<CString, int, CString>> AreasOf(CDataContainer* c)
{
    std::vector<std::tuple<CString, int, CString>> out;
    // GetNext returns the element and moves pos on in one step, so pos is already at the following
    // element inside the body and is null after the last one.
    for (POSITION pos = c->m_pList->GetHeadPosition(); pos;) {
        // The list holds entities of mixed kinds. The cast gives null for those that are not
        // options, and condition areas are left out since they carry an expression instead of a
        // number.
        auto* o = dynamic_cast<COption*>(c->m_pList->GetNext(pos));
        if (o && !o->m_bByCondition)
            out.emplace_back(o->m_strName, o->m_bOn, o->m_strComment1);
    }
    return out;
}

// Three pages: OP1 on pages 1 and 3 (ON with "last" on page 3), OP2 on page 2.
std::vector<KvTestPage> ThreeOptionPages()
{
    std::vector<KvTestPage> pages;
    // The two OP1 areas differ in both state and comment (OFF "first" here, ON "last" on page 3),
    // so a test can tell which of them won.
    pages.push_back(OptionPage(L"one", {OptionArea(L"OP1", 0, L"first")}));
    // The condition area shares the page with OP2 to show that an expression adds no entry to the
    // map and is not taken for a numbered area.
    pages.push_back(OptionPage(L"two", {OptionArea(L"OP2", 0, L"two"), ConditionArea(L"OP1&!OP2")}));
    pages.push_back(OptionPage(L"three", {OptionArea(L"OP1", 1, L"last")}));
    return pages;
}

// Three numbered areas and one condition must give two entries. Page 3 comes after page 1, so OP1
// ends as ON "last", while OP2 keeps the values of its single area.
TEST(OptionAreas, TheMapTakesTheLastAreaOfANumberAndAnswersConditions)
{
    KvOpenDrawing d(ThreeOptionPages());
    ASSERT_TRUE(d.Open());
    BuildOptionMap(d.doc);
    ASSERT_NE(d.doc.m_pOptionMap, nullptr);
    EXPECT_EQ(d.doc.m_pOptionMap->GetCount(), 2);
    const struct {
        const wchar_t* number;
        int state;
        const wchar_t* main;
    } expected[] = {{L"OP1", 1, L"last"}, {L"OP2", 0, L"two"}};
    for (const auto& e : expected) {
        CString main, sub;
        // -1 is neither ON nor OFF, so a lookup that succeeds without filling in the state still
        // fails the comparison below.
        int state = -1;
        ASSERT_TRUE(GetOptionMapEntry(d.doc.m_pOptionMap, e.number, main, sub, &state)) << CStringA(e.number).GetString();
        EXPECT_EQ(state, e.state);
        EXPECT_EQ(main, CString(e.main));
    }
    const struct {
        const wchar_t* expression;
        // With OP1 = 1 and OP2 = 0, OP1&!OP2 is 1 and 1, giving 1, and OP1&OP2 gives 0. OP9 is not
        // in the map and counts as off, so !(OP2|OP9) is !(0|0), which is 1.
        int on;
    } conditions[] = {{L"OP1&!OP2", 1}, {L"OP1&OP2", 0}, {L"!(OP2|OP9)", 1}};
    for (const auto& c : conditions) {
        std::unique_ptr<COption> area(ConditionArea(c.expression));
        EXPECT_EQ(IsAreaInOptionMap(d.doc, area.get()), c.on) << CStringA(c.expression).GetString();
    }
    // This area's own state is 0 but the map holds OP1 as 1. The expected answer 1 shows that the
    // map decides, not the flag stored in the area.
    std::unique_ptr<COption> plain(OptionArea(L"OP1", 0));
    EXPECT_EQ(IsAreaInOptionMap(d.doc, plain.get()), 1);

    // Built again from scratch: nothing of an older map stays.
    SetOptionMapEntry(d.doc.m_pOptionMap, L"GONE", L"", L"", 1);
    BuildOptionMap(d.doc);
    EXPECT_EQ(d.doc.m_pOptionMap->GetCount(), 2);
}

// Covers both ways of writing the map back. Page 1 is in memory and is only changed there; pages 2
// and 3 are not needed in memory and go through the file.
TEST(OptionAreas, WritingTheMapMarksLoadedPagesAndRewritesTheOthers)
{
    KvOpenDrawing d(ThreeOptionPages());
    ASSERT_TRUE(d.Open());
    // Opening may already have loaded page 1, so it is read only when it is missing.
    if (!d.doc.GetPageData(1)) {
        ASSERT_TRUE(d.doc.ReadPage(1));
    }
    BuildOptionMap(d.doc);  // OP1 ON "last"
    ASSERT_TRUE(d.doc.GetPageData(1));
    // Page 3 has to be out of memory here, otherwise the later check that the walk does not leave
    // it loaded would prove nothing.
    ASSERT_EQ(d.doc.GetPageData(3), nullptr);
    // The flag is cleared just before the update, so finding it set afterwards can only be the
    // work of UpdateOptionAreaData.
    d.doc.GetPageData(1)->SetModified(FALSE);

    EXPECT_TRUE(UpdateOptionAreaData(d.doc));
    CDataContainer* loaded = d.doc.GetPageData(1);
    EXPECT_TRUE(loaded->IsModified());  // the file is written on Save, with the page's other edits
    ASSERT_EQ(AreasOf(loaded).size(), 1u);
    // Page 1 was built with OP1 OFF and "first". State 1 and the text "last" therefore come from
    // the map entry that page 3 supplied.
    EXPECT_EQ(std::get<1>(AreasOf(loaded)[0]), 1);
    EXPECT_EQ(std::get<2>(AreasOf(loaded)[0]), CString(L"last"));
    EXPECT_EQ(d.doc.GetPageData(3), nullptr);  // read for the walk only

    // Page 3 already matched; page 2 takes a changed OP2 from the file.
    SetOptionMapEntry(d.doc.m_pOptionMap, L"OP2", L"changed", L"", 1);
    EXPECT_TRUE(UpdateOptionAreaData(d.doc));
    // Page 2 is read only after the update, so the areas checked below come from the rewritten
    // file and not from data that was in memory before.
    ASSERT_TRUE(d.doc.ReadPage(2));
    const auto areas = AreasOf(d.doc.GetPageData(2));
    // Page 2 also holds the condition area, which AreasOf passes over, so one numbered area is the
    // right count.
    ASSERT_EQ(areas.size(), 1u);
    EXPECT_EQ(std::get<1>(areas[0]), 1);
    EXPECT_EQ(std::get<2>(areas[0]), CString(L"changed"));
}

// The same change is tried with both answers. No returns FALSE and leaves the mark and the page
// alone; Yes clears the mark, returns TRUE and lets the changed OP2 reach page 2.
TEST(OptionAreas, AnAuthenticatedDrawingIsAskedFirst)
{
    for (int answer : {IDNO, IDYES}) {
        KvOpenDrawing d(ThreeOptionPages());
        ASSERT_TRUE(d.Open());
        BuildOptionMap(d.doc);
        SetOptionMapEntry(d.doc.m_pOptionMap, L"OP2", L"changed", L"", 1);
        d.doc.m_ZbnHeader.authenticated = 1;
        CScriptedUser user;
        // The answer has to be queued before the update is called, since the question is put and
        // answered inside that call.
        user.QueueMessageBoxAnswer(answer);
        EXPECT_EQ(UpdateOptionAreaData(d.doc), answer == IDYES ? TRUE : FALSE);
        ASSERT_EQ(user.MessageBoxes().size(), 1u);
        EXPECT_NE(user.MessageBoxes()[0].text.Find(L"authenticated"), -1);
        EXPECT_EQ(d.doc.m_ZbnHeader.authenticated, answer == IDYES ? 0 : 1);
        if (!d.doc.GetPageData(2)) {
            ASSERT_TRUE(d.doc.ReadPage(2));
        }
        // Page 2 was built with OP2 at 0 and the map says 1, so the state read back shows directly
        // whether the map was written.
        EXPECT_EQ(std::get<1>(AreasOf(d.doc.GetPageData(2))[0]), answer == IDYES ? 1 : 0);
    }
}

// The return value counts entries whose content changed, not entries added. An added number or an
// identical one counts as 0.
TEST(OptionAreas, MergingReportsOnlyChangedEntries)
{
    KvOpenDrawing d(ThreeOptionPages());
    ASSERT_TRUE(d.Open());
    // This empties the map but keeps the map object itself, so OP2 from page 2 is new to it in the
    // first merge.
    FreeOptionMap(d.doc.m_pOptionMap);
    EXPECT_EQ(MergePageOptions(d.doc, 2, 2), 0);  // all new
    EXPECT_EQ(d.doc.m_pOptionMap->GetCount(), 1);
    EXPECT_EQ(MergePageOptions(d.doc, 2, 2), 0);  // the same again
    // The page numbers 0, 0 take in the whole drawing. Page 1 adds OP1 as OFF "first" (0 changes),
    // page 2 repeats OP2 (0), and page 3 turns OP1 to ON "last" (1), which gives 1 in total.
    EXPECT_EQ(MergePageOptions(d.doc, 0, 0), 1);  // OP1 added, then changed by page 3
    EXPECT_EQ(d.doc.m_pOptionMap->GetCount(), 2);
}

// Returns the same pointer it was given, so it can wrap OptionArea or ConditionArea inside a list
// of entities. The corners are stored as passed, without being put in order.
COption* PlacedArea(COption* area, double left, double top, double right, double bottom)
{
    area->m_rcArea = CDoubleRect(left, top, right, bottom);
    return area;
}

// "OP1:2,2" and so on: each record's number and the pages of its places.
std::vector<std::string> ReferencesOf(CObList& list)
{
    std::vector<std::string> out;
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        // The cast is unchecked, so the list must hold nothing but COptionReference records, as
        // CollectOptionReferences fills it.
        auto* r = static_cast<COptionReference*>(list.GetNext(pos));
        std::string line = std::string(CStringA(r->m_strOptionNo)) + ":";
        for (POSITION p = r->m_AdrList.GetHeadPosition(); p;) {
            auto* place = static_cast<COptionReferenceAdr*>(r->m_AdrList.GetNext(p));
            EXPECT_EQ(place->m_strOptionNo, r->m_strOptionNo);
            // GetNext has already moved p on, so a non-null p means another place follows and a
            // comma is due.
            line += std::to_string(place->m_nPage) + (p ? "," : "");
        }
        out.push_back(line);
    }
    return out;
}

// Numbers sort by value, so OP2 comes before OP10, where a plain text comparison would put OP10
// first. Places from conditions follow the places of the numbered areas: OP2 lists pages 1 and 3
// and then page 2, where only the expression names it.
TEST(OptionAreas, ReferencesAreSortedNaturallyAndConditionsAddPlacesToKnownNumbers)
{
    std::vector<KvTestPage> pages;
    // The third area has an empty number and must give no record, which is why the expected count
    // is 3.
    pages.push_back(OptionPage(L"one", {OptionArea(L"OP10", 1), OptionArea(L"OP2", 1), OptionArea(L"", 1)}));
    // The condition stands before the OP1 area in the page's list and still finds OP1 known, so
    // numbers are gathered before conditions are matched to them.
    pages.push_back(OptionPage(L"two", {PlacedArea(ConditionArea(L"OP1&&(!OP2|OP3)"), 0, 900, 400, 500),
                                        OptionArea(L"OP1", 0)}));
    pages.push_back(OptionPage(L"three", {OptionArea(L"OP2", 0)}));
    KvOpenDrawing d(std::move(pages));
    ASSERT_TRUE(d.Open());

    CObList list;
    EXPECT_EQ(CollectOptionReferences(d.doc, list), 3);
    // OP3 lives only inside an expression: no record of its own.
    EXPECT_EQ(ReferencesOf(list), (std::vector<std::string>{"OP1:2,2", "OP2:1,3,2", "OP10:1"}));
    auto* op1 = static_cast<COptionReference*>(list.GetHead());
    // The tail is the conditional place because OP1's own area on the same page was added before
    // it.
    auto* conditional = static_cast<COptionReferenceAdr*>(op1->m_AdrList.GetTail());
    // The plain areas end at y 100 and this one at 500, so the value tells which rectangle was
    // taken.
    EXPECT_EQ(conditional->m_Rect.y2, 500.0);  // the conditional area's own rectangle
    EXPECT_FALSE(conditional->m_strPlace.IsEmpty());
    // The records and their places are gone after this call, so op1 and conditional must not be
    // used below it.
    FreeOptionReferences(list);
    EXPECT_TRUE(list.IsEmpty());
    for (int page = 1; page <= 3; ++page)
        EXPECT_EQ(d.doc.GetPageData(page), nullptr) << page;  // read for the walk only
}

// Each case gives the page number 3. A page name, where there is one, takes the place of that
// number, both in the fixed forms and for %p.
TEST(OptionAreas, PlaceTextsFollowTheReferenceFormatElseFixedForms)
{
    CPageInfo page;
    page.pageKind = 1;
    page.paperKind = 1;  // 2100 high
    page.gridOriginX = 200;
    page.gridOriginY = 300;
    page.rowCount = 10;
    page.columnCount = 5;
    page.rowPitch = 100;
    page.columnPitch = 400;
    page.labelNumeric[1] = 1;
    // 1050 is half of the height 2100, so the distance to either edge less the origin 300 is 750.
    // At 100 a row that is index 7 counted from 0: "7" as a number, "07" in the fixed form and 'A'
    // + 7 = 'H' as a letter.
    const CDoublePoint row7(250, 1050);
    // Both coordinates lie below the grid origin, so the point falls in no row, and the row part
    // of the text becomes "**".
    const CDoublePoint outside(-500, -500);
    const struct {
        const wchar_t* format;
        bool letters;  // row labels as letters from 'A': the place has a reference text
        const wchar_t* pageName;
        CDoublePoint at;
        const wchar_t* text;
    } cases[] = {
        {L"", false, L"", row7, L"307"},
        {L"", false, L"P", row7, L"P07"},
        {L"", true, L"", row7, L"3H"},
        {L"", true, L"P", row7, L"PH"},
        {L"", false, L"", outside, L"3**"},
        {L"", false, L"Q", outside, L"Q**"},
        {L"%p-%r", false, L"", row7, L"3-7"},
        {L"%p-%r", true, L"", row7, L"3-H"},
        {L"%p-%r", false, L"P", outside, L"P-**"},
        {L"%02r/%c", false, L"", row7, L"07/"},
    };
    for (const auto& c : cases) {
        CLentraxDoc doc;
        // The document is a local object. With auto-delete on, MFC's closing of a document would
        // delete it as if it came from new.
        doc.m_bAutoDelete = FALSE;
        ZbnSetText(doc.m_ZbnHeader.referenceDisplay, c.format);
        // One page record serves all the cases, so the label kind, the label start and the name
        // are set each time and nothing is left over from the case before.
        page.labelNumeric[0] = c.letters ? 0 : 1;
        page.labelStart[0] = c.letters ? L'A' : 0;
        page.m_strPageName = c.pageName;
        EXPECT_EQ(MakePlaceText(doc, page, 3, c.at), CString(c.text))
            << CStringA(c.format).GetString() << " " << CStringA(c.pageName).GetString();
    }
}

// The circle's extent has to lie fully within one OFF area. An area is OFF when the map says so
// for its number or when its condition is false.
TEST(OptionAreas, AnEntityWhollyInsideAnOffAreaIsHidden)
{
    CLentraxDoc doc;
    doc.m_bAutoDelete = FALSE;
    doc.m_pOptionMap = new CMapStringToOb;
    SetOptionMapEntry(doc.m_pOptionMap, L"OFF", L"", L"", 0);
    SetOptionMapEntry(doc.m_pOptionMap, L"ON", L"", L"", 1);
    CObList areas;
    areas.AddTail(PlacedArea(OptionArea(L"ON", 1), 0, 0, 1000, 1000));       // ON: passed over
    // The area's own state is 1 but the map has OFF at 0, and the map decides. The corners are in
    // reverse order and still mean x and y from 200 to 600.
    areas.AddTail(PlacedArea(OptionArea(L"OFF", 1), 600, 600, 200, 200));    // OFF by the map, not normalised
    areas.AddTail(PlacedArea(ConditionArea(L"ON&!ON"), 2000, 0, 3000, 1000)); // false condition: OFF
    const struct {
        double x, y, r;
        // Centre and radius give the extent: 400 with 50 is 350 to 450, inside 200 to 600, while
        // 600 with 50 is 550 to 650 and crosses the border at 600.
        BOOL hidden;
    } cases[] = {
        {400, 400, 50, TRUE},    // inside the OFF area
        {600, 400, 50, FALSE},   // across its border
        {800, 800, 50, FALSE},   // only inside the ON area
        {2500, 500, 50, TRUE},   // inside the false condition
    };
    CPageInfo page;
    for (const auto& c : cases) {
        CCircle circle;
        circle.m_ptCenter = CDoublePoint(c.x, c.y);
        circle.m_dRadius = c.r;
        EXPECT_EQ(IsRectInOptionArea(doc, &areas, page, &circle), c.hidden) << c.x << "," << c.y;
    }
    // Without a list of areas the answer is FALSE, even when the entity is null as well.
    EXPECT_FALSE(IsRectInOptionArea(doc, nullptr, page, nullptr));
    // CObList does not delete what its pointers refer to, so the areas made above are released one
    // by one.
    while (!areas.IsEmpty())
        delete static_cast<CEntity*>(areas.RemoveHead());
    // The order matters: the entries go first, then the map that held them, and the null pointer
    // keeps the document from meeting a deleted map when it goes out of scope.
    FreeOptionMap(doc.m_pOptionMap);
    delete doc.m_pOptionMap;
    doc.m_pOptionMap = nullptr;
}

// Exact comparison works because the coordinates in these tests are whole numbers. Corners are
// compared in their places, so a rectangle with swapped corners does not match its ordered form.
bool SameOptionRect(const CDoubleRect& a, const CDoubleRect& b)
{
    return a.x1 == b.x1 && a.y1 == b.y1 && a.x2 == b.x2 && a.y2 == b.y2;
}

// Records what the option operations ask of the layers above.
struct RecordingOptionHost : COptionAreaHost {
    std::vector<int> progress;
    int steps = 0;
    int restarts = 0;
    std::vector<CDoubleRect> zooms;
    std::vector<std::tuple<int, CDoubleRect, BOOL>> opens;
    void SetWalkProgress(int range) override { progress.push_back(range); }
    void StepWalkProgress() override { ++steps; }
    void RestartCurrentCommand() override { ++restarts; }
    // The view is not kept; the recorded rectangle and the TRUE answer are enough for the caller
    // to take the zoom as done.
    BOOL ZoomViewToArea(CView*, const CDoubleRect& area) override
    {
        zooms.push_back(area);
        return TRUE;
    }
    BOOL OpenPageAtArea(const CString&, int page, const CDoubleRect& area, BOOL replace) override
    {
        opens.emplace_back(page, area, replace);
        return TRUE;
    }
};

// Installs the recorder for one scope and sets the host to null at the end, not to an earlier
// host, so scopes must not be nested. Copying is ruled out because the installed pointer refers to
// this object's own member.
struct OptionHostScope {
    RecordingOptionHost host;
    OptionHostScope() { SetOptionAreaHost(&host); }
    ~OptionHostScope() { SetOptionAreaHost(nullptr); }
    OptionHostScope(const OptionHostScope&) = delete;
    OptionHostScope& operator=(const OptionHostScope&) = delete;
};

// The least a view needs in order to be found by its page number: the number can be set and read,
// and the drawing and message calls do nothing.
class COptionPlaceView : public CView, public CPageView {
public:
    int page = 0;
    void OnDraw(CDC*) override {}
    int GetViewPageNo() const override { return page; }
    void SetViewPageNo(int n) override { page = n; }
    void SetViewPageData(CDataContainer*) override {}
    void DrawViewEntity(CEntity*, int) override {}
    void RedrawViewArea(const CDoubleRect&) override {}
    void InvalidateViewArea(const CDoubleRect&) override {}
    void RefreshViewCaption() override {}
    LRESULT SendViewMessage(UINT, WPARAM, LPARAM) override { return 0; }
    BOOL PostViewMessage(UINT, WPARAM, LPARAM) override { return FALSE; }
    void PaintViewNow() override {}
};

// The place is shown in two ways. With no view on page 2 the host is asked to open the drawing
// there; once the page is loaded and has a view, the host is asked to zoom that view.
TEST(OptionAreas, APlaceShowsInItsPagesViewElseTheDrawingOpensThere)
{
    KvOpenDrawing d(ThreeOptionPages());
    ASSERT_TRUE(d.Open());
    OptionHostScope scope;
    COptionReferenceAdr place;
    place.m_nPage = 2;
    place.m_Rect = CDoubleRect(300, 900, 100, 200);
    // The place's corners are put in order first, giving x 100 to 300 and y 200 to 900. Then 700
    // is added on every side: 100 - 700 = -600, 200 - 700 = -500, 300 + 700 = 1000 and 900 + 700 =
    // 1600.
    const CDoubleRect grown(-600, -500, 1000, 1600);

    // Page 2 is not in memory: opened there, in the present window by default.
    ShowOptionPlace(d.doc, place);
    ASSERT_EQ(scope.host.opens.size(), 1u);
    EXPECT_EQ(std::get<0>(scope.host.opens[0]), 2);
    EXPECT_TRUE(SameOptionRect(std::get<1>(scope.host.opens[0]), grown));
    EXPECT_TRUE(std::get<2>(scope.host.opens[0]));

    ASSERT_TRUE(d.doc.ReadPage(2));
    auto* view = new COptionPlaceView;
    view->page = 2;
    d.doc.AddView(view);
    ShowOptionPlace(d.doc, place);
    ASSERT_EQ(scope.host.zooms.size(), 1u);
    EXPECT_TRUE(SameOptionRect(scope.host.zooms[0], grown));
    // Still the single opening from the first call, so the second call zoomed instead of opening
    // the drawing again.
    EXPECT_EQ(scope.host.opens.size(), 1u);
    // The view must leave the document before it is deleted, or the document would keep a pointer
    // to freed memory.
    d.doc.RemoveView(view);
    delete view;
}

TEST(OptionAreas, WalksShowProgressAndRestartTheCommand)
{
    KvOpenDrawing d(ThreeOptionPages());
    ASSERT_TRUE(d.Open());
    OptionHostScope scope;
    CObList list;
    CollectOptionReferences(d.doc, list);
    FreeOptionReferences(list);
    // Three pages give a range of 6, two steps for each page, and the final 0 ends the progress
    // display.
    EXPECT_EQ(scope.host.progress, (std::vector<int>{6, 0}));
    EXPECT_EQ(scope.host.steps, 6);
    EXPECT_EQ(scope.host.restarts, 1);
}

struct RecordingSideData : CDrawingSideData {
    std::vector<std::string> calls;
    void BuildManagedTables(CLentraxDoc&, const CString& path, int flag) override
    {
        // Only the part after the last slash is kept, so "/tmp/X.PDW" is recorded as "X.PDW".
        // Without a slash ReverseFind gives -1 and Mid(0) keeps the whole text.
        calls.push_back("tables " + std::string(CStringA(path.Mid(path.ReverseFind(L'/') + 1))) + " " +
                        std::to_string(flag));
    }
    void UpdateAllCoilReferences(CLentraxDoc&) override { calls.push_back("coils"); }
    void WriteRefFile(CLentraxDoc&, const CString&) override { calls.push_back("ref"); }
    void InvalidateAllPageViews(CLentraxDoc&) override { calls.push_back("views"); }
};

// The calls share one list, so the comparison checks their order as well as their number: tables,
// coil references, the reference file and last the views.
TEST(OptionAreas, RebuildingReferencesGoesThroughTheSideData)
{
    CLentraxDoc doc;
    doc.m_bAutoDelete = FALSE;
    doc.SetPathName(L"/tmp/X.PDW", FALSE);
    RecordingSideData side;
    SetDrawingSideData(&side);
    RebuildReferences(doc);
    // The side data is a local object, so the global pointer is cleared before it goes out of
    // scope.
    SetDrawingSideData(nullptr);
    EXPECT_EQ(side.calls, (std::vector<std::string>{"tables X.PDW 0", "coils", "ref", "views"}));
}

} // namespace
