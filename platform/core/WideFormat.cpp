/*
 * Renders printf-style patterns in two ways: a wide engine that parses conversions itself, and a
 * narrow path that leaves them to vsnprintf. For wide text, KvAppendFormatV copies literal runs
 * and calls FormatOne at a '%'; that fills a Spec, and Convert then reads the argument and appends
 * the result. Numbers are turned back into a narrow spec for snprintf, while strings, characters
 * and pointers are padded here. Arguments are taken in order through one shared va_list, so after
 * a failed conversion the rest of the pattern is emitted as plain text.
 */
#include "platform/core/WideFormat.h"

#include "platform/core/CodePage.h"

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <locale.h>
#include <string_view>

namespace {

// Qt sets the process locale from the environment; numbers written by the
// program must keep '.' all the same, so each conversion runs in "C".
class CNumericLocale {
public:
    // uselocale switches the calling thread only; the previous locale is kept for the destructor
    // to put back.
    CNumericLocale()
    {
        static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
        m_old = c ? uselocale(c) : static_cast<locale_t>(nullptr);
    }
    ~CNumericLocale()
    {
        // Null means that no switch took place, so there is nothing to restore.
        if (m_old)
            uselocale(m_old);
    }
    // A copy would restore the old locale a second time, perhaps after a later switch.
    CNumericLocale(const CNumericLocale&) = delete;
    CNumericLocale& operator=(const CNumericLocale&) = delete;

private:
    locale_t m_old;
};

// One numeric conversion by the C library; false when it refuses (a width
// beyond int, say).
template <typename T>
bool AppendNumber(std::wstring& out, const std::string& spec, T value)
{
    // Must outlive both snprintf calls, or the second could produce another length than the first.
    CNumericLocale cLocale;
    char small[128];
    int n = std::snprintf(small, sizeof small, spec.c_str(), value);
    if (n < 0)
        return false;
    // n leaves out the terminator, so a result of exactly 128 characters does not fit and takes
    // the longer path.
    if (static_cast<size_t>(n) < sizeof small) {
        out.append(small, small + n);
        return true;
    }
    // The extra character holds snprintf's terminator and is not appended to out.
    std::string big(static_cast<size_t>(n) + 1, '\0');
    if (std::snprintf(big.data(), big.size(), spec.c_str(), value) != n)
        return false;
    out.append(big.begin(), big.begin() + n);
    return true;
}

// The argument size named by the pattern; None means no modifier was given. It decides which type
// va_arg reads, so a wrong entry would misread the arguments that follow.
enum class Size { None, Char, Short, Long, LongLong, Int32, PtrSize, LongDouble, Wide };

// One parsed conversion without its letter. Width 0 means no width, but precision -1 means none
// was given, because a precision of 0 is meaningful.
struct Spec {
    bool left = false, plus = false, space = false, zero = false, alt = false;
    int width = 0;
    int precision = -1;
    Size size = Size::None;
};

// Rebuilds the spec in the order snprintf expects: left, width 8, precision 3, "ll" and 'd' give
// "%-8.3lld". Any '*' has already been replaced by its number.
std::string NarrowSpec(const Spec& s, const char* lengthModifier, wchar_t conversion)
{
    std::string spec = "%";
    if (s.left) spec += '-';
    if (s.plus) spec += '+';
    if (s.space) spec += ' ';
    if (s.zero) spec += '0';
    if (s.alt) spec += '#';
    if (s.width > 0) spec += std::to_string(s.width);
    if (s.precision >= 0) spec += '.' + std::to_string(s.precision);
    spec += lengthModifier;
    spec += static_cast<char>(conversion);
    return spec;
}

// Strings and characters: width counts characters; '0' pads with zeros as
// the Windows library does.
void AppendPadded(std::wstring& out, const Spec& s, std::wstring_view text)
{
    // Compared before subtracting, as the unsigned difference would wrap for text longer than the
    // width. Width 5 with "abc" gives a pad of 2.
    const size_t pad = s.width > 0 && static_cast<size_t>(s.width) > text.size()
                           ? static_cast<size_t>(s.width) - text.size()
                           : 0;
    if (s.left) {
        out += text;
        out.append(pad, L' ');
    } else {
        out.append(pad, s.zero ? L'0' : L' ');
        out += text;
    }
}

bool IsCp932Lead(unsigned char b)
{
    // Bytes 0xA0 to 0xDF, between the two ranges, count as single-byte characters.
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

// Length in bytes of an 8-bit string, at most maxBytes, never ending inside a
// two-byte character.
size_t NarrowLength(const char* p, int maxBytes)
{
    size_t n = 0;
    while (p[n] != '\0') {
        // A lead byte just before the terminator counts as one, so the loop cannot step over the
        // end. For the pair 0x82 0xA0 and maxBytes 1, the step of 2 does not fit and the length is
        // 0.
        const size_t step = IsCp932Lead(static_cast<unsigned char>(p[n])) && p[n + 1] != '\0' ? 2 : 1;
        if (maxBytes >= 0 && n + step > static_cast<size_t>(maxBytes))
            break;
        n += step;
    }
    return n;
}

// Reads one integer at its stated size and widens it to 64 bits, so that a single "ll" spec serves
// for all of them. A size that makes no sense for integers is refused before an argument is
// consumed.
bool ReadInteger(Spec& s, wchar_t conv, va_list* ap, std::wstring& out)
{
    const bool isSigned = conv == L'd' || conv == L'i';
    if (isSigned) {
        long long v;
        switch (s.size) {
        case Size::None: case Size::Int32: v = va_arg(*ap, int); break;
        // Variadic calls promote char and short to int, so int is what must be read; the cast then
        // cuts it, and %hhd of 300 prints 44.
        case Size::Char: v = static_cast<signed char>(va_arg(*ap, int)); break;
        case Size::Short: v = static_cast<short>(va_arg(*ap, int)); break;
        // Cut to 32 bits, the width of long on Windows.
        case Size::Long: v = static_cast<std::int32_t>(va_arg(*ap, long)); break;
        case Size::LongLong: v = va_arg(*ap, long long); break;
        case Size::PtrSize: v = va_arg(*ap, std::intptr_t); break;
        default: return false;
        }
        return AppendNumber(out, NarrowSpec(s, "ll", conv), v);
    }
    unsigned long long v;
    switch (s.size) {
    case Size::None: case Size::Int32: v = va_arg(*ap, unsigned int); break;
    case Size::Char: v = static_cast<unsigned char>(va_arg(*ap, int)); break;
    // Zero extension keeps the short width: %hx of -1 prints "ffff".
    case Size::Short: v = static_cast<unsigned short>(va_arg(*ap, int)); break;
    case Size::Long: v = static_cast<std::uint32_t>(va_arg(*ap, unsigned long)); break;
    case Size::LongLong: v = va_arg(*ap, unsigned long long); break;
    case Size::PtrSize: v = va_arg(*ap, std::uintptr_t); break;
    default: return false;
    }
    return AppendNumber(out, NarrowSpec(s, "ll", conv), v);
}

// One conversion; false for a spec the engine does not take.
bool Convert(Spec& s, wchar_t conv, va_list* ap, std::wstring& out)
{
    switch (conv) {
    case L'%':
        out += L'%';
        return true;
    case L'd': case L'i': case L'u': case L'x': case L'X': case L'o':
        return ReadInteger(s, conv, ap, out);
    case L'f': case L'F': case L'e': case L'E': case L'g': case L'G': case L'a': case L'A':
        if (s.size == Size::LongDouble)
            return AppendNumber(out, NarrowSpec(s, "L", conv), va_arg(*ap, long double));
        // 'l' has no effect on a floating conversion, since the argument is a double either way.
        if (s.size != Size::None && s.size != Size::Long)
            return false;
        return AppendNumber(out, NarrowSpec(s, "", conv), va_arg(*ap, double));
    case L'p': {
        // Windows: every hex digit of the pointer, upper case, no prefix.
        const auto v = reinterpret_cast<std::uintptr_t>(va_arg(*ap, void*));
        wchar_t digits[2 * sizeof v];
        // Starts at the highest hex digit: with 64-bit pointers the shift runs from 60 down to 0,
        // so 0x1F prints as 000000000000001F. The array has no terminator, which is why a view
        // with a length is passed on.
        for (size_t i = 0; i < 2 * sizeof v; ++i)
            digits[i] = L"0123456789ABCDEF"[(v >> (4 * (2 * sizeof v - 1 - i))) & 0xF];
        Spec plain = s;
        plain.zero = false;
        AppendPadded(out, plain, std::wstring_view(digits, 2 * sizeof v));
        return true;
    }
    case L's': case L'S': {
        // 'h' makes either letter narrow and 'l' or 'w' makes either one wide; without a modifier,
        // %s is wide and %S narrow.
        const bool narrow = s.size == Size::Short || (conv == L'S' && s.size == Size::None);
        if (!narrow && s.size != Size::None && s.size != Size::Long && s.size != Size::Wide)
            return false;
        if (narrow) {
            const char* p = va_arg(*ap, const char*);
            // The substitute text still obeys precision and width, so %.3s of null prints "(nu".
            if (!p)
                p = "(null)";
            // Precision limits the bytes before decoding, whereas width counts the wide characters
            // after it.
            AppendPadded(out, s, Cp932ToWide(std::string_view(p, NarrowLength(p, s.precision))));
        } else {
            const wchar_t* p = va_arg(*ap, const wchar_t*);
            if (!p)
                p = L"(null)";
            // With a precision the scan stops there, so an array without a terminator can be
            // printed.
            const size_t n = s.precision >= 0 ? wcsnlen(p, static_cast<size_t>(s.precision)) : wcslen(p);
            AppendPadded(out, s, std::wstring_view(p, n));
        }
        return true;
    }
    case L'c': case L'C': {
        const bool narrow = s.size == Size::Short || (conv == L'C' && s.size == Size::None);
        if (!narrow && s.size != Size::None && s.size != Size::Long && s.size != Size::Wide)
            return false;
        const int v = va_arg(*ap, int);
        if (narrow) {
            const char byte = static_cast<char>(v);
            AppendPadded(out, s, Cp932ToWide(std::string_view(&byte, 1)));
        } else {
            const wchar_t ch = static_cast<wchar_t>(v);
            // The view has length 1 whatever the character, so a zero character is appended too.
            AppendPadded(out, s, std::wstring_view(&ch, 1));
        }
        return true;
    }
    default:
        return false;
    }
}

// Reads a decimal number; false when it does not fit an int.
bool ReadDigits(const wchar_t*& p, int& value)
{
    // Wider than int, and checked after each digit, so the sum cannot overflow. With no digits the
    // value is set to 0, which turns "%.f" into precision 0.
    long long v = 0;
    while (*p >= L'0' && *p <= L'9') {
        v = v * 10 + (*p++ - L'0');
        if (v > INT_MAX)
            return false;
    }
    value = static_cast<int>(v);
    return true;
}

// Parses the conversion after '%' at p and converts it; returns the position after
// the conversion, or nullptr when it is invalid or unfinished.
const wchar_t* FormatOne(const wchar_t* p, va_list* ap, std::wstring& out)
{
    Spec s;
    // Flags may come in any order and repeat. A leading '0' is taken here, so "%08d" means zero
    // padding and width 8.
    for (;; ++p) {
        if (*p == L'-') s.left = true;
        else if (*p == L'+') s.plus = true;
        else if (*p == L' ') s.space = true;
        else if (*p == L'0') s.zero = true;
        else if (*p == L'#') s.alt = true;
        else break;
    }
    if (*p == L'*') {
        ++p;
        int w = va_arg(*ap, int);
        if (w < 0) {
            // The lowest int cannot be negated. Other negative widths mean left alignment: -6 acts
            // as '-' with width 6.
            if (w == INT_MIN)
                return nullptr;
            s.left = true;
            w = -w;
        }
        s.width = w;
    } else if (!ReadDigits(p, s.width)) {
        return nullptr;
    }
    if (*p == L'.') {
        ++p;
        if (*p == L'*') {
            ++p;
            const int prec = va_arg(*ap, int);
            // A negative '*' precision counts as not given.
            s.precision = prec < 0 ? -1 : prec;
        } else if (!ReadDigits(p, s.precision)) {
            return nullptr;
        }
    }
    switch (*p) {
    case L'h':
        ++p;
        s.size = Size::Short;
        if (*p == L'h') {
            ++p;
            s.size = Size::Char;
        }
        break;
    case L'l':
        ++p;
        s.size = Size::Long;
        if (*p == L'l') {
            ++p;
            s.size = Size::LongLong;
        }
        break;
    case L'L': ++p; s.size = Size::LongDouble; break;
    case L'w': ++p; s.size = Size::Wide; break;
    case L'j': ++p; s.size = Size::LongLong; break;
    case L'z': case L't': ++p; s.size = Size::PtrSize; break;
    case L'I':
        ++p;
        // p[1] is looked at only when p[0] matched, so the test does not read past the pattern's
        // end.
        if (p[0] == L'6' && p[1] == L'4') {
            p += 2;
            s.size = Size::LongLong;
        } else if (p[0] == L'3' && p[1] == L'2') {
            p += 2;
            s.size = Size::Int32;
        } else {
            s.size = Size::PtrSize;
        }
        break;
    default:
        break;
    }
    // The pattern ended before a conversion letter, as in "50%"; the caller then prints the '%' as
    // it stands.
    if (*p == L'\0')
        return nullptr;
    if (!Convert(s, *p, ap, out))
        return nullptr;
    return p + 1;
}

} // namespace

void KvAppendFormatV(std::wstring& out, const wchar_t* format, va_list args)
{
    if (!format)
        return;
    va_list ap;
    // Works on a copy, so that the caller's args is not advanced. A local also has a usable
    // address: where va_list is an array type, the parameter has decayed to a pointer and &args
    // would not be a va_list*.
    va_copy(ap, args);
    const wchar_t* p = format;
    while (*p) {
        const wchar_t* percent = wcschr(p, L'%');
        if (!percent) {
            out += p;
            break;
        }
        out.append(p, percent);
        // A spec that fails may have written part of itself; cut that back.
        const size_t mark = out.size();
        const wchar_t* next = FormatOne(percent + 1, &ap, out);
        if (!next) {
            out.resize(mark);
            // Everything from the failed '%' on is copied verbatim, later specs included: "%d %y
            // %d" with 7 gives "7 %y %d".
            out += percent;
            break;
        }
        p = next;
    }
    va_end(ap);
}

std::wstring KvFormatV(const wchar_t* format, va_list args)
{
    std::wstring out;
    KvAppendFormatV(out, format, args);
    return out;
}

namespace {

// Where the first %n spec of an 8-bit pattern starts, or npos.
size_t FindNarrowCountSpec(std::string_view f)
{
    for (size_t i = 0; i < f.size(); ++i) {
        if (f[i] != '%')
            continue;
        size_t j = i + 1;
        // Skips flags, digits and size letters to reach the conversion letter. In "%d%n" the first
        // stop is 'd', the search resumes after it, and the result is 2.
        while (j < f.size() && std::strchr("-+ 0#'123456789.*$hlLqjzt", f[j]))
            ++j;
        if (j < f.size() && f[j] == 'n')
            return i;
        i = j; // past the conversion letter, so "%%" is skipped whole
    }
    return std::string_view::npos;
}

} // namespace

std::string KvFormatNarrowV(const char* format, va_list args)
{
    if (!format)
        return {};
    std::string pattern = format;
    std::string tail;
    // vsnprintf would store a count through the argument of %n. The pattern is cut there and the
    // remainder added back as text, so "a%db%nc" with 5 gives "a5b%nc".
    const size_t cut = FindNarrowCountSpec(pattern);
    if (cut != std::string::npos) {
        tail = pattern.substr(cut);
        pattern.resize(cut);
    }
    std::string out;
    CNumericLocale cLocale;
    va_list ap;
    va_copy(ap, args);
    // The first pass only measures. It uses up its va_list, so the writing pass needs a fresh
    // copy.
    const int n = std::vsnprintf(nullptr, 0, pattern.c_str(), ap);
    va_end(ap);
    // On an error or an empty result out stays empty, and only the tail is returned.
    if (n > 0) {
        out.resize(static_cast<size_t>(n) + 1);
        va_copy(ap, args);
        std::vsnprintf(out.data(), out.size(), pattern.c_str(), ap);
        va_end(ap);
        // Drops the terminator that vsnprintf needed room for.
        out.resize(static_cast<size_t>(n));
    }
    return out + tail;
}
