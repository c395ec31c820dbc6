// The census of the up-call interfaces (scripts/census.py): every virtual
// method a lower layer calls up through is answered by a class of the
// programs' own code, not only by a test's fake, or its census row in
// docs/ARCHITECTURE.md says why the default is the program's answer.
#include "app/tests/ScriptRun.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

KvScriptRun RunCensus(const std::string& root, const std::vector<std::string>& onMerge)
{
    std::string command = "python3 '" KV_SOURCE_DIR "/scripts/census.py' '" + root + "'";
    if (!onMerge.empty()) {
        command += " --on-merge";
        for (const std::string& entry : onMerge)
            command += " '" + entry + "'";
    }
    return KvRunScript(command);
}

void WriteFile(const std::filesystem::path& path, const std::string& text)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << text;
}

// A small tree of its own: one host interface in a lower layer, the program's
// class over it, a test fake that answers everything, and the census table.
class CensusFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_root = std::filesystem::temp_directory_path() /
                 ("kv-census-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(m_root);
        WriteFile(m_root / "lower/PartHost.h",
                  "class CPartHost {\n"
                  "public:\n"
                  "    virtual ~CPartHost() = default;\n"
                  "    virtual int Count() { return 0; }\n"
                  "    virtual void Refresh(int page) {}\n"
                  "    virtual bool Ask(const char* text,\n"
                  "                     int flags);\n"
                  "    virtual int Must() = 0;\n"
                  "};\n");
        WriteFile(m_root / "lower/tests/FakeHost.cpp",
                  "class CFake : public CPartHost {\n"
                  "    int Count() override { return 3; }\n"
                  "    void Refresh(int) override {}\n"
                  "    bool Ask(const char*, int) override { return true; }\n"
                  "    int Must() override { return 1; }\n"
                  "};\n");
        Architecture("");
    }
    void TearDown() override { std::filesystem::remove_all(m_root); }

    void Program(const std::string& members)
    {
        WriteFile(m_root / "app/ProgramHost.h",
                  "class CProgramHost : public CPartHost {\n"
                  "public:\n"
                  "    int Must() override { return 2; }\n" +
                      members + "};\n");
    }
    void Architecture(const std::string& rows)
    {
        WriteFile(m_root / "docs/ARCHITECTURE.md", "# A\n\n## Up-call census\n\n"
                                                   "| interface | methods | why the default is the program's answer |\n"
                                                   "|---|---|---|\n" +
                                                       rows + "\n## Next\n");
    }

    std::filesystem::path m_root;
};

} // namespace

// The census of this tree: nothing unanswered without its reason.
TEST(Census, EveryUpCallIsAnsweredOrHasItsReason)
{
    const KvScriptRun result = RunCensus(KV_SOURCE_DIR, {});
    EXPECT_EQ(0, result.status) << result.output;
}

// What a test's fake answers, or a pass-on to the next host, does not count;
// a method added to the interface fails until answered or given its row.
TEST_F(CensusFixture, FakesAndPassOnsDoNotAnswer)
{
    Program("    int Count() override { return CPartHost::Count(); }\n"
            "    void Refresh(int page) override { m_pNext->Refresh(page); }\n"
            "    CPartHost* m_pNext = nullptr;\n");
    KvScriptRun result = RunCensus(m_root.string(), {});
    EXPECT_NE(0, result.status);
    EXPECT_NE(std::string::npos, result.output.find("`CPartHost::Count` has only its default")) << result.output;
    EXPECT_NE(std::string::npos, result.output.find("`CPartHost::Refresh` has only its default")) << result.output;
    EXPECT_NE(std::string::npos, result.output.find("`CPartHost::Ask` has only its default")) << result.output;
    EXPECT_EQ(std::string::npos, result.output.find("CPartHost::Must")) << result.output;
}

TEST_F(CensusFixture, AnAnswerOrAReasonEachAndNoStaleRow)
{
    // A real answer (a worker object of the same method name is an answer),
    // an answer without the keyword, and a reason for the third.
    Program("    int Count() override { return m_rows.Count(); }\n"
            "    void Refresh(int page);\n"
            "    Rows m_rows;\n");
    Architecture("| `CPartHost` | `Ask` | nothing in this program asks twice |\n");
    KvScriptRun result = RunCensus(m_root.string(), {});
    EXPECT_EQ(std::string::npos, result.output.find("has only its default")) << result.output;

    // A row for a method that is answered, a row without reason and an entry
    // on the waiting list that is answered already all fail.
    Architecture("| `CPartHost` | `Ask`, `Count` | nothing in this program asks twice |\n"
                 "| `CPartHost` | `Refresh` | |\n");
    result = RunCensus(m_root.string(), {"CPartHost::Count", "CPartHost::Gone"});
    EXPECT_NE(0, result.status);
    EXPECT_NE(std::string::npos, result.output.find("`CPartHost::Count` is answered by CProgramHost")) << result.output;
    EXPECT_NE(std::string::npos, result.output.find("gives no reason")) << result.output;
    EXPECT_NE(std::string::npos, result.output.find("take it off the answered-on-merge list")) << result.output;
    EXPECT_NE(std::string::npos, result.output.find("`CPartHost::Gone` names no defaulted method")) << result.output;
}

// The census of the functions no product code calls (scripts/callers.py):
// each is called by product code, or its row in docs/ARCHITECTURE.md says why.
namespace {

KvScriptRun RunCallers(const std::string& root, bool listing)
{
    return KvRunScript("python3 '" KV_SOURCE_DIR "/scripts/callers.py' '" + root + "'" + (listing ? " --list" : ""));
}

class CallerCensusFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_root = std::filesystem::temp_directory_path() /
                 ("kv-callers-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(m_root);
        // The platform's map entry that names its handler itself.
        WriteFile(m_root / "platform/win/MsgMap.h", "#define ON_WM_PAINT() KV_ON_WM_vv(WM_PAINT, OnPaint)\n"
                                                    "class CWnd { public: virtual void OnDraw(int); };\n");
        WriteFile(m_root / "lower/Parts.h",
                  "class CParts : public CWnd {\n"
                  "public:\n"
                  "    CParts() {}\n"
                  "    int Count() const { return 1; }\n"              // called through a member call
                  "    int Fit(int a) const { return a; }\n"           // only the two-argument one is called
                  "    int Fit(int a, int b) const { return a + b; }\n"
                  "    void OnDraw(int) override {}\n"                  // the framework calls it
                  "    void OnPaint();\n"                              // its map entry is ON_WM_PAINT()
                  "    void OnNew();\n"                                // named in ON_COMMAND
                  "    static int Walk(int n) { return n ? Walk(n - 1) : 0; }\n"  // only itself
                  "    bool operator==(const CParts&) const { return true; }\n"
                  "};\n"
                  "namespace parts {\n"
                  "int Sum(int a, int b);\n"
                  "}\n");
        WriteFile(m_root / "lower/Parts.cpp",
                  "#include \"Parts.h\"\n"
                  "BEGIN_MESSAGE_MAP(CParts, CWnd)\n"
                  "ON_WM_PAINT()\n"
                  "ON_COMMAND(100, OnNew)\n"
                  "END_MESSAGE_MAP()\n"
                  "namespace {\n"
                  "int Twice(int x) { return 2 * x; }\n"
                  "}\n"
                  "void CParts::OnPaint() {}\n"
                  "void CParts::OnNew() {}\n"
                  "int parts::Sum(int a, int b) { return a + b; }\n"
                  "static int (*const kPick)(int) = Twice;\n"         // a function pointer is a use
                  "int Lonely() { return 0; }\n"                      // nothing calls it
                  "int Tested(const CParts& p) { return p.Count() + p.Fit(1, 2) + parts::Sum(1, 2); }\n");
        WriteFile(m_root / "app/Main.cpp", "#include \"lower/Parts.h\"\n"
                                           "int Run() { CParts p; return Tested(p); }\n"
                                           "int main() { return Run(); }\n");
        WriteFile(m_root / "lower/tests/PartsTest.cpp",
                  "int TestFit() { CParts p; return p.Fit(1) + CParts::Walk(2) + Tested(CParts()); }\n");
        Architecture("");
    }
    void TearDown() override { std::filesystem::remove_all(m_root); }

    void Architecture(const std::string& rows)
    {
        WriteFile(m_root / "docs/ARCHITECTURE.md", "# A\n\n## Caller census\n\n"
                                                   "| where | functions | why no product code calls them |\n"
                                                   "|---|---|---|\n" +
                                                       rows + "\n## Next\n");
    }

    std::filesystem::path m_root;
};

} // namespace

TEST(CallerCensus, EveryFunctionHasAProductCallerOrItsReason)
{
    const KvScriptRun result = RunCallers(KV_SOURCE_DIR, false);
    EXPECT_EQ(0, result.status) << result.output;
}

// Calls through members, qualified names, message maps and pointers count;
// an overload's argument count and recursion are told apart; a test's call
// or the language's own calls do not make a product caller.
TEST_F(CallerCensusFixture, FindsWhatOnlyTestsOrNothingCalls)
{
    const KvScriptRun result = RunCallers(m_root.string(), true);
    EXPECT_NE(0, result.status);
    const struct {
        const char* text;
        bool found;
    } cases[] = {
        {"`CParts::Fit` has no product caller (only tests call it)", true},
        {"`CParts::Walk` has no product caller (only tests call it)", true},
        {"`Lonely` has no product caller (nothing calls it)", true},
        {"`CParts::Count`", false},
        {"`Sum`", false},
        {"`Twice`", false},
        {"`Tested`", false},
        {"`CParts::OnPaint`", false},
        {"`CParts::OnNew`", false},
        {"`CParts::OnDraw`", false},
        {"`CParts::CParts`", false},
        {"`main`", false},
        {"`TestFit`", false},
        {"`CParts::operator", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.found, result.output.find(c.text) != std::string::npos) << c.text << "\n" << result.output;
    EXPECT_NE(std::string::npos, result.output.find("found: 3 (2 called only by tests, 1 by nothing)")) << result.output;
}

// A row answers for its function; a row for a function that has a product
// caller now, or that is gone, fails, as does a row without reason.
TEST_F(CallerCensusFixture, RowsAnswerAndStaleRowsFail)
{
    Architecture("| `CParts` | `Fit`, `Walk` | offered to the tests' own checks |\n"
                 "| `lower/Parts.cpp` | `Lonely` | to wire: the page command |\n");
    KvScriptRun result = RunCallers(m_root.string(), false);
    EXPECT_EQ(0, result.status) << result.output;

    Architecture("| `CParts` | `Fit`, `Walk`, `Count`, `Gone` | offered to the tests' own checks |\n"
                 "| `lower/Parts.cpp` | `Lonely` | |\n");
    result = RunCallers(m_root.string(), false);
    EXPECT_NE(0, result.status);
    EXPECT_NE(std::string::npos, result.output.find("`CParts` `Count` has a product caller now")) << result.output;
    EXPECT_NE(std::string::npos, result.output.find("`CParts` `Gone`, which the program no longer defines"))
        << result.output;
    EXPECT_NE(std::string::npos, result.output.find("needs where, functions and reason")) << result.output;
}
