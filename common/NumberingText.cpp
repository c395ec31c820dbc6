/*
 * Composes a numbered text from three parts and two separators, and steps the parts from right to
 * left, each carry moving the step one part on. JoinTextPartsChecked composes before it counts, so
 * the text it returns shows the old values while the parts, passed by reference, already hold the
 * next ones. RebuildRemarkText does this on the shared numbering and then composes again to get
 * the text of the stepped parts.
 */
#include "common/NumberingText.h"

#include "common/CountDownText.h"
#include "common/CountUpSettings.h"
#include "common/NumberText.h"
#include "common/RadixNumber.h"
#include "uitools/StringEx.h"

TextNumbering& TheTextNumbering()
{
    static TextNumbering numbering;
    return numbering;
}

CString JoinTextParts(const CString& head, const CString& middle, const CString& tail, const CString& separator1,
                      const CString& separator2, int lineFeedPos)
{
    CString first;
    first.Format(lineFeedPos == 1 ? L"%s^%s%s" : L"%s%s%s", static_cast<const wchar_t*>(head),
                 static_cast<const wchar_t*>(separator1), static_cast<const wchar_t*>(middle));
    CString whole;
    whole.Format(lineFeedPos == 2 ? L"%s^%s%s" : L"%s%s%s", static_cast<const wchar_t*>(first),
                 static_cast<const wchar_t*>(separator2), static_cast<const wchar_t*>(tail));
    return whole;
}

CString JoinTextPartsChecked(CString& head, int headKind, CString& middle, int middleKind, CString& tail,
                             int tailKind, const CString& separator1, const CString& separator2, int lineFeedPos,
                             BOOL keepWidth, BOOL convert)
{
    CStringEx text = JoinTextParts(head, middle, tail, separator1, separator2, lineFeedPos);
    // Starting with a carry lets the step pass over fixed parts: with tailKind 0 the middle is
    // counted, and with both of them fixed the head is.
    int carry = 1;
    if (tailKind != 0)
        carry = CountUpTextPart(tail, tailKind, keepWidth);
    if (carry == 1 && middleKind != 0)
        carry = CountUpTextPart(middle, middleKind, keepWidth);
    // Nothing stands left of the head, so its carry is dropped.
    if (carry == 1 && headKind != 0)
        CountUpTextPart(head, headKind, keepWidth);
    if (convert)
        text.ConvertLfCode(1);
    return text;
}

namespace {

// The next letter of ch's range, skipping excluded letters; past the last
// letter it starts again at the first and reports the carry.
int StepLetterUp(wchar_t& ch, const CString& excluded)
{
    const bool small = ch >= L'a' && ch <= L'z';
    const wchar_t first = small ? L'a' : L'A';
    const wchar_t last = small ? L'z' : L'Z';
    int carry = 0;
    wchar_t c = ch;
    // At most one full round: a range with every letter excluded stays put.
    for (int i = 0; i < 27; ++i) {
        if (c >= last || c < first) {
            c = first;
            carry = 1;
        } else {
            ++c;
        }
        if (excluded.Find(c) < 0) {
            ch = c;
            return carry;
        }
    }
    return carry;
}

}  // namespace

int CountUpTextPart(CString& part, int kind, BOOL keepWidth)
{
    if (TheCountUpSettings().countDown)
        return CountDownTextPart(part, kind, keepWidth);
    // An empty part has nothing to count and hands the step on to its left neighbour.
    if (part.IsEmpty())
        return 1;
    const int length = part.GetLength();
    const wchar_t lastChar = part[length - 1];
    int carry = 0;
    if ((kind == 1 && lastChar == L'7') || (kind == 2 && lastChar == L'9') || (kind == 3 && lastChar == L'F') ||
        (kind == 4 && length >= 2 && part.Right(2) == L"15"))
        carry = 1;

    if (kind == 5) {
        // A letter part longer than one character stays as it is and ends the count.
        if (length > 1)
            return 0;
        wchar_t ch = part[0];
        carry = StepLetterUp(ch, TheCountUpSettings().alfaNotUse);
        part = CString(ch);
        return carry;
    }
    if (kind < 1 || kind > 4)
        return carry;

    // For word-and-bit, bit 15 must be followed by bit 00 of the next word: 0015 gives 15 + 85 =
    // 100.
    const int value = ParseNumberByRadix(part, kind) + (kind == 4 && carry ? 85 : 1);
    if (keepWidth) {
        part = FormatNumberByRadix(value, kind, length);
    } else {
        const CString plain = FormatNumberOfKind(value, kind);
        // A result that outgrew the old width is kept whole, 99 to 100; a shorter one is formatted
        // at the old width, so 007 becomes 008 and not 8.
        part = plain.GetLength() > length ? plain : FormatNumberByRadix(value, kind, length);
    }
    return carry;
}

void RebuildRemarkText()
{
    TextNumbering& numbering = TheTextNumbering();
    if (!numbering.countUp)
        return;
    NumberingDefinition& p = numbering.parts;
    JoinTextPartsChecked(p.head, p.headKind, p.middle, p.middleKind, p.tail, p.tailKind, p.separator1, p.separator2,
                         p.lineFeedPos, p.keepWidth, TRUE);
    // The text returned above is ignored because it predates the step; this one also keeps its '^'
    // marks.
    numbering.currentText = JoinTextParts(p.head, p.middle, p.tail, p.separator1, p.separator2, p.lineFeedPos);
}
