// The procedure of push buttons, check boxes, radio buttons and group boxes.
#include "platform/win/controls/ControlsImpl.h"

#include <QAbstractItemView>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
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

// Messages answered here return with handled still true; only the way out at the bottom clears it.
// b is null when the widget is not a QAbstractButton, as with a group box, so cases that touch it
// test it first.
LRESULT ButtonProc(WndData* d, UINT msg, WPARAM w, LPARAM l, bool& handled)
{
    handled = true;
    auto* b = qobject_cast<QAbstractButton*>(d->widget.data());
    switch (msg) {
    case BM_GETCHECK:
        return d->extra[kCheck];
    case BM_SETCHECK:
        SetButtonCheck(d, static_cast<int>(w));
        return 0;
    case BM_GETSTATE:
        // The check state is in the low bits and the others are added to it: a checked button with
        // the focus gives 1 | 8 = 9.
        return d->extra[kCheck] | (GetFocus() == d->handle ? BST_FOCUS : 0) | (b != nullptr && b->isDown() ? BST_PUSHED : 0);
    case BM_SETSTATE:
        if (b != nullptr)
            b->setDown(w != 0);
        return 0;
    case BM_CLICK:
        // A disabled button ignores the click. Without a Qt button there is nothing to click, so
        // the parent is notified directly.
        if (b != nullptr && b->isEnabled())
            b->click();
        else if (b == nullptr)
            NotifyParent(d->handle, BN_CLICKED);
        return 0;
    case BM_SETIMAGE: {
        // An icon or bitmap button (BS_ICON, BS_BITMAP) shows the picture in
        // place of its text.
        const LRESULT old = d->extra[kButtonImageType] == static_cast<LONG_PTR>(w) ? d->extra[kButtonImage] : 0;
        // There is one slot for the image and its type, and old was read before it is overwritten.
        // Setting an icon over a bitmap therefore returns 0, as the types differ.
        d->extra[kButtonImage] = l;
        d->extra[kButtonImageType] = static_cast<LONG_PTR>(w);
        QPixmap picture;
        if (l != 0 && w == IMAGE_ICON) {
            if (kvgdi::IconObj* o = kvgdi::Icon(reinterpret_cast<HICON>(l)); o != nullptr)
                picture = QPixmap::fromImage(*o->image);
        } else if (l != 0 && w == IMAGE_BITMAP) {
            if (kvgdi::BitmapObj* o = kvgdi::Bitmap(reinterpret_cast<HBITMAP>(l)); o != nullptr && o->image.get() != nullptr) {
                // This has to come before the copy: the pixmap gets its own pixels, and later
                // drawing on the bitmap does not reach it.
                kvgdi::FlushLivePainter(o->image.get());
                picture = QPixmap::fromImage(*o->image);
            }
        }
        if (b != nullptr) {
            // A zero or unknown handle leaves the picture null, which takes the icon off the
            // button.
            b->setIcon(picture.isNull() ? QIcon() : QIcon(picture));
            // Without this, Qt would scale a large picture down to the style's icon size.
            if (!picture.isNull())
                b->setIconSize(picture.size());
        }
        return old;
    }
    case BM_GETIMAGE:
        return d->extra[kButtonImageType] == static_cast<LONG_PTR>(w) ? d->extra[kButtonImage] : 0;
    case BM_SETSTYLE: {
        // Only the type bits change; flags such as BS_NOTIFY survive.
        d->style = (d->style & ~BS_TYPEMASK) | (static_cast<DWORD>(w) & BS_TYPEMASK);
        if (auto* p = qobject_cast<QPushButton*>(b))
            p->setDefault((w & BS_TYPEMASK) == BS_DEFPUSHBUTTON);
        return 0;
    }
    case WM_SETTEXT:
        d->text = l != 0 ? reinterpret_cast<LPCWSTR>(l) : L"";
        // A group box is no QAbstractButton and takes its text as a title. d->text is set in
        // either case.
        if (b != nullptr)
            b->setText(ToQ(d->text));
        else if (auto* g = qobject_cast<QGroupBox*>(d->widget.data()))
            g->setTitle(ToQ(d->text));
        return TRUE;
    case WM_GETDLGCODE: {
        // Dialog keyboard handling goes by this answer, for example to find the default button. A
        // group box reports itself as static, since it takes no input.
        const UINT type = ButtonType(d);
        if (type == BS_DEFPUSHBUTTON)
            return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
        if (type == BS_PUSHBUTTON)
            return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
        if (type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON)
            return DLGC_BUTTON | DLGC_RADIOBUTTON;
        if (type == BS_GROUPBOX)
            return DLGC_STATIC;
        return DLGC_BUTTON;
    }
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        // These notifications are sent only to parents that asked for them with BS_NOTIFY. The
        // break, in place of a return, lets the standard handling see the focus change as well.
        if ((d->style & BS_NOTIFY) != 0)
            NotifyParent(d->handle, msg == WM_SETFOCUS ? BN_SETFOCUS : BN_KILLFOCUS);
        break;
    }
    // The rest goes on to the standard window handling.
    handled = false;
    return 0;
}

}  // namespace kvwin::ctl
