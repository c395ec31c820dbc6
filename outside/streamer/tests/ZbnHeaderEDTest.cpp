// The drawing header is its own byte image: named fields land at the places
// the program reads, and bytes no field names survive a decode and encode.
#include "outside/streamer/ZbnHeaderED.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

TEST(ZbnHeaderED, NamedFieldsSitWhereTheProgramReadsThem)
{
    ZbnHeaderED h{};
    ZbnSetText(h.tag, L"#ZMN");
    h.pageCount = 0x1234;
    h.pageCapacity = 3001;
    h.clipAreaOffset = 0x01020304;
    h.authenticated = 1;
    ZbnSetText(h.formFrom, L"F");
    std::vector<BYTE> bytes(kZbnHeaderEDSize);
    EncodeZbnHeaderED(h, bytes.data());
    const BYTE tag[10] = {'#', 0, 'Z', 0, 'M', 0, 'N', 0, 0, 0};
    EXPECT_EQ(std::memcmp(bytes.data(), tag, 10), 0);
    EXPECT_EQ(bytes[9004], 0x34);
    EXPECT_EQ(bytes[9005], 0x12);
    EXPECT_EQ(bytes[9006] | bytes[9007] << 8, 3001);
    EXPECT_EQ(bytes[10304], 0x04);
    EXPECT_EQ(bytes[10307], 0x01);
    EXPECT_EQ(bytes[1320], 1);
    EXPECT_EQ(bytes[10388], 'F');
    EXPECT_EQ(bytes[10389], 0);
}

TEST(ZbnHeaderED, UnnamedBytesSurviveARoundTrip)
{
    std::vector<BYTE> image(kZbnHeaderEDSize);
    for (std::size_t i = 0; i < image.size(); ++i)
        image[i] = static_cast<BYTE>(i * 7 + 3);
    ZbnHeaderED h;
    ASSERT_TRUE(DecodeZbnHeaderED(image.data(), image.size(), h));
    // A named field changes only its own bytes.
    h.pageCount = 5;
    std::vector<BYTE> back(kZbnHeaderEDSize);
    EncodeZbnHeaderED(h, back.data());
    for (std::size_t i = 0; i < image.size(); ++i) {
        if (i == 9004 || i == 9005)
            continue;
        ASSERT_EQ(back[i], image[i]) << "byte " << i;
    }
    EXPECT_EQ(back[9004], 5);
    EXPECT_EQ(back[9005], 0);
}

TEST(ZbnHeaderED, ShortImageIsRefusedAndChangesNothing)
{
    ZbnHeaderED h{};
    h.pageCount = 9;
    std::vector<BYTE> image(kZbnHeaderEDSize - 1, 0xAB);
    EXPECT_FALSE(DecodeZbnHeaderED(image.data(), image.size(), h));
    EXPECT_EQ(h.pageCount, 9);
    EXPECT_FALSE(DecodeZbnHeaderED(nullptr, kZbnHeaderEDSize, h));
}

TEST(ZbnHeaderED, TextsAreCutToTheFieldAndKeepTheirTerminator)
{
    ZbnHeaderED h{};
    std::memset(h.designer, 0x41, sizeof h.designer);
    ZbnSetText(h.designer, L"設計者ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    EXPECT_EQ(h.designer[24], 0);
    EXPECT_EQ(ZbnText(h.designer), CString(L"設計者ABCDEFGHIJKLMNOPQRSTU"));
    // A character outside the basic plane is never cut in half.
    ZbnSetText(h.plcNumber, L"A\U0001F600");
    EXPECT_EQ(ZbnText(h.plcNumber), CString(L"A"));
    ZbnSetText(h.plcNumber, L"\U0001F600");
    EXPECT_EQ(ZbnText(h.plcNumber), CString(L"\U0001F600"));
}

}  // namespace
