/*
 * Checks how a batch print command line is cut into tokens and how those tokens fill the run's
 * settings. Each line goes through SplitBatchCommandLine; the first two tests compare the pieces
 * as wide strings, the last hands them to KvBatchRunTokens::Apply and reads the fields.
 */
#include "batchprint/BatchCommandLine.h"

#include <gtest/gtest.h>

namespace {

// Copies the CString tokens into std::wstring so that whole vectors compare with one ==.
std::vector<std::wstring> Tokens(const wchar_t* line)
{
    std::vector<std::wstring> out;
    for (const CString& t : SplitBatchCommandLine(line))
        out.emplace_back(t.GetString());
    return out;
}

TEST(BatchCommandLine, CutsTokensAsThePrinterAlwaysHas)
{
    // A trailing blank opens one more, empty token, while leading and repeated blanks add none.
    struct Case {
        const wchar_t* line;
        std::vector<std::wstring> tokens;
    } cases[] = {
        {L"", {L""}},
        {L"a b", {L"a", L"b"}},
        {L"a ", {L"a", L""}},
        {L"   a   b", {L"a", L"b"}},
        // a quoted path with blanks is one token without its quotes
        {L"\"C:\\My Drawings\\a.TMP\" 1", {L"C:\\My Drawings\\a.TMP", L"1"}},
        // quotes after the first character of an unquoted token stay
        {L"ab\"c d\" e", {L"abc d", L"e"}},
        {L"a\"b c", {L"a\"b", L"c"}},
        // an unmatched quote is kept and the token ends at the blank
        {L"\"abc def", {L"\"abc", L"def"}},
        {L"\"\" \"\" x", {L"", L"", L"x"}},
        {L"\"a\"b\" c", {L"ab", L"c"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Tokens(c.line), c.tokens) << CString(c.line).GetString();
}

TEST(BatchCommandLine, TokenIsCutAt257Characters)
{
    // The 43 characters beyond the limit are dropped and do not start a token of their own, so "2"
    // is still the second.
    const std::wstring longer(300, L'x');
    const auto tokens = Tokens((longer + L" 2").c_str());
    ASSERT_EQ(tokens.size(), 2u);
    EXPECT_EQ(tokens[0].size(), 257u);
    EXPECT_EQ(tokens[1], L"2");
}

TEST(BatchCommandLine, FormatPrintLeavesTheLaterTokensAtTheirDefaults)
{
    KvBatchRunTokens run;
    run.Apply(SplitBatchCommandLine(
        L"\"S\" \"F\" \"/d/a b.FTL\" \"1\" 0.500000 10 -20 30 40x 1 3 2 0 1.500000 -2.250000 2"));
    EXPECT_EQ(run.tokenCount, 16);
    EXPECT_EQ(run.symbolFolder, CString(L"S"));
    EXPECT_EQ(run.drawingPath, CString(L"/d/a b.FTL"));
    EXPECT_DOUBLE_EQ(run.printScale, 0.5);
    EXPECT_EQ(run.horizontalOffset, CPoint(10, -20));
    EXPECT_EQ(run.verticalOffset, CPoint(30, 40));  // leading digits
    EXPECT_EQ(run.singlePage, 2);
    EXPECT_DOUBLE_EQ(run.areaOffset.y, -2.25);
    EXPECT_EQ(run.coilCommentMode, 2);
    EXPECT_EQ(run.optionAreas, 0);
    EXPECT_EQ(run.pageTypeMask, -1);
    EXPECT_EQ(run.coverSheets, 0);
    EXPECT_EQ(run.cpuPrefix, 1);
    EXPECT_EQ(run.truePaperSize, 0);
    EXPECT_EQ(run.totalPageCount, 0);

    KvBatchRunTokens full;
    // Nine tokens more than the line above, enough to reach totalPageCount, which stayed 0 there.
    std::vector<CString> tokens(25, CString(L"7"));
    full.Apply(tokens);
    EXPECT_EQ(full.totalPageCount, 7);
    EXPECT_EQ(full.tokenCount, 25);
}

} // namespace
