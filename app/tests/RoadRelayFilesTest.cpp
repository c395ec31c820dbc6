// The road of the relay files: in Edit Comment, the General Relay table
// goes out as CSV and comes back after asking about the edits it replaces;
// the Special Relay table comes in from a special-relay file, keeping only
// lines of four quoted fields, and goes out again; each chooser offers the
// folder used last.
#include "app/MainFrame.h"
#include "app/tests/RoadSupport.h"
#include "circuit/CommentDictionary.h"
#include "circuit/EditCommentCoilDlg.h"
#include "circuit/EditCommentDlg.h"
#include "document/LentraxDoc.h"
#include "outside/entcore/SymAttText.h"
#include "outside/entcore/Symbol.h"
#include "platform/afx/WinApp.h"
#include "platform/core/files/Path.h"
#include "platform/testing/DialogDriver.h"
#include "platform/testing/ScriptedUser.h"
#include "platform/win/WinApi.h"
#include "settings/AppSettingValues.h"

#include <filesystem>
#include <fstream>
#include <string>

namespace road_relay_files {

constexpr UINT ID_ROAD_EDIT_COMMENT_WINDOW = 33294;

class AppRoadRelayFiles : public KvRoadProgramTest {
protected:
    KvRecordingFrameLink link;
    CScriptedUser user;
    KvScratchFolder dir;

    bool Start()
    {
        const CString path = KvMakeThreePageRoadDrawing(dir, "relays.pdn");
        KvRoadAddToPage(path, 1,
                        {KvRoadSymbol(CDoublePoint(500, 500), {{L"*cs", L"K1"}, {L"*fw", L"X001"}, {L"*GC", L"pump"}}),
                         KvRoadSymbol(CDoublePoint(900, 500),
                                      {{L"*cs", L"K2"}, {L"*fw", L"X002"}, {L"*GC", L"fan \"big\", left"}})});
        link.reallyOpen = true;
        return StartProgram(path) && ActiveView() != nullptr;
    }
    void TearDown() override
    {
        StopProgram();
        FreeCommentDictionary();
        KvRoadProgramTest::TearDown();
    }
};

KV_ROAD_IN_BOTH_LANGUAGES(AppRoadRelayFiles);

TEST_P(AppRoadRelayFiles, TablesGoOutAndComeBackThroughTheirFiles)
{
    ASSERT_TRUE(Start());
    const CString csv = dir.File("general.csv");
    const CString src = dir.File("special.src");
    std::ofstream(dir.Native("special.src"), std::ios::binary)
        << "\"M8000\",\"RUN\",\"always on\",\"\"\r\n\"M8001\",\"OFF\",\"three only\"\r\n\"M8002\",\"STOP\",\"\",\"halt\"\r\n";
    std::string written;
    CString asked;
    int rowsAfterImport = -1;
    CString commentAfterImport;
    std::vector<CString> special;
    bool ran = false;
    user.OnDialog(CEditCommentDlg::IDD, [&](CDialogDriver& d) {
        ran = true;
        auto* window = static_cast<CEditCommentDlg*>(d.Dialog());
        CEditCommentCoilDlg* general = window->Page(CommentTableKind::GeneralRelay);
        CEditCommentCoilDlg* specials = window->Page(CommentTableKind::SpecialRelay);
        ASSERT_NE(general, nullptr);
        ASSERT_NE(specials, nullptr);
        ASSERT_EQ(general->DataRowCount(), 2);

        // Export for General Relay: every field quoted, inner quotes doubled.
        user.QueueFileDialogAnswer(csv);
        window->SendMessage(WM_COMMAND, CEditCommentCoilDlg::ID_EXPORT_GENERAL_RELAY);
        written = KvReadTestBytes(dir.Native("general.csv"));

        // An edit, then Import for General Relay: asked first, then the file's rows.
        general->m_grid.SetItemText(1, 4, L"edited");
        general->m_grid.SetModified(TRUE);
        user.QueueMessageBoxAnswer(IDYES);
        user.QueueFileDialogAnswer(csv);
        window->SendMessage(WM_COMMAND, CEditCommentCoilDlg::ID_IMPORT_GENERAL_RELAY);
        asked = user.LastMessageBoxText();
        rowsAfterImport = general->DataRowCount();
        commentAfterImport = general->m_grid.GetItemText(2, 4);

        // The special-relay commands belong to their own tab.
        user.QueueFileDialogAnswer(src);
        window->SendMessage(WM_COMMAND, CEditCommentCoilDlg::ID_IMPORT_SPECIAL_RELAY);
        EXPECT_EQ(specials->DataRowCount(), 0);
        window->SelectTab(static_cast<int>(CommentTableKind::SpecialRelay));
        window->SendMessage(WM_COMMAND, CEditCommentCoilDlg::ID_IMPORT_SPECIAL_RELAY);
        for (int row = 1; row <= specials->DataRowCount(); ++row)
            special.push_back(specials->m_grid.GetItemText(row, 1) + L"|" + specials->m_grid.GetItemText(row, 2) +
                              L"|" + specials->m_grid.GetItemText(row, 4));
        window->SendMessage(WM_COMMAND, CEditCommentDlg::ID_CLOSE);
    });
    Frame()->SendMessage(WM_COMMAND, ID_ROAD_EDIT_COMMENT_WINDOW, 0);
    CScriptedUser::Pump();
    ASSERT_TRUE(ran);
    EXPECT_EQ(written, "\"X001\",\"K1\",\"\",\"pump\",\"\"\r\n\"X002\",\"K2\",\"\",\"fan \"\"big\"\", left\",\"\"\r\n");
    if (RoadLanguage() == 1033) {
        EXPECT_EQ(asked, L"An edit result will be deleted. Is it all right?");
    }
    EXPECT_FALSE(asked.IsEmpty());
    EXPECT_EQ(rowsAfterImport, 2);
    EXPECT_EQ(commentAfterImport, L"fan \"big\", left");
    EXPECT_EQ(special, (std::vector<CString>{L"M8000|RUN|", L"M8002|STOP|halt"}));
    // Each chooser offers the folder of its last file next time.
    const CString general = AfxGetApp()->GetProfileString(L"EDITCOMMENT", L"IMPORT_RERAY_PATH", L"");
    std::error_code error;
    EXPECT_TRUE(std::filesystem::equivalent(KvNativePath(general), dir.path, error)) << CStringA(general).GetString();
    EXPECT_TRUE(std::filesystem::equivalent(KvNativePath(TheAppSettingValues().pathSpecialrelay), dir.path, error));
}

}  // namespace road_relay_files
