// Option areas: the condition and number checks of the area dialog and the
// dialog itself with the scripted user, the setting list's layout (columns,
// pages, use places and their continuation row), the neighbour comment
// lookup and the reference mark of a library symbol.

#include "circuit/OptionAreaList.h"
#include "circuit/OptionDialog.h"
#include "circuit/SymbolCommentLookups.h"

#include "common/OptionData.h"
#include "common/OptionMap.h"
#include "document/OptionReference.h"
#include "outside/entcore/Circle.h"
#include "outside/entcore/SymAttText.h"
#include "outside/entcore/Symbol.h"
#include "outside/entcore/Text.h"
#include "platform/core/ResourceTable.h"
#include "platform/testing/DialogDriver.h"
#include "platform/testing/ScriptedUser.h"
#include "platform/win/WinApi.h"
#include "view/ViewEditHost.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Checks option areas from the bottom up: the two text checks on their own, then the dialog that
// refuses the same kinds of input, then the list laid out from an option map and a list of
// references, and last two symbol lookups. The dialog tests register a handler with the scripted
// user before the edit call, because it runs while that call is open. The layout tests search a
// page's entity list for texts and compare their positions.
TEST(OptionAreaChecks, ConditionSyntax)
{
    // The table pins these rules: ! stands only before an operand and is not doubled, & and | need
    // an operand on both sides, and brackets must close in order and hold something. ")A(" has
    // equal counts of both brackets, so counting them is not enough.
    const struct {
        const wchar_t* text;
        bool valid;
    } cases[] = {
        {L"!A&(B|C)", true}, {L"A", true},     {L"A|B&C", true}, {L"!(A&B)", true}, {L"(A)&!B", true},
        {L"A!B", false},     {L"A&", false},   {L"&A", false},   {L"A&|B", false},  {L"A&&B", false},
        {L"()", false},      {L"A)", false},   {L"!!A", false},  {L"A!", false},    {L"(A", false},
        {L"", false},        {L"(", false},    {L"|A", false},   {L"A|", false},    {L")A(", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KvIsOptionExpressionValid(c.text) != FALSE, c.valid) << CStringA(CString(c.text)).GetString();
}

TEST(OptionAreaChecks, OptionNumberCharacters)
{
    EXPECT_TRUE(KvIsOptionNumberValid(L"OP-1_a"));
    EXPECT_TRUE(KvIsOptionNumberValid(L"Z9"));
    // The full-width letters must fail too, so the check has to compare with the ASCII ranges and
    // not accept whatever counts as a letter.
    for (const wchar_t* bad : {L"OP 1", L"", L"OP.1", L"ＯＰ1", L"A&B"})
        EXPECT_FALSE(KvIsOptionNumberValid(bad)) << CStringA(CString(bad)).GetString();
}

// Pins the resource language to English (1033), because the tests compare message texts word for
// word; TearDown sets it back to 0. Each test gets a new instance, so queued answers and handlers
// do not carry over.
class OptionAreaDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        KvSetApplicationModule(L"KorvaneG");
        AfxSetResourceHandle(AfxGetInstanceHandle());
        KvSetResourceLanguage(1033);
    }
    void TearDown() override { KvSetResourceLanguage(0); }
    CScriptedUser user;
};

// A refused number keeps the dialog open with the message; a good one
// closes it and hands its values back; a condition area keeps its name.
TEST_F(OptionAreaDialog, RefusesABlankInTheNumberAndTakesTheValuesOnOk)
{
    KvOptionFields fields;
    fields.name = L"OP1";
    fields.commentDisplay = 3;
    CString shownComment;
    // Both flags start opposite to what is expected below, so the checks pass only if the handler
    // really ran and read the controls.
    bool numberEnabled = false, conditionEnabled = true;
    user.OnDialog(COptionDialog::IDD, [&](CDialogDriver& d) {
        numberEnabled = d.IsEnabled(2073);
        conditionEnabled = d.IsEnabled(2079);
        d.SetText(2073, L"OP 1");
        // The answer is queued before the click because the message box opens and closes inside
        // Click.
        user.QueueMessageBoxAnswer(IDOK);
        d.Click(IDOK);
        shownComment = user.LastMessageBoxText();
        EXPECT_TRUE(d.IsOpen());
        d.SetText(2073, L"OP-2");
        d.SetText(2075, L"Heater");
        d.Click(1116);
        d.Select(2082, 0);
        d.Click(IDOK);
    });
    // The handler above runs inside this call, and fields is read only after it has returned.
    ASSERT_TRUE(KvEditOptionArea(nullptr, fields));
    EXPECT_TRUE(numberEnabled);
    EXPECT_FALSE(conditionEnabled);
    EXPECT_NE(shownComment.Find(L"'A-Z', 'a-z', '0-9'"), -1);
    EXPECT_EQ(fields.name, L"OP-2");
    EXPECT_EQ(fields.comment1, L"Heater");
    EXPECT_EQ(fields.on, 0);
    EXPECT_EQ(fields.printMode, 0);
    EXPECT_EQ(fields.mode, 0);
}

TEST_F(OptionAreaDialog, ConditionModeChecksTheExpression)
{
    KvOptionFields fields;
    fields.name = L"KEEP";
    std::vector<CString> messages;
    user.OnDialog(COptionDialog::IDD, [&](CDialogDriver& d) {
        // Switches to a condition area: the number box 2073 goes off and the condition box 2079
        // comes on, the reverse of the state the first dialog test starts with.
        d.Click(1055);
        EXPECT_FALSE(d.IsEnabled(2073));
        EXPECT_TRUE(d.IsEnabled(2079));
        // A missing and a malformed expression are told apart: the dialog stays open after each,
        // but with a different message.
        for (const wchar_t* text : {L"", L"A&&B"}) {
            d.SetText(2079, text);
            user.QueueMessageBoxAnswer(IDOK);
            d.Click(IDOK);
            messages.push_back(user.LastMessageBoxText());
        }
        d.SetText(2079, L"A|!B");
        d.Click(IDOK);
    });
    ASSERT_TRUE(KvEditOptionArea(nullptr, fields));
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0], L"Input conditional expression!");
    EXPECT_EQ(messages[1], L"Conditional expression is not right!");
    EXPECT_EQ(fields.mode, 1);
    EXPECT_EQ(fields.condition, L"A|!B");
    // The number box was disabled in this mode, so the name passed in comes back untouched
    // although the dialog closed with OK.
    EXPECT_EQ(fields.name, L"KEEP");
}

// ---- the setting list ----

struct OptionFixture {
    // The two inputs of the layout. The map tells which options exist and their state, the
    // reference list gives row order and use places. CObList does not delete its elements, so the
    // destructor must do it.
    CMapStringToOb map;
    CObList references;
    ~OptionFixture()
    {
        FreeOptionMap(&map);
        while (!references.IsEmpty())
            delete static_cast<COptionReference*>(references.RemoveHead());
    }
    // Appends a reference with the given number of equal places. With inMap false the number is
    // missing from the map, which is how a test makes an option the layout has to skip.
    COptionReference* Add(const CString& number, int places, bool inMap = true, int enabled = 1)
    {
        auto* r = new COptionReference;
        r->m_strOptionNo = number;
        for (int i = 0; i < places; ++i) {
            auto* place = new COptionReferenceAdr;
            place->m_strOptionNo = number;
            place->m_strPlace = L"P1-A1";
            r->m_AdrList.AddTail(place);
        }
        references.AddTail(r);
        if (inMap)
            SetOptionMapEntry(&map, number.GetString(), L"main", L"sub", enabled);
        return r;
    }
    // Gives each option a single use place, so none needs a continuation row and n options make n
    // rows; the row counts of the paging test depend on this.
    void AddMany(int n)
    {
        for (int i = 0; i < n; ++i) {
            CString number;
            number.Format(L"OP%03d", i);
            Add(number, 1);
        }
    }
};

// Collects the texts in list order, all of them when text is null, otherwise exact matches only.
// The pointers still belong to the page list, so they must not outlive it.
std::vector<CText*> ListTextsOf(CEntityList* list, const wchar_t* text = nullptr)
{
    std::vector<CText*> found;
    for (POSITION pos = list->GetHeadPosition(); pos;)
        if (auto* t = dynamic_cast<CText*>(list->GetNext(pos)))
            if (text == nullptr || CString(t->m_Text) == text)
                found.push_back(t);
    return found;
}

TEST(OptionAreaList, UsePlaceWidthAndLimitsFollowThePaper)
{
    const KvOptionListGeometry landscape = KvOptionListGeometryOf(3);
    EXPECT_EQ(landscape.usePlaceWidth, 600);
    EXPECT_EQ(landscape.tableWidth, 1825);
    // The paper edge is kept 252 away: the table starts at x 252 and y 2970 - 252 = 2718, and rows
    // go down from there. Two widths of 1825 end at 3902, inside the limit of 4032; a third would
    // pass it.
    EXPECT_DOUBLE_EQ(landscape.left, 252);
    EXPECT_DOUBLE_EQ(landscape.top, 2970 - 252);
    EXPECT_DOUBLE_EQ(landscape.rightLimit, 4032);
    EXPECT_EQ(KvOptionListGeometryOf(2).usePlaceWidth, 1410);
    EXPECT_EQ(KvOptionListGeometryOf(4).usePlaceWidth, 1410);
}

// A3 landscape holds two columns of 21 rows, A3 portrait one of 34; a
// header starts every column.
TEST(OptionAreaList, ColumnsAndPagesBreakWhereThePaperEnds)
{
    // Each pair sits on either side of a break. On paper 3, row 22 opens the second column and row
    // 43 the second page. On paper 2, row 35 opens a new page at once, so the first page still has
    // one header.
    const struct {
        int paper, options, pages, headersOnFirst;
    } cases[] = {{3, 21, 1, 1}, {3, 22, 1, 2}, {3, 42, 1, 2}, {3, 43, 2, 2}, {2, 34, 1, 1}, {2, 35, 2, 1}};
    for (const auto& c : cases) {
        OptionFixture f;
        f.AddMany(c.options);
        KvOptionListPages pages;
        EXPECT_EQ(LayoutOptionAreaList(&f.map, &f.references, pages, c.paper), c.pages)
            << "paper " << c.paper << " options " << c.options;
        ASSERT_GE(pages.GetCount(), 1);
        EXPECT_EQ(ListTextsOf(pages.Get(0), L"ACC.").size(), static_cast<size_t>(c.headersOnFirst))
            << "paper " << c.paper << " options " << c.options;
    }
}

TEST(OptionAreaList, RowsShowStateNumberAndCommentsAndSkipOptionsOutsideTheMap)
{
    OptionFixture f;
    f.Add(L"ON1", 1, true, 1);
    f.Add(L"GONE", 1, false);
    f.Add(L"OFF1", 1, true, 0);
    KvOptionListPages pages;
    ASSERT_EQ(LayoutOptionAreaList(&f.map, &f.references, pages, 3), 1);
    CEntityList* list = pages.Get(0);
    EXPECT_EQ(ListTextsOf(list, L"ON1").size(), 1u);
    EXPECT_EQ(ListTextsOf(list, L"OFF1").size(), 1u);
    EXPECT_TRUE(ListTextsOf(list, L"GONE").empty());
    int circles = 0;
    for (POSITION pos = list->GetHeadPosition(); pos;)
        circles += dynamic_cast<CCircle*>(list->GetNext(pos)) != nullptr ? 1 : 0;
    // ON1 and OFF1 both have a row but there is one circle, so the circle is what tells the two
    // states apart.
    EXPECT_EQ(circles, 1);
    // The number sits in its cell, centred.
    const CText* number = ListTextsOf(list, L"ON1").front();
    EXPECT_EQ(number->m_nAreaKind, 1);
    // The area spans the cell from x 352 to 477, and the text is centred within it rather than
    // placed at its left edge.
    EXPECT_DOUBLE_EQ(number->m_rcArea.x1, 252 + 100);
    EXPECT_DOUBLE_EQ(number->m_rcArea.x2, 252 + 225);
}

// Six places of five characters fill a line of 600; four lines fit a row,
// the fifth goes on in a continuation row without the number again.
TEST(OptionAreaList, AFifthLineOfUsePlacesMakesAContinuationRow)
{
    OptionFixture f;
    f.Add(L"OP1", 25);
    KvOptionListPages pages;
    ASSERT_EQ(LayoutOptionAreaList(&f.map, &f.references, pages, 3), 1);
    const std::vector<CText*> places = ListTextsOf(pages.Get(0), L"P1-A1");
    ASSERT_EQ(places.size(), 25u);
    // The first line of places lies 65 below the table top, at 2653. Lines are 24 apart, so the
    // fourth is at rowTop - 72. Place 24 opens the fifth line and stands at rowTop - 100, not -
    // 96, because it begins a new row.
    const double rowTop = 2970 - 252 - 65;
    EXPECT_DOUBLE_EQ(places[0]->m_ptOrigin.x, 252 + 1230);
    EXPECT_DOUBLE_EQ(places[0]->m_ptOrigin.y, rowTop);
    EXPECT_DOUBLE_EQ(places[5]->m_ptOrigin.x, 252 + 1230 + 5 * 90);
    EXPECT_DOUBLE_EQ(places[6]->m_ptOrigin.y, rowTop - 24);
    EXPECT_DOUBLE_EQ(places[23]->m_ptOrigin.y, rowTop - 72);
    EXPECT_DOUBLE_EQ(places[24]->m_ptOrigin.y, rowTop - 100);
    EXPECT_EQ(ListTextsOf(pages.Get(0), L"OP1").size(), 1u);
}

// ---- lookups ----

CSymbol* SymbolAt(double x, double y, const wchar_t* comment)
{
    // A null comment gives a symbol without the *GC attribute, which the lookup has to pass over.
    auto* s = new CSymbol;
    s->m_ptOrigin = CDoublePoint(x, y);
    if (comment != nullptr)
        s->m_AttList.AddTail(new CSymAttText(L"*GC", comment));
    return s;
}

TEST(SymbolCommentLookups, FirstCommentBesideInListOrderWins)
{
    CEntityList list;
    // The coil is at (100, 500). For direction 0 "left" is skipped for lying on the wrong side and
    // the bare symbol for having no comment. "far" then beats "near" because it comes earlier in
    // the list, though it is 800 away against 200, and its y may differ by 0.5.
    CSymbol* coil = SymbolAt(100, 500, nullptr);
    list.AddTail(SymbolAt(50, 500, L"left"));
    list.AddTail(SymbolAt(900, 500.5, nullptr));
    list.AddTail(SymbolAt(900, 500.5, L"far"));
    list.AddTail(SymbolAt(300, 500, L"near"));
    list.AddTail(SymbolAt(100, 300, L"below"));
    list.AddTail(coil);
    CString text = L"unchanged";
    FindNeighbourMainComment(&list, coil, text, 0);
    EXPECT_EQ(text, L"far");
    // Direction 1 looks below: only the symbol at (100, 300) qualifies, and its comment replaces
    // the text of the previous call.
    FindNeighbourMainComment(&list, coil, text, 1);
    EXPECT_EQ(text, L"below");
    CSymbol* alone = SymbolAt(5000, 5000, nullptr);
    text = L"unchanged";
    FindNeighbourMainComment(&list, alone, text, 0);
    // When nothing is found the caller's text is left as it was, not cleared, so a caller can
    // preset a default.
    EXPECT_EQ(text, L"unchanged");
    // This symbol was never put in the list, so the loop below would not reach it; the coil is in
    // the list and goes with the rest.
    delete alone;
    while (!list.IsEmpty())
        delete list.RemoveHead();
}

TEST(SymbolCommentLookups, AnUnreadableLibraryHasNoReferenceMark)
{
    CamSwitchMark mark{};
    // Failure is reported as 0 by the return value, without an exception, and a zero second
    // argument changes nothing about that.
    EXPECT_EQ(ReadSymbolReferenceMark(L"/nonexistent/none.sym", 1, mark), 0);
    EXPECT_EQ(ReadSymbolReferenceMark(L"", 1, mark), 0);
    EXPECT_EQ(ReadSymbolReferenceMark(L"/nonexistent/none.sym", 0, mark), 0);
}

} // namespace
