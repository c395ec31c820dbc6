// The procedure of combo boxes, also owner-drawn.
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

namespace {
constexpr int kComboFieldBorders = 6;  // the closed control around its selection field
}

LRESULT ComboProc(WndData* d, UINT msg, WPARAM w, LPARAM l, bool& handled)
{
    handled = true;
    QComboBox* c = Combo(d);
    const int n = Count(d);
    auto valid = [&](WPARAM i) { return static_cast<int>(i) >= 0 && static_cast<int>(i) < n; };
    if (LRESULT r = 0; ItemMessage(d, kComboItems, msg, w, l, r))
        return r;
    switch (msg) {
    case CB_ADDSTRING:
        return InsertItem(d, -1, l, true);
    case CB_INSERTSTRING:
        return InsertItem(d, static_cast<int>(w), l, false);
    case CB_DELETESTRING:
        if (!valid(w))
            return CB_ERR;
        DeleteItemNotify(d, static_cast<int>(w));
        {
            const QSignalBlocker block(c);
            c->removeItem(static_cast<int>(w));
        }
        return Count(d);
    case CB_RESETCONTENT:
        for (int i = n - 1; i >= 0; --i)
            DeleteItemNotify(d, i);
        {
            const QSignalBlocker block(c);
            c->clear();
            if (c->isEditable())
                c->setEditText(QString());
        }
        return 0;
    case CB_GETCOUNT:
        return n;
    case CB_GETCURSEL:
        return c->currentIndex();
    case CB_SETCURSEL: {
        const QSignalBlocker block(c);
        if (!valid(w)) {
            c->setCurrentIndex(-1);
            if (c->isEditable())
                c->setEditText(QString());
            return CB_ERR;
        }
        c->setCurrentIndex(static_cast<int>(w));
        return static_cast<int>(w);
    }
    case CB_SHOWDROPDOWN:
        if (KvHasDisplay()) {
            if (w)
                c->showPopup();
            else
                c->hidePopup();
        }
        return TRUE;
    case CB_GETDROPPEDSTATE:
        return c->view() != nullptr && c->view()->isVisible() ? TRUE : FALSE;
    case CB_LIMITTEXT:
        d->extra[kLimit] = w == 0 ? 30000 : static_cast<LONG_PTR>(w);
        if (c->lineEdit() != nullptr)
            c->lineEdit()->setMaxLength(static_cast<int>(d->extra[kLimit]));
        return TRUE;
    case CB_GETEDITSEL: {
        int s = 0, e = 0;
        if (QLineEdit* le = c->lineEdit()) {
            s = le->hasSelectedText() ? le->selectionStart() : le->cursorPosition();
            e = le->hasSelectedText() ? le->selectionEnd() : s;
        }
        if (w != 0)
            *reinterpret_cast<DWORD*>(w) = static_cast<DWORD>(s);
        if (l != 0)
            *reinterpret_cast<DWORD*>(l) = static_cast<DWORD>(e);
        return MAKELONG(static_cast<WORD>(s), static_cast<WORD>(e));
    }
    case CB_SETEDITSEL:
        if (QLineEdit* le = c->lineEdit()) {
            const int s = static_cast<short>(LOWORD(l)), e = static_cast<short>(HIWORD(l));
            if (s < 0)
                le->deselect();
            else
                le->setSelection(s, (e < 0 ? static_cast<int>(le->text().size()) : e) - s);
        }
        return TRUE;
    case CB_GETITEMHEIGHT:
        if ((d->style & CBS_OWNERDRAWVARIABLE) != 0 && valid(w))
            return c->itemData(static_cast<int>(w), kHeightRole).toInt();
        return d->extra.count(kItemHeight) != 0 ? d->extra[kItemHeight] : 16;
    case CB_SETITEMHEIGHT:
        if ((d->style & CBS_OWNERDRAWVARIABLE) != 0 && valid(w))
            SetItemRole(d, static_cast<int>(w), kHeightRole, static_cast<int>(l));
        else
            d->extra[kItemHeight] = l;
        // The selection field's height sets the closed control's height: a
        // drop-down list made taller (its dropped height) shrinks to it.
        if (static_cast<int>(w) == -1 && (d->style & 3) != CBS_SIMPLE &&
            d->rect->height() > static_cast<int>(l) + kComboFieldBorders)
            ::SetWindowPos(d->handle, nullptr, 0, 0, d->rect->width(), static_cast<int>(l) + kComboFieldBorders,
                           SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        return 0;
    case CB_INITSTORAGE:
        return static_cast<LRESULT>(w);
    case CB_SETMINVISIBLE:
        c->setMaxVisibleItems(std::max<int>(1, static_cast<int>(w)));
        return TRUE;
    case WM_SETTEXT:
        if (c->isEditable()) {
            const QSignalBlocker block(c);
            c->setEditText(TextArg(l));
            return TRUE;
        }
        return FindItem(d, -1, TextArg(l), true) >= 0 ? (SendMessage(d->handle, CB_SETCURSEL, FindItem(d, -1, TextArg(l), true), 0), TRUE) : CB_ERR;
    case WM_GETTEXT:
        return CopyOut(c->isEditable() ? c->currentText() : c->currentIndex() >= 0 ? c->itemText(c->currentIndex()) : QString(), w, l);
    case WM_GETTEXTLENGTH:
        return static_cast<LRESULT>(FromQ(c->isEditable() ? c->currentText() : c->currentIndex() >= 0 ? c->itemText(c->currentIndex()) : QString()).size());
    case WM_GETDLGCODE:
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        NotifyParent(d->handle, msg == WM_SETFOCUS ? CBN_SETFOCUS : CBN_KILLFOCUS);
        g_defaultReached = true;
        return 0;
    default:
        handled = false;
        return 0;
    }
}

}  // namespace kvwin::ctl
