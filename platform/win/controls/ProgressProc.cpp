// The procedure of progress bars.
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

// Keeps range, position and step in d->extra as the values that replies are made from; the widget
// only mirrors them through apply.
LRESULT ProgressProc(WndData* d, UINT msg, WPARAM w, LPARAM l, bool& handled)
{
    handled = true;
    auto* p = qobject_cast<QProgressBar*>(d->widget.data());
    auto apply = [&] {
        // A maximum below the minimum is raised to it for the widget alone; the stored numbers
        // stay as given. The range is set before the value because QProgressBar ignores a value
        // outside its range.
        p->setRange(static_cast<int>(d->extra[kPbMin]), std::max(static_cast<int>(d->extra[kPbMin]), static_cast<int>(d->extra[kPbMax])));
        p->setValue(static_cast<int>(d->extra[kPbPos]));
    };
    switch (msg) {
    case PBM_SETRANGE: {
        // The reply packs the old range into 16-bit halves, minimum low and maximum high.
        const LRESULT old = MAKELONG(static_cast<WORD>(d->extra[kPbMin]), static_cast<WORD>(d->extra[kPbMax]));
        d->extra[kPbMin] = LOWORD(l);
        d->extra[kPbMax] = HIWORD(l);
        // A narrower range pulls the position in: 80 becomes 50 when the range turns into 0 to 50.
        d->extra[kPbPos] = std::clamp(d->extra[kPbPos], d->extra[kPbMin], d->extra[kPbMax]);
        apply();
        return old;
    }
    case PBM_SETRANGE32:
        d->extra[kPbMin] = static_cast<int>(w);
        d->extra[kPbMax] = static_cast<int>(l);
        apply();
        return 0;
    case PBM_GETRANGE:
        // The output pair is optional; w alone picks which limit is returned.
        if (l != 0) {
            reinterpret_cast<int*>(l)[0] = static_cast<int>(d->extra[kPbMin]);
            reinterpret_cast<int*>(l)[1] = static_cast<int>(d->extra[kPbMax]);
        }
        return w ? d->extra[kPbMin] : d->extra[kPbMax];
    case PBM_SETPOS: {
        const LRESULT old = d->extra[kPbPos];
        d->extra[kPbPos] = std::clamp<LONG_PTR>(static_cast<int>(w), d->extra[kPbMin], d->extra[kPbMax]);
        apply();
        return old;
    }
    case PBM_DELTAPOS: {
        const LRESULT old = d->extra[kPbPos];
        // The step may be negative, and the result stops at the limits instead of wrapping: 95
        // plus 10 in 0 to 100 gives 100.
        d->extra[kPbPos] = std::clamp<LONG_PTR>(old + static_cast<int>(w), d->extra[kPbMin], d->extra[kPbMax]);
        apply();
        return old;
    }
    case PBM_SETSTEP: {
        const LRESULT old = d->extra[kPbStep];
        d->extra[kPbStep] = static_cast<int>(w);
        return old;
    }
    case PBM_STEPIT: {
        // Stepping past the end wraps to the start, as the control does.
        const LRESULT old = d->extra[kPbPos];
        LONG_PTR np = old + d->extra[kPbStep];
        // In 0 to 100, position 95 with step 10 reaches 105 and wraps to 5; landing exactly on 100
        // stays there.
        if (np > d->extra[kPbMax])
            np = d->extra[kPbMin] + (np - d->extra[kPbMax]);
        d->extra[kPbPos] = np;
        apply();
        return old;
    }
    case PBM_GETPOS:
        return d->extra[kPbPos];
    default:
        handled = false;
        return 0;
    }
}

}  // namespace kvwin::ctl
