// The byte reader gives back what the writer wrote, and a short or lying
// buffer puts it into a failed state for good instead of reading past it.
#include "outside/streamer/ByteReader.h"
#include "outside/streamer/ByteWriter.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

TEST(ByteReader, ReadsBackEveryWrittenValue)
{
    CByteWriter w;
    w.U8(0xA5);
    w.U16(0xBEEF);
    w.I16(-2);
    w.U32(0xDEADBEEFu);
    w.I32(-123456);
    w.I64(-0x123456789ALL);
    w.Double(-3.25);
    const CString text(L"A\x6f22\U0001F600\0B", 5);  // a pair of UTF-16 units and an inner NUL
    w.Text(text);
    const BYTE raw[3] = {1, 2, 3};
    w.Bytes(raw, sizeof raw);
    // Little-endian on the wire.
    ASSERT_GE(w.Data().size(), 3u);
    EXPECT_EQ(w.Data()[1], 0xEF);
    EXPECT_EQ(w.Data()[2], 0xBE);

    CByteReader r(w.Data().data(), w.Data().size());
    EXPECT_EQ(r.U8(), 0xA5);
    EXPECT_EQ(r.U16(), 0xBEEF);
    EXPECT_EQ(r.I16(), -2);
    EXPECT_EQ(r.U32(), 0xDEADBEEFu);
    EXPECT_EQ(r.I32(), -123456);
    EXPECT_EQ(r.I64(), -0x123456789ALL);
    EXPECT_EQ(r.Double(), -3.25);
    EXPECT_EQ(r.Text(), text);
    BYTE back[3] = {};
    EXPECT_TRUE(r.Bytes(back, sizeof back));
    EXPECT_EQ(back[2], 3);
    EXPECT_TRUE(r.AtEnd());
    EXPECT_FALSE(r.Failed());
}

TEST(ByteReader, FirstReadPastTheEndFailsForGood)
{
    const BYTE data[5] = {1, 2, 3, 4, 5};
    CByteReader r(data, sizeof data);
    EXPECT_EQ(r.U32(), 0x04030201u);
    EXPECT_EQ(r.U16(), 0);  // only one byte left
    EXPECT_TRUE(r.Failed());
    // The byte that was there is not handed out afterwards either.
    EXPECT_EQ(r.U8(), 0);
    EXPECT_EQ(r.Remaining(), 0u);
    EXPECT_TRUE(r.Failed());
}

TEST(ByteReader, TextWhoseCountRunsPastTheEndFails)
{
    CByteWriter w;
    w.U32(0xFFFFFFFFu);  // would ask for 8 GB
    w.U16('A');
    w.U32(7);
    CByteReader r(w.Data().data(), w.Data().size());
    EXPECT_TRUE(r.Text().IsEmpty());
    EXPECT_TRUE(r.Failed());
    EXPECT_EQ(r.U32(), 0u);
}

}  // namespace
