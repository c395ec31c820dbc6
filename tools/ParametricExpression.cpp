/*
 * Computes by rewriting text: each operation is cut out of the string and replaced by its printed
 * result, until one number is left. Parentheses are resolved first, innermost pair by innermost
 * pair, then products and quotients, then sums and differences, each from left to right. Printing
 * and reading back between the steps is what fixes the precision, so keeping the partial results
 * as doubles would change the figures.
 */
#include "tools/ParametricExpression.h"

#include "common/CircleCuts.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

// Capitals only; the script reader upper-cases its lines before the texts get here.
bool IsNameStart(wchar_t c) { return (c >= L'A' && c <= L'Z') || c == L'_'; }
bool IsDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }
bool IsSign(wchar_t c) { return c == L'+' || c == L'-'; }
bool IsOperator(wchar_t c) { return IsSign(c) || c == L'*' || c == L'/'; }

// 400 characters are enough for "%f" of any double, since the largest has 309 digits before the
// point.
std::wstring SixDecimals(double v)
{
    char buffer[400];
    std::snprintf(buffer, sizeof buffer, "%f", v);
    return std::wstring(buffer, buffer + std::char_traits<char>::length(buffer));
}

// A run of signs and the digits behind them, read from `from`; `to` ends
// past it. False when no digit stands there.
bool ReadSignedNumber(const std::wstring& t, size_t from, size_t& to, double& value)
{
    size_t i = from;
    bool negative = false;
    while (i < t.size() && IsSign(t[i])) {
        // Each minus flips the sign, so "--5" reads as 5 and "+-5" as -5.
        negative = negative != (t[i] == L'-');
        ++i;
    }
    const size_t digits = i;
    bool any = false;
    while (i < t.size() && (IsDigit(t[i]) || t[i] == L'.')) {
        // At least one digit is required, so a lone "." is no number.
        any = any || IsDigit(t[i]);
        ++i;
    }
    if (!any)
        return false;
    std::string number(t.begin() + static_cast<std::ptrdiff_t>(digits), t.begin() + static_cast<std::ptrdiff_t>(i));
    value = std::strtod(number.c_str(), nullptr);
    if (negative)
        value = -value;
    to = i;
    return true;
}

// Where the signed number that ends at `end` (exclusive) begins: its digits,
// then the signs before them that are signs, not operators (at the start
// or behind another operator).
size_t SignedNumberStart(const std::wstring& t, size_t end)
{
    // In "5--3*2" with end at the "*", the digits lead back to "3". The minus before it follows
    // another operator and belongs to the number; the first minus follows a digit and stays an
    // operator. The result is the index of "-3".
    size_t i = end;
    while (i > 0 && (IsDigit(t[i - 1]) || t[i - 1] == L'.'))
        --i;
    while (i > 0 && IsSign(t[i - 1]) && (i == 1 || IsOperator(t[i - 2])))
        --i;
    return i;
}

// The first "+" or "-" that is an operator: neither at the start nor
// directly behind another operator.
size_t FirstAdditive(const std::wstring& t)
{
    // Starting at 1 skips a leading sign: "-5+3" gives index 2.
    for (size_t i = 1; i < t.size(); ++i)
        if (IsSign(t[i]) && !IsOperator(t[i - 1]))
            return i;
    return std::wstring::npos;
}

// Evaluates a text without parentheses or blanks, working on its own copy: "2+3*4" becomes
// "2+12.000000" and then "14.000000". result is written only on success.
bool Flat(std::wstring t, std::wstring& result)
{
    bool changed = false;
    for (;;) {
        // Taking the leftmost of both operators gives them equal rank, so a chain is worked off
        // from left to right.
        const size_t op = t.find_first_of(L"*/");
        if (op == std::wstring::npos)
            break;
        const size_t from = SignedNumberStart(t, op);
        double left = 0;
        double right = 0;
        size_t leftEnd = 0;
        size_t to = 0;
        // The left number must end exactly at the operator; this and the two read checks catch
        // missing operands, as in "*3" or "3*".
        if (!ReadSignedNumber(t, from, leftEnd, left) || leftEnd != op || !ReadSignedNumber(t, op + 1, to, right))
            return false;
        // The operand is tested as written, so a partial result that printed as 0.000000 also
        // counts as zero: 1/(1/9999999) is refused.
        if (t[op] == L'/' && right == 0)
            return false;
        // A negative result may land behind another operator: "5-2*-3" becomes "5--6.000000",
        // which the next pass reads as 5 minus -6, giving 11.
        t.replace(from, to - from, SixDecimals(t[op] == L'*' ? left * right : left / right));
        if (t.size() > static_cast<size_t>(kParametricTextLimit))
            return false;
        changed = true;
    }
    for (;;) {
        const size_t op = FirstAdditive(t);
        if (op == std::wstring::npos)
            break;
        // No operator stands before the first additive one any more, so the left operand always
        // starts at index 0: "10-4-3" becomes "6.000000-3" and then "3.000000".
        double left = 0;
        double right = 0;
        size_t leftEnd = 0;
        size_t to = 0;
        if (!ReadSignedNumber(t, 0, leftEnd, left) || leftEnd != op || !ReadSignedNumber(t, op + 1, to, right))
            return false;
        t.replace(0, to, SixDecimals(t[op] == L'+' ? left + right : left - right));
        if (t.size() > static_cast<size_t>(kParametricTextLimit))
            return false;
        changed = true;
    }
    // What is left must be one signed number.
    size_t end = 0;
    double value = 0;
    // Rejects an empty text and leftovers such as a name, which neither loop touches.
    if (!ReadSignedNumber(t, 0, end, value) || end != t.size())
        return false;
    (void)changed;
    result = t;
    return true;
}

} // namespace

bool IsValidVariableName(const std::wstring& name)
{
    if (name.empty() || name.size() > 10 || !IsNameStart(name[0]))
        return false;
    for (wchar_t c : name)
        if (!IsNameStart(c) && !IsDigit(c))
            return false;
    return true;
}

// Only looks at which kinds of characters occur, so a text that passes here can still fail to
// evaluate.
int ClassifyExpression(const std::wstring& text)
{
    int parentheses = 0;
    int operators = 0;
    bool name = false;
    bool digits = false;
    for (wchar_t c : text) {
        if (c == L'(' || c == L')')
            ++parentheses;
        else if (IsOperator(c))
            ++operators;
        else if (IsNameStart(c))
            name = true;
        else if (IsDigit(c))
            digits = true;
        else if (c != L'.' && c != L' ')
            return 0;
    }
    if (IsOdd(parentheses))
        return 0;
    // Applies only when the leading sign is the sole operator: "-5" is a number (1), while "-5+3"
    // has two operators and gives 2.
    if (operators == 1 && !text.empty() && IsSign(text[0]))
        operators = 0;
    // A name outranks digits, because a text with names needs their values before it can be
    // evaluated: "A1*2" gives 4.
    if (name)
        return operators > 0 ? 4 : 3;
    if (digits)
        return operators > 0 ? 2 : 1;
    return 0;
}

bool EvaluateArithmetic(const std::wstring& text, std::wstring& result)
{
    if (text.size() > static_cast<size_t>(kParametricTextLimit))
        return false;
    std::wstring t;
    for (wchar_t c : text)
        if (c != L' ')
            t += c;
    for (;;) {
        // The first ")" and the last "(" before it enclose an innermost pair, so the recursive
        // call sees no parentheses. "2*(3+(4-1))" becomes "2*(3+3.000000)", then "2*6.000000". An
        // empty pair fails, as its inside is no number.
        const size_t close = t.find(L')');
        if (close == std::wstring::npos)
            break;
        const size_t open = t.rfind(L'(', close);
        if (open == std::wstring::npos)
            return false;
        std::wstring inner;
        if (!EvaluateArithmetic(t.substr(open + 1, close - open - 1), inner))
            return false;
        t.replace(open, close - open + 1, inner);
        if (t.size() > static_cast<size_t>(kParametricTextLimit))
            return false;
    }
    if (t.find(L'(') != std::wstring::npos)
        return false;
    return Flat(t, result);
}
