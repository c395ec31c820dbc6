/*
 * Tests the formula compiler and evaluator through CFormula. A text is compiled once and then
 * evaluated, and the status tells whether either step failed; a failed formula evaluates to 0. The
 * table covers syntax, priorities and math errors with a new object per case, and the later tests
 * follow the state an object keeps between calls: its variables, its status and its compiled text.
 */
#include "common/Formula.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {
// Status 1 goes with a compile error and 2 with a failed evaluation, such as a division by zero or
// an overflow; the value is then 0. The table fixes the priorities: 2^3^2 groups from the right as
// 2^9 = 512, and -2^2 negates last, giving -4.
struct Case {
    const wchar_t* text;
    int compileResult;  // 0 or 1
    int status;         // after evaluation
    double value;
};

// Expected values computed independently (by hand or with a desk calculator).
const Case kCases[] = {
    {L"1+2*3", 0, 0, 7},
    {L"(1+2)*3", 0, 0, 9},
    {L"2^3^2", 0, 0, 512},
    {L"-2^2", 0, 0, -4},
    {L"2*-3", 1, 1, 0},
    {L"2*(-3)", 0, 0, -6},
    {L"--3", 0, 0, 3},
    {L"+5", 0, 0, 5},
    {L"1 - -2", 0, 0, 3},  // a minus after a lower-priority operator is unary
    {L"a=3,a*a", 0, 0, 9},
    {L"3=a", 1, 1, 0},
    {L"sin(0)+log10(100)", 0, 0, 2},
    {L"log(0)", 0, 2, 0},
    {L"sqrt(-1)", 0, 2, 0},
    {L"1/0", 0, 2, 0},
    {L"5%3", 0, 0, 2},
    {L"acosh(1)", 0, 0, 0},
    {L"acosh(0.5)", 0, 2, 0},
    {L"atanh(1)", 0, 2, 0},
    {L"atanh(0.5)", 0, 0, 0.5493061443340549},
    {L"asinh(1)", 0, 0, 0.881373587019543},
    {L"ab", 1, 1, 0},
    {L"2 3", 1, 1, 0},
    {L"A+1", 1, 1, 0},
    {L"(1+2", 1, 1, 0},
    {L"1+2)", 1, 1, 0},
    {L"", 0, 0, 0},
    {L"1e3/4", 0, 0, 250},
    {L".", 1, 1, 0},
    {L"exp(1000)", 0, 2, 0},
    {L"10^400", 0, 2, 0},
    {L"j0(1)", 0, 0, 0.7651976865579666},
    {L"j1(1)", 0, 0, 0.44005058574493355},
    {L"y0(1)", 0, 0, 0.08825696421567697},
    {L"y1(1)", 0, 0, -0.7812128213002887},
    {L"floor(-2.5)+ceil(2.1)+abs(-4)", 0, 0, 4},
    {L"log10(1000)-log(exp(2))", 0, 0, 1},
    {L"2*(3+4)^2/7", 0, 0, 14},
    // A comma with a single value below it must not reach the evaluator.
    {L"(,1)2", 1, 1, 0},
    {L",1", 1, 1, 0},
    {L"1,2", 0, 0, 2},
    {L"sinh(0)+cosh(0)+tanh(0)", 0, 0, 1},
};
} // namespace

TEST(FormulaTest, ExpressionTable)
{
    for (const Case& c : kCases) {
        // Variables and status persist in an object, so a shared one would let "a=3,a*a" affect
        // later cases.
        CFormula f;
        EXPECT_EQ(f.Compile(c.text), c.compileResult) << "case length " << std::wstring(c.text).size();
        // Evaluated even after a compile error, because that must give 0 and keep the status.
        const double v = f.Evaluate();
        EXPECT_EQ(f.GetStatus(), c.status);
        EXPECT_NEAR(v, c.value, 1e-12);
    }
}

TEST(FormulaTest, VariablesAndAssignment)
{
    CFormula f;
    // Variables start at zero.
    EXPECT_DOUBLE_EQ(f.Calculate(L"a+1"), 1);
    // Assignment groups from the right and yields its value, so both a and b become 2. Values
    // survive into the next Calculate.
    EXPECT_DOUBLE_EQ(f.Calculate(L"a=b=2"), 2);
    EXPECT_DOUBLE_EQ(f.GetVariable(0), 2);
    EXPECT_DOUBLE_EQ(f.GetVariable(1), 2);
    EXPECT_DOUBLE_EQ(f.Calculate(L"a=3,a*a"), 9);
    EXPECT_DOUBLE_EQ(f.GetVariable(0), 3);
    // Indexes 0 to 25 stand for a to z; reading outside that range gives 0.
    EXPECT_DOUBLE_EQ(f.GetVariable(26), 0);
    f.SetVariable(26, 5);  // ignored
    f.SetVariable(25, 4);
    EXPECT_DOUBLE_EQ(f.Calculate(L"z^0.5"), 2);
}

TEST(FormulaTest, SetVariableReenablesEvaluationOnlyAfterEvaluationError)
{
    CFormula f;
    // x is still zero, so the text compiles and only the evaluation fails. The failure then sticks
    // until a variable is set; with x (index 23) at 4 the same compiled formula gives 0.25.
    ASSERT_EQ(f.Compile(L"1/x"), 0);
    EXPECT_EQ(f.Evaluate(), 0);
    EXPECT_EQ(f.GetStatus(), CFormula::EvaluationFailed);
    EXPECT_EQ(f.Evaluate(), 0);  // refuses while failed
    f.SetVariable(23, 4);
    EXPECT_DOUBLE_EQ(f.Evaluate(), 0.25);

    ASSERT_EQ(f.Compile(L"1+"), 1);
    // A new value cannot repair a text that did not compile, so this status has to survive the
    // call.
    f.SetVariable(0, 1);
    EXPECT_EQ(f.GetStatus(), CFormula::CompileFailed);
    EXPECT_EQ(f.Evaluate(), 0);
}

TEST(FormulaTest, TokenLimit)
{
    // "1+1+...": 125 tokens of text fit, 127 do not.
    std::wstring fits = L"1";
    // Starts at one character and adds two at a time, ending at exactly 125: 63 ones and 62 plus
    // signs, hence the sum 63.
    while (fits.size() < 125)
        fits += L"+1";
    CFormula f;
    EXPECT_EQ(f.Compile(fits.c_str()), 0);
    EXPECT_DOUBLE_EQ(f.Evaluate(), 63);
    const std::wstring tooLong = fits + L"+1";
    EXPECT_EQ(f.Compile(tooLong.c_str()), 1);
    // Spaces are no tokens.
    std::wstring spaced;
    for (wchar_t ch : fits) {
        spaced += ch;
        spaced += L' ';
    }
    // The text is now 250 characters long but still has 125 tokens, so the limit applies to tokens
    // and not to length.
    EXPECT_EQ(f.Compile(spaced.c_str()), 0);
}

TEST(FormulaTest, NullTextAndCopy)
{
    CFormula f;
    EXPECT_EQ(f.Compile(nullptr), 0);
    EXPECT_EQ(f.Evaluate(), 0);
    ASSERT_EQ(f.Compile(L"k*2"), 0);
    f.SetVariable(10, 21);
    CFormula g;
    ASSERT_EQ(g.Compile(L"1+"), 1);
    // The copy brings over the expression and the variables but not the status, so g stays failed
    // although it now holds a good formula.
    g.CopyFrom(f);
    EXPECT_EQ(g.GetStatus(), CFormula::CompileFailed);  // status is kept
    g.SetVariable(0, 0);  // clears only the evaluation bit
    EXPECT_EQ(g.Evaluate(), 0);
    CFormula h;
    h.CopyFrom(f);
    // A fresh object has no failure to keep, so the copied k*2 with k = 21 evaluates to 42.
    EXPECT_DOUBLE_EQ(h.Evaluate(), 42);
}
