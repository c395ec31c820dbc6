#pragma once
// COleDateTime: a date and time as days since 1899-12-30 00:00 (a double;
// the fraction is the time of day, also for days before that date), with
// a status. Valid dates run from the year 100 to 9999.

#include "platform/core/OleDateTimeSpan.h"
#include "platform/core/String.h"
#include "platform/core/Types.h"

#include <cstdint>
#include <ctime>

struct SYSTEMTIME;

using DATE = double;
using HRESULT = std::int32_t;
#ifndef S_OK
#define S_OK static_cast<HRESULT>(0)
#endif
#ifndef E_INVALIDARG
#define E_INVALIDARG static_cast<HRESULT>(0x80070057)
#endif
#ifndef DISP_E_TYPEMISMATCH
#define DISP_E_TYPEMISMATCH static_cast<HRESULT>(0x80020005)
#endif
#ifndef DISP_E_OVERFLOW
#define DISP_E_OVERFLOW static_cast<HRESULT>(0x8002000A)
#endif
#define VAR_TIMEVALUEONLY 0x00000001
#define VAR_DATEVALUEONLY 0x00000002

// Parses a date and time: year/month/day with '/' or '-' (a two-digit year
// means 1930..2029), optionally followed by hours:minutes[:seconds] with an
// optional AM or PM; or a time alone (on 1899-12-30). The date must exist
// (2023/02/29 does not). DISP_E_TYPEMISMATCH when the text is no date,
// DISP_E_OVERFLOW when it is out of range, E_INVALIDARG for a null pointer.
HRESULT VarDateFromStr(const wchar_t* text, LCID locale, ULONG flags, DATE* result);

class COleDateTime {
public:
    enum DateTimeStatus { valid = 0, invalid = 1, null = 2, error = -1 };

    COleDateTime() noexcept = default;
    COleDateTime(DATE date) noexcept : m_dt(date) {}
    COleDateTime(int year, int month, int day, int hour, int minute, int second) noexcept
    {
        SetDateTime(year, month, day, hour, minute, second);
    }
    COleDateTime(const SYSTEMTIME& time) noexcept;

    static COleDateTime GetCurrentTime();

    // 0 on success; 1 and status invalid when a field is out of range or
    // the date does not exist.
    int SetDateTime(int year, int month, int day, int hour, int minute, int second) noexcept;
    int SetDate(int year, int month, int day) noexcept { return SetDateTime(year, month, day, 0, 0, 0); }
    int SetTime(int hour, int minute, int second) noexcept { return SetDateTime(1899, 12, 30, hour, minute, second); }

    // Flags: 0, VAR_DATEVALUEONLY, VAR_TIMEVALUEONLY. On failure the value
    // becomes 0 and the status invalid (null for an empty or blank text).
    bool ParseDateTime(const wchar_t* text, DWORD flags = 0, LCID locale = 0x0400);

    DateTimeStatus GetStatus() const noexcept { return m_status; }
    void SetStatus(DateTimeStatus status) noexcept { m_status = status; }

    // Components, -1 when the value is not valid.
    int GetYear() const;
    int GetMonth() const;
    int GetDay() const;
    int GetHour() const;
    int GetMinute() const;
    int GetSecond() const;
    int GetDayOfWeek() const; // 1 Sunday .. 7 Saturday
    int GetDayOfYear() const; // 1 = January 1st
    bool GetAsSystemTime(SYSTEMTIME& time) const;

    // strftime patterns. Without a pattern: "2024/01/31 12:34:56", the date
    // alone at midnight, the time alone on 1899-12-30. Empty for a null
    // value; the platform's "invalid" text for an invalid one.
    CString Format(const wchar_t* format) const;
    CString Format(DWORD flags = 0, LCID locale = 0x0400) const;

    operator DATE() const noexcept { return m_dt; }
    DATE m_dt = 0;
    DateTimeStatus m_status = valid;

    COleDateTime operator+(const COleDateTimeSpan& span) const;
    COleDateTime operator-(const COleDateTimeSpan& span) const;
    COleDateTimeSpan operator-(const COleDateTime& other) const;
    COleDateTime& operator+=(const COleDateTimeSpan& span) { return *this = *this + span; }
    COleDateTime& operator-=(const COleDateTimeSpan& span) { return *this = *this - span; }

    // Ordered by the point in time (the stored value is not monotonic
    // before 1899-12-30).
    friend bool operator==(const COleDateTime& a, const COleDateTime& b) { return a.Linear() == b.Linear(); }
    friend bool operator!=(const COleDateTime& a, const COleDateTime& b) { return a.Linear() != b.Linear(); }
    friend bool operator<(const COleDateTime& a, const COleDateTime& b) { return a.Linear() < b.Linear(); }
    friend bool operator>(const COleDateTime& a, const COleDateTime& b) { return a.Linear() > b.Linear(); }
    friend bool operator<=(const COleDateTime& a, const COleDateTime& b) { return a.Linear() <= b.Linear(); }
    friend bool operator>=(const COleDateTime& a, const COleDateTime& b) { return a.Linear() >= b.Linear(); }

private:
    double Linear() const noexcept;
    bool ToTm(struct tm& out) const;
};
