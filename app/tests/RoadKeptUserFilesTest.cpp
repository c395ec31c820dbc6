// The user's files stay as the user left them, through the started
// program: a connector list whose texts end in blanks is saved back byte
// for byte; looking at Edit Comment on a drawing without comments leaves
// both tables beside it, empty; the comment dictionary's next save removes the
// temporary an interrupted save left beside it.
#include "app/MainFrame.h"
#include "app/tests/RoadSupport.h"
#include "circuit/CommentDictionary.h"
#include "circuit/EditCommentDlg.h"
#include "circuit/EditDictionaryDlg.h"
#include "devices/connectors/ConnectorFiles.h"
#include "devices/connectors/ConnectorListDialog.h"
#include "files/SideFiles.h"
#include "platform/core/CodePage.h"
#include "platform/core/files/FileSystem.h"
#include "platform/testing/DialogDriver.h"
#include "platform/testing/ScriptedMenu.h"
#include "platform/testing/ScriptedUser.h"
#include "view/ViewClipboard.h"

#include <algorithm>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

constexpr UINT ID_ROAD_KEPT_FILE_OPEN = 57601;
constexpr UINT ID_ROAD_KEPT_CONNECTOR_LIST = 33464;
constexpr UINT ID_ROAD_KEPT_EDIT_COMMENT = 33294;
constexpr UINT ID_ROAD_KEPT_EDIT_DICTIONARY = 33422;

class AppRoadKeptFiles : public KvRoadProgramTest {
protected:
    KvRecordingFrameLink link;
    CScriptedUser user;
    KvScratchFolder dir;

    CMainFrame* Start()
    {
        link.reallyOpen = true;
        return StartProgram() ? Frame() : nullptr;
    }
    void Open(const CString& path)
    {
        user.QueueFileDialogAnswer(path);
        Frame()->SendMessage(WM_COMMAND, ID_ROAD_KEPT_FILE_OPEN, 0);
        CScriptedUser::Pump();
    }
    void TearDown() override
    {
        StopProgram();
        KvEmptyViewClipboard();
        FreeCommentDictionary();
        KvRoadProgramTest::TearDown();
    }
};

}  // namespace

KV_ROAD_IN_BOTH_LANGUAGES(AppRoadKeptFiles);

// Comments and wire numbers that end in blanks, full fields and texts of
// one blank: the list the program saves when the drawing closes is the
// file it read.
TEST_P(AppRoadKeptFiles, AConnectorListWithTrailingBlanksIsSavedAsItWasRead)
{
    CMainFrame* frame = Start();
    ASSERT_NE(frame, nullptr);
    const CString drawing = KvMakeThreePageRoadDrawing(dir, "panel.pdn");
    CObList list;
    auto* c = new CConnector;
    c->m_strName = L"CN1 ";
    c->m_strComment = L"panel  ";
    c->m_nPinCount = 3;
    const wchar_t* wires[] = {L"W1 ", L" ", L"W3"};
    const CString comments[] = {L"motor lead  ", CString(L'x', 39) + L" ", L" "};
    for (int n = 1; n <= 3; ++n) {
        auto* pin = new CPin_Wire;
        pin->m_nNumber = n;
        pin->m_strMark.Format(L"%d", n);
        pin->m_strWireNo = wires[n - 1];
        pin->m_strComment = comments[n - 1];
        c->m_Pins.AddTail(pin);
    }
    list.AddTail(c);
    const std::string bytes = EncodeConnectorList(list);
    FreeConnectorRecords<CConnector>(list);
    ASSERT_TRUE(KvWriteFileAtomic(dir.Native("panel.CP3"), bytes.data(), bytes.size()));

    Open(drawing);
    ASSERT_NE(program->GetActiveView(), nullptr);
    ASSERT_TRUE(KvScriptedMenuChoose(frame->GetSafeHwnd(), ID_ROAD_KEPT_CONNECTOR_LIST));
    CScriptedUser::Pump();
    auto* dialog = dynamic_cast<CConnectorListDialog*>(frame->GetToolDialog(CMainFrame::kConnectorList));
    ASSERT_NE(dialog, nullptr);
    ASSERT_EQ(dialog->m_Grid.GetRowCount(), 4);
    EXPECT_STREQ(dialog->m_Grid.GetItemText(1, 1), L"W1 ");
    program->CloseAllDocuments(FALSE);
    CScriptedUser::Pump();
    EXPECT_EQ(frame->GetToolDialog(CMainFrame::kConnectorList), nullptr);
    EXPECT_EQ(KvReadTestBytes(dir.Native("panel.CP3")), bytes);
}

// Edit Comment opened and closed on a drawing without coils or functions
// leaves both comment tables, empty; a table the user had is emptied.
TEST_P(AppRoadKeptFiles, EditCommentOnADrawingWithoutCommentsLeavesBothTablesEmpty)
{
    ASSERT_NE(Start(), nullptr);
    const CString drawing = KvMakeThreePageRoadDrawing(dir, "plain.pdn");
    Open(drawing);
    ASSERT_NE(program->GetActiveView(), nullptr);
    bool ran = false;
    user.OnDialog(CEditCommentDlg::IDD, [&](CDialogDriver& d) {
        ran = true;
        auto* window = static_cast<CEditCommentDlg*>(d.Dialog());
        EXPECT_EQ(window->Page(CommentTableKind::GeneralRelay)->DataRowCount(), 0);
        window->SendMessage(WM_COMMAND, CEditCommentDlg::ID_CLOSE);
    });
    Frame()->SendMessage(WM_COMMAND, ID_ROAD_KEPT_EDIT_COMMENT, 0);
    CScriptedUser::Pump();
    EXPECT_TRUE(ran);
    ASSERT_TRUE(std::filesystem::exists(dir.Native("plain.CTB")));
    ASSERT_TRUE(std::filesystem::exists(dir.Native("plain.FTB")));
    EXPECT_EQ(KvReadTestBytes(dir.Native("plain.CTB")), "");
    EXPECT_EQ(KvReadTestBytes(dir.Native("plain.FTB")), "");
    std::vector<std::string> names = dir.Names();
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"plain.CTB", "plain.FTB", "plain.pdn"}));

    // A table the user had is emptied when its rows are all deleted.
    std::ofstream(dir.Native("plain.CTB"), std::ios::binary) << "X001\tK1\t\tpump\t\r\n";
    user.OnDialog(CEditCommentDlg::IDD, [&](CDialogDriver& d) {
        auto* window = static_cast<CEditCommentDlg*>(d.Dialog());
        CEditCommentCoilDlg* general = window->Page(CommentTableKind::GeneralRelay);
        ASSERT_EQ(general->DataRowCount(), 1);
        general->m_grid.DeleteRow(1);
        general->EnsureNewEntryRow();
        EXPECT_EQ(general->DataRowCount(), 0);
        window->SendMessage(WM_COMMAND, CEditCommentDlg::ID_CLOSE);
    });
    Frame()->SendMessage(WM_COMMAND, ID_ROAD_KEPT_EDIT_COMMENT, 0);
    CScriptedUser::Pump();
    EXPECT_EQ(KvReadTestBytes(dir.Native("plain.CTB")), "");
    EXPECT_EQ(KvReadTestBytes(dir.Native("plain.FTB")), "");
}

// A save of the comment dictionary cut off before its rename left its
// temporary (the process that wrote it is gone): the editor's next save
// removes it; a temporary of a process still running stays.
TEST_P(AppRoadKeptFiles, TheDictionarysNextSaveRemovesAnInterruptedSavesTemporary)
{
    const std::string file = home.Native("unicode_dic.txt");
    std::ofstream(file, std::ios::binary) << Utf16FileImage(L"Pump\tP\r\n");
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    int status = 0;
    ::waitpid(child, &status, 0);
    const std::string stale = file + ".kvtmp-" + std::to_string(static_cast<long>(child)) + "-0";
    const std::string running = file + ".kvtmp-" + std::to_string(static_cast<long>(::getppid())) + "-0";
    std::ofstream(stale, std::ios::binary) << std::string(4096, 'x');
    std::ofstream(running, std::ios::binary) << "y";
    // The program's own dictionary editor and save, not the recording link.
    KvSetAppFrameLink(nullptr);
    ASSERT_TRUE(StartProgram());
    bool ran = false;
    user.OnDialog(CEditDictionary::IDD, [&ran](CDialogDriver& d) {
        ran = true;
        auto* editor = static_cast<CEditDictionary*>(d.Dialog());
        editor->m_grid.SetItemText(2, 1, L"Fan");
        editor->m_grid.SetItemText(2, 2, L"F");
        editor->EnsureNewEntryRow();
        d.Click(IDOK);
    });
    Frame()->SendMessage(WM_COMMAND, ID_ROAD_KEPT_EDIT_DICTIONARY, 0);
    CScriptedUser::Pump();
    EXPECT_TRUE(ran);
    EXPECT_EQ(KvReadTestBytes(file), Utf16FileImage(L"Fan\tF\r\nPump\tP\r\n"));
    EXPECT_FALSE(std::filesystem::exists(stale));
    EXPECT_TRUE(std::filesystem::exists(running));
    std::filesystem::remove(running);
}
