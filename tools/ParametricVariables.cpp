// The variable table of a parametric script: definitions, evaluation with
// the variables' values substituted, and recalculation after a change.
#include "tools/ParametricExpression.h"
#include "tools/ParametricScript.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

// Longest formula a variable keeps.
constexpr size_t kFormulaLimit = 66;

} // namespace

// Matches the name exactly, not the alias. DefineVariable refuses a name already in the table, so
// the first match is the one wanted.
int CParametricScript::FindVariable(const std::wstring& name) const
{
    for (size_t i = 0; i < m_Variables.size(); ++i)
        if (m_Variables[i].name == name)
            return static_cast<int>(i);
    return -1;
}

// Text without names passes, since nothing then clears the flag. The callback returns the lookup's
// result to end the walk at the first unknown name; if the walk went on, a later known name would
// set the flag back to true.
bool CParametricScript::CheckNamesDefined(const std::wstring& text) const
{
    bool all = true;
    ForEachExpressionName(text, [&](size_t at, size_t length) {
        all = FindVariable(text.substr(at, length)) >= 0;
        return all;
    });
    return all;
}

// kept is filled before the checks, so it is set even when an error code is returned. A definition
// enters the table only after every check has passed; a failed one leaves the variables, the input
// count and the current input as they were.
int CParametricScript::DefineVariable(int element, const std::wstring& text, std::wstring& kept)
{
    const size_t eq = text.find(L'=');
    // Without an equals sign nothing is defined: the text is only classified, and for kinds 3 and
    // 4 its names must be known, each kind with its own error code.
    if (eq == std::wstring::npos) {
        kept = text;
        switch (ClassifyExpression(text)) {
        case 0: return 8;
        case 3: return CheckNamesDefined(text) ? 0 : 15;
        case 4: return CheckNamesDefined(text) ? 0 : 14;
        default: return 0;
        }
    }
    const std::wstring name = text.substr(0, eq);
    const std::wstring right = text.substr(eq + 1);
    kept = name;
    if (!IsValidVariableName(name))
        return 6;
    if (FindVariable(name) >= 0)
        return 7;
    // Names on the right must already be in the table, and the new one is not yet there. So a
    // formula refers only to rows above its own and can't refer to itself; Recalculate depends on
    // this.
    if (!CheckNamesDefined(right))
        return 14;
    const int kind = ClassifyExpression(right);
    if (kind == 0)
        return 8;
    ParametricVariable v;
    v.name = name;
    v.element = element;
    // Kinds 1 and 2 become input variables, evaluated here once. The other kinds become formulas
    // whose text is kept and whose value stays 0.0 until Evaluate or Recalculate computes it.
    if (kind <= 2) {
        v.formula = 0;
        v.value = Evaluate(right);
        // The size before push_back is the index the new row will get, so the first input variable
        // defined becomes the current one.
        if (m_nCurrentInput < 0)
            m_nCurrentInput = static_cast<int>(m_Variables.size());
        ++m_nInputCount;
    } else {
        // A formula longer than a variable keeps is refused, not cut.
        if (right.size() > kFormulaLimit)
            return 8;
        v.formula = 1;
        v.expression = right;
    }
    m_Variables.push_back(std::move(v));
    return 0;
}

// Takes either a definition or a plain expression. A plain one is worked out by replacing each
// name with its value as text and handing the result to EvaluateArithmetic: with A = 3, "2*A+1"
// becomes "2*3.000000+1".
double CParametricScript::Evaluate(const std::wstring& text)
{
    const size_t eq = text.find(L'=');
    if (eq != std::wstring::npos) {
        const int index = FindVariable(text.substr(0, eq));
        if (index < 0)
            return 0.0;
        // Only a formula variable is worked out again from the right side, and its new value is
        // stored in the table. For an input variable the right side is ignored, so a value changed
        // since the script was read is kept.
        if (m_Variables[static_cast<size_t>(index)].formula != 0) {
            const double v = Evaluate(text.substr(eq + 1));
            m_Variables[static_cast<size_t>(index)].value = v;
        }
        return m_Variables[static_cast<size_t>(index)].value;
    }
    std::wstring substituted;
    bool known = true;
    size_t copied = 0;
    ForEachExpressionName(text, [&](size_t at, size_t length) {
        // Copies the text between the previous name and this one; copied then marks where the
        // untouched text goes on.
        substituted.append(text, copied, at - copied);
        copied = at + length;
        const int index = FindVariable(text.substr(at, length));
        if (index < 0) {
            known = false;
            return false;
        }
        double value = m_Variables[static_cast<size_t>(index)].value;
        char buffer[400];
        // A minus before a negative value turns into a plus, so that two signs don't meet: with A
        // = -2, "5-A" becomes "5+2.000000" rather than "5--2.000000".
        if (!substituted.empty() && substituted.back() == L'-' && value < 0) {
            substituted.back() = L'+';
            value = -value;
        }
        // %f never writes an exponent, which could otherwise bring a letter into the expression.
        // It keeps six decimals, and even the largest double, with 309 digits before the point,
        // fits the buffer.
        std::snprintf(buffer, sizeof buffer, "%f", value);
        for (const char* p = buffer; *p != '\0'; ++p)
            substituted += static_cast<wchar_t>(*p);
        return substituted.size() <= static_cast<size_t>(kParametricTextLimit);
    });
    if (!known)
        return 0.0;
    // Adds what follows the last name, or the whole text when it holds no names.
    if (copied < text.size())
        substituted.append(text, copied, std::wstring::npos);
    std::wstring result;
    if (!EvaluateArithmetic(substituted, result))
        return 0.0;
    const std::string narrow(result.begin(), result.end());
    return std::strtod(narrow.c_str(), nullptr);
}

// Formulas come first, because the elements' expressions read their values. One pass in table
// order is enough, since a formula uses only names from earlier rows: a changed input reaches B
// and then a C built on B.
void CParametricScript::Recalculate()
{
    for (ParametricVariable& v : m_Variables)
        if (v.formula != 0)
            v.value = Evaluate(v.expression);
    for (ParametricElement& e : m_Elements) {
        auto take = [&](int slot, double& field) {
            // An element value without a kept expression stays as it is.
            if (!e.kept[slot].empty())
                field = Evaluate(e.kept[slot]);
        };
        auto takeWhole = [&](int slot, auto& field) {
            if (!e.kept[slot].empty()) {
                const double v = Evaluate(e.kept[slot]);
                // Cuts the fraction towards zero and holds the result in the 16-bit range: 12.9
                // gives 12, -2.9 gives -2 and 40000 gives 32767.
                field = v > 32767.0 ? 32767 : v < -32768.0 ? -32768 : static_cast<int>(v);
            }
        };
        take(kSlotXS, e.xs);
        take(kSlotYS, e.ys);
        switch (e.kind) {
        case kPrmLine:
        case kPrmPoly:
            // Only the pair belonging to the element's end form is updated; the fields of the
            // other two forms keep their old values.
            if (e.endForm == 0) {
                take(kSlotXE, e.end1);
                take(kSlotYE, e.end2);
            } else if (e.endForm == 1) {
                take(kSlotXP, e.end1);
                take(kSlotYP, e.end2);
            } else {
                take(kSlotDist, e.dist);
                take(kSlotAngle, e.angle);
            }
            break;
        case kPrmBox:
            take(kSlotWidth, e.width);
            take(kSlotHeight, e.height);
            break;
        case kPrmCircle:
        case kPrmArc:
            if (e.byDiameter == 0) {
                take(kSlotRadius, e.radius);
                // A formula may turn negative after a change of input; the radius, like the
                // diameter below, keeps only its magnitude.
                e.radius = std::fabs(e.radius);
            } else {
                take(kSlotDiameter, e.diameter);
                e.diameter = std::fabs(e.diameter);
            }
            if (e.kind == kPrmArc) {
                take(kSlotSAngle, e.startAngle);
                take(kSlotCAngle, e.centralAngle);
            }
            break;
        case kPrmText: {
            takeWhole(kSlotSize, e.size);
            // The lower limit of -32768 turns into 32768 here, which an int still holds.
            if (e.size < 0)
                e.size = -e.size;
            // Text and symbol angles are whole degrees kept in a double, so they go through
            // takeWhole: 45.9 becomes 45.
            double angle = e.angle;
            takeWhole(kSlotAngle, angle);
            e.angle = angle;
            take(kSlotWRatio, e.widthRatio);
            take(kSlotPRatio, e.pitchRatio);
            break;
        }
        case kPrmSymbol: {
            double angle = e.angle;
            takeWhole(kSlotAngle, angle);
            e.angle = angle;
            break;
        }
        case kPrmDimH:
        case kPrmDimV:
            take(kSlotDist, e.dist);
            take(kSlotHeight, e.height);
            break;
        default: break;
        }
    }
}

// An index of -1 starts the search at the first row, so it finds the first input variable.
int CParametricScript::NextInput(int index) const
{
    for (int i = index + 1; i < static_cast<int>(m_Variables.size()); ++i)
        if (m_Variables[static_cast<size_t>(i)].formula == 0)
            return i;
    return -1;
}

int CParametricScript::PreviousInput(int index) const
{
    // An index beyond the table is brought back to its size, so the search then starts at the last
    // row. For 0 or -1 the loop doesn't run and the result is -1.
    for (int i = std::min(index, static_cast<int>(m_Variables.size())) - 1; i >= 0; --i)
        if (m_Variables[static_cast<size_t>(i)].formula == 0)
            return i;
    return -1;
}
