// Splitting the command line into tokens, and what start-up opens from it.
#include "app/FrameFileKind.h"
#include "app/tests/AppTestSupport.h"

namespace {

// The tokens a line must give, in order. An empty line still gives one token, the empty one, so
// the expected list is never empty here.
struct TokenCase {
    const wchar_t* line;
    std::vector<std::wstring> tokens;
};

class CommandLineTokens : public ::testing::TestWithParam<TokenCase> {};

TEST_P(CommandLineTokens, SplitAsTheRulesSay)
{
    const TokenCase& c = GetParam();
    std::vector<std::wstring> got;
    // Each token becomes a std::wstring so that the whole vectors can be compared at once: a
    // missing, extra or reordered token fails as much as a wrong one.
    for (const CString& t : CLentraxApp::SplitCommandLine(c.line))
        got.emplace_back(t.GetString());
    EXPECT_EQ(got, c.tokens);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLineTokens,
    ::testing::Values(
        TokenCase{L"", {L""}},
        TokenCase{L"a.pdn", {L"a.pdn"}},
        TokenCase{L"  a.pdn   b.pdn", {L"a.pdn", L"b.pdn"}},
        TokenCase{L"\"/home/u/my plans/a.pdn\" b.zmw", {L"/home/u/my plans/a.pdn", L"b.zmw"}},
        // Text before the opening quote stays; every quote character goes.
        TokenCase{L"pre\"a b\"post next", {L"prea bpost", L"next"}},
        TokenCase{L"a \"b c\"", {L"a", L"b c"}},
        TokenCase{L"a\" b\"", {L"a b"}},
        // A blank first, or no closing quote: the token runs to the blank.
        TokenCase{L"a b\"c d\"", {L"a", L"bc d"}},
        TokenCase{L"\"open b", {L"\"open", L"b"}},
        // A line ending with a blank ends with an empty token.
        TokenCase{L"a.pdn ", {L"a.pdn", L""}}));

TEST(CommandLine, LongTokensAndLinesPassWhole)
{
    // Both paths are longer than 300 characters and the line has 639, so a fixed buffer of a
    // common path length would cut them. The first path also holds a blank, which only its quotes
    // keep together.
    const std::wstring folder = L"/data/" + std::wstring(300, L'x');
    const std::wstring first = folder + L"/one drawing.pdn";
    const std::wstring second = folder + L"/two.pdn";
    const std::wstring line = L"\"" + first + L"\" " + second;
    ASSERT_GT(line.size(), 600u);
    const std::vector<CString> tokens = CLentraxApp::SplitCommandLine(line.c_str());
    ASSERT_EQ(tokens.size(), 2u);
    EXPECT_EQ(std::wstring(tokens[0].GetString()), first);
    EXPECT_EQ(std::wstring(tokens[1].GetString()), second);
}

TEST(CommandLine, PlanOpensPdnTokensAtPageOneThenTheLastToken)
{
    // The extension is matched without case and the order of the line is kept. b.ZMW is neither a
    // PDN token nor the last one, so it shows up in neither field; e.fmt is the last token and is
    // kept whatever its kind.
    const KvCommandLinePlan plan = CLentraxApp::PlanCommandLine(L"a.pdn b.ZMW \"c d.PDN\" e.fmt");
    ASSERT_EQ(plan.drawingsAtPageOne.size(), 2u);
    EXPECT_EQ(plan.drawingsAtPageOne[0], L"a.pdn");
    EXPECT_EQ(plan.drawingsAtPageOne[1], L"c d.PDN");
    EXPECT_EQ(plan.lastToken, L"e.fmt");
}

TEST(FileKinds, ByTheLastExtensionWithoutCase)
{
    // Only an extension of the file name itself counts: in plans.pdn/readme the dot belongs to the
    // folder, and a.pdn.bak goes by .bak, so both get 25, the same as a name without extension.
    const struct {
        const wchar_t* path;
        int kind;
    } cases[] = {{L"a.pdn", 1}, {L"A.PDN", 1}, {L"x.mpw", 0}, {L"x.PRJ", 0}, {L"f.ftl", 4}, {L"f.fmt", 7},
                 {L"f.ftw", 19}, {L"d.zmw", 12}, {L"d.pdg", 24}, {L"plans.pdn/readme", 25}, {L"noext", 25},
                 {L"a.pdn.bak", 25}};
    for (const auto& c : cases)
        EXPECT_EQ(GetFileKind(c.path), c.kind) << CStringA(c.path).GetString();
}

}  // namespace
