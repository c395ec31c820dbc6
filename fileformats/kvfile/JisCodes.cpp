/*
 * Converts character codes between JIS, Shift-JIS and EUC-JP, and texts between half and full
 * width. JisToSjis and SjisToJis do the code arithmetic, without checking that the input is a
 * valid code; the other code routines split, join or mark bytes around them. The text routines
 * take a lead and its trail as a pair and build the result in a second string. They swap it in
 * only after the loop, which reads the text's own buffer through a reference.
 */
#include "fileformats/kvfile/JisCodes.h"

#include "platform/core/CharWidth.h"

#include <string>

namespace {

// Keeps the low eight bits, so a unit above 0xFF is classed by its low byte alone.
unsigned int Byte(wchar_t unit) { return static_cast<unsigned int>(unit) & 0xFF; }

// Shift-JIS lead bytes, as the module's text routines know them.
bool Lead(unsigned int b) { return (b >= 0x80 && b <= 0x9F) || (b >= 0xE0 && b <= 0xEF); }
bool HalfKana(unsigned int b) { return b >= 0xA1 && b <= 0xDF; }

void AppendCode(std::wstring& out, WORD code)
{
    out += static_cast<wchar_t>(code >> 8);
    out += static_cast<wchar_t>(code & 0xFF);
}

}  // namespace

WORD JisToSjis(WORD jis)
{
    const unsigned int j1 = jis >> 8;
    const unsigned int j2 = jis & 0xFF;
    // Two JIS rows share one lead byte, and the leads jump over the half-width katakana range: row
    // 0x5E gives 0x9F, row 0x5F gives 0xE0.
    const unsigned int s1 = ((j1 + 1) >> 1) + (j1 <= 0x5E ? 0x70 : 0xB0);
    unsigned int s2;
    // An odd row takes the lower trail bytes, skipping 0x7F; an even row starts at 0x9F. So 0x2121
    // gives 0x8140, and 0x3021 gives 0x889F.
    if (j1 & 1)
        s2 = j2 + (j2 <= 0x5F ? 0x1F : 0x20);
    else
        s2 = j2 + 0x7E;
    return static_cast<WORD>(((s1 & 0xFF) << 8) | (s2 & 0xFF));
}

void JisToSjisInPlace(BYTE& first, BYTE& second)
{
    const WORD s = JisToSjis(static_cast<WORD>((first << 8) | second));
    first = static_cast<BYTE>(s >> 8);
    second = static_cast<BYTE>(s & 0xFF);
}

WORD SjisToJis(WORD sjis)
{
    const unsigned int s1 = sjis >> 8;
    const unsigned int s2 = sjis & 0xFF;
    unsigned int j1 = (s1 - (s1 <= 0x9F ? 0x70 : 0xB0)) << 1;
    unsigned int j2;
    // A trail below 0x9F means the odd row of the pair, one less than the doubled lead: 0x8140
    // doubles to 0x22 and gives 0x2121, while 0x889F gives 0x3021.
    if (s2 < 0x9F) {
        j1 -= 1;
        j2 = s2 - (s2 >= 0x80 ? 0x20 : 0x1F);
    } else {
        j2 = s2 - 0x7E;
    }
    return static_cast<WORD>(((j1 & 0xFF) << 8) | (j2 & 0xFF));
}

void SjisToJisInPlace(BYTE* bytes)
{
    if (bytes == nullptr)
        return;
    const WORD j = SjisToJis(static_cast<WORD>((bytes[0] << 8) | bytes[1]));
    bytes[0] = static_cast<BYTE>(j >> 8);
    bytes[1] = static_cast<BYTE>(j & 0xFF);
}

void SjisToJisPair(BYTE& first, BYTE& second)
{
    const WORD j = SjisToJis(static_cast<WORD>((first << 8) | second));
    first = static_cast<BYTE>((j >> 8) | 0x80);
    second = static_cast<BYTE>((j & 0xFF) | 0x80);
}

void SjisToEucText(CString& text)
{
    const std::wstring& s = text.str();
    std::wstring out;
    out.reserve(s.size() + s.size() / 2);
    for (size_t i = 0; i < s.size(); ++i) {
        const unsigned int b = Byte(s[i]);
        if (Lead(b) && i + 1 < s.size()) {
            BYTE first = static_cast<BYTE>(b);
            BYTE second = static_cast<BYTE>(Byte(s[++i]));
            SjisToJisPair(first, second);
            out += static_cast<wchar_t>(first);
            out += static_cast<wchar_t>(second);
        } else if (HalfKana(b)) {
            out += static_cast<wchar_t>(0x8E);
            out += static_cast<wchar_t>(b);
        } else {
            out += s[i];
        }
    }
    text.str().swap(out);
}

void EucToSjisText(CString& text)
{
    const std::wstring& s = text.str();
    std::wstring out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        const unsigned int b = Byte(s[i]);
        if (b == 0x8E && i + 1 < s.size() && HalfKana(Byte(s[i + 1]))) {
            out += s[++i];
        } else if (b >= 0xA1 && b <= 0xFE && i + 1 < s.size() && Byte(s[i + 1]) >= 0xA1) {
            // Clearing both 0x80 bits gives the JIS code: 0xB0 0xA1 becomes 0x3021, then Shift-JIS
            // 0x889F.
            const WORD jis = static_cast<WORD>(((b & 0x7F) << 8) | (Byte(s[++i]) & 0x7F));
            AppendCode(out, JisToSjis(jis));
        } else {
            out += s[i];
        }
    }
    text.str().swap(out);
}

int HalfToFullSjis(unsigned int ch, BYTE output[2])
{
    const WORD full = ch <= 0xFF ? kSjisHalfToFull[ch] : WORD{0};
    if (full == 0)
        return 0;
    output[0] = static_cast<BYTE>(full >> 8);
    output[1] = static_cast<BYTE>(full & 0xFF);
    return 1;
}

int HalfToFullEuc(unsigned int ch, BYTE output[2])
{
    if (!HalfToFullSjis(ch, output))
        return 0;
    // The output already holds the Shift-JIS pair here and is recoded in place.
    SjisToJisPair(output[0], output[1]);
    return 1;
}

void HalfToFullText(CString& text)
{
    const std::wstring& s = text.str();
    std::wstring out;
    out.reserve(s.size() * 2);
    for (size_t i = 0; i < s.size(); ++i) {
        const unsigned int b = Byte(s[i]);
        if (Lead(b) && i + 1 < s.size()) {
            out += s[i];
            out += s[++i];
            continue;
        }
        const unsigned int next = i + 1 < s.size() ? Byte(s[i + 1]) : 0;
        if (HalfKana(b) && (next == kSjisVoicedMark || next == kSjisSemiVoicedMark)) {
            const WORD marked = SjisHalfToFull(static_cast<BYTE>(b), static_cast<BYTE>(next));
            // When the mark does not combine with this kana, the kana is widened alone below and
            // the mark is taken up on the next turn.
            if (marked != 0) {
                AppendCode(out, marked);
                ++i;
                continue;
            }
        }
        // The table is indexed by the low byte, so the whole unit is checked too; otherwise a unit
        // such as 0x3041 would be widened as 0x41.
        const WORD full = b <= 0xFF && static_cast<unsigned int>(s[i]) <= 0xFF ? kSjisHalfToFull[b] : WORD{0};
        if (full != 0)
            AppendCode(out, full);
        else
            out += s[i];
    }
    text.str().swap(out);
}

int FullToHalfChar(BYTE output[2], WORD sjis)
{
    return SjisFullToHalf(sjis, output);
}

void FullToHalfText(CString& text)
{
    const std::wstring& s = text.str();
    std::wstring out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        const unsigned int b = Byte(s[i]);
        if (Lead(b) && i + 1 < s.size()) {
            const WORD code = static_cast<WORD>((b << 8) | Byte(s[i + 1]));
            BYTE half[2];
            const int n = SjisFullToHalf(code, half);
            if (n > 0) {
                for (int k = 0; k < n; ++k)
                    out += static_cast<wchar_t>(half[k]);
            } else {
                out += s[i];
                out += s[i + 1];
            }
            // The trail is passed over in either case, as it can look like a lead itself: in
            // 0x8181 both bytes are 0x81.
            ++i;
        } else {
            out += s[i];
        }
    }
    text.str().swap(out);
}
