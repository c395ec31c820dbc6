// A program's global objects (the application object with its templates,
// and what their destructors release) end after every function's static
// and after the main thread's own objects: the platform's registries must
// still answer them then. The test runs itself again as a child whose
// global object releases a template, a menu, a subclassed window, a memory
// device and a bitmap drawn into last, and requires a clean end.
#include "platform/afx/tests/Sketch.h"
#include "platform/core/CodePage.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Gdi.h"
#include "platform/win/Accel.h"
#include "platform/win/SubclassWnd.h"
#include "platform/win/WinApi.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

constexpr char kChildMark[] = "KV_EXIT_ORDER_CHILD";

class CLateHook : public CSubclassWnd {};

// Made before main, so it ends after every static made on first use.
struct LateRelease {
    CMultiDocTemplate* docTemplate = nullptr;
    HMENU menu = nullptr;
    HACCEL accel = nullptr;
    HWND window = nullptr;
    CLateHook* hook = nullptr;
    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    std::string converted;

    ~LateRelease()
    {
        delete docTemplate;
        ::DestroyMenu(menu);
        ::DestroyAcceleratorTable(accel);
        delete hook;
        ::DestroyWindow(window);
        ::DeleteDC(dc);
        ::DeleteObject(bitmap);
        // A text converted on the way out (a setting written at exit).
        if (!converted.empty() && WideToCp932(L"制御盤") != converted)
            std::_Exit(3);
    }
};
LateRelease g_late;

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The child's part: hands everything to the global object and ends.
void HandToTheLateGlobal()
{
    g_late.docTemplate = new CMultiDocTemplate(IDR_SKETCHMENU, RUNTIME_CLASS(CSketchDoc), RUNTIME_CLASS(CSketchFrame),
                                               RUNTIME_CLASS(CSketchView));
    g_late.menu = ::CreatePopupMenu();
    ::AppendMenu(g_late.menu, MF_STRING, ID_ONLY_APP, L"Late");
    const ACCEL keys[] = {{FVIRTKEY | FCONTROL, 'L', ID_ONLY_APP}};
    g_late.accel = ::CreateAcceleratorTable(keys, 1);
    g_late.window = ::CreateWindowEx(0, L"Static", L"", WS_OVERLAPPED, 0, 0, 50, 50, nullptr, nullptr, nullptr, nullptr);
    g_late.hook = new CLateHook;
    ASSERT_TRUE(g_late.hook->HookWindow(g_late.window));
    g_late.dc = ::CreateCompatibleDC(nullptr);
    g_late.bitmap = ::CreateCompatibleBitmap(g_late.dc, 16, 16);
    ::SelectObject(g_late.dc, g_late.bitmap);
    // The bitmap is the last thing drawn: the thread keeps its painter on it.
    ::SelectObject(g_late.dc, ::GetStockObject(BLACK_PEN));
    CDC::FromHandle(g_late.dc)->MoveTo(0, 0);
    CDC::FromHandle(g_late.dc)->LineTo(15, 15);
    g_late.converted = WideToCp932(L"制御盤");
    ASSERT_NE(g_late.docTemplate, nullptr);
    ASSERT_NE(g_late.accel, nullptr);
    ASSERT_NE(g_late.window, nullptr);
}

}  // namespace

TEST(ExitOrder, GlobalObjectsReleasedAtExitFindThePlatformStillThere)
{
    if (std::getenv(kChildMark) != nullptr) {
        HandToTheLateGlobal();
        return;
    }
    char self[4096];
    const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
    ASSERT_GT(n, 0);
    self[n] = 0;
    const std::string report = (std::filesystem::temp_directory_path() / "exit-order-child.txt").string();
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, report.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&files, 1, 2);
    std::string filter = "--gtest_filter=ExitOrder.*";
    char* argv[] = {self, filter.data(), nullptr};
    std::vector<std::string> env;
    // The child writes no report of its own over the run's.
    for (char** e = environ; *e != nullptr; ++e)
        if (std::string(*e).rfind("GTEST_", 0) != 0)
            env.emplace_back(*e);
    env.push_back(std::string(kChildMark) + "=1");
    std::vector<char*> envp;
    for (std::string& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    pid_t child = 0;
    ASSERT_EQ(posix_spawn(&child, self, &files, nullptr, argv, envp.data()), 0);
    posix_spawn_file_actions_destroy(&files);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    const std::string output = ReadAll(report);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status << "\n" << output;
    EXPECT_EQ(output.find("ERROR: "), std::string::npos) << output;
    EXPECT_EQ(output.find("runtime error"), std::string::npos) << output;
    EXPECT_NE(output.find("[  PASSED  ] 1 test"), std::string::npos) << output;
    std::filesystem::remove(report);
}
