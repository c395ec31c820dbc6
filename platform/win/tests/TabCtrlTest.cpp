// The tab control asks its parent before a click changes the tab.
#include <gtest/gtest.h>

#include "platform/win/TabCtrl.h"
#include "platform/win/WinApi.h"
#include "platform/win/tests/CommonControlsHost.h"

namespace {

// Drives a real tab control whose parent is a host window with a scripted answer callback. Clicks
// are sent as WM_LBUTTONDOWN at the centre of a tab, and the callback notes each selection
// notification with the selection at that moment, so the order of asking, changing and telling can
// be compared. Later steps build on the selection left by earlier ones: 0, then 2, still 2 after a
// refusal, then 0.
TEST(TabCtrl, AClickAsksFirstAndTheParentMayKeepTheTab)
{
    CNotifyHost host;
    ASSERT_TRUE(host.CreateHost());
    CTabCtrl tabs;
    ASSERT_TRUE(tabs.Create(WS_VISIBLE, CRect(0, 0, 300, 200), &host, 200));
    for (const wchar_t* t : {L"General", L"Pages", L"Print"})
        tabs.InsertItem(tabs.GetItemCount(), t);
    EXPECT_EQ(tabs.GetCurSel(), 0);

    bool keep = false;
    std::vector<std::pair<UINT, int>> seen;  // code, selection when sent
    // Captures by reference, so the steps below switch keep and clear seen without installing the
    // callback again.
    host.answer = [&](const CNotifyHost::Note& n) -> LRESULT {
        if (n.code == TCN_SELCHANGING || n.code == TCN_SELCHANGE)
            seen.emplace_back(n.code, tabs.GetCurSel());
        return n.code == TCN_SELCHANGING && keep ? TRUE : FALSE;
    };
    auto click = [&](int i) {
        CRect r;
        ASSERT_TRUE(tabs.GetItemRect(i, &r));
        TCHITTESTINFO hit{POINT{r.CenterPoint().x, r.CenterPoint().y}, 0};
        EXPECT_EQ(tabs.HitTest(&hit), i);
        tabs.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(r.CenterPoint().x, r.CenterPoint().y));
    };

    click(2);
    EXPECT_EQ(tabs.GetCurSel(), 2);
    // While asked, the control still reports tab 0; when told, it already reports 2.
    EXPECT_EQ(seen, (std::vector<std::pair<UINT, int>>{{TCN_SELCHANGING, 0}, {TCN_SELCHANGE, 2}}));

    seen.clear();
    keep = true;
    click(1);
    EXPECT_EQ(tabs.GetCurSel(), 2);
    EXPECT_EQ(seen, (std::vector<std::pair<UINT, int>>{{TCN_SELCHANGING, 2}}));

    // The program's own change asks nobody.
    seen.clear();
    // The return value is the previous selection, 2, which also shows that the refused click left
    // it alone.
    EXPECT_EQ(tabs.SetCurSel(0), 2);
    EXPECT_TRUE(seen.empty());

    // The display area lies inside the window rectangle and back again.
    CRect area(0, 0, 300, 200);
    tabs.AdjustRect(FALSE, &area);
    EXPECT_GT(area.top, 0);
    EXPECT_LT(area.Width(), 300);
    tabs.AdjustRect(TRUE, &area);
    EXPECT_EQ(area, CRect(0, 0, 300, 200));

    TCITEM it{};
    wchar_t buf[16];
    it.mask = TCIF_TEXT;
    it.pszText = buf;
    // The count includes the terminating null, so 5 leaves room for four letters of "Pages".
    it.cchTextMax = 5;  // cut to the buffer
    ASSERT_TRUE(tabs.GetItem(1, &it));
    EXPECT_STREQ(buf, L"Page");
    tabs.DestroyWindow();
    host.DestroyWindow();
}

}  // namespace
