// The procedure of dialog windows: the default button and closing.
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

// Sets handled to true up front and clears it only in the default branch, so a result of 0 alone
// does not mean the message was passed over: WM_CLOSE is handled and returns 0 too.
LRESULT DialogProc(WndData* d, UINT msg, WPARAM w, LPARAM, bool& handled)
{
    handled = true;
    switch (msg) {
    case DM_GETDEFID: {
        // Until DM_SETDEFID has stored an id, IDOK counts as the default.
        const int id = d->extra.count(kDefId) != 0 ? static_cast<int>(d->extra[kDefId]) : IDOK;
        // The id travels in the low word and the DC_HASDEFID marker in the high one, so IDOK (1)
        // comes back as 0x534B0001.
        return MAKELONG(static_cast<WORD>(id), DC_HASDEFID);
    }
    case DM_SETDEFID: {
        // The old id has to be read before the next line overwrites it, as its button is looked up
        // afterwards.
        const int old = d->extra.count(kDefId) != 0 ? static_cast<int>(d->extra[kDefId]) : IDOK;
        d->extra[kDefId] = static_cast<int>(w);
        // The push buttons follow: the new default looks it, the old one not.
        if (HWND ob = GetDlgItem(d->handle, old); ob != nullptr && Data(ob)->cls->kind == Kind::Button &&
                                                   ButtonType(Data(ob)) == BS_DEFPUSHBUTTON)
            SendMessage(ob, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
        // Only plain push buttons are promoted; an id that names a check box or no control at all
        // is still stored.
        if (HWND nb = GetDlgItem(d->handle, static_cast<int>(w)); nb != nullptr && Data(nb)->cls->kind == Kind::Button &&
                                                                   ButtonType(Data(nb)) == BS_PUSHBUTTON)
            SendMessage(nb, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
        return TRUE;
    }
    // The command is posted, so this returns before it is handled. A disabled Cancel button blocks
    // closing, while a dialog without one still gets IDCANCEL, with a null window in lParam.
    case WM_CLOSE:
        // A dialog closes through its Cancel command.
        if (HWND cancel = GetDlgItem(d->handle, IDCANCEL); cancel == nullptr || IsWindowEnabled(cancel))
            PostMessage(d->handle, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(d->handle, IDCANCEL)));
        return 0;
    default:
        handled = false;
        return 0;
    }
}

}  // namespace kvwin::ctl
