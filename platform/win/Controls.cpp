// The built-in control classes on the toolkit's widgets: the messages each
// class answers, and the notifications it sends to its parent.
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

#include "platform/core/ResourceTable.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/GdiImpl.h"
#include "platform/gdi/ResourceImage.h"
#include "platform/win/WinImpl.h"

#include <algorithm>
#include <map>

namespace kvwin {

namespace {

// Keys of WndData::extra.
enum Extra { kItemHeight = 1, kLimit, kDefId, kUdMin, kUdMax, kUdPos, kUdBuddy, kPbMin, kPbMax, kPbPos, kPbStep, kCheck };

// The button type is a number held in the low style bits, not a set of flags, so it has to be
// masked out and compared as a whole. Testing single bits would mix up the types.
UINT ButtonType(const WndData* d) { return d->style & BS_TYPEMASK; }
// The LBS_ and CBS_ bits have meaning only for their own window class, so the class kind is
// checked before the style is read. Other kinds are not owner-drawn lists.
bool IsOwnerDrawList(const WndData* d)
{
    if (d->cls->kind == Kind::ListBox)
        return (d->style & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) != 0;
    if (d->cls->kind == Kind::ComboBox)
        return (d->style & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) != 0;
    return false;
}
// Decides how the LPARAM of an added item is read: as text, or, for an owner-drawn list without
// the HASSTRINGS style, as the item's data. InsertItem and the GETTEXT messages both follow this
// answer, so what goes in as data also comes out as data.
bool HasStrings(const WndData* d)
{
    if (!IsOwnerDrawList(d))
        return true;
    return d->cls->kind == Kind::ListBox ? (d->style & LBS_HASSTRINGS) != 0 : (d->style & CBS_HASSTRINGS) != 0;
}

// The program's item data, stored as a qulonglong so that a whole ULONG_PTR fits.
constexpr int kDataRole = Qt::UserRole;
// The height of a single row, filled for variable-height owner-drawn lists. Rows without it fall
// back to the list-wide kItemHeight value.
constexpr int kHeightRole = Qt::UserRole + 1;

// Text arrives as a pointer inside an LPARAM. Null becomes an empty string, so callers need no
// check of their own.
QString TextArg(LPARAM l) { return l != 0 ? ToQ(reinterpret_cast<LPCWSTR>(l)) : QString(); }

// Copies at most cap - 1 characters, adds the NUL and returns the count without it: "Hello" with
// cap 4 gives "Hel" and 3. A null buffer or a cap of 0 writes nothing. The list GETTEXT messages
// pass 0x7FFFFFFF as cap, so there the caller's buffer must already be large enough for the whole
// text.
int CopyOut(const QString& text, WPARAM cap, LPARAM buf)
{
    auto* out = reinterpret_cast<LPWSTR>(buf);
    if (out == nullptr || cap == 0)
        return 0;
    // The count is taken after the conversion to wide characters, because a QString counts UTF-16
    // units and the two lengths can differ where wchar_t is wider. The GETTEXTLEN messages measure
    // the same way, so their answer fits what is copied here.
    const std::wstring s = FromQ(text);
    const int n = std::min<int>(static_cast<int>(s.size()), static_cast<int>(cap) - 1);
    std::copy(s.begin(), s.begin() + n, out);
    out[n] = 0;
    return n;
}

// Owner-drawn items: the parent measures and draws each one.
class OwnerDrawDelegate : public QStyledItemDelegate {
public:
    // Keeps the handle instead of the WndData pointer. The view may still ask for sizes or
    // painting when the window's data is gone, and a fresh Data() lookup then gives null, which
    // the methods test.
    OwnerDrawDelegate(HWND h, QObject* parent) : QStyledItemDelegate(parent), m_hwnd(h) {}

    // The row's own height wins over the list-wide one. At least 1 is returned, so a row measured
    // as 0 still takes up space, and a width of 100 stands in while the view has no width to
    // offer.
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

    // Turns the toolkit's paint request into a WM_DRAWITEM for the window that owns the list. The
    // parent draws into an off-screen image, which is then copied to the row's place. Without a
    // target window the row stays unpainted.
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
        // The view's own focus flag is not the only source: a list that holds the focus by
        // GetFocus also marks its current row, so the program can draw the focus rectangle there.
        if ((option.state & QStyle::State_HasFocus) || (GetFocus() == m_hwnd && index.row() == CurrentRow(d)))
            dis.itemState |= ODS_FOCUS;
        if ((d->style & WS_DISABLED) != 0)
            dis.itemState |= ODS_DISABLED;
        dis.hwndItem = m_hwnd;
        const QRect r = option.rect;
        // Right and bottom are computed from the size because a RECT excludes its right and bottom
        // edges while QRect::right() includes the last pixel. A row at x 0 with width 120 has
        // right() 119 but needs 120 here.
        dis.rcItem = RECT{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
        dis.itemData = static_cast<ULONG_PTR>(index.data(kDataRole).toULongLong());
        dis.hDC = nullptr;
        // The image must outlive the SendMessage call, since the device context draws into it.
        // EndItemImage has to come before drawImage, so that drawing on the image is finished when
        // it is copied.
        QImage img;
        HDC dc = BeginItemImage(img, r.size());
        if (dc != nullptr) {
            dis.hDC = dc;
            // The image starts at its own origin, so the rectangle moves there: a row at (0, 32)
            // sized 120 by 16 becomes {0, 0, 120, 16}. Drawing the image at r.topLeft() puts it
            // back. Without an image, rcItem keeps the view's coordinates.
            dis.rcItem = RECT{0, 0, r.width(), r.height()};
        }
        SendMessage(target, WM_DRAWITEM, static_cast<WPARAM>(d->id), reinterpret_cast<LPARAM>(&dis));
        if (dc != nullptr) {
            EndItemImage(dc);
            painter->drawImage(r.topLeft(), img);
        }
    }

    // The focus row of either list widget, or -1 when there is none or the widget is of another
    // kind.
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

// These two casts give null for a widget of another kind. The helpers below try one after the
// other and so serve list boxes and combo boxes alike.
QListWidget* List(WndData* d) { return qobject_cast<QListWidget*>(d->widget.data()); }
QComboBox* Combo(WndData* d) { return qobject_cast<QComboBox*>(d->widget.data()); }

// Asks the parent for an owner-drawn item's height.
int MeasureItem(WndData* d, int item, ULONG_PTR data)
{
    MEASUREITEMSTRUCT mis{};
    mis.CtlType = d->cls->kind == Kind::ListBox ? ODT_LISTBOX : ODT_COMBOBOX;
    mis.CtlID = static_cast<UINT>(d->id);
    mis.itemID = static_cast<UINT>(item);
    mis.itemWidth = static_cast<UINT>(d->rect->width());
    // The answer when there is no parent or the parent leaves the structure untouched.
    mis.itemHeight = 16;
    mis.itemData = data;
    if (d->parent != nullptr)
        SendMessage(d->parent, WM_MEASUREITEM, static_cast<WPARAM>(d->id), reinterpret_cast<LPARAM>(&mis));
    return static_cast<int>(mis.itemHeight);
}

// Writes one role of one row in whichever list widget the window has. A row that does not exist in
// a list box is skipped.
void SetItemRole(WndData* d, int row, int role, const QVariant& v)
{
    if (QListWidget* l = List(d)) {
        if (QListWidgetItem* it = l->item(row))
            it->setData(role, v);
    } else if (QComboBox* c = Combo(d)) {
        c->setItemData(row, v, role);
    }
}

int Count(WndData* d)
{
    if (QListWidget* l = List(d))
        return l->count();
    if (QComboBox* c = Combo(d))
        return c->count();
    return 0;
}

QString ItemText(WndData* d, int row)
{
    if (QListWidget* l = List(d))
        return l->item(row) != nullptr ? l->item(row)->text() : QString();
    if (QComboBox* c = Combo(d))
        return c->itemText(row);
    return QString();
}

// Returns 0 for a missing list row, which cannot be told from stored data of 0. Message handlers
// therefore check the index first and report the error themselves.
ULONG_PTR ItemData(WndData* d, int row)
{
    if (QListWidget* l = List(d))
        return l->item(row) != nullptr ? static_cast<ULONG_PTR>(l->item(row)->data(kDataRole).toULongLong()) : 0;
    if (QComboBox* c = Combo(d))
        return static_cast<ULONG_PTR>(c->itemData(row, kDataRole).toULongLong());
    return 0;
}

// Inserts an item; for sorted lists the place comes from the text (or from
// WM_COMPAREITEM for owner-drawn lists without strings).
int InsertItem(WndData* d, int row, LPARAM l, bool add)
{
    // l is either text or item data, never both: with strings the data starts as 0 and is set
    // later by SETITEMDATA, without strings the text stays empty and l itself is the data.
    const bool strings = HasStrings(d);
    const QString text = strings ? TextArg(l) : QString();
    const ULONG_PTR data = strings ? 0 : static_cast<ULONG_PTR>(l);
    const int n = Count(d);
    // A negative or too large row means the end, which is how the ADDSTRING callers pass -1.
    if (row < 0 || row > n)
        row = n;
    // Only an add looks for the sorted place. An insert names its row and keeps it even when the
    // style asks for sorting.
    const bool sorted = add && (d->cls->kind == Kind::ListBox ? (d->style & LBS_SORT) != 0 : (d->style & CBS_SORT) != 0);
    if (sorted) {
        row = n;
        for (int i = 0; i < n; ++i) {
            int cmp;
            if (strings) {
                cmp = QString::compare(text, ItemText(d, i), Qt::CaseInsensitive);
            } else {
                COMPAREITEMSTRUCT cis{};
                cis.CtlType = d->cls->kind == Kind::ListBox ? ODT_LISTBOX : ODT_COMBOBOX;
                cis.CtlID = static_cast<UINT>(d->id);
                cis.hwndItem = d->handle;
                // The new item has no row yet, so it is marked with -1 and the parent has to
                // compare by itemData1.
                cis.itemID1 = static_cast<UINT>(-1);
                cis.itemData1 = data;
                cis.itemID2 = static_cast<UINT>(i);
                cis.itemData2 = ItemData(d, i);
                cmp = static_cast<int>(SendMessage(d->parent, WM_COMPAREITEM, static_cast<WPARAM>(d->id), reinterpret_cast<LPARAM>(&cis)));
            }
            // The new item goes before the first one that is greater, so equal items keep the
            // order they were added in. Adding "Beta" to alpha, beta, gamma passes alpha and the
            // equal beta, and lands at row 2.
            if (cmp < 0) {
                row = i;
                break;
            }
        }
    }
    if (QListWidget* lw = List(d)) {
        // A change made by the program must not look like a choice of the user, so the widget's
        // signals are held back while the item goes in.
        const QSignalBlocker block(lw);
        auto* item = new QListWidgetItem(text);
        item->setData(kDataRole, QVariant::fromValue(static_cast<qulonglong>(data)));
        lw->insertItem(row, item);
    } else if (QComboBox* c = Combo(d)) {
        const QSignalBlocker block(c);
        c->insertItem(row, text, QVariant::fromValue(static_cast<qulonglong>(data)));
        // QComboBox selects the first item put into an empty list by itself. A Windows combo box
        // stays without a selection until one is made, so the index is set back to -1.
        if (c->count() == 1 && !c->isEditable())
            c->setCurrentIndex(-1);
    }
    // Variable-height lists measure each item on its own, and after the insert, because the height
    // is stored on the row that now exists.
    if ((d->style & (LBS_OWNERDRAWVARIABLE)) != 0 && d->cls->kind == Kind::ListBox)
        SetItemRole(d, row, kHeightRole, MeasureItem(d, row, data));
    if ((d->style & CBS_OWNERDRAWVARIABLE) != 0 && d->cls->kind == Kind::ComboBox)
        SetItemRole(d, row, kHeightRole, MeasureItem(d, row, data));
    return row;
}

// Tells the parent that an owner-drawn item is going away, so it can free what the item data
// points to. It must run before the widget drops the row, since the data is read from there. Other
// lists send nothing.
void DeleteItemNotify(WndData* d, int row)
{
    if (!IsOwnerDrawList(d) || d->parent == nullptr)
        return;
    DELETEITEMSTRUCT del{};
    del.CtlType = d->cls->kind == Kind::ListBox ? ODT_LISTBOX : ODT_COMBOBOX;
    del.CtlID = static_cast<UINT>(d->id);
    del.itemID = static_cast<UINT>(row);
    del.hwndItem = d->handle;
    del.itemData = ItemData(d, row);
    SendMessage(d->parent, WM_DELETEITEM, static_cast<WPARAM>(d->id), reinterpret_cast<LPARAM>(&del));
}

// Searches the whole list once, beginning after start and wrapping round, and ignores case. With 5
// items and start 3 the order is 4, 0, 1, 2, 3, so the start row itself comes last. A start
// outside the list begins at row 0. Returns -1 when nothing fits.
int FindItem(WndData* d, int start, const QString& text, bool exact)
{
    const int n = Count(d);
    if (n == 0)
        return -1;
    // For the last row, start + 1 equals n, and the modulo below turns that into row 0.
    const int first = start < 0 || start >= n ? 0 : start + 1;
    for (int k = 0; k < n; ++k) {
        const int i = (first + k) % n;
        const QString t = ItemText(d, i);
        if (exact ? t.compare(text, Qt::CaseInsensitive) == 0 : t.startsWith(text, Qt::CaseInsensitive))
            return i;
    }
    return -1;
}

// The radio buttons of one group: from the WS_GROUP item before the button
// to the next WS_GROUP item.
std::vector<HWND> RadioGroup(WndData* d)
{
    // The result can hold windows that are not radio buttons, such as a label inside the group, so
    // the caller has to filter it. It is empty when the button has no parent data or is not among
    // the parent's children.
    std::vector<HWND> group;
    WndData* p = Data(d->parent);
    if (p == nullptr)
        return group;
    const auto& kids = p->children;
    auto self = std::find(kids.begin(), kids.end(), d->handle);
    if (self == kids.end())
        return group;
    auto start = self;
    // Walks back until a WS_GROUP child or the first child is reached. With children A (WS_GROUP),
    // B, C, D (WS_GROUP), a click on C starts at A, and the loop below stops before D.
    while (start != kids.begin() && (Data(*start)->style & WS_GROUP) == 0)
        --start;
    for (auto it = start; it != kids.end(); ++it) {
        if (it != start && (Data(*it)->style & WS_GROUP) != 0)
            break;
        group.push_back(*it);
    }
    return group;
}

void SetButtonCheck(WndData* d, int state)
{
    // This stored value is the state the program sees through BM_GETCHECK. The widget is only
    // brought into line with it, which also lets a button type without a checkable widget keep a
    // state.
    d->extra[kCheck] = state;
    if (auto* b = qobject_cast<QAbstractButton*>(d->widget.data())) {
        const QSignalBlocker block(b);
        // QCheckBox needs its own call because setChecked knows just two states and could not show
        // the indeterminate one.
        if (auto* cb = qobject_cast<QCheckBox*>(b))
            cb->setCheckState(state == BST_INDETERMINATE ? Qt::PartiallyChecked : state ? Qt::Checked : Qt::Unchecked);
        else
            b->setChecked(state != 0);
    }
}

// A click as the user makes it: automatic styles change their state first.
// A static shows "&x" as x underlined and "&&" as one ampersand, as the
// system draws labels, unless SS_NOPREFIX asks for the text as it is.
// A read-only edit sits on the dialog's face colour, as the system draws it,
// so that it does not look writable; the parent's WM_CTLCOLORSTATIC answer
// still wins when it gives one.
void ShowReadOnly(QWidget* e, bool readOnly)
{
    QPalette pal = e->palette();
    const COLORREF c = GetSysColor(readOnly ? COLOR_3DFACE : COLOR_WINDOW);
    // COLORREF keeps red in its lowest byte, the reverse of a QRgb value, so the three parts are
    // handed over one by one.
    pal.setColor(QPalette::Base, QColor(GetRValue(c), GetGValue(c), GetBValue(c)));
    e->setPalette(pal);
}

// Shows an icon on an SS_ICON static (a QLabel); null clears it.
void ShowStaticIcon(WndData* d, HICON icon)
{
    auto* l = qobject_cast<QLabel*>(d->widget.data());
    if (l == nullptr)
        return;
    kvgdi::IconObj* o = icon != nullptr ? kvgdi::Icon(icon) : nullptr;
    // The pixmap is a copy of the icon's image, so the label does not depend on the icon object
    // afterwards.
    l->setPixmap(o != nullptr ? QPixmap::fromImage(*o->image) : QPixmap());
}

// An ICON line of a template names its icon by number or name; the dialog
// shows it from the start, as the system's dialog manager loads it.
HICON LoadTemplateIcon(const std::wstring& name)
{
    // An empty name has to leave here: all_of is true for an empty range, and std::stoi would then
    // throw on the empty text.
    if (name.empty())
        return nullptr;
    const bool number = std::all_of(name.begin(), name.end(), [](wchar_t c) { return c >= L'0' && c <= L'9'; });
    // "102" becomes the numeric resource 102, while "MAINICON" is looked up by name. One character
    // that is not a digit is enough to make it a name.
    const LPCWSTR res = number ? MAKEINTRESOURCE(std::stoi(name)) : name.c_str();
    // The resource module is asked first, and the program's own module is the fallback when it is
    // a different one.
    HICON icon = LoadIcon(AfxGetResourceHandle(), res);
    if (icon == nullptr && AfxGetInstanceHandle() != AfxGetResourceHandle())
        icon = LoadIcon(AfxGetInstanceHandle(), res);
    return icon;
}

// A BITMAP static shows its picture at its own size, as the system's does.
void ShowStaticBitmap(WndData* d, HBITMAP bitmap)
{
    auto* l = qobject_cast<QLabel*>(d->widget.data());
    if (l == nullptr)
        return;
    kvgdi::BitmapObj* o = bitmap != nullptr ? kvgdi::Bitmap(bitmap) : nullptr;
    if (o == nullptr || o->image.get() == nullptr) {
        l->setPixmap(QPixmap());
        return;
    }
    // What was drawn into the bitmap reaches its pixels first.
    kvgdi::FlushLivePainter(o->image.get());
    l->setPixmap(QPixmap::fromImage(*o->image));
}

// A BITMAP line of a template names its picture by number or name. The
// pictures are loaded once and kept for the process, as icons are, so no
// static has to free what it shows.
HBITMAP LoadTemplateBitmap(const std::wstring& name)
{
    if (name.empty())
        return nullptr;
    // The module is part of the key, because the same name can stand for different pictures in two
    // modules. Failed loads are not remembered and are tried again for the next control.
    static std::map<std::pair<HINSTANCE, std::wstring>, HBITMAP> loaded;
    const HINSTANCE modules[2] = {AfxGetResourceHandle(), AfxGetInstanceHandle()};
    const bool number = std::all_of(name.begin(), name.end(), [](wchar_t c) { return c >= L'0' && c <= L'9'; });
    const LPCWSTR res = number ? MAKEINTRESOURCE(std::stoi(name)) : name.c_str();
    for (HINSTANCE module : modules) {
        const auto key = std::make_pair(module, name);
        if (const auto it = loaded.find(key); it != loaded.end())
            return it->second;
        if (HBITMAP b = LoadBitmap(module, res)) {
            loaded[key] = b;
            return b;
        }
    }
    return nullptr;
}

void SetStaticText(QLabel* l, const std::wstring& text, DWORD style)
{
    const QString t = ToQ(text);
    // Text without markers stays plain, and the format is set explicitly. Otherwise QLabel guesses
    // the format, and a caption that looks like markup would be rendered as such.
    if ((style & SS_NOPREFIX) != 0 || !t.contains(u'&')) {
        l->setTextFormat(Qt::PlainText);
        l->setText(t);
        return;
    }
    // Builds rich text in which each marked character is underlined: "S&ave && go" becomes S, an
    // underlined a, "ve ", one ampersand and " go". The pre-wrap style keeps runs of spaces, which
    // HTML would fold into one.
    QString html = QStringLiteral("<span style=\"white-space:pre-wrap\">");
    for (qsizetype i = 0; i < t.size(); ++i) {
        const QChar ch = t[i];
        if (ch == u'&' && i + 1 < t.size()) {
            // Takes the character after the marker and moves the index past it, so it is not
            // written a second time.
            const QChar next = t[++i];
            if (next == u'&')
                html += QStringLiteral("&amp;");
            else
                html += QStringLiteral("<u>") + QString(next).toHtmlEscaped() + QStringLiteral("</u>");
        } else if (ch == u'&') {
            // A trailing ampersand has nothing to mark and is not shown.
        } else if (ch == u'\n') {
            // Line ends arrive as CR LF. The LF makes the break and the CR is dropped, which
            // avoids an extra character.
            html += QStringLiteral("<br>");
        } else if (ch != u'\r') {
            // Escaping keeps characters such as < in a caption from being read as tags.
            html += QString(ch).toHtmlEscaped();
        }
    }
    html += QStringLiteral("</span>");
    l->setTextFormat(Qt::RichText);
    l->setText(html);
}

// Runs after the toolkit has reported a click and works out the new state from the stored one, not
// from the widget, which may already have toggled itself. The state is settled before the parent
// is told, so a BN_CLICKED handler that asks for the check state gets the new one.
void ButtonClicked(HWND h)
{
    WndData* d = Data(h);
    if (d == nullptr)
        return;
    const UINT type = ButtonType(d);
    const int state = static_cast<int>(d->extra[kCheck]);
    if (type == BS_AUTOCHECKBOX)
        SetButtonCheck(d, state ? 0 : 1);
    else if (type == BS_AUTO3STATE)
        SetButtonCheck(d, (state + 1) % 3);
    else if (type == BS_AUTORADIOBUTTON) {
        // The group can contain other controls and other button types, so just the automatic radio
        // buttons apart from this one are cleared. Then this one is set, even if it was set
        // before.
        for (HWND o : RadioGroup(d))
            if (WndData* od = Data(o); od != nullptr && od != d && od->cls->kind == Kind::Button &&
                                       ButtonType(od) == BS_AUTORADIOBUTTON)
                SetButtonCheck(od, 0);
        SetButtonCheck(d, 1);
    } else {
        SetButtonCheck(d, state);  // the toolkit toggled it; non-automatic styles keep their state
    }
    NotifyParent(h, BN_CLICKED);
}

// Handles one arrow click: asks the parent with UDN_DELTAPOS, works out the new position, stores
// it through UDM_SETPOS32 and reports it with a scroll message. In the default range of 100 down
// to 0, an up click at 50 proposes -1 and leads to 49.
void UpDownStep(HWND h, int delta)
{
    WndData* d = Data(h);
    if (d == nullptr)
        return;
    const int lo = static_cast<int>(d->extra[kUdMin]), hi = static_cast<int>(d->extra[kUdMax]);
    const int pos = static_cast<int>(d->extra[kUdPos]);
    // A range given high to low counts the other way, as on Windows.
    const int dir = lo <= hi ? 1 : -1;
    // The parent may refuse the step by returning non-zero, or change iDelta in the structure,
    // which is why the sum below uses nm.iDelta and not delta.
    NMUPDOWN nm{{h, static_cast<UINT_PTR>(d->id), UDN_DELTAPOS}, pos, delta * dir};
    if (d->parent != nullptr && SendMessage(d->parent, WM_NOTIFY, static_cast<WPARAM>(d->id), reinterpret_cast<LPARAM>(&nm)) != 0)
        return;
    // The parent's handler may have destroyed the control during the notification, so its data is
    // looked up again before use.
    if ((d = Data(h)) == nullptr)
        return;
    int np = pos + nm.iDelta;
    const int mn = std::min(lo, hi), mx = std::max(lo, hi);
    // With UDS_WRAP, a step beyond one end lands on the other: 101 in a range of 0 to 100 becomes
    // 0, and -1 becomes 100. Without the style the position stops at the end.
    if ((d->style & UDS_WRAP) != 0)
        np = np > mx ? mn : np < mn ? mx : np;
    else
        np = std::clamp(np, mn, mx);
    // Going through the message keeps the clamping and the update of the buddy's text in one
    // place, UpDownProc.
    SendMessage(h, UDM_SETPOS32, 0, np);
    if (d->parent != nullptr)
        SendMessage(d->parent, (d->style & UDS_HORZ) != 0 ? WM_HSCROLL : WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, np),
                    reinterpret_cast<LPARAM>(h));
}

}  // namespace

// Sends a control's notification as WM_COMMAND, with the id in the low word, the code in the high
// word and the control's handle in lParam. The call returns after the parent has handled it, and a
// handler may destroy the control, so callers must not rely on older WndData pointers afterwards.
// A control without a parent notifies nobody.
void NotifyParent(HWND h, UINT code)
{
    WndData* d = Data(h);
    if (d == nullptr || d->parent == nullptr)
        return;
    SendMessage(d->parent, WM_COMMAND, MAKEWPARAM(d->id, code), reinterpret_cast<LPARAM>(h));
}

// Builds the toolkit widget for a window class and connects its signals to parent notifications.
// The widget is returned, not stored in d here. The connected functions capture the handle rather
// than d and look the data up when they run, because a signal may arrive after the window's data
// has gone.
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
        // A group box returns early: QGroupBox is not a QAbstractButton and has no click to
        // connect here.
        if (type == BS_GROUPBOX) {
            auto* g = new QGroupBox(text, parent);
            return g;
        }
        if (type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_3STATE || type == BS_AUTO3STATE) {
            // A push-like check box is a push button that stays down, so it must be made checkable
            // to show its state.
            if ((d->style & BS_PUSHLIKE) != 0) {
                b = new QPushButton(text, parent);
                b->setCheckable(true);
            } else {
                auto* c = new QCheckBox(text, parent);
                c->setTristate(type == BS_3STATE || type == BS_AUTO3STATE);
                b = c;
            }
        } else if (type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON) {
            auto* r = new QRadioButton(text, parent);
            r->setAutoExclusive(false);  // groups follow WS_GROUP, not the parent
            b = r;
        } else {
            auto* p = new QPushButton(text, parent);
            // Qt would let push buttons in a dialog become the default as the focus moves. Here
            // the default follows the button style, later changed through BM_SETSTYLE.
            p->setAutoDefault(false);
            p->setDefault(type == BS_DEFPUSHBUTTON);
            b = p;
        }
        // A mouse click, the keyboard and BM_CLICK all end in this signal, so the state change and
        // notification are written once, in ButtonClicked.
        QObject::connect(b, &QAbstractButton::clicked, [h] { ButtonClicked(h); });
        return b;
    }
    case Kind::Static: {
        const UINT type = d->style & SS_TYPEMASK;
        // An icon static starts as an empty label. ControlCreated or STM_SETICON puts the picture
        // in, and the text is not shown, since in a template it names the icon.
        if (type == SS_ICON) {
            auto* l = new QLabel(parent);
            l->setAlignment((d->style & SS_CENTERIMAGE) != 0 ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignTop);
            return l;
        }
        if (type == SS_ETCHEDHORZ || type == SS_ETCHEDVERT || type == SS_ETCHEDFRAME || type == SS_BLACKFRAME ||
            type == SS_GRAYFRAME || type == SS_WHITEFRAME || type == SS_BLACKRECT || type == SS_GRAYRECT ||
            type == SS_WHITERECT || type == SS_BITMAP || type == SS_OWNERDRAW) {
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
        // Labels wrap by default like the system's, and the two single-line types are excepted.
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
            // EN_UPDATE goes out before EN_CHANGE, the order Windows programs expect. Both follow
            // each change of text, whether typed or set.
            QObject::connect(e, &QPlainTextEdit::textChanged, [h] {
                NotifyParent(h, EN_UPDATE);
                NotifyParent(h, EN_CHANGE);
            });
            return e;
        }
        auto* e = new QLineEdit(text, parent);
        e->setReadOnly((d->style & ES_READONLY) != 0);
        ShowReadOnly(e, (d->style & ES_READONLY) != 0);
        e->setFrame((d->style & WS_BORDER) != 0 || (d->exStyle & WS_EX_CLIENTEDGE) != 0);
        e->setAlignment((d->style & ES_RIGHT) != 0 ? Qt::AlignRight : (d->style & ES_CENTER) != 0 ? Qt::AlignHCenter : Qt::AlignLeft);
        if ((d->style & ES_PASSWORD) != 0)
            e->setEchoMode(QLineEdit::Password);
        // The same 30000 is reported by EM_GETLIMITTEXT until the program sets a limit, so the two
        // values have to change together.
        e->setMaxLength(30000);
        QObject::connect(e, &QLineEdit::textChanged, [h](const QString& t) {
            WndData* x = Data(h);
            if (x != nullptr && (x->style & (ES_UPPERCASE | ES_LOWERCASE)) != 0) {
                // Typing "a" into an ES_UPPERCASE edit sets the text to "A", which raises this
                // signal again. The second run finds nothing to fix and sends the notifications,
                // so the early return keeps the parent from being told twice or seeing the unfixed
                // text.
                const QString fixed = (x->style & ES_UPPERCASE) != 0 ? t.toUpper() : t.toLower();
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
        auto* c = new QComboBox(parent);
        // The combo box type is a number in the two lowest style bits, so it is compared as a
        // whole. The drop-down list type is the one left without an edit field.
        const UINT type = d->style & 3;
        c->setEditable(type == CBS_DROPDOWN || type == CBS_SIMPLE);
        if (c->isEditable()) {
            // By default QComboBox adds the typed text to the list when Enter is pressed, which a
            // Windows combo box does not do.
            c->setInsertPolicy(QComboBox::NoInsert);
            c->lineEdit()->setText(text);
            // textEdited is raised by the user's typing and not by setText, so text the program
            // sets causes no CBN_EDITCHANGE.
            QObject::connect(c->lineEdit(), &QLineEdit::textEdited, [h] {
                NotifyParent(h, CBN_EDITUPDATE);
                NotifyParent(h, CBN_EDITCHANGE);
            });
        }
        if (IsOwnerDrawList(d)) {
            c->setItemDelegate(new OwnerDrawDelegate(h, c));
            InstallComboEditPainter(h, c);
        }
        // The activated signal comes from a choice by the user, even of the same item, and not
        // from setCurrentIndex. That matches CBN_SELCHANGE, which CB_SETCURSEL does not send.
        QObject::connect(c, qOverload<int>(&QComboBox::activated), [h](int) { NotifyParent(h, CBN_SELCHANGE); });
        return c;
    }
    case Kind::ListBox: {
        auto* l = new QListWidget(parent);
        l->setSelectionMode((d->style & LBS_EXTENDEDSEL) != 0 ? QAbstractItemView::ExtendedSelection
                            : (d->style & LBS_MULTIPLESEL) != 0 ? QAbstractItemView::MultiSelection
                                                                 : QAbstractItemView::SingleSelection);
        if (IsOwnerDrawList(d)) {
            l->setItemDelegate(new OwnerDrawDelegate(h, l));
            // Fixed-height lists let the view measure one row and reuse the size. For variable
            // heights this must stay off, or every row would get the height of the first.
            l->setUniformItemSizes((d->style & LBS_OWNERDRAWFIXED) != 0);
        }
        QObject::connect(l, &QListWidget::itemSelectionChanged, [h] {
            WndData* x = Data(h);
            // The style is read at the time of the event. A list without LBS_NOTIFY keeps quiet
            // towards its parent.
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
        auto* s = new QScrollBar((d->style & SBS_VERT) != 0 ? Qt::Vertical : Qt::Horizontal, parent);
        // actionTriggered comes after the slider position has been adjusted but before the value
        // follows it, which gives the chance to report the wanted position and still hold the
        // thumb where the program left it.
        QObject::connect(s, &QAbstractSlider::actionTriggered, [h, s](int action) {
            WndData* x = Data(h);
            if (x == nullptr || x->parent == nullptr)
                return;
            UINT code = SB_ENDSCROLL;
            switch (action) {
            case QAbstractSlider::SliderSingleStepAdd: code = SB_LINEDOWN; break;
            case QAbstractSlider::SliderSingleStepSub: code = SB_LINEUP; break;
            case QAbstractSlider::SliderPageStepAdd: code = SB_PAGEDOWN; break;
            case QAbstractSlider::SliderPageStepSub: code = SB_PAGEUP; break;
            case QAbstractSlider::SliderToMinimum: code = SB_TOP; break;
            case QAbstractSlider::SliderToMaximum: code = SB_BOTTOM; break;
            case QAbstractSlider::SliderMove: code = SB_THUMBTRACK; break;
            default: return;
            }
            // Must be read before setSliderPosition below puts the old position back. A scroll-bar
            // control keeps its state in vscroll whichever way it points.
            x->vscroll.info.nTrackPos = s->sliderPosition();
            // The program moves the thumb itself, as on Windows.
            const int keep = x->vscroll.info.nPos;
            s->setSliderPosition(code == SB_THUMBTRACK ? s->sliderPosition() : keep);
            // The position travels in the high word and so keeps just 16 bits. The full value
            // stays in nTrackPos.
            SendMessage(x->parent, (x->style & SBS_VERT) != 0 ? WM_VSCROLL : WM_HSCROLL,
                        MAKEWPARAM(code, static_cast<WORD>(x->vscroll.info.nTrackPos)), reinterpret_cast<LPARAM>(h));
        });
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
        // With auto-repeat, a held arrow raises clicked again and again, and each one is a full
        // step with its own UDN_DELTAPOS.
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
        // The stored values repeat the widget's range from above, because ProgressProc works from
        // them and not from the widget. kPbMin and kPbPos are left at 0.
        d->extra[kPbMax] = 100;
        d->extra[kPbStep] = 10;
        return p;
    }
    default:
        return CreateCommonWidget(d, parent);
    }
    return CreatePlainWidget(d, parent);
}

// Finishes a control after its widget exists: colours, the picture named by a template, and the
// item height of owner-drawn lists.
void ControlCreated(WndData* d)
{
    InstallCtlColor(d);
    // In a template the text of an icon static is the name of its icon. The slot extra[100] holds
    // the current image handle, and a picture that is already set is not replaced.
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
        // Fixed lists ask with item 0 and data 0 before any item exists, so the parent's handler
        // must not depend on real item data. Variable lists start from 16 and measure each row in
        // InsertItem.
        d->extra[kItemHeight] = fixed ? MeasureItem(d, 0, 0) : 16;
    }
}

// Copies the window's scroll state into the widget of a scroll-bar control. Other bars are ignored
// here.
void ScrollStateChanged(HWND h, int bar)
{
    WndData* d = Data(h);
    if (d == nullptr || bar != SB_CTL)
        return;
    if (auto* s = qobject_cast<QScrollBar*>(d->widget.data())) {
        // Setting the range or value would otherwise raise signals as if the user had scrolled.
        const QSignalBlocker block(s);
        const SCROLLINFO& i = d->vscroll.info;
        const int page = static_cast<int>(i.nPage);
        // Windows counts the page as part of the range, Qt does not. With nMin 0, nMax 99 and a
        // page of 10 the highest reachable position is 90, so that becomes the widget's maximum. A
        // page of 0 takes nothing off, and a page larger than the range leaves nMin as the only
        // position.
        s->setRange(i.nMin, std::max(i.nMin, i.nMax - std::max(page - 1, 0)));
        s->setPageStep(std::max(page, 1));
        s->setValue(i.nPos);
    }
}

namespace {

// Answers the messages of a button. handled starts as true and is taken back for messages that
// should go on to further processing; the other procedures below work the same way. b is null for
// a group box, whose widget is no button.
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
        // The check state fills the low bits, and focus and pressed state are added as flags on
        // top.
        return d->extra[kCheck] | (GetFocus() == d->handle ? BST_FOCUS : 0) | (b != nullptr && b->isDown() ? BST_PUSHED : 0);
    case BM_SETSTATE:
        if (b != nullptr)
            b->setDown(w != 0);
        return 0;
    // Clicking the widget takes the same path as a user's click, through ButtonClicked. A disabled
    // button ignores it, and a group box, having nothing to click, just notifies its parent.
    case BM_CLICK:
        if (b != nullptr && b->isEnabled())
            b->click();
        else if (b == nullptr)
            NotifyParent(d->handle, BN_CLICKED);
        return 0;
    case BM_SETSTYLE: {
        // Replaces the type and leaves the other style bits alone. DM_SETDEFID uses this message
        // to move the default mark from one button to another.
        d->style = (d->style & ~BS_TYPEMASK) | (static_cast<DWORD>(w) & BS_TYPEMASK);
        if (auto* p = qobject_cast<QPushButton*>(b))
            p->setDefault((w & BS_TYPEMASK) == BS_DEFPUSHBUTTON);
        return 0;
    }
    case WM_SETTEXT:
        d->text = l != 0 ? reinterpret_cast<LPCWSTR>(l) : L"";
        if (b != nullptr)
            b->setText(ToQ(d->text));
        else if (auto* g = qobject_cast<QGroupBox*>(d->widget.data()))
            g->setTitle(ToQ(d->text));
        return TRUE;
    // The dialog code tells callers what kind of button this is. A group box answers as a static,
    // so code that tests for DLGC_BUTTON passes it by.
    case WM_GETDLGCODE: {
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
        if ((d->style & BS_NOTIFY) != 0)
            NotifyParent(d->handle, msg == WM_SETFOCUS ? BN_SETFOCUS : BN_KILLFOCUS);
        // The notification is an addition, so the focus message itself still goes on to further
        // processing.
        handled = false;
        return 0;
    default:
        handled = false;
        return 0;
    }
}

LRESULT StaticProc(WndData* d, UINT msg, WPARAM w, LPARAM l, bool& handled)
{
    handled = true;
    switch (msg) {
    case WM_SETTEXT:
        // The text is kept with its ampersands in d->text. Only the label gets the underlined
        // form.
        d->text = l != 0 ? reinterpret_cast<LPCWSTR>(l) : L"";
        if (auto* lb = qobject_cast<QLabel*>(d->widget.data()))
            SetStaticText(lb, d->text, d->style);
        return TRUE;
    case WM_GETDLGCODE:
        return DLGC_STATIC;
    case STM_SETIMAGE:
    case STM_SETICON: {
        // STM_SETICON carries the icon in wParam, STM_SETIMAGE in lParam.
        const LPARAM image = msg == STM_SETICON ? static_cast<LPARAM>(w) : l;
        // The previous handle goes back to the sender, and nothing is freed here, so the program
        // stays responsible for the images it sets.
        const LRESULT old = d->extra[100];
        d->extra[100] = image;
        // The image is shown when its kind fits the static's type. One that does not fit is still
        // stored and returned by STM_GETIMAGE.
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
        handled = false;
        return 0;
    case WM_LBUTTONDBLCLK:
        if ((d->style & SS_NOTIFY) != 0)
            NotifyParent(d->handle, STN_DBLCLK);
        handled = false;
        return 0;
    default:
        handled = false;
        return 0;
    }
}

// Serves both edit widgets: e is set for a single-line edit and m for one created with
// ES_MULTILINE, so one of the two is null and each use has to be guarded.
LRESULT EditProc(WndData* d, UINT msg, WPARAM w, LPARAM l, bool& handled)
{
    handled = true;
    auto* e = qobject_cast<QLineEdit*>(d->widget.data());
    auto* m = qobject_cast<QPlainTextEdit*>(d->widget.data());
    auto text = [&] { return e != nullptr ? e->text() : m != nullptr ? m->toPlainText() : QString(); };
    switch (msg) {
    case WM_SETTEXT: {
        // QLineEdit cuts text at its maximum length, so the maximum has to grow before setText and
        // not after it.
        QString t = TextArg(l);
        // The limit binds typing only; the program may set a longer text.
        if (e != nullptr && t.size() > e->maxLength())
            e->setMaxLength(static_cast<int>(t.size()));
        if (e != nullptr)
            e->setText(t);
        else if (m != nullptr)
            m->setPlainText(t);
        return TRUE;
    }
    case WM_GETTEXT:
        return CopyOut(text(), w, l);
    case WM_GETTEXTLENGTH:
        return static_cast<LRESULT>(FromQ(text()).size());
    case EM_LIMITTEXT: {
        // A limit of 0 asks for the default. The value is stored as well, because a later
        // WM_SETTEXT may raise the widget's own maximum while EM_GETLIMITTEXT should still report
        // what was asked for.
        const int limit = w == 0 ? 30000 : static_cast<int>(w);
        d->extra[kLimit] = limit;
        if (e != nullptr)
            e->setMaxLength(limit);
        return 0;
    }
    case EM_GETLIMITTEXT:
        return d->extra.count(kLimit) != 0 ? d->extra[kLimit] : 30000;
    case EM_SETSEL:
        if (e != nullptr) {
            // Windows gives two positions, Qt wants a start and a length: 2 and 5 become
            // setSelection(2, 3). An end of -1 means the end of the text, so 0 and -1 select
            // everything, and a start of -1 removes the selection. Reversed ends are put in order.
            const int start = static_cast<int>(w), end = static_cast<int>(l);
            if (start == -1)
                e->deselect();
            else if (end == -1 || end > e->text().size())
                e->setSelection(start, static_cast<int>(e->text().size()) - start);
            else
                e->setSelection(std::min(start, end), std::abs(end - start));
        }
        return 0;
    case EM_GETSEL: {
        int s = 0, en = 0;
        if (e != nullptr) {
            // Without a selection both ends are the caret position, since selectionStart() would
            // answer -1.
            s = e->hasSelectedText() ? e->selectionStart() : e->cursorPosition();
            en = e->hasSelectedText() ? e->selectionEnd() : s;
        }
        if (w != 0)
            *reinterpret_cast<DWORD*>(w) = static_cast<DWORD>(s);
        if (l != 0)
            *reinterpret_cast<DWORD*>(l) = static_cast<DWORD>(en);
        // The packed answer has 16 bits for each end. Longer texts need the two pointers, which
        // receive the full values.
        return MAKELONG(static_cast<WORD>(s), static_cast<WORD>(en));
    }
    case EM_REPLACESEL:
        // QLineEdit::insert replaces the selected text, or inserts at the caret when nothing is
        // selected, which is what the message asks for.
        if (e != nullptr)
            e->insert(TextArg(l));
        else if (m != nullptr)
            m->insertPlainText(TextArg(l));
        return 0;
    case EM_SETREADONLY:
        if (e != nullptr) {
            e->setReadOnly(w != 0);
            ShowReadOnly(e, w != 0);
        }
        if (m != nullptr) {
            m->setReadOnly(w != 0);
            ShowReadOnly(m, w != 0);
        }
        // The style bit follows the widget, so code that reads the window style sees the current
        // state.
        d->style = w != 0 ? (d->style | ES_READONLY) : (d->style & ~ES_READONLY);
        return TRUE;
    case EM_GETMODIFY:
        // setText clears the modified flag, so text set by the program does not count as an edit
        // by the user.
        return e != nullptr && e->isModified() ? TRUE : FALSE;
    case EM_SETMODIFY:
        if (e != nullptr)
            e->setModified(w != 0);
        return 0;
    case EM_GETLINECOUNT:
        return m != nullptr ? m->blockCount() : 1;
    case EM_SCROLLCARET:
    case EM_SETMARGINS:
        return 0;
    case EM_UNDO:
        if (e != nullptr)
            e->undo();
        return TRUE;
    case EM_CANUNDO:
        return e != nullptr && e->isUndoAvailable() ? TRUE : FALSE;
    case WM_GETDLGCODE:
        // DLGC_WANTALLKEYS is added when a multi-line edit has ES_WANTRETURN. Enter then makes a
        // new line instead of pressing the dialog's default button.
        return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS |
               ((d->style & ES_MULTILINE) != 0 && (d->style & ES_WANTRETURN) != 0 ? DLGC_WANTALLKEYS : 0);
    // Under ES_NUMBER a "7" passes, an "a" beeps and is swallowed, and Backspace (0x08) passes
    // because it lies below 0x20.
    case WM_CHAR:
        // ES_NUMBER takes digits and control characters only.
        if ((d->style & ES_NUMBER) != 0 && w >= 0x20 && !(w >= '0' && w <= '9')) {
            MessageBeep(0xFFFFFFFF);
            return 0;
        }
        // Tells typed characters from sent ones: if the message matches the toolkit input now
        // being processed in window, message and character, nothing is inserted here. Any other
        // WM_CHAR is inserted by hand. Dropping the test would treat a key press like a sent
        // character.
        if (g_toolkitInput == nullptr || g_toolkitInput->hwnd != d->handle || g_toolkitInput->message != WM_CHAR ||
            g_toolkitInput->wParam != w) {
            // A character the program sends types as the user's would.
            const char32_t c = static_cast<char32_t>(w);
            if (e != nullptr && !e->isReadOnly()) {
                // Backspace and printable characters act on the text. Other control characters,
                // and 0x7F, are dropped, and a read-only edit takes none of them.
                if (c == VK_BACK)
                    e->backspace();
                else if (c >= 0x20 && c != 0x7F)
                    e->insert(QString::fromUcs4(&c, 1));
            } else if (m != nullptr && !m->isReadOnly() && c >= 0x20 && c != 0x7F) {
                m->insertPlainText(QString::fromUcs4(&c, 1));
            }
            return 0;
        }
        g_defaultReached = true;
        return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        NotifyParent(d->handle, msg == WM_SETFOCUS ? EN_SETFOCUS : EN_KILLFOCUS);
        g_defaultReached = true;
        return 0;
    case WM_CUT:
        if (e != nullptr)
            e->cut();
        return 0;
    case WM_COPY:
        if (e != nullptr)
            e->copy();
        return 0;
    case WM_PASTE:
        if (e != nullptr)
            e->paste();
        return 0;
    case WM_CLEAR:
        if (e != nullptr)
            e->del();
        return 0;
    default:
        handled = false;
        return 0;
    }
}

// Answers the list box messages on a QListWidget. n is the count on entry, so after a removal the
// count has to be taken again. Indexes arrive as WPARAM, and valid turns them back into int so
// that -1 is recognised as outside the list.
LRESULT ListProc(WndData* d, UINT msg, WPARAM w, LPARAM l, bool& handled)
{
    handled = true;
    QListWidget* lw = List(d);
    const int n = Count(d);
    auto valid = [&](WPARAM i) { return static_cast<int>(i) >= 0 && static_cast<int>(i) < n; };
    switch (msg) {
    case LB_ADDSTRING:
        return InsertItem(d, -1, l, true);
    case LB_INSERTSTRING:
        return InsertItem(d, static_cast<int>(w), l, false);
    case LB_DELETESTRING:
        if (!valid(w))
            return LB_ERR;
        // The parent hears of the item while its data can still be read, and the row is removed
        // afterwards.
        DeleteItemNotify(d, static_cast<int>(w));
        {
            const QSignalBlocker block(lw);
            // takeItem hands the item over to the caller, so it has to be deleted here.
            delete lw->takeItem(static_cast<int>(w));
        }
        return Count(d);
    case LB_RESETCONTENT:
        // The rows are announced from last to first while they all still exist. Clearing first
        // would leave no item data to report.
        for (int i = n - 1; i >= 0; --i)
            DeleteItemNotify(d, i);
        {
            const QSignalBlocker block(lw);
            lw->clear();
        }
        return 0;
    case LB_GETCOUNT:
        return n;
    case LB_GETCURSEL:
        // In a multiple-selection list the answer is the focus row, selected or not. In a
        // single-selection list the row must really be selected, because Qt can have a current row
        // without a selection.
        if (lw->selectionMode() != QAbstractItemView::SingleSelection)
            return lw->currentRow();
        return lw->selectedItems().isEmpty() ? LB_ERR : lw->row(lw->selectedItems().front());
    case LB_SETCURSEL: {
        // Blocked signals keep a selection made by the program from sending LBN_SELCHANGE, which
        // would run the parent's handler for its own call.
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
    case LB_GETTEXT:
        if (!valid(w))
            return LB_ERR;
        // Without strings the caller gets the item's data, not text, and the buffer must have room
        // for a ULONG_PTR.
        if (!HasStrings(d)) {
            *reinterpret_cast<ULONG_PTR*>(l) = ItemData(d, static_cast<int>(w));
            return sizeof(ULONG_PTR);
        }
        return CopyOut(ItemText(d, static_cast<int>(w)), 0x7FFFFFFF, l);
    case LB_GETTEXTLEN:
        return valid(w) ? static_cast<LRESULT>(FromQ(ItemText(d, static_cast<int>(w))).size()) : LB_ERR;
    case LB_GETITEMDATA:
        return valid(w) ? static_cast<LRESULT>(ItemData(d, static_cast<int>(w))) : LB_ERR;
    case LB_SETITEMDATA:
        if (!valid(w))
            return LB_ERR;
        SetItemRole(d, static_cast<int>(w), kDataRole, QVariant::fromValue(static_cast<qulonglong>(l)));
        return 0;
    case LB_FINDSTRING:
        return FindItem(d, static_cast<int>(w), TextArg(l), false);
    case LB_FINDSTRINGEXACT:
        return FindItem(d, static_cast<int>(w), TextArg(l), true);
    case LB_SELECTSTRING: {
        // Finds by the beginning of the text and then selects through LB_SETCURSEL, so both ways
        // of selecting behave alike. When nothing fits, the selection stays as it was.
        const int i = FindItem(d, static_cast<int>(w), TextArg(l), false);
        if (i >= 0)
            SendMessage(d->handle, LB_SETCURSEL, static_cast<WPARAM>(i), 0);
        return i;
    }
    case LB_SETSEL: {
        const QSignalBlocker block(lw);
        // An index of -1 means all items at once. wParam says whether to select or deselect.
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
        // Stops at the caller's capacity in wParam, so a buffer of 3 gets the first three selected
        // rows in list order, and 3 is returned.
        for (int i = 0; i < n && k < static_cast<int>(w); ++i)
            if (lw->item(i)->isSelected())
                out[k++] = i;
        return k;
    }
    case LB_GETTOPINDEX: {
        // The row under a point just inside the view is the topmost visible one. An empty list
        // answers 0.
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
        // NoUpdate moves the focus row and leaves the selection alone; setCurrentRow without it
        // would select the row too.
        lw->setCurrentRow(static_cast<int>(w), QItemSelectionModel::NoUpdate);
        return 0;
    }
    case LB_GETITEMHEIGHT:
        if ((d->style & LBS_OWNERDRAWVARIABLE) != 0 && valid(w))
            return lw->item(static_cast<int>(w))->data(kHeightRole).toInt();
        // Owner-drawn lists report the measured height. Others ask the view for its first row and
        // fall back to 16 when the list is empty.
        return IsOwnerDrawList(d) ? d->extra[kItemHeight] : lw->sizeHintForRow(0) > 0 ? lw->sizeHintForRow(0) : 16;
    case LB_SETITEMHEIGHT:
        if ((d->style & LBS_OWNERDRAWVARIABLE) != 0 && valid(w))
            SetItemRole(d, static_cast<int>(w), kHeightRole, static_cast<int>(LOWORD(l)));
        else
            d->extra[kItemHeight] = LOWORD(l);
        // The view keeps the old row positions until it is laid out again.
        lw->doItemsLayout();
        return 0;
    case LB_GETITEMRECT: {
        if (!valid(w))
            return LB_ERR;
        // The view gives positions relative to its viewport, while the program counts from the
        // control's corner. The viewport's offset, such as the width of a frame, is added here and
        // taken off again in LB_ITEMFROMPOINT.
        const QRect r = lw->visualItemRect(lw->item(static_cast<int>(w))).translated(lw->viewport()->pos());
        *reinterpret_cast<RECT*>(l) = RECT{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
        return 0;
    }
    case LB_ITEMFROMPOINT: {
        // The casts to short keep coordinates left of or above the control negative; as unsigned
        // words they would turn into large positive ones.
        const QPoint p(static_cast<short>(LOWORD(l)), static_cast<short>(HIWORD(l)));
        const QModelIndex i = lw->indexAt(p - lw->viewport()->pos());
        // The high word is 0 on a hit and 1 on a miss. A miss names the last row: with 5 items the
        // answer is row 4 with a high word of 1. An empty list gives row 0.
        return i.isValid() ? MAKELONG(static_cast<WORD>(i.row()), 0) : MAKELONG(static_cast<WORD>(std::max(n - 1, 0)), 1);
    }
    case LB_SETTABSTOPS:
        return TRUE;
    case WM_GETDLGCODE:
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        if ((d->style & LBS_NOTIFY) != 0)
            NotifyParent(d->handle, msg == WM_SETFOCUS ? LBN_SETFOCUS : LBN_KILLFOCUS);
        g_defaultReached = true;
        return 0;
    default:
        handled = false;
        return 0;
    }
}

// Answers the combo box messages on a QComboBox, largely in parallel to ListProc. A change to
// shared behaviour such as item data, searching or deletion usually belongs in both.
LRESULT ComboProc(WndData* d, UINT msg, WPARAM w, LPARAM l, bool& handled)
{
    handled = true;
    QComboBox* c = Combo(d);
    const int n = Count(d);
    auto valid = [&](WPARAM i) { return static_cast<int>(i) >= 0 && static_cast<int>(i) < n; };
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
            // An editable combo box has text of its own beside the list, so it is emptied
            // separately.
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
        // An index outside the list, -1 included, clears the selection and the edit text. CB_ERR
        // is the answer in both cases.
        if (!valid(w)) {
            c->setCurrentIndex(-1);
            if (c->isEditable())
                c->setEditText(QString());
            return CB_ERR;
        }
        c->setCurrentIndex(static_cast<int>(w));
        return static_cast<int>(w);
    }
    case CB_GETLBTEXT:
        if (!valid(w))
            return CB_ERR;
        // As in LB_GETTEXT, a list without strings writes the item data into the buffer.
        if (!HasStrings(d)) {
            *reinterpret_cast<ULONG_PTR*>(l) = ItemData(d, static_cast<int>(w));
            return sizeof(ULONG_PTR);
        }
        return CopyOut(ItemText(d, static_cast<int>(w)), 0x7FFFFFFF, l);
    case CB_GETLBTEXTLEN:
        return valid(w) ? static_cast<LRESULT>(FromQ(ItemText(d, static_cast<int>(w))).size()) : CB_ERR;
    case CB_GETITEMDATA:
        return valid(w) ? static_cast<LRESULT>(ItemData(d, static_cast<int>(w))) : CB_ERR;
    case CB_SETITEMDATA:
        if (!valid(w))
            return CB_ERR;
        SetItemRole(d, static_cast<int>(w), kDataRole, QVariant::fromValue(static_cast<qulonglong>(l)));
        return 0;
    case CB_FINDSTRING:
        return FindItem(d, static_cast<int>(w), TextArg(l), false);
    case CB_FINDSTRINGEXACT:
        return FindItem(d, static_cast<int>(w), TextArg(l), true);
    case CB_SELECTSTRING: {
        const int i = FindItem(d, static_cast<int>(w), TextArg(l), false);
        if (i >= 0)
            SendMessage(d->handle, CB_SETCURSEL, static_cast<WPARAM>(i), 0);
        return i;
    }
    case CB_SHOWDROPDOWN:
        // Without a display no popup is opened, yet the message still succeeds, so programs run
        // the same either way.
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
        // The limit is remembered even for a combo box without an edit field, where there is
        // nothing to apply it to.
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
            // Both ends come as signed 16-bit halves of lParam: 2 and 5 select three characters
            // from position 2, and an end of -1 stands for the end of the text. A negative start
            // removes the selection.
            const int s = static_cast<short>(LOWORD(l)), e = static_cast<short>(HIWORD(l));
            if (s < 0)
                le->deselect();
            else
                le->setSelection(s, (e < 0 ? static_cast<int>(le->text().size()) : e) - s);
        }
        return TRUE;
    case CB_GETITEMHEIGHT:
        // Just the variable style has heights per row. For the others, and for an index outside
        // the list, the list-wide height is used.
        if ((d->style & CBS_OWNERDRAWVARIABLE) != 0 && valid(w))
            return c->itemData(static_cast<int>(w), kHeightRole).toInt();
        return d->extra.count(kItemHeight) != 0 ? d->extra[kItemHeight] : 16;
    case CB_SETITEMHEIGHT:
        if ((d->style & CBS_OWNERDRAWVARIABLE) != 0 && valid(w))
            SetItemRole(d, static_cast<int>(w), kHeightRole, static_cast<int>(l));
        else
            d->extra[kItemHeight] = l;
        return 0;
    case CB_INITSTORAGE:
        return static_cast<LRESULT>(w);
    case CB_SETMINVISIBLE:
        // QComboBox gets at least one visible row, even when the program asks for 0.
        c->setMaxVisibleItems(std::max<int>(1, static_cast<int>(w)));
        return TRUE;
    case WM_SETTEXT:
        // Setting text on an editable combo box fills its edit field, with signals blocked. On a
        // drop-down list it selects the item with that text, ignoring case, and fails when there
        // is none.
        if (c->isEditable()) {
            const QSignalBlocker block(c);
            c->setEditText(TextArg(l));
            return TRUE;
        }
        return FindItem(d, -1, TextArg(l), true) >= 0 ? (SendMessage(d->handle, CB_SETCURSEL, FindItem(d, -1, TextArg(l), true), 0), TRUE) : CB_ERR;
    case WM_GETTEXT:
        // A drop-down list has no text of its own, so the answer is the selected item's text, or
        // an empty string without a selection. WM_GETTEXTLENGTH below uses the same rule, and the
        // two must stay in step.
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

// Keeps range, position and buddy in d->extra; the two arrow buttons hold no value themselves.
// Minimum and maximum are stored as given, so the minimum may be the larger number.
LRESULT UpDownProc(WndData* d, UINT msg, WPARAM w, LPARAM l, bool& handled)
{
    handled = true;
    auto showBuddy = [d] {
        HWND buddy = reinterpret_cast<HWND>(d->extra[kUdBuddy]);
        // The position is written into the buddy's text when UDS_SETBUDDYINT is set. Other buddies
        // are merely remembered.
        if (buddy != nullptr && (d->style & UDS_SETBUDDYINT) != 0) {
            wchar_t buf[32];
            swprintf(buf, 32, L"%d", static_cast<int>(d->extra[kUdPos]));
            SetWindowText(buddy, buf);
        }
    };
    switch (msg) {
    case UDM_SETRANGE:
        // The low word is the upper end and the high word the lower one. The casts to short keep
        // negative limits: 0xFFF6 becomes -10.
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
        if (w != 0)
            *reinterpret_cast<int*>(w) = static_cast<int>(d->extra[kUdMin]);
        if (l != 0)
            *reinterpret_cast<int*>(l) = static_cast<int>(d->extra[kUdMax]);
        return 0;
    case UDM_SETPOS:
    case UDM_SETPOS32: {
        const int old = static_cast<int>(d->extra[kUdPos]);
        // The ends are put in order first, since std::clamp needs its lower bound below its upper
        // one and the range may run downwards. In the default range of 100 to 0, a wish for 250 is
        // stored as 100.
        const int lo = static_cast<int>(std::min(d->extra[kUdMin], d->extra[kUdMax]));
        const int hi = static_cast<int>(std::max(d->extra[kUdMin], d->extra[kUdMax]));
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
            // The user may have typed into the buddy, so its text is newer than the stored
            // position. Text that starts with no number leaves end at the beginning, and the
            // stored position is kept.
            const std::wstring t = KvGetWindowText(buddy).GetString();
            wchar_t* end = nullptr;
            const long v = wcstol(t.c_str(), &end, 10);
            if (end != t.c_str())
                d->extra[kUdPos] = v;
        }
        return msg == UDM_GETPOS ? MAKELONG(static_cast<WORD>(d->extra[kUdPos]), 0) : d->extra[kUdPos];
    }
    case UDM_SETBUDDY: {
        const LRESULT old = d->extra[kUdBuddy];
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

// The values in d->extra lead and the widget follows: each change is stored first and then shown
// by apply. Messages that change the position return the old one.
LRESULT ProgressProc(WndData* d, UINT msg, WPARAM w, LPARAM l, bool& handled)
{
    handled = true;
    auto* p = qobject_cast<QProgressBar*>(d->widget.data());
    auto apply = [&] {
        // The upper end is raised to the lower one when the program gives them the wrong way
        // round, so the widget gets a proper range.
        p->setRange(static_cast<int>(d->extra[kPbMin]), std::max(static_cast<int>(d->extra[kPbMin]), static_cast<int>(d->extra[kPbMax])));
        p->setValue(static_cast<int>(d->extra[kPbPos]));
    };
    switch (msg) {
    case PBM_SETRANGE: {
        const LRESULT old = MAKELONG(static_cast<WORD>(d->extra[kPbMin]), static_cast<WORD>(d->extra[kPbMax]));
        // The low word is the minimum and the high word the maximum, both unsigned, so this form
        // reaches 65535. PBM_SETRANGE32 takes larger and negative limits.
        d->extra[kPbMin] = LOWORD(l);
        d->extra[kPbMax] = HIWORD(l);
        // The old position may lie outside the new range and is pulled in before it is shown: 80
        // in a new range of 0 to 50 becomes 50.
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
        // A relative move stops at the ends, unlike PBM_STEPIT: 95 plus 10 in a range of 0 to 100
        // gives 100.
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
        // The part beyond the end is counted on from the start: at 95 with a step of 10, 105
        // becomes 5. Reaching exactly 100 does not wrap.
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

// Translates the SBM_ messages into the general scroll functions with SB_CTL, so a program may use
// either form and meets the same stored state.
LRESULT ScrollBarProc(WndData* d, UINT msg, WPARAM w, LPARAM l, bool& handled)
{
    handled = true;
    switch (msg) {
    case SBM_SETPOS:
        return SetScrollPos(d->handle, SB_CTL, static_cast<int>(w), static_cast<BOOL>(l));
    case SBM_GETPOS:
        return GetScrollPos(d->handle, SB_CTL);
    case SBM_SETRANGE:
        SetScrollRange(d->handle, SB_CTL, static_cast<int>(w), static_cast<int>(l), FALSE);
        return 0;
    case SBM_GETRANGE:
        GetScrollRange(d->handle, SB_CTL, reinterpret_cast<int*>(w), reinterpret_cast<int*>(l));
        return 0;
    case SBM_SETSCROLLINFO:
        return SetScrollInfo(d->handle, SB_CTL, reinterpret_cast<LPCSCROLLINFO>(l), static_cast<BOOL>(w));
    case SBM_GETSCROLLINFO:
        return GetScrollInfo(d->handle, SB_CTL, reinterpret_cast<LPSCROLLINFO>(l));
    default:
        handled = false;
        return 0;
    }
}

LRESULT DialogProc(WndData* d, UINT msg, WPARAM w, LPARAM, bool& handled)
{
    handled = true;
    switch (msg) {
    case DM_GETDEFID: {
        // IDOK is the default until the program sets another id. Testing for the key's presence,
        // not its value, keeps an id of 0 that was set on purpose.
        const int id = d->extra.count(kDefId) != 0 ? static_cast<int>(d->extra[kDefId]) : IDOK;
        return MAKELONG(static_cast<WORD>(id), DC_HASDEFID);
    }
    case DM_SETDEFID: {
        // The old id is read before it is overwritten, because its button has to lose the default
        // look below. If old and new are the same button, it is changed to a plain one and then
        // back again.
        const int old = d->extra.count(kDefId) != 0 ? static_cast<int>(d->extra[kDefId]) : IDOK;
        d->extra[kDefId] = static_cast<int>(w);
        // The push buttons follow: the new default looks it, the old one not.
        if (HWND ob = GetDlgItem(d->handle, old); ob != nullptr && Data(ob)->cls->kind == Kind::Button &&
                                                   ButtonType(Data(ob)) == BS_DEFPUSHBUTTON)
            SendMessage(ob, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
        if (HWND nb = GetDlgItem(d->handle, static_cast<int>(w)); nb != nullptr && Data(nb)->cls->kind == Kind::Button &&
                                                                   ButtonType(Data(nb)) == BS_PUSHBUTTON)
            SendMessage(nb, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
        return TRUE;
    }
    // A missing Cancel button still lets the command through, but a disabled one blocks closing.
    // The command is posted, so it is handled after WM_CLOSE has returned.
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

}  // namespace

// Passes a message to the procedure of the control's class. handled comes back false for a window
// without a widget, for custom classes and for messages the procedure leaves to further
// processing; the return value counts only when handled is true.
LRESULT ControlProc(WndData* d, UINT msg, WPARAM w, LPARAM l, bool& handled)
{
    handled = false;
    // The procedures use the widget without testing it first in many places, so this check has to
    // stay ahead of them.
    if (d->widget == nullptr)
        return 0;
    switch (d->cls->kind) {
    case Kind::Button: return ButtonProc(d, msg, w, l, handled);
    case Kind::Static: return StaticProc(d, msg, w, l, handled);
    case Kind::Edit: return EditProc(d, msg, w, l, handled);
    case Kind::ListBox: return ListProc(d, msg, w, l, handled);
    case Kind::ComboBox: return ComboProc(d, msg, w, l, handled);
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
