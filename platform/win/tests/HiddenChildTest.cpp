// A child window hidden before its top-level window is first shown stays
// hidden when the top-level window shows (the frame's lent combos).

#include <gtest/gtest.h>

#include "platform/win/ComboBox.h"
#include "platform/win/WinApi.h"
#include "platform/win/WinImpl.h"
#include "platform/win/Wnd.h"

#include <QWidget>

namespace {
// Checks a hidden child twice, by the window's own visible state and by the widget the toolkit
// really shows. This helper gets from a handle to that widget and gives null when the handle has
// no window data.
QWidget* HiddenChildWidgetOf(HWND h)
{
    kvwin::WndData* d = kvwin::Data(h);
    return d != nullptr ? d->widget.data() : nullptr;
}
}  // namespace

TEST(HiddenChild, AChildHiddenBeforeItsWindowShowsStaysHidden)
{
    CWnd top;
    ASSERT_TRUE(top.CreateEx(0, AfxRegisterWndClass(0), L"Top", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, nullptr, nullptr));
    CComboBox hidden, shown;
    ASSERT_TRUE(hidden.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWN, CRect(10, 10, 200, 200), &top, 1));
    ASSERT_TRUE(shown.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWN, CRect(10, 40, 200, 200), &top, 2));
    // The hide must come before the top-level window's first show, when neither combo is on screen
    // yet.
    hidden.ShowWindow(SW_HIDE);
    top.ShowWindow(SW_SHOW);

    EXPECT_FALSE(::IsWindowVisible(hidden.GetSafeHwnd()));
    EXPECT_TRUE(::IsWindowVisible(shown.GetSafeHwnd()));
    QWidget* hiddenWidget = HiddenChildWidgetOf(hidden.GetSafeHwnd());
    QWidget* shownWidget = HiddenChildWidgetOf(shown.GetSafeHwnd());
    ASSERT_NE(hiddenWidget, nullptr);
    ASSERT_NE(shownWidget, nullptr);
    // isHidden tells an explicit hide from a child that is merely not visible because its parent
    // is not.
    EXPECT_TRUE(hiddenWidget->isHidden()) << "the toolkit shows it with its parent";
    EXPECT_FALSE(shownWidget->isHidden());
    hidden.ShowWindow(SW_SHOW);
    EXPECT_FALSE(hiddenWidget->isHidden());
    top.DestroyWindow();
}
