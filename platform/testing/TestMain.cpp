// Main of every test executable: runs headless and points the program
// folder, the registry and the temporary folder at a fresh folder of its
// own, so that tests never read or write the user's own settings.
#include <gtest/gtest.h>

#include "platform/win/WinApi.h"

#include <QThreadPool>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

int main(int argc, char** argv)
{
    namespace fs = std::filesystem;
    setenv("QT_QPA_PLATFORM", "offscreen", 0);

    std::string tmpl = (fs::temp_directory_path() / "kvtest-XXXXXX").string();
    char* dir = mkdtemp(tmpl.data());
    if (dir == nullptr)
        return 2;
    const fs::path root(dir);
    fs::create_directories(root / "home");
    setenv("KORVANE_HOME", (root / "home").c_str(), 1);
    setenv("KORVANE_REGISTRY", (root / "registry").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
    // A temporary folder of the run's own: the machine's is shared with every
    // other program, and a folder that keeps changing defeats the look-ups
    // that remember a missing file (each then reads the whole folder again).
    // TMPDIR names it; TMP and TEMP, which would come first, are left to
    // the tests that set them.
    fs::create_directories(root / "tmp");
    setenv("TMPDIR", (root / "tmp").c_str(), 1);
    unsetenv("TMP");
    unsetenv("TEMP");

    // Windows need the toolkit's application; metrics are the same everywhere.
    KvUseFixedMetrics(TRUE);
    AfxWinInit();
    // Nobody sits at a test run, display or not; a test that drives real
    // windows says so itself.
    KvSetAttendance(KvAttendance::Unattended);

    ::testing::InitGoogleTest(&argc, argv);
    const int rc = RUN_ALL_TESTS();
    // Idle pooled threads left by the toolkit's image work would still be
    // running when the leak checker stops the world at exit, which it does
    // not always survive; end them first.
    QThreadPool::globalInstance()->waitForDone();

    std::error_code ec;
    fs::remove_all(root, ec);
    return rc;
}
