#include "common/CountDownText.h"

#include "common/CountUpSettings.h"
#include "common/NumberText.h"
#include "common/RadixNumber.h"

namespace {

// The letter before ch in its range, skipping excluded letters; wraps below
// the first letter to the last. A character outside the letters wraps too.
int StepLetterDown(wchar_t& ch, const CString& excluded)
{
    const bool small = ch >= L'a' && ch <= L'z';
    const wchar_t first = small ? L'a' : L'A';
    const wchar_t last = small ? L'z' : L'Z';
    const bool inRange = ch >= first && ch <= last;
    int borrow = inRange ? 0 : 1;
    wchar_t c = inRange ? ch : static_cast<wchar_t>(first);
    // At most one full round: a range with every letter excluded stays put.
    for (int i = 0; i < 26; ++i) {
        if (c == first) {
            c = last;
            borrow = 1;
        } else {
            --c;
        }
        if (excluded.Find(c) < 0) {
            ch = c;
            return borrow;
        }
    }
    return borrow;
}

// The largest value of a part of this length, written out: 777, 999, FFF,
// or 9915 for word-and-bit (word 99, bit 15). Written as text, so a long
// part wraps correctly where its value would not fit an int.
CString LargestOfLength(int kind, int length)
{
    static const wchar_t kDigit[] = {0, L'7', L'9', L'F', L'9'};
    CString text(kDigit[kind], length);
    if (kind == 4)
        text = CString(L'9', length - 2) + L"15";
    return text;
}

}  // namespace

int CountDownTextPart(CString& part, int kind, BOOL keepWidth)
{
    if (part.IsEmpty())
        return 1;
    const int length = part.GetLength();
    const wchar_t lastChar = part[length - 1];
    int borrow = 0;
    if (kind >= 1 && kind <= 3)
        borrow = lastChar == L'0' ? 1 : 0;
    else if (kind == 4)
        borrow = length >= 2 && part.Right(2) == L"00" ? 1 : 0;

    if (kind == 5) {
        if (length > 1)
            return 0;
        wchar_t ch = part[0];
        borrow = StepLetterDown(ch, TheCountUpSettings().alfaNotUse);
        part = CString(ch);
        return borrow;
    }
    if (kind < 1 || kind > 4)
        return borrow;

    int v = ParseNumberByRadix(part, kind);
    if (v == 0 && keepWidth && !(kind == 4 && length == 1)) {
        part = LargestOfLength(kind, length);
        return borrow;
    }
    if (v != 0) {
        v -= kind == 4 && borrow ? 85 : 1;
    } else {
        static const int kLargest[] = {0, 7, 9, 15, 15};
        v = kLargest[kind];
    }
    part = keepWidth ? FormatNumberByRadix(v, kind, length) : FormatNumberOfKind(v, kind);
    return borrow;
}
