/*
 * Evaluates a flat condition in two passes and supplies operands for such conditions.
 * EvaluateFlatCondition first copies the text without blanks and with each "!" folded into its
 * digit, then checks the copy while combining its values. GetOptionValueText turns a named option
 * into "0" or "1", text that can stand as an operand.
 */
#include "common/FlatCondition.h"

#include "common/OptionValue.h"

#include <string>

namespace {

bool IsDigit01(wchar_t c)
{
    return c == L'0' || c == L'1';
}

} // namespace

int EvaluateFlatCondition(const wchar_t* text, int& result)
{
    if (!text || text[0] == L'&' || text[0] == L'|')
        return 0;
    // Blanks go; "!d" becomes the opposite digit.
    std::wstring flat;
    for (const wchar_t* p = text; *p; ++p) {
        if (*p == L' ')
            continue;
        if (*p == L'!') {
            ++p;
            while (*p == L' ')
                ++p;
            // After a trailing "!" p is on the terminator; returning here also keeps the loop's
            // ++p from stepping past it.
            if (!IsDigit01(*p))
                return 0;
            flat += *p == L'0' ? L'1' : L'0';
            continue;
        }
        flat += *p;
    }
    // An expression starts with its first operand; an empty piece has none.
    if (flat.empty() || !IsDigit01(flat[0]))
        return 0;
    int value = flat[0] == L'1' ? 1 : 0;
    for (size_t i = 0; i < flat.size(); ++i) {
        const wchar_t c = flat[i];
        const bool last = i + 1 == flat.size();
        if (c == L'&' || c == L'|') {
            if (last || !IsDigit01(flat[i + 1]))
                return 0;
            // Only "&0" and "|1" can change the running value, so "&1" and "|0" need no branch.
            if (c == L'&' && flat[i + 1] == L'0')
                value = 0;
            else if (c == L'|' && flat[i + 1] == L'1')
                value = 1;
        } else if (IsDigit01(c)) {
            if (!last && flat[i + 1] != L'&' && flat[i + 1] != L'|')
                return 0;
        }
    }
    result = value;
    return 1;
}

CString GetOptionValueText(const wchar_t* name, const CObList* values)
{
    if (!name || !values)
        return CString(L"0");
    for (POSITION pos = values->GetHeadPosition(); pos;) {
        const COptionValue* v = dynamic_cast<const COptionValue*>(values->GetNext(pos));
        if (v && v->m_strName == name)
            return CString(v->m_nValue ? L"1" : L"0");
    }
    return CString(L"0");
}
