// A drop-down combo box given a rectangle takes its height as its dropped
// height, as Windows does: it stands one line high, and its list opens
// below as far as that height reaches; a simple combo keeps the height.
// The list stays below the box however long it is.
#include <gtest/gtest.h>

#include "platform/win/ComboBox.h"
#include "platform/win/MouseInput.h"
#include "platform/win/WinApi.h"
#include "platform/win/tests/ListHost.h"

#include <QApplication>

namespace {

TEST(ComboDroppedHeight, TheClosedBoxIsOneLineAndTheListFillsTheDroppedHeight)
{
    struct Case {
        const char* name;
        DWORD type;
        int itemHeight;  // CB_SETITEMHEIGHT(-1) first; 0 none
        int given;
        int closed;      // expected height; 0 the font's line
    };
    const Case cases[] = {
        {"drop list, 396 high", CBS_DROPDOWNLIST, 0, 396, 0},
        {"drop-down with a 14-pixel field, 196 high", CBS_DROPDOWN, 14, 196, 20},
        {"drop list lower than its field", CBS_DROPDOWNLIST, 14, 12, 12},
        {"simple", CBS_SIMPLE, 0, 196, 196},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CListHost host;
        ASSERT_TRUE(host.CreateHost());
        CComboBox combo;
        ASSERT_TRUE(combo.Create(WS_VISIBLE | WS_CHILD | WS_VSCROLL | c.type, CRect(10, 10, 200, 30), &host, 67));
        if (c.itemHeight > 0)
            combo.SetItemHeight(-1, static_cast<UINT>(c.itemHeight));
        for (int i = 0; i < 60; ++i)
            combo.AddString(L"item");
        combo.MoveWindow(10, 10, 190, c.given);
        CRect r;
        combo.GetWindowRect(&r);
        if (c.closed > 0) {
            EXPECT_EQ(r.Height(), c.closed);
        } else {
            EXPECT_TRUE(r.Height() >= 14 && r.Height() <= 30) << r.Height();
        }
        // A box given no room for a list opens it as the toolkit does.
        if (c.type == CBS_SIMPLE || c.given <= r.Height() || !KvHasDisplay()) {
            host.DestroyWindow();
            continue;
        }
        combo.ShowDropDown(TRUE);
        QApplication::processEvents();
        RECT list{}, row{};
        ASSERT_TRUE(KvComboDropListRect(combo.GetSafeHwnd(), &list));
        ASSERT_TRUE(KvComboDropItemRect(combo.GetSafeHwnd(), 0, &row));
        EXPECT_GE(list.top, r.bottom - 1);
        EXPECT_LE(list.bottom, r.top + c.given);
        if (c.given > r.Height() + 2 * (row.bottom - row.top)) {
            EXPECT_GT(list.bottom, r.top + c.given - (row.bottom - row.top) - 4);
        }
        combo.ShowDropDown(FALSE);
        QApplication::processEvents();
        host.DestroyWindow();
    }
}

}  // namespace
