/*
 * Converts between a pattern's head in memory and its fixed byte layout, and works out the widened
 * extent. Writing and reading go through the same offset constants and mirror each other field by
 * field, so a change on one side needs the same change on the other. Numbers are stored as the raw
 * bytes of a double, texts as zero-filled fields that end at the first zero unit.
 */
#include "common/PatternHead.h"

#include "platform/core/CodePage.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

// The fields follow each other without gaps: two doubles from 8 end at 24, four from 24 end at 56,
// then 56 + 256 = 312, 312 + 64 = 376 and 376 + 256 = 632. Resizing one shifts all that come after
// it.
constexpr int kBaseAt = 8;
constexpr int kExtentAt = 24;
constexpr int kDescriptionAt = 56;
constexpr int kDescriptionBytes = 256;
constexpr int kDrafterAt = 312;
constexpr int kDrafterBytes = 64;
constexpr int kLibraryAt = 376;
constexpr int kLibraryBytes = 256;

void PutDouble(BYTE* at, double v)
{
    // Copying bytes avoids any alignment demand on the buffer position.
    std::memcpy(at, &v, sizeof v);
}

double GetDouble(const BYTE* at)
{
    double v = 0.0;
    std::memcpy(&v, at, sizeof v);
    return v;
}

// UTF-16LE, at most maxChars units and always a terminator within the field.
void PutText(BYTE* at, int bytes, const CString& text, int maxChars)
{
    // Clearing the whole field supplies the terminator and leaves no old bytes behind a shorter
    // text.
    std::memset(at, 0, static_cast<size_t>(bytes));
    const std::u16string units = WideToUtf16(std::wstring_view(text.GetString(), static_cast<size_t>(text.GetLength())));
    // The smaller limit wins: 64 bytes hold 31 units and a terminator, yet the drafter is cut at
    // 24.
    size_t n = std::min<size_t>(units.size(), static_cast<size_t>(std::min(maxChars, bytes / 2 - 1)));
    // Never half a surrogate pair.
    if (n > 0 && n < units.size() && units[n - 1] >= 0xD800 && units[n - 1] <= 0xDBFF)
        --n;
    for (size_t i = 0; i < n; ++i) {
        at[2 * i] = static_cast<BYTE>(units[i] & 0xFF);
        at[2 * i + 1] = static_cast<BYTE>(units[i] >> 8);
    }
}

CString GetText(const BYTE* at, int bytes)
{
    std::u16string units;
    // The field's end also stops the loop, so a text without a terminator is still read within
    // bounds.
    for (int i = 0; i + 1 < bytes; i += 2) {
        const char16_t u = static_cast<char16_t>(at[i] | (at[i + 1] << 8));
        if (u == 0)
            break;
        units.push_back(u);
    }
    return CString(Utf16ToWide(units).c_str());
}

} // namespace

void PatternHead::ToBytes(BYTE* head) const
{
    // Bytes 0 to 7 are not touched here; the caller's buffer must span all 632.
    PutDouble(head + kBaseAt, basePoint.x);
    PutDouble(head + kBaseAt + 8, basePoint.y);
    PutDouble(head + kExtentAt, extent.x1);
    PutDouble(head + kExtentAt + 8, extent.y1);
    PutDouble(head + kExtentAt + 16, extent.x2);
    PutDouble(head + kExtentAt + 24, extent.y2);
    PutText(head + kDescriptionAt, kDescriptionBytes, description, 64);
    PutText(head + kDrafterAt, kDrafterBytes, drafter, 24);
    PutText(head + kLibraryAt, kLibraryBytes, symbolLibrary, kLibraryBytes / 2 - 1);
}

void PatternHead::FromBytes(const BYTE* head)
{
    basePoint = CDoublePoint(GetDouble(head + kBaseAt), GetDouble(head + kBaseAt + 8));
    extent = CDoubleRect(GetDouble(head + kExtentAt), GetDouble(head + kExtentAt + 8), GetDouble(head + kExtentAt + 16),
                         GetDouble(head + kExtentAt + 24));
    description = GetText(head + kDescriptionAt, kDescriptionBytes);
    drafter = GetText(head + kDrafterAt, kDrafterBytes);
    symbolLibrary = GetText(head + kLibraryAt, kLibraryBytes);
}

CDoubleRect KvWidenPatternExtent(const CDoubleRect& extent)
{
    CDoubleRect r = extent;
    // Both margins are taken before an edge moves. From x1 = 100 and x2 = 300, dx is 10 and the
    // result is 90 to 310. With y1 above y2 the margin is negative and still pushes both edges
    // outward.
    const double dx = (r.x2 - r.x1) * 0.05;
    const double dy = (r.y2 - r.y1) * 0.05;
    r.x1 -= dx;
    r.x2 += dx;
    r.y1 -= dy;
    r.y2 += dy;
    return r;
}
