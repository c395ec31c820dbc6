// Deleting a page that a window shows, through the started program: the
// frame closes that window first, and while it does the document commands
// stay grey.

#include "app/MainFrame.h"
#include "app/MainFrameBars.h"
#include "files/ProjectBar.h"
#include "app/tests/RoadSupport.h"
#include "commands/PDFuncManager.h"
#include "document/DataContainer.h"
#include "document/LentraxDoc.h"
#include "files/FramePageCommands.h"
#include "files/FrameViewServices.h"
#include "outside/streamer/DLL_Rawfile.h"
#include "platform/testing/ScriptedMenu.h"
#include "platform/testing/ScriptedMouse.h"
#include "platform/testing/ScriptedUser.h"
#include "platform/win/UserInput.h"
#include "view/LentraxView.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

constexpr UINT kClosingRoadSaveAll = 33008;

// The moment the frame closes the page's window, the user looks at the
// File menu: Save All is grey while the frame closes the page's windows.
struct ClosingRoadWatch {
    HWND frame = nullptr;
    WNDPROC original = nullptr;
    int closes = 0;
    BOOL closingSeen = FALSE;
    BOOL saveAllChosen = TRUE;
};
ClosingRoadWatch g_closingRoadWatch;

LRESULT ClosingRoadProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    ClosingRoadWatch& w = g_closingRoadWatch;
    if (message == WM_CLOSE && w.closes++ == 0) {
        w.closingSeen = g_BatchClosing;
        w.saveAllChosen = KvScriptedMenuChoose(w.frame, kClosingRoadSaveAll);
    }
    return ::CallWindowProc(w.original, window, message, wParam, lParam);
}

class AppRoadClosingPages : public KvRoadProgramTest {};

}  // namespace

KV_ROAD_IN_BOTH_LANGUAGES(AppRoadClosingPages);

TEST_P(AppRoadClosingPages, DocumentCommandsWaitWhileTheWindowsOfADeletedPageClose)
{
    KvScratchFolder dir;
    const CString path = KvMakeThreePageRoadDrawing(dir, "closing.pdn");
    ASSERT_TRUE(StartProgram(path));
    CMainFrame* frame = Frame();
    CLentraxView* view = ActiveView();
    ASSERT_NE(view, nullptr);
    CLentraxDoc* doc = view->GetDocument();
    ASSERT_EQ(doc->m_ZbnHeader.pageCount, 3);

    // The marker line of page 1 picked and deleted: the page is changed.
    KvWaitUntilTheViewTakesClicks();
    CScriptedMouse mouse(view);
    mouse.Click(view->ScrolledToClient(view->WorldToDevice(CDoublePoint(600, 300))));
    CScriptedUser::Pump();
    ASSERT_NE(CPDFuncManager::HasSelection(), 0);
    KvUserKey(view->GetSafeHwnd(), VK_DELETE);
    CScriptedUser::Pump();
    ASSERT_TRUE(doc->GetPageData(1)->IsModified());

    // Page 1 picked in the project tree and deleted.
    CProjectBar& bar = frame->Bars()->m_wndProjectBar;
    if (bar.FindDrawingItem(bar.GetRootTreeItem(), path) == nullptr) {
        ASSERT_TRUE(bar.AddToProjectBar(path, TRUE));
    }
    HTREEITEM drawing = bar.FindDrawingItem(bar.GetRootTreeItem(), path);
    ASSERT_NE(drawing, nullptr);
    bar.ListDrawingPages(drawing);
    HTREEITEM first = bar.m_wndTree.GetChildItem(drawing);
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(bar.GetPageNumberOfItem(first), 1);
    bar.m_wndTree.ClearSelection();
    bar.m_wndTree.SelectItem(first);

    CScriptedUser user;
    g_closingRoadWatch = ClosingRoadWatch{};
    g_closingRoadWatch.frame = frame->GetSafeHwnd();
    HWND child = view->GetParentFrame()->GetSafeHwnd();
    g_closingRoadWatch.original = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtr(child, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ClosingRoadProc)));
    ASSERT_NE(g_closingRoadWatch.original, nullptr);
    user.QueueMessageBoxAnswer(IDYES);  // delete the page
    EXPECT_TRUE(KvScriptedMenuChoose(frame->GetSafeHwnd(), kClosingRoadSaveAll)) << "Save All before the deletion";
    CScriptedUser::Pump();
    frame->SendMessage(WM_COMMAND, ID_FRAME_DELETE_PAGE);
    CScriptedUser::Pump();

    EXPECT_EQ(g_closingRoadWatch.closes, 1);
    EXPECT_TRUE(g_closingRoadWatch.closingSeen);
    EXPECT_FALSE(g_closingRoadWatch.saveAllChosen) << "Save All was not grey while the page's window closed";
    EXPECT_FALSE(g_BatchClosing);
    // The drawing's last window went, and the drawing with it; its file
    // lost the page.
    EXPECT_EQ(frame->FindOpenDocument(path), nullptr);
    CFile file;
    ASSERT_TRUE(file.Open(path, CFile::modeRead | CFile::shareDenyNone));
    CDLL_Rawfile raw;
    ASSERT_TRUE(raw.ZumenHeaderRead(file));
    EXPECT_EQ(raw.m_ZbnHeader.pageCount, 2);
}

// A changed page deleted while its window shows it: the window closes with
// the other windows of the deletion, so the save question offers Yes and No
// only; No lets the window go and the page is deleted.
TEST_P(AppRoadClosingPages, AChangedPageBeingDeletedIsAskedAboutWithoutCancel)
{
    KvScratchFolder dir;
    const CString path = KvMakeThreePageRoadDrawing(dir, "asked.pdn");
    ASSERT_TRUE(StartProgram(path));
    CMainFrame* frame = Frame();
    CLentraxView* view = ActiveView();
    ASSERT_NE(view, nullptr);
    CLentraxDoc* doc = view->GetDocument();

    KvWaitUntilTheViewTakesClicks();
    CScriptedMouse mouse(view);
    mouse.Click(view->ScrolledToClient(view->WorldToDevice(CDoublePoint(600, 300))));
    CScriptedUser::Pump();
    ASSERT_NE(CPDFuncManager::HasSelection(), 0);
    KvUserKey(view->GetSafeHwnd(), VK_DELETE);
    CScriptedUser::Pump();
    ASSERT_TRUE(doc->GetPageData(1)->IsModified());

    CProjectBar& bar = frame->Bars()->m_wndProjectBar;
    if (bar.FindDrawingItem(bar.GetRootTreeItem(), path) == nullptr) {
        ASSERT_TRUE(bar.AddToProjectBar(path, TRUE));
    }
    HTREEITEM drawing = bar.FindDrawingItem(bar.GetRootTreeItem(), path);
    ASSERT_NE(drawing, nullptr);
    bar.ListDrawingPages(drawing);
    HTREEITEM first = bar.m_wndTree.GetChildItem(drawing);
    ASSERT_NE(first, nullptr);
    bar.m_wndTree.ClearSelection();
    bar.m_wndTree.SelectItem(first);

    CScriptedUser user;
    user.QueueMessageBoxAnswer(IDYES);  // delete the page
    user.QueueMessageBoxAnswer(IDNO);   // its changes are not saved
    frame->SendMessage(WM_COMMAND, ID_FRAME_DELETE_PAGE);
    CScriptedUser::Pump();

    CString question;
    AfxFormatString2(question, 24016, path.GetString(), L"1");
    bool asked = false;
    for (const auto& shown : user.MessageBoxes()) {
        if (shown.text != question)
            continue;
        asked = true;
        EXPECT_EQ(shown.type & 0x0F, static_cast<UINT>(MB_YESNO));
    }
    EXPECT_TRUE(asked);
    EXPECT_FALSE(g_BatchClosing);
    EXPECT_EQ(frame->FindOpenDocument(path), nullptr);
    CFile file;
    ASSERT_TRUE(file.Open(path, CFile::modeRead | CFile::shareDenyNone));
    CDLL_Rawfile raw;
    ASSERT_TRUE(raw.ZumenHeaderRead(file));
    EXPECT_EQ(raw.m_ZbnHeader.pageCount, 2);
}
