/*
 * Checks the two library formats that carry a short head and a record stream: figures, tagged
 * #FIG00, and circuits, tagged #PAT00. A figure is written from a selection of records and a
 * circuit from a whole list; both are then examined as bytes and read back through CDLL_FileRw. In
 * a figure the records start at byte 128, in a circuit at byte 256. Files with the other format's
 * tag, or cut inside the head, must be refused.
 */
#include "LibraryTestFiles.h"
#include "TestClock.h"

#include <gtest/gtest.h>

namespace {

class FigureFileTest : public ::testing::Test {
protected:
    ScratchFolder folder;
    CString path = folder.File("F.FIG");
    std::string native = folder.Native("F.FIG");
    CDLL_FileRw rw;
    ZukeiHeader header = MakeHeader();
    TestList list;

    static ZukeiHeader MakeHeader()
    {
        ZukeiHeader h{};
        // The values run from -0.5 to -5.5, all different, so a shifted index or a lost sign shows
        // up.
        for (int i = 0; i < 6; ++i)
            h.figureValues[i] = -i - 0.5;
        SetFixed(h.figureText, L"図形");
        SetFixed(h.figureText2, L"ABCDEFGHIJKLMN");
        return h;
    }
};

TEST_F(FigureFileTest, ALineGoesWithItsStartPointAndTheHeaderCountsBoth)
{
    list.Add<LineRecord>(kRecLine)->x = 1;  // its record before is none
    auto* second = list.Add<LineRecord>(kRecLine);
    second->x = 2;
    list.Add<CircleRecord>(kRecCircle)->radius = 3;
    // Only the second line and the circle are selected. The line needs a start point, which is
    // taken from the record before it, so the first line's position goes into the file as a pen
    // move.
    search selection[] = {{list.head->next, 1}, {list.tail, 1}};
    header.recordCount = 77;
    ASSERT_EQ(rw.FigDataWrite(path, &header, selection, 2), 1) << rw.FileError.GetString();
    // The header passed in is updated: 77 is replaced by 3, for the added pen move, the line and
    // the circle.
    EXPECT_EQ(header.recordCount, 3u);
    const std::vector<BYTE> bytes = FileBytes(native);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 6), "#FIG00");
    EXPECT_EQ(ReadLeU32(bytes.data() + 6), 3u);
    // Six doubles start at byte 10, so the last is at 10 + 40 = 50 and the text follows at 58.
    EXPECT_EQ(ReadLeDouble(bytes.data() + 10 + 8 * 5), -5.5);
    EXPECT_EQ(bytes[58], 0x90);  // Shift-JIS "図"
    // The second text has room for 12 bytes: of its 14 letters, M and N are lost, and the rest of
    // the head up to 128 is zero.
    EXPECT_EQ(std::string(bytes.begin() + 98, bytes.begin() + 110), "ABCDEFGHIJKL");
    for (int i = 110; i < 128; ++i)
        EXPECT_EQ(bytes[i], 0) << i;
    EXPECT_EQ(bytes[128], kRecPenMove);

    ZukeiHeader read{};
    TakenList taken{rw};
    ASSERT_EQ(rw.FigDataRead(path, &read), 1) << rw.FileError.GetString();
    EXPECT_EQ(TypesOf(rw.RecordHead), (std::vector<int>{0, 1, 2}));
    // The x of 1 belongs to the unselected first line, which proves where the pen move came from.
    EXPECT_EQ(static_cast<LineRecord*>(rw.RecordHead)->x, 1);
    EXPECT_EQ(read.recordCount, 3u);
    EXPECT_STREQ(read.figureText, L"図形");
    EXPECT_STREQ(read.figureText2, L"ABCDEFGHIJKL");
    EXPECT_EQ(read.figureValues[1], -1.5);
    EXPECT_EQ(rw.SequentialRead, 0);
}

TEST_F(FigureFileTest, ALineWithoutAStartPointIsNotWrittenNorCounted)
{
    list.Add<CircleRecord>(kRecCircle)->radius = 3;
    list.Add<LineRecord>(kRecLine)->x = 1;
    // The record before this line is a circle, which gives no start point. The line is left out,
    // yet the write succeeds with a count of 0 and a file of just the 128-byte head.
    search selection[] = {{list.tail, 1}};
    ASSERT_EQ(rw.FigDataWrite(path, &header, selection, 1), 1);
    EXPECT_EQ(header.recordCount, 0u);
    const std::vector<BYTE> bytes = FileBytes(native);
    EXPECT_EQ(bytes.size(), 128u);
    EXPECT_EQ(ReadLeU32(bytes.data() + 6), 0u);
    ZukeiHeader read{};
    EXPECT_EQ(rw.FigDataRead(path, &read), 0);  // nothing follows the header
}

TEST_F(FigureFileTest, OtherFilesAndCutRecordsAreRefused)
{
    list.Add<LineRecord>(kRecPenMove);
    list.Add<LineRecord>(kRecLine);
    auto* text = list.Add<TextRecord>(kRecText);
    text->height = 25;
    text->text = NewText(L"long enough to be cut");
    text->textLength = 21;
    search selection[] = {{list.head->next, 1}, {list.tail, 1}};
    ASSERT_EQ(rw.FigDataWrite(path, &header, selection, 2), 1);
    const std::vector<BYTE> good = FileBytes(native);
    // The first cut falls in the text at the end of the records, the second inside the 128-byte
    // head. Neither may leave a partial list in RecordHead.
    for (std::vector<BYTE> bytes : {std::vector<BYTE>(good.begin(), good.end() - 8),
                                    std::vector<BYTE>(good.begin(), good.begin() + 100)}) {
        PutFileBytes(native, bytes);
        ZukeiHeader read{};
        EXPECT_EQ(rw.FigDataRead(path, &read), 0);
        EXPECT_EQ(rw.RecordHead, nullptr);
    }
    std::vector<BYTE> other = good;
    // A valid figure in all but its tag, which now names a circuit.
    other[1] = 'P', other[2] = 'A', other[3] = 'T';
    PutFileBytes(native, other);
    ZukeiHeader read{};
    EXPECT_EQ(rw.FigDataRead(path, &read), 0);
}

TEST(CircuitFileTest, ACircuitKeepsItsPageBlockUpToTheHeadsEnd)
{
    ScratchFolder folder;
    const CString path = folder.File("C.PAT");
    CDLL_FileRw rw;
    rw.SetClock([] { return LocalNoonOf(2025, 11, 30); });
    TestList list;
    AddSampleRecords(list);
    DataInfo info{};
    SetFixed(info.pageText1, L"回路");
    SetFixed(info.pageText5, L"ABCDEFGHIJ");
    info.recordCount = 50;
    info.gridValue1 = 7;
    DataApl apl{};
    apl.aplByte2 = 9;
    ASSERT_EQ(rw.CircuitDataWrite(path, &info, &apl, list.head, list.count), 1) << rw.FileError.GetString();
    // Unlike a page write, a circuit write puts the real count into the caller's info: 50 becomes
    // 4.
    EXPECT_EQ(info.recordCount, 4u);
    const std::vector<BYTE> bytes = FileBytes(folder.Native("C.PAT"));
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 6), "#PAT00");
    EXPECT_EQ(bytes[6], 0x89);  // Shift-JIS "回", block byte 0
    // The tag takes 6 bytes and the records start at 256, so 250 bytes of the page block are kept.
    EXPECT_EQ(bytes[256], kRecPenMove);

    DataInfo readInfo{};
    DataApl readApl{};
    CDLL_FileRw reader;
    {
        TakenList taken{reader};
        ASSERT_EQ(reader.CircuitDataRead(path, &readInfo, &readApl), 1) << reader.FileError.GetString();
        EXPECT_EQ(TypesOf(reader.RecordHead), (std::vector<int>{0, 1, 2, 10}));
    }
    EXPECT_STREQ(readInfo.pageText1, L"回路");
    // The head keeps only 7 of the 10 letters, and aplByte2, written as 9, comes back as 0.
    EXPECT_STREQ(readInfo.pageText5, L"ABCDEFG");
    EXPECT_EQ(readInfo.gridValue1, 7);
    EXPECT_EQ(readApl.aplByte2, 0);
    EXPECT_STREQ(readApl.pageUpdatedDate, L"25/11/30");

    std::vector<BYTE> other = bytes;
    other[1] = 'F', other[2] = 'I', other[3] = 'G';
    PutFileBytes(folder.Native("C.PAT"), other);
    EXPECT_EQ(reader.CircuitDataRead(path, &readInfo, &readApl), 0);
    // 200 bytes end inside the 256-byte head, so the read fails before any record.
    PutFileBytes(folder.Native("C.PAT"), std::vector<BYTE>(bytes.begin(), bytes.begin() + 200));
    EXPECT_EQ(reader.CircuitDataRead(path, &readInfo, &readApl), 0);
}

// The bytes of a group's members are consumed once: counted twice, the read
// would reach the file's length early and lose the records after the group.
TEST(CircuitFileTest, RecordsAfterAGroupAreReadToTheFilesEnd)
{
    ScratchFolder folder;
    const CString path = folder.File("G.PAT");
    TestList list;
    auto* g = list.Add<GroupRecord>(kRecGroup);
    for (int i = 0; i < 4; ++i) {
        entity* m = NewRecord(kRecPoint);
        m->layer = static_cast<unsigned>(10 + i);
        // Members hang on the group's own chain and count. The outer list has 3 records, the group
        // and two points, and 3 is the count passed to the write.
        AppendToList(g->memberHead, g->memberTail, g->memberCount, m);
    }
    list.Add<PointRecord>(kRecPoint)->layer = 30;
    list.Add<PointRecord>(kRecPoint)->layer = 31;
    DataInfo info{};
    DataApl apl{};
    CDLL_FileRw rw;
    ASSERT_EQ(rw.CircuitDataWrite(path, &info, &apl, list.head, list.count), 1) << rw.FileError.GetString();
    CDLL_FileRw reader;
    TakenList taken{reader};
    ASSERT_EQ(reader.CircuitDataRead(path, &info, &apl), 1) << reader.FileError.GetString();
    EXPECT_EQ(TypesOf(reader.RecordHead), (std::vector<int>{kRecGroup, kRecPoint, kRecPoint}));
    EXPECT_EQ(static_cast<GroupRecord*>(reader.RecordHead)->memberCount, 4u);
    // Layer 31 marks the last point, so finding it at the tail shows that the read did not stop
    // early.
    EXPECT_EQ(reader.RecordTail->layer, 31u);
}

}  // namespace
