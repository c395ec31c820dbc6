// The first grid's title tip over cells too narrow for their text.
#include <gtest/gtest.h>

#include "controls/GridCtrl.h"
#include "controls/GridCtrl2.h"
#include "controls/tests/GridHost.h"
#include "platform/testing/ScriptedMouse.h"

namespace {

// Moves a scripted mouse over a placed grid and checks when the title tip appears and when it
// goes. One cell is too narrow for its text and its neighbour is not, so moving between them shows
// and hides the tip.
class GridTitleTipTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_host.CreateTop(600, 400)); }
    void TearDown() override { m_host.DestroyWindow(); }
    CGridHost m_host;
};

TEST_F(GridTitleTipTest, ShownOnlyForTextThatDoesNotFitAndHiddenByScrolling)
{
    CGridCtrl grid;
    ASSERT_TRUE(m_host.Place(grid, 200, 150));
    grid.SetRowCount(20);
    grid.SetColumnCount(3);
    grid.SetFixedRowCount(1);
    grid.SetFixedColumnCount(1);
    for (int r = 0; r < 20; ++r)
        grid.SetRowHeight(r, 20);
    // Column 1 spans x from 40 to 70 and column 2 from 70 to 100, with row 1 at y from 20 to 40.
    // So (55, 30) hits cell (1, 1) and (85, 30) hits (1, 2).
    grid.SetColumnWidth(0, 40);
    grid.SetColumnWidth(1, 30);
    grid.SetColumnWidth(2, 30);
    grid.UpdateScrollBars();
    grid.SetItemText(1, 1, L"a rather long text for thirty pixels");
    grid.SetItemText(1, 2, L"i");
    ASSERT_NE(grid.m_TitleTip.GetSafeHwnd(), nullptr);

    CScriptedMouse mouse(&grid);
    mouse.Move(CPoint(55, 30));
    EXPECT_TRUE(grid.m_TitleTip.IsShown());
    EXPECT_TRUE(grid.m_TitleTip.IsWindowVisible());
    EXPECT_EQ(grid.m_TitleTip.GetText(), L"a rather long text for thirty pixels");
    // The tip stands over the cell and is as wide as the text.
    CRect tip;
    grid.m_TitleTip.GetWindowRect(&tip);
    CRect cell;
    grid.GetCellRect(1, 1, &cell);
    // GetWindowRect gives screen coordinates, so the cell's rectangle is converted before the two
    // are compared.
    grid.ClientToScreen(&cell);
    EXPECT_GE(tip.top, cell.top);
    EXPECT_LT(tip.top, cell.bottom);
    EXPECT_GT(tip.Width(), cell.Width());

    mouse.Move(CPoint(85, 30));
    EXPECT_FALSE(grid.m_TitleTip.IsShown());

    // The tip is brought back first, so that the scrolling is what hides it.
    mouse.Move(CPoint(55, 30));
    ASSERT_TRUE(grid.m_TitleTip.IsShown());
    grid.SendMessage(WM_VSCROLL, SB_LINEDOWN, 0);
    EXPECT_FALSE(grid.m_TitleTip.IsShown());
    EXPECT_FALSE(grid.m_TitleTip.IsWindowVisible());

    // Switched off, no tip is made.
    CGridCtrl plain;
    plain.EnableTitleTips(FALSE);
    ASSERT_TRUE(m_host.Place(plain, 200, 150, 101));
    EXPECT_EQ(plain.m_TitleTip.GetSafeHwnd(), nullptr);
}

}  // namespace
