// Pin marks and the connector files: connector-type file, list file,
// problem report and CSV, on small files made here.

#include "devices/connectors/ConnectorFiles.h"

#include "platform/core/CodePage.h"
#include "platform/core/ResourceTable.h"
#include "platform/core/files/FileSystem.h"
#include "platform/core/files/Path.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

// Gives a test a folder of its own and the English resources, since the report test compares
// English headings. Tests that touch no disk and no resource text use plain TEST instead.
class ConnectorFiles : public ::testing::Test {
protected:
    std::filesystem::path dir;
    void SetUp() override
    {
        KvSetApplicationModule(L"KorvaneG");
        KvSetResourceLanguage(1033);
        // The folder name joins the run's random seed and the test's name, so tests running side
        // by side do not read each other's files.
        dir = std::filesystem::temp_directory_path() /
              ("kvconn-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // The seed can repeat between runs. A folder left by an aborted run would feed old
        // connector files to the readers, so it goes first.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override
    {
        std::filesystem::remove_all(dir);
        KvSetResourceLanguage(0);
    }
    // Path("") gives the folder itself with a trailing separator, which is the form in which
    // ReadConnectorSpecs is handed its folder below.
    CString Path(const char* name) const { return CString(Utf8ToWide((dir / name).string()).c_str()); }
    std::string Read(const char* name) const
    {
        std::string bytes;
        KvReadWholeFile((dir / name).string(), bytes);
        return bytes;
    }
    // A failed ASSERT in a helper leaves only the helper. The test goes on, so a failed write also
    // shows up in its later expectations.
    void Write(const char* name, const std::string& bytes) const
    {
        ASSERT_TRUE(KvWriteFileAtomic((dir / name).string(), bytes.data(), bytes.size()));
    }
    bool Exists(const char* name) const { return std::filesystem::exists(dir / name); }
};

// Reads four bytes, lowest first: 0A 00 01 00 gives 10 + 65536 = 65546. The cast to unsigned char
// keeps a byte above 7F from sign-extending over the higher bits. The caller must make sure that
// at + 3 is inside the string.
DWORD U32(const std::string& bytes, size_t at)
{
    DWORD v = 0;
    for (int i = 0; i < 4; ++i)
        v |= static_cast<DWORD>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
    return v;
}

// Pins are made on the heap because the connector's lists hold them by pointer. The letter flag
// defaults to 0, a pin counted by number.
CPin_Wire* NewPin(int number, const wchar_t* mark, const wchar_t* wire, short letter = 0)
{
    auto* pin = new CPin_Wire;
    pin->m_nNumber = number;
    pin->m_strMark = mark;
    pin->m_strWireNo = wire;
    pin->m_nLetter = letter;
    return pin;
}

}  // namespace

TEST(ConnectorPinMarks, LetterMarksAndSkips)
{
    const struct {
        int number;
        const wchar_t* mark;
    } marks[] = {{1, L"A"}, {26, L"Z"}, {27, L"a"}, {52, L"z"}, {53, L"AA"}, {78, L"AZ"}, {79, L"BA"}, {0, L""}};
    // Marks run through 26 capitals, then 26 small letters, then pairs of capitals from 53 on. 78
    // is 53 + 25, the last pair starting with A, so 79 starts again at BA. Zero has no mark and
    // gives an empty text.
    for (const auto& m : marks)
        EXPECT_STREQ(LetterMark(m.number), m.mark) << m.number;

    // Skip characters Q and S: Q (17), S (19), AQ (69) and SA (521) are skipped.
    const struct {
        int number;
        int kept;
    } skips[] = {{17, 0}, {19, 0}, {69, 0}, {521, 0}, {16, 1}, {18, 1}, {53, 1}};
    // One skipped letter anywhere in a pair is enough. 69 is 53 + 16, A followed by Q, and 521 is
    // 53 + 18 * 26, S followed by A. The result is 0 for a skipped mark and 1 for a usable one.
    for (const auto& s : skips) {
        CString mark;
        EXPECT_EQ(NumberToLetterMark(L"QS", s.number, mark), s.kept) << s.number;
    }
    CString next;
    // The return value tells whether the number's own mark could be used: 0 means the search had
    // to move on, here from Q to R, and 1 means the mark was taken as it stood.
    EXPECT_EQ(NextUnskippedLetterMark(L"Q", 17, next), 0);
    EXPECT_STREQ(next, L"R");
    EXPECT_EQ(NextUnskippedLetterMark(L"Q", 16, next), 1);
    EXPECT_STREQ(next, L"P");
}

TEST(ConnectorPinMarks, TokensGiveNumberAndLetterFlag)
{
    const struct {
        const wchar_t* token;
        int number;
        short letter;
    } cases[] = {
        {L"1A", 11, 0}, {L"3C", 15, 0}, {L"12", 12, 0}, {L"7x", 7, 0}, {L"A", 1, 1},  {L"a", 27, 1},
        {L"AA", 53, 1}, {L"A1", 1, 1},  {L"B0", 10, 1}, {L"B1", 11, 1}, {L"A0", -1, 0}, {L"#", -1, 0},
        {L"", -1, 0},   {L"AAA", -1, 0}, {L"aA", -1, 0},
    };
    // Digits before a capital add up: 1A is 1 + 10 and 3C is 3 + 12. A letter before a digit
    // counts in tens: B0 is 10 and B1 is 11, while A0 would be 0 and is refused. Three letters, or
    // a small letter before a capital, give -1.
    for (const auto& c : cases) {
        short letter = 0;
        EXPECT_EQ(PinTokenToNumber(c.token, &letter), c.number) << CStringA(c.token).GetString();
        // The flag is compared just for accepted tokens. For a refused one the 0 in the table is a
        // filler, and no promise is made about what the flag holds.
        if (c.number >= 0) {
            EXPECT_EQ(letter, c.letter) << CStringA(c.token).GetString();
        }
    }
    // A token of many digits stays a sane number.
    EXPECT_GT(PinTokenToNumber(L"99999999999999999999", nullptr), 0);
}

TEST(ConnectorPinMarks, PatternsContinue)
{
    const struct {
        const wchar_t* pattern;
        int step;
        const wchar_t* mark;
    } cases[] = {{L"C", 1, L"D"}, {L"C", 2, L"E"}, {L"A3", 1, L"A4"}, {L"A9", 2, L"A11"}, {L"AB", 1, L"AC"}};
    // With a number at the end the number moves on and the letter stays, so A9 by 2 becomes A11
    // with one more digit. Without one, the last letter moves.
    for (const auto& c : cases)
        EXPECT_STREQ(ContinuePinMark(c.pattern, c.step), c.mark);
}

TEST(ConnectorFixedFields, CutPadAndReadBack)
{
    const CString full40(L'x', 40);
    const CString wide25(L'\x3042', 25);   // hiragana a: two bytes each
    const struct {
        const char* name;
        CString text;
        std::string bytes;   // the field as written
        CString back;
    } cases[] = {
        {"40 single bytes fill the field", full40, std::string(40, 'x'), full40},
        {"41 are cut to 40", full40 + L"y", std::string(40, 'x'), full40},
        {"25 full-width cut after 40 bytes", wide25, WideToCp932(std::wstring(20, L'\x3042')),
         CString(L'\x3042', 20)},
        {"short text zero-padded", L"AB", std::string("AB") + std::string(38, '\0'), L"AB"},
        {"trailing blanks kept", L"AB  ", std::string("AB  ") + std::string(36, '\0'), L"AB  "},
        {"a blank that fills the field", CString(L'x', 39) + L" ", std::string(39, 'x') + " ", CString(L'x', 39) + L" "},
    };
    // The 25 full-width characters need 50 bytes, so the 40-byte field keeps 20 whole ones. Zeros
    // are padding and end the text on reading, whereas blanks belong to it. A text that fills all
    // 40 bytes has no closing zero, so the reader must stop at the field's length.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The filler is neither zero nor a letter used in the cases, so a missing zero pad inside
        // the field and a write past it both show. The field covers bytes 2 to 41, and byte 42 is
        // the first that must stay.
        std::string buffer(44, '\x55');
        WriteFixedText(buffer, c.text, 2, 40);
        EXPECT_EQ(buffer.substr(2, 40), c.bytes);
        EXPECT_EQ(buffer[42], '\x55');   // never beyond the field
        EXPECT_STREQ(ReadFixedText(buffer, 2, 40), c.back);
    }
}

TEST(ConnectorFixedFields, Utf16FormIsReadAndWrittenForTextsWithoutShiftJis)
{
    // A field in the UTF-16 form reads as its text.
    std::string field("\xFF\xFE", 2);
    // Units are stored low byte first, matching the FF FE mark at the start of the field.
    for (char16_t u : std::u16string(u"\u00e9t\u00e9"))
        field += static_cast<char>(u & 0xFF), field += static_cast<char>(u >> 8);
    // The mark and three units take 2 + 3 * 2 = 8 bytes. The two zero bytes that fill the field to
    // 10 form the unit that ends the text.
    field.resize(10, '\0');
    EXPECT_STREQ(ReadFixedText(field, 0, 10), L"\u00e9t\u00e9");

    // A text with no Shift-JIS form is kept in that form, not lost.
    const CString korean = L"\xD55C\xAE00\xD55C\xAE00\xD55C";
    // Starting from an empty buffer also checks that the write itself makes room for the field.
    std::string buffer;
    WriteFixedText(buffer, korean, 0, 10);
    EXPECT_EQ(static_cast<unsigned char>(buffer[0]), 0xFF);
    EXPECT_EQ(static_cast<unsigned char>(buffer[1]), 0xFE);
    EXPECT_STREQ(ReadFixedText(buffer, 0, 10), L"\xD55C\xAE00\xD55C\xAE00");   // four units fit after the mark
    CString cut = korean;
    // The in-place cut keeps the same budget as the field, mark included: (10 - 2) / 2 = 4 units.
    // The shortened text thus equals what the field reads back.
    EXPECT_EQ(TruncateToBytes(cut, 10), 0);
    EXPECT_EQ(cut.GetLength(), 4);
}

TEST_F(ConnectorFiles, SpecificationsRoundTripAndLayout)
{
    CObList specs;
    auto* a = new CConnector_Spec2;
    a->m_strName = L"MIL-10";
    a->m_nPinCount = 10;
    a->m_nNotation = 1;
    a->m_strMaker = L"Maker";
    a->m_strSkip = L"IO";
    a->m_nGround = 1;
    specs.AddTail(a);
    const std::string bytes = EncodeConnectorSpecs(specs);
    // A five-byte header is followed by 65 bytes per record: name at 0, pin count and notation at
    // 30, maker at 34, skip letters at 54 and the ground flag at 64.
    ASSERT_EQ(bytes.size(), 5u + 65u);
    // The length is given because the header ends in a zero byte, at which a plain literal would
    // be cut.
    EXPECT_EQ(bytes.substr(0, 5), std::string("VER=\0", 5));
    // One 32-bit word holds two values: the pin count in the low half and the notation in the high
    // half.
    EXPECT_EQ(U32(bytes, 5 + 30), 10u | (1u << 16));
    EXPECT_EQ(bytes.substr(5 + 54, 2), "IO");
    EXPECT_EQ(bytes[5 + 64], 1);
    ASSERT_TRUE(WriteConnectorSpecs(Path("connector.sp2"), specs));
    FreeConnectorRecords<CConnector_Spec2>(specs);

    CObList back;
    CString sp2;
    // Writing took the file's full name, but reading takes the folder and finds connector.sp2 in
    // it.
    const ConnectorFileResult r = ReadConnectorSpecs(Path(""), back, sp2);
    EXPECT_TRUE(r.read);
    EXPECT_FALSE(r.damaged);
    ASSERT_EQ(back.GetCount(), 1);
    const auto* s = static_cast<CConnector_Spec2*>(back.GetHead());
    EXPECT_STREQ(s->m_strName, L"MIL-10");
    EXPECT_EQ(s->m_nPinCount, 10);
    EXPECT_EQ(s->m_nNotation, 1);
    EXPECT_STREQ(s->m_strMaker, L"Maker");
    EXPECT_STREQ(s->m_strSkip, L"IO");
    EXPECT_EQ(s->m_nGround, 1);
    FreeConnectorRecords<CConnector_Spec2>(back);

    // A trailing piece shorter than a record is damage; what came before stays.
    Write("connector.sp2", bytes + std::string(20, 'z'));
    // The file now holds the header, one whole record and 20 bytes over. The whole record is
    // delivered and damaged is set, so a caller must look at the flag even when records arrive.
    const ConnectorFileResult torn = ReadConnectorSpecs(Path(""), back, sp2);
    EXPECT_TRUE(torn.damaged);
    EXPECT_EQ(back.GetCount(), 1);
    FreeConnectorRecords<CConnector_Spec2>(back);
}

TEST_F(ConnectorFiles, OldSpecFileIsConvertedAndDeletedOnlyOnceWritten)
{
    std::string old("VER=\0", 5);
    // The old record is 55 bytes, ten less than the new one, because it has no skip letters. Its
    // ground flag therefore sits at 54, right behind the maker, and not at 64.
    std::string record(55, '\0');
    record.replace(0, 3, "OLD");
    record[30] = 4;
    record.replace(34, 2, "MK");
    record[54] = 1;
    old += record;

    // connector.sp2 cannot be written (a folder stands in its place): the
    // old file stays.
    Write("connector.spc", old);
    std::filesystem::create_directories(dir / "connector.sp2");
    CObList specs;
    CString sp2;
    // The failed conversion does not cost the caller the data: the record is still delivered from
    // the old file.
    ConnectorFileResult r = ReadConnectorSpecs(Path(""), specs, sp2);
    EXPECT_TRUE(r.read);
    EXPECT_EQ(specs.GetCount(), 1);
    EXPECT_TRUE(Exists("connector.spc"));
    FreeConnectorRecords<CConnector_Spec2>(specs);

    std::filesystem::remove_all(dir / "connector.sp2");
    // With the obstacle gone the same call converts. The old file is deleted and the new one has
    // 65 bytes for the record, the skip field included.
    r = ReadConnectorSpecs(Path(""), specs, sp2);
    ASSERT_EQ(specs.GetCount(), 1);
    const auto* s = static_cast<CConnector_Spec2*>(specs.GetHead());
    EXPECT_STREQ(s->m_strName, L"OLD");
    EXPECT_EQ(s->m_nPinCount, 4);
    EXPECT_STREQ(s->m_strMaker, L"MK");
    EXPECT_EQ(s->m_nGround, 1);
    EXPECT_FALSE(Exists("connector.spc"));
    EXPECT_EQ(Read("connector.sp2").size(), 5u + 65u);
    FreeConnectorRecords<CConnector_Spec2>(specs);
}

TEST_F(ConnectorFiles, ListWithExtraPinsAndLetterFlagsReadsBackWhole)
{
    CObList list;
    auto* c = new CConnector;
    c->m_strName = L"CN1";
    c->m_strSpecName = L"SPEC";
    c->m_strSkip = L"Q";
    c->m_strComment = L"front panel";
    c->m_nGround = 1;
    c->m_nNotation = 1;
    c->m_nPinCount = 5;
    for (int n = 1; n <= 5; ++n)
        c->m_Pins.AddTail(NewPin(n, LetterMark(n), L"W", 1));
    c->m_ExtraPins.AddTail(NewPin(6, L"F", L"X6", 1));
    c->m_ExtraPins.AddTail(NewPin(7, L"G", L"X7", 1));
    list.AddTail(c);
    const std::string bytes = EncodeConnectorList(list);
    // The connector takes 101 bytes and a pin 67. The five pins and the two extra ones are written
    // as one run of seven records.
    ASSERT_EQ(bytes.size(), 101u + 7u * 67u);
    // The word at 97 packs the total of records in the low 16 bits, the notation from bit 16 and
    // the extra pins from bit 24. The normal pins are the difference, 7 - 2 = 5.
    EXPECT_EQ(U32(bytes, 97), 7u | (1u << 16) | (2u << 24));
    EXPECT_EQ(U32(bytes, 101), 1u | (1u << 16));   // the letter flag in the high half
    FreeConnectorRecords<CConnector>(list);

    Write("drawing.CP3", bytes);
    Write("drawing.CPF", std::string(91, '\0'));
    CString writePath;
    // The reader gets the drawing's name and looks for the list files beside it. It takes the
    // .CP3, reports it as the path to write to and removes the older .CPF.
    const ConnectorFileResult r = ReadConnectorListFile(Path("drawing.pdn"), list, writePath);
    EXPECT_TRUE(r.read);
    EXPECT_FALSE(r.damaged);
    EXPECT_STREQ(writePath, Path("drawing.CP3"));
    EXPECT_FALSE(Exists("drawing.CPF"));
    ASSERT_EQ(list.GetCount(), 1);
    const auto* back = static_cast<CConnector*>(list.GetHead());
    EXPECT_STREQ(back->m_strSkip, L"Q");
    EXPECT_STREQ(back->m_strComment, L"front panel");
    EXPECT_EQ(back->m_nGround, 1);
    EXPECT_EQ(back->m_nPinCount, 5);
    EXPECT_EQ(back->m_nExtraCount, 2);
    // After reading, the extra pins stand behind the normal ones in m_Pins, and m_nExtraCount
    // tells how many there are. m_nPinCount leaves them out, so index 6 is the second extra pin.
    ASSERT_EQ(back->m_Pins.GetCount(), 7);
    EXPECT_EQ(back->PinAt(0)->m_nLetter, 1);
    EXPECT_STREQ(back->PinAt(6)->m_strWireNo, L"X7");
    FreeConnectorRecords<CConnector>(list);
}

TEST_F(ConnectorFiles, OlderListLayoutsAndDamage)
{
    // A .CPN block: 91-byte connector, 54-byte pins without mark or reference.
    std::string cpn(91, '\0');
    cpn.replace(0, 2, "CN");
    cpn[87] = 1;   // one pin record
    std::string pin(54, '\0');
    // In this layout the pin number is at 0, the wire number at 4 and the comment at 14.
    pin[0] = 7;
    pin.replace(4, 3, "W07");
    pin.replace(14, 5, "a\r\nb ");
    cpn += pin;
    CObList list;
    EXPECT_TRUE(DecodeConnectorList(cpn, kListCPN, list));
    ASSERT_EQ(list.GetCount(), 1);
    const auto* c = static_cast<CConnector*>(list.GetHead());
    EXPECT_EQ(c->m_nPinCount, 1);
    EXPECT_STREQ(c->PinAt(0)->m_strMark, L"7");   // no mark field: the number
    EXPECT_STREQ(c->PinAt(0)->m_strWireNo, L"W07");
    EXPECT_STREQ(c->PinAt(0)->m_strComment, L"ab ");   // line breaks go, the blank stays
    FreeConnectorRecords<CConnector>(list);

    // A block that says three pins but holds one: what was read is kept.
    std::string torn = cpn;
    // Byte 87 is the low byte of the record count. The decoder returns FALSE but leaves the
    // connector with its one pin in the list, so the caller has to free it after a failure too.
    torn[87] = 3;
    EXPECT_FALSE(DecodeConnectorList(torn, kListCPN, list));
    ASSERT_EQ(list.GetCount(), 1);
    EXPECT_EQ(static_cast<CConnector*>(list.GetHead())->m_Pins.GetCount(), 1);
    FreeConnectorRecords<CConnector>(list);

    // More extra pins than records is damage, not a huge pin count.
    std::string extra = cpn;
    // Byte 90 is the top byte of the same word, the number of extra pins. Taking 5 from 1 would go
    // below zero, so the record count is kept.
    extra[90] = 5;
    EXPECT_FALSE(DecodeConnectorList(extra, kListCPN, list));
    EXPECT_EQ(static_cast<CConnector*>(list.GetHead())->m_nPinCount, 1);
    FreeConnectorRecords<CConnector>(list);
}

TEST_F(ConnectorFiles, WritingDeletesTheCp2AndAnEmptyListWritesNothing)
{
    Write("d.CP2", std::string(101, '\0'));
    CObList list;
    // An empty list is refused before anything is touched, so the older .CP2 stays as the
    // remaining copy.
    EXPECT_FALSE(WriteConnectorListFile(Path("d.pdn"), Path("d.CP3"), list));
    EXPECT_TRUE(Exists("d.CP2"));
    auto* c = new CConnector;
    c->m_strName = L"X";
    list.AddTail(c);
    EXPECT_TRUE(WriteConnectorListFile(Path("d.pdn"), Path("d.CP3"), list));
    EXPECT_FALSE(Exists("d.CP2"));
    // A connector without pins is still worth writing: its 101-byte block alone makes the file.
    EXPECT_EQ(Read("d.CP3").size(), 101u);
    FreeConnectorRecords<CConnector>(list);
}

TEST_F(ConnectorFiles, ReportSectionsRowsAndEmptyLines)
{
    CObList dupl, none, skipped, unconnected;
    auto* d = new CDuplPin;
    d->m_nPin = 2;
    d->m_strName = L"CN1";
    d->m_strText = L"103,101";
    dupl.AddTail(d);
    auto* s = new CSkipNumber;
    s->m_nPin = 17;
    s->m_strName = L"CN2";
    s->m_strText = L"205";
    skipped.AddTail(s);
    auto* u = new CNotWire;
    u->m_nPin = 27;
    u->m_nLetter = 1;
    u->m_strName = L"CN3";
    u->m_strText = L"310";
    unconnected.AddTail(u);

    // A list without entries adds neither title nor heading, and a blank line stands between two
    // sections. Pin 27 carries the letter flag and prints as a. Pin 2 prints as a number, and the
    // skipped 17 prints as its letter Q, since that section is about letters.
    EXPECT_STREQ(ConnectorReportText(none, none, none, unconnected),
                 L"Unconnection Pin List\r\nConnector name\tPin #\tReference\r\n\"CN3\",\"a\",\"310\"\r\n");
    EXPECT_STREQ(ConnectorReportText(dupl, none, skipped, none),
                 L"Repetition pin list\r\nConnector name\tPin #\tReference\r\n\"CN1\",\"2\",\"103,101\"\r\n\r\n"
                 L"Skip alphabet use\r\nConnector name\tPin #\tReference\r\n\"CN2\",\"Q\",\"205\"\r\n");
    EXPECT_STREQ(ConnectorReportText(none, none, none, none), L"");
    FreeConnectorRecords<CDuplPin>(dupl);
    FreeConnectorRecords<CSkipNumber>(skipped);
    FreeConnectorRecords<CNotWire>(unconnected);
}

TEST(ConnectorCsv, LinesFollowTheSwitchesAndQuoting)
{
    CConnector c;
    c.m_strName = L"CN\"1";
    c.m_strSpecName = L"S,1";
    c.m_strComment = L"plain";
    auto* pin = NewPin(3, L"3", L"W3");
    pin->m_strComment = L"motor";
    pin->m_strReference = L"102";
    c.m_Pins.AddTail(pin);
    const std::string head = "\"CN\"\"1\"\r\n\"S,1\"\r\n\"plain\"\r\n";
    const struct {
        BOOL wire, comment, reference;
        const char* line;
    } cases[] = {
        {FALSE, FALSE, TRUE, "\"3\",\"102\"\r\n"},
        {FALSE, FALSE, FALSE, "\"3\",\r\n"},
        {TRUE, TRUE, TRUE, "\"3\",\"W3\",\"motor\",\"102\"\r\n"},
        {TRUE, FALSE, FALSE, "\"3\",\"W3\",\r\n"},
    };
    // The name, type and comment come first, one quoted line apiece, with inner quotes doubled. In
    // the pin line the wire and comment switches insert fields, and the reference closes the line.
    // Without it the comma before it stays.
    for (const auto& k : cases)
        EXPECT_EQ(BuildConnectorCsv(c, k.wire, k.comment, k.reference), head + k.line) << k.line;

    // Letter notation: the stored mark; a pin whose mark is skipped is left out.
    c.m_nNotation = 1;
    c.m_strSkip = L"C";
    // From here the mark is printed and not the number. C is in the skip text, so this pin
    // disappears from the output and D alone is left.
    pin->m_strMark = L"C";
    c.m_Pins.AddTail(NewPin(4, L"D", L"W4", 1));
    EXPECT_EQ(BuildConnectorCsv(c, TRUE, FALSE, FALSE), head + "\"D\",\"W4\",\r\n");
}

TEST(ConnectorCsv, Utf16WhenATextNeedsItAndLongFieldsWhole)
{
    CConnector c;
    c.m_strName = L"CN";
    const CString longComment(L'c', 300);
    // The Korean wire number has no Shift-JIS form, so exporting that column turns the whole
    // output into UTF-16.
    auto* pin = NewPin(1, L"1", L"\xD55C");
    pin->m_strComment = longComment;
    c.m_Pins.AddTail(pin);
    const std::string bytes = BuildConnectorCsv(c, TRUE, TRUE, FALSE);
    ASSERT_GE(bytes.size(), 2u);
    EXPECT_EQ(bytes.substr(0, 2), "\xFF\xFE");
    std::u16string units;
    // Starts behind the two-byte mark and joins the pairs low byte first. The casts keep bytes
    // above 7F from spilling into the high half.
    for (size_t i = 2; i + 1 < bytes.size(); i += 2)
        units += static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                       (static_cast<unsigned char>(bytes[i + 1]) << 8));
    const CString text = Utf16ToWide(units).c_str();
    // Lines end in a lone line feed in this form, while the Shift-JIS cases above expect a
    // carriage return as well. Empty type and comment still give a quoted empty line.
    EXPECT_STREQ(text, CString(L"\"CN\"\n\"\"\n\"\"\n\"1\",\"\xD55C\",\"") + longComment + L"\",\n");

    // Wire numbers are not exported: Shift-JIS again.
    EXPECT_NE(BuildConnectorCsv(c, FALSE, TRUE, FALSE).substr(0, 2), "\xFF\xFE");
    // The 301 characters gain one for the doubled quote and two for the outer pair, 304 in all.
    CString quoted = longComment + L"\"";
    QuoteCsvField(quoted);
    EXPECT_EQ(quoted.GetLength(), 300 + 2 + 2);
    // Zero means found. Entries are compared whole, so 10 is not found within 101.
    EXPECT_EQ(IsInCommaList(L"101,102", L"102"), 0);
    EXPECT_EQ(IsInCommaList(L"101,102", L"10"), 1);
}
