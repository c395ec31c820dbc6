// The procedure of scroll-bar controls.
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

// Maps each SBM_ message to the matching scroll function on the control's own handle with SB_CTL,
// so a message and a direct call work on the same range and position.
LRESULT ScrollBarProc(WndData* d, UINT msg, WPARAM w, LPARAM l, bool& handled)
{
    handled = true;
    switch (msg) {
    case SBM_SETPOS:
        return SetScrollPos(d->handle, SB_CTL, static_cast<int>(w), static_cast<BOOL>(l));
    case SBM_GETPOS:
        return GetScrollPos(d->handle, SB_CTL);
    case SBM_SETRANGE:
        // The range is set without a redraw, and the reply is 0, not the old range.
        SetScrollRange(d->handle, SB_CTL, static_cast<int>(w), static_cast<int>(l), FALSE);
        return 0;
    case SBM_GETRANGE:
        // Both parameters are addresses of int here: w receives the minimum, l the maximum.
        GetScrollRange(d->handle, SB_CTL, reinterpret_cast<int*>(w), reinterpret_cast<int*>(l));
        return 0;
    case SBM_SETSCROLLINFO:
        // The structure travels in l and the redraw flag in w.
        return SetScrollInfo(d->handle, SB_CTL, reinterpret_cast<LPCSCROLLINFO>(l), static_cast<BOOL>(w));
    case SBM_GETSCROLLINFO:
        return GetScrollInfo(d->handle, SB_CTL, reinterpret_cast<LPSCROLLINFO>(l));
    default:
        handled = false;
        return 0;
    }
}

}  // namespace kvwin::ctl
