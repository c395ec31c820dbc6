// The frame's page and project services of files/ in the running program:
// they find its documents and the active view, open a drawing at a page,
// and an inserted page moves the open view with its page.

#include "app/MainFrame.h"
#include "app/MainFrameBars.h"
#include "app/tests/AppTestSupport.h"
#include "platform/testing/ScriptedUser.h"
#include "files/FramePageCommands.h"
#include "files/FramePageServices.h"
#include "files/OptionAreas.h"
#include "platform/core/files/File.h"
#include "view/LentraxView.h"
#include "view/MapWindow.h"
#include "view/PagePreview.h"
#include "view/ViewScreenCommands.h"
#include "settings/ProgramSettings.h"
#include "files/FrameFileHost.h"
#include "platform/win/UserInput.h"

#include "platform/win/WinApi.h"

#include <cmath>

namespace {

class AppFrameFileHost : public KvAppRunTest {};

// A drawing of two named pages.
CString MakeTwoPageDrawing(const KvScratchFolder& folder)
{
    const CString path = KvMakeTestDrawing(folder, "plan.PDN");
    CFile file;
    EXPECT_TRUE(file.Open(path, CFile::modeReadWrite));
    CDLL_Rawfile raw;
    EXPECT_TRUE(raw.ZumenHeaderRead(file));
    ZbnHeaderED header = raw.m_ZbnHeader;
    for (short page = 1; page <= 2; ++page) {
        CObList none;
        CPageInfo info;
        info.m_strPageName = page == 1 ? L"one" : L"two";
        info.pageKind = 1;
        CDLL_Rawfile writer(&none);
        EXPECT_EQ(writer.OpenedZbnDataWrite(file, &header, page, &info, 0), 1);
    }
    return path;
}

// The frame's child window captioned "Map Window", or null.
HWND MapWindowOf(CWnd* frame)
{
    for (HWND h = ::GetWindow(frame->GetSafeHwnd(), GW_CHILD); h != nullptr; h = ::GetWindow(h, GW_HWNDNEXT))
        if (KvGetWindowText(h) == L"Map Window")
            return h;
    return nullptr;
}

}  // namespace

TEST_F(AppFrameFileHost, ThePageServicesWorkOnTheProgramsDocumentsAndViews)
{
    KvScratchFolder dir;
    const CString drawing = MakeTwoPageDrawing(dir);
    KvRecordingFrameLink link;
    link.reallyOpen = true;
    CLentraxApp app;
    app.m_lpCmdLine = wcsdup(L"");
    ASSERT_TRUE(app.InitInstance());
    EXPECT_EQ(CFramePageServices::OnGetActiveDocKind(), -1);

    ASSERT_TRUE(CFramePageServices::OpenDrawingAtPage(drawing, 0));
    auto* view = dynamic_cast<CLentraxView*>(app.GetActiveView());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(CFramePageServices::OnGetActiveDocKind(), 1);
    EXPECT_TRUE(CFramePageServices::OnIsActiveDocDrawing());
    EXPECT_EQ(view->GetViewPageNo(), 1);
    EXPECT_TRUE(CFramePageServices::OnIsPageLoaded(drawing, 1));
    // The same answers come through the frame's messages.
    CWnd* frame = app.m_pMainWnd;
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->SendMessage(FM_GETACTIVEDOCKIND, 0, 0), 1);
    EXPECT_EQ(frame->SendMessage(FM_ISACTIVEDOCDRAWING, 0, 0), TRUE);
    EXPECT_EQ(frame->SendMessage(FM_ISPAGELOADED, reinterpret_cast<WPARAM>(drawing.GetString()), 1), TRUE);
    EXPECT_EQ(frame->SendMessage(FM_ISPAGELOADED, reinterpret_cast<WPARAM>(drawing.GetString()), 2), FALSE);

    // An option area's place reaches the program: the view zooms to it.
    CDoubleRect place(10, 10, 60, 40);
    CDoubleRect before;
    view->GetVisibleWorldRect(before);
    EXPECT_TRUE(OptionAreaHost().ZoomViewToArea(view, place));
    CDoubleRect after;
    view->GetVisibleWorldRect(after);
    EXPECT_LT(after.Width(), before.Width());

    // An option area on the other page: with "replace" the window moves
    // there, without it a second window opens on the page; both show the area.
    int windows = 0;
    for (POSITION pos = view->GetDocument()->GetFirstViewPosition(); pos; view->GetDocument()->GetNextView(pos))
        ++windows;
    EXPECT_TRUE(OptionAreaHost().OpenPageAtArea(drawing, 2, place, TRUE));
    EXPECT_EQ(app.GetActiveView(), view);
    EXPECT_EQ(view->GetViewPageNo(), 2);
    EXPECT_TRUE(OptionAreaHost().OpenPageAtArea(drawing, 1, place, FALSE));
    auto* second = dynamic_cast<CLentraxView*>(app.GetActiveView());
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, view);
    EXPECT_EQ(second->GetViewPageNo(), 1);
    EXPECT_EQ(view->GetViewPageNo(), 2);
    CDoubleRect shown;
    second->GetVisibleWorldRect(shown);
    EXPECT_LT(shown.Width(), before.Width()) << "the new window starts on the area";
    int windowsAfter = 0;
    for (POSITION pos = view->GetDocument()->GetFirstViewPosition(); pos; view->GetDocument()->GetNextView(pos))
        ++windowsAfter;
    EXPECT_EQ(windowsAfter, windows + 1);
    second->GetParentFrame()->DestroyWindow();
    CScriptedUser::Pump();
    ASSERT_EQ(app.GetActiveView(), view);
    ASSERT_EQ(view->GoToPage(1), 1);

    // A page in front of the shown one: the view keeps its page, now number 2.
    EXPECT_EQ(CFramePageCommands::InsertPage(drawing, 1), 1);
    EXPECT_EQ(view->GetViewPageNo(), 2);
    EXPECT_TRUE(CFramePageServices::OnIsPageLoaded(drawing, 2));
    EXPECT_FALSE(CFramePageServices::OnIsPageLoaded(drawing, 1));

    Shutdown(app);
    EXPECT_EQ(CFramePageServices::OnGetActiveDocKind(), -1);
    EXPECT_FALSE(CFramePageServices::OnIsPageLoaded(drawing, 0));
}

// The page bar's boxes are the frame's page services' boxes: a page change
// in the view shows in the number box, and a number typed there shows that
// page. (The page box lists a drawing's page table, which the program does
// not build yet.)
TEST_F(AppFrameFileHost, ThePageBarFollowsTheViewAndMovesItToTheTypedPage)
{
    KvScratchFolder dir;
    const CString drawing = MakeTwoPageDrawing(dir);
    KvRecordingFrameLink link;
    link.reallyOpen = true;
    CLentraxApp app;
    app.m_lpCmdLine = wcsdup(L"");
    ASSERT_TRUE(app.InitInstance());
    auto* frame = dynamic_cast<CMainFrame*>(app.m_pMainWnd);
    ASSERT_NE(frame, nullptr);
    ASSERT_NE(frame->Bars(), nullptr);
    CToolBarControls& controls = frame->Bars()->m_controls;
    EXPECT_EQ(FrameFileHost().GetPageCombo(), &controls.m_wndPageCombo);
    EXPECT_EQ(FrameFileHost().GetPageInput(), &controls.m_wndPageInput);

    const int combo = TheProgramSettings().disp.pageSelCombo;
    TheProgramSettings().disp.pageSelCombo = 0;
    ASSERT_TRUE(CFramePageServices::OpenDrawingAtPage(drawing, 0));
    KvPumpPendingMessages();
    auto* view = dynamic_cast<CLentraxView*>(app.GetActiveView());
    ASSERT_NE(view, nullptr);
    view->SendMessage(VM_GO_TO_PAGE, 2, 0);
    KvPumpPendingMessages();
    EXPECT_EQ(view->GetViewPageNo(), 2);
    EXPECT_EQ(KvGetWindowText(controls.m_wndPageInput.GetSafeHwnd()), L"2");

    controls.m_wndPageInput.SetWindowText(L"1");
    controls.m_wndPageInput.SendMessage(WM_COMMAND, CPageInput::kRequestPageCommand, 0);
    KvPumpPendingMessages();
    EXPECT_EQ(view->GetViewPageNo(), 1);
    TheProgramSettings().disp.pageSelCombo = combo;
    Shutdown(app);
}

TEST_F(AppFrameFileHost, TheMapWindowOpensForADrawingAndItsClickCentresTheActiveView)
{
    KvScratchFolder dir;
    const CString drawing = MakeTwoPageDrawing(dir);
    KvRecordingFrameLink link;
    link.reallyOpen = true;
    CLentraxApp app;
    app.m_lpCmdLine = wcsdup(L"");
    ASSERT_TRUE(app.InitInstance());
    CWnd* frame = app.m_pMainWnd;
    ASSERT_NE(frame, nullptr);
    // No view: the command opens nothing.
    frame->SendMessage(WM_COMMAND, ID_TOOL_MAP_WINDOW, 0);
    EXPECT_EQ(MapWindowOf(frame), nullptr);

    ASSERT_TRUE(CFramePageServices::OpenDrawingAtPage(drawing, 1));
    auto* view = dynamic_cast<CLentraxView*>(app.GetActiveView());
    ASSERT_NE(view, nullptr);
    frame->SendMessage(WM_COMMAND, ID_TOOL_MAP_WINDOW, 0);
    EXPECT_NE(MapWindowOf(frame), nullptr);

    // Zoomed in on the lower left, a click on the upper right of the map moves the view there.
    CDoubleRect corner(0, 0, 20, 20);
    ASSERT_EQ(view->ZoomToWorldRect(&corner, FALSE, TRUE), 1);
    const CPoint before = view->GetScrollOrigin();
    CDoubleRect visible;
    view->GetVisibleWorldRect(visible);
    CDoublePoint far(300, 200);
    frame->SendMessage(FM_CENTRE_ACTIVE_VIEW, reinterpret_cast<WPARAM>(&far), 0);
    EXPECT_NE(view->GetScrollOrigin(), before);
    view->GetVisibleWorldRect(visible);
    EXPECT_NEAR((visible.x1 + visible.x2) / 2, far.x, std::fabs(visible.x2 - visible.x1) / 2);

    // The context menu's Close, and the command again toggles it.
    frame->SendMessage(WM_COMMAND, ID_MAP_WINDOW_CLOSE, 0);
    EXPECT_EQ(MapWindowOf(frame), nullptr);
    frame->SendMessage(WM_COMMAND, ID_TOOL_MAP_WINDOW, 0);
    EXPECT_NE(MapWindowOf(frame), nullptr);
    frame->SendMessage(WM_COMMAND, ID_TOOL_MAP_WINDOW, 0);
    EXPECT_EQ(MapWindowOf(frame), nullptr);
    Shutdown(app);
}
