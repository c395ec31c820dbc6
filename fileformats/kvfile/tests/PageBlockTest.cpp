/*
 * Pins the 256-byte page block byte by byte, then checks that decoding reverses it. Fill sets up
 * one known page, which EncodePageBlock turns into bytes for comparison with a table of offsets,
 * and DecodePageBlock must give the same fields back from them. The last tests go through
 * CDLL_FileRw, where ZumenInfoWSet and ZumenInfoSet work on the same block at an offset in a
 * cluster buffer lent by the test.
 */
#include "fileformats/kvfile/ByteFields.h"
#include "fileformats/kvfile/DLL_FileRw.h"
#include "fileformats/kvfile/PageBlock.h"
#include "TestClock.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Block = std::vector<BYTE>;

// The length is passed in, so zero bytes stay part of the string and are compared too. Nothing
// checks the range: offset plus length must lie within the block.
std::string Bytes(const BYTE* block, int offset, int length)
{
    return std::string(reinterpret_cast<const char*>(block) + offset, static_cast<size_t>(length));
}

// Both structures are cleared first, so a field not set here is zero. Negative values such as
// paperKind -2 sit in single bytes (0xFE) and show whether reading extends the sign.
void Fill(DataInfo& in, DataApl& ap)
{
    in = DataInfo{};
    ap = DataApl{};
    SetFixed(in.pageText1, L"Main circuit");
    SetFixed(in.pageCode, L"PC-01");
    in.paperKind = -2;
    SetFixed(in.pageText2, L"second");
    // The two bytes of each value differ and the run climbs through originX, so bytes 66 to 79
    // must read 02 01 04 03 and so on. A swapped field or a swapped byte order shows at once.
    in.gridValue1 = 0x0102;
    in.rowPitch = 0x0304;
    in.gridValue2 = 0x0506;
    in.columnPitch = 0x0708;
    in.gridValue3 = 0x090A;
    in.gridValue4 = 0x0B0C;
    in.originX = 0x0D0E;
    in.originY = -2;
    in.kindValue2 = 0x11;
    in.kindValue3 = 0x12;
    in.kindValue1 = -3;
    in.pageFlags[0] = 0x21;
    in.pageFlags[1] = 0x22;
    in.pageFlags[2] = 0x23;
    in.pageFlags[3] = -4;
    in.pageByte6 = 0x31;
    in.pageByte7 = 0x32;
    in.pageValue1 = 0x3334;
    in.pageByte3 = 0x35;
    in.pageByte4 = 0x36;
    in.pageByte5 = 0x37;
    in.pageMarks[0] = 2;
    in.pageMarks[1] = 3;
    for (int i = 0; i < 4; ++i)
        in.pageValues[i] = static_cast<short>(0x4100 + i);
    in.pageByte8 = 0x42;
    in.pageByte9 = 0x43;
    SetFixed(ap.aplText1, L"apl one");
    // Dates lose their slashes in the block: this one and the next are stored as the twelve digits
    // 230102230103 from byte 130.
    SetFixed(ap.pageDate, L"23/01/02");
    SetFixed(ap.pageUpdatedDate, L"23/01/03");
    SetFixed(ap.aplText2, L"apl2");
    SetFixed(ap.aplText3, L"ap3");
    ap.aplByte1 = 0x51;
    SetFixed(ap.aplText4, L"ap4");
    SetFixed(in.pageText3, L"text three");
    in.pageByte1 = 0x52;
    in.pageByte2 = 0x53;
    in.pageByte12 = 0x54;
    ap.aplValue = 0x5556;
    in.pageByte10 = 0x57;
    in.pageByte11 = 0x58;
    in.recordCount = 0x01020304;
    for (int i = 0; i < 8; ++i)
        in.pageNumbers[i] = 0x60 + i;
    in.pageNumbers[7] = -1;
    in.layoutCode = 3;
    in.pageValue2 = 0x7172;
    in.pageValue3 = -5;
    // Set to 1 although the encoder must write 0 at byte 230, which proves that the flag is not
    // taken from here.
    in.memoFlag = 1;
    in.pageByte13 = 0x73;
    in.pageByte14 = 0x74;
    SetFixed(in.pageText4, L"four");
    SetFixed(in.pageText5, L"five");
    ap.aplByte2 = 0x75;
}

}  // namespace

TEST(PageBlockTest, EveryFieldSitsAtItsPosition)
{
    DataInfo in;
    DataApl ap;
    Fill(in, ap);
    // Filled with 0xCC so that a byte the encoder leaves out cannot pass for one of the zeros
    // expected below.
    Block b(kPageBlockSize, 0xCC);
    EXPECT_TRUE(EncodePageBlock(in, ap, b.data()));
    struct Field {
        int offset;
        std::string bytes;
    };
    // Strings holding zero bytes are built with their length, since a literal alone would end at
    // the first zero. Some literals are split after an escape: in "\x51" "ap4" the letter a would
    // otherwise be read as a further hex digit.
    const Field fields[] = {
        {0, std::string("Main circuit\0", 13)},
        {39, std::string("\0PC-01\0", 7)},
        {50, "\xFE" "second"},
        {57, std::string(9, '\0')},
        {66, "\x02\x01\x04\x03\x06\x05\x08\x07\x0A\x09\x0C\x0B\x0E\x0D\xFE\xFF"},
        {82, "\x11\x12\xFD\x21\x22\x22\x23\x31\x32\x34\x33\x35\x36\x37"},
        {96, std::string("\x02\x03\x03\x00\x00\x41\x01\x41\x02\x41\x03\x41\x42\x43", 14)},
        {110, std::string("apl one\0", 8)},
        {130, "230102230103"},
        {142, std::string("apl2\0", 5)},
        {152, std::string("ap3\0\0\0\0\x51" "ap4\0", 12)},
        {167, std::string("text three\0\0\x52\x53\x54\x56\x55\x57\x58", 19)},
        {186, std::string("\x04\x03\x02\x01\x60\x00\x00\x00\x03\x72\x71\x23\xFC\xFC\x36\xFB", 16)},
        {202, std::string("\x61\0\0\0\x62\0\0\0", 8)},
        {226, std::string("\xFF\xFF\xFF\xFF\x00\x73\x74" "four\0", 12)},
        {243, std::string("five\0\0\0\0\0\0\x75\0\0", 13)},
    };
    for (const Field& f : fields)
        EXPECT_EQ(Bytes(b.data(), f.offset, static_cast<int>(f.bytes.size())), f.bytes) << "offset " << f.offset;
}

TEST(PageBlockTest, DecodingGivesBackTheFieldsAndIgnoresTheCopies)
{
    DataInfo in;
    DataApl ap;
    Fill(in, ap);
    Block b(kPageBlockSize);
    EncodePageBlock(in, ap, b.data());
    // These bytes repeat a value kept elsewhere: 86 repeats 87, 88 repeats 197, 97 repeats 98, 198
    // repeats 199 and 200 repeats 94. With 0x7E in them, a decoder that read a copy would return
    // 126 instead of, say, 0x22 for pageFlags[1].
    for (int copy : {86, 88, 97, 198, 200})
        b[copy] = 0x7E;
    DataInfo back{};
    DataApl apBack{};
    DecodePageBlock(b.data(), back, apBack);
    EXPECT_STREQ(back.pageText1, L"Main circuit");
    EXPECT_STREQ(back.pageCode, L"PC-01");
    EXPECT_EQ(back.paperKind, -2);
    EXPECT_STREQ(back.pageText2, L"second");
    EXPECT_EQ(back.rowPitch, 0x0304);
    EXPECT_EQ(back.columnPitch, 0x0708);
    EXPECT_EQ(back.originY, -2);
    EXPECT_EQ(back.kindValue1, -3);
    EXPECT_EQ(back.pageFlags[1], 0x22);
    EXPECT_EQ(back.pageFlags[2], 0x23);
    EXPECT_EQ(back.pageFlags[3], -4);
    EXPECT_EQ(back.pageByte4, 0x36);
    EXPECT_EQ(back.pageMarks[1], 3);
    EXPECT_EQ(back.pageValues[3], 0x4103);
    EXPECT_EQ(back.recordCount, 0x01020304u);
    EXPECT_EQ(back.pageNumbers[0], 0x60);
    EXPECT_EQ(back.pageNumbers[6], 0x66);
    EXPECT_EQ(back.pageNumbers[7], -1);
    EXPECT_EQ(back.layoutCode, 3);
    EXPECT_EQ(back.pageValue3, -5);
    EXPECT_EQ(back.memoFlag, 0);  // the encoder leaves it to the page writer
    EXPECT_STREQ(back.pageText5, L"five");
    EXPECT_STREQ(apBack.pageDate, L"23/01/02");
    EXPECT_STREQ(apBack.pageUpdatedDate, L"23/01/03");
    EXPECT_STREQ(apBack.aplText4, L"ap4");
    EXPECT_EQ(apBack.aplValue, 0x5556);
    EXPECT_EQ(apBack.aplByte2, 0x75);

    // Coding the decoded fields again covers those without a check of their own. The encoder fills
    // the copies anew, so they are restored in b before the whole blocks are compared.
    Block again(kPageBlockSize);
    EncodePageBlock(back, apBack, again.data());
    for (int copy : {86, 88, 97, 198, 200})
        b[copy] = again[copy];
    EXPECT_EQ(again, b);
}

TEST(PageBlockTest, ReadingRepairsMarksAndLayoutCode)
{
    struct Case {
        BYTE layout;
        short expected;
    };
    // Only 1 and 3 survive as layout codes here; the other bytes tried come back as 0. A block of
    // zeros also has both marks raised from 0 to 1.
    const Case layouts[] = {{0, 0}, {1, 1}, {2, 0}, {3, 3}, {4, 0}, {0xFF, 0}};
    for (const Case& c : layouts) {
        Block b(kPageBlockSize, 0);
        b[194] = c.layout;
        DataInfo in{};
        DataApl ap{};
        DecodePageBlock(b.data(), in, ap);
        EXPECT_EQ(in.layoutCode, c.expected) << int(c.layout);
        EXPECT_EQ(in.pageMarks[0], 1);
        EXPECT_EQ(in.pageMarks[1], 1);
        EXPECT_STREQ(ap.pageDate, L"");  // no digits stored
    }
    Block b(kPageBlockSize, 0);
    b[96] = 0xFF;
    DataInfo in{};
    DataApl ap{};
    DecodePageBlock(b.data(), in, ap);
    // The mark is a signed byte, and the repair that turns 0 into 1 leaves -1 alone.
    EXPECT_EQ(in.pageMarks[0], -1);
}

TEST(PageBlockTest, TextsKeepOneCharacterLessThanTheirRoom)
{
    DataInfo in{};
    DataApl ap{};
    Block b(kPageBlockSize);
    const wchar_t fifteen[] = L"ABCDEFGHIJKLMNO";
    // The member holds 14 characters; the field is filled from the bytes.
    for (int i = 0; i < 15; ++i)
        b[51 + i] = static_cast<BYTE>(fifteen[i]);
    for (int i = 0; i < 10; ++i)
        b[142 + i] = static_cast<BYTE>('0' + i);
    DecodePageBlock(b.data(), in, ap);
    EXPECT_STREQ(in.pageText2, L"ABCDEFGHIJKLMN");
    EXPECT_STREQ(ap.aplText2, L"012345678");

    // A member the caller fills to the last unit is still cut at its field.
    for (int i = 0; i < 15; ++i)
        in.pageText2[i] = fifteen[i];
    EncodePageBlock(in, ap, b.data());
    EXPECT_EQ(Bytes(b.data(), 51, 15), "ABCDEFGHIJKLMNO");
    // Byte 66 begins gridValue1, which is 0 here, so it shows that the unterminated text stopped
    // after its 15 bytes.
    EXPECT_EQ(b[66], 0);
}

TEST(PageBlockTest, WritingStampsTheUpdateDateFromTheClock)
{
    CDLL_FileRw rw;
    rw.SetClock([] { return LocalNoonOf(2024, 3, 5); });
    Fill(rw.PageInfo, rw.PageApl);
    Block buffer(2048, 0xCC);
    rw.ClusterBuffer = buffer.data();
    rw.ClusterBufferLength = static_cast<int>(buffer.size());
    EXPECT_EQ(rw.ZumenInfoWSet(0), 1);
    EXPECT_EQ(Bytes(buffer.data(), 130, 12), "230102240305");
    EXPECT_STREQ(rw.PageApl.pageUpdatedDate, L"24/03/05");
    EXPECT_EQ(buffer[230], 0);
    EXPECT_EQ(buffer[256], 0xCC);  // nothing past the block

    // Cleared so that what is checked next can only have come from the buffer.
    rw.PageApl = DataApl{};
    rw.PageInfo = DataInfo{};
    EXPECT_EQ(rw.ZumenInfoSet(0), 256);
    EXPECT_STREQ(rw.PageApl.pageUpdatedDate, L"24/03/05");
    EXPECT_STREQ(rw.PageInfo.pageText1, L"Main circuit");

    // The circuit files carry the block at 6.
    rw.SetClock([] { return LocalNoonOf(2031, 12, 25); });
    EXPECT_EQ(rw.ZumenInfoWSet(6), 1);
    // The update date lies at 136 within the block, six digits after the page date at 130.
    EXPECT_EQ(Bytes(buffer.data(), 6 + 136, 6), "311225");
    rw.PageInfo = DataInfo{};
    EXPECT_EQ(rw.ZumenInfoSet(6), 256);
    EXPECT_STREQ(rw.PageInfo.pageCode, L"PC-01");
    // The buffer is declared after rw and so is destroyed before it; without this, rw would be
    // left pointing at freed memory.
    rw.ClusterBuffer = nullptr;
    rw.ClusterBufferLength = 0;
}

TEST(PageBlockTest, ABlockOutsideTheBufferIsRefused)
{
    CDLL_FileRw rw;
    EXPECT_EQ(rw.ZumenInfoSet(0), 0);  // no buffer
    EXPECT_EQ(rw.ZumenInfoWSet(0), 0);
    // With 300 bytes the last offset that fits is 300 - 256 = 44. At 45 the block would end one
    // byte too far, and a refused write must leave every byte as it was.
    Block buffer(300, 0xCC);
    rw.ClusterBuffer = buffer.data();
    rw.ClusterBufferLength = 300;
    EXPECT_EQ(rw.ZumenInfoSet(45), 0);
    EXPECT_EQ(rw.ZumenInfoWSet(45), 0);
    EXPECT_EQ(rw.ZumenInfoWSet(-1), 0);
    EXPECT_EQ(buffer, Block(300, 0xCC));
    EXPECT_EQ(rw.ZumenInfoWSet(44), 1);
    rw.ClusterBuffer = nullptr;
}
