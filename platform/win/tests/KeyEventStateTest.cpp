// Keys typed faster than the program takes their messages: a message is
// handled with the key state its event carried. Ctrl+Z pressed and let go
// within a few milliseconds is still Ctrl+Z when the program gets to it,
// even when Ctrl's release came in before (the events were queued while the
// program looked for messages of its own).

#include <gtest/gtest.h>

#include "platform/win/Accel.h"
#include "platform/win/WinApi.h"
#include "platform/win/WinImpl.h"
#include "platform/win/Wnd.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include <vector>

namespace {

constexpr UINT kUndo = 57643;

struct KeyRecordingWnd : CWnd {
    HACCEL accelerators = nullptr;
    struct Seen {
        WPARAM key;
        bool control;
        UINT command;
    };
    std::vector<Seen> seen;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_KEYDOWN) {
            MSG m{GetSafeHwnd(), message, wParam, lParam, 0, POINT{0, 0}};
            seen.push_back({wParam, (::GetKeyState(VK_CONTROL) & 0x8000) != 0,
                            KvAcceleratorCommand(accelerators, &m)});
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

void SendKey(QWidget* w, QEvent::Type type, int key, Qt::KeyboardModifiers modifiers)
{
    QKeyEvent e(type, key, modifiers);
    QApplication::sendEvent(w, &e);
}

}  // namespace

TEST(KeyEventState, AQuickCtrlZIsHandledWithTheCtrlItsEventCarried)
{
    const ACCEL keys[] = {{FVIRTKEY | FCONTROL, 'Z', kUndo}};
    for (const bool queued : {false, true}) {
        SCOPED_TRACE(queued ? "queued while the program looks for messages" : "handled at once");
        KeyRecordingWnd wnd;
        wnd.accelerators = CreateAcceleratorTable(keys, 1);
        ASSERT_TRUE(wnd.CreateEx(0, AfxRegisterWndClass(0), L"Keys", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr,
                                 nullptr));
        kvwin::WndData* d = kvwin::Data(wnd.GetSafeHwnd());
        ASSERT_NE(d, nullptr);
        QWidget* widget = d->widget.data();
        ASSERT_NE(widget, nullptr);

        // While a message loop of the program's own takes the toolkit's
        // events, they wait in the queue.
        if (queued)
            ++kvwin::g_peekDepthPublic;
        SendKey(widget, QEvent::KeyPress, Qt::Key_Control, Qt::NoModifier);
        SendKey(widget, QEvent::KeyPress, Qt::Key_Z, Qt::ControlModifier);
        SendKey(widget, QEvent::KeyRelease, Qt::Key_Control, Qt::ControlModifier);
        SendKey(widget, QEvent::KeyPress, Qt::Key_Y, Qt::NoModifier);
        SendKey(widget, QEvent::KeyRelease, Qt::Key_Z, Qt::NoModifier);
        SendKey(widget, QEvent::KeyRelease, Qt::Key_Y, Qt::NoModifier);
        if (queued) {
            --kvwin::g_peekDepthPublic;
            // Ctrl is up by now, as far as the toolkit knows.
            EXPECT_EQ(::GetAsyncKeyState(VK_CONTROL) & 0x8000, 0);
        }
        MSG m;
        while (::PeekMessage(&m, nullptr, 0, 0, PM_REMOVE | PM_NOYIELD)) {
            ::TranslateMessage(&m);
            ::DispatchMessage(&m);
        }

        std::vector<WPARAM> order;
        for (const auto& s : wnd.seen)
            order.push_back(s.key);
        // Ctrl's own message comes as the left Ctrl.
        ASSERT_EQ(order, (std::vector<WPARAM>{VK_LCONTROL, 'Z', 'Y'}));
        EXPECT_TRUE(wnd.seen[1].control);
        EXPECT_EQ(wnd.seen[1].command, kUndo);
        // Y came after Ctrl's release: a plain Y.
        EXPECT_FALSE(wnd.seen[2].control);
        EXPECT_EQ(wnd.seen[2].command, 0u);
        EXPECT_EQ(::GetKeyState(VK_CONTROL) & 0x8000, 0);
        wnd.DestroyWindow();
        DestroyAcceleratorTable(wnd.accelerators);
    }
}
