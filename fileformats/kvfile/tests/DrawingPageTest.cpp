/*
 * Writes pages to scratch drawing files through CDLL_FileRw, then checks the raw bytes on the disk
 * and what a read gives back. Records are built in a TestList, whose head, tail and count go to
 * ZbnDataWrite; a read leaves its own list in RecordHead, which the tests free themselves. Raw
 * offsets count from the start of the file: the page block of these one-page files lies at 30795
 * and its record stream follows kPageBlockSize bytes later. The interface language and the write
 * fault are set outside any one reader, so the tests that change them put them back.
 */
#include "platform/core/ResourceTable.h"
#include "platform/core/files/File.h"
#include "fileformats/kvfile/DrawingFile.h"
#include "fileformats/kvfile/PageBlock.h"
#include "fileformats/kvfile/RecordWriter.h"
#include "DrawingTestFiles.h"
#include "TestClock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace {

// Encodes a list with no file header or page block around it, so two lists can be compared byte
// for byte and the size of one record can be found by subtraction.
std::vector<BYTE> Records(const entity* head)
{
    std::vector<BYTE> out;
    CRecordWriter writer(out);
    DWORD n = 0;
    EXPECT_TRUE(writer.DataWriteLoop(head, n));
    return out;
}

TEST(DrawingPageTest, APageReadsBackAsItWasWritten)
{
    ScratchFolder folder;
    const CString path = folder.File("P.ZMN");
    CDLL_FileRw rw;
    // A fixed clock makes the date fields predictable: 5 March 2024 is stored as the six digits
    // 240305 and read back as 24/03/05.
    rw.SetClock([] { return LocalNoonOf(2024, 3, 5); });
    ZbnHeader header = NewHeader(rw);

    TestList list;
    list.Add<LineRecord>(kRecPenMove)->x = 1;
    list.Add<LineRecord>(kRecLine)->x = 2;
    // A text record without text is dropped on writing. The list holds 2 + 2 + 1 + 200 = 205
    // records and the page stores 204, hence the count - 1 in the checks below.
    auto* empty = list.Add<TextRecord>(kRecText);
    empty->height = 10;
    auto* text = list.Add<TextRecord>(kRecText);
    text->height = 25;
    text->text = NewText(L"制御回路");
    // Counts characters without the terminator, not encoded bytes.
    text->textLength = 4;
    // A memo among the records is what makes the write set the memo flag in the page block.
    auto* memo = list.Add<MemoRecord>(kRecMemo);
    SetFixed(memo->text, L"memo");
    for (int i = 0; i < 200; ++i)
        list.Add<PointRecord>(kRecPoint)->x = i;
    const TestList* const caller = &list;

    DataInfo info{};
    SetFixed(info.pageText1, L"Main");
    info.recordCount = 9999;  // the caller's count is not what is stored
    DataApl apl{};
    ASSERT_EQ(rw.ZbnDataWrite(path, &header, 7, caller->count, list.head, list.tail, &info, &apl), 1)
        << rw.FileError.GetString();
    EXPECT_EQ(info.recordCount, 9999u);  // the caller's structures stay
    EXPECT_EQ(rw.PageInfo.recordCount, caller->count - 1);

    const std::vector<BYTE> file = FileBytes(folder.Native("P.ZMN"));
    // The 16-bit field at 1612 takes the page number, 7, although only one page was written; the
    // block of that page still goes to 30795.
    EXPECT_EQ(ReadLe16(file.data() + 1612), 7);
    EXPECT_EQ(std::string(file.begin() + 30795 + 136, file.begin() + 30795 + 142), "240305");
    EXPECT_EQ(file[30795 + kPageBlockMemoFlag], 1);

    unsigned count = 0;
    DataInfo readInfo{};
    DataApl readApl{};
    ZbnHeader readHeader{};
    ASSERT_EQ(rw.ZbnDataRead(path, &readHeader, 7, count, &readInfo, &readApl), 1) << rw.FileError.GetString();
    EXPECT_EQ(rw.CheckSumMismatch, 0);
    EXPECT_EQ(count, caller->count - 1);
    EXPECT_EQ(readInfo.memoFlag, 1);
    EXPECT_EQ(CString(readInfo.pageText1), CString(L"Main"));
    EXPECT_EQ(CString(readApl.pageUpdatedDate), CString(L"24/03/05"));
    EXPECT_EQ(readHeader.highestPage, 7);
    // The third record read is the filled text: the pen move and the line come first and nothing
    // stands in for the dropped empty text.
    EXPECT_EQ(CString(static_cast<TextRecord*>(rw.RecordHead->next->next)->text), CString(L"制御回路"));

    // Written again from what was read, the records are the same bytes.
    entity* readHead = rw.RecordHead;
    // Both lists pass through DataWriteLoop, which skips the empty text too, so 205 records in
    // memory and the 204 read back encode alike.
    EXPECT_EQ(Records(readHead), Records(list.head));
    FreeRecordList(readHead);

    // The check byte was summed before the memo mark: the page without its
    // mark still matches it.
    std::vector<BYTE> unmarked = file;
    unmarked[30795 + kPageBlockMemoFlag] = 0;
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the file is read.
    std::ofstream(folder.Native("Q.ZMN"), std::ios::binary)
        .write(reinterpret_cast<const char*>(unmarked.data()), static_cast<std::streamsize>(unmarked.size()));
    CDLL_FileRw plain;
    ASSERT_EQ(plain.ZbnDataRead(folder.File("Q.ZMN"), &readHeader, 7, count, &readInfo, &readApl), 1);
    EXPECT_EQ(readInfo.memoFlag, 0);
    EXPECT_EQ(plain.CheckSumMismatch, 0);
    FreeRecordList(plain.RecordHead);
}

}  // namespace

namespace {

// A page of a pen move, a line and a text whose third record is damaged
// into an unknown type; the byte offset of that record in the file.
struct DamagedPage {
    // Members are initialised in the order they are declared: path needs folder, and header needs
    // rw.
    ScratchFolder folder;
    CString path = folder.File("D.ZMN");
    CDLL_FileRw rw;
    ZbnHeader header = NewHeader(rw);

    DamagedPage()
    {
        TestList list;
        list.Add<LineRecord>(kRecPenMove)->x = 1;
        list.Add<LineRecord>(kRecLine)->x = 2;
        auto* text = list.Add<TextRecord>(kRecText);
        text->height = 25;
        text->text = NewText(L"K1");
        text->textLength = 2;
        DataInfo info{};
        DataApl apl{};
        // An EXPECT, because an ASSERT returns from its function and cannot be used in a
        // constructor.
        EXPECT_EQ(rw.ZbnDataWrite(path, &header, 1, list.count, list.head, list.tail, &info, &apl), 1);
        // The text is the last record of the page's stream.
        TestList textOnly;
        // A list with just an equal text record gives the encoded size of that record.
        auto* same = textOnly.Add<TextRecord>(kRecText);
        same->height = 25;
        same->text = NewText(L"K1");
        same->textLength = 2;
        // The offset of the last record is the start of the stream plus the size of all records
        // minus the size of the last one. It holds only while the text stays at the end of the
        // list.
        const std::size_t at = 30795 + kPageBlockSize + Records(list.head).size() - Records(textOnly.head).size();
        std::vector<BYTE> bytes = FileBytes(folder.Native("D.ZMN"));
        // The first byte of a record is its type. Checking it first shows that the offset is right
        // before the byte is overwritten.
        EXPECT_EQ(bytes[at], kRecText);
        bytes[at] = 99;
        PutFileBytes(folder.Native("D.ZMN"), bytes);
    }
};

TEST(DrawingPageTest, FailureTextsFollowTheInterfaceLanguage)
{
    DamagedPage page;
    const CString missing = page.folder.File("none.ZMN");
    const struct {
        LANGID language;
        const wchar_t* damaged;
        const wchar_t* absent;
    } cases[] = {{1033, L"unknown record type 99", L"the file cannot be opened"},
                 {1041, L"不明なレコード種別 99 です", L"ファイルを開けません"}};
    // The checks in this loop are EXPECTs, so a failed one still lets the test reach the language
    // reset below.
    for (const auto& c : cases) {
        KvSetResourceLanguage(c.language);
        EXPECT_EQ(page.rw.Read(page.path, 1, 0), 0);
        EXPECT_EQ(page.rw.FileError, CString(c.damaged));
        EXPECT_EQ(page.rw.Read(missing, 1, 0), 0);
        EXPECT_EQ(page.rw.FileError, CString(c.absent));
    }
    // Without this the Japanese setting of the last case would stay in force for later tests in
    // the same process.
    KvSetResourceLanguage(0);
}

TEST(DrawingPageTest, ADamagedPageFailsAndGivesWhatCameBeforeOnlyWhenAsked)
{
    DamagedPage page;
    CDLL_FileRw& rw = page.rw;
    // By default a damaged record costs the whole page: the pen move and the line were readable,
    // yet no record is given and IncompleteRead stays 0.
    EXPECT_EQ(rw.Read(page.path, 1, 0), 0);
    EXPECT_EQ(rw.RecordCount, 0u);
    EXPECT_EQ(rw.IncompleteRead, 0);
    EXPECT_FALSE(rw.FileError.IsEmpty());

    rw.KeepPartialRecords = 1;
    // The result is 0 even when records are kept, so a caller has to look at IncompleteRead to
    // learn that there is a partial list to use and free.
    EXPECT_EQ(rw.Read(page.path, 1, 0), 0);
    EXPECT_EQ(rw.IncompleteRead, 1);
    ASSERT_EQ(rw.RecordCount, 2u);  // the pen move and the line
    EXPECT_EQ(rw.RecordHead->type, kRecPenMove);
    FreeRecordList(rw.RecordHead);

    // The open-file members report the same way.
    CFile file;
    ASSERT_TRUE(file.Open(page.path, CFile::modeRead | CFile::shareDenyNone));
    DataInfo info{};
    EXPECT_EQ(rw.OpendZbnDataRead(file, 1, &info, nullptr), 0);
    EXPECT_EQ(rw.IncompleteRead, 1);
    EXPECT_EQ(rw.RecordCount, 2u);
    // The two counts differ on purpose: info carries the 3 stored in the page block, RecordCount
    // the 2 records decoded before the damage.
    EXPECT_EQ(info.recordCount, 3u);
    FreeRecordList(rw.RecordHead);
    // The page's own record stays readable.
    EXPECT_EQ(rw.GetPageInfo(file, &info, nullptr, 1), 1);
    unsigned count = 0;
    // The same failure reached with explicit file offsets; 30795 is where the page block starts.
    EXPECT_EQ(rw.DataReadWork(file, 10795, 30795, 0, count, &info, nullptr), 0);
    EXPECT_EQ(count, 2u);
    FreeRecordList(rw.RecordHead);
    // With the option off again, RecordCount must fall from 2 to 0 and not keep the value of the
    // call before.
    rw.KeepPartialRecords = 0;
    EXPECT_EQ(rw.DataReadWork(file, 10795, 30795, 0, count, &info, nullptr), 0);
    EXPECT_EQ(rw.RecordCount, 0u);
}

}  // namespace

namespace {

// A revision-0 drawing read by its path is upgraded on the disk; one that
// cannot be written is read all the same, with the header it keeps.
TEST(DrawingPageTest, AReadByPathLeavesAnOldHeaderUpgradedOnTheDisk)
{
    ScratchFolder folder;
    const CString path = folder.File("OLD.ZMN");
    CDLL_FileRw writer;
    ZbnHeader header = NewHeader(writer);
    TestList list;
    list.Add<PointRecord>(kRecPoint)->x = 5;
    DataInfo info{};
    DataApl apl{};
    ASSERT_EQ(writer.ZbnDataWrite(path, &header, 1, list.count, list.head, list.tail, &info, &apl), 1)
        << writer.FileError.GetString();
    std::vector<BYTE> old = FileBytes(folder.Native("OLD.ZMN"));
    // Byte 4 is the revision; 0 makes this freshly written file an old one that a read by path
    // upgrades to 2.
    old[4] = 0;
    // These bytes are the ends of the ranges the upgrade clears: 88 to 95, 1771 to 1776 and 1778
    // to 1791. A range that is one byte short leaves a 0x41 behind.
    for (int at : {88, 95, 1771, 1776, 1778, 1791})
        old[static_cast<std::size_t>(at)] = 0x41;
    // One byte holds two values: 0x12 reads as modeFlag 1 and modeCode 2. The upgrade clears the
    // upper half and leaves 0x02.
    old[1770] = 0x12;
    // This byte sits between two cleared ranges and has to survive as modeByte.
    old[1777] = 0x5A;
    const std::string native = folder.Native("OLD.ZMN");

    struct Case {
        const char* what;
        bool writable;
    };
    for (const Case c : {Case{"a file that cannot be written", false}, Case{"a writable file", true}}) {
        SCOPED_TRACE(c.what);
        // Each case starts from the old bytes, since a successful upgrade rewrites the file.
        PutFileBytes(native, old);
        CDLL_FileRw rw;
        if (!c.writable)
            CDrawingFile::SetFaultAfter(0);
        const int read = rw.Read(path, 1, 0);
        // Switched off before the ASSERT, which could otherwise leave the test with the fault
        // still active for later ones.
        CDrawingFile::SetFaultAfter(-1);
        ASSERT_EQ(read, 1) << rw.FileError.GetString();
        EXPECT_EQ(rw.RecordCount, 1u);
        // The header in memory matches the disk: when the upgrade cannot be written it stays at
        // revision 0 with its modeFlag, and the records are read all the same.
        EXPECT_EQ(rw.Header.revision, c.writable ? 2 : 0);
        EXPECT_EQ(rw.Header.modeFlag, c.writable ? 0 : 1);
        EXPECT_EQ(rw.Header.modeCode, 2);
        EXPECT_EQ(rw.Header.modeByte, 0x5A);
        FreeRecordList(rw.RecordHead);
        rw.RecordHead = rw.RecordTail = nullptr;
        const std::vector<BYTE> now = FileBytes(native);
        // The comparisons with std::equal below rely on both buffers having the same length.
        ASSERT_EQ(now.size(), old.size());
        if (!c.writable) {
            EXPECT_EQ(now, old);
            // The fault stands for a kill: what it left beside goes.
            std::filesystem::remove(native + ".kvjournal");
            continue;
        }
        EXPECT_FALSE(std::filesystem::exists(native + ".kvjournal"));
        EXPECT_EQ(now[4], 2);
        for (int at = 88; at < 96; ++at)
            EXPECT_EQ(now[static_cast<std::size_t>(at)], 0) << at;
        for (int at = 1771; at < 1792; ++at)
            EXPECT_EQ(now[static_cast<std::size_t>(at)], at == 1777 ? 0x5A : 0) << at;
        EXPECT_EQ(now[1770], 0x02);
        EXPECT_EQ(now[1777], 0x5A);
        // Only the header block changed.
        EXPECT_TRUE(std::equal(now.begin() + kZbnHeaderSize, now.end(), old.begin() + kZbnHeaderSize));
        EXPECT_TRUE(std::equal(now.begin() + 5, now.begin() + 88, old.begin() + 5));
    }
}

}  // namespace

namespace {

// A page write repairs the records themselves as it encodes them: a pen
// move's layer 0 becomes 1, a symbol whose extra[1] moves into the 16-bit
// field has extra[3] cleared; every other record stays as it was.
TEST(DrawingPageTest, AWriteRepairsALayerAndASymbolsExtraInTheRecordsThemselves)
{
    ScratchFolder folder;
    const CString path = folder.File("R.ZMN");
    CDLL_FileRw rw;
    ZbnHeader header = NewHeader(rw);
    TestList list;
    auto* move = list.Add<LineRecord>(kRecPenMove);
    move->layer = 0;
    auto* line = list.Add<LineRecord>(kRecLine);
    // The line's layer is changed in memory as well: 300 comes back as 1.
    line->layer = 300;
    auto* symbol = list.Add<SymbolRecord>(kRecSymbol);
    symbol->extra[0] = 9;
    // 300 is too large for one byte, so it goes to the 16-bit field and extra[3] drops from 5 to
    // 0. The second symbol's 100 fits a byte and its extra[3] keeps the 5.
    symbol->extra[1] = 300;
    symbol->extra[3] = 5;
    auto* small = list.Add<SymbolRecord>(kRecSymbol);
    small->extra[0] = 9;
    small->extra[1] = 100;
    small->extra[3] = 5;
    auto* circle = list.Add<CircleRecord>(kRecCircle);
    // The layer repair does not reach circles: this 0 is still 0 after the write.
    circle->layer = 0;
    DataInfo info{};
    DataApl apl{};
    ASSERT_EQ(rw.ZbnDataWrite(path, &header, 1, list.count, list.head, list.tail, &info, &apl), 1)
        << rw.FileError.GetString();
    EXPECT_EQ(move->layer, 1u);
    EXPECT_EQ(line->layer, 1u);
    EXPECT_EQ(symbol->extra[1], 300);
    EXPECT_EQ(symbol->extra[3], 0);
    EXPECT_EQ(small->extra[3], 5);
    EXPECT_EQ(circle->layer, 0u);
}

}  // namespace
