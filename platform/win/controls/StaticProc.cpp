// The procedure of static texts, icons and pictures.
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

LRESULT StaticProc(WndData* d, UINT msg, WPARAM w, LPARAM l, bool& handled)
{
    handled = true;
    switch (msg) {
    case WM_SETTEXT:
        d->text = l != 0 ? reinterpret_cast<LPCWSTR>(l) : L"";
        // A picture's text only names it; the label keeps showing the picture.
        if (auto* lb = qobject_cast<QLabel*>(d->widget.data());
            lb != nullptr && (d->style & SS_TYPEMASK) != SS_BITMAP && (d->style & SS_TYPEMASK) != SS_ICON)
            SetStaticText(lb, d->text, d->style);
        return TRUE;
    case WM_GETDLGCODE:
        return DLGC_STATIC;
    case STM_SETIMAGE:
    case STM_SETICON: {
        // STM_SETICON carries the icon in wParam, STM_SETIMAGE in lParam.
        const LPARAM image = msg == STM_SETICON ? static_cast<LPARAM>(w) : l;
        const LRESULT old = d->extra[100];
        d->extra[100] = image;
        if ((d->style & SS_TYPEMASK) == SS_ICON && (msg == STM_SETICON || w == IMAGE_ICON))
            ShowStaticIcon(d, reinterpret_cast<HICON>(image));
        else if ((d->style & SS_TYPEMASK) == SS_BITMAP && msg == STM_SETIMAGE && w == IMAGE_BITMAP)
            ShowStaticBitmap(d, reinterpret_cast<HBITMAP>(image));
        return old;
    }
    case STM_GETIMAGE:
    case STM_GETICON:
        return d->extra[100];
    case WM_LBUTTONUP:
        if ((d->style & SS_NOTIFY) != 0)
            NotifyParent(d->handle, STN_CLICKED);
        break;
    case WM_LBUTTONDBLCLK:
        if ((d->style & SS_NOTIFY) != 0)
            NotifyParent(d->handle, STN_DBLCLK);
        break;
    }
    // The rest goes on to the standard window handling.
    handled = false;
    return 0;
}

}  // namespace kvwin::ctl
