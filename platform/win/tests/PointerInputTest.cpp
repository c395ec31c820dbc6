// The pointer's events as the window system brings them: the keys they say
// are held are the key state while their messages are handled (a key let go
// while none of our windows had the keyboard is not held at the next click),
// a press that takes the capture for another window sends its release
// there, also when both waited in the queue while the program looked for
// messages of its own, and a message is the window's alone (what it leaves
// to the default does not reach its parent).

#include <gtest/gtest.h>

#include "platform/win/UserInput.h"
#include "platform/win/WinApi.h"
#include "platform/win/WinImpl.h"
#include "platform/win/Wnd.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

#include <string>
#include <vector>

namespace {

struct PointerWnd : CWnd {
    CWnd* captureFor = nullptr;  // takes the capture for this window on a press
    std::vector<std::string> seen;
    bool control = false, shift = false, alt = false;

    bool Create(int x)
    {
        return CreateEx(0, AfxRegisterWndClass(0), L"Pointer", WS_POPUP | WS_VISIBLE, x, 0, 100, 80, nullptr,
                        nullptr) != FALSE;
    }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        const std::string at = std::to_string(static_cast<short>(LOWORD(lParam))) + "," +
                               std::to_string(static_cast<short>(HIWORD(lParam)));
        if (message == WM_LBUTTONDOWN) {
            seen.push_back("down " + at);
            control = ::GetKeyState(VK_CONTROL) < 0;
            shift = ::GetKeyState(VK_SHIFT) < 0;
            alt = ::GetKeyState(VK_MENU) < 0;
            if (captureFor != nullptr)
                captureFor->SetCapture();
        } else if (message == WM_LBUTTONUP) {
            seen.push_back("up " + at);
            if (::GetCapture() == m_hWnd)
                ::ReleaseCapture();
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

QWidget* WidgetOf(CWnd& w)
{
    kvwin::WndData* d = kvwin::Data(w.GetSafeHwnd());
    return d != nullptr ? d->widget.data() : nullptr;
}

// What the window system sends the widget under the pointer.
void Toolkit(CWnd& w, QEvent::Type type, CPoint client, Qt::KeyboardModifiers keys = Qt::NoModifier)
{
    kvwin::WndData* d = kvwin::Data(w.GetSafeHwnd());
    const QPointF local = QPointF(client.x, client.y) + kvwin::ClientOriginInWidget(d);
    const QPointF global = d->widget->mapToGlobal(local);
    const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent e(type, local, local, global, button, held, keys);
    QApplication::sendEvent(d->widget, &e);
}

void Drain()
{
    MSG m;
    while (::PeekMessage(&m, nullptr, 0, 0, PM_REMOVE | PM_NOYIELD)) {
        ::TranslateMessage(&m);
        ::DispatchMessage(&m);
    }
}

TEST(PointerInput, TheReleaseOfAPressThatTookTheCaptureGoesToTheCapturingWindow)
{
    for (const bool queued : {false, true}) {
        SCOPED_TRACE(queued ? "queued while the program looks for messages" : "handled at once");
        PointerWnd pressed, capturing;
        ASSERT_TRUE(pressed.Create(0));
        ASSERT_TRUE(capturing.Create(300));
        ASSERT_NE(WidgetOf(pressed), nullptr);
        pressed.captureFor = &capturing;
        if (queued)
            ++kvwin::g_peekDepthPublic;
        Toolkit(pressed, QEvent::MouseButtonPress, CPoint(10, 20));
        Toolkit(pressed, QEvent::MouseButtonRelease, CPoint(10, 20));
        if (queued)
            --kvwin::g_peekDepthPublic;
        Drain();
        EXPECT_EQ(pressed.seen, std::vector<std::string>{"down 10,20"});
        // The same screen point, 300 pixels to the left of its own client area.
        EXPECT_EQ(capturing.seen, std::vector<std::string>{"up -290,20"});
        EXPECT_EQ(::GetCapture(), nullptr) << "the release let the capture go";
        pressed.DestroyWindow();
        capturing.DestroyWindow();
    }
}

TEST(PointerInput, AClickHoldsTheModifiersItsEventCarriesWhateverKeysWereHeardBefore)
{
    struct Case {
        Qt::KeyboardModifiers keys;
        bool control, shift, alt;
    } cases[] = {
        {Qt::NoModifier, false, false, false},
        {Qt::ControlModifier, true, false, false},
        {Qt::ShiftModifier | Qt::AltModifier, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys.toInt());
        PointerWnd w;
        ASSERT_TRUE(w.Create(0));
        // Every modifier went down where the program heard it; none was heard
        // going up (the window that had the keyboard closed on the press).
        for (UINT vk : {VK_CONTROL, VK_SHIFT, VK_MENU})
            KvUserSetKeyDown(vk, TRUE);
        Toolkit(w, QEvent::MouseButtonPress, CPoint(5, 5), c.keys);
        Toolkit(w, QEvent::MouseButtonRelease, CPoint(5, 5), c.keys);
        Drain();
        ASSERT_EQ(w.seen.size(), 2u);
        EXPECT_EQ(w.control, c.control);
        EXPECT_EQ(w.shift, c.shift);
        EXPECT_EQ(w.alt, c.alt);
        EXPECT_EQ(::GetKeyState(VK_CONTROL) < 0, c.control) << "and after the click";
        for (UINT vk : {VK_CONTROL, VK_SHIFT, VK_MENU})
            KvUserSetKeyDown(vk, FALSE);
        w.DestroyWindow();
    }
}

TEST(PointerInput, AMoveOverAChildIsNotHandedOnToItsParent)
{
    struct MoveWnd : CWnd {
        int moves = 0;
        LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
        {
            if (message == WM_MOUSEMOVE)
                ++moves;
            return CWnd::WindowProc(message, wParam, lParam);  // left to the default
        }
    } parent, child;
    ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), L"Parent", WS_POPUP | WS_VISIBLE, 0, 0, 200, 100, nullptr,
                                nullptr));
    ASSERT_TRUE(child.CreateEx(0, AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, 10, 10, 50, 50,
                               parent.GetSafeHwnd(), nullptr));
    Toolkit(child, QEvent::MouseMove, CPoint(5, 5));
    Drain();
    EXPECT_EQ(child.moves, 1);
    EXPECT_EQ(parent.moves, 0);
    parent.DestroyWindow();
}

}  // namespace
