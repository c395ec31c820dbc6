// The parametric figures' arithmetic: precedence, signs, six-decimal
// partial results, failures that give 0, the expression classes, and the
// variable table's definitions and recalculation.

#include "tools/ParametricExpression.h"
#include "tools/ParametricScript.h"

#include <gtest/gtest.h>

#include <string>

TEST(ParametricExpression, EvaluatesWithPrecedenceSignsAndSixDecimals)
{
    struct Case {
        const wchar_t* text;
        double value;
    } cases[] = {
        {L"2*(3-5)", -4},     {L"3*-2", -6},       {L"5--3", 8},           {L"10-4-3", 3},
        {L"2+3*4", 14},       {L"1/3*3", 0.999999}, {L"10/3", 3.333333},   {L"-5", -5},
        {L"(5)", 5},          {L"-(3)+1", -2},     {L"5-(-3)", 8},         {L"1.123456789", 1.123456789},
        {L" 2 * ( 1 + 1 ) ", 4}, {L"((2))*((3))", 6}, {L"8/2/2", 2},       {L"2-3*4+1", -9},
        // Failures give 0: division by zero, ")" without "(", an open "(",
        // a missing operand, an unknown name, a text beyond the limit.
        {L"1/0", 0},          {L"1/(2-2)", 0},     {L"3)+1", 0},           {L"(3+1", 0},
        {L"3*", 0},           {L"X+1", 0},         {L"Q", 0},
    };
    CParametricScript script;
    for (const Case& c : cases)
        EXPECT_NEAR(script.Evaluate(c.text), c.value, 1e-12) << std::string(c.text, c.text + wcslen(c.text));
    // The text is 602 characters long. It must give exactly 0, so the check uses no tolerance.
    EXPECT_EQ(script.Evaluate(L"1+" + std::wstring(600, L'1')), 0.0);
}

TEST(ParametricExpression, ArithmeticResultTextKeepsAPlainNumber)
{
    std::wstring out;
    ASSERT_TRUE(EvaluateArithmetic(L"1.25", out));
    EXPECT_EQ(out, L"1.25");
    ASSERT_TRUE(EvaluateArithmetic(L"1+1", out));
    EXPECT_EQ(out, L"2.000000");
    // Evaluate turns a failure into 0, but EvaluateArithmetic reports it by returning false, which
    // lets a caller tell an error from a real zero.
    EXPECT_FALSE(EvaluateArithmetic(L")(", out));
}

// The kinds seen here are 1 for a single number, signed or in brackets, 2 for arithmetic on
// numbers, 3 for a name with or without a sign, 4 for an expression holding names, and 0 for a
// text that is refused.
TEST(ParametricExpression, ClassifiesAndChecksNames)
{
    struct Case {
        const wchar_t* text;
        int kind;
    } cases[] = {
        {L"100", 1},  {L"-5", 1},    {L"+5.5", 1}, {L"(5)", 1},    {L"2*3", 2},  {L"-2-3", 2},
        {L"W", 3},    {L"_A1", 3},   {L"-W", 3},   {L"W*2", 4},    {L"(W+H)", 4}, {L"", 0},
        {L"2,5", 0},  {L"(2", 0},    {L"a", 0},    {L"--", 0},     {L"2^3", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ClassifyExpression(c.text), c.kind) << std::string(c.text, c.text + wcslen(c.text));

    // A name has one to ten characters out of capitals, digits and underscore and does not start
    // with a digit; ABCDEFGHIJ just fits and one more letter is too many.
    for (const wchar_t* good : {L"W", L"_", L"A1_B2", L"ABCDEFGHIJ"})
        EXPECT_TRUE(IsValidVariableName(good));
    for (const wchar_t* bad : {L"", L"1A", L"ABCDEFGHIJK", L"W ", L"A-B", L"w"})
        EXPECT_FALSE(IsValidVariableName(bad));
}

TEST(ParametricExpression, DefinitionsReportTheirErrors)
{
    struct Case {
        const wchar_t* text;
        int code;
        const wchar_t* kept;
    } cases[] = {
        {L"W=10", 0, L"W"},        {L"H=W*2", 0, L"H"},     {L"W = 100", 6, L"W "},   {L"1X=3", 6, L"1X"},
        {L"W=5", 7, L"W"},         {L"C=A*B", 14, L"C"},    {L"E=2,5", 8, L"E"},      {L"G=(2", 8, L"G"},
        {L"D", 15, L"D"},          {L"D+1", 14, L"D+1"},    {L"W+1", 0, L"W+1"},      {L"12", 0, L"12"},
        {L"2*", 0, L"2*"},         {L"$", 8, L"$"},
        // A formula longer than a variable keeps is refused.
        {L"F=W+11111111111111111111111111111111111111111111111111111111111111111", 8, L"F"},
    };
    // One script serves all the cases, so their order matters: H=W*2 needs the W of the first
    // case, and W=5 is a duplicate (7) only because W is already there. An unknown name standing
    // alone gives 15, one inside a formula 14.
    CParametricScript script;
    for (const Case& c : cases) {
        std::wstring kept;
        EXPECT_EQ(script.DefineVariable(-1, c.text, kept), c.code) << std::string(c.text, c.text + wcslen(c.text));
        EXPECT_EQ(kept, c.kept);
    }
    // Only W and H were stored. W+1, 12 and 2* also return 0, but they define no name and add no
    // variable.
    ASSERT_EQ(script.m_Variables.size(), 2u);
    EXPECT_EQ(script.m_nInputCount, 1);
    EXPECT_EQ(script.m_nCurrentInput, 0);
    EXPECT_EQ(script.m_Variables[1].formula, 1);
    EXPECT_EQ(script.m_Variables[1].value, 0.0);  // until recalculated
}

TEST(ParametricExpression, RecalculatesFormulasInTableOrder)
{
    CParametricScript script;
    std::wstring kept;
    // K=H+W comes after H=W*2 because formulas are worked out in table order, so K finds H already
    // at 20.
    for (const wchar_t* d : {L"W=10", L"N=-3", L"H=W*2", L"K=H+W", L"M=W-N", L"B=(5)", L"A=-5"})
        ASSERT_EQ(script.DefineVariable(-1, d, kept), 0) << std::string(d, d + wcslen(d));
    script.Recalculate();
    auto value = [&](const wchar_t* name) { return script.m_Variables[script.FindVariable(name)].value; };
    EXPECT_EQ(value(L"H"), 20);
    EXPECT_EQ(value(L"K"), 30);
    EXPECT_EQ(value(L"M"), 13);  // W - (-3): the substituted sign turns to "+"
    EXPECT_EQ(value(L"B"), 5);
    EXPECT_EQ(value(L"A"), -5);
    EXPECT_EQ(script.m_nInputCount, 4);
    // Recalculate leaves an input's value alone and works out only formulas, so 7 stays in W and
    // gives H = 14 and K = 14+7 = 21.
    script.m_Variables[script.FindVariable(L"W")].value = 7;
    script.Recalculate();
    EXPECT_EQ(value(L"H"), 14);
    EXPECT_EQ(value(L"K"), 21);
    // name=expression evaluates to the variable: a formula takes the right
    // part, an input variable keeps its own value.
    EXPECT_EQ(script.Evaluate(L"W=99"), 7);
    // Evaluating an assignment to a formula variable also writes the table, as the next line
    // shows.
    EXPECT_EQ(script.Evaluate(L"H=1+1"), 2);
    EXPECT_EQ(value(L"H"), 2);
    EXPECT_EQ(script.Evaluate(L"Z=1"), 0);
    // The table is W, N, H, K, M, B, A at indexes 0 to 6. The search after 1 skips the formulas at
    // 2 to 4 and stops at B; with no input before index 0 the answer is -1.
    EXPECT_EQ(script.NextInput(0), 1);
    EXPECT_EQ(script.NextInput(1), 5);
    EXPECT_EQ(script.PreviousInput(5), 1);
    EXPECT_EQ(script.PreviousInput(0), -1);
}
