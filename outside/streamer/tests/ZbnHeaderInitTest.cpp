// New drawing headers per version and the file kind a head shows: every
// header gets its tag, version and container, nothing else of the record
// is left over, and each tag form maps to its kind and coding.
#include "outside/streamer/DLL_Rawfile.h"

#include "platform/core/Time.h"
#include "platform/core/files/File.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using InitFn = void (*)(ZbnHeaderED*);

struct InitCase {
    const char* name;
    InitFn init;
    const wchar_t* tag;
    int major, minor;
    std::int32_t pageTable, fat, data;
    std::int16_t capacity;
    std::int32_t fatCount;
    int cluster;
    int drawingType;  // what a file starting with this header reads with
};

const InitCase kInits[] = {
    {"ZMN", &CDLL_Rawfile::ZbnHeaderInit, L"#ZMN", 4, 0, 1792, 10795, 30795, 3001, 10000, 2048, kDrawingTypeZMN},
    {"PDN", &CDLL_Rawfile::ZbnHeaderInitPDN, L"#PDN", 0, 0, 8192, 17192, 148258, 3000, 65533, 2048,
     kDrawingTypePDN},
    {"V50", &CDLL_Rawfile::ZbnHeaderInitV50, L"#V50", 0, 0, 8192, 17192, 148258, 3000, 65533, 2048,
     kDrawingTypeV50},
    {"V70", &CDLL_Rawfile::ZbnHeaderInitV70, L"#V70", 1, 2, 16384, 25384, 156450, 3000, 65533, 8192,
     kDrawingTypeV70},
    {"VG", &CDLL_Rawfile::ZbnHeaderInitVG, L"#PDX", 1, 2, 16384, 46384, 177450, 10000, 65533, 16384,
     kDrawingTypeVX0},
    {"VX", &CDLL_Rawfile::ZbnHeaderInitVX, L"#VX0", 1, 2, 16384, 46384, 177450, 10000, 65533, 16384,
     kDrawingTypeVX0},
};

// The tag of a file of that layout as it lies at byte 0: four 8-bit
// characters for the 8192-byte and Ver4.0 headers, the record's own UTF-16
// field for the header-image family.
std::vector<BYTE> HeadOf(const ZbnHeaderED& header, int drawingType)
{
    std::vector<BYTE> head(256, 0);
    if (drawingType == kDrawingTypeZMN || drawingType == kDrawingTypePDN || drawingType == kDrawingTypeV50) {
        for (int i = 0; i < 4; ++i)
            head[i] = static_cast<BYTE>(header.tag[i]);
    } else {
        std::vector<BYTE> image(kZbnHeaderEDSize);
        EncodeZbnHeaderED(header, image.data());
        std::memcpy(head.data(), image.data(), head.size());
    }
    return head;
}

TEST(ZbnHeaderInit, EachVersionGetsItsTagVersionAndContainer)
{
    for (const InitCase& c : kInits) {
        SCOPED_TRACE(c.name);
        ZbnHeaderED h;
        std::memset(&h, 0xCD, sizeof h);  // whatever the caller's buffer held
        const __time64_t before = CTime::GetCurrentTime().GetTime();
        c.init(&h);
        const __time64_t after = CTime::GetCurrentTime().GetTime();

        EXPECT_EQ(ZbnText(h.tag), CString(c.tag));
        EXPECT_EQ(h.tag[4], 0);
        EXPECT_EQ(h.majorVersion, c.major);
        EXPECT_EQ(h.minorVersion, c.minor);
        EXPECT_EQ(h.pageTableOffset, c.pageTable);
        EXPECT_EQ(h.fatOffset, c.fat);
        EXPECT_EQ(h.dataOffset, c.data);
        EXPECT_EQ(h.pageCount, 0);
        EXPECT_EQ(h.pageCapacity, c.capacity);
        EXPECT_EQ(h.fatCount, c.fatCount);
        EXPECT_EQ(h.clusterSize, c.cluster);
        EXPECT_GE(h.createdTime, before);
        EXPECT_LE(h.createdTime, after);
        EXPECT_EQ(h.editedTime, h.createdTime);

        // Only the Ver4.0 header names its drawing fonts.
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(ZbnText(h.fontName[i]), CString(c.drawingType == kDrawingTypeZMN ? L"ＭＳ 明朝" : L""));
            EXPECT_EQ(h.fontCharSet[i], c.drawingType == kDrawingTypeZMN ? 128 : 0);
        }

        // Nothing of the old buffer is left: with the fields above cleared
        // again, every byte is zero.
        ZbnHeaderED rest = h;
        std::memset(rest.tag, 0, sizeof rest.tag);
        rest.majorVersion = rest.minorVersion = 0;
        rest.pageTableOffset = rest.fatOffset = rest.dataOffset = 0;
        rest.pageCapacity = 0;
        rest.fatCount = 0;
        rest.clusterSize = 0;
        rest.createdTime = rest.editedTime = 0;
        std::memset(rest.fontName, 0, sizeof rest.fontName);
        std::memset(rest.fontCharSet, 0, sizeof rest.fontCharSet);
        const std::vector<BYTE> zero(sizeof rest, 0);
        EXPECT_EQ(std::memcmp(&rest, zero.data(), sizeof rest), 0);
    }
}

TEST(ZbnHeaderInit, NewHeadersAreRecognisedByTheirOwnTag)
{
    for (const InitCase& c : kInits) {
        SCOPED_TRACE(c.name);
        ZbnHeaderED h;
        c.init(&h);
        const std::vector<BYTE> head = HeadOf(h, c.drawingType);
        int type = -1;
        EXPECT_EQ(CDLL_Rawfile::IsKorvaneData(head.data(), static_cast<int>(head.size()), &type), 1);
        EXPECT_EQ(type, c.drawingType);
    }
}

TEST(ZbnHeaderInit, NoHeaderIsIgnored)
{
    for (const InitCase& c : kInits)
        c.init(nullptr);
    CDLL_Rawfile::ZbnHeaderInitVGParams(nullptr);
    CDLL_Rawfile::ZbnHeaderInitVXParams(nullptr);
}

TEST(ZbnHeaderInit, ParamsKeepTheCallersTagNamesAndContainer)
{
    const InitFn params[] = {&CDLL_Rawfile::ZbnHeaderInitVGParams, &CDLL_Rawfile::ZbnHeaderInitVXParams};
    for (InitFn apply : params) {
        ZbnHeaderED h;
        std::memset(&h, 0, sizeof h);
        ZbnSetText(h.tag, L"#V71");
        h.majorVersion = 3;
        h.minorVersion = 0;
        ZbnSetText(h.drawingName, L"盤 A");
        ZbnSetText(h.fontName[1], L"MS Gothic");
        h.drawingFontsOn = 1;
        h.pageTableOffset = 16384;
        h.fatOffset = 46384;
        h.dataOffset = 177450;
        h.pageCount = 12;
        h.pageCapacity = 10000;
        h.fatCount = 65533;
        h.clusterSize = 16384;
        h.createdTime = 1000;
        h.editedTime = 2000;
        ZbnHeaderED expected = h;
        expected.majorVersion = 1;
        expected.minorVersion = 2;

        apply(&h);
        EXPECT_EQ(std::memcmp(&h, &expected, sizeof h), 0);
    }
}

// A Ver4.0 drawing made from a new header reads back with the same fonts:
// the header a document holds after creating a file is the file's.
TEST(ZbnHeaderInit, Ver40DrawingReadsBackTheFontsItWasCreatedWith)
{
    std::string pattern = (std::filesystem::temp_directory_path() / "zbninitXXXXXX").string();
    const std::string folder = mkdtemp(pattern.data());
    const CString path((folder + "/NEW.ZMN").c_str());

    ZbnHeaderED header;
    CDLL_Rawfile::ZbnHeaderInit(&header);
    {
        CDLL_Rawfile writer;
        ASSERT_EQ(writer.ZbnDataCreate(path, &header), 1) << writer.GetLastErrorString().GetString();
    }
    CFile file;
    ASSERT_TRUE(file.Open(path, CFile::modeRead | CFile::shareDenyNone));
    CDLL_Rawfile reader;
    ASSERT_EQ(reader.ZumenHeaderRead(file), 1) << reader.GetLastErrorString().GetString();
    file.Close();
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(ZbnText(reader.m_ZbnHeader.fontName[i]), ZbnText(header.fontName[i])) << i;
        EXPECT_EQ(reader.m_ZbnHeader.fontCharSet[i], header.fontCharSet[i]) << i;
    }
    EXPECT_EQ(ZbnText(reader.m_ZbnHeader.tag), CString(L"#ZMN"));
    std::filesystem::remove_all(folder);
}

// --- File kinds -------------------------------------------------------

std::vector<BYTE> Narrow(const char* tag, std::vector<BYTE> tail = {})
{
    std::vector<BYTE> head(tag, tag + std::strlen(tag));
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

std::vector<BYTE> Wide(const char* tag)
{
    std::vector<BYTE> head;
    for (const char* p = tag; *p; ++p) {
        head.push_back(static_cast<BYTE>(*p));
        head.push_back(0);
    }
    head.push_back(0);
    head.push_back(0);
    return head;
}

// The first n bytes alone, in a buffer of exactly that size (so that a
// read beyond them trips the address checker).
std::vector<BYTE> Cut(const std::vector<BYTE>& head, std::size_t n)
{
    return std::vector<BYTE>(head.begin(), head.begin() + static_cast<std::ptrdiff_t>(n));
}

// A header-image file whose first four bytes were stamped with a tag.
std::vector<BYTE> Stamped(const char* stamp, const char* imageTag)
{
    std::vector<BYTE> head = Wide(imageTag);
    std::memcpy(head.data(), stamp, 4);
    return head;
}

struct HeadCase {
    const char* name;
    std::vector<BYTE> head;
    int kind;
    int drawingType;
};

TEST(IsKorvaneData, TagsOfEveryFamilyGiveTheirKindAndCoding)
{
    const std::vector<BYTE> zeros(16, 0);
    const HeadCase cases[] = {
        // The first family: 8-bit tags, read in the Ver4.0 layout.
        {"#ZMN", Narrow("#ZMN", {2, 0}), 1, kDrawingTypeZMN},
        {"#CLP", Narrow("#CLP"), 1, kDrawingTypeCLP},
        {"#TPL", Narrow("#TPL"), 1, kDrawingTypeZMN},
        {"#SMB", Narrow("#SMB"), 2, kDrawingTypeZMN},
        {"#FMT", Narrow("#FMT"), 3, kDrawingTypeZMN},
        {"#FIG", Narrow("#FIG", {'0', '0'}), 4, kDrawingTypeZMN},
        {"#PAT", Narrow("#PAT", {'0', '0'}), 5, kDrawingTypeZMN},
        {"#SSG", Narrow("#SSG"), 6, kDrawingTypeZMN},
        // 8-bit tags of the newer families.
        {"#PDN", Narrow("#PDN", {0, 0, 3, 0}), 1, kDrawingTypePDN},
        {"#CL2", Narrow("#CL2"), 1, kDrawingTypePDN},
        {"#V50", Narrow("#V50"), 1, kDrawingTypeV50},
        {"#C50", Narrow("#C50"), 1, kDrawingTypeV50},
        {"#STL", Narrow("#STL"), 2, kDrawingTypePDN},
        {"#FTL", Narrow("#FTL"), 3, kDrawingTypePDN},
        {"#S70", Narrow("#S70"), 2, kDrawingTypeV70},
        {"#F70", Narrow("#F70"), 3, kDrawingTypeV70},
        {"#SSW", Narrow("#SSW"), 6, kDrawingTypeV70},
        {"#PTW", Narrow("#PTW", {1, 0}), 5, kDrawingTypeV70},
        {"#PEX", Narrow("#PEX", {1, 0}), 5, kDrawingTypeVX0},
        // The header-image family: UTF-16LE tags.
        {"L#V70", Wide("#V70"), 1, kDrawingTypeV70},
        {"L#C70", Wide("#C70"), 1, kDrawingTypeV70},
        {"L#V71", Wide("#V71"), 1, kDrawingTypeV71},
        {"L#C71", Wide("#C71"), 1, kDrawingTypeV71},
        {"L#VX0", Wide("#VX0"), 1, kDrawingTypeVX0},
        {"L#PDX", Wide("#PDX"), 1, kDrawingTypeVX0},
        // A copy stamped with an 8-bit expanded tag keeps the copied layout.
        {"#VX0 over #V70", Stamped("#VX0", "#V70"), 1, kDrawingTypeV70},
        {"#PDX over #V71", Stamped("#PDX", "#V71"), 1, kDrawingTypeV71},
        {"#VX0 over #VX0", Stamped("#VX0", "#VX0"), 1, kDrawingTypeVX0},
        {"#PDX over #PDN", Narrow("#PDX", {0, 0, 7, 0}), 1, kDrawingTypePDN},
        {"#VX0 alone", Narrow("#VX0"), 1, kDrawingTypePDN},
        // Nothing this library reads.
        {"unknown", Narrow("#XYZ"), 0, kDrawingTypeNone},
        {"lower case", Narrow("#zmn"), 0, kDrawingTypeNone},
        {"first family in UTF-16", Wide("#ZMN"), 0, kDrawingTypeNone},
        {"#PDN in UTF-16", Wide("#PDN"), 0, kDrawingTypeNone},
        {"#V70 in 8 bits", Narrow("#V70", {0, 0, 0, 0}), 0, kDrawingTypeNone},
        {"zeros", zeros, 0, kDrawingTypeNone},
        {"three bytes", Cut(Narrow("#SMB"), 3), 0, kDrawingTypeNone},
        {"a wide tag cut short", Cut(Wide("#V71"), 7), 0, kDrawingTypeNone},
        {"empty", {}, 0, kDrawingTypeNone},
    };
    for (const HeadCase& c : cases) {
        SCOPED_TRACE(c.name);
        int type = -1;
        EXPECT_EQ(CDLL_Rawfile::IsKorvaneData(c.head.data(), static_cast<int>(c.head.size()), &type), c.kind);
        EXPECT_EQ(type, c.drawingType);
        EXPECT_EQ(CDLL_Rawfile::IsKorvaneData(c.head.data(), static_cast<int>(c.head.size())), c.kind);
    }
}

TEST(IsKorvaneData, NoHeadOrANegativeLengthIsNoFile)
{
    const std::vector<BYTE> narrow = Narrow("#SMB");
    EXPECT_EQ(CDLL_Rawfile::IsKorvaneData(narrow.data(), -1), 0);
    int type = -1;
    EXPECT_EQ(CDLL_Rawfile::IsKorvaneData(nullptr, 256, &type), 0);
    EXPECT_EQ(type, kDrawingTypeNone);
}

}  // namespace
