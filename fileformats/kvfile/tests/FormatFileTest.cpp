/*
 * Checks format files, tagged #FMT: a 96-byte header, the records, and one closing byte that is
 * the sum of all bytes before it. The fixture supplies a header, an info block and a reference
 * area, which FmtDataWrite stores and FmtDataRead must return unchanged apart from the record
 * count. Further tests damage a good file and expect a refusal with no records left over, and make
 * a write fail to see that the file on the disk survives.
 */
#include "LibraryTestFiles.h"

#include <gtest/gtest.h>

namespace {

class FormatFileTest : public ::testing::Test {
protected:
    ScratchFolder folder;
    CString path = folder.File("A4.FMT");
    std::string native = folder.Native("A4.FMT");
    CDLL_FileRw rw;
    SymbolHeader header = NewSymbolFileHeader(L"#FMT");
    SymHeader info = MakeInfo();
    reference ref = MakeReference();

    static SymHeader MakeInfo()
    {
        SymHeader h{};
        h.symbolNumber = 42;
        // A wrong count on purpose: the write replaces it with the number of records stored.
        h.recordCount = 999;
        SetFixed(h.symbolText, L"A4横");
        h.formatByte = -3;
        return h;
    }
    static reference MakeReference()
    {
        reference r{};
        // Signs alternate, giving 1, -2, 3, -4 and so on, so that signed bytes are tested in both
        // directions.
        for (short i = 0; i < 16; ++i)
            r.SetMember(i, static_cast<short>(i % 2 ? -(i + 1) : i + 1));
        // Members 2 and 11 get values that need two bytes, since their fields are 16 bits wide.
        r.SetMember(2, 1000);
        r.SetMember(11, -2000);
        return r;
    }
};

TEST_F(FormatFileTest, AnEmptyFormatIsItsHeaderAndACheckByte)
{
    TestList list;
    AddSampleRecords(list);  // ignored: the count is 0
    ASSERT_EQ(rw.FmtDataWrite(path, &header, 0, 0, list.head, list.tail, &info, 0, &ref), 1);
    EXPECT_EQ(info.recordCount, 0u);
    const std::vector<BYTE> bytes = FileBytes(native);
    // 96 bytes of header and the check byte; the count of 0 wins over the list that is passed
    // along.
    ASSERT_EQ(bytes.size(), 97u);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "#FMT");
    EXPECT_EQ(bytes[4], 3);
    EXPECT_EQ(bytes[5], 0x30);
    EXPECT_EQ(ReadLe16(bytes.data() + 6), 42);
    EXPECT_EQ(ReadLeU32(bytes.data() + 8), 0u);
    EXPECT_EQ(bytes[12], 'A');
    // The format byte is signed: -3 is stored as 0xFD.
    EXPECT_EQ(bytes[52], 0xFD);
    const std::vector<BYTE> area(bytes.begin() + 64, bytes.begin() + 84);
    // Sixteen members fill 20 bytes: 2, 3, 10 and 11 take two bytes each, low byte first, and the
    // other twelve take one. Member 11 is -2000, or 0xF830, and appears as 0x30, 0xF8.
    const std::vector<BYTE> expected = {1,  0xFE, 0xE8, 0x03, 0xFC, 0xFF, 5,    0xFA, 7,  0xF8,
                                        9,  0xF6, 11,   0,    0x30, 0xF8, 13,   0xF2, 15, 0xF0};
    EXPECT_EQ(area, expected);
    for (int i : {53, 63, 84, 95})
        EXPECT_EQ(bytes[i], 0) << i;
    EXPECT_EQ(bytes[96], SumOf(bytes, 0, 96));
}

TEST_F(FormatFileTest, AFormatReadsBackWithItsReferenceArea)
{
    TestList list;
    AddSampleRecords(list);
    auto* mark = list.Add<TextRecord>(kRecText);
    mark->height = 25;
    // A text that the read leaves out when markOption is 1: the file stores 5 records and such a
    // read reports 4.
    mark->text = NewText(L"!RA12");
    mark->textLength = 5;
    ASSERT_EQ(rw.FmtDataWrite(path, &header, 0, list.count, list.head, list.tail, &info, 0, &ref), 1);
    EXPECT_EQ(info.recordCount, 5u);
    const std::vector<BYTE> bytes = FileBytes(native);
    EXPECT_EQ(bytes.back(), SumOf(bytes, 0, bytes.size() - 1));

    for (int markOption : {0, 1}) {
        CDLL_FileRw reader;
        TakenList taken{reader};
        unsigned count = 0;
        SymHeader readInfo{};
        SymbolHeader readHeader{};
        reference readRef{};
        ASSERT_EQ(reader.FmtDataRead(path, &readHeader, 0, count, &readInfo, &readRef, markOption, 0), 1)
            << reader.FileError.GetString();
        EXPECT_EQ(count, markOption ? 4u : 5u);
        EXPECT_STREQ(readHeader.tag, L"#FMT");
        EXPECT_EQ(readHeader.revision, 3);
        EXPECT_EQ(readInfo.symbolNumber, 42);
        EXPECT_EQ(readInfo.formatByte, -3);
        EXPECT_STREQ(readInfo.symbolText, L"A4横");
        for (int i = 0; i < 16; ++i)
            EXPECT_EQ(readRef.Member(i), ref.Member(i)) << i;
        EXPECT_EQ(reader.CheckSumMismatch, 0);
        EXPECT_EQ(reader.ContiguousRead, 0);
    }
}

TEST_F(FormatFileTest, ReferenceAreasDecodeFromTheirBytesAndDefaultsComeOnlyWithout)
{
    const BYTE zeros[20] = {};
    reference r;
    // Filled with 77 so that a member the call does not touch is noticed.
    for (int i = 0; i < 16; ++i)
        r.SetMember(i, 77);
    // An area of zeros is real data and gives zeros. Only a null pointer brings the defaults,
    // which set members 7, 8, 14 and 15 to 1.
    rw.ReferenceSet(zeros, &r);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(r.Member(i), 0) << i;
    rw.ReferenceSet(nullptr, &r);
    EXPECT_EQ(r.Member(7), 1);
    EXPECT_EQ(r.Member(8), 1);
    EXPECT_EQ(r.Member(14), 1);
    EXPECT_EQ(r.Member(15), 1);
    EXPECT_EQ(r.Member(0), 0);
}

TEST_F(FormatFileTest, OtherFilesAndDamagedFormatsAreRefused)
{
    TestList list;
    AddSampleRecords(list);
    ASSERT_EQ(rw.FmtDataWrite(path, &header, 0, list.count, list.head, list.tail, &info, 0, &ref), 1);
    const std::vector<BYTE> good = FileBytes(native);
    struct Case {
        const char* what;
        std::vector<BYTE> bytes;
    } cases[] = {
        {"symbol tag", [&] { auto b = good; b[1] = 'S', b[2] = 'M', b[3] = 'B'; return b; }()},
        {"header only", std::vector<BYTE>(good.begin(), good.begin() + 96)},
        {"short header", std::vector<BYTE>(good.begin(), good.begin() + 50)},
        {"records cut", std::vector<BYTE>(good.begin(), good.end() - 20)},
        {"count beyond the records", [&] { auto b = good; b[8] = 200; return b; }()},
    };
    for (const Case& c : cases) {
        PutFileBytes(native, c.bytes);
        // Starts at 7 so that the 0 expected afterwards must come from the failed read.
        unsigned count = 7;
        EXPECT_EQ(rw.FmtDataRead(path, nullptr, 0, count, nullptr, nullptr, 0, 0), 0) << c.what;
        EXPECT_EQ(count, 0u) << c.what;
        EXPECT_EQ(rw.RecordHead, nullptr) << c.what;
    }

    // Records that fail to decode after a whole header: the caller still
    // gets the file's header.
    PutFileBytes(native, std::vector<BYTE>(good.begin(), good.end() - 20));
    SymbolHeader back{};
    unsigned count = 0;
    EXPECT_EQ(rw.FmtDataRead(path, &back, 0, count, nullptr, nullptr, 0, 0), 0);
    EXPECT_EQ(back.tag[0], L'#');
    EXPECT_EQ(back.tag[1], L'F');
}

TEST_F(FormatFileTest, AFailedWriteKeepsTheOldFormat)
{
    ASSERT_EQ(rw.FmtDataWrite(path, &header, 0, 0, nullptr, nullptr, &info, 0, &ref), 1);
    const std::vector<BYTE> before = FileBytes(native);
    TestList list;
    // This letter has no Shift-JIS code, so the records cannot be encoded and the write fails.
    AddSampleRecords(list, L"Ã");
    EXPECT_EQ(rw.FmtDataWrite(path, &header, 0, list.count, list.head, list.tail, &info, 0, &ref), 0);
    // The old file must be whole, not truncated or half replaced, so no byte of it may change
    // before the new content is known to encode.
    EXPECT_EQ(FileBytes(native), before);
}

}  // namespace
