#include "common/SjisCheck.h"

#include "uitools/StringEx.h"

int HasBadCharacter(const CString& text)
{
    if (text.IsEmpty())
        return 0;
    CStringA bytes;
    if (!CStringEx::w2m(text, bytes))
        return 1;
    return text.FindOneOf(L"\u00C3\u00C7\u00CD") >= 0 ? 1 : 0;
}

CString RepeatCharacter(wchar_t ch, int count)
{
    return count > 0 ? CString(ch, count) : CString();
}
