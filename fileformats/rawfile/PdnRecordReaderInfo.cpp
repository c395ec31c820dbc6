// The page information block of a "#PDN" page.
#include "fileformats/rawfile/PdnRecordReader.h"

#include "fileformats/kvfile/ByteFields.h"
#include "fileformats/rawfile/Utf16Fields.h"

#include <cstdint>
#include <cstdio>
#include <ctime>
#include <cwchar>

namespace {

// The inverse of the writer's sheet code: paper kinds 0 to 4 were raised
// by 2, 5 and 6 lowered by 5.
short PaperKindOfSheet(int sheet)
{
    return static_cast<short>((sheet >= 2 && sheet <= 6) || sheet < 0 ? sheet - 2 : sheet + 5);
}

// The writer raises kinds 2 and 3 by 1 and kinds from 4 on by 2. 2 and 5
// are never stored; 2 reads as 2 and 5 as 4.
short KindValueOfStored(int stored)
{
    if (stored >= 6)
        return static_cast<short>(stored - 2);
    if (stored >= 3)
        return static_cast<short>(stored - 1);
    return static_cast<short>(stored);
}

// How far the writer lowers originY for each sheet code.
int OriginLowering(int sheet)
{
    switch (sheet) {
    case 0: case 3: return 5;
    case 2: case 4: case 6: return 15;
    case 5: return 10;
    default: return 0;
    }
}

template <std::size_t N>
void DateText(std::uint32_t value, wchar_t (&dst)[N])
{
    static_assert(N >= 9);
    const std::time_t t = static_cast<std::time_t>(value);
    std::tm local{};
    if (!localtime_r(&t, &local)) {
        dst[0] = 0;
        return;
    }
    std::swprintf(dst, N, L"%02d/%02d/%02d", local.tm_year % 100, local.tm_mon + 1, local.tm_mday);
}

}  // namespace

void CPdnRecordReader::InfoBlockRSet(const BYTE* b, DataInfo& d, DataApl& a)
{
    d = DataInfo{};
    a = DataApl{};
    d.recordCount = ReadLeU32(b + 0);
    ReadUtf16Field(b + 4, 40, d.pageText1);
    ReadUtf16Field(b + 44, 40, d.pageText4);
    ReadUtf16Field(b + 84, 40, d.pageText5);
    ReadUtf16Field(b + 204, 40, a.aplText1);
    DateText(ReadLeU32(b + 292), a.pageDate);
    DateText(ReadLeU32(b + 296), a.pageUpdatedDate);
    ReadUtf16Field(b + 304, 10, d.pageCode);
    ReadUtf16Field(b + 314, 10, a.aplText4);
    ReadUtf16Field(b + 324, 48, d.pageText2);
    ReadUtf16Field(b + 372, 48, d.pageText3);
    ReadUtf16Field(b + 420, 16, a.aplText2);
    const int sheet = ReadLe16(b + 437);
    d.paperKind = PaperKindOfSheet(sheet);
    d.kindValue2 = KindValueOfStored(ReadLe16(b + 447));
    for (int i = 0; i < 8; ++i)
        d.pageNumbers[i] = ReadLe32(b + 492 + 4 * i);
    d.pageValue3 = b[588];
    d.memoFlag = b[589];
    d.pageByte13 = b[590];
    d.pageByte14 = b[592];
    // The writer stores the two-column code 3 as 2, and no layout has a code
    // 2 of its own, so a stored 2 is the two-column page.
    d.layoutCode = ReadLe16(b + 594);
    if (d.layoutCode == 2)
        d.layoutCode = 3;
    d.originX = ReadLe16(b + 596);
    d.originY = static_cast<short>(ReadLe16(b + 598) + OriginLowering(sheet));
    d.gridValue1 = ReadLe16(b + 600);
    d.gridValue2 = ReadLe16(b + 602);
    d.rowPitch = ReadLe16(b + 604);
    d.columnPitch = ReadLe16(b + 606);
    d.pageByte6 = b[608];
    d.pageByte7 = b[609];
    d.pageValue1 = ReadLe16(b + 610);
    d.pageByte3 = b[612];
    for (int i = 0; i < 4; ++i)
        d.pageFlags[i] = static_cast<signed char>(b[613 + 2 * i]);
    d.pageByte4 = b[621];
    d.pageByte5 = b[622];
    for (int i = 0; i < 2; ++i)
        d.pageMarks[i] = static_cast<signed char>(b[623 + 2 * i]);
    for (int i = 0; i < 4; ++i)
        d.pageValues[i] = ReadLe16(b + 627 + 2 * i);
    d.pageByte8 = b[635];
    d.pageByte9 = b[636];
    d.pageValue2 = ReadLe16(b + 637);
    a.aplValue = ReadLe16(b + 639);
    ReadUtf16Field(b + 641, 10, a.aplText3);
    a.aplByte1 = b[651];
}
