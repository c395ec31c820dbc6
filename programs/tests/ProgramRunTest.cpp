// KorvaneG and KVPTR as their users start them: processes of their own on
// the test's X server, KorvaneG driven by X input (xdotool: keys into its
// menus and message boxes), KVPTR by its command line. Each must end by
// itself with the exit status its run owes, a crash at its end included,
// and without a sanitizer report on its standard error. The road tests run
// the program inside the test process and never see either.
#include "outside/entcore/Line.h"
#include "outside/entcore/MovePen.h"
#include "outside/streamer/DLL_Rawfile.h"
#include "outside/streamer/DrawingType.h"
#include "platform/core/files/File.h"
#include "platform/testing/ScratchFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A process started from an argument list (never through a shell), its
// output in files.
class KvProcess {
public:
    KvProcess(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnv,
              const std::string& outPath, const std::string& errPath)
    {
        std::vector<std::string> env;
        for (char** e = environ; *e != nullptr; ++e) {
            const std::string entry(*e);
            const std::string key = entry.substr(0, entry.find('='));
            bool replaced = false;
            for (const std::string& x : extraEnv)
                replaced = replaced || x.substr(0, x.find('=')) == key;
            if (!replaced)
                env.push_back(entry);
        }
        env.insert(env.end(), extraEnv.begin(), extraEnv.end());
        std::vector<char*> args, envp;
        for (const std::string& a : argv)
            args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        for (const std::string& e : env)
            envp.push_back(const_cast<char*>(e.c_str()));
        envp.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (posix_spawn(&m_pid, args[0], &actions, nullptr, args.data(), envp.data()) != 0)
            m_pid = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~KvProcess()
    {
        if (m_pid > 0 && m_status == kRunning) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
    }
    KvProcess(const KvProcess&) = delete;
    KvProcess& operator=(const KvProcess&) = delete;

    pid_t Pid() const { return m_pid; }
    bool Running()
    {
        Poll();
        return m_pid > 0 && m_status == kRunning;
    }
    // The exit code, 128 + the signal that ended it, or kRunning when it is
    // still running after the wait (it is then killed).
    int Wait(milliseconds timeout)
    {
        const auto until = Clock::now() + timeout;
        while (Running() && Clock::now() < until)
            std::this_thread::sleep_for(milliseconds(20));
        if (Running()) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
            return kRunning;
        }
        return m_status;
    }
    static constexpr int kRunning = -1;

private:
    void Poll()
    {
        if (m_pid <= 0 || m_status != kRunning)
            return;
        int status = 0;
        if (::waitpid(m_pid, &status, WNOHANG) == m_pid)
            m_status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    pid_t m_pid = -1;
    int m_status = kRunning;
};

// The end of a long text: what a failure message shows of standard error.
std::string Tail(const std::string& text, size_t n = 3000)
{
    return text.size() <= n ? text : "..." + text.substr(text.size() - n);
}

// What a sanitizer writes when it finds a fault, from its first line on.
std::string SanitizerReport(const std::string& stderrText)
{
    for (const char* mark : {"AddressSanitizer", "LeakSanitizer", "UndefinedBehaviorSanitizer", "runtime error:",
                             "SUMMARY: "}) {
        const size_t at = stderrText.find(mark);
        if (at == std::string::npos)
            continue;
        const size_t line = stderrText.rfind('\n', at);
        return stderrText.substr(line == std::string::npos ? 0 : line + 1, 2000);
    }
    return {};
}

// A one-page drawing: the border of A4 and one line, written with the file
// library.
void WriteDrawing(const std::string& path)
{
    CDLL_Rawfile maker;
    maker.m_nDrawingType = kDrawingTypeV70;
    ZbnHeaderED header;
    CDLL_Rawfile::ZbnHeaderInitV70(&header);
    ZbnSetText(header.tag, L"#V70");
    ASSERT_EQ(maker.ZbnDataCreate(CString(path.c_str()), &header), 1);
    CFile file;
    ASSERT_TRUE(file.Open(CString(path.c_str()), CFile::modeReadWrite | CFile::shareDenyNone));
    CEntityList list(10);
    const CDoublePoint border[] = {{100, 100}, {2000, 100}, {2000, 2870}, {100, 2870}, {100, 100}};
    list.AddTail(new CMovePen(border[0]));
    for (int i = 1; i < 5; ++i)
        list.AddTail(new CLine(border[i]));
    list.AddTail(new CMovePen(CDoublePoint(300, 300)));
    list.AddTail(new CLine(CDoublePoint(900, 300)));
    CDLL_Rawfile writer(&list);
    UINT none = 0;
    EXPECT_EQ(writer.OpenedZbnDataRead(file, &header, 0, none, nullptr), 1);
    CPageInfo record;
    record.m_strScale = L"1/1";
    EXPECT_EQ(writer.OpenedZbnDataWrite(file, &header, 1, &record, 1), 1);
    file.Close();
    while (!list.IsEmpty())
        delete list.RemoveHead();
}

// The longest head of the drawing whose page 1 no longer reads: the header
// is whole, page 1 is cut inside its data.
size_t LongestHeadWithoutPageOne(const std::string& path)
{
    const std::string whole = ReadFile(path);
    for (size_t cut = whole.size(); cut > 0; cut -= 16) {
        const std::string probe = path + ".probe";
        {
            std::ofstream(probe, std::ios::binary) << whole.substr(0, cut);
        }
        CFile file;
        CEntityList list;
        CDLL_Rawfile reader(&list);
        UINT count = 0;
        CPageInfo info;
        const bool read = file.Open(CString(probe.c_str()), CFile::modeRead | CFile::shareDenyNone) &&
                          reader.OpenedZbnDataRead(file, nullptr, 1, count, &info) == 1;
        file.Close();
        while (!list.IsEmpty())
            delete list.RemoveHead();
        std::filesystem::remove(probe);
        if (!read)
            return cut;
    }
    return 0;
}

class ProgramRun : public ::testing::Test {
protected:
    KvScratchFolder root;
    std::string home, registry, config, work;
    std::string m_xdotool;

    void SetUp() override
    {
        if (std::getenv("DISPLAY") == nullptr)
            GTEST_SKIP() << "no X server: the programs run under scripts/with-xvfb";
        const char* path = std::getenv("PATH");
        std::istringstream folders(path != nullptr ? path : "/usr/bin");
        for (std::string folder; m_xdotool.empty() && std::getline(folders, folder, ':');)
            if (!folder.empty() && ::access((folder + "/xdotool").c_str(), X_OK) == 0)
                m_xdotool = folder + "/xdotool";
        ASSERT_FALSE(m_xdotool.empty()) << "xdotool is missing (Debian: xdotool)";
        home = root.Native("home");
        registry = root.Native("registry");
        config = root.Native("config");
        work = root.Native("work");
        for (const std::string& d : {home, config, work})
            std::filesystem::create_directories(d);
    }

    std::vector<std::string> Environment() const
    {
        return {"KORVANE_HOME=" + home, "KORVANE_REGISTRY=" + registry, "XDG_CONFIG_HOME=" + config,
                "TMPDIR=" + work};
    }

    // xdotool with the arguments; its standard output.
    std::string Xdo(const std::vector<std::string>& args, int* exitCode = nullptr) const
    {
        std::vector<std::string> argv = {m_xdotool};
        argv.insert(argv.end(), args.begin(), args.end());
        const std::string out = root.Native("xdo.out");
        KvProcess xdo(argv, {}, out, root.Native("xdo.err"));
        const int code = xdo.Wait(milliseconds(10000));
        if (exitCode != nullptr)
            *exitCode = code;
        return ReadFile(out);
    }

    // The program's windows that are shown, by X id (the search also
    // names the root window, which is nobody's).
    std::set<std::string> ShownWindows(pid_t pid) const
    {
        if (m_root.empty())
            m_root = Xdo({"search", "--maxdepth", "0", ""});
        std::istringstream root(m_root);
        std::string rootId;
        root >> rootId;
        std::istringstream ids(Xdo({"search", "--onlyvisible", "--pid", std::to_string(pid), ""}));
        std::set<std::string> out;
        for (std::string id; ids >> id;)
            if (id != rootId)
                out.insert(id);
        return out;
    }
    mutable std::string m_root;

    // Waits until the program shows a window that is not among `known`;
    // its id, empty when none came (or the program ended).
    std::string WaitForNewWindow(KvProcess& program, const std::set<std::string>& known,
                                 milliseconds timeout = milliseconds(20000)) const
    {
        const auto until = Clock::now() + timeout;
        while (Clock::now() < until && program.Running()) {
            for (const std::string& id : ShownWindows(program.Pid()))
                if (known.count(id) == 0)
                    return id;
            std::this_thread::sleep_for(milliseconds(100));
        }
        return {};
    }

    // Waits until the window is no longer shown.
    bool WaitUntilGone(KvProcess& program, const std::string& id, milliseconds timeout = milliseconds(20000)) const
    {
        const auto until = Clock::now() + timeout;
        while (Clock::now() < until && program.Running()) {
            if (ShownWindows(program.Pid()).count(id) == 0)
                return true;
            std::this_thread::sleep_for(milliseconds(100));
        }
        return !program.Running();
    }

    // Keys typed into the window, as the keyboard types them (XTEST).
    void Keys(const std::string& window, const std::vector<std::string>& keys) const
    {
        Xdo({"windowfocus", "--sync", window});
        for (const std::string& k : keys)
            Xdo({"key", "--clearmodifiers", k});
    }

    // A menu command by its keys: Alt with the menu's letter, then, once
    // the menu shows, the item's letter. False when the menu did not open.
    bool Menu(KvProcess& program, const std::string& frame, char menu, char item) const
    {
        const std::set<std::string> before = ShownWindows(program.Pid());
        Keys(frame, {std::string("alt+") + menu});
        const std::string popup = WaitForNewWindow(program, before);
        if (popup.empty())
            return false;
        Xdo({"key", "--clearmodifiers", std::string(1, item)});
        return WaitUntilGone(program, popup);
    }
};

// In Japanese: started on a drawing, the drawing changed (Edit > Select
// All Data, Edit > Delete) and closed with File > Close, whose save question
// No leaves the file as it was; File > Open of a drawing whose page 1 is cut
// off is refused with "Reading of data failed", whose OK leaves the program
// running and nothing written beside the drawing; File > Exit ends it with
// 0. In English: started on the damaged drawing, refused the same way, File >
// Exit.
TEST_F(ProgramRun, KorvaneGOpensClosesRefusesADamagedDrawingAndExitsCleanly)
{
    const std::string drawing = root.Native("plan.pdn");
    WriteDrawing(drawing);
    // The damaged drawing in a folder of its own: a refused drawing leaves
    // nothing beside it.
    const std::string refusedFolder = root.Native("refused");
    std::filesystem::create_directories(refusedFolder);
    const std::string damaged = refusedFolder + "/cut.pdn";
    {
        const size_t head = LongestHeadWithoutPageOne(drawing);
        ASSERT_GT(head, 0u);
        std::ofstream(damaged, std::ios::binary) << ReadFile(drawing).substr(0, head);
    }
    const std::string before = ReadFile(drawing);

    for (int language : {1, 2}) {
        const bool japanese = language == 1;
        SCOPED_TRACE(japanese ? "Japanese" : "English");
        std::ofstream(home + "/Language.ini") << "[KORVANE]\nLANGUAGE=" << language << "\n";
        const std::string err = root.Native("korvaneg.err");
        KvProcess program({KV_KORVANEG_PATH, japanese ? drawing : damaged}, Environment(),
                          root.Native("korvaneg.out"), err);
        ASSERT_GT(program.Pid(), 0);
        const std::string frame = WaitForNewWindow(program, {}, milliseconds(60000));
        ASSERT_FALSE(frame.empty()) << "KorvaneG showed no window\n" << Tail(ReadFile(err));
        std::set<std::string> shown = {frame};

        if (japanese) {
            ASSERT_TRUE(Menu(program, frame, 'e', 'l'));  // Select All Data
            ASSERT_TRUE(Menu(program, frame, 'e', 'd'));  // Delete
            ASSERT_TRUE(Menu(program, frame, 'f', 'c'));  // Close
            const std::string question = WaitForNewWindow(program, shown);
            ASSERT_FALSE(question.empty()) << "File > Close of a changed drawing asked nothing\n" << Tail(ReadFile(err));
            Keys(question, {"n"});
            EXPECT_TRUE(WaitUntilGone(program, question));
            EXPECT_EQ(ReadFile(drawing), before) << "No changed the drawing";

            // The damaged drawing's path typed into File > Open's dialog.
            Keys(frame, {"ctrl+o"});
            const std::string dialog = WaitForNewWindow(program, shown);
            ASSERT_FALSE(dialog.empty()) << "File > Open showed no dialog\n" << Tail(ReadFile(err));
            Xdo({"windowfocus", "--sync", dialog});
            Xdo({"type", "--delay", "20", damaged});
            Keys(dialog, {"Return"});
            ASSERT_TRUE(WaitUntilGone(program, dialog));
        }
        const std::string refused = WaitForNewWindow(program, shown);
        ASSERT_FALSE(refused.empty()) << "the damaged drawing was not refused\n" << Tail(ReadFile(err));
        Keys(refused, {"Return"});
        EXPECT_TRUE(WaitUntilGone(program, refused));
        if (!japanese) {
            // Named on the command line, the drawing is tried once more as
            // the last token, and refused once more.
            const std::string again = WaitForNewWindow(program, shown);
            ASSERT_FALSE(again.empty()) << "the last token's try was not refused\n" << Tail(ReadFile(err));
            Keys(again, {"Return"});
            EXPECT_TRUE(WaitUntilGone(program, again));
        }
        std::this_thread::sleep_for(milliseconds(1000));
        ASSERT_TRUE(program.Running()) << "KorvaneG ended after the refused drawing's OK\n" << Tail(ReadFile(err));

        ASSERT_TRUE(Menu(program, frame, 'f', 'x'));  // Exit
        const int status = program.Wait(milliseconds(30000));
        const std::string errText = ReadFile(err);
        EXPECT_EQ(status, 0) << "KorvaneG's exit status\n" << Tail(errText);
        EXPECT_EQ(SanitizerReport(errText), "");
        std::vector<std::string> beside;
        for (const auto& entry : std::filesystem::directory_iterator(refusedFolder))
            beside.push_back(entry.path().filename().string());
        EXPECT_EQ(beside, std::vector<std::string>{"cut.pdn"});
    }
}

// KVPTR prints a drawing to a PDF from its command line and ends with 0; a
// job on a drawing that is not there ends with 1, and neither leaves a
// sanitizer report.
TEST_F(ProgramRun, KvptrPrintsToPdfAndFailsOnAMissingDrawing)
{
    const std::string drawing = work + "/job.pdn";
    WriteDrawing(drawing);
    std::filesystem::create_directories(home + "/Symbol");
    std::filesystem::create_directories(home + "/Format");
    struct Case {
        std::string drawing;
        int status;
    };
    for (const Case& c : {Case{drawing, 0}, Case{work + "/missing.pdn", 1}}) {
        SCOPED_TRACE(c.drawing);
        const std::vector<std::string> argv = {KV_KVPTR_PATH, home + "/Symbol", home + "/Format", c.drawing, "1",
                                               "1.0", "0", "0", "0", "0", "1", "0", "0", "0", "0.0", "0.0", "0", "0",
                                               "-1", "0"};
        const std::string err = root.Native("kvptr.err");
        KvProcess kvptr(argv, Environment(), root.Native("kvptr.out"), err);
        ASSERT_GT(kvptr.Pid(), 0);
        const int status = kvptr.Wait(milliseconds(60000));
        const std::string errText = ReadFile(err);
        EXPECT_EQ(status, c.status) << Tail(errText);
        EXPECT_EQ(SanitizerReport(errText), "");
    }
    const std::string pdf = home + "/PDF/job.pdf";
    ASSERT_TRUE(std::filesystem::exists(pdf));
    EXPECT_EQ(ReadFile(pdf).substr(0, 5), "%PDF-");
}

}  // namespace
