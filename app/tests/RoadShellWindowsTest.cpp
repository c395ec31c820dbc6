// The shell's windows through the started program: files dropped on the main
// window open in windows of their own (a file of no known kind is refused
// with its message and the others still open), and Window > Window
// Management lists the open drawing windows, brings the chosen one forward
// and closes the chosen ones; closing from full screen asks about changed
// pages before it leaves full screen.

#include "app/LentraxApp.h"
#include "app/MainFrame.h"
#include "app/WindowManagerDialog.h"
#include "app/tests/RoadSupport.h"
#include "commands/PDFuncManager.h"
#include "document/LentraxDoc.h"
#include "platform/afx/MultiDocTemplate.h"
#include "platform/testing/DialogDriver.h"
#include "platform/testing/ScriptedMenu.h"
#include "platform/testing/ScriptedMouse.h"
#include "platform/testing/ScriptedUser.h"
#include "platform/win/OleDropTarget.h"
#include "platform/win/UserInput.h"
#include "platform/win/WinApi.h"
#include "view/LentraxView.h"

#include <gtest/gtest.h>

#include <fstream>
#include <vector>

namespace {

constexpr UINT kWindowManagement = 33698;
constexpr UINT kUnsupportedFileType = 24014;
constexpr UINT kFullScreen = 33478;

class AppRoadShellWindows : public KvRoadProgramTest {
protected:
    // The paths of the open documents, in the template's order.
    std::vector<CString> OpenPaths() const
    {
        std::vector<CString> paths;
        for (POSITION t = program->GetFirstDocTemplatePosition(); t != nullptr;) {
            CDocTemplate* templ = program->GetNextDocTemplate(t);
            for (POSITION d = templ->GetFirstDocPosition(); d != nullptr;)
                paths.push_back(templ->GetNextDoc(d)->GetPathName());
        }
        return paths;
    }
    CString ActivePath() const
    {
        CLentraxView* view = ActiveView();
        return view != nullptr && view->GetDocument() != nullptr ? view->GetDocument()->GetPathName() : CString();
    }
};

}  // namespace

KV_ROAD_IN_BOTH_LANGUAGES(AppRoadShellWindows);

TEST_P(AppRoadShellWindows, DroppedFilesOpenAndAnUnknownKindIsRefusedAlone)
{
    KvScratchFolder dir;
    const CString first = KvMakeThreePageRoadDrawing(dir, "dropped1.pdn");
    const CString second = KvMakeThreePageRoadDrawing(dir, "dropped2.pdn");
    const CString other = dir.File("notes.xyz");
    std::ofstream(dir.Native("notes.xyz")) << "not a drawing\n";
    ASSERT_TRUE(StartProgram());
    ASSERT_TRUE(OpenPaths().empty());

    CScriptedUser user;
    const DROPEFFECT effect = KvDragFilesOnto(Frame()->GetSafeHwnd(), {first, other, second}, POINT{200, 200});
    CScriptedUser::Pump();
    EXPECT_EQ(effect, static_cast<DROPEFFECT>(DROPEFFECT_COPY));

    const std::vector<CString> open = OpenPaths();
    ASSERT_EQ(open.size(), 2u);
    EXPECT_EQ(open[0].CompareNoCase(first), 0);
    EXPECT_EQ(open[1].CompareNoCase(second), 0);
    CString refused;
    refused.LoadString(kUnsupportedFileType);
    ASSERT_EQ(user.MessageBoxes().size(), 1u);
    EXPECT_EQ(user.LastMessageBoxText(), refused);

    // The last dropped drawing is in front, on its first page.
    CLentraxView* view = ActiveView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(ActivePath().CompareNoCase(second), 0);
    EXPECT_EQ(view->GetViewPageNo(), 1);
    EXPECT_TRUE(KvRoadInkAt(view, CDoublePoint(600, 300)));
}

TEST_P(AppRoadShellWindows, WindowManagementBringsTheChosenWindowForwardAndClosesTheChosenOnes)
{
    KvScratchFolder dir;
    const CString first = KvMakeThreePageRoadDrawing(dir, "listed1.pdn");
    const CString second = KvMakeThreePageRoadDrawing(dir, "listed2.pdn");
    // Both on the command line; the one named last is in front.
    ASSERT_TRUE(StartProgram(first + L"\" \"" + second));
    ASSERT_EQ(OpenPaths().size(), 2u);
    ASSERT_EQ(ActivePath().CompareNoCase(second), 0);

    auto choose = [](CListBox& list, int row) {
        list.SetSel(-1, FALSE);
        list.SetSel(row, TRUE);
        list.GetParent()->SendMessage(WM_COMMAND, MAKEWPARAM(2220, LBN_SELCHANGE),
                                      reinterpret_cast<LPARAM>(list.GetSafeHwnd()));
    };
    auto rowOf = [](const std::vector<CString>& items, const CString& label) {
        for (size_t i = 0; i < items.size(); ++i)
            if (items[i].CompareNoCase(label) == 0)
                return static_cast<int>(i);
        return -1;
    };

    // Open: the first drawing's window comes forward and the dialog ends.
    CScriptedUser user;
    std::vector<CString> listed;
    user.OnDialog(CWindowManagerDialog::IDD, [&](CDialogDriver& d) {
        auto* dialog = dynamic_cast<CWindowManagerDialog*>(d.Dialog());
        ASSERT_NE(dialog, nullptr);
        listed = d.Items(2220);
        const int row = rowOf(listed, first + L"-1");
        ASSERT_GE(row, 0);
        // The active window's row is the one selected.
        EXPECT_EQ(dialog->WindowList().GetSel(rowOf(listed, second + L"-1")), 1);
        choose(dialog->WindowList(), row);
        EXPECT_TRUE(d.IsEnabled(2223));
        EXPECT_FALSE(d.IsEnabled(2224));
        EXPECT_TRUE(d.Click(2223));
    });
    ASSERT_TRUE(KvScriptedMenuChoose(Frame()->GetSafeHwnd(), kWindowManagement));
    CScriptedUser::Pump();
    EXPECT_EQ(listed.size(), 2u);
    EXPECT_EQ(ActivePath().CompareNoCase(first), 0);

    // The first drawing's marker line picked and deleted: its row bears the
    // changed mark.
    CLentraxView* front = ActiveView();
    ASSERT_NE(front, nullptr);
    KvWaitUntilTheViewTakesClicks();
    CScriptedMouse mouse(front);
    mouse.Click(front->ScrolledToClient(front->WorldToDevice(CDoublePoint(600, 300))));
    CScriptedUser::Pump();
    ASSERT_NE(CPDFuncManager::HasSelection(), 0);
    KvUserKey(front->GetSafeHwnd(), VK_DELETE);
    CScriptedUser::Pump();

    // Close Window: the chosen window goes, the list keeps the other one.
    std::vector<CString> after;
    user.OnDialog(CWindowManagerDialog::IDD, [&](CDialogDriver& d) {
        auto* dialog = dynamic_cast<CWindowManagerDialog*>(d.Dialog());
        ASSERT_NE(dialog, nullptr);
        const int row = rowOf(d.Items(2220), second + L"-1");
        ASSERT_GE(row, 0);
        choose(dialog->WindowList(), row);
        EXPECT_TRUE(d.Click(2221));
        after = d.Items(2220);
        EXPECT_TRUE(d.Click(IDOK));
    });
    ASSERT_TRUE(KvScriptedMenuChoose(Frame()->GetSafeHwnd(), kWindowManagement));
    CScriptedUser::Pump();
    ASSERT_EQ(after.size(), 1u);
    EXPECT_EQ(after[0].CompareNoCase(first + L"-1 *"), 0);
    const std::vector<CString> open = OpenPaths();
    ASSERT_EQ(open.size(), 1u);
    EXPECT_EQ(open[0].CompareNoCase(first), 0);
    EXPECT_TRUE(user.UnscriptedDialogs().empty());
    EXPECT_TRUE(user.MessageBoxes().empty());
}

// Screen > Full Screen, then closing with a changed page: Cancel at the
// question leaves the program in full screen; closing for good saves the
// frame's normal place, where the next start puts it.
TEST_P(AppRoadShellWindows, ClosingFromFullScreenAsksFirstAndKeepsTheNormalPlace)
{
    KvScratchFolder dir;
    const CString path = KvMakeThreePageRoadDrawing(dir, "full.pdn");
    ASSERT_TRUE(StartProgram(path));
    CMainFrame* frame = Frame();
    ASSERT_NE(frame, nullptr);
    const CRect placed(60, 40, 1060, 760);
    frame->ShowWindow(SW_SHOWNORMAL);
    frame->MoveWindow(placed);
    CScriptedUser::Pump();

    ASSERT_TRUE(KvScriptedMenuChoose(frame->GetSafeHwnd(), kFullScreen));
    CScriptedUser::Pump();
    ASSERT_TRUE(frame->IsFullScreen());
    EXPECT_EQ(::GetMenu(frame->GetSafeHwnd()), nullptr);
    CLentraxView* view = ActiveView();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->GetParentFrame()->IsZoomed());
    view->GetDocument()->GetPageData(1)->SetModified(TRUE);

    CScriptedUser user;
    user.QueueMessageBoxAnswer(IDCANCEL);
    frame->SendMessage(WM_COMMAND, ID_APP_EXIT, 0);
    CScriptedUser::Pump();
    ASSERT_EQ(user.MessageBoxes().size(), 1u);
    ASSERT_EQ(program->m_pMainWnd, frame);
    EXPECT_TRUE(frame->IsFullScreen());
    EXPECT_EQ(::GetMenu(frame->GetSafeHwnd()), nullptr);
    EXPECT_NE(::GetWindowLongPtr(frame->GetSafeHwnd(), GWL_STYLE) & WS_POPUP, 0);

    user.QueueMessageBoxAnswer(IDNO);
    frame->SendMessage(WM_COMMAND, ID_APP_EXIT, 0);
    CScriptedUser::Pump();
    EXPECT_EQ(user.PendingMessageBoxAnswers(), 0u);
    ASSERT_EQ(program->m_pMainWnd, nullptr);
    program->ExitInstance();
    program.reset();

    ASSERT_TRUE(StartProgram());
    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement;
    ASSERT_TRUE(Frame()->GetWindowPlacement(&placement));
    EXPECT_EQ(CRect(placement.rcNormalPosition), placed);
    EXPECT_NE(placement.showCmd, static_cast<UINT>(SW_SHOWMAXIMIZED));
    EXPECT_FALSE(Frame()->IsFullScreen());
    EXPECT_NE(::GetWindowLongPtr(Frame()->GetSafeHwnd(), GWL_STYLE) & WS_CAPTION, 0);
}
