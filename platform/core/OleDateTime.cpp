/*
 * Converts between calendar components, text and the stored date value, a double counting days
 * from 1899-12-30. Compose builds a value from components and Split takes one apart; the setters
 * and the parser go through the first, the getters and Format through the second by way of ToTm.
 * Before the epoch the stored fraction runs away from zero, so arithmetic first goes through
 * ToLinear and back through FromLinear. m_status travels beside m_dt and separates a valid date
 * from a null (blank) and an invalid one.
 */
#include "platform/core/OleDateTime.h"

#include "platform/core/CivilDate.h"
#include "platform/core/ResourceTable.h"
#include "platform/core/Time.h"

#include <cmath>
#include <cstring>
#include <cwctype>
#include <string>
#include <vector>

namespace {

// 1899-12-30 counted from 1970-01-01.
const std::int64_t kOleEpochDays = kv_civil::DaysFromCivil(1899, 12, 30);
constexpr double kMinDate = -657434.0;            // 0100-01-01
constexpr double kMaxDate = 2958465.99999999;     // 9999-12-31 23:59:59
constexpr UINT kInvalidDateTimeText = 57342;

// The small tolerance absorbs rounding at the upper end. A NaN fails both comparisons and is
// refused.
bool InRange(double dt)
{
    return dt >= kMinDate && dt <= kMaxDate + 1e-9;
}

// The stored value: whole days, and the time of day as a fraction that
// counts forward also on days before the epoch.
double ToDate(std::int64_t days, int secondsOfDay)
{
    const double fraction = secondsOfDay / 86400.0;
    // Below the epoch the fraction is subtracted: day -1 at noon is -1.5, not -0.5.
    return days >= 0 ? static_cast<double>(days) + fraction : static_cast<double>(days) - fraction;
}

// Turns a stored value into a true time line, where later is always greater: -1.5 (1899-12-29
// noon) has ceil -1 and becomes -1 + 0.5 = -0.5.
double ToLinear(double dt)
{
    if (dt >= 0)
        return dt;
    const double days = std::ceil(dt);
    return days + (days - dt);
}

// The inverse of ToLinear: -0.5 has floor -1 and becomes -1 - 0.5 = -1.5.
double FromLinear(double linear)
{
    if (linear >= 0)
        return linear;
    const double days = std::floor(linear);
    return days - (linear - days);
}

// Components of a stored value, to the nearest second.
bool Split(double dt, int& y, int& mo, int& d, int& h, int& mi, int& s, int& wday, int& yday)
{
    if (!InRange(dt))
        return false;
    // Rounded to whole seconds before the split, so a value just short of midnight carries into
    // the next day's date as well as its time.
    const std::int64_t seconds = std::llround(ToLinear(dt) * 86400.0);
    std::int64_t days = seconds / 86400;
    std::int64_t rest = seconds % 86400;
    // C++ division truncates toward zero. For -43200 seconds it gives day 0 and rest -43200,
    // corrected here to day -1 and 43200, which is noon.
    if (rest < 0) {
        rest += 86400;
        --days;
    }
    const std::int64_t unixDays = days + kOleEpochDays;
    kv_civil::CivilFromDays(unixDays, y, mo, d);
    h = static_cast<int>(rest / 3600);
    mi = static_cast<int>(rest / 60 % 60);
    s = static_cast<int>(rest % 60);
    // The remainder lies in -6..6, so adding 11 keeps it positive. Day 0 gives 11 % 7 = 4,
    // Thursday with Sunday as 0.
    wday = static_cast<int>(((unixDays % 7) + 11) % 7); // 1970-01-01 was a Thursday
    yday = static_cast<int>(unixDays - kv_civil::DaysFromCivil(y, 1, 1));
    return true;
}

// Leaves dt untouched on failure. Noon on 1900-01-01 is two days after the epoch and gives 2.5.
bool Compose(int year, int month, int day, int hour, int minute, int second, double& dt)
{
    if (year < 100 || year > 9999 || !kv_civil::IsValidDate(year, month, day) || hour < 0 || hour > 23 ||
        minute < 0 || minute > 59 || second < 0 || second > 59)
        return false;
    const std::int64_t days = kv_civil::DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) -
                              kOleEpochDays;
    dt = ToDate(days, hour * 3600 + minute * 60 + second);
    return true;
}

// ---- VarDateFromStr

struct Token {
    enum Kind { Number, Sep, Word } kind;
    // value and digits belong to a Number, sep to a Sep and word to a Word. The digit count tells
    // "05" from "0005" when a year is read.
    int value = 0;
    int digits = 0;
    wchar_t sep = 0;
    std::wstring word;
};

bool Tokenize(const wchar_t* text, std::vector<Token>& out)
{
    // The loop header does not advance p, so each branch must move it on or return.
    for (const wchar_t* p = text; *p != L'\0';) {
        if (*p == L' ' || *p == L'\t') {
            ++p;
            continue;
        }
        if (*p >= L'0' && *p <= L'9') {
            Token t{Token::Number};
            while (*p >= L'0' && *p <= L'9') {
                // A seventh digit fails the whole text, which also keeps value within an int.
                if (t.digits >= 6)
                    return false;
                t.value = t.value * 10 + (*p - L'0');
                ++t.digits;
                ++p;
            }
            out.push_back(t);
        } else if (*p == L'/' || *p == L'-' || *p == L':') {
            Token t{Token::Sep};
            t.sep = *p++;
            out.push_back(t);
        } else if (std::iswalpha(static_cast<wint_t>(*p))) {
            Token t{Token::Word};
            // Upper-cased so that "pm" matches "PM"; letters end a number, so "1:30pm" needs no
            // space.
            while (std::iswalpha(static_cast<wint_t>(*p)))
                t.word += static_cast<wchar_t>(std::towupper(static_cast<wint_t>(*p++)));
            out.push_back(t);
        } else {
            return false;
        }
    }
    return true;
}

// Accepts year/month/day, a time, or both in that order. "24/5/1 1:30 PM" makes nine tokens: the
// date takes five and gives 2024-05-01, the time takes three, and PM makes the hour 13.
HRESULT ParseDate(const wchar_t* text, ULONG flags, DATE& result)
{
    std::vector<Token> t;
    if (!Tokenize(text, t) || t.empty())
        return DISP_E_TYPEMISMATCH;
    size_t i = 0;
    auto isNum = [&](size_t k) { return k < t.size() && t[k].kind == Token::Number; };
    auto isSep = [&](size_t k, wchar_t c) { return k < t.size() && t[k].kind == Token::Sep && t[k].sep == c; };

    bool haveDate = false;
    // The epoch day is the default, so a time alone yields just its fraction: "6:00" gives 0.25.
    int year = 1899, month = 12, day = 30;
    // The size test comes first because t[1] is read directly. Both separators must be the same,
    // so "2024/5-1" is no date.
    if (isNum(0) && t.size() >= 5 && (isSep(1, L'/') || isSep(1, L'-')) && isNum(2) && isSep(3, t[1].sep) && isNum(4)) {
        year = t[0].value;
        if (t[0].digits <= 2) // two-digit years: 1930 .. 2029
            year += year < 30 ? 2000 : 1900;
        month = t[2].value;
        day = t[4].value;
        haveDate = true;
        i = 5;
    }
    bool haveTime = false;
    int hour = 0, minute = 0, second = 0;
    if (isNum(i) && isSep(i + 1, L':') && isNum(i + 2)) {
        hour = t[i].value;
        minute = t[i + 2].value;
        i += 3;
        if (isSep(i, L':') && isNum(i + 1)) {
            second = t[i + 1].value;
            i += 2;
        }
        if (i < t.size() && t[i].kind == Token::Word && (t[i].word == L"AM" || t[i].word == L"PM")) {
            if (hour < 1 || hour > 12)
                return DISP_E_TYPEMISMATCH;
            // 12 AM becomes 0 and 12 PM stays 12, since 12 % 12 is 0 before the PM offset is
            // added.
            hour = hour % 12 + (t[i].word == L"PM" ? 12 : 0);
            ++i;
        }
        haveTime = true;
    }
    // Every token must have been used; trailing text fails the parse.
    if (i != t.size() || (!haveDate && !haveTime))
        return DISP_E_TYPEMISMATCH;
    // No lower bounds are needed because tokens carry no sign.
    if (hour > 23 || minute > 59 || second > 59 || !kv_civil::IsValidDate(year, month, day))
        return DISP_E_TYPEMISMATCH;
    if (year < 100 || year > 9999)
        return DISP_E_OVERFLOW;
    // The flags apply after the checks, so the part being dropped must still be valid.
    if ((flags & VAR_DATEVALUEONLY) != 0)
        hour = minute = second = 0;
    if ((flags & VAR_TIMEVALUEONLY) != 0) {
        year = 1899;
        month = 12;
        day = 30;
    }
    double dt = 0;
    if (!Compose(year, month, day, hour, minute, second, dt))
        return DISP_E_TYPEMISMATCH;
    result = dt;
    return S_OK;
}

bool IsBlank(const wchar_t* text)
{
    for (const wchar_t* p = text; *p != L'\0'; ++p)
        if (*p != L' ' && *p != L'\t')
            return false;
    return true;
}

} // namespace

// The locale is ignored: the order is year, month, day for every caller. The result is written
// only on S_OK.
HRESULT VarDateFromStr(const wchar_t* text, LCID /*locale*/, ULONG flags, DATE* result)
{
    if (text == nullptr || result == nullptr)
        return E_INVALIDARG;
    DATE dt = 0;
    const HRESULT hr = ParseDate(text, flags, dt);
    if (hr == S_OK)
        *result = dt;
    return hr;
}

// Milliseconds and the day of the week are dropped; impossible fields leave the object invalid.
COleDateTime::COleDateTime(const SYSTEMTIME& time) noexcept
{
    SetDateTime(time.wYear, time.wMonth, time.wDay, time.wHour, time.wMinute, time.wSecond);
}

COleDateTime COleDateTime::GetCurrentTime()
{
    SYSTEMTIME st;
    GetLocalTime(&st);
    return COleDateTime(st);
}

// Returns 0 on success and 1 on failure, when the value is also reset to 0 and marked invalid.
int COleDateTime::SetDateTime(int year, int month, int day, int hour, int minute, int second) noexcept
{
    double dt = 0;
    if (!Compose(year, month, day, hour, minute, second, dt)) {
        m_dt = 0;
        m_status = invalid;
        return 1;
    }
    m_dt = dt;
    m_status = valid;
    return 0;
}

// False covers two cases told apart by the status: blank or null text gives null, unreadable text
// gives invalid.
bool COleDateTime::ParseDateTime(const wchar_t* text, DWORD flags, LCID locale)
{
    if (text == nullptr || IsBlank(text)) {
        m_dt = 0;
        m_status = null;
        return false;
    }
    DATE dt = 0;
    if (VarDateFromStr(text, locale, flags, &dt) != S_OK) {
        m_dt = 0;
        m_status = invalid;
        return false;
    }
    m_dt = dt;
    m_status = valid;
    return true;
}

// Leaves out untouched when it returns false. Years count from 1900 and months from 0, as struct
// tm asks.
bool COleDateTime::ToTm(struct tm& out) const
{
    int y, mo, d, h, mi, s, wday, yday;
    if (m_status != valid || !Split(m_dt, y, mo, d, h, mi, s, wday, yday))
        return false;
    std::memset(&out, 0, sizeof out);
    out.tm_year = y - 1900;
    out.tm_mon = mo - 1;
    out.tm_mday = d;
    out.tm_hour = h;
    out.tm_min = mi;
    out.tm_sec = s;
    out.tm_wday = wday;
    out.tm_yday = yday;
    out.tm_isdst = -1;
    return true;
}

// Each getter splits the value afresh and gives -1 when there is no valid date.
int COleDateTime::GetYear() const { struct tm t; return ToTm(t) ? t.tm_year + 1900 : -1; }
int COleDateTime::GetMonth() const { struct tm t; return ToTm(t) ? t.tm_mon + 1 : -1; }
int COleDateTime::GetDay() const { struct tm t; return ToTm(t) ? t.tm_mday : -1; }
int COleDateTime::GetHour() const { struct tm t; return ToTm(t) ? t.tm_hour : -1; }
int COleDateTime::GetMinute() const { struct tm t; return ToTm(t) ? t.tm_min : -1; }
int COleDateTime::GetSecond() const { struct tm t; return ToTm(t) ? t.tm_sec : -1; }
// Counts from 1 for Sunday, whereas tm_wday starts at 0.
int COleDateTime::GetDayOfWeek() const { struct tm t; return ToTm(t) ? t.tm_wday + 1 : -1; }
int COleDateTime::GetDayOfYear() const { struct tm t; return ToTm(t) ? t.tm_yday + 1 : -1; }

bool COleDateTime::GetAsSystemTime(SYSTEMTIME& time) const
{
    struct tm t;
    if (!ToTm(t))
        return false;
    KvTmToSystemTime(t, time);
    return true;
}

CString COleDateTime::Format(const wchar_t* format) const
{
    // A null date prints as nothing, while an invalid one prints the platform's message text
    // below.
    if (m_status == null)
        return CString();
    std::wstring out;
    struct tm t;
    if (!ToTm(t)) {
        KvPlatformString(kInvalidDateTimeText, out);
        return CString(out);
    }
    if (!KvFormatTm(t, format, out))
        out.clear();
    return CString(out);
}

CString COleDateTime::Format(DWORD flags, LCID /*locale*/) const
{
    // The empty pattern is never used here: the other overload returns the null or invalid text
    // before it looks at the format.
    if (m_status != valid)
        return Format(L"");
    struct tm t;
    if (!ToTm(t))
        return Format(L"");
    const bool midnight = t.tm_hour == 0 && t.tm_min == 0 && t.tm_sec == 0;
    const bool epochDay = t.tm_year == -1 && t.tm_mon == 11 && t.tm_mday == 30;
    const wchar_t* pattern = L"%Y/%m/%d %#H:%M:%S";
    // Midnight shows the date alone unless the time was asked for, and the date flag wins when
    // both are set. A time on the epoch day counts as a time without a date.
    if ((flags & VAR_DATEVALUEONLY) != 0 || (midnight && (flags & VAR_TIMEVALUEONLY) == 0))
        pattern = L"%Y/%m/%d";
    else if ((flags & VAR_TIMEVALUEONLY) != 0 || epochDay)
        pattern = L"%#H:%M:%S";
    return Format(pattern);
}

// Stored values do not sort before the epoch: 18:00 on 1899-12-29 is -1.75, less than -1.25 for
// 06:00, but their linear forms are -0.25 and -0.75.
double COleDateTime::Linear() const noexcept
{
    return ToLinear(m_dt);
}

COleDateTime COleDateTime::operator+(const COleDateTimeSpan& span) const
{
    // Adding to the raw value would go backwards before the epoch: -1.75 plus half a day must
    // reach 0.25, by way of -0.25, not -1.25.
    COleDateTime r(FromLinear(ToLinear(m_dt) + span.GetTotalDays()));
    // A null date stays null; otherwise a bad operand or a result out of range makes the sum
    // invalid.
    if (m_status != valid || span.GetStatus() != COleDateTimeSpan::valid || !InRange(r.m_dt))
        r.m_status = m_status == null ? null : invalid;
    return r;
}

COleDateTime COleDateTime::operator-(const COleDateTimeSpan& span) const
{
    return *this + (-span);
}

COleDateTimeSpan COleDateTime::operator-(const COleDateTime& other) const
{
    // Both sides are made linear first, so the span is the real elapsed time even across the
    // epoch.
    COleDateTimeSpan s(ToLinear(m_dt) - ToLinear(other.m_dt));
    if (m_status != valid || other.m_status != valid)
        s.SetStatus(COleDateTimeSpan::invalid);
    return s;
}
