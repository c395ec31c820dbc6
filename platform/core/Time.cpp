/*
 * Converts between three forms of time: seconds since 1970, 100-nanosecond ticks since 1601, and
 * calendar fields; it also turns fields into text. The clock calls build ticks and hand them to
 * FileTimeToSystemTime, going through FileTimeToLocalFileTime first when local time is wanted.
 * CTime stores only the seconds and has the C library break them down again for each field or
 * format request. Formatted times pass through KvFormatTm, which scans the pattern, and Convert,
 * which handles one conversion and calls back for the composite ones.
 */
#include "platform/core/Time.h"

#include "platform/core/CivilDate.h"
#include "platform/core/Exceptions.h"
#include "platform/core/CodePage.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <cwchar>
#include <string>
#include <sys/time.h>

namespace {

// The tables follow the numbering of struct tm: tm_wday 0 is Sunday and tm_mon 0 is January, so
// the fields index them directly.
const wchar_t* const kDayShort[] = {L"Sun", L"Mon", L"Tue", L"Wed", L"Thu", L"Fri", L"Sat"};
const wchar_t* const kDayLong[] = {L"Sunday", L"Monday", L"Tuesday", L"Wednesday",
                                   L"Thursday", L"Friday", L"Saturday"};
const wchar_t* const kMonthShort[] = {L"Jan", L"Feb", L"Mar", L"Apr", L"May", L"Jun",
                                      L"Jul", L"Aug", L"Sep", L"Oct", L"Nov", L"Dec"};
const wchar_t* const kMonthLong[] = {L"January", L"February", L"March",     L"April",   L"May",      L"June",
                                     L"July",    L"August",   L"September", L"October", L"November", L"December"};

// Seconds between 1601-01-01 and 1970-01-01.
constexpr std::int64_t kFileTimeEpochSeconds = 11644473600LL;
// A tick is 100 ns, so a microsecond is 10 ticks and a millisecond 10000.
constexpr std::int64_t kTicksPerSecond = 10000000LL;

// The width is a minimum: 7 at width 2 gives "07", and longer values are not cut. With noPad the
// width is ignored and 7 gives "7".
void Number(std::wstring& out, long value, int width, bool noPad)
{
    wchar_t buf[32];
    if (noPad)
        std::swprintf(buf, 32, L"%ld", value);
    else
        std::swprintf(buf, 32, L"%0*ld", width, value);
    out += buf;
}

int WeekOfYear(const struct tm& t, int firstDay)
{
    // Week 1 starts on the first firstDay (0 Sunday, 1 Monday) of the year.
    const int wday = (t.tm_wday - firstDay + 7) % 7;
    // The days before the year's first firstDay fall in week 0. For Wednesday 2024-01-31, tm_yday
    // is 30: counting from Monday wday is 2 and the week is 35 / 7 = 5; counting from Sunday wday
    // is 3 and the week is 34 / 7 = 4.
    return (t.tm_yday + 7 - wday) / 7;
}

// N is deduced from the table, so the bound follows its size; an index outside it yields "?"
// instead of a read past the end.
template <size_t N>
const wchar_t* Name(const wchar_t* const (&names)[N], int index)
{
    return index >= 0 && index < static_cast<int>(N) ? names[index] : L"?";
}

// Appends the text of one conversion letter, or returns false for an unknown one with nothing
// appended. The composite letters c, x and X recurse through patterns made of simple letters only,
// which is what ends the recursion; a new composite must keep to that.
bool Convert(const struct tm& t, wchar_t c, bool alt, std::wstring& out)
{
    switch (c) {
    case L'a': out += Name(kDayShort, t.tm_wday); break;
    case L'A': out += Name(kDayLong, t.tm_wday); break;
    case L'b': out += Name(kMonthShort, t.tm_mon); break;
    case L'B': out += Name(kMonthLong, t.tm_mon); break;
    case L'c':
        if (alt) { // long date and time
            KvFormatTm(t, L"%A, %B %#d, %Y %H:%M:%S", out);
        } else {
            Convert(t, L'x', false, out);
            out += L' ';
            Convert(t, L'X', false, out);
        }
        break;
    case L'x':
        if (alt)
            KvFormatTm(t, L"%A, %B %#d, %Y", out);
        else
            KvFormatTm(t, L"%m/%d/%y", out);
        break;
    case L'X': KvFormatTm(t, L"%H:%M:%S", out); break;
    case L'd': Number(out, t.tm_mday, 2, alt); break;
    case L'H': Number(out, t.tm_hour, 2, alt); break;
    // Hours 0 and 12 both show as 12, and 13 shows as 1.
    case L'I': Number(out, t.tm_hour % 12 == 0 ? 12 : t.tm_hour % 12, 2, alt); break;
    case L'j': Number(out, t.tm_yday + 1, 3, alt); break;
    case L'm': Number(out, t.tm_mon + 1, 2, alt); break;
    case L'M': Number(out, t.tm_min, 2, alt); break;
    case L'p': out += t.tm_hour < 12 ? L"AM" : L"PM"; break;
    case L'S': Number(out, t.tm_sec, 2, alt); break;
    case L'U': Number(out, WeekOfYear(t, 0), 2, alt); break;
    case L'W': Number(out, WeekOfYear(t, 1), 2, alt); break;
    case L'w': Number(out, t.tm_wday, 1, alt); break;
    case L'y': Number(out, (t.tm_year + 1900) % 100, 2, alt); break;
    case L'Y': Number(out, t.tm_year + 1900, 4, alt); break;
    case L'z':
    // The zone's offset and name come from the system, not from the tables above, so strftime
    // supplies them and the bytes are widened as UTF-8. The '#' flag has no effect here.
    case L'Z': {
        char buf[64];
        const char f[] = {'%', static_cast<char>(c), '\0'};
        struct tm copy = t;
        const size_t n = std::strftime(buf, sizeof buf, f, &copy);
        out += Utf8ToWide(std::string(buf, n));
        break;
    }
    case L'%': out += L'%'; break;
    default: return false;
    }
    return true;
}

struct tm ZeroTm()
{
    struct tm t;
    std::memset(&t, 0, sizeof t);
    return t;
}

std::int64_t FileTimeTicks(const FILETIME& f)
{
    // The high half is widened before the shift, since shifting a 32-bit value by 32 is undefined.
    // A value with the top bit set comes out negative, which FileTimeToSystemTime rejects.
    return static_cast<std::int64_t>((static_cast<std::uint64_t>(f.dwHighDateTime) << 32) | f.dwLowDateTime);
}

FILETIME TicksToFileTime(std::int64_t ticks)
{
    const auto u = static_cast<std::uint64_t>(ticks);
    return FILETIME{static_cast<DWORD>(u & 0xFFFFFFFFu), static_cast<DWORD>(u >> 32)};
}

using kv_civil::CivilFromDays;
using kv_civil::DaysFromCivil;

} // namespace

// Appends to out without clearing it, which the composite conversions rely on. On failure the text
// converted so far stays in out, so callers must discard it.
bool KvFormatTm(const struct tm& time, const wchar_t* format, std::wstring& out)
{
    if (format == nullptr)
        return false;
    for (const wchar_t* p = format; *p != L'\0'; ++p) {
        if (*p != L'%') {
            out += *p;
            continue;
        }
        ++p;
        bool alt = false;
        if (*p == L'#') {
            alt = true;
            ++p;
        }
        // A pattern ending in "%" or "%#" leaves p on the terminator; failing here keeps the
        // loop's ++p from stepping past it.
        if (*p == L'\0' || !Convert(time, *p, alt, out))
            return false;
    }
    return true;
}

std::size_t KvWcsftime(wchar_t* buffer, std::size_t capacity, const wchar_t* format, const struct tm* time)
{
    if (buffer == nullptr || capacity == 0)
        return 0;
    std::wstring out;
    if (time == nullptr || !KvFormatTm(*time, format, out)) {
        buffer[0] = L'\0';
        return 0;
    }
    const size_t n = std::min(out.size(), capacity - 1);
    std::wmemcpy(buffer, out.data(), n);
    buffer[n] = L'\0';
    // The strict comparison leaves room for the terminator: "12:34:56" needs a capacity of 9, and
    // with 5 the buffer gets "12:3" and the result is 0. An empty result also returns 0, so 0
    // alone does not prove failure.
    return out.size() < capacity ? out.size() : 0;
}

// ---------------------------------------------------------------------------

void GetSystemTime(SYSTEMTIME* time)
{
    if (time == nullptr)
        return;
    struct timeval tv;
    gettimeofday(&tv, nullptr);
    FILETIME f = TicksToFileTime((static_cast<std::int64_t>(tv.tv_sec) + kFileTimeEpochSeconds) * kTicksPerSecond +
                                 static_cast<std::int64_t>(tv.tv_usec) * 10);
    FileTimeToSystemTime(&f, time);
}

void GetLocalTime(SYSTEMTIME* time)
{
    if (time == nullptr)
        return;
    struct timeval tv;
    gettimeofday(&tv, nullptr);
    FILETIME utc = TicksToFileTime((static_cast<std::int64_t>(tv.tv_sec) + kFileTimeEpochSeconds) * kTicksPerSecond +
                                   static_cast<std::int64_t>(tv.tv_usec) * 10);
    FILETIME local;
    // The offset is applied to the ticks before they are split into fields, so the date rolls over
    // too: 23:30 UTC at +9 hours becomes 08:30 the next day.
    FileTimeToLocalFileTime(&utc, &local);
    FileTimeToSystemTime(&local, time);
}

BOOL SystemTimeToFileTime(const SYSTEMTIME* system, FILETIME* file)
{
    if (system == nullptr || file == nullptr)
        return FALSE;
    const SYSTEMTIME& s = *system;
    // 30827 is the last full year whose tick count fits a signed 64-bit integer. Every check comes
    // before the write, so a rejected time leaves *file untouched.
    if (s.wYear < 1601 || s.wYear > 30827 || !kv_civil::IsValidDate(s.wYear, s.wMonth, s.wDay) || s.wHour > 23 ||
        s.wMinute > 59 || s.wSecond > 59 || s.wMilliseconds > 999)
        return FALSE;
    const std::int64_t days = DaysFromCivil(s.wYear, s.wMonth, s.wDay) - DaysFromCivil(1601, 1, 1);
    const std::int64_t seconds = days * 86400 + s.wHour * 3600 + s.wMinute * 60 + s.wSecond;
    *file = TicksToFileTime(seconds * kTicksPerSecond + s.wMilliseconds * 10000LL);
    return TRUE;
}

BOOL FileTimeToSystemTime(const FILETIME* file, SYSTEMTIME* system)
{
    if (file == nullptr || system == nullptr)
        return FALSE;
    const std::int64_t ticks = FileTimeTicks(*file);
    // With negative counts refused, the divisions and remainders on ticks and seconds below cannot
    // go negative.
    if (ticks < 0)
        return FALSE;
    const std::int64_t seconds = ticks / kTicksPerSecond;
    // Rebased to count from 1970-01-01, so days is negative for earlier dates.
    const std::int64_t days = seconds / 86400 + DaysFromCivil(1601, 1, 1);
    const std::int64_t rest = seconds % 86400;
    int y, m, d;
    CivilFromDays(days, y, m, d);
    system->wYear = static_cast<WORD>(y);
    system->wMonth = static_cast<WORD>(m);
    system->wDay = static_cast<WORD>(d);
    // The remainder can be as low as -6; adding 11, which is 4 for Thursday plus 7, keeps the sum
    // positive. Day 0 gives 11 % 7 = 4, Thursday, and day -1 gives 10 % 7 = 3, Wednesday.
    system->wDayOfWeek = static_cast<WORD>(((days % 7) + 11) % 7); // 1970-01-01 was a Thursday
    system->wHour = static_cast<WORD>(rest / 3600);
    system->wMinute = static_cast<WORD>(rest / 60 % 60);
    system->wSecond = static_cast<WORD>(rest % 60);
    system->wMilliseconds = static_cast<WORD>(ticks % kTicksPerSecond / 10000);
    return TRUE;
}

BOOL FileTimeToLocalFileTime(const FILETIME* utc, FILETIME* local)
{
    if (utc == nullptr || local == nullptr)
        return FALSE;
    const std::int64_t ticks = FileTimeTicks(*utc);
    // Only whole seconds go to localtime_r, to find the offset; that is then added to the full
    // tick count, so fractions of a second survive.
    const time_t seconds = static_cast<time_t>(ticks / kTicksPerSecond - kFileTimeEpochSeconds);
    struct tm t;
    if (localtime_r(&seconds, &t) == nullptr)
        return FALSE;
    *local = TicksToFileTime(ticks + static_cast<std::int64_t>(t.tm_gmtoff) * kTicksPerSecond);
    return TRUE;
}

BOOL LocalFileTimeToFileTime(const FILETIME* local, FILETIME* utc)
{
    if (local == nullptr || utc == nullptr)
        return FALSE;
    const std::int64_t ticks = FileTimeTicks(*local);
    // The local reading is taken as if it were UTC, just to look up an offset, which is then
    // subtracted: at +9 hours, 09:00 local becomes 00:00 UTC.
    const time_t guess = static_cast<time_t>(ticks / kTicksPerSecond - kFileTimeEpochSeconds);
    struct tm t;
    if (localtime_r(&guess, &t) == nullptr)
        return FALSE;
    *utc = TicksToFileTime(ticks - static_cast<std::int64_t>(t.tm_gmtoff) * kTicksPerSecond);
    return TRUE;
}

// ---------------------------------------------------------------------------

CString CTimeSpan::Format(const wchar_t* format) const
{
    std::wstring out;
    for (const wchar_t* p = format; p != nullptr && *p != L'\0'; ++p) {
        // A '%' at the very end has no letter after it and is kept as written.
        if (*p != L'%' || p[1] == L'\0') {
            out += *p;
            continue;
        }
        switch (*++p) {
        case L'D': Number(out, static_cast<long>(GetDays()), 1, true); break;
        // In a negative span each component carries its own sign, and the sign counts towards the
        // width: -3661 seconds with "%H:%M:%S" gives "-1:-1:-1".
        case L'H': Number(out, GetHours(), 2, false); break;
        case L'M': Number(out, GetMinutes(), 2, false); break;
        case L'S': Number(out, GetSeconds(), 2, false); break;
        // Any other letter loses its '%', so "%x" gives "x"; "%%" gives "%" by this same path.
        default: out += *p; break;
        }
    }
    return CString(out);
}

CTime::CTime(int year, int month, int day, int hour, int minute, int second, int dst)
{
    // The day is checked only against 31, not against the month; mktime carries the excess over,
    // so 30 February 2024 becomes 1 March.
    if (year < 1900 || month < 1 || month > 12 || day < 1 || day > 31 || hour < 0 || hour > 23 || minute < 0 ||
        minute > 59 || second < 0 || second > 59)
        AfxThrowInvalidArgException();
    struct tm t = ZeroTm();
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    t.tm_isdst = dst < 0 ? -1 : (dst > 0 ? 1 : 0);
    // mktime returns -1 both on failure and for the valid time one second before 1970, so errno is
    // cleared first to tell them apart.
    errno = 0;
    const time_t v = std::mktime(&t);
    if (v == static_cast<time_t>(-1) && errno != 0)
        AfxThrowInvalidArgException();
    m_time = static_cast<__time64_t>(v);
}

// The weekday and milliseconds are ignored; the range checks and the exception are those of the
// constructor it delegates to.
CTime::CTime(const SYSTEMTIME& time, int dst)
    : CTime(time.wYear, time.wMonth, time.wDay, time.wHour, time.wMinute, time.wSecond, dst)
{
}

// A FILETIME is already UTC, so no daylight saving choice is needed. The fraction of a second is
// dropped.
CTime::CTime(const FILETIME& time, int /*dst*/)
{
    m_time = FileTimeTicks(time) / kTicksPerSecond - kFileTimeEpochSeconds;
}

CTime CTime::GetCurrentTime()
{
    return CTime(static_cast<__time64_t>(std::time(nullptr)));
}

// The caller owns the storage: the result is out itself, or null on failure.
struct tm* CTime::GetLocalTm(struct tm* out) const
{
    if (out == nullptr)
        return nullptr;
    const time_t t = static_cast<time_t>(m_time);
    return localtime_r(&t, out);
}

struct tm* CTime::GetGmtTm(struct tm* out) const
{
    if (out == nullptr)
        return nullptr;
    const time_t t = static_cast<time_t>(m_time);
    return gmtime_r(&t, out);
}

// A time with no local form yields all-zero fields, so the getters then report year 1900, month 1,
// day 0.
struct tm CTime::LocalTm() const
{
    struct tm t = ZeroTm();
    if (GetLocalTm(&t) == nullptr)
        t = ZeroTm();
    return t;
}

void KvTmToSystemTime(const struct tm& t, SYSTEMTIME& time)
{
    time.wYear = static_cast<WORD>(t.tm_year + 1900);
    time.wMonth = static_cast<WORD>(t.tm_mon + 1);
    time.wDayOfWeek = static_cast<WORD>(t.tm_wday);
    time.wDay = static_cast<WORD>(t.tm_mday);
    time.wHour = static_cast<WORD>(t.tm_hour);
    time.wMinute = static_cast<WORD>(t.tm_min);
    time.wSecond = static_cast<WORD>(t.tm_sec);
    time.wMilliseconds = 0;
}

BOOL CTime::GetAsSystemTime(SYSTEMTIME& time) const
{
    struct tm t;
    // The year range matches SystemTimeToFileTime. On FALSE the caller's structure is left
    // unchanged.
    if (GetLocalTm(&t) == nullptr || t.tm_year + 1900 < 1601 || t.tm_year + 1900 > 30827)
        return FALSE;
    KvTmToSystemTime(t, time);
    return TRUE;
}

// Each getter runs a full local conversion, so code needing several fields does less work with one
// GetLocalTm call.
int CTime::GetYear() const { return LocalTm().tm_year + 1900; }
int CTime::GetMonth() const { return LocalTm().tm_mon + 1; }
int CTime::GetDay() const { return LocalTm().tm_mday; }
int CTime::GetHour() const { return LocalTm().tm_hour; }
int CTime::GetMinute() const { return LocalTm().tm_min; }
int CTime::GetSecond() const { return LocalTm().tm_sec; }
int CTime::GetDayOfWeek() const { return LocalTm().tm_wday + 1; }

CString CTime::Format(const wchar_t* format) const
{
    std::wstring out;
    // Text converted before a failure is discarded, so a bad or null pattern gives an empty
    // string.
    if (!KvFormatTm(LocalTm(), format, out))
        out.clear();
    return CString(out);
}

CString CTime::FormatGmt(const wchar_t* format) const
{
    struct tm t = ZeroTm();
    std::wstring out;
    if (GetGmtTm(&t) == nullptr || !KvFormatTm(t, format, out))
        out.clear();
    return CString(out);
}

CString CTime::Format(UINT formatId) const
{
    CString pattern;
    // An absent id leaves pattern empty, and so the result is empty.
    pattern.LoadString(formatId);
    return Format(pattern.GetString());
}
