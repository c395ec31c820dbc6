/*
 * Stores a duration as one double in days, so spans add and compare as plain numbers. Separate
 * days, hours, minutes and seconds are folded into that double on the way in, and the component
 * getters take it apart again through Seconds(), which rounds to whole seconds first. The status
 * sits beside the number and affects neither arithmetic nor comparison.
 */
#pragma once
// A length of time in days (a double), as the OLE date type counts it.

#include "platform/core/Types.h"

#include <cmath>
#include <cstdint>

class COleDateTimeSpan {
public:
    enum DateTimeSpanStatus { valid = 0, invalid = 1, null = 2 };

    COleDateTimeSpan() noexcept = default;
    COleDateTimeSpan(double days) noexcept : m_span(days) {}
    COleDateTimeSpan(LONG days, int hours, int minutes, int seconds) noexcept
    {
        SetDateTimeSpan(days, hours, minutes, seconds);
    }

    void SetDateTimeSpan(LONG days, int hours, int minutes, int seconds) noexcept
    {
        // Dividing by 60.0 and 24.0 keeps the fractions that integer division would drop. The
        // parts need not be in range: 0 days and 36 hours store 1.5.
        m_span = days + (hours + (minutes + seconds / 60.0) / 60.0) / 24.0;
        m_status = valid;
    }

    DateTimeSpanStatus GetStatus() const noexcept { return m_status; }
    void SetStatus(DateTimeSpanStatus status) noexcept { m_status = status; }

    double GetTotalDays() const noexcept { return m_span; }
    double GetTotalHours() const noexcept { return m_span * 24; }
    double GetTotalMinutes() const noexcept { return m_span * 24 * 60; }
    double GetTotalSeconds() const noexcept { return m_span * 24 * 60 * 60; }
    // Components, from the span rounded to whole seconds.
    LONG GetDays() const noexcept { return static_cast<LONG>(Seconds() / 86400); }
    // Division and remainder truncate toward zero, so a negative span has negative components:
    // -1.5 days is -129600 seconds, giving -1 day and -12 hours.
    LONG GetHours() const noexcept { return static_cast<LONG>(Seconds() / 3600 % 24); }
    LONG GetMinutes() const noexcept { return static_cast<LONG>(Seconds() / 60 % 60); }
    LONG GetSeconds() const noexcept { return static_cast<LONG>(Seconds() % 60); }

    operator double() const noexcept { return m_span; }

    // The result is built from the number alone, so its status is valid whatever the operands had.
    COleDateTimeSpan operator+(const COleDateTimeSpan& s) const noexcept { return m_span + s.m_span; }
    COleDateTimeSpan operator-(const COleDateTimeSpan& s) const noexcept { return m_span - s.m_span; }
    COleDateTimeSpan operator-() const noexcept { return -m_span; }

    friend bool operator==(const COleDateTimeSpan& a, const COleDateTimeSpan& b) noexcept { return a.m_span == b.m_span; }
    friend bool operator!=(const COleDateTimeSpan& a, const COleDateTimeSpan& b) noexcept { return a.m_span != b.m_span; }
    friend bool operator<(const COleDateTimeSpan& a, const COleDateTimeSpan& b) noexcept { return a.m_span < b.m_span; }
    friend bool operator>(const COleDateTimeSpan& a, const COleDateTimeSpan& b) noexcept { return a.m_span > b.m_span; }

private:
    // Rounds because fractions of a day are seldom exact in binary; truncating could turn 59
    // seconds into 58.
    std::int64_t Seconds() const noexcept { return std::llround(m_span * 86400.0); }

    double m_span = 0;
    DateTimeSpanStatus m_status = valid;
};
