#pragma once
// The parametric figures' own arithmetic: texts of numbers, names and the
// four operators, rewritten step by step into one number. Every partial
// result is written with six decimals, so 1/3*3 gives 0.999999 as the
// figures' authors expect.

#include <string>
#include <string_view>

// Longest expression text the evaluator works on, before and after the
// names are replaced by their values.
constexpr int kParametricTextLimit = 511;

// A name of 1 to 10 characters: A-Z or '_', then A-Z, 0-9 or '_'.
bool IsValidVariableName(const std::wstring& name);
// 0 malformed; 1 a number; 2 numbers and operators; 3 a name; 4 names and
// operators. A sign at the very start is no operator; parentheses are only
// counted (an odd count is malformed), not matched.
int ClassifyExpression(const std::wstring& text);
// Evaluates a text without names. False when a ")" has no "(" before it, a
// "(" is left open, an operand is missing, a division by zero occurs or the
// text grows beyond kParametricTextLimit; else the result text: six decimals,
// or the input without blanks when it held no operator.
bool EvaluateArithmetic(const std::wstring& text, std::wstring& result);
// Calls f for each name of the text (a run from A-Z or '_' up to an
// operator, a parenthesis or a blank), with its first index and length;
// stops when f returns false.
template <typename F>
void ForEachExpressionName(const std::wstring& text, F f)
{
    for (size_t i = 0; i < text.size();) {
        const wchar_t c = text[i];
        if ((c >= L'A' && c <= L'Z') || c == L'_') {
            size_t j = i;
            while (j < text.size() && std::wstring_view(L"+-*/() ").find(text[j]) == std::wstring_view::npos)
                ++j;
            if (!f(i, j - i))
                return;
            i = j;
        } else {
            ++i;
        }
    }
}
