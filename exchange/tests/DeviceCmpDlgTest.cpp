/*
 * Checks how the drawing comparison dialog arranges and paints its page list, and the helper
 * functions behind it. The helpers are called directly with small inputs: interleaving of pages,
 * picture index by page kind, log file name. Painting is checked through a subclass that notes the
 * custom-draw stages and the text colour left by the dialog's own handler. That test needs its
 * steps in order: fill the two page lists, set the colour, fill the list control, show the window,
 * clear the notes, then force one repaint.
 */
#include "exchange/DeviceCmpDlg.h"

#include "document/tests/ResourceScope.h"

#include <gtest/gtest.h>

TEST(DeviceCmpDlgRows, PagesInterleavedWithTheLongerDrawingsRestAfter)
{
    using Rows = std::vector<std::pair<int, int>>;
    // Each pair is the side (0 standard, 1 comparison) and the page index from 0. With 2 and 5
    // pages, indexes 0 and 1 alternate between the sides, then indexes 2 to 4 of the comparison
    // follow alone.
    EXPECT_EQ(KvInterleavePages(2, 5), (Rows{{0, 0}, {1, 0}, {0, 1}, {1, 1}, {1, 2}, {1, 3}, {1, 4}}));
    EXPECT_EQ(KvInterleavePages(3, 1), (Rows{{0, 0}, {1, 0}, {0, 1}, {0, 2}}));
    EXPECT_EQ(KvInterleavePages(0, 2), (Rows{{1, 0}, {1, 1}}));
    EXPECT_TRUE(KvInterleavePages(0, 0).empty());
}

TEST(DeviceCmpDlgRows, PageKindPicturesAndLogName)
{
    // Kinds 0 to 9 have pictures of their own; 10, 999 and -1 share picture 3, so an unknown kind
    // still gives a valid index.
    const std::pair<int, int> cases[] = {{0, 4}, {1, 7}, {2, 18}, {3, 5}, {4, 6}, {5, 19}, {6, 8},
                                         {7, 9}, {8, 10}, {9, 11}, {10, 3}, {999, 3}, {-1, 3}};
    for (const auto& [kind, picture] : cases)
        EXPECT_EQ(KvPageKindPicture(kind), picture) << kind;
    EXPECT_EQ(KvDeviceCmpLogFileName(L"/logs", L""), L"/logs");
    // Just the last extension is replaced, so plant.v2.zmw keeps its .v2. The folder is joined
    // with a backslash even when it is written with slashes.
    EXPECT_EQ(KvDeviceCmpLogFileName(L"/logs", L"/data/plant.v2.zmw"), L"/logs\\plant.v2.xls");
}

namespace {

// The dialog with its page list's drawing stages recorded.
class CDrawStagesDlg : public CDeviceCmpDlg {
public:
    std::vector<std::pair<DWORD, DWORD_PTR>> stages;
    std::vector<COLORREF> colors;  // the text colour of each item stage

protected:
    // This entry handles the notification in place of the base class, so it must call
    // OnPageListDraw itself. The stage is noted before that call and the colour after it, because
    // the base handler is what sets clrText.
    afx_msg void OnDraw(NMHDR* nm, LRESULT* result)
    {
        auto* draw = reinterpret_cast<NMLVCUSTOMDRAW*>(nm);
        stages.emplace_back(draw->nmcd.dwDrawStage, draw->nmcd.dwItemSpec);
        OnPageListDraw(nm, result);
        if (draw->nmcd.dwDrawStage == CDDS_ITEMPREPAINT)
            colors.push_back(draw->clrText);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CDrawStagesDlg, CDeviceCmpDlg)
    ON_NOTIFY(NM_CUSTOMDRAW, CDeviceCmpDlg::IDC_PAGE_LIST, OnDraw)
END_MESSAGE_MAP()

}  // namespace

TEST(DeviceCmpDlgRows, ComparisonRowsAreDrawnInTheChosenColour)
{
    ResourceScope resources;
    CDrawStagesDlg dialog;
    ASSERT_TRUE(dialog.Create(IDD_DEVICE_CMP, nullptr));
    for (int side = 0; side < 2; ++side)
        for (int n = 1; n <= (side == 0 ? 1 : 2); ++n) {
            auto* item = new CPageItem;
            item->m_nPage = n;
            item->m_nPageKind = 1;
            (side == 0 ? dialog.m_StandardPages : dialog.m_ComparisonPages).AddTail(item);
        }
    dialog.m_nColor = 1;
    dialog.FillPageList();
    dialog.ShowWindow(SW_SHOW);
    // Showing the window may already have painted the list. Clearing here keeps just the stages of
    // the repaint forced by the next two calls.
    dialog.stages.clear();
    dialog.m_PageList.Invalidate();
    dialog.m_PageList.UpdateWindow();
    // S1 C1 C2: each row gets its item stage, the comparison rows magenta.
    const std::vector<std::pair<DWORD, DWORD_PTR>> expected = {
        {CDDS_PREPAINT, 0}, {CDDS_ITEMPREPAINT, 0}, {CDDS_ITEMPREPAINT, 1}, {CDDS_ITEMPREPAINT, 2}};
    // More stages may follow if the list is painted again, so the size is a lower bound and the
    // first four are compared.
    ASSERT_GE(dialog.stages.size(), expected.size());
    const std::vector<std::pair<DWORD, DWORD_PTR>> first(dialog.stages.begin(), dialog.stages.begin() + 4);
    EXPECT_EQ(first, expected);
    ASSERT_GE(dialog.colors.size(), 3u);
    // Row 0 is the standard page and must not have the comparison colour; without this check,
    // colouring every row would pass.
    EXPECT_NE(dialog.colors[0], KvComparisonPageColor(1));
    EXPECT_EQ(dialog.colors[1], KvComparisonPageColor(1));
    EXPECT_EQ(dialog.colors[2], KvComparisonPageColor(1));
    dialog.DestroyWindow();
}
