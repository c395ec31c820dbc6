#pragma once
// Dates of title blocks and small time measurements.

#include "platform/core/String.h"
#include "platform/core/Types.h"

#include <cstdint>

// Date formats of title blocks, by index 0..25 (pairs 2/3 .. 24/25 are the
// same): "%y/%m/%d", "%Y/%m/%d", "%m/%d/%y", ... "%d %b,'%y".
constexpr int kDateFormatCount = 26;
const wchar_t* DateFormatOf(int index);

// The local date of a time value (seconds since 1970) in the format of the
// index, with the English month names; empty for an unknown index.
CString FormatDateText(std::int64_t time, int index);
// Today's local date as "%Y/%m/%d".
CString GetTodayText();
// Seconds since 1970 now.
std::int64_t GetCurrentDateTime();

// Milliseconds since a tick count taken earlier; right across one wrap of
// the 32-bit counter.
DWORD TicksSince(DWORD start);
// The same between two readings of the counter.
DWORD TicksBetween(DWORD start, DWORD now);

// A time stamp with milliseconds, as the C run time's timeb gives it.
struct TimeStampMs {
    std::int64_t seconds;
    WORD milliseconds;
};
// b - a in milliseconds, as a 32-bit int.
int MillisecondsBetween(const TimeStampMs& a, const TimeStampMs& b);
