// The built-in control classes on the toolkit's widgets: the messages each
// class answers, and the notifications it sends to its parent.
#include "platform/win/controls/ControlsImpl.h"
#include "platform/win/NonClient.h"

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
#include <QScreen>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidget>

#include <type_traits>

namespace kvwin {

using namespace ctl;

namespace {

// A combo box whose list opens as tall as its dropped height allows.
class DropCombo : public QComboBox {
public:
    DropCombo(HWND h, QWidget* parent) : QComboBox(parent), m_hwnd(h) {}

    // The toolkit opens the list first, because the popup's height and border can be measured only
    // once it is laid out; the popup is then resized in place.
    void showPopup() override
    {
        QComboBox::showPopup();
        WndData* d = Data(m_hwnd);
        QWidget* popup = view()->window();
        // If the view sits in the combo's own window, resizing it would resize that window, so
        // only a separate visible popup goes on.
        if (d == nullptr || count() == 0 || popup == nullptr || popup == window() || !popup->isVisible())
            return;
        // The toolkit sizes the list by its own rule; Windows gives it the
        // rows that fit below the field in the dropped height, below the
        // box (above it when the screen ends first).
        const int row = view()->sizeHintForRow(0);
        // Whatever the popup adds around its rows, such as borders, is kept on top of the row
        // height.
        const int frame = popup->height() - view()->viewport()->height();
        const int rows = DroppedListRows(d, row, frame);
        if (rows <= 0)
            return;
        // With 10 items, room for 4 rows, 16 pixels a row and a frame of 2, the height is 4 * 16 +
        // 2 = 66; with 3 items it is 50.
        const int height = std::min(count(), rows) * row + frame;
        int top = mapToGlobal(QPoint(0, this->height())).y();
        // QRect::bottom() is the last pixel inside, hence the + 1. On a screen 1080 high, a
        // 66-pixel list starting at 1030 would end at 1096, so it is placed above the field
        // instead.
        if (const QScreen* screen = popup->screen(); screen != nullptr &&
            top + height > screen->availableGeometry().bottom() + 1)
            top = mapToGlobal(QPoint(0, 0)).y() - height;
        popup->setGeometry(popup->x(), top, popup->width(), height);
        // The new height may have left the current row out of view.
        view()->scrollTo(view()->currentIndex());
    }

private:
    // A handle, not a WndData pointer: each use looks the data up again and copes with a null
    // answer.
    HWND m_hwnd;
};

// Owner-drawn items: the parent measures and draws each one.
class OwnerDrawDelegate : public QStyledItemDelegate {
public:
    OwnerDrawDelegate(HWND h, QObject* parent) : QStyledItemDelegate(parent), m_hwnd(h) {}

    // Takes the height stored on the row, which InsertItem sets in variable-height lists, or else
    // the control's common height. The result is at least 1 pixel high, so a row measured as 0
    // doesn't vanish.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        WndData* d = Data(m_hwnd);
        int height = 16;
        if (d != nullptr) {
            const QVariant v = index.data(kHeightRole);
            height = v.isValid() ? v.toInt() : static_cast<int>(d->extra[kItemHeight]);
        }
        return QSize(option.rect.width() > 0 ? option.rect.width() : 100, std::max(height, 1));
    }

    // Has the owner draw one row into an image of the row's size, then copies that image to the
    // row's place. Selection, focus and disabled state are turned into the ODS_ flags the owner's
    // handler expects.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        WndData* d = Data(m_hwnd);
        if (d == nullptr)
            return;
        // A popup list has no parent: its owner draws it, as on Windows.
        const HWND target = d->parent != nullptr ? d->parent : (d->style & WS_POPUP) != 0 ? d->owner : nullptr;
        if (target == nullptr)
            return;
        DRAWITEMSTRUCT dis{};
        dis.CtlType = d->cls->kind == Kind::ListBox ? ODT_LISTBOX : ODT_COMBOBOX;
        dis.CtlID = static_cast<UINT>(d->id);
        dis.itemID = static_cast<UINT>(index.row());
        dis.itemAction = ODA_DRAWENTIRE;
        if (option.state & QStyle::State_Selected)
            dis.itemState |= ODS_SELECTED;
        // The row counts as focused if the toolkit says so, or if the Windows focus is on this
        // control and the row is its current one.
        if ((option.state & QStyle::State_HasFocus) || (GetFocus() == m_hwnd && index.row() == CurrentRow(d)))
            dis.itemState |= ODS_FOCUS;
        if ((d->style & WS_DISABLED) != 0)
            dis.itemState |= ODS_DISABLED;
        dis.hwndItem = m_hwnd;
        const QRect r = option.rect;
        // A RECT ends one past its last pixel, while QRect::right() and bottom() are the last
        // pixel itself, so width and height are added: a row at 32 that is 16 high ends at 48.
        dis.rcItem = RECT{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
        dis.itemData = static_cast<ULONG_PTR>(index.data(kDataRole).toULongLong());
        dis.hDC = nullptr;
        QImage img;
        HDC dc = BeginItemImage(img, r.size());
        if (dc != nullptr) {
            dis.hDC = dc;
            // Inside the image the row starts at 0,0 wherever it stands in the list. If no image
            // could be made, the owner still gets the message, with a null hDC and the row's place
            // in the list.
            dis.rcItem = RECT{0, 0, r.width(), r.height()};
        }
        SendMessage(target, WM_DRAWITEM, static_cast<WPARAM>(d->id), reinterpret_cast<LPARAM>(&dis));
        if (dc != nullptr) {
            EndItemImage(dc);
            painter->drawImage(r.topLeft(), img);
        }
    }

    // Gives -1 when nothing is current or the widget is neither a list nor a combo.
    static int CurrentRow(WndData* d)
    {
        if (auto* l = qobject_cast<QListWidget*>(d->widget.data()))
            return l->currentRow();
        if (auto* c = qobject_cast<QComboBox*>(d->widget.data()))
            return c->currentIndex();
        return -1;
    }

private:
    HWND m_hwnd;
};

// A push button whose parent draws it while its style says owner-drawn
// (a style a class may set after the button was made); otherwise the
// toolkit's own button.
class OwnerDrawButton : public QPushButton {
public:
    OwnerDrawButton(HWND h, const QString& text, QWidget* parent) : QPushButton(text, parent), m_hwnd(h) {}

protected:
    // The style is read at every paint, so a button that becomes owner-drawn later changes over
    // without being made again. With no parent to ask, the toolkit's look is used.
    void paintEvent(QPaintEvent* event) override
    {
        WndData* d = Data(m_hwnd);
        if (d == nullptr || ButtonType(d) != BS_OWNERDRAW || d->parent == nullptr) {
            QPushButton::paintEvent(event);
            return;
        }
        DRAWITEMSTRUCT dis{};
        dis.CtlType = ODT_BUTTON;
        dis.CtlID = static_cast<UINT>(d->id);
        dis.itemAction = ODA_DRAWENTIRE;
        // For a button, ODS_SELECTED means held down.
        if (isDown())
            dis.itemState |= ODS_SELECTED;
        if (hasFocus())
            dis.itemState |= ODS_FOCUS;
        if (!isEnabled() || (d->style & WS_DISABLED) != 0)
            dis.itemState |= ODS_DISABLED;
        dis.hwndItem = m_hwnd;
        QImage img;
        HDC dc = BeginItemImage(img, size());
        // Unlike a list row, the button sends no message without an image to draw into.
        if (dc == nullptr)
            return;
        dis.hDC = dc;
        dis.rcItem = RECT{0, 0, width(), height()};
        SendMessage(d->parent, WM_DRAWITEM, static_cast<WPARAM>(d->id), reinterpret_cast<LPARAM>(&dis));
        EndItemImage(dc);
        // The widget's painter is opened only after the parent has finished with the image.
        QPainter painter(this);
        painter.drawImage(0, 0, img);
    }

private:
    HWND m_hwnd;
};

// A check box or radio button whose style asks for several lines
// (BS_MULTILINE) wraps its caption within its rectangle, as the system draws
// it, the box beside the lines; a one-line button is the toolkit's own.
template <class Base>
class WrappingBox : public Base {
public:
    WrappingBox(HWND h, const QString& text, QWidget* parent) : Base(text, parent), m_hwnd(h) {}

protected:
    // Draws the parts of the button one by one, because the text needs its own flags for wrapping
    // and alignment. The style still supplies the places and the look of the box, so the control
    // matches its one-line neighbours.
    void paintEvent(QPaintEvent* event) override
    {
        WndData* d = Data(m_hwnd);
        if (d == nullptr || (d->style & BS_MULTILINE) == 0) {
            Base::paintEvent(event);
            return;
        }
        constexpr bool check = std::is_same_v<Base, QCheckBox>;
        QStylePainter painter(this);
        QStyleOptionButton opt;
        this->initStyleOption(&opt);
        const QStyle* s = this->style();
        // A copy, since the indicator needs its own rectangle while the contents are still
        // computed from the full one.
        QStyleOptionButton box = opt;
        box.rect = s->subElementRect(check ? QStyle::SE_CheckBoxIndicator : QStyle::SE_RadioButtonIndicator, &opt, this);
        painter.drawPrimitive(check ? QStyle::PE_IndicatorCheckBox : QStyle::PE_IndicatorRadioButton, box);
        const QRect room =
            s->subElementRect(check ? QStyle::SE_CheckBoxContents : QStyle::SE_RadioButtonContents, &opt, this);
        const int flags = ButtonTextFlags(d);
        s->drawItemText(&painter, room, flags, opt.palette, this->isEnabled(), opt.text, QPalette::WindowText);
        if (this->hasFocus()) {
            QStyleOptionFocusRect focus;
            focus.initFrom(this);
            // The focus frame hugs the wrapped lines, one pixel wider on each side, and is cut off
            // at the edge of the text area.
            focus.rect = painter.fontMetrics().boundingRect(room, flags, opt.text).adjusted(-1, 0, 1, 0) & room;
            painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
        }
    }

private:
    HWND m_hwnd;
};

}  // namespace

// Turns the BS_ alignment bits into the toolkit's text flags. Without any of these bits the text
// is on the left and vertically centred.
int ButtonTextFlags(const WndData* d)
{
    const DWORD style = d->style;
    int flags = Qt::TextShowMnemonic;
    // BS_CENTER is the bits of BS_LEFT and BS_RIGHT together, so the masked value is compared as a
    // whole; testing BS_RIGHT alone would also catch centred text. BS_VCENTER combines top and
    // bottom in the same way.
    const DWORD horz = style & BS_CENTER;
    flags |= horz == BS_CENTER ? Qt::AlignHCenter : horz == BS_RIGHT ? Qt::AlignRight : Qt::AlignLeft;
    const DWORD vert = style & BS_VCENTER;
    flags |= vert == BS_TOP ? Qt::AlignTop : vert == BS_BOTTOM ? Qt::AlignBottom : Qt::AlignVCenter;
    if ((style & BS_MULTILINE) != 0)
        flags |= Qt::TextWordWrap;
    return flags;
}

// Sends WM_COMMAND with the control's id in the low word and the code in the high word. The
// parent's handler runs before this returns and may destroy the control, so a caller has to look
// its data up again afterwards. A control without a parent notifies nobody.
void NotifyParent(HWND h, UINT code)
{
    WndData* d = Data(h);
    if (d == nullptr || d->parent == nullptr)
        return;
    SendMessage(d->parent, WM_COMMAND, MAKEWPARAM(d->id, code), reinterpret_cast<LPARAM>(h));
}

// Chooses the widget from the class kind and the style bits, and connects its signals to the
// matching notifications. The callbacks capture the handle, never d, so one that fires late looks
// the data up and finds null instead of using a stale pointer. The new widget is returned, not
// stored, so work that needs d->widget waits for ControlCreated.
QWidget* CreateWidget(WndData* d, QWidget* parent)
{
    const HWND h = d->handle;
    const QString text = ToQ(d->text);
    switch (d->cls->kind) {
    case Kind::Custom:
    case Kind::Dialog:
        return CreatePlainWidget(d, parent);
    case Kind::Button: {
        const UINT type = ButtonType(d);
        QAbstractButton* b = nullptr;
        if (type == BS_GROUPBOX) {
            // Returned at once: a group box isn't a QAbstractButton and has no click to connect.
            auto* g = new QGroupBox(text, parent);
            return g;
        }
        if (type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_3STATE || type == BS_AUTO3STATE) {
            // A push-like check box is a button that stays down; ButtonClicked keeps its state
            // like that of a real check box.
            if ((d->style & BS_PUSHLIKE) != 0) {
                b = new QPushButton(text, parent);
                b->setCheckable(true);
            } else {
                auto* c = new WrappingBox<QCheckBox>(h, text, parent);
                c->setTristate(type == BS_3STATE || type == BS_AUTO3STATE);
                b = c;
            }
        } else if (type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON) {
            auto* r = new WrappingBox<QRadioButton>(h, text, parent);
            r->setAutoExclusive(false);  // groups follow WS_GROUP, not the parent
            b = r;
        } else {
            auto* p = new OwnerDrawButton(h, text, parent);
            // In a dialog the toolkit would let push buttons become the default by themselves;
            // here only BS_DEFPUSHBUTTON decides.
            p->setAutoDefault(false);
            p->setDefault(type == BS_DEFPUSHBUTTON);
            b = p;
        }
        // The signal follows a click but not setChecked, so states set by the program don't reach
        // the parent as BN_CLICKED.
        QObject::connect(b, &QAbstractButton::clicked, [h] { ButtonClicked(h); });
        return b;
    }
    case Kind::Static: {
        // The type is a number in the low bits, not a set of flags, so it is masked out and
        // compared as a whole.
        const UINT type = d->style & SS_TYPEMASK;
        // An icon or a picture: the text names it, ControlCreated shows it.
        if (type == SS_ICON || type == SS_BITMAP) {
            auto* l = new QLabel(parent);
            l->setAlignment((d->style & SS_CENTERIMAGE) != 0 ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignTop);
            return l;
        }
        if (type == SS_ETCHEDHORZ || type == SS_ETCHEDVERT || type == SS_ETCHEDFRAME || type == SS_BLACKFRAME ||
            type == SS_GRAYFRAME || type == SS_WHITEFRAME || type == SS_BLACKRECT || type == SS_GRAYRECT ||
            type == SS_WHITERECT || type == SS_OWNERDRAW) {
            auto* f = new QFrame(parent);
            f->setFrameShape(type == SS_ETCHEDHORZ ? QFrame::HLine : type == SS_ETCHEDVERT ? QFrame::VLine
                             : type == SS_BITMAP || type == SS_ICON || type == SS_OWNERDRAW ? QFrame::NoFrame
                                                                                           : QFrame::Box);
            if ((d->style & SS_SUNKEN) != 0)
                f->setFrameShadow(QFrame::Sunken);
            return f;
        }
        auto* l = new QLabel(parent);
        SetStaticText(l, d->text, d->style);
        // Static text wraps unless its type is one of the two that keep to their own lines.
        l->setWordWrap(type != SS_LEFTNOWORDWRAP && type != SS_SIMPLE);
        l->setAlignment((type == SS_CENTER ? Qt::AlignHCenter : type == SS_RIGHT ? Qt::AlignRight : Qt::AlignLeft) |
                        ((d->style & SS_CENTERIMAGE) != 0 ? Qt::AlignVCenter : Qt::AlignTop));
        return l;
    }
    case Kind::Edit: {
        if ((d->style & ES_MULTILINE) != 0) {
            auto* e = new QPlainTextEdit(text, parent);
            e->setReadOnly((d->style & ES_READONLY) != 0);
            ShowReadOnly(e, (d->style & ES_READONLY) != 0);
            // Connected after the constructor has placed the initial text, so creating the control
            // sends no change notes. EN_UPDATE goes out before EN_CHANGE, the order Windows uses.
            QObject::connect(e, &QPlainTextEdit::textChanged, [h] {
                NotifyParent(h, EN_UPDATE);
                NotifyParent(h, EN_CHANGE);
            });
            return e;
        }
        auto* e = new QLineEdit(text, parent);
        e->setReadOnly((d->style & ES_READONLY) != 0);
        ShowReadOnly(e, (d->style & ES_READONLY) != 0);
        // Either a plain border or a sunken client edge gives the field the toolkit's frame.
        e->setFrame((d->style & WS_BORDER) != 0 || (d->exStyle & WS_EX_CLIENTEDGE) != 0);
        e->setAlignment((d->style & ES_RIGHT) != 0 ? Qt::AlignRight : (d->style & ES_CENTER) != 0 ? Qt::AlignHCenter : Qt::AlignLeft);
        if ((d->style & ES_PASSWORD) != 0)
            e->setEchoMode(QLineEdit::Password);
        e->setMaxLength(30000);
        QObject::connect(e, &QLineEdit::textChanged, [h](const QString& t) {
            WndData* x = Data(h);
            if (x != nullptr && (x->style & (ES_UPPERCASE | ES_LOWERCASE)) != 0) {
                const QString fixed = (x->style & ES_UPPERCASE) != 0 ? t.toUpper() : t.toLower();
                // Setting the corrected text fires this signal again. Typing "a" in an upper-case
                // field calls setText("A"); the nested call finds nothing to fix and notifies, and
                // the outer one returns, so the parent hears of the change once.
                if (fixed != t) {
                    static_cast<QLineEdit*>(x->widget.data())->setText(fixed);
                    return;
                }
            }
            NotifyParent(h, EN_UPDATE);
            NotifyParent(h, EN_CHANGE);
        });
        return e;
    }
    case Kind::ComboBox: {
        auto* c = new DropCombo(h, parent);
        // The two low bits hold the combo's type: 1 is simple, 2 drop-down and 3 drop-down list.
        // The value 3 contains both other bits, so it must be compared whole.
        const UINT type = d->style & 3;
        c->setEditable(type == CBS_DROPDOWN || type == CBS_SIMPLE);
        if (c->isEditable()) {
            c->setInsertPolicy(QComboBox::NoInsert);
            // A Windows combo neither completes what is typed nor, when the
            // field loses the focus, swaps the text for an item that matches
            // it in another case.
            c->setCompleter(nullptr);
            QObject::disconnect(c->lineEdit(), &QLineEdit::editingFinished, c, nullptr);
            c->lineEdit()->setText(text);
            // textEdited reports typing only; text set by the program stays silent.
            QObject::connect(c->lineEdit(), &QLineEdit::textEdited, [h] {
                NotifyParent(h, CBN_EDITUPDATE);
                NotifyParent(h, CBN_EDITCHANGE);
            });
        }
        if (IsOwnerDrawList(d)) {
            // Two parts share the drawing: the delegate handles the rows of the open list, the
            // painter the closed field of a combo that can't be edited.
            c->setItemDelegate(new OwnerDrawDelegate(h, c));
            InstallComboEditPainter(h, c);
        }
        // activated fires when the user picks an item, even the one already current, and not when
        // the program sets the index.
        QObject::connect(c, qOverload<int>(&QComboBox::activated), [h](int) { NotifyParent(h, CBN_SELCHANGE); });
        return c;
    }
    case Kind::ListBox: {
        auto* l = new QListWidget(parent);
        // If both styles are set, extended selection wins.
        l->setSelectionMode((d->style & LBS_EXTENDEDSEL) != 0 ? QAbstractItemView::ExtendedSelection
                            : (d->style & LBS_MULTIPLESEL) != 0 ? QAbstractItemView::MultiSelection
                                                                 : QAbstractItemView::SingleSelection);
        if (IsOwnerDrawList(d)) {
            l->setItemDelegate(new OwnerDrawDelegate(h, l));
            // With uniform sizes the view measures one row and reuses the result, which would give
            // wrong places in a list with variable heights.
            l->setUniformItemSizes((d->style & LBS_OWNERDRAWFIXED) != 0);
        }
        // This signal also fires when the program changes the selection, so code that must stay
        // silent has to block the list's signals, as InsertItem does. LBS_NOTIFY is read when the
        // signal comes, so a later change of style counts.
        QObject::connect(l, &QListWidget::itemSelectionChanged, [h] {
            WndData* x = Data(h);
            if (x != nullptr && (x->style & LBS_NOTIFY) != 0)
                NotifyParent(h, LBN_SELCHANGE);
        });
        QObject::connect(l, &QListWidget::itemDoubleClicked, [h] {
            WndData* x = Data(h);
            if (x != nullptr && (x->style & LBS_NOTIFY) != 0)
                NotifyParent(h, LBN_DBLCLK);
        });
        return l;
    }
    case Kind::ScrollBar: {
        // A dialog's bar is drawn by the style itself: the kept pictures serve
        // the windows' bars, and were not shown to match a control's look.
        auto* s = new QScrollBar((d->style & SBS_VERT) != 0 ? Qt::Vertical : Qt::Horizontal, parent);
        ConnectScrollBar(s, h, SB_CTL);
        return s;
    }
    case Kind::UpDown: {
        auto* w = new QWidget(parent);
        auto* lay = (d->style & UDS_HORZ) != 0 ? static_cast<QBoxLayout*>(new QHBoxLayout(w)) : new QVBoxLayout(w);
        lay->setContentsMargins(0, 0, 0, 0);
        lay->setSpacing(0);
        auto* up = new QToolButton(w);
        auto* down = new QToolButton(w);
        up->setArrowType((d->style & UDS_HORZ) != 0 ? Qt::RightArrow : Qt::UpArrow);
        down->setArrowType((d->style & UDS_HORZ) != 0 ? Qt::LeftArrow : Qt::DownArrow);
        // Holding an arrow down repeats its click, and each repeat is a full UpDownStep that the
        // parent can refuse.
        up->setAutoRepeat(true);
        down->setAutoRepeat(true);
        lay->addWidget(up);
        lay->addWidget(down);
        QObject::connect(up, &QToolButton::clicked, [h] { UpDownStep(h, 1); });
        QObject::connect(down, &QToolButton::clicked, [h] { UpDownStep(h, -1); });
        d->extra[kUdMin] = 100;  // the Windows default range runs 100 down to 0
        d->extra[kUdMax] = 0;
        return w;
    }
    case Kind::Progress: {
        auto* p = new QProgressBar(parent);
        p->setTextVisible(false);
        p->setRange(0, 100);
        p->setValue(0);
        // The bar's range and step are kept here as well, starting with 0 to 100 and steps of 10,
        // as on Windows.
        d->extra[kPbMax] = 100;
        d->extra[kPbStep] = 10;
        return p;
    }
    default:
        return CreateCommonWidget(d, parent);
    }
    return CreatePlainWidget(d, parent);
}

// Finishes a control once d->widget is set; the picture helpers below find their label through it,
// so they can't run inside CreateWidget.
void ControlCreated(WndData* d)
{
    InstallCtlColor(d);
    // Slot 100 holds the picture's handle. One that is already there is kept; otherwise the
    // control's text names the resource, and if loading fails the slot stays 0 and the label
    // empty.
    if (d->cls->kind == Kind::Static && (d->style & SS_TYPEMASK) == SS_ICON && d->extra[100] == 0) {
        if (HICON icon = LoadTemplateIcon(d->text)) {
            d->extra[100] = reinterpret_cast<LPARAM>(icon);
            ShowStaticIcon(d, icon);
        }
    }
    if (d->cls->kind == Kind::Static && (d->style & SS_TYPEMASK) == SS_BITMAP && d->extra[100] == 0) {
        if (HBITMAP bitmap = LoadTemplateBitmap(d->text)) {
            d->extra[100] = reinterpret_cast<LPARAM>(bitmap);
            ShowStaticBitmap(d, bitmap);
        }
    }
    if (IsOwnerDrawList(d)) {
        // Fixed owner-drawn lists ask once for their item height.
        const bool fixed = d->cls->kind == Kind::ListBox ? (d->style & LBS_OWNERDRAWFIXED) != 0
                                                          : (d->style & CBS_OWNERDRAWFIXED) != 0;
        // Rows are measured with item 0 and value 0, as the list is still empty. In a
        // variable-height list 16 is only the fallback for rows without a height of their own.
        d->extra[kItemHeight] = fixed ? MeasureItem(d, 0, 0) : 16;
    }
}

// Copies the stored scroll state to the toolkit's bar. Bars that belong to a window are left to
// SyncWindowScrollBars; the rest concerns scroll bar controls.
void ScrollStateChanged(HWND h, int bar)
{
    WndData* d = Data(h);
    if (d == nullptr)
        return;
    if (bar != SB_CTL) {
        SyncWindowScrollBars(d);
        return;
    }
    if (auto* s = qobject_cast<QScrollBar*>(d->widget.data())) {
        // Otherwise setValue would come back as if the user had moved the bar.
        const QSignalBlocker block(s);
        // A scroll bar control keeps its state in vscroll, whichever way it lies.
        const SCROLLINFO& i = d->vscroll.info;
        const int page = static_cast<int>(i.nPage);
        // The Windows range includes the last page, while the toolkit's maximum is the highest
        // position that can be reached. For 0 to 99 and a page of 10 that is 99 - 9 = 90. A page
        // of 0 takes nothing off, and a page larger than the range leaves only nMin.
        s->setRange(i.nMin, std::max(i.nMin, i.nMax - std::max(page - 1, 0)));
        s->setPageStep(std::max(page, 1));
        s->setValue(i.nPos);
    }
}


// Hands a message to the procedure for the control's kind. The caller must look at handled, not at
// the result, because 0 is also a valid answer. A control without a widget handles nothing.
LRESULT ControlProc(WndData* d, UINT msg, WPARAM w, LPARAM l, bool& handled)
{
    handled = false;
    if (d->widget == nullptr)
        return 0;
    switch (d->cls->kind) {
    case Kind::Button: return ButtonProc(d, msg, w, l, handled);
    case Kind::Static: return StaticProc(d, msg, w, l, handled);
    case Kind::Edit: return EditProc(d, msg, w, l, handled);
    case Kind::ListBox:
    case Kind::ComboBox: {
        const bool list = d->cls->kind == Kind::ListBox;
        // The shared item messages come first, so a number listed in the class's table never
        // reaches ListProc or ComboProc.
        if (LRESULT r = 0; ItemMessage(d, list ? kListItems : kComboItems, msg, w, l, r)) {
            handled = true;
            return r;
        }
        return list ? ListProc(d, msg, w, l, handled) : ComboProc(d, msg, w, l, handled);
    }
    case Kind::UpDown: return UpDownProc(d, msg, w, l, handled);
    case Kind::Progress: return ProgressProc(d, msg, w, l, handled);
    case Kind::ScrollBar: return ScrollBarProc(d, msg, w, l, handled);
    case Kind::Dialog: return DialogProc(d, msg, w, l, handled);
    case Kind::Custom: return 0;
    default: return CommonControlProc(d, msg, w, l, handled);
    }
    return 0;
}

}  // namespace kvwin
