/*
 * Checks the splitters that turn delimited text into lists of fields, and the tests on whole text
 * files built around such lines. Most cases split a line into a fresh list and compare it item by
 * item through ExpectItems. The splitters differ in their treatment of quotes, empty text and
 * neighbouring separators, so each has its own expected lists. The file test writes small files
 * under the KORVANE_HOME folder and reads them back.
 */
#include "common/DelimitedText.h"

#include "platform/core/files/Path.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

namespace {

std::vector<CString> Items(const CStringList& list)
{
    std::vector<CString> out;
    // GetNext returns the item at pos and moves pos on; pos is null after the last item, which
    // ends the loop.
    for (POSITION pos = list.GetHeadPosition(); pos;)
        out.push_back(list.GetNext(pos));
    return out;
}

void ExpectItems(const CStringList& list, const std::vector<const wchar_t*>& expected, const char* what)
{
    const std::vector<CString> got = Items(list);
    // The sizes must agree before the loop indexes both vectors. A failed ASSERT leaves only this
    // helper, and the calling test goes on.
    ASSERT_EQ(got.size(), expected.size()) << what;
    for (size_t i = 0; i < got.size(); ++i)
        EXPECT_STREQ(got[i], expected[i]) << what << " #" << i;
}

TEST(DelimitedText, CsvQuotesGroupAndDoubledQuotesStay)
{
    // Inside quotes a doubled mark stands for one mark, so "a""b" reads as a"b. Outside them the
    // two marks open and close an empty quoted part, so a""b reads as ab. An empty line still has
    // one field, a comma at the end adds an empty one, and blanks are kept.
    const struct {
        const wchar_t* line;
        std::vector<const wchar_t*> fields;
    } cases[] = {
        {L"x,\"a,b\",y", {L"x", L"a,b", L"y"}},
        {L"\"a\"\"b\"", {L"a\"b"}},
        {L"\"\"", {L""}},
        {L"a\"\"b", {L"ab"}},
        {L"", {L""}},
        {L"a,b,", {L"a", L"b", L""}},
        {L" a , b ", {L" a ", L" b "}},
    };
    for (const auto& c : cases) {
        CStringList list;
        SplitCsvLine(c.line, list);
        ExpectItems(list, c.fields, CStringA(c.line).GetString());
    }
    // Only the inner marks are doubled; the surrounding quotes are left to the caller, as the next
    // test shows.
    EXPECT_STREQ(DoubleQuoteMarks(L"say \"hi\""), L"say \"\"hi\"\"");
}

TEST(DelimitedText, QuotedFieldsReadBackWhatTheWriterDoubles)
{
    CStringList list;
    EXPECT_EQ(SplitQuotedFields(L"\"a\",\"b\",\"c\"", list), 1);
    ExpectItems(list, {L"a", L"b", L"c"}, "plain");
    CStringList doubled;
    const CString value = L"12\" pipe";
    // The value is written as "12"" pipe" and must come back with its single mark, so doubling and
    // splitting undo each other.
    EXPECT_EQ(SplitQuotedFields(L"\"" + DoubleQuoteMarks(value) + L"\",\"x\"", doubled), 1);
    ExpectItems(doubled, {L"12\" pipe", L"x"}, "doubled");
    CStringList open;
    // The second field is never closed, which makes the call return 0.
    EXPECT_EQ(SplitQuotedFields(L"\"a\",\"b", open), 0);
    CStringList stop;
    EXPECT_EQ(SplitQuotedFields(L"\"a\" \"b\"", stop), 1);  // no comma after the first: the rest is not read
    ExpectItems(stop, {L"a"}, "stop");
}

TEST(DelimitedText, SplittersAtCharactersTabsAndBlanks)
{
    CStringList a, b, c, d, f;
    // Empty text returns 0 here, while the tab splitter further down counts it as one empty field.
    EXPECT_EQ(SplitTextByChar(L"", L',', a), 0);
    SplitTextByChar(L",x", L',', b);
    ExpectItems(b, {L"", L"x"}, ",x");
    SplitTextByChar(L"a,,b,", L',', c);
    ExpectItems(c, {L"a", L"", L"b", L""}, "a,,b,");
    SplitTextByString(L"one\r\ntwo\r\n", L"\r\n", d);
    ExpectItems(d, {L"one", L"two", L""}, "crlf");
    // The wide blank U+3000 separates like a plain one. Two blanks in a row are not merged, so an
    // empty item stands between blue and x.
    SplitAtBlanks(L"red\u3000blue  x", f);
    ExpectItems(f, {L"red", L"blue", L"", L"x"}, "blanks");
    CStringArray array;
    EXPECT_EQ(SplitTabFieldsToArray(L"a\tb\t", array), 3);
    CStringArray empty;
    EXPECT_EQ(SplitTabFieldsToArray(L"", empty), 1);  // one empty field
    CStringList tabs;
    EXPECT_EQ(SplitTabFieldsToList(L"\tname\t", tabs), 3);
    ExpectItems(tabs, {L"", L"name", L""}, "tabs");

    CString left = L"L", right = L"R";
    // Without a comma the call returns 0 and left keeps its old value, which is why it starts with
    // a text that can be recognized.
    EXPECT_EQ(SplitAtFirstComma(L"abc", left, right), 0);
    EXPECT_STREQ(left, L"L");
    // Only the first comma splits; later ones stay in the right part.
    EXPECT_EQ(SplitAtFirstComma(L"a,b,c", left, right), 1);
    EXPECT_STREQ(left, L"a");
    EXPECT_STREQ(right, L"b,c");
}

TEST(DelimitedText, TwoColumnFiles)
{
    // KORVANE_HOME must be set, since getenv gives null without it and a path can't be built from
    // null.
    const auto root = std::filesystem::path(std::getenv("KORVANE_HOME"));
    // Binary mode keeps the line ends as written. The stream is a temporary, so the file is closed
    // at the end of the statement, before the checks read it.
    std::ofstream(root / "dict.csv", std::ios::binary) << "a,b\r\nc\r\n\"d,e\",f\r\n";
    std::ofstream(root / "three.csv", std::ios::binary) << "a,b\r\nc,d,e\r\n";
    std::ofstream(root / "tabs.txt", std::ios::binary) << "a\tb,c,d\r\n";
    // A line with a single field passes, and the comma inside "d,e" doesn't count, but one line of
    // three fields fails the whole file. In tabs.txt the tab separates, so the commas after it
    // belong to the second column.
    EXPECT_EQ(IsTwoColumnTextFile(KvProgramPath((root / "dict.csv").string())), 1);
    EXPECT_EQ(IsTwoColumnTextFile(KvProgramPath((root / "three.csv").string())), 0);
    EXPECT_EQ(IsTwoColumnTextFile(KvProgramPath((root / "tabs.txt").string())), 1);
    EXPECT_EQ(IsTwoColumnTextFile(KvProgramPath((root / "none.txt").string())), 0);
    // The line end after the third line doesn't start a fourth. A missing file counts as 0 lines.
    EXPECT_EQ(CountTextFileLines(KvProgramPath((root / "dict.csv").string())), 3);
    EXPECT_EQ(CountTextFileLines(KvProgramPath((root / "none.txt").string())), 0);
}

}  // namespace
