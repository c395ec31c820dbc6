/*
 * Converts a page record to the two blocks of the page file and back. FromBlocks stores both
 * blocks whole beside the members it reads out of them. ToBlocks starts from those stored blocks,
 * writes the members over them, then reads the stored blocks once more to find which members are
 * unchanged and puts the original fields back for these. A change to how FromBlocks reads a field
 * therefore also changes what ToBlocks regards as unchanged.
 */
#include "outside/flatten/PageBlockMap.h"

#include "platform/core/Time.h"

#include <algorithm>
#include <cstring>
#include <cstdio>
#include <cwchar>

namespace {

// Cuts the text to N - 1 characters and zeroes the whole rest of the field, so nothing of a longer
// earlier text stays behind the end.
template <int N>
void PutText(wchar_t (&dst)[N], const CString& src)
{
    const int n = std::min(src.GetLength(), N - 1);
    std::wmemcpy(dst, src.GetString(), static_cast<std::size_t>(n));
    std::fill(dst + n, dst + N, L'\0');
}

// A field filled to its last character has no terminator, so the search also stops at N.
template <int N>
CString GetText(const wchar_t (&src)[N])
{
    std::size_t n = 0;
    while (n < static_cast<std::size_t>(N) && src[n] != L'\0')
        ++n;
    return CString(std::wstring(src, n).c_str());
}

// Limits instead of wrapping: 40000 becomes 32767, where a plain cast would give -25536.
short Clamp16(long v)
{
    return static_cast<short>(std::clamp<long>(v, -32768, 32767));
}

}  // namespace

short CPageBlockMap::LayoutToCode(WORD layout)
{
    return layout == 1 ? 1 : layout == 2 ? 3 : 0;
}

// Codes other than 1 and 3 read as layout 0. A code of 2 still survives a round trip, because
// ToBlocks restores it while the layout stays 0.
WORD CPageBlockMap::CodeToLayout(short code)
{
    return code == 1 ? 1 : code == 3 ? 2 : 0;
}

void CPageBlockMap::TimeToDateText(std::int64_t time, wchar_t* out, int capacity)
{
    if (capacity <= 0)
        return;
    out[0] = L'\0';
    // Eight characters and the terminator need 9 places; with less room, or for time 0, the text
    // stays empty.
    if (time == 0 || capacity < 9)
        return;
    const CTime t(static_cast<__time64_t>(time));
    std::swprintf(out, static_cast<std::size_t>(capacity), L"%02d/%02d/%02d", t.GetYear() % 100, t.GetMonth(),
                  t.GetDay());
}

std::int64_t CPageBlockMap::DateTextToTime(const wchar_t* text)
{
    int yy = 0, mm = 0, dd = 0;
    if (!text || std::swscanf(text, L"%2d/%2d/%2d", &yy, &mm, &dd) != 3)
        return 0;
    if (yy < 0 || mm < 1 || mm > 12 || dd < 1 || dd > 31)
        return 0;
    // 70 becomes 1970 and 69 becomes 2069.
    const int year = yy >= 70 ? 1900 + yy : 2000 + yy;
    // Every page read turns the same few dates into times, and each local
    // time conversion looks at the time-zone file again.
    struct Known {
        int year = 0, month = 0, day = 0;
        std::int64_t time = 0;
    };
    // Each thread has its own four entries, so no lock is needed. Unused entries have month 0,
    // which the range check above has already ruled out, so they cannot match. A fifth different
    // date replaces the oldest entry.
    thread_local Known known[4];
    thread_local unsigned next = 0;
    for (const Known& k : known)
        if (k.year == year && k.month == mm && k.day == dd)
            return k.time;
    const std::int64_t time = CTime(year, mm, dd, 0, 0, 0).GetTime();
    known[next++ % 4] = Known{year, mm, dd, time};
    return time;
}

void CPageBlockMap::ToBlocks(const CPageInfo& page, DataInfo& info, DataApl& apl)
{
    // Fields that no member names pass through from here unchanged.
    info = page.m_FileInfo;
    apl = page.m_FileApl;
    PutText(info.pageText1, page.m_strPageName);
    PutText(info.pageCode, page.m_strDeviceCode);
    PutText(info.pageText2, page.m_strSheetName);
    PutText(info.pageText4, page.m_strText4);
    PutText(info.pageText5, page.m_strText5);
    info.paperKind = static_cast<short>(std::min<WORD>(page.paperKind, 6));
    info.kindValue1 = static_cast<short>(std::min<WORD>(page.pageKind, 127));
    info.layoutCode = LayoutToCode(page.gridLayout);
    info.originX = Clamp16(page.gridOriginX);
    info.originY = Clamp16(page.gridOriginY);
    info.gridValue1 = Clamp16(page.rowCount);
    info.gridValue2 = Clamp16(page.columnCount);
    info.rowPitch = Clamp16(page.rowPitch);
    info.columnPitch = Clamp16(page.columnPitch);
    info.recordCount = page.m_nRecordCount < 0 ? 0u : static_cast<DWORD>(page.m_nRecordCount);
    info.memoFlag = page.m_bMarking ? 1 : 0;
    PutText(apl.aplText1, page.m_strTitle);
    PutText(apl.aplText2, page.m_strDrafter);
    TimeToDateText(page.m_tmCreate, apl.pageDate, 10);
    TimeToDateText(page.m_tmUpdate, apl.pageUpdatedDate, 10);

    // A member that still holds what reading made of the kept block gives
    // the block's own value back: values the record cannot hold (a
    // negative pitch, a paper kind past 6, bytes behind a text's end) are
    // not lost to a page nobody changed there.
    CPageInfo read;
    // This gives the members as they were right after reading. A stored row pitch of -5 reads as
    // 0: if the page still has 0, the -5 goes back into the block; if it now has 3, the 3 written
    // above stays.
    FromBlocks(page.m_FileInfo, page.m_FileApl, read);
    const DataInfo& was = page.m_FileInfo;
    const DataApl& wasApl = page.m_FileApl;
    // Copies raw bytes because the text fields are arrays, which cannot be assigned; this also
    // brings back the characters behind a terminator.
    auto keep = [](auto& field, const auto& kept, bool unchanged) {
        if (unchanged)
            std::memcpy(&field, &kept, sizeof field);
    };
    keep(info.pageText1, was.pageText1, page.m_strPageName == read.m_strPageName);
    keep(info.pageCode, was.pageCode, page.m_strDeviceCode == read.m_strDeviceCode);
    keep(info.pageText2, was.pageText2, page.m_strSheetName == read.m_strSheetName);
    keep(info.pageText4, was.pageText4, page.m_strText4 == read.m_strText4);
    keep(info.pageText5, was.pageText5, page.m_strText5 == read.m_strText5);
    keep(info.paperKind, was.paperKind, page.paperKind == read.paperKind);
    keep(info.kindValue1, was.kindValue1, page.pageKind == read.pageKind);
    keep(info.layoutCode, was.layoutCode, page.gridLayout == read.gridLayout);
    keep(info.originX, was.originX, page.gridOriginX == read.gridOriginX);
    keep(info.originY, was.originY, page.gridOriginY == read.gridOriginY);
    keep(info.gridValue1, was.gridValue1, page.rowCount == read.rowCount);
    keep(info.gridValue2, was.gridValue2, page.columnCount == read.columnCount);
    keep(info.rowPitch, was.rowPitch, page.rowPitch == read.rowPitch);
    keep(info.columnPitch, was.columnPitch, page.columnPitch == read.columnPitch);
    keep(apl.aplText1, wasApl.aplText1, page.m_strTitle == read.m_strTitle);
    keep(apl.aplText2, wasApl.aplText2, page.m_strDrafter == read.m_strDrafter);
    // A malformed date reads as 0 and would be written as empty; while the time is still 0 the
    // original text returns.
    keep(apl.pageDate, wasApl.pageDate, page.m_tmCreate == read.m_tmCreate);
    keep(apl.pageUpdatedDate, wasApl.pageUpdatedDate, page.m_tmUpdate == read.m_tmUpdate);
}

void CPageBlockMap::FromBlocks(const DataInfo& info, const DataApl& apl, CPageInfo& page)
{
    // ToBlocks needs both blocks as they were read, before any value is limited below.
    page.m_FileInfo = info;
    page.m_FileApl = apl;
    page.m_strPageName = GetText(info.pageText1);
    page.m_strDeviceCode = GetText(info.pageCode);
    page.m_strSheetName = GetText(info.pageText2);
    page.m_strText4 = GetText(info.pageText4);
    page.m_strText5 = GetText(info.pageText5);
    // Out of range gives 0 here, not the nearest limit: a stored 8 reads as 0, while ToBlocks
    // lowers a member of 8 to 6.
    page.paperKind = static_cast<WORD>(info.paperKind >= 0 && info.paperKind <= 6 ? info.paperKind : 0);
    page.pageKind = static_cast<WORD>(info.kindValue1 >= 0 ? info.kindValue1 : 0);
    page.gridLayout = CodeToLayout(info.layoutCode);
    page.gridOriginX = info.originX;
    page.gridOriginY = info.originY;
    // Negative values must go before the cast, since -1 as a WORD would be 65535.
    page.rowCount = static_cast<WORD>(std::max<short>(info.gridValue1, 0));
    page.columnCount = static_cast<WORD>(std::max<short>(info.gridValue2, 0));
    page.rowPitch = static_cast<WORD>(std::max<short>(info.rowPitch, 0));
    page.columnPitch = static_cast<WORD>(std::max<short>(info.columnPitch, 0));
    // Capped at the largest int, so a huge count cannot turn negative.
    page.m_nRecordCount = static_cast<int>(std::min<DWORD>(info.recordCount, 0x7FFFFFFF));
    page.m_bMarking = info.memoFlag ? 1 : 0;
    page.m_strTitle = GetText(apl.aplText1);
    page.m_strDrafter = GetText(apl.aplText2);
    page.m_tmCreate = DateTextToTime(apl.pageDate);
    page.m_tmUpdate = DateTextToTime(apl.pageUpdatedDate);
}
