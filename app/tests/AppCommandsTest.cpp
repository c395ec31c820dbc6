// The application's own commands: the about box, Printer Setting, the
// comment dictionary editor and Prohibit Multiple Activation.
#include "app/AboutDlg.h"
#include "app/MultipleActivation.h"
#include "app/tests/AppTestSupport.h"
#include "platform/afx/AfxRes.h"
#include "platform/afx/FrameWnd.h"
#include "platform/core/ProgramFolder.h"
#include "platform/core/files/Path.h"
#include "platform/testing/DialogDriver.h"
#include "platform/testing/ScriptedUser.h"
#include "platform/win/CmdUI.h"

#include <filesystem>

namespace {

// Gives each test the program's module name and takes it away afterwards. Choose hands a command
// id straight to the application's command routing, so no menu or main window is needed.
class AppCommands : public ::testing::Test {
protected:
    void SetUp() override { KvSetApplicationModule(L"KorvaneG"); }
    void TearDown() override { KvSetApplicationModule(nullptr); }
    static void Choose(CLentraxApp& app, UINT id) { app.OnCmdMsg(id, CN_COMMAND, nullptr, nullptr); }
};

// A main window that notes the dictionary refresh it is sent.
class CRefreshFrame : public CFrameWnd {
public:
    int refreshes = 0;

protected:
    void OnRefresh() { ++refreshes; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CRefreshFrame, CFrameWnd)
    ON_COMMAND(ID_REFRESH_DICTIONARY_LISTS, OnRefresh)
END_MESSAGE_MAP()

TEST_F(AppCommands, AboutBoxShowsVersionRevisionAndTheSupportLink)
{
    EXPECT_EQ(CAboutDlg::VersionText(), L"KVDudeviZ  Version 1.0 Revision 09");
    CLentraxApp app;
    CScriptedUser user;
    CString version, link;
    // The script must be in place before Choose, because the dialog runs inside that call. The
    // texts are copied out here, since the controls are gone once the dialog has closed.
    user.OnDialog(IDD_KORVANE_ABOUT, [&](CDialogDriver& d) {
        version = CDialogDriver::ShownText(d.Control(IDC_ABOUT_VERSION));
        link = CDialogDriver::ShownText(d.Control(IDC_ABOUT_LINK));
        EXPECT_TRUE(d.Has(IDC_ABOUT_NOTICE));
        d.Click(IDOK);
    });
    Choose(app, ID_APP_ABOUT);
    EXPECT_EQ(user.DialogsRun(), std::vector<UINT>{IDD_KORVANE_ABOUT});
    EXPECT_EQ(version, CAboutDlg::VersionText());
    EXPECT_FALSE(link.IsEmpty());
}

// A cancelled set-up writes nothing: it would pin today's default printer
// into PRINTER.DAT though the user chose none. A confirmed one is on disk at
// once.
TEST_F(AppCommands, PrinterSettingWritesPrinterDatOnlyWhenConfirmed)
{
    CLentraxApp app;
    const CString folder = KvProgramFolder();
    KvLoadPrinterOrDefault(app.m_printerSettings, folder);
    const std::string file = KvNativePath(folder + L"\\PRINTER.DAT");
    // Removes a file left by an earlier run; otherwise the check after the cancelled dialog would
    // prove nothing.
    std::filesystem::remove(file);
    CScriptedUser user;
    user.QueuePrintDialogCancel();
    Choose(app, ID_FILE_PRINT_SETUP);
    EXPECT_FALSE(std::filesystem::exists(file));
    user.QueuePrintDialogChoice(KvPrintDialogAnswer{});
    Choose(app, ID_FILE_PRINT_SETUP);
    ASSERT_TRUE(std::filesystem::exists(file));
    // Existence alone would also be met by an empty file, so the size must exceed 8 bytes.
    EXPECT_GT(std::filesystem::file_size(file), 8u);
    std::filesystem::remove(file);
}

TEST_F(AppCommands, DictionaryIsSavedAndListsRefreshedOnlyOnOk)
{
    CLentraxApp app;
    // Not deleted here: a CFrameWnd deletes itself when its window is destroyed, which
    // DestroyWindow below brings about.
    auto* frame = new CRefreshFrame;
    ASSERT_TRUE(frame->Create(nullptr, L"main"));
    app.m_pMainWnd = frame;
    KvRecordingFrameLink link;
    Choose(app, ID_EDIT_COMMENT_DICTIONARY);
    // The link's first answer is not IDOK, so the editor is opened but neither the save nor the
    // refresh follows. With IDOK the second round expects both, with the save after the editor.
    EXPECT_EQ(link.calls, std::vector<std::wstring>{L"editDictionary"});
    EXPECT_EQ(frame->refreshes, 0);
    link.calls.clear();
    link.dictionaryAnswer = IDOK;
    Choose(app, ID_EDIT_COMMENT_DICTIONARY);
    EXPECT_EQ(link.calls, (std::vector<std::wstring>{L"editDictionary", L"saveDictionary"}));
    EXPECT_EQ(frame->refreshes, 1);
    frame->DestroyWindow();
    // The frame object no longer exists, so the application must not keep its address.
    app.m_pMainWnd = nullptr;
}

TEST_F(AppCommands, ProhibitMultipleActivationTogglesTheRegistryValue)
{
    CLentraxApp app;
    // The value lives in the registry and outlasts the test, so it is set to a known 0 here and
    // put back to 0 at the end.
    SetMultipleActivationDisabled(0);
    EXPECT_EQ(IsMultipleActivationDisabled(), 0);
    Choose(app, ID_HELP_PROHIBIT_MULTIPLE);
    EXPECT_EQ(IsMultipleActivationDisabled(), 1);
    // The check mark follows the registry, which another program may change.
    SetMultipleActivationDisabled(0);
    CCmdUI ui;
    ui.m_nID = ID_HELP_PROHIBIT_MULTIPLE;
    // Updating the menu item reads the registry again and corrects the application's member from 1
    // to 0. The next Choose therefore switches to 1; working from the old member it would have
    // gone to 0.
    app.OnCmdMsg(ID_HELP_PROHIBIT_MULTIPLE, CN_UPDATE_COMMAND_UI, &ui, nullptr);
    EXPECT_FALSE(app.m_bMultipleActivationDisabled);
    EXPECT_EQ(ui.m_nChecked, 0);
    Choose(app, ID_HELP_PROHIBIT_MULTIPLE);
    EXPECT_EQ(IsMultipleActivationDisabled(), 1);
    SetMultipleActivationDisabled(0);
}

}  // namespace
