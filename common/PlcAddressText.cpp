/*
 * Checks, prefixes, splits and normalizes PLC addresses held as plain text. The validity tests are
 * layered: the CPU form strips its prefix and hands the rest to the plain address test, which
 * picks a rule by the first letter and ends in the character check for a number kind. The prefix
 * helpers only look at the first characters and do not validate what follows. Tests that depend on
 * a drawing first ask the PLC table for the class of its type. No state is kept between calls.
 */
#include "common/PlcAddressText.h"

#include "common/AppShell.h"
#include "common/CharacterText.h"
#include "outside/streamer/PcTable.h"
#include "uitools/StringEx.h"

#include <cwchar>
#include <cwctype>

int IsValidNumberOfKind(const wchar_t* text, int kind, BOOL allowDash)
{
    if (!text || !*text)
        return 0;
    // The loop judges single characters, so the length of a one-letter text has to be settled
    // here.
    if (kind == 5 && wcslen(text) != 1)
        return 0;
    for (const wchar_t* p = text; *p; ++p) {
        const wchar_t c = *p;
        if (c == L'-') {
            if (!allowDash)
                return 0;
        } else if (c >= L'0' && c <= L'7') {
            if (kind == 5)
                return 0;
        } else if (c == L'8' || c == L'9') {
            if (kind == 1 || kind == 5)
                return 0;
        } else if ((c >= L'A' && c <= L'F') || (c >= L'a' && c <= L'f')) {
            // A to F count both as hexadecimal digits and as letters, so kinds 3 and 5 pass here,
            // while G to Z below are left to kind 5.
            if (kind != 3 && kind != 5)
                return 0;
        } else if ((c >= L'G' && c <= L'Z') || (c >= L'g' && c <= L'z')) {
            if (kind != 5)
                return 0;
        } else {
            return 0;
        }
    }
    if (kind != 4)
        return 1;
    // Word-and-bit: any leading value up to 15 is a bit of its own (a dashed
    // unit text such as "-5" included); above it the last two digits are the bit.
    const long value = wcstol(text, nullptr, 10);
    if (value <= 15)
        return 1;
    // 1215 gives 15 and passes; 1216 gives 16 and fails.
    return value % 100 <= 15 ? 1 : 0;
}

namespace {

CString BodyWithoutLineFeeds(const wchar_t* text)
{
    // Skips the device letter, so the text must not be empty; both callers check the length first.
    CStringEx body(text + 1);
    body.RemoveLfCode();
    return body;
}

// Two hexadecimal numbers around a '-' inside the body, else one.
int IsValidUnitBody(const CString& body)
{
    // "1F-2A" is tested as "1F" and "2A". A dash in front is no split and fails the plain test
    // below, as does a second dash, which lands in the right half. An empty right half fails too.
    const int dash = body.Find(L'-');
    if (dash > 0)
        return IsValidNumberOfKind(body.Left(dash), 3, FALSE) && IsValidNumberOfKind(body.Mid(dash + 1), 3, FALSE)
                   ? 1
                   : 0;
    return IsValidNumberOfKind(body, 3, FALSE);
}

}  // namespace

int IsValidPlcDeviceText(const wchar_t* text)
{
    // The length is taken before line feeds are removed. It also keeps wcschr from matching its
    // own terminator on an empty text.
    if (!text || wcslen(text) < 4 || !wcschr(L"DNRSU", text[0]))
        return 0;
    return IsValidUnitBody(BodyWithoutLineFeeds(text));
}

int IsValidPlcAddress(const wchar_t* text)
{
    if (!text || wcslen(text) < 2)
        return 0;
    CString body = BodyWithoutLineFeeds(text);
    switch (text[0]) {
    case L'D': case L'N': case L'R': case L'S': case L'U':
        return IsValidUnitBody(body);
    case L'C': case L'K': case L'L': case L'M': case L'V':
        return IsValidNumberOfKind(body, 3, FALSE);
    case L'T':
        // "T/C12" is tested as "12"; the slash would otherwise fail as a character outside the
        // hexadecimal digits. Four characters guarantee at least one after "T/C".
        if (wcslen(text) >= 4 && text[1] == L'/' && text[2] == L'C')
            body = text + 3;
        return IsValidNumberOfKind(body, 3, FALSE);
    default:
        return 0;
    }
}

int IsValidPlcAddressWithCpu(const wchar_t* text, int* cpuOut)
{
    if (!text || wcslen(text) < 4 || text[0] != L'P' || text[1] < L'1' || text[1] > L'3' || text[2] != L'-')
        return 0;
    // Set as soon as the prefix fits, before the address is checked: the caller may find a CPU
    // number here although the result is 0. With a bad prefix it stays as it was.
    if (cpuOut)
        *cpuOut = text[1] - L'0';
    return IsValidPlcAddress(text + 3);
}

int IsCpuAddressingPlc(WORD plcType, WORD subCode)
{
    const int plcClass = CPcTable::GetType(plcType);
    return (plcClass == 3 && subCode <= 4) || (plcClass == 4 && subCode == 0) ? 1 : 0;
}

int IsValidPlcAddressForType(const PlcDrawingType* drawing, const wchar_t* text)
{
    if (!drawing || !drawing->isDrawing || !IsCpuAddressingPlc(drawing->plcType, drawing->subCode))
        return 0;
    return IsValidPlcAddressWithCpu(text);
}

int IsActiveDrawingPlcClassAddressing()
{
    WORD plcType = 0;
    WORD subCode = 0;
    if (!KvAppShell().GetActiveDrawingPlcType(plcType, subCode))
        return 0;
    return IsCpuAddressingPlc(plcType, subCode);
}

// Only one text gets the prefix: the primary, or the secondary when the primary is empty. A text
// that starts with P or has a dash as its third character is left alone, so a repeated call does
// not prefix twice.
void AddPlcCpuPrefix(CString& primary, CString& secondary, int cpuIndex)
{
    CString* target = &primary;
    if (primary.IsEmpty()) {
        if (secondary.IsEmpty())
            return;
        target = &secondary;
    }
    const CString& t = *target;
    if (!TakesCpuPrefix(t[0]) || t[0] == L'P' || (t.GetLength() >= 3 && t[2] == L'-'))
        return;
    // The unsigned cast turns -1 into 65535, so a negative index takes the P1 branch like one that
    // is too large. Index 2 gives "P3-", index 3 gives "P1-".
    const WORD index = static_cast<WORD>(cpuIndex);
    CString prefixed;
    prefixed.Format(L"P%d-%s", index <= 2 ? index + 1 : 1, static_cast<const wchar_t*>(t));
    *target = prefixed;
}

void RemovePlcCpuPrefix(CString& text)
{
    // The middle character is not checked, so the cut is wider than the P1 to P3 that the validity
    // test accepts.
    if (text.GetLength() >= 3 && text[0] == L'P' && text[2] == L'-')
        text = text.Mid(3);
}

int GetPlcCpuNumber(const wchar_t* text)
{
    // The dash is required here, whereas GetLeadingCpuNumber also takes a bare "P2" and returns 2.
    if (!text || wcslen(text) < 3 || text[0] != L'P' || text[2] != L'-')
        return 0;
    return text[1] >= L'1' && text[1] <= L'3' ? text[1] - L'0' : 0;
}

int GetLeadingCpuNumber(const wchar_t* text)
{
    if (!text || wcslen(text) < 2 || text[0] != L'P')
        return 0;
    return text[1] >= L'1' && text[1] <= L'3' ? text[1] - L'0' : 0;
}

int IsCpuPrefixPageKind(int pageKind)
{
    return pageKind == 1 || pageKind == 6 ? 1 : 0;
}

void SplitPlcAddress(const wchar_t* text, CString& prefix, CString& number)
{
    prefix = text ? text : L"";
    number.Empty();
    const int length = prefix.GetLength();
    int start = 0;
    // E and C are hexadecimal digits themselves, so without this start "EX10" would split before
    // the E. It becomes "EX" and "10".
    if (length > 1 && prefix[0] == L'E' && wcschr(L"CLMTXY", prefix[1]))
        start = 2;
    for (int i = start; i < length; ++i) {
        // The limit of 0x80 keeps out wide digits that a locale might class as hexadecimal.
        if (iswxdigit(prefix[i]) && prefix[i] < 0x80) {
            // The number must be taken before the prefix is shortened, since both come from the
            // same string. Without any digit the whole text stays in the prefix.
            number = prefix.Mid(i);
            prefix = prefix.Left(i);
            return;
        }
    }
}

CString NormalizePlcAddressText(const CString& text)
{
    if (text.GetLength() <= 1)
        return text;
    CString body = text;
    // The mark comes off first so that an all-zero number is recognized: "X00 R" becomes "X0 R",
    // where stripping zeros with the mark in place would leave no digit.
    const bool mark = body.Right(2) == L" R";
    if (mark)
        body = body.Left(body.GetLength() - 2);
    CString prefix;
    CString number;
    SplitPlcAddress(body, prefix, number);
    if (number.GetLength() <= 1)
        return text;
    int i = 0;
    // "X0010" becomes "X10"; a number of zeros only keeps one, so "X000" becomes "X0".
    while (i < number.GetLength() && number[i] == L'0')
        ++i;
    CString result;
    if (i < number.GetLength())
        result.Format(L"%s%s", static_cast<const wchar_t*>(prefix), static_cast<const wchar_t*>(number.Mid(i)));
    else
        result.Format(L"%s0", static_cast<const wchar_t*>(prefix));
    if (mark)
        result += L" R";
    return result;
}

int IsPlcTypeCommandEnabled(WORD plcType)
{
    return plcType != 0 ? 1 : 0;
}
