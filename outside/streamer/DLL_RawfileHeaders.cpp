// Header defaults per drawing version. README.md ("Header defaults") lists
// the values; the geometry of each tag is the one its container is written
// with, so a header made here can go straight to ZbnDataCreate.
#include "outside/streamer/DLL_Rawfile.h"

#include "platform/core/Time.h"

#include <cstdint>
#include <cstring>

namespace {

struct Geometry {
    std::int32_t pageTableOffset;
    std::int32_t fatOffset;
    std::int32_t dataOffset;
    std::int16_t pageCapacity;  // table entries, entry 0 included
    std::int32_t fatCount;
    WORD clusterSize;
};

// The tables follow each other: the FAT starts behind capacity entries of
// 3 bytes, the data area behind fatCount entries of 2 bytes.
constexpr bool Packed(const Geometry& g)
{
    return g.fatOffset == g.pageTableOffset + 3 * g.pageCapacity && g.dataOffset == g.fatOffset + 2 * g.fatCount;
}

constexpr Geometry kGeometryZMN = {1792, 10795, 30795, 3001, 10000, 2048};
constexpr Geometry kGeometryPDN = {8192, 17192, 148258, 3000, 65533, 2048};
constexpr Geometry kGeometryV70 = {16384, 25384, 156450, 3000, 65533, 8192};
// The expanded drawings carry each page's format and symbols in the page,
// so their pages are larger: the "#V71" container.
constexpr Geometry kGeometryExpanded = {16384, 46384, 177450, 10000, 65533, 16384};

static_assert(Packed(kGeometryZMN) && Packed(kGeometryPDN) && Packed(kGeometryV70) && Packed(kGeometryExpanded));

// The face the Ver4.0 drawings start with in all four drawing fonts.
constexpr wchar_t kVer40FontFace[] = L"ＭＳ 明朝";
constexpr BYTE kShiftJisCharSet = 128;

// The newest version the program opens of the tags other than "#V71".
constexpr BYTE kCurrentMajor = 1;
constexpr BYTE kCurrentMinor = 2;

void SetVersion(ZbnHeaderED* header, BYTE major, BYTE minor)
{
    header->majorVersion = major;
    header->minorVersion = minor;
}

void Lay(ZbnHeaderED* header, const wchar_t* tag, const Geometry& g)
{
    std::memset(header, 0, sizeof *header);
    ZbnSetText(header->tag, tag);
    header->pageTableOffset = g.pageTableOffset;
    header->fatOffset = g.fatOffset;
    header->dataOffset = g.dataOffset;
    header->pageCount = 0;
    header->pageCapacity = g.pageCapacity;
    header->fatCount = g.fatCount;
    header->clusterSize = g.clusterSize;
    header->createdTime = header->editedTime = CTime::GetCurrentTime().GetTime();
}

}  // namespace

void CDLL_Rawfile::ZbnHeaderInit(ZbnHeaderED* header)
{
    if (!header)
        return;
    Lay(header, L"#ZMN", kGeometryZMN);
    SetVersion(header, 4, 0);
    // The Ver4.0 header always names its four fonts; a read of a block
    // without names gives these, so a new header says the same.
    for (int i = 0; i < 4; ++i) {
        ZbnSetText(header->fontName[i], kVer40FontFace);
        header->fontCharSet[i] = kShiftJisCharSet;
    }
}

void CDLL_Rawfile::ZbnHeaderInitPDN(ZbnHeaderED* header)
{
    if (!header)
        return;
    // The 8192-byte header of this family keeps no version bytes: 0.0 is
    // what a read of the file gives back.
    Lay(header, L"#PDN", kGeometryPDN);
    SetVersion(header, 0, 0);
}

void CDLL_Rawfile::ZbnHeaderInitV50(ZbnHeaderED* header)
{
    if (!header)
        return;
    Lay(header, L"#V50", kGeometryPDN);
    SetVersion(header, 0, 0);
}

void CDLL_Rawfile::ZbnHeaderInitV70(ZbnHeaderED* header)
{
    if (!header)
        return;
    Lay(header, L"#V70", kGeometryV70);
    SetVersion(header, kCurrentMajor, kCurrentMinor);
}

void CDLL_Rawfile::ZbnHeaderInitVG(ZbnHeaderED* header)
{
    if (!header)
        return;
    Lay(header, L"#PDX", kGeometryExpanded);
    ZbnHeaderInitVGParams(header);
}

void CDLL_Rawfile::ZbnHeaderInitVGParams(ZbnHeaderED* header)
{
    if (!header)
        return;
    // Not 3.0 like "#V71": only that tag (and "#C71") opens beyond 1.2.
    SetVersion(header, kCurrentMajor, kCurrentMinor);
}

void CDLL_Rawfile::ZbnHeaderInitVX(ZbnHeaderED* header)
{
    if (!header)
        return;
    Lay(header, L"#VX0", kGeometryExpanded);
    ZbnHeaderInitVXParams(header);
}

void CDLL_Rawfile::ZbnHeaderInitVXParams(ZbnHeaderED* header)
{
    if (!header)
        return;
    SetVersion(header, kCurrentMajor, kCurrentMinor);
}
