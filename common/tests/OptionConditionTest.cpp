/*
 * Checks the option logic from the bottom up: a flat evaluator for 0, 1 and the signs &, | and !,
 * then the replacement of names by their values, then expressions with parentheses, and at last
 * the state of an option entity looked up in a map. Name lookups are case-sensitive, and a missing
 * name counts as 0. Ownership is tested beside it: the maps and the classification free their
 * records, while plain object lists are emptied by hand.
 */
#include "common/AttText.h"
#include "common/ExpComment.h"
#include "common/FlatCondition.h"
#include "common/IOAddress.h"
#include "common/OptionData.h"
#include "common/OptionMap.h"
#include "common/OptionValue.h"
#include "common/SymParts.h"
#include "common/SymPartsKubun.h"
#include "outside/entcore/Option.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

namespace {

TEST(FlatCondition, EvaluatesStrictlyFromLeftToRight)
{
    struct Case {
        const wchar_t* text;
        int valid;
        int value;
    };
    // There is no precedence: 1|0&0 is taken as (1|0)&0 and gives 0. Blanks are skipped, but a
    // doubled sign, a dangling sign, two digits in a row or an empty text makes the whole
    // condition invalid.
    const Case cases[] = {
        {L"1&0|1", 1, 1}, {L"1|0&0", 1, 0}, {L"!0&1", 1, 1}, {L"1 & !1", 1, 0}, {L"0", 1, 0},
        {L" 1 ", 1, 1},   {L"0|0|1&1", 1, 1}, {L"!!1", 0, 0}, {L"&1", 0, 0},   {L"|1", 0, 0},
        {L"1&", 0, 0},    {L"10", 0, 0},     {L"!2", 0, 0},  {L"1!", 0, 0},   {L"", 0, 0},
        {L"   ", 0, 0},   {L"1&&1", 0, 0},   {L"x", 0, 0},   {L"1|x", 0, 0},
    };
    for (const Case& c : cases) {
        // A value no condition can produce, so that a rejected text is seen to leave the result
        // unwritten.
        int result = 7;
        EXPECT_EQ(EvaluateFlatCondition(c.text, result), c.valid) << c.text;
        EXPECT_EQ(result, c.valid ? c.value : 7) << c.text;
    }
}

TEST(FlatCondition, OptionValueTextOfAName)
{
    CObList values;
    auto add = [&values](const wchar_t* name, int value) {
        COptionValue* v = new COptionValue;
        v->m_strName = name;
        v->m_nValue = value;
        values.AddTail(v);
    };
    EXPECT_EQ(GetOptionValueText(L"A", &values), L"0");
    // The text is 0 or 1, never the number itself: 5 reads as 1, and the later A holding 0 does
    // not change that.
    add(L"A", 5);
    add(L"B", 0);
    add(L"A", 0);
    EXPECT_EQ(GetOptionValueText(L"A", &values), L"1");
    EXPECT_EQ(GetOptionValueText(L"B", &values), L"0");
    EXPECT_EQ(GetOptionValueText(L"a", &values), L"0");
    EXPECT_EQ(GetOptionValueText(L"C", &values), L"0");
    // The list holds bare pointers, so the records are deleted while it is emptied.
    while (!values.IsEmpty())
        delete values.RemoveHead();
}

// Counts destructor runs in an int owned by the test, which therefore has to outlive the object.
class CountedParts : public CSymParts {
public:
    explicit CountedParts(int* deleted) : m_pDeleted(deleted) {}
    ~CountedParts() override { ++*m_pDeleted; }
    int* m_pDeleted;
};

TEST(RecordClasses, DefaultsAndAClassificationTakesItsPartsAlong)
{
    COptionValue value;
    EXPECT_EQ(value.m_nValue, 1);
    COptionData data;
    EXPECT_EQ(data.m_bEnable, 1);
    CExpComment comment;
    EXPECT_EQ(comment.m_nValue, 0);
    EXPECT_TRUE(comment.m_E5.IsEmpty());
    CIOAddress address;
    EXPECT_EQ(address.m_Point, CDoublePoint(0, 0));
    CSymParts parts;
    EXPECT_EQ(parts.m_nNo1, 0);
    CAttText att;
    EXPECT_TRUE(att.m_Code.IsEmpty());

    int deleted = 0;
    CObject* kubun = nullptr;
    {
        CSymPartsKubun* k = new CSymPartsKubun;
        k->m_Members.AddTail(new CountedParts(&deleted));
        // A null member must be passed over: three entries, but two deletions counted.
        k->m_Members.AddTail(static_cast<CObject*>(nullptr));
        k->m_Members.AddTail(new CountedParts(&deleted));
        kubun = k;
    }
    delete kubun;   // through the base, as list owners do
    EXPECT_EQ(deleted, 2);

    CSymPartsKubun k;
    k.m_Members.AddTail(new CountedParts(&deleted));
    // Deletes and also empties the list. Otherwise the destructor of k would delete the same
    // member again at the end of the test.
    k.DeleteMembers();
    EXPECT_EQ(deleted, 3);
    EXPECT_TRUE(k.m_Members.IsEmpty());
}

// A map that frees its records.
struct OptionMap {
    CMapStringToOb map;
    ~OptionMap() { FreeOptionMap(&map); }
    // Adds the name or overwrites its value; the two texts are left empty because the evaluation
    // tests need just the value.
    void Set(const wchar_t* name, int value) { SetOptionMapEntry(&map, name, L"", L"", value); }
};

TEST(OptionMap, SetAnswersWhetherARecordChanged)
{
    OptionMap m;
    // Returns 1 when an existing record was altered; a new record and an identical one both return
    // 0.
    EXPECT_EQ(SetOptionMapEntry(&m.map, L"OP1", L"main", L"sub", 1), 0);   // added
    EXPECT_EQ(SetOptionMapEntry(&m.map, L"OP1", L"main", L"sub", 1), 0);   // unchanged
    EXPECT_EQ(m.map.GetCount(), 1);

    struct Case {
        const wchar_t* main;
        const wchar_t* sub;
        int value;
    };
    // Each row differs in one field from the record the row before it left behind: first the
    // value, then the case of main, then sub. The order matters, because a row equal to the stored
    // record would return 0.
    for (const Case& c : {Case{L"main", L"sub", 0}, Case{L"Main", L"sub", 0}, Case{L"Main", L"sub2", 0}}) {
        EXPECT_EQ(SetOptionMapEntry(&m.map, L"OP1", c.main, c.sub, c.value), 1);
        CString main, sub;
        int value = -1;
        ASSERT_EQ(GetOptionMapEntry(&m.map, L"OP1", main, sub, &value), 1);
        EXPECT_EQ(main, c.main);
        EXPECT_EQ(sub, c.sub);
        EXPECT_EQ(value, c.value);
    }
    // A name that differs in case is not found, and a failed lookup must leave the caller's texts
    // as they were. The value pointer may be left out.
    CString main(L"keep"), sub;
    EXPECT_EQ(GetOptionMapEntry(&m.map, L"op1", main, sub), 0);
    EXPECT_EQ(main, L"keep");
    EXPECT_EQ(SetOptionMapEntry(nullptr, L"X", L"", L"", 1), 0);

    // Freeing also empties the map, so the fixture's destructor can free it a second time without
    // touching deleted records.
    FreeOptionMap(&m.map);
    EXPECT_TRUE(m.map.IsEmpty());
    FreeOptionMap(nullptr);
}

TEST(OptionMap, SplitsAndSubstitutesNames)
{
    CStringList names;
    EXPECT_EQ(SplitOptionExpression(L"A1 & (B|!C)", names), 3);
    ASSERT_EQ(names.GetCount(), 3);
    EXPECT_EQ(names.GetHead(), L"A1");
    EXPECT_EQ(names.GetTail(), L"C");

    CObList values;
    // Keeps its default value of 1, while B is set to 0 below and C has no record at all, so it is
    // replaced by 0.
    COptionValue* a = new COptionValue;
    a->m_strName = L"A1";
    values.AddTail(a);
    COptionValue* b = new COptionValue;
    b->m_strName = L"B";
    b->m_nValue = 0;
    values.AddTail(b);
    // Signs, blanks and parentheses are carried over unchanged; just the names are exchanged.
    EXPECT_EQ(SubstituteOptionValues(L"A1 & (B|!C)", &values), L"1 & (0|!0)");
    while (!values.IsEmpty())
        delete values.RemoveHead();
}

TEST(OptionMap, EvaluatesExpressionsWithParentheses)
{
    struct Case {
        const wchar_t* text;
        int value;
    };
    // Parentheses are worked out first, then the rest from left to right: 1&(0|!0) becomes 1&1,
    // while 1|0&0 gives 0 and 1|(0&0) gives 1. Unbalanced or empty parentheses, other digits and
    // leftover names give -1.
    const Case cases[] = {
        {L"1&(0|!0)", 1},  {L"0&(0|!0)", 0}, {L"!(0)", 1},    {L"((1|0)&(0|1))&1", 1}, {L"1|(0&0)", 1},
        {L"1|0&0", 0},     {L"(1", -1},      {L"1)", -1},     {L"()", -1},             {L"( )", -1},
        {L"1&(2)", -1},    {L"(1&)", -1},    {L"", -1},       {L"A", -1},              {L")(", -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EvaluateOptionExpression(c.text), c.value) << c.text;
}

TEST(OptionMap, StateOfAnOptionEntity)
{
    OptionMap m;
    m.Set(L"A", 1);
    m.Set(L"B", 0);
    m.Set(L"C", 0);
    m.Set(L"OWN", 1);

    struct Case {
        const wchar_t* condition;
        int state;
    };
    // With A on and B and C off, A&(B|!C) becomes 1&(0|!0) and is on; A|B&C becomes (1|0)&0 and is
    // off. A malformed condition counts as off, not as the -1 of the evaluator. OWN is on
    // throughout, which shows that the condition alone decides here.
    const Case withCondition[] = {
        {L"A&(B|!C)", 1}, {L"A & ( B | C )", 0}, {L"A&(B|!MISSING)", 1}, {L"MISSING", 0},
        {L"A&(B", 0},     {L"A&()", 0},          {L"", 0},               {L"A|B&C", 0},
    };
    COption option;
    option.m_strName = L"OWN";
    option.m_bByCondition = 1;
    for (const Case& c : withCondition) {
        option.m_strCondition = c.condition;
        EXPECT_EQ(EvaluateOptionCondition(&m.map, &option), c.state) << c.condition;
    }
    m.Set(L"A", 0);
    option.m_strCondition = L"A&(B|!C)";
    EXPECT_EQ(EvaluateOptionCondition(&m.map, &option), 0);

    // Without a condition: the option's own state; off when the map lacks it.
    option.m_bByCondition = 0;
    // The condition text is still set and would give 0, so a result of 1 proves it is ignored.
    EXPECT_EQ(EvaluateOptionCondition(&m.map, &option), 1);
    m.Set(L"OWN", 0);
    EXPECT_EQ(EvaluateOptionCondition(&m.map, &option), 0);
    option.m_strName = L"NONE";
    EXPECT_EQ(EvaluateOptionCondition(&m.map, &option), 0);
    EXPECT_EQ(EvaluateOptionCondition(nullptr, &option), 0);
    EXPECT_EQ(EvaluateOptionCondition(&m.map, nullptr), 0);
}

} // namespace
