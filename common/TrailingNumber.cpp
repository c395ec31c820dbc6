/*
 * Steps, trims and recognises short pieces of text, and words the reference of a point on a page.
 * StepTrailingNumber does the counting: StepEntityNumbers picks the strings of an entity by its
 * type, passes a copy of each through it and stores the copy only when a number was found. The
 * functions keep no state between calls, so a result depends on the arguments and the helpers they
 * call. Texts passed by non-const reference are changed in place.
 */
#include "common/TrailingNumber.h"

#include "common/CountDownText.h"
#include "common/MarkText.h"
#include "common/PageGrid.h"
#include "common/ReferenceFormat.h"
#include "outside/entcore/Arrow.h"
#include "outside/entcore/EntityKind.h"
#include "outside/entcore/Symbol.h"
#include "outside/entcore/Text.h"
#include "outside/flatten/PageInfo.h"
#include "outside/streamer/PcTable.h"
#include "uitools/DoublePoint.h"

#include <cwchar>

namespace {
const wchar_t kFullDigits[] = L"０１２３４５６７８９";
const wchar_t kFullMinus = L'－';

// The value 0 to 9 of a full-width digit, from its position in the table, or -1. wcschr also finds
// the terminating NUL, so without the test of ch a NUL would come back as 10.
int FullDigitValue(wchar_t ch)
{
    const wchar_t* at = wcschr(kFullDigits, ch);
    return at && ch ? static_cast<int>(at - kFullDigits) : -1;
}
}  // namespace

int StepTrailingNumber(CString& text, int step)
{
    if (text.IsEmpty())
        return 0;
    // Plain digits are looked for first, and full-width ones only when the text ends in no plain
    // digit. A mixed "X１2" therefore steps only its last "2".
    int p = text.GetLength();
    while (p > 0 && text[p - 1] >= L'0' && text[p - 1] <= L'9')
        --p;
    bool fullWidth = false;
    if (p == text.GetLength()) {
        while (p > 0 && FullDigitValue(text[p - 1]) >= 0)
            --p;
        if (p == text.GetLength())
            return 0;
        CString ascii;
        for (int i = p; i < text.GetLength(); ++i)
            ascii += static_cast<wchar_t>(L'0' + FullDigitValue(text[i]));
        // Each full-width digit becomes one plain digit, so the length stays the same and p still
        // marks where the number starts.
        text = text.Left(p) + ascii;
        fullWidth = true;
    }
    const CString head = text.Left(p);
    const CString tail = text.Mid(p);
    // Long digit runs are read as 64-bit so they never overflow.
    const long long n = wcstoll(tail, nullptr, 10) + step;
    CString newTail;
    newTail.Format(L"%lld", n);
    // Only a number with a leading zero is padded: "009" + 1 gives "10", which is shorter, so the
    // pattern "%03lld" makes "010". "100" - 1 becomes "99". A minus counts in the width, so "000"
    // - 1 is "-01".
    if (newTail.GetLength() < tail.GetLength() && tail[0] == L'0') {
        CString pattern;
        pattern.Format(L"%%0%dlld", tail.GetLength());
        newTail.Format(pattern, n);
    }
    if (fullWidth) {
        CString wide;
        // The formatted number holds only digits and perhaps a minus, so with the minus handled
        // apart the table index stays within 0 to 9.
        for (int i = 0; i < newTail.GetLength(); ++i)
            wide += newTail[i] == L'-' ? kFullMinus : kFullDigits[newTail[i] - L'0'];
        newTail = wide;
    }
    text = head + newTail;
    return 1;
}

int StepEntityNumbers(CEntity* entity, int step)
{
    if (!entity || step == 0)
        return 0;
    int stepped = 0;
    switch (entity->m_nType) {
    case ENTITY_TEXT: {
        CText* text = static_cast<CText*>(entity);
        CString value = text->m_Text;
        // The entity is assigned to only after a successful step, so a text without a trailing
        // number is neither touched nor counted.
        if (StepTrailingNumber(value, step)) {
            text->m_Text = value;
            ++stepped;
        }
        break;
    }
    case ENTITY_SYMBOL: {
        CSymbol* symbol = static_cast<CSymbol*>(entity);
        for (POSITION pos = symbol->m_AttList.GetHeadPosition(); pos;) {
            auto* att = static_cast<CSymAttText*>(symbol->m_AttList.GetNext(pos));
            if (!IsSteppedAttributeCode(att->m_Code))
                continue;
            CString value = att->m_Value;
            if (StepTrailingNumber(value, step)) {
                att->m_Value = value;
                ++stepped;
            }
        }
        break;
    }
    case ENTITY_ARROW: {
        CArrow* arrow = static_cast<CArrow*>(entity);
        // The text of an arrow that is not flagged as a comment is left alone.
        if (!arrow->m_bComment)
            break;
        CString value = arrow->m_Text.m_Text;
        if (StepTrailingNumber(value, step)) {
            arrow->m_Text.m_Text = value;
            ++stepped;
        }
        break;
    }
    default:
        break;
    }
    return stepped;
}

CString StepNumberText(const CString& text, BOOL twice)
{
    CString copy = text;
    const int borrow = CountDownTextPart(copy, 2, TRUE);
    // The second count depends on the result of the first: anything but 0 there ends the work
    // after one step.
    if (twice && borrow == 0)
        CountDownTextPart(copy, 2, TRUE);
    return copy;
}

int CollapseDoubleCommas(const CString& text, CString& result)
{
    result = text;
    int removed = 0;
    // The search starts again from the front after each removal, so longer runs shrink fully:
    // "a,,,b" becomes "a,,b", then "a,b", and 2 is returned.
    for (int at = result.Find(L",,"); at >= 0; at = result.Find(L",,")) {
        result.Delete(at + 1, 1);
        ++removed;
    }
    return removed;
}

int RemoveRMark(CString& text)
{
    // One mark is removed per call: "K1 R R" becomes "K1 R", and " R" alone becomes empty.
    if (text.GetLength() > 1 && text.Right(2) == L" R") {
        text = text.Left(text.GetLength() - 2);
        return 1;
    }
    return 0;
}

int EndsWithRMark(const CString& text)
{
    return text.GetLength() >= 2 && text.Right(2) == L" R" ? 1 : 0;
}

int GetTextMarkCode(const wchar_t* text, wchar_t* code)
{
    // The 28 marks the text layout, the string class and the file reader
    // know; "!RJ" and "!RE" among them.
    static const wchar_t* const kCodes[] = {L"!MN", L"!NJ", L"!NE", L"!SC", L"!RA", L"!MJ", L"!ME",
                                            L"!NM", L"!SP", L"!PR", L"!SJ", L"!SE", L"!RJ", L"!RE",
                                            L"!PN", L"!UT", L"!TS", L"!TP", L"!ST", L"!PT", L"!R1",
                                            L"!R2", L"!R3", L"!R4", L"!R5", L"!R6", L"!R7", L"!R8"};
    if (!text || text[0] != L'!' || wcslen(text) < 3)
        return 0;
    // Only the first three characters are compared, so "!MNabc" yields "!MN". Without a match,
    // code is not written.
    for (const wchar_t* c : kCodes) {
        if (wcsncmp(text, c, 3) == 0) {
            if (code)
                wcscpy(code, c);
            return 1;
        }
    }
    return 0;
}

CString MakePointStatusReference(const CPageInfo& page, int pageNumber, const CDoublePoint& point)
{
    double x = point.x;
    double y = point.y;
    WORD row = 0;
    WORD column = 0;
    CString reference;
    const int found = MakePointReferenceText(page, x, y, row, column, reference, FALSE, FALSE);
    const CString sheet = page.m_strSheetName;
    CString text;
    // A result of 1 means that reference holds the text to show. If the "%r" form yields nothing,
    // the sheet name, or else the page number, is put before it.
    if (found == 1) {
        text = FormatReferenceText(L"%r", pageNumber, row, sheet, reference, column);
        if (text.IsEmpty()) {
            if (!sheet.IsEmpty())
                text.Format(L"%s%s", static_cast<const wchar_t*>(sheet), static_cast<const wchar_t*>(reference));
            else
                text.Format(L"%d%s", pageNumber, static_cast<const wchar_t*>(reference));
        }
        return text;
    }
    text = FormatReferenceText(L"%r/%c", pageNumber, row, sheet, CString(), column);
    if (!text.IsEmpty())
        return text;
    // Here 0 means that row can be used: page 3 and row 7 give "307", sheet "P" gives "P07". Other
    // results show "**" in place of the row.
    if (found == 0) {
        if (!sheet.IsEmpty())
            text.Format(L"%s%02d", static_cast<const wchar_t*>(sheet), row);
        else
            text.Format(L"%d%02d", pageNumber, row);
    } else if (!sheet.IsEmpty()) {
        text.Format(L"%s**", static_cast<const wchar_t*>(sheet));
    } else {
        text.Format(L"%d**", pageNumber);
    }
    return text;
}

WORD NormalizePlcCode(WORD code, BOOL flag)
{
    // The test is made on the sequential number, not on the code itself, and the chosen number is
    // turned back into a code. Other codes pass unchanged.
    if (CPcTable::CodeNbToSequencialNb(code) == 16)
        return CPcTable::SequencialNbToCodeNb(flag ? 12 : 15);
    return code;
}
