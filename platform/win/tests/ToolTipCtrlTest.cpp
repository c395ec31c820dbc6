// Tool tips show the tool under the relayed pointer, asking the tool's
// window for callback texts.
#include <gtest/gtest.h>

#include "platform/win/ToolTipCtrl.h"
#include "platform/win/WinApi.h"
#include "platform/win/tests/CommonControlsHost.h"

namespace {

// Feeds mouse moves to a tool tip control through RelayEvent and reads back the tip window's
// visibility and text. One tool takes its text from a callback answered by the host, the other has
// a fixed text, so the counter of callback requests tells when the control asked. The steps share
// one pointer position and one shown tip, so their order matters.
TEST(ToolTipCtrl, RelayedMovesShowTheToolUnderThePointer)
{
    CNotifyHost host;
    ASSERT_TRUE(host.CreateHost());
    host.ShowWindow(SW_SHOW);
    int asked = 0;
    host.answer = [&](const CNotifyHost::Note& n) -> LRESULT {
        if (n.code == TTN_GETDISPINFOW) {
            ++asked;
            auto* tt = reinterpret_cast<NMTTDISPINFO*>(n.hdr);
            // idFrom carries the id given to AddTool, 7 for the callback tool; the fixed tool must
            // not ask.
            EXPECT_EQ(tt->hdr.idFrom, 7u);
            wcscpy(tt->szText, L"Snap to grid");
        }
        return 0;
    };
    CToolTipCtrl tips;
    ASSERT_TRUE(tips.Create(&host, TTS_ALWAYSTIP));
    const CRect callbackRect(0, 0, 50, 50), fixedRect(100, 0, 150, 50);
    ASSERT_TRUE(tips.AddTool(&host, LPSTR_TEXTCALLBACK, &callbackRect, 7));
    ASSERT_TRUE(tips.AddTool(&host, L"Rotate", &fixedRect, 8));
    EXPECT_EQ(tips.GetToolCount(), 2);
    tips.Activate(TRUE);

    auto move = [&](int x, int y) {
        // The position travels in lParam, in the host's client coordinates like the tool
        // rectangles; the screen point stays zero.
        MSG m{host.m_hWnd, WM_MOUSEMOVE, 0, MAKELPARAM(x, y), 0, POINT{0, 0}};
        tips.RelayEvent(&m);
    };
    move(10, 10);
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(tips.IsWindowVisible());
    EXPECT_EQ(KvGetWindowText(tips.m_hWnd), CString(L"Snap to grid"));
    move(12, 12);  // the same tool: not asked again
    EXPECT_EQ(asked, 1);

    move(120, 10);
    EXPECT_EQ(KvGetWindowText(tips.m_hWnd), CString(L"Rotate"));
    // The tip is showing at this point, so the new text must reach the window without another
    // move.
    tips.UpdateTipText(L"Rotate 90", &host, 8);
    EXPECT_EQ(KvGetWindowText(tips.m_hWnd), CString(L"Rotate 90"));
    CString text;
    tips.GetText(text, &host, 8);
    EXPECT_EQ(text, CString(L"Rotate 90"));

    move(300, 200);  // over no tool
    EXPECT_FALSE(tips.IsWindowVisible());

    // An inactive control shows nothing.
    tips.Activate(FALSE);
    move(10, 10);
    EXPECT_FALSE(tips.IsWindowVisible());
    // Still 1: the pointer is back over the callback tool, but an inactive control does not even
    // ask for the text.
    EXPECT_EQ(asked, 1);
    tips.DestroyWindow();
    host.DestroyWindow();
}

}  // namespace
