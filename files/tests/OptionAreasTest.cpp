// Option areas: the map built from the pages, areas' states, the map written
// back (loaded pages marked modified, others rewritten, authenticated
// drawings asked first) and pasted pages merged.

#include "files/OptionAreas.h"
#include "files/tests/DrawingFixture.h"

#include "common/OptionMap.h"
#include "document/DataContainer.h"
#include "outside/entcore/Option.h"
#include "platform/testing/ScriptedUser.h"

#include <memory>
#include <tuple>
#include <vector>

namespace {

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

COption* ConditionArea(const wchar_t* expression)
{
    auto* o = new COption;
    o->m_bByCondition = 1;
    o->m_strCondition = expression;
    return o;
}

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
    for (POSITION pos = c->m_pList->GetHeadPosition(); pos;) {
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
    pages.push_back(OptionPage(L"one", {OptionArea(L"OP1", 0, L"first")}));
    pages.push_back(OptionPage(L"two", {OptionArea(L"OP2", 0, L"two"), ConditionArea(L"OP1&!OP2")}));
    pages.push_back(OptionPage(L"three", {OptionArea(L"OP1", 1, L"last")}));
    return pages;
}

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
        int state = -1;
        ASSERT_TRUE(GetOptionMapEntry(d.doc.m_pOptionMap, e.number, main, sub, &state)) << CStringA(e.number).GetString();
        EXPECT_EQ(state, e.state);
        EXPECT_EQ(main, CString(e.main));
    }
    const struct {
        const wchar_t* expression;
        int on;
    } conditions[] = {{L"OP1&!OP2", 1}, {L"OP1&OP2", 0}, {L"!(OP2|OP9)", 1}};
    for (const auto& c : conditions) {
        std::unique_ptr<COption> area(ConditionArea(c.expression));
        EXPECT_EQ(IsAreaInOptionMap(d.doc, area.get()), c.on) << CStringA(c.expression).GetString();
    }
    std::unique_ptr<COption> plain(OptionArea(L"OP1", 0));
    EXPECT_EQ(IsAreaInOptionMap(d.doc, plain.get()), 1);

    // Built again from scratch: nothing of an older map stays.
    SetOptionMapEntry(d.doc.m_pOptionMap, L"GONE", L"", L"", 1);
    BuildOptionMap(d.doc);
    EXPECT_EQ(d.doc.m_pOptionMap->GetCount(), 2);
}

TEST(OptionAreas, WritingTheMapMarksLoadedPagesAndRewritesTheOthers)
{
    KvOpenDrawing d(ThreeOptionPages());
    ASSERT_TRUE(d.Open());
    if (!d.doc.GetPageData(1)) {
        ASSERT_TRUE(d.doc.ReadPage(1));
    }
    BuildOptionMap(d.doc);  // OP1 ON "last"
    ASSERT_TRUE(d.doc.GetPageData(1));
    ASSERT_EQ(d.doc.GetPageData(3), nullptr);
    d.doc.GetPageData(1)->SetModified(FALSE);

    EXPECT_TRUE(UpdateOptionAreaData(d.doc));
    CDataContainer* loaded = d.doc.GetPageData(1);
    EXPECT_TRUE(loaded->IsModified());  // the file is written on Save, with the page's other edits
    ASSERT_EQ(AreasOf(loaded).size(), 1u);
    EXPECT_EQ(std::get<1>(AreasOf(loaded)[0]), 1);
    EXPECT_EQ(std::get<2>(AreasOf(loaded)[0]), CString(L"last"));
    EXPECT_EQ(d.doc.GetPageData(3), nullptr);  // read for the walk only

    // Page 3 already matched; page 2 takes a changed OP2 from the file.
    SetOptionMapEntry(d.doc.m_pOptionMap, L"OP2", L"changed", L"", 1);
    EXPECT_TRUE(UpdateOptionAreaData(d.doc));
    ASSERT_TRUE(d.doc.ReadPage(2));
    const auto areas = AreasOf(d.doc.GetPageData(2));
    ASSERT_EQ(areas.size(), 1u);
    EXPECT_EQ(std::get<1>(areas[0]), 1);
    EXPECT_EQ(std::get<2>(areas[0]), CString(L"changed"));
}

TEST(OptionAreas, AnAuthenticatedDrawingIsAskedFirst)
{
    for (int answer : {IDNO, IDYES}) {
        KvOpenDrawing d(ThreeOptionPages());
        ASSERT_TRUE(d.Open());
        BuildOptionMap(d.doc);
        SetOptionMapEntry(d.doc.m_pOptionMap, L"OP2", L"changed", L"", 1);
        d.doc.m_ZbnHeader.authenticated = 1;
        CScriptedUser user;
        user.QueueMessageBoxAnswer(answer);
        EXPECT_EQ(UpdateOptionAreaData(d.doc), answer == IDYES ? TRUE : FALSE);
        ASSERT_EQ(user.MessageBoxes().size(), 1u);
        EXPECT_NE(user.MessageBoxes()[0].text.Find(L"authenticated"), -1);
        EXPECT_EQ(d.doc.m_ZbnHeader.authenticated, answer == IDYES ? 0 : 1);
        if (!d.doc.GetPageData(2)) {
            ASSERT_TRUE(d.doc.ReadPage(2));
        }
        EXPECT_EQ(std::get<1>(AreasOf(d.doc.GetPageData(2))[0]), answer == IDYES ? 1 : 0);
    }
}

TEST(OptionAreas, MergingReportsOnlyChangedEntries)
{
    KvOpenDrawing d(ThreeOptionPages());
    ASSERT_TRUE(d.Open());
    FreeOptionMap(d.doc.m_pOptionMap);
    EXPECT_EQ(MergePageOptions(d.doc, 2, 2), 0);  // all new
    EXPECT_EQ(d.doc.m_pOptionMap->GetCount(), 1);
    EXPECT_EQ(MergePageOptions(d.doc, 2, 2), 0);  // the same again
    EXPECT_EQ(MergePageOptions(d.doc, 0, 0), 1);  // OP1 added, then changed by page 3
    EXPECT_EQ(d.doc.m_pOptionMap->GetCount(), 2);
}

} // namespace
