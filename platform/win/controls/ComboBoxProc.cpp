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
constexpr int kComboLineBorders = 8;   // a field of one text line, as a template's combo has
}  // namespace

bool IsDropCombo(const WndData* d)
{
    // The low two bits hold the combo type; a simple combo shows its list all the time and so has
    // no dropped height. A null window is answered with false.
    return d != nullptr && d->cls != nullptr && d->cls->kind == Kind::ComboBox && (d->style & 3) != CBS_SIMPLE;
}

// The closed field: its item height when the program set one, else a line
// of its font (the default GUI font until it has one) as the font's height
// asks for it; the installed face may be set more loosely.
int FieldHeight(const WndData* d)
{
    if (auto it = d->extra.find(kComboFieldHeight); it != d->extra.end())
        return static_cast<int>(it->second);
    LOGFONTW lf{};
    HGDIOBJ font = d->font != nullptr ? static_cast<HGDIOBJ>(d->font) : GetStockObject(DEFAULT_GUI_FONT);
    // If the font cannot be read, the default GUI font's description stands in.
    if (font == nullptr || GetObject(font, sizeof lf, &lf) != sizeof lf)
        lf = kvgdi::DefaultGuiLogFont();
    // A negative height asks for a character height, a positive one for a cell height; both count
    // by their size. A height of -13 gives 13 + 8 = 21.
    int line = lf.lfHeight < 0 ? -lf.lfHeight : lf.lfHeight;
    // Height 0 leaves the choice to the font system, so the real font has to be measured.
    if (line == 0) {
        const kvgdi::RealFont rf = kvgdi::Realize(lf);
        line = rf.ascent + rf.descent;
    }
    return line + kComboLineBorders;
}

// Returns 0 when no row count can be worked out: no drop-down combo, no dropped height stored, no
// row height or no room. With a dropped height of 120, a field of 20, a frame of 2 and rows of 16,
// room is 98 and gives 6 rows.
int DroppedListRows(WndData* d, int rowHeight, int frame)
{
    auto dropped = d->extra.find(kComboDroppedHeight);
    if (!IsDropCombo(d) || dropped == d->extra.end() || rowHeight <= 0)
        return 0;
    // The list has what the dropped height leaves below the field, less its
    // frame; at least one row, as the box always opens.
    const int room = static_cast<int>(dropped->second) - d->rect->height() - frame;
    if (room <= 0)
        return 0;
    int rows = std::max(1, room / rowHeight);
    // The number set by CB_SETMINVISIBLE works as an upper limit here; a 4 would cut the 6 rows to
    // 4.
    if (auto most = d->extra.find(kComboMinVisible); most != d->extra.end())
        rows = std::min(rows, static_cast<int>(most->second));
    return rows;
}

LRESULT ComboProc(WndData* d, UINT msg, WPARAM w, LPARAM l, bool& handled)
{
    handled = true;
    QComboBox* c = Combo(d);
    // The cast comes first, so a -1 passed as an unsigned WPARAM is seen as negative and refused.
    auto valid = [d](WPARAM i) { return static_cast<int>(i) >= 0 && static_cast<int>(i) < Count(d); };
    switch (msg) {
    case CB_GETCURSEL:
        return c->currentIndex();
    case CB_SETCURSEL: {
        // A selection made by the program must not be reported like one made by the user, so Qt's
        // signals are held back.
        const QSignalBlocker block(c);
        // Passing -1 is the usual way to clear the selection. The answer is CB_ERR even then, as
        // callers of this message expect.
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
        // A limit of 0 means 30000 characters. The value is stored even when there is no edit
        // field to apply it to.
        d->extra[kLimit] = w == 0 ? 30000 : static_cast<LONG_PTR>(w);
        if (c->lineEdit() != nullptr)
            c->lineEdit()->setMaxLength(static_cast<int>(d->extra[kLimit]));
        return TRUE;
    case CB_GETEDITSEL: {
        int s = 0, e = 0;
        if (QLineEdit* le = c->lineEdit()) {
            // Without a selection, start and end are both the cursor position.
            s = le->hasSelectedText() ? le->selectionStart() : le->cursorPosition();
            e = le->hasSelectedText() ? le->selectionEnd() : s;
        }
        if (w != 0)
            *reinterpret_cast<DWORD*>(w) = static_cast<DWORD>(s);
        if (l != 0)
            *reinterpret_cast<DWORD*>(l) = static_cast<DWORD>(e);
        // The packed answer has only 16 bits for each end; the pointers receive the full values.
        return MAKELONG(static_cast<WORD>(s), static_cast<WORD>(e));
    }
    case CB_SETEDITSEL:
        if (QLineEdit* le = c->lineEdit()) {
            // Cast to short so that 0xFFFF reads as -1. A start of -1 removes the selection, an
            // end of -1 means the end of the text.
            const int s = static_cast<short>(LOWORD(l)), e = static_cast<short>(HIWORD(l));
            if (s < 0)
                le->deselect();
            else
                le->setSelection(s, (e < 0 ? static_cast<int>(le->text().size()) : e) - s);
        }
        return TRUE;
    case CB_GETITEMHEIGHT:
        // Item heights of their own exist only with CBS_OWNERDRAWVARIABLE. Other requests, also
        // for the field (-1), get the common height, or 16 when none was set.
        if ((d->style & CBS_OWNERDRAWVARIABLE) != 0 && valid(w))
            return c->itemData(static_cast<int>(w), kHeightRole).toInt();
        return d->extra.count(kItemHeight) != 0 ? d->extra[kItemHeight] : 16;
    case CB_SETITEMHEIGHT:
        if ((d->style & CBS_OWNERDRAWVARIABLE) != 0 && valid(w))
            SetItemRole(d, static_cast<int>(w), kHeightRole, static_cast<int>(l));
        else
            d->extra[kItemHeight] = l;
        // The selection field's height sets the closed control's height; the
        // dropped height stays the list's.
        if (static_cast<int>(w) == -1 && IsDropCombo(d)) {
            // A field height of 15 makes the closed control 15 + 6 = 21 high. If no dropped height
            // was stored yet, the present height of the window takes its place.
            const auto dropped = d->extra.find(kComboDroppedHeight);
            SetDropComboHeights(d, static_cast<int>(l) + kComboFieldBorders,
                                dropped != d->extra.end() ? static_cast<int>(dropped->second) : d->rect->height());
        }
        return 0;
    case CB_INITSTORAGE:
        return static_cast<LRESULT>(w);
    case CB_SETMINVISIBLE:
        // Kept at 1 or more, and stored as well because DroppedListRows reads it.
        d->extra[kComboMinVisible] = std::max<int>(1, static_cast<int>(w));
        c->setMaxVisibleItems(std::max<int>(1, static_cast<int>(w)));
        return TRUE;
    case WM_SETTEXT:
        if (c->isEditable()) {
            // As with CB_SETCURSEL, text set by the program should not look like typing.
            const QSignalBlocker block(c);
            c->setEditText(TextArg(l));
            return TRUE;
        }
        // Without an edit field the text can only pick an item. This goes through CB_SETCURSEL, so
        // the selection changes in the same way; text that matches no item gives CB_ERR.
        return FindItem(d, -1, TextArg(l), true) >= 0 ? (SendMessage(d->handle, CB_SETCURSEL, FindItem(d, -1, TextArg(l), true), 0), TRUE) : CB_ERR;
    case WM_GETTEXT:
        return CopyOut(c->isEditable() ? c->currentText() : c->currentIndex() >= 0 ? c->itemText(c->currentIndex()) : QString(), w, l);
    case WM_GETTEXTLENGTH:
        // Counted after FromQ, since the converted string can differ in length from the QString.
        return static_cast<LRESULT>(FromQ(c->isEditable() ? c->currentText() : c->currentIndex() >= 0 ? c->itemText(c->currentIndex()) : QString()).size());
    default:
        handled = false;
        return 0;
    }
}

}  // namespace kvwin::ctl

namespace kvwin {

using ctl::IsDropCombo;

// The height a program gives a drop-down combo is that of the field with its list open. It is
// stored for the list, and the smaller closed height is returned: 120 with a field of 21 stores
// 120 and gives 21. Other windows get their height back unchanged.
int FitDropComboHeight(WndData* d, int height)
{
    if (!IsDropCombo(d))
        return height;
    d->extra[ctl::kComboDroppedHeight] = height;
    return std::min(height, ctl::FieldHeight(d));
}

void SetDropComboHeights(WndData* d, int fieldHeight, int droppedHeight)
{
    if (!IsDropCombo(d))
        return;
    // Stored before the window is resized, so that FieldHeight already answers with the new value.
    // SetWindowPos is given the dropped height, not the closed one.
    d->extra[ctl::kComboFieldHeight] = fieldHeight;
    ::SetWindowPos(d->handle, nullptr, 0, 0, d->rect->width(), droppedHeight,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace kvwin
