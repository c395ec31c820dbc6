#include "platform/core/CodePage.h"

#include "platform/core/LastError.h"

#include <iconv.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>

// CP932 is held as two 64K tables, built once from glibc's "CP932" converter
// and then corrected where it differs from Windows. The tables are read-only
// after start-up, so every thread converts without locks, and iconv's
// descriptors (which are not thread-safe) never outlive the build.
//
// Encoding uses only round-trip codes: a character is encodable when some
// CP932 code decodes to it. glibc also encodes a few characters one way
// (U+00A5 to 0x5C, U+203E to 0x7E, U+2016 to 0x8161, U+2212 to 0x817C,
// U+301C to 0x8160, U+2014 to 0x815C, U+00A2/U+00A3/U+00AC to 0x8191/0x8192/0x81CA);
// those are Windows' best-fit mappings and count as unconvertible here, so
// a text that would not come back unchanged is always reported.
// Where several codes decode to one character, Windows encodes to the
// lowest code, except that the NEC-selected IBM extensions (0xED40..0xEEFC)
// give way to the IBM extensions (0xFA40..0xFC4B).

namespace {

constexpr std::uint16_t kNoCode = 0;

bool IsLead(unsigned b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }
bool IsTrail(unsigned b) { return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC); }

struct Cp932Tables {
    // Indexed by a single byte or by lead << 8 | trail; 0 means no character
    // (index 0 itself is NUL).
    std::array<char16_t, 0x10000> toWide{};
    // Indexed by a BMP character; 0 means no code (U+0000 itself is 0x00).
    std::array<std::uint16_t, 0x10000> toCode{};

    Cp932Tables()
    {
        LoadFromIconv();
        ApplyWindowsMappings();
        BuildEncoder();
    }

    char16_t DecodeWithIconv(iconv_t cd, const unsigned char* bytes, size_t count)
    {
        char32_t out[2] = {};
        char* in = reinterpret_cast<char*>(const_cast<unsigned char*>(bytes));
        char* outp = reinterpret_cast<char*>(out);
        size_t inLeft = count;
        size_t outLeft = sizeof out;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        if (iconv(cd, &in, &inLeft, &outp, &outLeft) == static_cast<size_t>(-1) || inLeft != 0 ||
            outLeft != sizeof out - sizeof(char32_t) || out[0] > 0xFFFF)
            return 0;
        return static_cast<char16_t>(out[0]);
    }

    void LoadFromIconv()
    {
        iconv_t cd = iconv_open("UTF-32LE", "CP932");
        if (cd == reinterpret_cast<iconv_t>(-1)) {
            std::fputs("korvane: the C library has no CP932 converter; 8-bit text is limited to ASCII\n",
                       stderr);
            for (unsigned b = 0; b < 0x80; ++b)
                toWide[b] = static_cast<char16_t>(b);
            return;
        }
        for (unsigned b = 0; b < 0x100; ++b) {
            if (IsLead(b))
                continue;
            unsigned char one = static_cast<unsigned char>(b);
            toWide[b] = DecodeWithIconv(cd, &one, 1);
        }
        for (unsigned lead = 0x81; lead <= 0xFC; ++lead) {
            if (!IsLead(lead))
                continue;
            for (unsigned trail = 0x40; trail <= 0xFC; ++trail) {
                if (!IsTrail(trail))
                    continue;
                const unsigned char two[2] = {static_cast<unsigned char>(lead), static_cast<unsigned char>(trail)};
                toWide[lead << 8 | trail] = DecodeWithIconv(cd, two, 2);
            }
        }
        iconv_close(cd);
    }

    // What Windows decodes, pinned here so that a converter following plain
    // Shift-JIS or JIS X 0208 (yen sign, overline, wave dash, ...) cannot leak in.
    void ApplyWindowsMappings()
    {
        static constexpr struct {
            std::uint16_t code;
            char16_t ch;
        } kPinned[] = {
            {0x5C, 0x005C},   {0x7E, 0x007E},   {0x815C, 0x2015}, {0x815F, 0xFF3C},
            {0x8160, 0xFF5E}, {0x8161, 0x2225}, {0x817C, 0xFF0D}, {0x8191, 0xFFE0},
            {0x8192, 0xFFE1}, {0x81CA, 0xFFE2},
            // Single bytes that Windows maps and glibc leaves undefined.
            {0x80, 0x0080},   {0xA0, 0xF8F0},   {0xFD, 0xF8F1},   {0xFE, 0xF8F2},
            {0xFF, 0xF8F3},
        };
        for (const auto& p : kPinned)
            toWide[p.code] = p.ch;
        for (unsigned b = 0; b < 0x80; ++b)
            toWide[b] = static_cast<char16_t>(b);
        // Half-width katakana, 0xA1..0xDF = U+FF61..U+FF9F.
        for (unsigned b = 0xA1; b <= 0xDF; ++b)
            toWide[b] = static_cast<char16_t>(0xFF61 + (b - 0xA1));
        // User-defined area: lead bytes 0xF0..0xF9, 188 codes each, from U+E000.
        unsigned pua = 0xE000;
        for (unsigned lead = 0xF0; lead <= 0xF9; ++lead)
            for (unsigned trail = 0x40; trail <= 0xFC; ++trail)
                if (IsTrail(trail))
                    toWide[lead << 8 | trail] = static_cast<char16_t>(pua++);
    }

    void BuildEncoder()
    {
        auto rank = [](unsigned code) { return (code >= 0xED00 && code <= 0xEEFF) ? code + 0x10000 : code; };
        for (unsigned code = 0; code < 0x10000; ++code) {
            char16_t ch = toWide[code];
            if (ch == 0 && code != 0)
                continue;
            std::uint16_t& slot = toCode[ch];
            if (ch != 0 && slot != kNoCode && rank(slot) < rank(code))
                continue;
            slot = static_cast<std::uint16_t>(code);
        }
    }
};

const Cp932Tables& Tables()
{
    // Never destroyed: destructors that run at exit still convert texts.
    static const auto* tables = new Cp932Tables;
    return *tables;
}

// One character from the front of the bytes. Returns the bytes consumed
// (at least 1) and whether they form a character.
size_t DecodeOne(const Cp932Tables& t, const unsigned char* p, size_t n, char16_t& ch, bool& ok)
{
    unsigned b = p[0];
    if (!IsLead(b)) {
        ch = t.toWide[b];
        ok = ch != 0 || b == 0;
        if (!ok)
            ch = static_cast<char16_t>(kUnconvertibleChar);
        return 1;
    }
    ok = false;
    ch = static_cast<char16_t>(kUnconvertibleChar);
    if (n < 2 || !IsTrail(p[1]))
        return 1;  // a lone lead byte; what follows is read on its own
    char16_t mapped = t.toWide[b << 8 | p[1]];
    if (mapped != 0) {
        ch = mapped;
        ok = true;
    }
    return 2;
}

// Decodes all bytes; false when a sequence had no character.
bool DecodeCp932(std::string_view bytes, std::wstring& out)
{
    const Cp932Tables& t = Tables();
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    size_t n = bytes.size();
    out.clear();
    out.reserve(n);
    bool allOk = true;
    while (n > 0) {
        char16_t ch = 0;
        bool ok = false;
        size_t used = DecodeOne(t, p, n, ch, ok);
        out.push_back(static_cast<wchar_t>(ch));
        allOk = allOk && ok;
        p += used;
        n -= used;
    }
    return allOk;
}

// Returns the CP932 code of a character, or -1.
int EncodeOne(const Cp932Tables& t, wchar_t ch)
{
    auto u = static_cast<std::uint32_t>(ch);
    if (u > 0xFFFF)
        return -1;
    std::uint16_t code = t.toCode[u];
    if (code == kNoCode && u != 0)
        return -1;
    return code;
}

void AppendCode(std::string& out, int code)
{
    if (code > 0xFF)
        out.push_back(static_cast<char>(code >> 8));
    out.push_back(static_cast<char>(code & 0xFF));
}

void EncodeCp932(std::wstring_view text, std::string& out, std::string_view defaultBytes, bool& usedDefault)
{
    const Cp932Tables& t = Tables();
    out.clear();
    out.reserve(text.size() * 2);
    usedDefault = false;
    for (wchar_t ch : text) {
        int code = EncodeOne(t, ch);
        if (code < 0) {
            out.append(defaultBytes);
            usedDefault = true;
        } else {
            AppendCode(out, code);
        }
    }
}

constexpr char32_t kReplacement = 0xFFFD;

bool IsSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDFFF; }
bool IsScalar(char32_t c) { return c <= 0x10FFFF && !IsSurrogate(c); }

void AppendUtf8(std::string& out, char32_t c)
{
    if (!IsScalar(c))
        c = kReplacement;
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

// Decodes UTF-8; each ill-formed sequence becomes one U+FFFD. False when
// there was one.
bool DecodeUtf8(std::string_view bytes, std::wstring& out)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const size_t n = bytes.size();
    out.clear();
    out.reserve(n);
    bool allOk = true;
    size_t i = 0;
    while (i < n) {
        unsigned b = p[i];
        if (b < 0x80) {
            out.push_back(static_cast<wchar_t>(b));
            ++i;
            continue;
        }
        int extra = 0;
        char32_t c = 0;
        char32_t min = 0;
        if (b >= 0xC2 && b <= 0xDF) {
            extra = 1;
            c = b & 0x1F;
            min = 0x80;
        } else if (b >= 0xE0 && b <= 0xEF) {
            extra = 2;
            c = b & 0x0F;
            min = 0x800;
        } else if (b >= 0xF0 && b <= 0xF4) {
            extra = 3;
            c = b & 0x07;
            min = 0x10000;
        } else {
            out.push_back(static_cast<wchar_t>(kReplacement));
            allOk = false;
            ++i;
            continue;
        }
        size_t j = i + 1;
        int got = 0;
        while (got < extra && j < n && (p[j] & 0xC0) == 0x80) {
            c = (c << 6) | (p[j] & 0x3F);
            ++j;
            ++got;
        }
        if (got < extra || c < min || !IsScalar(c)) {
            out.push_back(static_cast<wchar_t>(kReplacement));
            allOk = false;
            i = j;
            continue;
        }
        out.push_back(static_cast<wchar_t>(c));
        i = j;
    }
    return allOk;
}

enum class Codec { Cp932, Utf8, Unsupported };

Codec CodecOf(UINT codePage)
{
    switch (codePage) {
    case CP_ACP:
    case CP_OEMCP:
    case CP_THREAD_ACP:
    case 932:
        return Codec::Cp932;
    case CP_UTF8:
        return Codec::Utf8;
    default:
        return Codec::Unsupported;
    }
}

}  // namespace

std::wstring Cp932ToWide(std::string_view bytes)
{
    std::wstring out;
    DecodeCp932(bytes, out);
    return out;
}

std::string WideToCp932(std::wstring_view text, bool* usedDefault, char defaultChar)
{
    std::string out;
    bool used = false;
    EncodeCp932(text, out, std::string_view(&defaultChar, 1), used);
    if (usedDefault)
        *usedDefault = used;
    return out;
}

bool Cp932CanEncode(std::wstring_view text)
{
    const Cp932Tables& t = Tables();
    for (wchar_t ch : text)
        if (EncodeOne(t, ch) < 0)
            return false;
    return true;
}

std::u16string WideToUtf16(std::wstring_view text)
{
    std::u16string out;
    out.reserve(text.size());
    for (wchar_t wc : text) {
        auto c = static_cast<char32_t>(wc);
        if (!IsScalar(c))
            c = kReplacement;
        if (c >= 0x10000) {
            c -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(c));
        }
    }
    return out;
}

bool HasUtf16LeMark(std::string_view bytes)
{
    return bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
           static_cast<unsigned char>(bytes[1]) == 0xFE;
}

std::wstring Utf16LeToWide(std::string_view bytes)
{
    std::u16string units(bytes.size() / 2, u'\0');
    for (size_t i = 0; i < units.size(); ++i)
        units[i] = static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                         (static_cast<unsigned char>(bytes[2 * i + 1]) << 8));
    return Utf16ToWide(units);
}

std::wstring TextFileToWide(std::string_view bytes, bool* utf16)
{
    const bool marked = HasUtf16LeMark(bytes);
    if (utf16)
        *utf16 = marked;
    return marked ? Utf16LeToWide(bytes.substr(2)) : Cp932ToWide(bytes);
}

std::vector<std::wstring> SplitTextLines(std::wstring_view text)
{
    std::vector<std::wstring> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find(L'\n', start);
        if (end == std::wstring_view::npos)
            end = text.size();
        std::wstring_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == L'\r')
            line.remove_suffix(1);
        lines.emplace_back(line);
        start = end + 1;
    }
    return lines;
}

std::wstring Utf16ToWide(std::u16string_view text)
{
    std::wstring out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (IsSurrogate(c)) {
            c = kReplacement;
        }
        out.push_back(static_cast<wchar_t>(c));
    }
    return out;
}

int Utf16Length(std::wstring_view text)
{
    int units = 0;
    for (wchar_t wc : text) {
        auto c = static_cast<char32_t>(wc);
        units += (c >= 0x10000 && c <= 0x10FFFF) ? 2 : 1;
    }
    return units;
}

std::string WideToUtf8(std::wstring_view text)
{
    std::string out;
    out.reserve(text.size());
    for (wchar_t wc : text)
        AppendUtf8(out, static_cast<char32_t>(wc));
    return out;
}

std::wstring Utf8ToWide(std::string_view bytes)
{
    std::wstring out;
    DecodeUtf8(bytes, out);
    return out;
}

int MultiByteToWideChar(UINT codePage, DWORD flags, const char* src, int srcLength, wchar_t* dst,
                        int dstCapacity)
{
    const Codec codec = CodecOf(codePage);
    if (codec == Codec::Unsupported || src == nullptr || srcLength == 0 || srcLength < -1 ||
        dstCapacity < 0 || (dst == nullptr && dstCapacity > 0) ||
        (dst != nullptr && static_cast<const void*>(dst) == static_cast<const void*>(src))) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const size_t length = srcLength == -1 ? std::strlen(src) + 1 : static_cast<size_t>(srcLength);
    std::wstring text;
    const bool ok = codec == Codec::Cp932 ? DecodeCp932(std::string_view(src, length), text)
                                          : DecodeUtf8(std::string_view(src, length), text);
    if (!ok && (flags & MB_ERR_INVALID_CHARS)) {
        SetLastError(ERROR_NO_UNICODE_TRANSLATION);
        return 0;
    }
    const int needed = static_cast<int>(text.size());
    if (dstCapacity == 0)
        return needed;
    if (needed > dstCapacity) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    std::memcpy(dst, text.data(), text.size() * sizeof(wchar_t));
    return needed;
}

int WideCharToMultiByte(UINT codePage, DWORD flags, const wchar_t* src, int srcLength, char* dst,
                        int dstCapacity, const char* defaultChar, BOOL* usedDefaultChar)
{
    (void)flags;  // never a best fit, with or without WC_NO_BEST_FIT_CHARS
    const Codec codec = CodecOf(codePage);
    if (codec == Codec::Unsupported || src == nullptr || srcLength == 0 || srcLength < -1 ||
        dstCapacity < 0 || (dst == nullptr && dstCapacity > 0) ||
        (dst != nullptr && static_cast<const void*>(dst) == static_cast<const void*>(src)) ||
        (codec == Codec::Utf8 && (defaultChar != nullptr || usedDefaultChar != nullptr))) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const size_t length = srcLength == -1 ? std::wcslen(src) + 1 : static_cast<size_t>(srcLength);
    const std::wstring_view text(src, length);
    std::string bytes;
    if (codec == Codec::Cp932) {
        // A double-byte default character is used whole; anything else by its first byte.
        std::string_view def("?", 1);
        if (defaultChar != nullptr) {
            const auto* d = reinterpret_cast<const unsigned char*>(defaultChar);
            def = std::string_view(defaultChar, IsLead(d[0]) && IsTrail(d[1]) ? 2 : 1);
        }
        bool used = false;
        EncodeCp932(text, bytes, def, used);
        if (usedDefaultChar)
            *usedDefaultChar = used ? TRUE : FALSE;
    } else {
        bytes = WideToUtf8(text);
    }
    const int needed = static_cast<int>(bytes.size());
    if (dstCapacity == 0)
        return needed;
    if (needed > dstCapacity) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    std::memcpy(dst, bytes.data(), bytes.size());
    return needed;
}
