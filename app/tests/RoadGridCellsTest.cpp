// The cells of File > Drawing Information Default Setting edited as a user
// does: a click makes a cell current, a second click opens its edit, Tab
// moves on and edits the next cell, Enter finishes, Escape throws the typing
// away, and a key the dialog refuses leaves the cell as it was; OK writes
// what the cells hold.

#include "app/MainFrame.h"
#include "app/tests/RoadSupport.h"
#include "formats/DrawingInfoKeys.h"
#include "formats/ZubanFuzuiDialogs.h"
#include "platform/testing/DialogDriver.h"
#include "platform/testing/ScriptedMenu.h"
#include "platform/testing/ScriptedMouse.h"
#include "platform/testing/ScriptedUser.h"
#include "platform/win/UserInput.h"
#include "uitools/GridEdit.h"
#include "uitools/GridListCtrl.h"

#include <vector>

namespace {

constexpr UINT kRoadGridDefaultCommand = 33151;
constexpr UINT kRoadGridDefaultDialog = 325;

class AppRoadGridCells : public KvRoadProgramTest {};

// The middle of a cell, in the grid's client coordinates.
CPoint RoadGridCell(CGridListCtrl& grid, int row, int col)
{
    CRect r;
    grid.GetItemRect(row, &r, LVIR_BOUNDS);
    int x = r.left;
    for (int c = 0; c < col; ++c)
        x += grid.GetColumnWidth(c);
    return CPoint(x + grid.GetColumnWidth(col) / 2, (r.top + r.bottom) / 2);
}

}  // namespace

KV_ROAD_IN_BOTH_LANGUAGES(AppRoadGridCells);

TEST_P(AppRoadGridCells, ClicksTabEnterAndEscapeEditTheCells)
{
    ASSERT_TRUE(StartProgram());
    CMainFrame* frame = Frame();
    ASSERT_NE(frame, nullptr);

    CScriptedUser user;
    bool ran = false;
    user.OnDialog(kRoadGridDefaultDialog, [&](CDialogDriver& d) {
        auto* dialog = dynamic_cast<CZubanFuzuiDefaultDialog*>(d.Dialog());
        ASSERT_NE(dialog, nullptr);
        CGridListCtrl& grid = dialog->m_list;
        ASSERT_GT(grid.GetItemCount(), 1);
        // Grid lines: under each row and at the right of each column, in
        // empty cells away from any text.
        grid.Invalidate();
        grid.UpdateWindow();
        std::vector<COLORREF> pixels;
        int w = 0, h = 0;
        ASSERT_TRUE(KvScriptedWindowPixels(grid.GetSafeHwnd(), pixels, w, h));
        CRect last;
        grid.GetItemRect(grid.GetItemCount() > 8 ? 8 : grid.GetItemCount() - 1, &last, LVIR_BOUNDS);
        const int lineX = grid.GetColumnWidth(0) - 1;
        const int midX = grid.GetColumnWidth(0) + grid.GetColumnWidth(1) / 2;
        ASSERT_LT(last.bottom, h);
        ASSERT_LT(midX, w);
        EXPECT_EQ(pixels[static_cast<size_t>(last.bottom - 1) * w + midX], RGB(0, 0, 0)) << "row line";
        EXPECT_EQ(pixels[static_cast<size_t>(last.CenterPoint().y) * w + lineX], RGB(0, 0, 0)) << "column line";
        EXPECT_NE(pixels[static_cast<size_t>(last.CenterPoint().y) * w + lineX + 2], RGB(0, 0, 0)) << "the margin beside it";

        CScriptedMouse mouse(&grid);
        auto click = [&](int row, int col) {
            mouse.Click(RoadGridCell(grid, row, col));
            CScriptedUser::Pump();
        };
        auto type = [&](const wchar_t* text) {
            ASSERT_NE(grid.GetGridEdit(), nullptr);
            KvUserSetText(grid.GetGridEdit()->GetSafeHwnd(), text);
        };
        auto key = [&](UINT vk) {
            ASSERT_NE(grid.GetGridEdit(), nullptr);
            KvUserKey(grid.GetGridEdit()->GetSafeHwnd(), vk);
            CScriptedUser::Pump();
        };

        // The first click only makes the cell current; the second edits it.
        click(1, 0);
        EXPECT_EQ(grid.GetSelectedItem(), 1);
        EXPECT_EQ(grid.GetCurCol(), 0);
        EXPECT_EQ(grid.GetGridEdit(), nullptr);
        click(1, 0);
        ASSERT_NE(grid.GetGridEdit(), nullptr);

        // A key of the wrong shape is refused: the cell keeps its text.
        const CString before = grid.GetItemText(1, 0);
        type(L"QA");
        key(VK_RETURN);
        EXPECT_EQ(grid.GetGridEdit(), nullptr);
        EXPECT_EQ(grid.GetItemText(1, 0), before);

        // Tab stores and edits the next cell of the line.
        click(1, 0);
        type(L"*QB");
        key(VK_TAB);
        EXPECT_EQ(grid.GetItemText(1, 0), CString(L"*QB"));
        ASSERT_NE(grid.GetGridEdit(), nullptr);
        EXPECT_EQ(grid.GetGridEdit()->m_nCol, 1);
        type(L"road description");
        key(VK_TAB);
        type(L"road, value");
        key(VK_RETURN);
        EXPECT_EQ(grid.GetGridEdit(), nullptr);
        EXPECT_EQ(grid.GetItemText(1, 2), CString(L"road, value"));

        // Escape leaves the cell as it was.
        click(1, 2);
        type(L"thrown away");
        key(VK_ESCAPE);
        EXPECT_EQ(grid.GetGridEdit(), nullptr);
        EXPECT_EQ(grid.GetItemText(1, 2), CString(L"road, value"));
        ran = true;
        d.Click(IDOK);
    });
    ASSERT_TRUE(KvScriptedMenuChoose(frame->GetSafeHwnd(), kRoadGridDefaultCommand));
    CScriptedUser::Pump();
    ASSERT_TRUE(ran) << "the dialog did not open";

    std::vector<KvDrawingInfoRow> rows;
    ASSERT_TRUE(KvReadDrawingInfoFile(KvDrawingInfoFilePath(), rows));
    bool found = false;
    for (const KvDrawingInfoRow& row : rows)
        if (row.key == L"*QB") {
            found = true;
            EXPECT_EQ(row.description, CString(L"road description"));
            EXPECT_EQ(row.value, CString(L"road, value"));
        }
    EXPECT_TRUE(found) << rows.size() << " rows written";
}
