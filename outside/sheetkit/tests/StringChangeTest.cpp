/*
 * Runs CStringChange against real drawing files in a scratch folder. ChangeDrawing writes three
 * pages and a program folder; a test puts the tab-separated settings file there, calls Run, then
 * checks the page flags, the message box and the file on disk. The last two tests need no drawing:
 * they call ReadPairs and ReplaceText directly to pin down file encodings and the order of
 * replacement.
 */
#include "outside/sheetkit/StringChange.h"

#include "SheetFixture.h"
#include "outside/entcore/Arrow.h"
#include "outside/entcore/Symbol.h"
#include "outside/streamer/DLL_Rawfile.h"
#include "platform/testing/ScriptedUser.h"

#include <gtest/gtest.h>

#include <fstream>
#include "platform/core/CodePage.h"

using namespace sheet_fixture;

namespace {

// Binary mode keeps the bytes as given: line ends, byte-order marks and zero bytes all matter to
// the settings reader.
void WriteBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

std::string Native(const CString& path)
{
    return WideToUtf8(path.GetString());
}

// Holds five entities, three of which must change: the text MOTOR A, the symbol's *GC value and
// the arrow's text. PUMP does not match, and MOTOR old matches but is marked original.
void PageWithMotor(CObList& page, CPageInfo&)
{
    AddText(page, L"MOTOR A", 100, 100);
    AddText(page, L"PUMP", 100, 200);
    CSymbol* s = linetag_fixture::Symbol(page, 1, 1000, 1000, {{L"*AS", L"K1"}, {L"*GC", L"MOTOR B"}});
    s->AttTextPuttingTogether();
    auto* arrow = new CArrow;
    arrow->m_bComment = 1;
    arrow->m_nCommentKind = 1;
    arrow->m_Text.SetText(L"to MOTOR");
    page.AddTail(arrow);
    // The original-drawing copy stays the baseline.
    AddText(page, L"MOTOR old", 100, 300)->m_bOriginal = 1;
}

void PageWithoutMotor(CObList& page, CPageInfo&) { AddText(page, L"PUMP", 100, 100); }

// Members are destroyed in reverse order, so scratch, declared first, outlives the file opened
// inside its folder.
struct ChangeDrawing {
    Scratch scratch;
    CFile file;
    CString path;
    std::string program;
    CScriptedUser user;
    ChangeDrawing()
    {
        // The page without a match sits between the two with one, so a page flag that is off by
        // one shows up.
        path = WriteSheetDrawing(scratch, "S.PDN", file, FillPage(PageWithMotor), FillPage(PageWithoutMotor),
                                 FillPage(PageWithMotor));
        program = scratch.path + "/program";
        std::filesystem::create_directory(program);
    }
    // The 3 is the number of pages written above. changed is indexed by page number, so it needs
    // four bytes; slot 0 stays unused.
    int Run(BYTE* changed)
    {
        CStringChange change;
        return change.StringReplace(&file, path, CString(program.c_str()), 3, changed, 0);
    }
};

}  // namespace

TEST(StringChange, ChangesOnlyTheIntendedTextsAndMarksTheirPages)
{
    ChangeDrawing d;
    // Only the middle line is a pair. The comment line and the line without a tab must be passed
    // over without stopping the read.
    WriteBytes(d.program + "/StringChange.txt", "; motors become drives\r\nMOTOR\tDRIVE\r\nno tab here\r\n");
    BYTE changed[4] = {};
    EXPECT_EQ(d.Run(changed), 1);
    EXPECT_EQ(std::vector<int>(changed, changed + 4), (std::vector<int>{0, 1, 0, 1}));
    // Three texts on each of pages 1 and 3 make 6.
    EXPECT_EQ(d.user.LastMessageBoxText(), L"6 character strings were changed on 2 pages.");
    d.file.Close();

    // The file reads back whole, with the changes and nothing else.
    for (short page : {1, 3}) {
        SCOPED_TRACE(page);
        CObList list;
        CPageInfo info;
        ASSERT_TRUE(ReadPage(d.path, page, list, info));
        const auto texts = TextsOf(list);
        EXPECT_TRUE(Holds(texts, L"DRIVE A"));
        EXPECT_TRUE(Holds(texts, L"PUMP"));
        EXPECT_TRUE(Holds(texts, L"MOTOR old"));
        // Three texts, one symbol and one arrow: the count catches an entity lost or written
        // twice.
        EXPECT_EQ(list.GetCount(), 5);
        for (POSITION pos = list.GetHeadPosition(); pos;) {
            auto* e = static_cast<CEntity*>(list.GetNext(pos));
            if (auto* s = dynamic_cast<CSymbol*>(e)) {
                CString value;
                EXPECT_TRUE(s->HaveAttribute(L"*GC", value));
                EXPECT_EQ(value, L"DRIVE B");
                EXPECT_TRUE(s->HaveAttribute(L"*AS", value));
                EXPECT_EQ(value, L"K1");
                // The packed copy says the same.
                EXPECT_NE(std::wstring(s->m_pAttBuffer, s->m_nAttBufferLen).find(L"DRIVE B"), std::wstring::npos);
            } else if (auto* a = dynamic_cast<CArrow*>(e)) {
                EXPECT_EQ(a->m_Text.m_Text, L"to DRIVE");
            }
        }
        DeleteAll(list);
    }
    CObList list;
    CPageInfo info;
    ASSERT_TRUE(ReadPage(d.path, 2, list, info));
    EXPECT_EQ(TextsOf(list), (std::vector<std::wstring>{L"PUMP"}));
    DeleteAll(list);
    CDLL_Rawfile header;
    ASSERT_TRUE(header.ZumenHeaderRead(d.path));
    // Rewriting pages must not add to or drop from the page count in the header.
    EXPECT_EQ(header.m_ZbnHeader.pageCount, 3);
}

TEST(StringChange, NothingToChangeLeavesTheFileAlone)
{
    struct Case {
        const char* name;
        const char* settings;   // null: no settings file
        const wchar_t* message;
    } cases[] = {
        {"no settings file", nullptr, L"No character strings to change are set."},
        {"only comments", "; nothing\r\n", L"No character strings to change are set."},
        {"not found", "VALVE\tGATE\r\n", L"No character string to change was found."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new drawing and program folder for each case, so no settings file is left over from
        // the case before.
        ChangeDrawing d;
        if (c.settings)
            WriteBytes(d.program + "/StringChange.txt", c.settings);
        // The whole file is kept as bytes, so even a rewrite with equal content but a different
        // layout would fail the comparison below.
        const std::string before = [&] {
            std::ifstream in(Native(d.path), std::ios::binary);
            return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        }();
        BYTE changed[4] = {};
        EXPECT_EQ(d.Run(changed), 0);
        EXPECT_EQ(std::vector<int>(changed, changed + 4), (std::vector<int>{0, 0, 0, 0}));
        // Only the start of the message is compared; the box may say more after it.
        EXPECT_EQ(d.user.LastMessageBoxText().Left(static_cast<int>(wcslen(c.message))), c.message);
        std::ifstream in(Native(d.path), std::ios::binary);
        EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()), before);
    }
}

TEST(StringChange, SettingsFileEncodings)
{
    Scratch scratch;
    struct Case {
        const char* name;
        // The UTF-16 case passes its length because the bytes contain zeros, where a plain literal
        // would end. It is 2 bytes of mark plus ten units of 2 bytes, 22 in all.
        std::string bytes;
    } cases[] = {
        {"shift-jis", "\x83\x82\x81\x5B\x83\x5E\t\x83\x82\x81\x5B\x83\x5E\x82\x50\n"},   // モータ -> モータ１
        {"utf-8", "\xEF\xBB\xBF\xE3\x83\xA2\xE3\x83\xBC\xE3\x82\xBF\t\xE3\x83\xA2\xE3\x83\xBC\xE3\x82\xBF\xEF\xBC\x91"},
        {"utf-16", std::string("\xFF\xFE\xE2\x30\xFC\x30\xBF\x30\x09\x00\xE2\x30\xFC\x30\xBF\x30\x11\xFF\x0D\x00\x0A\x00",
                               22)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteBytes(scratch.path + "/pairs.txt", c.bytes);
        std::vector<CStringChange::Pair> pairs;
        ASSERT_TRUE(CStringChange::ReadPairs(scratch.File("pairs.txt"), pairs));
        // One pair each time, although the lines end in LF, in nothing at all and in CR LF.
        ASSERT_EQ(pairs.size(), 1u);
        EXPECT_EQ(pairs[0].first, L"\x30E2\x30FC\x30BF");
        EXPECT_EQ(pairs[0].second, L"\x30E2\x30FC\x30BF\xFF11");
    }
    std::vector<CStringChange::Pair> pairs;
    EXPECT_FALSE(CStringChange::ReadPairs(scratch.File("missing.txt"), pairs));
}

TEST(StringChange, PairsApplyInOrderToEveryOccurrence)
{
    CStringChange change;
    // Each pair works on the result of the one before: AAB xx becomes BBB xx, then CCC xx, and the
    // empty replacement deletes both x, which leaves the trailing space.
    change.m_Pairs = {{L"A", L"B"}, {L"B", L"C"}, {L"x", L""}};
    CString text = L"AAB xx";
    EXPECT_TRUE(change.ReplaceText(text));
    EXPECT_EQ(text, L"CCC ");
    CString other = L"abc";   // case-sensitive
    EXPECT_FALSE(change.ReplaceText(other));
    EXPECT_EQ(other, L"abc");
}
