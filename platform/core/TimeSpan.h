/*
 * Keeps a signed count of seconds and derives days, hours, minutes and seconds from it on request.
 * The totals divide the whole count, and each component subtracts the next larger total. CTime
 * produces these spans by subtraction and takes them back as offsets.
 */
#pragma once
// A length of time in whole seconds (64-bit), as the class library has it.

#include "platform/core/String.h"
#include "platform/core/Types.h"

class CTimeSpan {
public:
    CTimeSpan() noexcept = default;
    // Not explicit, so a plain number of seconds converts wherever a span is expected.
    CTimeSpan(std::int64_t seconds) noexcept : m_span(seconds) {}
    // Days are widened first so the arithmetic runs in 64 bits. Parts are not range-checked, only
    // summed: (1, 2, 3, 4) gives 93784 seconds, and 25 hours reads back as 1 day and 1 hour.
    CTimeSpan(LONG days, int hours, int minutes, int seconds) noexcept
        : m_span(((static_cast<std::int64_t>(days) * 24 + hours) * 60 + minutes) * 60 + seconds)
    {
    }

    std::int64_t GetTimeSpan() const noexcept { return m_span; }
    // Division truncates towards zero, so a negative span has no positive components: -90 seconds
    // is -1 minute and -30 seconds.
    std::int64_t GetDays() const noexcept { return m_span / 86400; }
    // The components below a day: -23..23, -59..59.
    LONG GetHours() const noexcept { return static_cast<LONG>(GetTotalHours() - GetDays() * 24); }
    LONG GetMinutes() const noexcept { return static_cast<LONG>(GetTotalMinutes() - GetTotalHours() * 60); }
    LONG GetSeconds() const noexcept { return static_cast<LONG>(m_span - GetTotalMinutes() * 60); }
    std::int64_t GetTotalHours() const noexcept { return m_span / 3600; }
    std::int64_t GetTotalMinutes() const noexcept { return m_span / 60; }
    std::int64_t GetTotalSeconds() const noexcept { return m_span; }

    // %D days, %H %M %S the components (two digits), %% a percent sign.
    CString Format(const wchar_t* format) const;

    CTimeSpan operator+(CTimeSpan s) const noexcept { return CTimeSpan(m_span + s.m_span); }
    CTimeSpan operator-(CTimeSpan s) const noexcept { return CTimeSpan(m_span - s.m_span); }
    CTimeSpan& operator+=(CTimeSpan s) noexcept { m_span += s.m_span; return *this; }
    CTimeSpan& operator-=(CTimeSpan s) noexcept { m_span -= s.m_span; return *this; }
    CTimeSpan operator-() const noexcept { return CTimeSpan(-m_span); }

    friend bool operator==(CTimeSpan a, CTimeSpan b) noexcept { return a.m_span == b.m_span; }
    friend bool operator!=(CTimeSpan a, CTimeSpan b) noexcept { return a.m_span != b.m_span; }
    friend bool operator<(CTimeSpan a, CTimeSpan b) noexcept { return a.m_span < b.m_span; }
    friend bool operator>(CTimeSpan a, CTimeSpan b) noexcept { return a.m_span > b.m_span; }
    friend bool operator<=(CTimeSpan a, CTimeSpan b) noexcept { return a.m_span <= b.m_span; }
    friend bool operator>=(CTimeSpan a, CTimeSpan b) noexcept { return a.m_span >= b.m_span; }

private:
    std::int64_t m_span = 0;
};
