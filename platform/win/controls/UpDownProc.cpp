// The procedure of up-down (spin) controls.
#include "platform/win/controls/ControlsImpl.h"

#include <QAbstractItemView>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidget>

namespace kvwin::ctl {

// Keeps range, position and buddy window in d->extra. With UDS_SETBUDDYINT the buddy's text is a
// second home of the position: setting writes it there, and getting reads it back.
LRESULT UpDownProc(WndData* d, UINT msg, WPARAM w, LPARAM l, bool& handled)
{
    handled = true;
    auto showBuddy = [d] {
        HWND buddy = reinterpret_cast<HWND>(d->extra[kUdBuddy]);
        if (buddy != nullptr && (d->style & UDS_SETBUDDYINT) != 0) {
            wchar_t buf[32];
            swprintf(buf, 32, L"%d", static_cast<int>(d->extra[kUdPos]));
            SetWindowText(buddy, buf);
        }
    };
    switch (msg) {
    case UDM_SETRANGE:
        // The packed form has the maximum in the low word and the minimum in the high word; the
        // casts to short keep negative limits.
        d->extra[kUdMin] = static_cast<short>(HIWORD(l));
        d->extra[kUdMax] = static_cast<short>(LOWORD(l));
        return 0;
    case UDM_SETRANGE32:
        d->extra[kUdMin] = static_cast<int>(w);
        d->extra[kUdMax] = static_cast<int>(l);
        return 0;
    case UDM_GETRANGE:
        return MAKELONG(static_cast<WORD>(d->extra[kUdMax]), static_cast<WORD>(d->extra[kUdMin]));
    case UDM_GETRANGE32:
        // Either address may be null if the caller wants only one limit.
        if (w != 0)
            *reinterpret_cast<int*>(w) = static_cast<int>(d->extra[kUdMin]);
        if (l != 0)
            *reinterpret_cast<int*>(l) = static_cast<int>(d->extra[kUdMax]);
        return 0;
    case UDM_SETPOS:
    case UDM_SETPOS32: {
        const int old = static_cast<int>(d->extra[kUdPos]);
        // The range may run backwards, such as minimum 100 and maximum 0, but std::clamp needs
        // ordered bounds. Here lo is 0 and hi 100, so a wanted 150 becomes 100.
        const int lo = static_cast<int>(std::min(d->extra[kUdMin], d->extra[kUdMax]));
        const int hi = static_cast<int>(std::max(d->extra[kUdMin], d->extra[kUdMax]));
        // UDM_SETPOS carries only 16 bits: a low word of 0xFFFF means -1.
        const int want = msg == UDM_SETPOS ? static_cast<short>(LOWORD(l)) : static_cast<int>(l);
        d->extra[kUdPos] = std::clamp(want, lo, hi);
        showBuddy();
        return old;
    }
    case UDM_GETPOS:
    case UDM_GETPOS32: {
        // With a buddy, the position is read back from its text.
        HWND buddy = reinterpret_cast<HWND>(d->extra[kUdBuddy]);
        if (buddy != nullptr && (d->style & UDS_SETBUDDYINT) != 0) {
            const std::wstring t = KvGetWindowText(buddy).GetString();
            wchar_t* end = nullptr;
            const long v = wcstol(t.c_str(), &end, 10);
            // Text of "12 px" gives 12; text without a leading number, or empty text, leaves the
            // stored position alone.
            if (end != t.c_str())
                d->extra[kUdPos] = v;
        }
        // The 16-bit reply has a high word of 0, so -1 comes back as 65535 until the caller casts
        // it to short.
        return msg == UDM_GETPOS ? MAKELONG(static_cast<WORD>(d->extra[kUdPos]), 0) : d->extra[kUdPos];
    }
    case UDM_SETBUDDY: {
        const LRESULT old = d->extra[kUdBuddy];
        // Only the handle is stored; the buddy's text changes with the next UDM_SETPOS or
        // UDM_SETPOS32.
        d->extra[kUdBuddy] = static_cast<LONG_PTR>(w);
        return old;
    }
    case UDM_GETBUDDY:
        return d->extra[kUdBuddy];
    default:
        handled = false;
        return 0;
    }
}

}  // namespace kvwin::ctl
