/*
 * Formats time values as local date text and measures short spans of time. Both date paths end in
 * FormatLocal, which answers an empty string when conversion or formatting fails. FormatDateText
 * also switches the C run time's time locale around that call and leaves it at "C" afterwards.
 */
#include "common/DateText.h"

#include "platform/core/Locale.h"
#include "platform/core/Time.h"

#include <clocale>

namespace {

const wchar_t* const kDateFormats[kDateFormatCount] = {
    L"%y/%m/%d",   L"%Y/%m/%d",   L"%m/%d/%y",   L"%m/%d/%y",   L"%m/%d/%Y",   L"%m/%d/%Y",
    L"%B %d,%Y",   L"%B %d,%Y",   L"%B %d,'%y",  L"%B %d,'%y",  L"%b %d,%Y",   L"%b %d,%Y",
    L"%b %d,'%y",  L"%b %d,'%y",  L"%d/%m/%y",   L"%d/%m/%y",   L"%d/%m/%Y",   L"%d/%m/%Y",
    L"%d %B,%Y",   L"%d %B,%Y",   L"%d %B,'%y",  L"%d %B,'%y",  L"%d %b,%Y",   L"%d %b,%Y",
    L"%d %b,'%y",  L"%d %b,'%y",
};

CString FormatLocal(std::int64_t time, const wchar_t* format)
{
    struct tm local {};
    if (CTime(time).GetLocalTm(&local) == nullptr)
        return CString();
    wchar_t buffer[128];
    if (KvWcsftime(buffer, 128, format, &local) == 0)
        return CString();
    return CString(buffer);
}

}  // namespace

const wchar_t* DateFormatOf(int index)
{
    return index >= 0 && index < kDateFormatCount ? kDateFormats[index] : nullptr;
}

CString FormatDateText(std::int64_t time, int index)
{
    const wchar_t* format = DateFormatOf(index);
    if (format == nullptr)
        return CString();
    // Month names of title blocks are English whatever the user's language.
    _wsetlocale(LC_TIME, L"English");
    CString text = FormatLocal(time, format);
    _wsetlocale(LC_TIME, L"C");
    return text;
}

CString GetTodayText()
{
    // This format gives digits only, so no switch of the time locale is needed here.
    return FormatLocal(GetCurrentDateTime(), L"%Y/%m/%d");
}

std::int64_t GetCurrentDateTime()
{
    return CTime::GetCurrentTime().GetTime();
}

// With start 0xFFFFFFF0 and now 0x10 the result is 0x20, so 32 ticks.
DWORD TicksBetween(DWORD start, DWORD now)
{
    return now - start;  // unsigned: one wrap of the counter comes out right
}

DWORD TicksSince(DWORD start)
{
    return TicksBetween(start, GetTickCount());
}

int MillisecondsBetween(const TimeStampMs& a, const TimeStampMs& b)
{
    // From 10 s 900 ms to 12 s 100 ms this is 2000 + 100 - 900 = 1200; the result is negative when
    // b is the earlier stamp.
    const std::int64_t ms = (b.seconds - a.seconds) * 1000 + b.milliseconds - a.milliseconds;
    return static_cast<int>(static_cast<std::uint32_t>(ms));
}
