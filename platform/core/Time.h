#pragma once
// CTime (64-bit seconds since 1970-01-01 00:00 UTC), the Windows time
// structures and calls, and the time formatting of the C run time with the
// layer's own English month and day names.
//
// The names are English under both time locales the program uses ("C" and
// "English"); %c %x %X take the C locale's forms (01/31/24 12:34:56).

#include "platform/core/String.h"
#include "platform/core/TimeSpan.h"
#include "platform/core/Types.h"

#include <cstddef>
#include <ctime>

using __time64_t = std::int64_t;

struct SYSTEMTIME {
    WORD wYear;
    WORD wMonth;
    WORD wDayOfWeek; // 0 Sunday
    WORD wDay;
    WORD wHour;
    WORD wMinute;
    WORD wSecond;
    WORD wMilliseconds;
};

struct tm;
// The fields of a broken-down time, milliseconds zero.
void KvTmToSystemTime(const struct tm& t, SYSTEMTIME& time);

using LPSYSTEMTIME = SYSTEMTIME*;

// 100-nanosecond intervals since 1601-01-01 00:00 UTC.
struct FILETIME {
    DWORD dwLowDateTime;
    DWORD dwHighDateTime;
};
using LPFILETIME = FILETIME*;

void GetLocalTime(SYSTEMTIME* time);
void GetSystemTime(SYSTEMTIME* time);
// FALSE for a field out of range (wDayOfWeek is ignored), as Windows.
BOOL SystemTimeToFileTime(const SYSTEMTIME* system, FILETIME* file);
// wDayOfWeek is filled in.
BOOL FileTimeToSystemTime(const FILETIME* file, SYSTEMTIME* system);
// With the local offset in force at that time (daylight saving included).
BOOL FileTimeToLocalFileTime(const FILETIME* utc, FILETIME* local);
BOOL LocalFileTimeToFileTime(const FILETIME* local, FILETIME* utc);

// wcsftime with the English names: %a %A %b %B %c %d %H %I %j %m %M %p %S
// %U %w %W %x %X %y %Y %z %Z %%, and the '#' flag (%#d: no leading zero).
// A result that does not fit capacity is cut and terminated and 0 is
// returned, as is 0 for an unknown conversion (with an empty buffer).
std::size_t KvWcsftime(wchar_t* buffer, std::size_t capacity, const wchar_t* format, const struct tm* time);
// The same into a string; false for an unknown conversion.
bool KvFormatTm(const struct tm& time, const wchar_t* format, std::wstring& out);

class CTime {
public:
    CTime() noexcept = default;
    CTime(__time64_t time) noexcept : m_time(time) {}
    // Local time; daylight saving as the system decides (-1), or given
    // (1 in force, 0 not). A field out of range (year before 1900, month
    // 1..12, day 1..31, hour 0..23, minute and second 0..59) or a time the
    // system cannot represent throws CInvalidArgException.
    CTime(int year, int month, int day, int hour, int minute, int second, int dst = -1);
    CTime(const SYSTEMTIME& time, int dst = -1);
    CTime(const FILETIME& time, int dst = -1);

    static CTime GetCurrentTime();

    __time64_t GetTime() const noexcept { return m_time; }
    // Local time; null when the time has no local form.
    struct tm* GetLocalTm(struct tm* out) const;
    struct tm* GetGmtTm(struct tm* out) const;
    BOOL GetAsSystemTime(SYSTEMTIME& time) const;

    int GetYear() const;
    int GetMonth() const;
    int GetDay() const;
    int GetHour() const;
    int GetMinute() const;
    int GetSecond() const;
    // 1 Sunday .. 7 Saturday.
    int GetDayOfWeek() const;

    // strftime patterns on the local time (see KvWcsftime).
    CString Format(const wchar_t* format) const;
    CString FormatGmt(const wchar_t* format) const;
    CString Format(UINT formatId) const;

    CTime operator+(CTimeSpan span) const noexcept { return CTime(m_time + span.GetTimeSpan()); }
    CTime operator-(CTimeSpan span) const noexcept { return CTime(m_time - span.GetTimeSpan()); }
    CTimeSpan operator-(CTime other) const noexcept { return CTimeSpan(m_time - other.m_time); }
    CTime& operator+=(CTimeSpan span) noexcept { m_time += span.GetTimeSpan(); return *this; }
    CTime& operator-=(CTimeSpan span) noexcept { m_time -= span.GetTimeSpan(); return *this; }

    friend bool operator==(CTime a, CTime b) noexcept { return a.m_time == b.m_time; }
    friend bool operator!=(CTime a, CTime b) noexcept { return a.m_time != b.m_time; }
    friend bool operator<(CTime a, CTime b) noexcept { return a.m_time < b.m_time; }
    friend bool operator>(CTime a, CTime b) noexcept { return a.m_time > b.m_time; }
    friend bool operator<=(CTime a, CTime b) noexcept { return a.m_time <= b.m_time; }
    friend bool operator>=(CTime a, CTime b) noexcept { return a.m_time >= b.m_time; }

private:
    struct tm LocalTm() const;
    __time64_t m_time = 0;
};

#include "platform/core/OleDateTime.h"
