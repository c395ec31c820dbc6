// The application object's command line, help and profile, and a view
// fastened onto a dialog's control with its document set by hand.
#include <gtest/gtest.h>

#include "platform/afx/tests/Sketch.h"
#include "platform/core/CodePage.h"
#include "platform/core/files/FileSystem.h"
#include "platform/core/system/RecentFileList.h"
#include "platform/core/files/Path.h"
#include "platform/gdi/DC.h"
#include "platform/testing/ScriptedUser.h"
#include "platform/win/WinApi.h"

#include <fstream>

namespace {

// The arguments leave out the program name, which the test body puts in front. The expected shell
// command is an int, so the enum value is cast before the two are compared.
struct CommandLineCase {
    std::vector<const char*> args;
    int shellCommand;
    const wchar_t* fileName;
    BOOL embedded, automated;
};

class CommandLine : public ::testing::TestWithParam<CommandLineCase> {};

TEST_P(CommandLine, ParsesSwitchesAndTheFileToOpen)
{
    const CommandLineCase& c = GetParam();
    // Element 0 is the program name and must not be read as a file: the case with no arguments
    // still expects FileNew and an empty name.
    std::vector<char*> argv{const_cast<char*>("KorvaneG")};
    for (const char* a : c.args)
        argv.push_back(const_cast<char*>(a));
    KvSetCommandLine(static_cast<int>(argv.size()), argv.data());
    CWinApp app;
    CCommandLineInfo info;
    app.ParseCommandLine(info);
    EXPECT_EQ(static_cast<int>(info.m_nShellCommand), c.shellCommand);
    EXPECT_EQ(info.m_strFileName, c.fileName);
    EXPECT_EQ(info.m_bRunEmbedded, c.embedded);
    EXPECT_EQ(info.m_bRunAutomated, c.automated);
    // The arguments are kept outside the application object and argv is a local vector, so they
    // are cleared before it goes and before the next test starts.
    KvSetCommandLine(0, nullptr);
}

// Both '/' and '-' introduce a switch. "a b.skt" is one argv element, so its space does not split
// the name.
INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLine,
    ::testing::Values(CommandLineCase{{}, CCommandLineInfo::FileNew, L"", FALSE, FALSE},
                      CommandLineCase{{"plan.skt"}, CCommandLineInfo::FileOpen, L"plan.skt", FALSE, FALSE},
                      // An absolute Linux path is a file, not a switch.
                      CommandLineCase{{"/home/u/plan.skt"}, CCommandLineInfo::FileOpen, L"/home/u/plan.skt", FALSE, FALSE},
                      CommandLineCase{{"/Embedding"}, CCommandLineInfo::FileNew, L"", TRUE, FALSE},
                      CommandLineCase{{"-Automation"}, CCommandLineInfo::FileNew, L"", FALSE, TRUE},
                      CommandLineCase{{"/p", "a b.skt"}, CCommandLineInfo::FilePrint, L"a b.skt", FALSE, FALSE}));

// The plain file opened afterwards on the same application shows that the count of 0 came from the
// switch, not from a session that cannot open documents.
TEST(CommandLine, EmbeddingEndsStartUpWithoutAWindowOrDocument)
{
    CSketchSession s;
    ASSERT_TRUE(s.app.InitInstance());
    CCommandLineInfo info;
    // The second argument marks the text as a switch, so it is passed without its leading sign;
    // the third marks it as the last one.
    info.ParseParam(L"Embedding", TRUE, TRUE);
    EXPECT_TRUE(s.app.ProcessShellCommand(info));
    EXPECT_EQ(s.app.GetOpenDocumentCount(), 0);
    CCommandLineInfo open;
    open.ParseParam(s.WriteSketch(L"c.skt", L"t"), FALSE, TRUE);
    EXPECT_TRUE(s.app.ProcessShellCommand(open));
    EXPECT_EQ(s.app.GetOpenDocumentCount(), 1);
}

TEST(Help, ContextPagesAndTheMissingFileAndTopicMessages)
{
    CSketchSession s;
    ASSERT_TRUE(s.app.InitInstance());
    const CString helpFile = KvPathCombine(s.m_folder, L"Help\\Sketch.chm");
    free(const_cast<wchar_t*>(s.app.m_pszHelpFilePath));
    // wcsdup allocates with malloc, which matches the free above and any later one.
    s.app.m_pszHelpFilePath = wcsdup(helpFile);
    CScriptedUser user;

    // 0x10000 + 752 is 66288, the same topic that succeeds below once its page exists.
    s.app.HtmlHelp(0x10000 + 752);
    ASSERT_EQ(user.MessageBoxes().size(), 1u);
    EXPECT_EQ(user.LastMessageBoxText(), CString(L"The help file could not be found.\n\n'") + helpFile + L"'");

    ::CreateDirectory(KvPathCombine(s.m_folder, L"Help"), nullptr);
    ::CreateDirectory(KvPathCombine(s.m_folder, L"Help\\Sketch"), nullptr);
    // Pages lie in a folder named like the help file without its extension; Sketch.chm itself is
    // never written. The temporary stream closes at the end of the statement, so the page is
    // complete before it is looked up.
    std::ofstream(WideToUtf8(static_cast<LPCTSTR>(KvPathCombine(s.m_folder, L"Help\\Sketch\\66288.htm")))) << "<p>";
    user.ClearMessageBoxes();
    s.app.HtmlHelp(66288);
    EXPECT_TRUE(user.MessageBoxes().empty());
    EXPECT_NE(KvLastHelpPage().Find(L"66288.htm"), -1);

    s.app.WinHelp(98562, HELP_CONTEXT);
    ASSERT_EQ(user.MessageBoxes().size(), 1u);
    EXPECT_NE(user.LastMessageBoxText().Find(L"This help topic does not exist."), -1);
    EXPECT_NE(user.LastMessageBoxText().Find(L"98562"), -1);
}

TEST(Profile, RecentFilesFollowOpenedDocuments)
{
    CSketchSession s;
    ASSERT_TRUE(s.app.InitInstance());
    // The key decides where the profile lives, so it is set before the settings are loaded from
    // there.
    s.app.SetRegistryKey(L"SketchMaker");
    s.app.LoadStdProfileSettings(4);
    ASSERT_NE(s.app.m_pRecentFileList, nullptr);
    const CString path = s.WriteSketch(L"recent.skt", L"t");
    ASSERT_NE(s.app.OpenDocumentFile(path), nullptr);
    EXPECT_EQ((*s.app.m_pRecentFileList)[0], path);
    // Opened without the recent list.
    const CString quiet = s.WriteSketch(L"quiet.skt", L"t");
    ASSERT_NE(s.app.OpenDocumentFile(quiet, FALSE), nullptr);
    EXPECT_EQ((*s.app.m_pRecentFileList)[0], path);

    EXPECT_TRUE(s.app.WriteProfileInt(L"Settings", L"Grid", 5));
    // The default of 0 differs from the 5 written, so a failed read would show.
    EXPECT_EQ(s.app.GetProfileInt(L"Settings", L"Grid", 0), 5u);
}

// A preview on a dialog: the view takes over a static control; the caller
// gives it the document.
TEST(ViewOnControl, PaintsScrollsAndRoutesToItsDocument)
{
    CSketchSession s;
    CSketchDoc doc;  // outlives the view
    // The document is on the stack, so it must not delete itself when its last view leaves.
    doc.m_bAutoDelete = FALSE;
    class CHost : public CWnd {
    } host;
    ASSERT_TRUE(host.CreateEx(0, L"AfxWnd", L"dialog", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, nullptr, nullptr));
    // For a child window the menu argument carries the control id, and SubclassDlgItem finds the
    // control by that 1200.
    ASSERT_NE(::CreateWindowEx(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE, 10, 10, 200, 150, host.GetSafeHwnd(),
                               reinterpret_cast<HMENU>(static_cast<std::uintptr_t>(1200)), nullptr, nullptr),
              nullptr);

    auto* view = new CSketchView();
    ASSERT_TRUE(view->SubclassDlgItem(1200, &host));
    // No frame and no create context exist here to hand the view its document.
    view->SetDocument(&doc);
    EXPECT_EQ(view->GetParentFrame(), nullptr);
    // The height of 40000 allows a scroll position above 32767, so a position cut to 16 signed
    // bits would fail below.
    view->SetScrollSizes(MM_TEXT, CSize(5000, 40000));

    view->m_drawOrigins.clear();
    view->Invalidate();
    view->UpdateWindow();
    ASSERT_FALSE(view->m_drawOrigins.empty());
    EXPECT_EQ(view->m_drawOrigins.back(), CPoint(0, 0));

    // Scrolling moves the drawing origin by the negated position: (100, 33000) gives (-100,
    // -33000). There is no Invalidate here, so the scroll itself has to leave something to
    // repaint.
    view->ScrollToPosition(CPoint(100, 33000));
    view->m_drawOrigins.clear();
    view->UpdateWindow();
    ASSERT_FALSE(view->m_drawOrigins.empty());
    EXPECT_EQ(view->m_drawOrigins.back(), CPoint(-100, -33000));

    SketchLog().clear();
    EXPECT_TRUE(view->OnCmdMsg(ID_ONLY_DOC, CN_COMMAND, nullptr, nullptr));
    EXPECT_EQ(SketchLog(), std::vector<std::string>{"doc"});

    host.DestroyWindow();  // the view goes with its window
}

}  // namespace
