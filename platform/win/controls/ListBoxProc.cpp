// The procedure of list boxes, also owner-drawn.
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

// Answers the LB_ messages from the QListWidget behind d. The handled flag starts as true and is
// cleared only in the default branch, which tells the caller that the message was not dealt with
// here.
LRESULT ListProc(WndData* d, UINT msg, WPARAM w, LPARAM l, bool& handled)
{
    handled = true;
    QListWidget* lw = List(d);
    const int n = Count(d);
    // The cast to int turns an index of -1, sent as a huge WPARAM, back into a negative number
    // that fails the test.
    auto valid = [&](WPARAM i) { return static_cast<int>(i) >= 0 && static_cast<int>(i) < n; };
    switch (msg) {
    case LB_GETCURSEL:
        // A list with multiple selection reports its current row; a single-selection list must ask
        // the selection, because a current row can exist with nothing selected.
        if (lw->selectionMode() != QAbstractItemView::SingleSelection)
            return lw->currentRow();
        return lw->selectedItems().isEmpty() ? LB_ERR : lw->row(lw->selectedItems().front());
    case LB_SETCURSEL: {
        // Blocked signals keep a selection set by the program from running the handlers meant for
        // the widget's own changes.
        const QSignalBlocker block(lw);
        if (!valid(w)) {
            lw->clearSelection();
            lw->setCurrentRow(-1);
            return static_cast<int>(w) == -1 ? 0 : LB_ERR;
        }
        lw->setCurrentRow(static_cast<int>(w));
        lw->item(static_cast<int>(w))->setSelected(true);
        lw->viewport()->update();
        return static_cast<int>(w);
    }
    case LB_SETSEL: {
        const QSignalBlocker block(lw);
        // Here w is the new state and l the index; -1 stands for all items.
        if (static_cast<int>(l) == -1) {
            for (int i = 0; i < n; ++i)
                lw->item(i)->setSelected(w != 0);
            return 0;
        }
        if (!valid(static_cast<WPARAM>(l)))
            return LB_ERR;
        lw->item(static_cast<int>(l))->setSelected(w != 0);
        return 0;
    }
    case LB_GETSEL:
        return valid(w) ? (lw->item(static_cast<int>(w))->isSelected() ? 1 : 0) : LB_ERR;
    case LB_GETSELCOUNT:
        return static_cast<LRESULT>(lw->selectedItems().size());
    case LB_GETSELITEMS: {
        auto* out = reinterpret_cast<int*>(l);
        int k = 0;
        // The caller's array must hold w entries. With w of 2 and rows 1, 4 and 6 selected, it
        // gets 1 and 4 and the result is 2.
        for (int i = 0; i < n && k < static_cast<int>(w); ++i)
            if (lw->item(i)->isSelected())
                out[k++] = i;
        return k;
    }
    case LB_GETTOPINDEX: {
        const QModelIndex top = lw->indexAt(QPoint(1, 1));
        return top.isValid() ? top.row() : 0;
    }
    case LB_SETTOPINDEX:
        if (!valid(w))
            return LB_ERR;
        lw->scrollToItem(lw->item(static_cast<int>(w)), QAbstractItemView::PositionAtTop);
        return 0;
    case LB_GETCARETINDEX:
        return lw->currentRow();
    case LB_SETCARETINDEX: {
        const QSignalBlocker block(lw);
        // NoUpdate moves the current row and leaves the selection as it is.
        lw->setCurrentRow(static_cast<int>(w), QItemSelectionModel::NoUpdate);
        return 0;
    }
    case LB_GETITEMHEIGHT:
        if ((d->style & LBS_OWNERDRAWVARIABLE) != 0 && valid(w))
            return lw->item(static_cast<int>(w))->data(kHeightRole).toInt();
        // Without owner drawing the height comes from the first row; an empty list has no such
        // hint and reports 16.
        return IsOwnerDrawList(d) ? d->extra[kItemHeight] : lw->sizeHintForRow(0) > 0 ? lw->sizeHintForRow(0) : 16;
    case LB_SETITEMHEIGHT:
        if ((d->style & LBS_OWNERDRAWVARIABLE) != 0 && valid(w))
            SetItemRole(d, static_cast<int>(w), kHeightRole, static_cast<int>(LOWORD(l)));
        else
            d->extra[kItemHeight] = LOWORD(l);
        lw->doItemsLayout();
        return 0;
    case LB_GETITEMRECT: {
        if (!valid(w))
            return LB_ERR;
        // The item's rectangle is relative to the viewport, so it is shifted into the list's own
        // coordinates. The RECT edge is exclusive: left 0 and width 50 give right 50, where
        // QRect::right() would give 49.
        const QRect r = lw->visualItemRect(lw->item(static_cast<int>(w))).translated(lw->viewport()->pos());
        *reinterpret_cast<RECT*>(l) = RECT{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
        return 0;
    }
    case LB_ITEMFROMPOINT: {
        const QPoint p(static_cast<short>(LOWORD(l)), static_cast<short>(HIWORD(l)));
        const QModelIndex i = lw->indexAt(p - lw->viewport()->pos());
        // A point off the items yields the last index with 1 in the high word, or index 0 if the
        // list is empty.
        return i.isValid() ? MAKELONG(static_cast<WORD>(i.row()), 0) : MAKELONG(static_cast<WORD>(std::max(n - 1, 0)), 1);
    }
    case LB_SETTABSTOPS:
        return TRUE;
    default:
        handled = false;
        return 0;
    }
}

}  // namespace kvwin::ctl
