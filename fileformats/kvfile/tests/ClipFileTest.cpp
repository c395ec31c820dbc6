/*
 * Tests the clip area: named entries, each a format or a symbol with its records, that follow the
 * drawing part of a clip file. SetUp writes the drawing part and enters the start of the area in
 * the header, and Append adds entries at position, which each successful write moves on. The tests
 * then check the stored bytes, find entries by name and number, and damage lengths, offsets and
 * counts to see that reads fail. A read leaves its records in rw, where the tests look at
 * RecordHead and RecordTail.
 */
#include "LibraryTestFiles.h"
#include "platform/core/files/File.h"

#include <gtest/gtest.h>

namespace {

class ClipFileTest : public ::testing::Test {
protected:
    ScratchFolder folder;
    CString path = folder.File("CLIP.CLP");
    std::string native = folder.Native("CLIP.CLP");
    CDLL_FileRw rw;
    // End of the last entry and start of the next. The write calls advance it, so a test that
    // needs the start of an entry saves it before appending.
    long position = 0;
    SymHeader info = MakeInfo();
    reference ref{};

    static SymHeader MakeInfo()
    {
        SymHeader h{};
        SetFixed(h.symbolText, L"枠");
        h.formatByte = 2;
        // Quarters are exact in binary, so the values can be compared with EXPECT_EQ after the
        // round trip.
        for (int i = 0; i < 6; ++i)
            h.symbolValues[i] = i + 0.25;
        return h;
    }

    // A clip file's drawing part, its clip area starting where it ends.
    void SetUp() override
    {
        ZbnHeader h = NewHeader(rw);
        SetFixed(h.tag, L"#CLP");
        ASSERT_EQ(rw.ZbnDataCreate(path, &h), 1);
        std::vector<BYTE> bytes = FileBytes(native);
        position = static_cast<long>(bytes.size());
        // The last four bytes of the 1792-byte header block hold the start of the clip area. It is
        // set to the end of the file, so the area starts out empty.
        WriteLe32(bytes.data() + 1788, static_cast<std::uint32_t>(position));
        PutFileBytes(native, bytes);
        // Each member holds its own index, so a member stored or read at the wrong place shows.
        for (short i = 0; i < 16; ++i)
            ref.SetMember(i, i);
    }

    // Appends entries: a format (kind 0) or a symbol (kind 1) with the
    // sample records.
    void Append(int kind, const wchar_t* name, int number = 0, const wchar_t* text = L"制御")
    {
        CFile file;
        ASSERT_TRUE(file.Open(path, CFile::modeReadWrite | CFile::shareDenyNone));
        TestList list;
        AddSampleRecords(list, text);
        // The count of 99 is wrong on purpose: the entry must record how many records the list
        // really gave.
        const int ok = kind == 0 ? rw.ClipFormatWrite(file, position, name, list.head, 99, info, ref)
                                 : rw.ClipSymbolWrite(file, position, name, number, list.head, 99, info);
        ASSERT_EQ(ok, 1) << rw.FileError.GetString();
    }
};

TEST_F(ClipFileTest, EntryHeadsHoldTheirFieldsAndTheNameBeforeItsDot)
{
    const long start = position;
    Append(0, L"FRAME.FMT");
    const long symbolStart = position;
    Append(1, L"RELAY", 321);
    const std::vector<BYTE> bytes = FileBytes(native);
    ASSERT_EQ(static_cast<long>(bytes.size()), position);
    const BYTE* f = bytes.data() + start;
    // The first four bytes of an entry are its whole length, head included, so start plus length
    // is the next entry.
    EXPECT_EQ(ReadLe32(f), symbolStart - start);
    EXPECT_EQ(f[4], 0);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(f + 5)), "FRAME");
    EXPECT_EQ(f[20], 0x98);  // Shift-JIS "枠"
    EXPECT_EQ(f[60 + 19], 15);
    EXPECT_EQ(f[80], 2);
    EXPECT_EQ(ReadLeU32(f + 110), 4u);  // the records written, not the caller's 99
    const BYTE* s = bytes.data() + symbolStart;
    EXPECT_EQ(s[4], 1);
    EXPECT_EQ(ReadLe16(s + 60), 321);
    // Six doubles start at byte 62, which puts the last one at 62 + 40 = 102.
    EXPECT_EQ(ReadLeDouble(s + 62 + 8 * 5), 5.25);

    clip_format format{};
    EXPECT_EQ(rw.ClipFormatHeaderSet(f, &format), 1);
    EXPECT_STREQ(format.name, L"FRAME");
    EXPECT_EQ(format.entryLength, symbolStart - start);
    clip_symbol symbol{};
    // A format head is refused as a symbol, but its length is still delivered, which is what a
    // walk needs to step over it.
    EXPECT_EQ(rw.ClipSymbolHeaderSet(f, &symbol), 0);
    EXPECT_EQ(symbol.entryLength, symbolStart - start);  // stored before the kind is looked at
    EXPECT_EQ(rw.ClipSymbolHeaderSet(s, &symbol), 1);
    EXPECT_EQ(symbol.symbolNumber, 321);
}

TEST_F(ClipFileTest, EntriesAreFoundByNameWithoutRegardToCaseAndPastTheOtherKind)
{
    Append(1, L"RELAY", 1);
    Append(0, L"FRAME", 0, L"text");
    Append(1, L"relay", 2, L"second");

    unsigned count = 0;
    SymHeader found{};
    reference foundRef{};
    {
        TakenList taken{rw};
        ASSERT_EQ(rw.ClipFormatRead(path, L"frame", count, &found, &foundRef), 1) << rw.FileError.GetString();
        EXPECT_EQ(count, 4u);
        EXPECT_STREQ(static_cast<TextRecord*>(rw.RecordTail)->text, L"text");
        EXPECT_EQ(found.symbolNumber, 0);
        EXPECT_EQ(found.formatByte, 2);
        // The extra values come back as -1 although found started zeroed, so the read itself sets
        // them.
        EXPECT_EQ(found.extraValues[7], -1);
        EXPECT_EQ(found.symbolValues[5], 0.0);
        EXPECT_EQ(foundRef.Member(15), 15);
    }
    {
        TakenList taken{rw};
        // The first entry matches by name but has number 1, so the search must go on past it and
        // the format to the third.
        ASSERT_EQ(rw.ClipSymbolRead(path, L"Relay", 2, count, &found), 1);
        EXPECT_STREQ(static_cast<TextRecord*>(rw.RecordTail)->text, L"second");
        EXPECT_EQ(found.symbolNumber, 2);
        EXPECT_EQ(found.symbolValues[5], 5.25);
        // found still held 2 from the format read, so the symbol read has to reset it.
        EXPECT_EQ(found.formatByte, 0);
    }
    EXPECT_EQ(rw.ClipSymbolRead(path, L"RELAY", 3, count, &found), 0);
    // RELAY exists only as a symbol, and a format search must not take it. The failed read also
    // clears count, which was 4.
    EXPECT_EQ(rw.ClipFormatRead(path, L"RELAY", count, &found, nullptr), 0);
    EXPECT_EQ(count, 0u);
}

// An entry without records is stepped over like any other, so the entries
// after it are found as a walk through the area finds them.
TEST_F(ClipFileTest, AnEntryWithoutRecordsDoesNotHideTheEntriesAfterIt)
{
    const long start = position;
    CFile file;
    ASSERT_TRUE(file.Open(path, CFile::modeReadWrite | CFile::shareDenyNone));
    ASSERT_EQ(rw.ClipFormatWrite(file, position, L"EMPTY", nullptr, 0, info, ref), 1) << rw.FileError.GetString();
    file.Close();
    Append(1, L"RELAY", 4);
    Append(0, L"NEXT");
    // An entry without records is just its head: the record count at byte 110 and its four bytes
    // end it at 114.
    EXPECT_EQ(ReadLe32(FileBytes(native).data() + start), 114);
    // Starts at 7 so that the 0 expected below must come from the read.
    unsigned count = 7;
    SymHeader found{};
    {
        TakenList taken{rw};
        ASSERT_EQ(rw.ClipFormatRead(path, L"empty", count, &found, nullptr), 1) << rw.FileError.GetString();
        EXPECT_EQ(count, 0u);
    }
    {
        TakenList taken{rw};
        ASSERT_EQ(rw.ClipFormatRead(path, L"next", count, &found, nullptr), 1) << rw.FileError.GetString();
        EXPECT_EQ(count, 4u);
    }
    {
        TakenList taken{rw};
        ASSERT_EQ(rw.ClipSymbolRead(path, L"relay", 4, count, &found), 1) << rw.FileError.GetString();
        EXPECT_EQ(count, 4u);
    }
}

TEST_F(ClipFileTest, DamagedClipAreasFailClearly)
{
    const long start = position;
    Append(0, L"A");
    const long second = position;
    Append(0, L"B");
    const std::vector<BYTE> good = FileBytes(native);
    // Returns a copy of the good file with one 32-bit field overwritten, so each case has a single
    // fault.
    auto with = [&](std::size_t at, std::int32_t value) {
        auto b = good;
        WriteLe32(b.data() + at, static_cast<std::uint32_t>(value));
        return b;
    };
    // Damage to the length of entry A is tested by looking for B, which can only be reached
    // through that length. A length of zero would keep a walk on the same entry for ever. The
    // count of 6 exceeds the 4 records that A holds.
    struct Case {
        const char* what;
        std::vector<BYTE> bytes;
        const wchar_t* name;
    } cases[] = {
        {"entry length below a head", with(static_cast<std::size_t>(start), 20), L"B"},
        {"entry length zero", with(static_cast<std::size_t>(start), 0), L"B"},
        {"entry beyond the file", with(static_cast<std::size_t>(start), 1 << 30), L"B"},
        {"clip area beyond the file", with(1788, 1 << 30), L"A"},
        {"clip area negative", with(1788, -5), L"A"},
        {"count beyond the entry", with(static_cast<std::size_t>(start) + 110, 6), L"A"},
        {"entries cut", std::vector<BYTE>(good.begin(), good.begin() + second + 50), L"B"},
        {"not a clip", [&] { auto b = good; b[1] = 'Z', b[2] = 'M', b[3] = 'N'; return b; }(), L"A"},
    };
    for (const Case& c : cases) {
        PutFileBytes(native, c.bytes);
        unsigned count = 0;
        EXPECT_EQ(rw.ClipFormatRead(path, c.name, count, nullptr, nullptr), 0) << c.what;
        EXPECT_EQ(rw.RecordHead, nullptr) << c.what;
    }
}

TEST_F(ClipFileTest, AnEntryThatCannotBeEncodedWritesNothing)
{
    Append(0, L"A");
    const std::vector<BYTE> before = FileBytes(native);
    const long at = position;
    CFile file;
    ASSERT_TRUE(file.Open(path, CFile::modeReadWrite | CFile::shareDenyNone));
    TestList list;
    // This letter has no code in code page 932, so the text cannot be stored.
    AddSampleRecords(list, L"Ã");
    EXPECT_EQ(rw.ClipFormatWrite(file, position, L"B", list.head, list.count, info, ref), 0);
    // Neither position nor the file may change, so encoding has to succeed before the first byte
    // is written.
    EXPECT_EQ(position, at);
    // Closed before the comparison, so that a stray write would have reached the file.
    file.Close();
    EXPECT_EQ(FileBytes(native), before);
}

}  // namespace
