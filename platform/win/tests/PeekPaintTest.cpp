// PeekMessage hands out WM_PAINT for a window whose update region is not
// empty until the window is validated, however often the queue was looked
// at while nothing waited.
#include <gtest/gtest.h>

#include "platform/win/WinApi.h"
#include "platform/win/Wnd.h"

namespace {

class CPeekPaintWnd : public CWnd {
public:
    // Hidden, so that only the scripted calls below touch its update region.
    BOOL CreateHidden(int x)
    {
        return CreateEx(0, AfxRegisterWndClass(0), L"paint", WS_OVERLAPPED, x, 10, 200, 150, nullptr, nullptr);
    }
};

// The window the next WM_PAINT is for (within `within` when given), or
// nullptr; the toolkit's events are left alone so that none paints first.
HWND NextPaintFor(HWND within)
{
    MSG m{};
    if (!PeekMessage(&m, within, WM_PAINT, WM_PAINT, PM_NOREMOVE | PM_NOYIELD))
        return nullptr;
    return m.message == WM_PAINT ? m.hwnd : nullptr;
}

// Validates whatever earlier tests of the program left waiting.
void ValidateEveryWindow()
{
    for (int i = 0; i < 1000; ++i) {
        const HWND h = NextPaintFor(nullptr);
        if (h == nullptr)
            return;
        ValidateRect(h, nullptr);
    }
}

TEST(PeekPaint, AnInvalidatedWindowGetsItsPaintAfterLooksThatFoundNone)
{
    CPeekPaintWnd a;
    CPeekPaintWnd b;
    ASSERT_TRUE(a.CreateHidden(10));
    ASSERT_TRUE(b.CreateHidden(300));
    ValidateEveryWindow();
    ASSERT_EQ(NextPaintFor(nullptr), nullptr);
    ASSERT_EQ(NextPaintFor(nullptr), nullptr);

    InvalidateRect(a.m_hWnd, nullptr, FALSE);
    EXPECT_EQ(NextPaintFor(nullptr), a.m_hWnd);
    EXPECT_EQ(NextPaintFor(a.m_hWnd), a.m_hWnd);
    EXPECT_EQ(NextPaintFor(b.m_hWnd), nullptr);
    ValidateRect(a.m_hWnd, nullptr);
    EXPECT_EQ(NextPaintFor(nullptr), nullptr);

    // A look limited to one window must not forget another that waits.
    InvalidateRect(b.m_hWnd, nullptr, FALSE);
    EXPECT_EQ(NextPaintFor(a.m_hWnd), nullptr);
    EXPECT_EQ(NextPaintFor(nullptr), b.m_hWnd);
    ValidateRect(b.m_hWnd, nullptr);
    EXPECT_EQ(NextPaintFor(nullptr), nullptr);

    // A part validated leaves the rest waiting.
    RECT half{0, 0, 50, 50};
    InvalidateRect(a.m_hWnd, nullptr, FALSE);
    ValidateRect(a.m_hWnd, &half);
    EXPECT_EQ(NextPaintFor(nullptr), a.m_hWnd);
    ValidateRect(a.m_hWnd, nullptr);
    EXPECT_EQ(NextPaintFor(nullptr), nullptr);

    a.DestroyWindow();
    b.DestroyWindow();
}

}  // namespace
