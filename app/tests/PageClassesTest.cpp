// Page classifications: reading and writing pgclass.set.
#include "app/PageClasses.h"
#include "app/tests/AppTestSupport.h"
#include "platform/core/CodePage.h"

#include <fstream>
#include <iterator>

// Both tests drive CPageClassTable through files in a scratch folder and look at the slots it then
// holds. The first loads a hand-made text mixing good and malformed lines, checks which slots were
// filled, then saves and reloads the table. The second starts from a missing file and changes slot
// 3 in place to find which texts make Save fail.
TEST(PageClasses, ReadsThreeFieldLinesInRangeLaterLinesWin)
{
    KvScratchFolder dir;
    // The number is read from its leading digits, so "12x" fills slot 12 and "junk" slot 0. Lines
    // with two or four fields are dropped, as are the numbers 300 and -1.
    const std::string text = "7\tPump\tP\r\n"
                             "300\tToo far\tX\r\n"
                             "8\tTwo fields\r\n"
                             "9\tA\tB\tC\r\n"
                             "-1\tNegative\tN\r\n"
                             "12x\tLeading\tL\r\n"
                             "junk\tZero\tZ\r\n"
                             "7\tMotor\tM\r\n" +
                             WideToCp932(L"20\t制御盤\t盤") + "\n";
    KvWriteTestBytes(dir.Native("pgclass.set"), text);
    CPageClassTable table;
    table.Load(dir.File("pgclass.set"));
    ASSERT_NE(table.Get(7), nullptr);
    EXPECT_EQ(std::wstring(table.Get(7)->m_strName.GetString()), L"Motor");
    EXPECT_EQ(std::wstring(table.Get(7)->m_strSign.GetString()), L"M");
    EXPECT_EQ(std::wstring(table.Get(12)->m_strName.GetString()), L"Leading");
    EXPECT_EQ(std::wstring(table.Get(0)->m_strName.GetString()), L"Zero");
    EXPECT_EQ(std::wstring(table.Get(20)->m_strName.GetString()), L"制御盤");
    EXPECT_EQ(std::wstring(table.Get(20)->m_strSign.GetString()), L"盤");
    // Slots 8 and 9 had only malformed lines and 255 had none, yet each exists with an empty name;
    // Get gives null only outside 0 to 255.
    for (int n : {8, 9, 255}) {
        ASSERT_NE(table.Get(n), nullptr) << n;
        EXPECT_TRUE(table.Get(n)->m_strName.IsEmpty()) << n;
    }
    EXPECT_EQ(table.Get(256), nullptr);
    EXPECT_EQ(table.Get(-1), nullptr);

    // Saving writes all 256 lines; reading them gives the same table.
    ASSERT_TRUE(table.Save(dir.File("out.set")));
    std::ifstream in(dir.Native("out.set"), std::ios::binary);
    const std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    size_t lines = 0;
    // Stepping by 2 moves past the CR LF just found; without it the same pair would match forever.
    for (size_t at = 0; (at = written.find("\r\n", at)) != std::string::npos; at += 2)
        ++lines;
    EXPECT_EQ(lines, 256u);
    EXPECT_EQ(written.substr(0, 6), "0\tZero");
    // An empty slot is still written with both tabs, so its line keeps the three fields that Load
    // requires.
    EXPECT_NE(written.find("7\tMotor\tM\r\n8\t\t\r\n"), std::string::npos);
    CPageClassTable again;
    again.Load(dir.File("out.set"));
    EXPECT_EQ(std::wstring(again.Get(20)->m_strName.GetString()), L"制御盤");
}

TEST(PageClasses, MissingFileGivesEmptySlotsAndUnstorableTextsAreRefused)
{
    KvScratchFolder dir;
    CPageClassTable table;
    table.Load(dir.File("none.set"));
    for (int n = 0; n < CPageClassTable::kCount; ++n)
        ASSERT_NE(table.Get(n), nullptr) << n;

    ASSERT_TRUE(table.Save(dir.File("pgclass.set")));
    // Tab, LF and CR would split a line or its fields, and "Ünï" has no CP932 form; an empty text
    // is allowed.
    const struct {
        const wchar_t* name;
        bool storable;
    } texts[] = {{L"Pump", true}, {L"A\tB", false}, {L"A\nB", false}, {L"A\rB", false}, {L"Ünï", false},
                 {L"制御", true}, {L"", true}};
    for (const auto& t : texts) {
        EXPECT_EQ(CPageClassTable::IsStorableText(t.name), t.storable) << t.name;
        table.Slots()[3]->m_strName = t.name;
        EXPECT_EQ(table.Save(dir.File("pgclass.set")), t.storable) << t.name;
    }
    // A refused save leaves the last good file whole.
    table.Slots()[3]->m_strName = L"Keep";
    ASSERT_TRUE(table.Save(dir.File("pgclass.set")));
    // The sign is checked as well as the name: here only the sign is bad.
    table.Slots()[3]->m_strSign = L"A\tB";
    EXPECT_FALSE(table.Save(dir.File("pgclass.set")));
    CPageClassTable again;
    again.Load(dir.File("pgclass.set"));
    EXPECT_EQ(std::wstring(again.Get(3)->m_strName.GetString()), L"Keep");
    EXPECT_FALSE(table.Save(dir.File("no such folder/pgclass.set")));
}
