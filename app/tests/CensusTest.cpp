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
