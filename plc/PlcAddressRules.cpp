/*
 * Checks PLC address texts and counts them up in octal, decimal, hexadecimal and two mixed forms.
 * Validation and counting are separate paths: the first looks at characters only, the second
 * converts to numbers, adds one step and formats the result again. The PLC type decides how a part
 * behind a separator is treated, the step type how a plain number counts. The counter does not
 * validate but reads the digits it can, so a caller that wants bad text refused has to run the
 * check first.
 */
#include "plc/PlcAddressRules.h"

#include <cwchar>

namespace {

bool IsAsciiDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }
bool IsHexDigit(wchar_t c) { return IsAsciiDigit(c) || (c >= L'A' && c <= L'F') || (c >= L'a' && c <= L'f'); }

// Reads the text in the base as far as it goes; an empty text is 0.
long long ReadNumber(const CString& text, int base)
{
    long long value = 0;
    for (int i = 0; i < text.GetLength(); ++i) {
        const wchar_t c = text[i];
        int digit = -1;
        if (IsAsciiDigit(c))
            digit = c - L'0';
        else if (c >= L'A' && c <= L'F')
            digit = c - L'A' + 10;
        else if (c >= L'a' && c <= L'f')
            digit = c - L'a' + 10;
        // The first character that is no digit of the base ends the reading, so 18 in base 8 gives
        // 1.
        if (digit < 0 || digit >= base)
            break;
        value = value * base + digit;
        // Keeps the arithmetic inside 64 bits: value is at most 2^48 before a step, so times 16
        // plus 15 still fits easily. Digits behind that point stay unread.
        if (value > (1LL << 48))
            break;
    }
    return value;
}

CString Written(const wchar_t* format, long long value, int padTo)
{
    CString text;
    text.Format(format, static_cast<long long>(value));
    // Only fills up and never cuts: 100 with padTo 2 stays 100.
    while (padTo > 0 && text.GetLength() < padTo)
        text = L"0" + text;
    return text;
}

}  // namespace

CString GetFunctionCode(const CString& deviceName)
{
    for (int i = 0; i < deviceName.GetLength(); ++i)
        if (IsAsciiDigit(deviceName[i]))
            return deviceName.Left(i);
    return deviceName;
}

BOOL ContainsChar(const CString& text, wchar_t ch) { return text.Find(ch) >= 0 ? TRUE : FALSE; }

BOOL IsDigitsOfRadix(const CString& text, int radix, BOOL separators)
{
    if (radix < 0 || radix > 4)
        return FALSE;
    for (int i = 0; i < text.GetLength(); ++i) {
        const wchar_t c = text[i];
        bool ok = false;
        // Tests single characters, not the form of the address, so allowed separators pass in any
        // number and position.
        switch (radix) {
        case 0: ok = (c >= L'0' && c <= L'7') || (separators && c == L'.'); break;
        case 1:
        case 3: ok = IsAsciiDigit(c) || (separators && c == L'.'); break;
        default: ok = IsHexDigit(c) || (separators && (c == L'.' || c == L'-')); break;
        }
        if (!ok)
            return FALSE;
    }
    return TRUE;
}

int SetDefaultStepType(int plcType)
{
    switch (plcType) {
    case 1: case 19: case 20: case 26: case 29: case 30: case 31: case 33: return kPlcStepOctal;
    case 2: case 3: case 4: case 5: case 18: return kPlcStepHex;
    case 21: case 22: case 23: case 24: return kPlcStepDecimal015;
    case 37: case 38: return kPlcStepDecimalBitF;
    default: return kPlcStepDecimal;
    }
}

BOOL IsValidStartAddress(int plcType, int stepType, const CString& device, const CString& a)
{
    switch (plcType) {
    case 3: case 4: case 5: {
        // With a dash both parts are hexadecimal whatever the step type, so 1F-A passes even under
        // the decimal step. Only a text without a dash goes by stepType.
        const int dash = a.ReverseFind(L'-');
        if (dash >= 0)
            return IsDigitsOfRadix(a.Mid(dash + 1), 2, TRUE) && IsDigitsOfRadix(a, 2, TRUE);
        return IsDigitsOfRadix(a, stepType, FALSE);
    }
    case 9: case 14: case 15: {
        const int dot = a.ReverseFind(L'.');
        if (dot >= 0) {
            if (!IsDigitsOfRadix(a.Mid(dot + 1), 2, TRUE))
                return FALSE;
            const CString word = stepType == kPlcStepDecimal ? a.Left(dot) : a;
            return IsDigitsOfRadix(word, stepType, FALSE);
        }
        return IsDigitsOfRadix(a, stepType, FALSE);
    }
    case 35: case 36: {
        // The dot is required, so 100 and the empty text fail. Behind it only octal digits pass:
        // 100.7 is accepted, 100.8 is not.
        const int dot = a.ReverseFind(L'.');
        return dot >= 0 && IsDigitsOfRadix(a.Mid(dot + 1), 0, TRUE) && IsDigitsOfRadix(a, 1, TRUE) ? TRUE : FALSE;
    }
    case 37: case 38: {
        // For these device letters the last character is a bit digit of its own, 0-9 or capital
        // A-F, and only what precedes it goes by stepType. Under the decimal step 12F passes and
        // 1F2 fails.
        const wchar_t first = device.IsEmpty() ? L'\0' : device[0];
        if (first == L'X' || first == L'Y' || first == L'R' || first == L'L' || first == L'P') {
            if (a.IsEmpty())
                return TRUE;
            const wchar_t last = a[a.GetLength() - 1];
            if (!IsAsciiDigit(last) && !(last >= L'A' && last <= L'F'))
                return FALSE;
            return a.GetLength() == 1 || IsDigitsOfRadix(a.Left(a.GetLength() - 1), stepType, FALSE);
        }
        return IsDigitsOfRadix(a, stepType, FALSE);
    }
    default:
        return IsDigitsOfRadix(a, stepType, FALSE);
    }
}

BOOL ValidateStartAddresses(const std::vector<PlcKindAddress>& kinds, int plcType, int stepType)
{
    // An unchecked kind cannot fail the check, and an empty list passes.
    for (const PlcKindAddress& kind : kinds)
        if (kind.checked && !IsValidStartAddress(plcType, stepType, kind.device, kind.address))
            return FALSE;
    return TRUE;
}

CString NextAddressText(int plcType, const CString& address, int stepType)
{
    const bool pad = !address.IsEmpty() && address[0] == L'0';
    int sep = -1;
    for (int i = 0; i < address.GetLength() && sep < 0; ++i)
        if (address[i] == L'.' || address[i] == L'-')
            sep = i;
    if (sep >= 0) {
        const CString wordText = address.Left(sep);
        const CString bitText = address.Mid(sep + 1);
        const int width = pad ? wordText.GetLength() : 0;
        int bitBase = 16, wordBase = 10, lastBit = 15;
        const wchar_t* wordFormat = L"%lld";
        const wchar_t* bitFormat = L"%llX";
        wchar_t separator = address[sep];
        // Bits run from 0 to 7 here, so 100.7 carries to 101.0.
        if (plcType == 35 || plcType == 36) {
            bitBase = 8;
            lastBit = 7;
            bitFormat = L"%llo";
            separator = L'.';
        } else if (plcType == 13 || plcType == 14 || plcType == 15) {
            if (stepType == kPlcStepHex) {
                wordBase = 16;
                wordFormat = L"%llX";
            }
            separator = L'.';
        } else if (plcType == 3 || plcType == 4 || plcType == 5) {
            // Both parts count in hexadecimal and the separator becomes a dash whichever was
            // typed: 1F.F gives 20-0.
            wordBase = 16;
            wordFormat = L"%llX";
            separator = L'-';
        }
        // Other types have no rule of their own: the bit counts in
        // hexadecimal into a decimal word, behind the separator typed.
        long long word = ReadNumber(wordText, wordBase);
        long long bit = ReadNumber(bitText, bitBase);
        // A bit beyond the last one carries too: with hexadecimal bits and a decimal word, 10.1F
        // gives 11.0.
        if (bit >= lastBit) {
            bit = 0;
            ++word;
        } else {
            ++bit;
        }
        CString text = Written(wordFormat, word, width);
        text += separator;
        // The bit is not padded; only the word keeps its width, so 010.01 gives 010.2.
        text += Written(bitFormat, bit, 0);
        return text;
    }
    // Octal 007 has width 3 and gives 010; 077 gives 100.
    const int width = pad ? address.GetLength() : 0;
    switch (stepType) {
    case kPlcStepOctal: return Written(L"%llo", ReadNumber(address, 8) + 1, width);
    case kPlcStepHex: return Written(L"%llX", ReadNumber(address, 16) + 1, width);
    case kPlcStepDecimal015: {
        // Adding 85 jumps from 15 to the next hundred: 114 gives 115, and 115 gives 200.
        const long long value = ReadNumber(address, 10);
        return Written(L"%lld", value + (value % 100 == 15 ? 85 : 1), width);
    }
    case kPlcStepDecimalBitF: {
        // Without this the empty text would count as word 0, bit 0 and come out as 01, while the
        // other step types give 1.
        if (address.IsEmpty())
            return L"1";
        // The last character is the bit and the rest the word: 12F gives 130. A lone 9 has an
        // empty word, read as 0, and gives 0A.
        long long word = ReadNumber(address.Left(address.GetLength() - 1), 10);
        long long bit = ReadNumber(address.Right(1), 16);
        if (bit >= 15) {
            bit = 0;
            ++word;
        } else {
            ++bit;
        }
        // The bit takes one place of the width, so the word is padded to one less: 009 gives 00A.
        return Written(L"%lld", word, width > 0 ? width - 1 : 0) + Written(L"%llX", bit, 0);
    }
    default: return Written(L"%lld", ReadNumber(address, 10) + 1, width);
    }
}
