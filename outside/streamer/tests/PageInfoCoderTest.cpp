// Page records and reference areas go through our own record whole: every
// member, the two page blocks byte for byte, and damaged input leaves the
// record untouched.
#include "outside/flatten/PageInfo.h"
#include "outside/streamer/PageInfoCoder.h"
#include "outside/streamer/RefAreaCoder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <iterator>
#include <string>
#include <type_traits>
#include <vector>

namespace {

// Gives every member a value of its own, unlike any default.
struct ChangeEvery {
    // Counts up over one visit, so two members that the coder swaps come back different unless a
    // narrow type makes their values equal.
    int next = 1000;
    template <class T>
    void operator()(T& v)
    {
        // An array is taken apart here and its elements go through the same operator, so nested
        // arrays are filled down to their single values.
        if constexpr (std::is_array_v<T>) {
            for (auto& e : v)
                (*this)(e);
        } else if constexpr (std::is_same_v<T, CString>) {
            // The character U+9801 lies outside ASCII, so a coder that narrowed the text would not
            // give it back.
            v = CString(std::wstring(L"\x9801") + std::to_wstring(next++));
        } else if constexpr (std::is_floating_point_v<T>) {
            // A quarter is exact in binary, so values such as 1000.25 can be compared for equality
            // after the round trip.
            v = next++ + 0.25;
        } else {
            // A narrow member keeps the low bits of the count: 1000 put into a BYTE becomes 232.
            v = static_cast<T>(next++);
        }
    }
};

// The visitor is a new temporary on each call and starts at 1000 again, so two calls give equal
// pages; the tests compare against a second FullPage() for that reason. The two page blocks get
// their marks by hand, at inner indexes and in wide text, to show that their bytes are kept.
CPageInfo FullPage()
{
    CPageInfo p;
    CPageInfo::VisitMembers(ChangeEvery{}, p);
    std::wcscpy(p.m_FileInfo.pageText3, L"BLOCK3");
    p.m_FileInfo.pageByte9 = 0x99;
    p.m_FileInfo.pageFlags[3] = -5;
    p.m_FileInfo.pageNumbers[7] = 8;
    std::wcscpy(p.m_FileApl.aplText4, L"APL4");
    p.m_FileApl.aplByte2 = 0xEE;
    return p;
}

std::vector<BYTE> Encode(const CPageInfo& p)
{
    CByteWriter w;
    CPageInfoCoder::Write(w, p);
    return w.Data();
}

TEST(PageInfoCoder, EveryMemberAndBothBlocksComeBack)
{
    const CPageInfo page = FullPage();
    // Were the filled page equal to a default one, a Read that did nothing would pass the
    // comparisons below.
    ASSERT_NE(page, CPageInfo());
    const std::vector<BYTE> bytes = Encode(page);
    CByteReader r(bytes.data(), bytes.size());
    CPageInfo back;
    CString error;
    ASSERT_TRUE(CPageInfoCoder::Read(r, back, error)) << CStringA(error).GetString();
    // Bytes left over would mean that Write and Read disagree about the length of the record.
    EXPECT_TRUE(r.AtEnd());
    EXPECT_EQ(back, page);
    EXPECT_EQ(back.m_strComment[4], page.m_strComment[4]);
    EXPECT_EQ(back.m_LayerFlags[31], page.m_LayerFlags[31]);
    EXPECT_STREQ(back.m_FileInfo.pageText3, L"BLOCK3");
    EXPECT_EQ(back.m_FileInfo.pageFlags[3], -5);
    EXPECT_EQ(back.m_FileInfo.pageNumbers[7], 8);
    EXPECT_STREQ(back.m_FileApl.aplText4, L"APL4");
    EXPECT_EQ(back.m_FileApl.aplByte2, 0xEE);
    // Coding the page again also catches a member that is coded but that the comparison of two
    // pages passes over.
    EXPECT_EQ(Encode(back), bytes);
}

TEST(PageInfoCoder, CutOrDamagedRecordsLeaveThePageAlone)
{
    const std::vector<BYTE> bytes = Encode(FullPage());
    const CPageInfo before;
    // Tries each shorter length from 0 up to one byte less than the record, so the cut falls
    // inside the head as well as inside the members.
    for (size_t cut = 0; cut < bytes.size(); ++cut) {
        CByteReader r(bytes.data(), cut);
        CPageInfo page;
        CString error;
        EXPECT_FALSE(CPageInfoCoder::Read(r, page, error)) << cut;
        EXPECT_FALSE(error.IsEmpty());
        // Read must not fill the caller's page until the record has proved whole; a half-read page
        // would differ from the default one here.
        ASSERT_EQ(page, before) << cut;
    }

    struct Case {
        const char* name;
        std::vector<BYTE> bytes;
        bool ok;
    };
    std::vector<BYTE> version0 = bytes;
    version0[0] = 0;
    std::vector<BYTE> padded = bytes;  // one byte more in the body
    padded.push_back(0x5A);
    // The body length stands low byte first from offset 2. One more body byte adds 1 there, and a
    // low byte that wraps to 0 carries into the next: FF 12 becomes 00 13.
    padded[2] = static_cast<BYTE>(padded[2] + 1);
    if (padded[2] == 0)
        padded[3] = static_cast<BYTE>(padded[3] + 1);
    // Same bytes as the padded record but with a higher version number, under which the extra byte
    // counts as members this reader does not know and skips.
    std::vector<BYTE> later = padded;
    later[0] = CPageInfoCoder::VERSION + 1;
    const Case cases[] = {
        {"version 0", version0, false},
        {"our version with a longer body", padded, false},
        {"a later version with more members", later, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CByteReader r(c.bytes.data(), c.bytes.size());
        CPageInfo page;
        CString error;
        EXPECT_EQ(CPageInfoCoder::Read(r, page, error), c.ok);
        EXPECT_EQ(page == FullPage(), c.ok);
        // Refused or not, the reader must end behind the record, so that whatever follows it could
        // still be read.
        EXPECT_TRUE(r.AtEnd());
    }
}

// A record of the first version held one address offset pair and zero flag
// for both axes, and nothing behind the page blocks: both axes read them.
TEST(PageInfoCoder, AFirstVersionRecordGivesItsOneAddressOffsetToBothAxes)
{
    // Only index 0 gets new values. Index 1 keeps those of FullPage(), which differ, so the checks
    // below can tell that Read copied index 0 over.
    CPageInfo page = FullPage();
    page.m_nAddrOffsetX[0] = -75;
    page.m_nAddrOffsetY[0] = 30;
    page.m_bAddrZeros[0] = 1;
    std::vector<BYTE> bytes = Encode(page);
    // Version 2 added three 32-bit members at the end.
    bytes.resize(bytes.size() - 12);
    bytes[0] = 1;
    bytes[1] = 0;
    // The length leaves out the six bytes of the head, two for the version and four for the length
    // itself. It must be set again after the cut, or the record would count as damaged.
    const std::uint32_t length = static_cast<std::uint32_t>(bytes.size() - 6);
    for (int i = 0; i < 4; ++i)
        bytes[2 + static_cast<size_t>(i)] = static_cast<BYTE>(length >> (8 * i));
    CByteReader r(bytes.data(), bytes.size());
    CPageInfo back;
    CString error;
    ASSERT_TRUE(CPageInfoCoder::Read(r, back, error)) << CStringA(error).GetString();
    for (int axis = 0; axis < 2; ++axis) {
        EXPECT_EQ(back.m_nAddrOffsetX[axis], -75) << axis;
        EXPECT_EQ(back.m_nAddrOffsetY[axis], 30) << axis;
        EXPECT_EQ(back.m_bAddrZeros[axis], 1) << axis;
    }
    // The expected page takes the copied values at index 1; comparing whole pages then shows that
    // no other member changed.
    page.m_nAddrOffsetX[1] = -75;
    page.m_nAddrOffsetY[1] = 30;
    page.m_bAddrZeros[1] = 1;
    EXPECT_EQ(back, page);
}

TEST(RefAreaCoder, EveryMemberComesBackAndCutsFail)
{
    CRefArea a;
    a.areaOnly = 1;
    a.rect = CDoubleRect(1.5, 2.5, 300.25, 400.75);
    a.rowFirst = 1;
    a.columnsOn = 1;
    a.rowsOn = 1;
    // Columns and rows get unlike counts, label kinds, letters, first numbers, digits and places,
    // so a coder that swapped the two would fail the comparison.
    a.columnCount = 12;
    a.rowCount = 8;
    a.columnLabelKind = 1;
    a.rowLabelKind = 2;
    a.columnFirstLetter = L'C';
    a.rowFirstLetter = L'R';
    a.columnFirstNumber = 3;
    a.rowFirstNumber = 4;
    a.columnZeroPad = 1;
    a.rowZeroPad = 1;
    a.columnDigits = 2;
    a.rowDigits = 3;
    a.skipLetters = L"IO";
    a.frameShown = 1;
    a.framePrinted = 1;
    a.signsInside = 1;
    a.verticalPriority = 1;
    a.lineColor = RGB(1, 2, 3);
    a.labelColor = RGB(4, 5, 6);
    a.labelFace = L"MS Gothic";
    a.labelCharSet = 128;
    a.columnLabelPlace = 2;
    a.rowLabelPlace = 3;

    CByteWriter w;
    CRefAreaCoder::Write(w, a);
    CByteReader r(w.Data().data(), w.Data().size());
    CRefArea back;
    CString error;
    ASSERT_TRUE(CRefAreaCoder::Read(r, back, error));
    EXPECT_EQ(back, a);
    EXPECT_TRUE(r.AtEnd());

    for (size_t cut = 0; cut < w.Data().size(); ++cut) {
        CByteReader c(w.Data().data(), cut);
        CRefArea untouched;
        EXPECT_FALSE(CRefAreaCoder::Read(c, untouched, error)) << cut;
        // A cut record must leave the area at its defaults, the same rule as for pages.
        ASSERT_EQ(untouched, CRefArea()) << cut;
    }
}

}  // namespace
