// Start-up and shut-down of the application object: what the command line
// opens, the hooks it installs, the first-page rule and the idle backups.
#include "app/FrameLinks.h"
#include "app/LentraxFrameLinks.h"
#include "app/MainFrame.h"
#include "app/MainFrameBars.h"
#include "commands/CommandHost.h"
#include "settings/DssPageServices.h"
#include "controls/ControlServices.h"
#include "symbols/SymbolCacheHooks.h"
#include "app/RelayChannel.h"
#include "app/tests/AppTestSupport.h"
#include "platform/afx/DocTemplate.h"
#include "common/AppShell.h"
#include "document/DocumentAppState.h"
#include "document/MainWindowLink.h"
#include "circuit/CircuitSideData.h"
#include "files/ProjectTreeLink.h"
#include "platform/core/ProgramFolder.h"
#include "platform/core/files/Path.h"
#include "platform/core/system/Registry.h"
#include "platform/testing/ScriptedUser.h"
#include "platform/core/system/AppProfile.h"
#include "platform/win/WinApi.h"
#include "platform/win/Wnd.h"
#include "settings/AppSettingValues.h"
#include "settings/ProgramSettings.h"
#include "settings/SettingsHost.h"

#include <filesystem>
#include <typeinfo>
#include <sys/stat.h>

namespace {

class AppStartup : public KvAppRunTest {};

std::wstring W(const CString& s) { return s.GetString(); }

TEST_F(AppStartup, CommandLineOpensPdnDrawingsThenTheLastTokenThroughTheFrame)
{
    KvScratchFolder dir;
    const CString a = dir.File("a.pdn"), b = dir.File("b plan.pdn"), z = dir.File("old.zmw");
    for (const CString* p : {&a, &b, &z})
        KvWriteTestBytes(std::string(CStringA(*p).GetString()), "x");
    CLentraxApp app;
    {
        KvRecordingFrameLink link;
        app.OpenCommandLineDocuments(a + L" \"" + b + L"\"");
        EXPECT_EQ(link.calls, (std::vector<std::wstring>{L"atPage " + W(a) + L" @1", L"atPage " + W(b) + L" @1",
                                                          L"frameOpen " + W(b) + L" @1"}));
    }
    {
        // Nothing opened at page 1: the last run's windows come back first.
        KvRecordingFrameLink link;
        app.OpenCommandLineDocuments(z);
        EXPECT_EQ(link.calls, (std::vector<std::wstring>{L"restore", L"frameOpen " + W(z) + L" @1"}));
    }
    {
        // A drawing refused at page 1 is the last token all the same: the
        // frame's open tries it again.
        KvRecordingFrameLink link;
        link.openResult = FALSE;
        app.OpenCommandLineDocuments(a);
        EXPECT_EQ(link.calls, (std::vector<std::wstring>{L"atPage " + W(a) + L" @1", L"restore",
                                                          L"frameOpen " + W(a) + L" @1"}));
    }
    {
        // A last token that names no file is not opened.
        KvRecordingFrameLink link;
        app.OpenCommandLineDocuments(dir.File("gone.zmw"));
        EXPECT_EQ(link.calls, (std::vector<std::wstring>{L"restore"}));
    }
    {
        KvRecordingFrameLink link;
        app.WriteProfileInt(L"CONFIG", L"RESTORE_CONDITION", 0);
        app.OpenCommandLineDocuments(L"");
        EXPECT_TRUE(link.calls.empty());
        app.WriteProfileInt(L"CONFIG", L"RESTORE_CONDITION", 1);
    }
}

TEST_F(AppStartup, StartsWithItsFrameHooksAndRelayAndSavesAtExit)
{
    KvRecordingFrameLink link;
    TheAppSettingValues().pathSymbol.Empty();
    CLentraxApp app;
    app.m_lpCmdLine = wcsdup(L"");
    ASSERT_TRUE(app.InitInstance());
    ASSERT_NE(app.m_pMainWnd, nullptr);
    const HWND frame = app.m_pMainWnd->GetSafeHwnd();
    EXPECT_TRUE(::IsWindowVisible(frame));
    EXPECT_STREQ(app.m_pszAppName, L"KVDudeviZ");
    EXPECT_EQ(KvAppShell().GetMainFrameWindow(), frame);
    EXPECT_EQ(GetSettingsMainWindow(), frame);
    EXPECT_EQ(GetDocumentMainWindow(), frame);
    // The main frame answers the controls' services and keeps the layer table.
    auto* main = dynamic_cast<CMainFrame*>(app.m_pMainWnd);
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(KvControlServices().GetMainWindow(), frame);
    EXPECT_EQ(main->Layers().GetCount(), 256);
    // The drawing template: resource 752, container 6, server 5 and 4.
    POSITION templates = app.GetFirstDocTemplatePosition();
    ASSERT_NE(templates, nullptr);
    const CDocTemplate* drawings = app.GetNextDocTemplate(templates);
    EXPECT_EQ(drawings->m_nIDResource, 752u);
    EXPECT_EQ(drawings->m_nIDOleInPlaceContainer, 6u);
    EXPECT_EQ(drawings->m_nIDOleEmbedding, 5u);
    EXPECT_EQ(drawings->m_nIDOleInPlaceServer, 4u);
    // The symbol and format caches answer the lower layers' hooks.
    EXPECT_EQ(&DocumentCaches(), static_cast<CDocumentCaches*>(&app.SymbolHooks()));
    EXPECT_EQ(&KvSymbolServices(), static_cast<CSymbolServices*>(&app.SymbolHooks()));
    EXPECT_EQ(GetSymbolDefinitionSource(), static_cast<CSymbolDefinitionSource*>(&app.SymbolHooks()));
    // The drawing-file services keep the side files of drawings, the
    // circuit subsystem their cross references and page table.
    EXPECT_EQ(&DrawingSideData(), &TheCircuitSideData());
    // The frame's document link answers the core and passes the project-tree
    // calls on to the project bar's link.
    EXPECT_NE(dynamic_cast<CMainFrameDocumentLink*>(&DocumentFrameLink()), nullptr);
    EXPECT_FALSE(DocumentFrameLink().HasProjectEntry(L"C:\\nowhere\\none.pdn"));
    // The frame's project bar takes those calls and answers the frame's project link.
    EXPECT_EQ(ProjectTreeFrameLink().GetBar(), &main->Bars()->m_wndProjectBar);
    const CFrameProjectLink& projectLink = KvFrameProjectLink();
    EXPECT_NE(typeid(projectLink), typeid(CFrameProjectLink));
    EXPECT_EQ(app.SymbolCache().m_strSymbolFolder, TheAppSettingValues().pathSymbol);
    EXPECT_TRUE(PathIsDirectory(app.m_strProgramFolder + L"\\Temp"));
    // Joined by the path rules: the program folder's own separator throughout.
    EXPECT_EQ(TheAppSettingValues().pathSymbol, KvPathCombine(app.m_strProgramFolder, L"Symbol"));
    EXPECT_TRUE(PathIsDirectory(TheAppSettingValues().pathSymbol));
    EXPECT_EQ(link.calls, (std::vector<std::wstring>{L"restore"}));
    // The frame reaches the drawing view and the command manager through
    // the program's links, and the commands prompt the main frame.
    ASSERT_NE(KvLentraxFrameViewLink(), nullptr);
    EXPECT_EQ(&KvFrameViewLink(), KvLentraxFrameViewLink());
    ASSERT_NE(KvLentraxFrameToolLink(), nullptr);
    EXPECT_EQ(&KvFrameToolLink(), KvLentraxFrameToolLink());
    EXPECT_EQ(KvCommandMainWindow(), app.m_pMainWnd);
    // The drawing-settings pages get the frame's layers; no page is active.
    ASSERT_TRUE(GetDssPageServices().layerList);
    EXPECT_EQ(GetDssPageServices().layerList(), &main->Layers());
    EXPECT_TRUE(GetDssPageServices().scaleText().IsEmpty());

    // The program answers on its channel in the user's runtime folder.
    CRelayChannel other(L"KorvaneTest");
    const std::vector<CString> programs = other.ListPrograms();
    ASSERT_EQ(programs.size(), 1u);
    BYTE block[kRelayBlockBytes] = {};
    LRESULT answer = 0;
    ASSERT_TRUE(other.Send(programs[0], KV_RELAY_QUERY, block, answer));
    EXPECT_EQ(answer, kRelayOwnId);

    TheProgramSettings().autoSave.span = 7;
    Shutdown(app);
    EXPECT_EQ(KvAppShell().GetMainFrameWindow(), nullptr);
    EXPECT_EQ(GetSymbolDefinitionSource(), nullptr);
    EXPECT_EQ(KvLentraxFrameViewLink(), nullptr);
    EXPECT_EQ(KvLentraxFrameToolLink(), nullptr);
    EXPECT_EQ(ProjectTreeFrameLink().GetBar(), nullptr);
    const CFrameProjectLink& defaultLink = KvFrameProjectLink();
    EXPECT_EQ(typeid(defaultLink), typeid(CFrameProjectLink));
    EXPECT_FALSE(GetDssPageServices().layerList);
    EXPECT_TRUE(other.ListPrograms().empty());
    // The settings went to the profile under the program's name.
    TheProgramSettings().autoSave.span = 30;
    CAppProfile profile(L"KorvaneG");
    profile.SetRegistryKey(L"Pavix");
    profile.SetProfileName(L"KVDudeviZ");
    EXPECT_EQ(profile.GetProfileInt(L"AUTO_SAVE", L"SPAN", 0), 7u);
}

TEST_F(AppStartup, DrawingsOnTheCommandLineOpenInWindowsOfTheirOwn)
{
    KvScratchFolder dir;
    const CString first = KvMakeTestDrawing(dir, "plan one.pdn");
    const CString second = KvMakeTestDrawing(dir, "plan two.pdn");
    KvRecordingFrameLink link;
    link.reallyOpen = true;
    CLentraxApp app;
    app.m_lpCmdLine = wcsdup(CString(L"\"") + first + L"\" \"" + second + L"\"");
    ASSERT_TRUE(app.InitInstance());
    // The second is opened again through the frame, which only brings it forward.
    EXPECT_EQ(app.GetOpenDocumentCount(), 2);
    EXPECT_EQ(link.calls.size(), 3u);

    // A backup that asks to stop ends the round and automatic backup.
    CProgramSettings::Backup saved = TheProgramSettings().backup;
    TheProgramSettings().backup.judge = 1;
    TheProgramSettings().backup.indFolder = 0;
    link.backupDue = TRUE;
    link.backupResult = -1;
    link.calls.clear();
    app.RunDueBackups();
    EXPECT_EQ(link.calls, std::vector<std::wstring>{L"backup"});
    EXPECT_EQ(TheProgramSettings().backup.judge, 0);
    TheProgramSettings().backup = saved;
    Shutdown(app);
}

// A platform the program does not know.
class KvUnknownPlatformApp : public CLentraxApp {
public:
    void DetectWindowsVersion() override { m_nPlatformClass = -1; }
};

TEST_F(AppStartup, AnUnknownPlatformEndsTheStartWithoutAMessage)
{
    CScriptedUser user;
    KvUnknownPlatformApp app;
    app.m_lpCmdLine = wcsdup(L"");
    EXPECT_FALSE(app.InitInstance());
    EXPECT_EQ(app.m_pMainWnd, nullptr);
    EXPECT_TRUE(user.MessageBoxes().empty());
}

TEST_F(AppStartup, EmbeddedStartEndsWithoutAWindowOrDocument)
{
    KvRecordingFrameLink link;
    char program[] = "KorvaneG", embedding[] = "/Embedding";
    char* argv[] = {program, embedding};
    KvSetCommandLine(2, argv);
    CLentraxApp app;
    app.m_lpCmdLine = wcsdup(L"/Embedding");
    const BOOL started = app.InitInstance();
    KvSetCommandLine(0, nullptr);
    ASSERT_TRUE(started);
    ASSERT_NE(app.m_pMainWnd, nullptr);
    EXPECT_FALSE(::IsWindowVisible(app.m_pMainWnd->GetSafeHwnd()));
    EXPECT_EQ(app.GetOpenDocumentCount(), 0);
    EXPECT_TRUE(link.calls.empty());
    Shutdown(app);
}

TEST_F(AppStartup, FirstPageHintIsSetExceptForFormatsAndNewSymbols)
{
    CLentraxApp app;
    const struct {
        const wchar_t* path;
        int before;
        BOOL newSymbol;
        int after;
    } cases[] = {{L"a.pdn", 0, FALSE, 1}, {L"a.zmw", 0, FALSE, 1}, {L"a.FTL", 0, FALSE, 0},
                 {L"a.fmt", 0, FALSE, 0}, {L"a.pdn", 5, FALSE, 5}, {L"a.smw", 0, TRUE, 0}};
    for (const auto& c : cases) {
        TheDocumentAppState().firstPage = c.before;
        app.m_bNewSymbol = c.newSymbol;
        app.OpenDocumentFile(c.path);  // no template: nothing opens
        EXPECT_EQ(TheDocumentAppState().firstPage, c.after) << CStringA(c.path).GetString();
    }
    TheDocumentAppState().firstPage = 1;
}

TEST_F(AppStartup, ABackupFolderThatIsMissingOrReadOnlyStopsBackupsWithOneMessage)
{
    KvScratchFolder dir;
    const std::string readOnly = dir.Native("locked");
    std::filesystem::create_directory(readOnly);
    ::chmod(readOnly.c_str(), 0555);
    const struct {
        CString folder;
        UINT message;
    } cases[] = {{dir.File("missing"), 25390}, {CString(readOnly.c_str()), 25391}};
    CProgramSettings::Backup saved = TheProgramSettings().backup;
    for (const auto& c : cases) {
        KvRecordingFrameLink link;
        link.backupDue = TRUE;
        CLentraxApp app;
        TheProgramSettings().backup.judge = 1;
        TheProgramSettings().backup.indFolder = 1;
        TheProgramSettings().backup.foldername = c.folder;
        CScriptedUser user;
        app.RunDueBackups();
        app.RunDueBackups();
        CString format, expected;
        format.LoadString(c.message);
        expected.Format(format, c.folder.GetString());
        ASSERT_EQ(user.MessageBoxes().size(), 1u);
        EXPECT_EQ(user.LastMessageBoxText(), expected);
        EXPECT_EQ(TheProgramSettings().backup.judge, 0);
        EXPECT_TRUE(link.calls.empty());
    }
    ::chmod(readOnly.c_str(), 0755);
    TheProgramSettings().backup = saved;
}

// The default link hands the idle pass to the drawing-file services: an open
// drawing's file is copied once per change.
TEST_F(AppStartup, IdleBackupsCopyAnOpenDrawingOncePerChange)
{
    KvScratchFolder dir;
    const CString drawing = KvMakeTestDrawing(dir, "plan one.pdn");
    CLentraxApp app;
    app.m_lpCmdLine = wcsdup(CString(L"\"") + drawing + L"\"");
    ASSERT_TRUE(app.InitInstance());
    ASSERT_EQ(app.GetOpenDocumentCount(), 1);
    CScriptedUser user;
    const CProgramSettings::Backup saved = TheProgramSettings().backup;
    TheProgramSettings().backup.judge = 1;
    TheProgramSettings().backup.indFolder = 0;
    TheProgramSettings().backup.limit = 3;
    TheProgramSettings().backup.limitHdd = 1;
    EXPECT_TRUE(app.IsBackupDue());
    app.RunDueBackups();
    EXPECT_FALSE(app.IsBackupDue());
    app.RunDueBackups();
    int copies = 0;
    std::error_code ec;
    const std::string copyFolder = KvNativePath(dir.File("Drawing_Backup/plan one"));
    for (const auto& entry : std::filesystem::directory_iterator(copyFolder, ec)) {
        (void)entry;
        ++copies;
    }
    EXPECT_EQ(copies, 1);
    EXPECT_EQ(TheProgramSettings().backup.judge, 1);
    EXPECT_TRUE(user.MessageBoxes().empty());
    TheProgramSettings().backup = saved;
    Shutdown(app);
}

}  // namespace
