// The documents name only what exists (scripts/docnames.py): a README or a
// docs/ page that sends a reader to a moved file or a renamed class fails here.
#include "app/tests/ScriptRun.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

namespace {

KvScriptRun RunDocNames(const std::string& root)
{
    return KvRunScript("python3 '" KV_SOURCE_DIR "/scripts/docnames.py' '" + root + "'");
}

void WriteDocFile(const std::filesystem::path& path, const std::string& text)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << text;
}

} // namespace

TEST(DocNames, EveryNamedPathAndClassOfTheTreeExists)
{
    const KvScriptRun run = RunDocNames(KV_SOURCE_DIR);
    EXPECT_EQ(run.status, 0) << run.output;
}

// A small tree of its own: one true and one false name of each kind.
TEST(DocNames, ReportsMissingPathsAndClassesOnly)
{
    const std::filesystem::path root = std::filesystem::temp_directory_path() /
        ("kv-docnames-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
         std::to_string(static_cast<long>(getpid())));
    std::filesystem::remove_all(root);
    WriteDocFile(root / "lib/Widget.h", "class CWidget { void Draw(); };\n");
    WriteDocFile(root / "lib/README.md",
                 "The widget (`CWidget`, `CWidget::Draw`) is in `lib/Widget.h` and Widget.h.\n"
                 "Gone: `lib/Gadget.h`, `CGadget`, `CWidget::Paint`, lib/Old.cpp.\n"
                 "Written by the program, not in the tree: `PLOT.INI`, `<folder>/x.txt`.\n"
                 "```\nlib/InAnExample.cpp `CInAnExample`\n```\n");

    const KvScriptRun run = RunDocNames(root.string());
    std::filesystem::remove_all(root);

    EXPECT_EQ(run.status, 1) << run.output;
    for (const char* gone : {"lib/Gadget.h", "CGadget", "Paint", "lib/Old.cpp"})
        EXPECT_NE(run.output.find(gone), std::string::npos) << gone << "\n" << run.output;
    for (const char* kept : {"CWidget`", "Draw", "Widget.h`", "PLOT.INI", "x.txt", "InAnExample"})
        EXPECT_EQ(run.output.find(kept), std::string::npos) << kept << "\n" << run.output;
}
