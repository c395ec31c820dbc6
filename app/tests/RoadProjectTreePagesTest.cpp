// The pages of a drawing worked on in the project tree of the started
// program: Ctrl+C copies the selected pages, Ctrl+V pastes them above the
// caret page, Enter opens the caret page (its marker is drawn where the view
// puts it), and Delete Page removes the selected pages from the open drawing.
#include "app/LentraxApp.h"
#include "app/MainFrame.h"
#include "app/MainFrameBars.h"
#include "app/tests/RoadSupport.h"
#include "document/LentraxDoc.h"
#include "files/ProjectBar.h"
#include "outside/entcore/Line.h"
#include "outside/streamer/DLL_Rawfile.h"
#include "platform/testing/ScriptedUser.h"
#include "platform/win/UserInput.h"
#include "view/LentraxView.h"

#include <vector>

namespace {

constexpr UINT kTreeDeletePages = 33133;

// The page of the three-page road drawing whose marker a page of the file
// holds (0 when none).
int MarkerOf(const CString& path, short page)
{
    for (const CDoublePoint& end : KvRoadSegmentEndsInFile(path, page))
        if (end.x == 900 && end.y >= 300 && end.y <= 900)
            return static_cast<int>(end.y / 300);
    return 0;
}

int TreePageCount(const CString& path)
{
    CDLL_Rawfile reader;
    EXPECT_NE(reader.ZumenHeaderRead(path), 0);
    return reader.m_ZbnHeader.pageCount;
}

class AppRoadProjectTreePages : public KvRoadProgramTest {
protected:
    CScriptedUser user;
    KvScratchFolder dir;

    CProjectBar& Bar() { return Frame()->Bars()->m_wndProjectBar; }
    HTREEITEM PageItem(const CString& path, int page)
    {
        return Bar().FindPageItem(Bar().GetRootTreeItem(), path, page);
    }
    // A key pressed in the tree, with Ctrl held or not.
    void TreeKey(UINT key, bool control)
    {
        if (control)
            KvUserSetKeyDown(VK_CONTROL, TRUE);
        KvUserKey(Bar().m_wndTree.GetSafeHwnd(), key);
        if (control)
            KvUserSetKeyDown(VK_CONTROL, FALSE);
        CScriptedUser::Pump();
    }
};

} // namespace

KV_ROAD_IN_BOTH_LANGUAGES(AppRoadProjectTreePages);

TEST_P(AppRoadProjectTreePages, CopyPasteOpenAndDeleteThroughTheTree)
{
    const CString path = KvMakeThreePageRoadDrawing(dir, "tree.pdn");
    ASSERT_TRUE(StartProgram());
    ASSERT_TRUE(Bar().AddToProjectBar(path, FALSE));
    HTREEITEM drawing = Bar().FindDrawingItem(Bar().GetRootTreeItem(), path);
    ASSERT_NE(drawing, nullptr);
    Bar().ExpandItem(Bar().GetRootTreeItem(), TVE_EXPAND);
    Bar().ExpandItem(drawing, TVE_EXPAND);
    Bar().m_wndTree.SetFocus();

    // Pages 2 and 3 copied, pasted above page 1: the file holds 2, 3, 1, 2, 3.
    Bar().m_wndTree.ClearSelection();
    ASSERT_TRUE(Bar().m_wndTree.SelectItems(PageItem(path, 2), PageItem(path, 3)));
    TreeKey('C', true);
    Bar().m_wndTree.ClearSelection();
    Bar().m_wndTree.SelectItem(PageItem(path, 1));
    TreeKey('V', true);
    ASSERT_EQ(TreePageCount(path), 5);
    const std::vector<int> pasted = {MarkerOf(path, 1), MarkerOf(path, 2), MarkerOf(path, 3), MarkerOf(path, 4),
                                     MarkerOf(path, 5)};
    EXPECT_EQ(pasted, (std::vector<int>{2, 3, 1, 2, 3}));
    EXPECT_EQ(Bar().CountChildItems(drawing), 5);
    EXPECT_TRUE(user.MessageBoxes().empty());

    // Enter on page 1 opens it: the view draws the copy of page 2.
    Bar().m_wndTree.ClearSelection();
    Bar().m_wndTree.SelectItem(PageItem(path, 1));
    TreeKey(VK_RETURN, false);
    CLentraxView* view = ActiveView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->m_nPage, 1);
    EXPECT_TRUE(KvRoadInkAt(view, CDoublePoint(600, 600)));
    EXPECT_FALSE(KvRoadInkAt(view, CDoublePoint(600, 300)));

    // Pages 4 and 5 deleted from the open drawing, after the question.
    Bar().m_wndTree.ClearSelection();
    ASSERT_TRUE(Bar().m_wndTree.SelectItems(PageItem(path, 4), PageItem(path, 5)));
    user.QueueMessageBoxAnswer(IDYES);
    Frame()->SendMessage(WM_COMMAND, kTreeDeletePages, 0);
    CScriptedUser::Pump();
    EXPECT_EQ(user.PendingMessageBoxAnswers(), 0u);
    ASSERT_EQ(TreePageCount(path), 3);
    EXPECT_EQ(view->GetDocument()->m_ZbnHeader.pageCount, 3);
    EXPECT_EQ(MarkerOf(path, 3), 1);
    EXPECT_EQ(Bar().CountChildItems(drawing), 3);
}
