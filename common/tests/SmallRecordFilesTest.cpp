/*
 * Checks the readers and writers of small record files: tab-separated comment tables, quoted relay
 * records, parts files in three formats and the parts index. Tests write exact bytes into a folder
 * of their own, run a reader into a CObList and inspect the records. The parts functions take only
 * a code and find their folder through the app shell, so PartsShell must be installed before they
 * run. Records in a filled list belong to the caller and have to be deleted.
 */
#include "common/AppShell.h"
#include "common/ExpComment.h"
#include "common/KubunParts.h"
#include "common/SmallRecordFiles.h"
#include "common/SpecialReray.h"
#include "common/SymParts.h"
#include "common/SymPartsKubun.h"

#include "platform/core/files/Path.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

class RecordFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_root = fs::path(std::getenv("KORVANE_HOME")) /
                 (std::string("rec_") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(m_root);
    }
    void TearDown() override
    {
        // Both lists own their records. They are freed here so that a test stopped by an ASSERT
        // does not leak them.
        for (CObList* list : {&m_list, &m_list2})
            while (!list->IsEmpty())
                delete list->RemoveHead();
        fs::remove_all(m_root);
    }
    CString File(const char* name) const { return KvProgramPath((m_root / name).string()); }
    // Binary mode keeps line ends and zero bytes as given; the whole string is written, not just
    // the part before the first zero.
    void Write(const char* name, const std::string& bytes) { std::ofstream(m_root / name, std::ios::binary) << bytes; }

    fs::path m_root;
    CObList m_list;
    CObList m_list2;
};

TEST_F(RecordFiles, CommentTablesMapCellsToFields)
{
    // Cells do not follow the field numbers: the first three go to E3, E2 and E1, the next two to
    // E4 and E5. The blank line makes no record, which leaves two, and a doubled quote inside
    // quotes reads as one.
    Write("c.txt", "a\tb\tc\td\te\tf\r\n\r\n\"q\"\"x\"\tB\r\n");
    ASSERT_EQ(ReadExpCommentFile(File("c.txt"), m_list), 1);
    ASSERT_EQ(m_list.GetCount(), 2);
    auto* first = static_cast<CExpComment*>(m_list.GetHead());
    EXPECT_STREQ(first->m_E3, L"a");
    EXPECT_STREQ(first->m_E2, L"b");
    EXPECT_STREQ(first->m_E1, L"c");
    EXPECT_STREQ(first->m_E4, L"d");
    EXPECT_STREQ(first->m_E5, L"e");
    auto* quoted = static_cast<CExpComment*>(m_list.GetTail());
    EXPECT_STREQ(quoted->m_E3, L"q\"x");
    EXPECT_STREQ(quoted->m_E2, L"B");
    EXPECT_TRUE(quoted->m_E1.IsEmpty());

    // The four-column reader takes the same file but starts at E2, so each cell moves on by one
    // field and E3 stays empty.
    ASSERT_EQ(ReadExpCommentFile4(File("c.txt"), m_list2), 1);
    auto* four = static_cast<CExpComment*>(m_list2.GetHead());
    EXPECT_STREQ(four->m_E2, L"a");
    EXPECT_STREQ(four->m_E1, L"b");
    EXPECT_STREQ(four->m_E4, L"c");
    EXPECT_STREQ(four->m_E5, L"d");
    EXPECT_TRUE(four->m_E3.IsEmpty());
    // A missing table is not an empty one.
    EXPECT_EQ(ReadExpCommentFile(File("none.txt"), m_list), 0);
}

TEST_F(RecordFiles, QuotedRecordsReadBackWhatWasWritten)
{
    auto add = [&](const wchar_t* t1, const wchar_t* t2, const wchar_t* t3, const wchar_t* t4) {
        auto* r = new CSpecialReray;
        r->m_T1 = t1;
        r->m_T2 = t2;
        r->m_T3 = t3;
        r->m_T4 = t4;
        m_list.AddTail(r);
    };
    add(L"M8000", L"RUN", L"常時ON", L"");
    add(L"", L"", L"", L"");
    // A quote and a comma inside fields are what the quoting has to carry through the round trip.
    add(L"D1", L"12\" pipe", L"a,b", L"x");
    ASSERT_EQ(WriteQuotedRecordFile(File("sp.csv"), m_list), 1);
    m_list2.AddTail(new CSpecialReray);  // the reader empties the list first
    ASSERT_EQ(ReadQuotedRecordFile(File("sp.csv"), m_list2), 1);
    ASSERT_EQ(m_list2.GetCount(), 2);  // the empty record is not written
    auto* back = static_cast<CSpecialReray*>(m_list2.GetTail());
    EXPECT_STREQ(back->m_T1, L"D1");
    EXPECT_STREQ(back->m_T2, L"12\" pipe");
    EXPECT_STREQ(back->m_T3, L"a,b");
    EXPECT_STREQ(static_cast<CSpecialReray*>(m_list2.GetHead())->m_T3, L"常時ON");

    // The first line has three fields and the second an unclosed quote, so both are dropped and
    // reading resumes at the third.
    Write("bad.csv", "\"a\",\"b\",\"c\"\r\n\"a\",\"b\r\n\"1\",\"2\",\"3\",\"4\"\r\n");
    ASSERT_EQ(ReadQuotedRecordFile(File("bad.csv"), m_list2), 1);
    ASSERT_EQ(m_list2.GetCount(), 1);
    // The first field in the file is T2, not T1.
    EXPECT_STREQ(static_cast<CSpecialReray*>(m_list2.GetHead())->m_T2, L"1");
    EXPECT_EQ(ReadQuotedRecordFile(File("none.csv"), m_list2), 0);
    // A missing file fails, but the list has been emptied all the same.
    EXPECT_TRUE(m_list2.IsEmpty());

    CObList empty;
    // Writing no records succeeds and removes the file left from before, instead of leaving an
    // empty one.
    EXPECT_EQ(WriteQuotedRecordFile(File("sp.csv"), empty), 1);
    EXPECT_FALSE(fs::exists(m_root / "sp.csv"));
    EXPECT_EQ(WriteQuotedRecordFile(File("missing\\folder.csv"), m_list), 0);
}

// The parts folder is the test's own.
// A UTF-16 relay list with U+0000 inside a field: what the reader took, a
// save writes, and reading that gives the same fields again.
TEST_F(RecordFiles, QuotedRecordsKeepANulInAField)
{
    using namespace std::string_literals;
    // The byte order mark for little-endian UTF-16, which is why the loop below writes the low
    // byte first.
    std::string bytes = "\xFF\xFE";
    // The s suffix builds the string with its full length; without it the text would end at the
    // zero inside the second field.
    for (char16_t u : u"\"M1\",\"a\0b\",\"c\",\"d\"\r\n"s) {
        bytes.push_back(static_cast<char>(u & 0xFF));
        bytes.push_back(static_cast<char>(u >> 8));
    }
    Write("nul.src", bytes);
    ASSERT_EQ(ReadQuotedRecordFile(File("nul.src"), m_list), 1);
    ASSERT_EQ(m_list.GetCount(), 1);
    const CString field = static_cast<CSpecialReray*>(m_list.GetHead())->m_T1;
    ASSERT_EQ(field.GetLength(), 3);
    ASSERT_EQ(WriteQuotedRecordFile(File("again.src"), m_list), 1);
    ASSERT_EQ(ReadQuotedRecordFile(File("again.src"), m_list2), 1);
    ASSERT_EQ(m_list2.GetCount(), 1);
    const auto* back = static_cast<CSpecialReray*>(m_list2.GetHead());
    EXPECT_EQ(back->m_T1.GetLength(), 3);
    // Compared with == because EXPECT_STREQ stops at the zero and would accept any text starting
    // with a.
    EXPECT_TRUE(back->m_T1 == field);
    EXPECT_STREQ(back->m_T2, L"M1");
    EXPECT_STREQ(back->m_T4, L"d");
}

class PartsShell : public CAppShell {
public:
    explicit PartsShell(CString folder) : m_folder(std::move(folder)) {}
    CString GetPartsClassFolder() const override { return m_folder; }
    CString m_folder;
};

// Builds one fixed-size record filled with zeros, so a name shorter than its field is ended by a
// zero. The second number starts six bytes after the first, for example at 295 when numbersAt is
// 289.
std::string Record(size_t size, size_t nameAt, const std::string& name, size_t numbersAt, const char* no1,
                   const char* no2)
{
    std::string r(size, '\0');
    std::memcpy(&r[nameAt], name.data(), name.size());
    std::memcpy(&r[numbersAt], no1, std::strlen(no1));
    std::memcpy(&r[numbersAt + 6], no2, std::strlen(no2));
    return r;
}

TEST_F(RecordFiles, PartsFilesOfEveryGenerationAndTheIndex)
{
    PartsShell shell(KvProgramPath(m_root.string()));
    KvSetAppShell(&shell);
    // A PCL file of two parts and 100 trailing bytes; the second name fills its field.
    Write("K1.PCL", std::string(5, 'h') + Record(471, 93, "Relay", 289, "12", "  3") +
                        Record(471, 93, std::string(40, 'N'), 289, "      ", "7") + std::string(100, 'z'));
    // This format has no file header: records of 342 bytes start at once, with the numbers at 292
    // and not 289.
    Write("K2.KBN", Record(342, 93, "Timer", 292, "5", "6") + Record(342, 93, "", 292, "1", "1"));
    // A PBW file wins over a PCL file of the same code.
    Write("K3.PCL", std::string(5, 'h') + Record(471, 93, "Old", 289, "1", "1"));
    // The name is the fourth cell and loses its trailing spaces. The second line stops after the
    // name, so its numbers become 0, and the third has no name cell and gives no part.
    const std::u16string pbw = u"\uFEFFa\tb\tc\t新型リレー  \t\t\t\t\t\t\t\t\t\t21\t22\r\nx\ty\tz\tshort\r\n1\t2\r\n";
    std::ofstream(m_root / "K3.PBW", std::ios::binary)
        .write(reinterpret_cast<const char*>(pbw.data()), static_cast<std::streamsize>(pbw.size() * 2));

    // After the 5 header bytes come two records of 471, and the last 100 bytes are too few for a
    // third. Leading spaces in a number are skipped, so the second number of Relay is 3, and an
    // all-blank number reads as 0.
    ASSERT_EQ(LoadKubunParts(L"K1", m_list), 1);
    ASSERT_EQ(m_list.GetCount(), 2);
    auto* relay = static_cast<CSymParts*>(m_list.GetHead());
    EXPECT_STREQ(relay->m_strName, L"Relay");
    EXPECT_EQ(relay->m_nNo1, 12);
    EXPECT_EQ(relay->m_nNo2, 3);
    auto* long40 = static_cast<CSymParts*>(m_list.GetTail());
    // A name that fills its field has no closing zero, so its length must come from the field
    // size.
    EXPECT_EQ(long40->m_strName.GetLength(), 40);
    EXPECT_EQ(long40->m_nNo1, 0);

    CObList k2, k3, none;
    LoadKubunParts(L"K2", k2);
    EXPECT_EQ(k2.GetCount(), 1);  // a part without a name is skipped
    LoadKubunParts(L"K3", k3);
    ASSERT_EQ(k3.GetCount(), 2);
    EXPECT_STREQ(static_cast<CSymParts*>(k3.GetHead())->m_strName, L"新型リレー");
    EXPECT_EQ(static_cast<CSymParts*>(k3.GetHead())->m_nNo2, 22);
    EXPECT_EQ(static_cast<CSymParts*>(k3.GetTail())->m_nNo1, 0);
    // A code without a parts file is a success with no parts, unlike the record readers above,
    // which return 0.
    EXPECT_EQ(LoadKubunParts(L"K9", none), 1);
    EXPECT_TRUE(none.IsEmpty());
    // These lists are local, so TearDown does not free them.
    for (CObList* l : {&k2, &k3})
        while (!l->IsEmpty())
            delete l->RemoveHead();

    // The index: a code of exactly 20 characters, then one of two.
    std::string index(5, 'H');
    std::string rec1(54, '\0');
    std::memcpy(&rec1[0], "ABCDEFGHIJKLMNOPQRST", 20);
    rec1[20] = 'X';  // the field's last byte counts as its end
    std::memcpy(&rec1[21], "Long code", 9);
    std::string rec2(54, '\0');
    std::memcpy(&rec2[0], "K1", 2);
    std::memcpy(&rec2[21], "Relays", 6);
    Write("KUBUN.IDX", index + rec1 + rec2 + "tail");
    CObList kubun;
    ASSERT_EQ(ReadKubunIndex(kubun, TRUE), 1);
    ASSERT_EQ(kubun.GetCount(), 2);
    EXPECT_STREQ(static_cast<CSymPartsKubun*>(kubun.GetHead())->m_strCode, L"ABCDEFGHIJKLMNOPQRST");
    auto* relays = static_cast<CSymPartsKubun*>(kubun.GetTail());
    EXPECT_STREQ(relays->m_strName, L"Relays");
    EXPECT_EQ(relays->m_Members.GetCount(), 2);
    EXPECT_EQ(TheKubunPartCounters().parts, 2);
    // Counts the names of the loaded parts: 5 for Relay and 40 for the long one. The first index
    // entry has no parts file and adds nothing.
    EXPECT_EQ(TheKubunPartCounters().nameLength, 5 + 40);
    DeleteKubunList(kubun);
    EXPECT_TRUE(kubun.IsEmpty());

    fs::remove(m_root / "KUBUN.IDX");
    // Without an index file the call still succeeds and the list stays empty.
    EXPECT_EQ(ReadKubunIndex(kubun, FALSE), 1);
    EXPECT_TRUE(kubun.IsEmpty());
    KvSetAppShell(nullptr);
}

}  // namespace
