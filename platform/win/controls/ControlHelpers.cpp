// What the built-in control procedures share.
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

// Holds the item, button, up-down and static-picture logic that the control procedures and widget
// callbacks share. List boxes and combo boxes are handled as one: small accessors pick the live
// widget, and ItemMessage builds the common messages on them using a table of message numbers for
// each class. Each item keeps its 32- or 64-bit value under kDataRole and, in variable-height
// lists, its height under kHeightRole. Changes made by the program run with the widget's signals
// blocked, so that they don't come back as user actions. This assertion lets kDataRole serve as
// the combo's default user data role, which InsertItem relies on.
static_assert(kvwin::ctl::kDataRole == Qt::UserRole, "item roles start at the toolkit's user role");

namespace kvwin::ctl {

UINT ButtonType(const WndData* d) { return d->style & BS_TYPEMASK; }

// Style bits are numbered separately for each window class, so the kind is tested before any bit
// is read. Classes other than list box and combo box answer false.
bool IsOwnerDrawList(const WndData* d)
{
    if (d->cls->kind == Kind::ListBox)
        return (d->style & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) != 0;
    if (d->cls->kind == Kind::ComboBox)
        return (d->style & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) != 0;
    return false;
}

// A list the toolkit draws holds text whatever its style says. Only an owner-drawn one without the
// HASSTRINGS bit stores bare values, and then the string argument of an add message is the value
// itself.
bool HasStrings(const WndData* d)
{
    if (!IsOwnerDrawList(d))
        return true;
    return d->cls->kind == Kind::ListBox ? (d->style & LBS_HASSTRINGS) != 0 : (d->style & CBS_HASSTRINGS) != 0;
}

QString TextArg(LPARAM l) { return l != 0 ? ToQ(reinterpret_cast<LPCWSTR>(l)) : QString(); }

// The capacity counts the closing zero: "abc" with cap 3 writes "ab" and the zero, and returns 2.
// A null buffer or a capacity of 0 writes nothing, not even the zero, and returns 0.
int CopyOut(const QString& text, WPARAM cap, LPARAM buf)
{
    auto* out = reinterpret_cast<LPWSTR>(buf);
    if (out == nullptr || cap == 0)
        return 0;
    const std::wstring s = FromQ(text);
    const int n = std::min<int>(static_cast<int>(s.size()), static_cast<int>(cap) - 1);
    std::copy(s.begin(), s.begin() + n, out);
    out[n] = 0;
    return n;
}

QListWidget* List(WndData* d) { return qobject_cast<QListWidget*>(d->widget.data()); }

QComboBox* Combo(WndData* d) { return qobject_cast<QComboBox*>(d->widget.data()); }

// Asks the parent for a row height by WM_MEASUREITEM. The 16 set beforehand stands when there is
// no parent or the parent leaves the field alone.
int MeasureItem(WndData* d, int item, ULONG_PTR data)
{
    MEASUREITEMSTRUCT mis{};
    mis.CtlType = d->cls->kind == Kind::ListBox ? ODT_LISTBOX : ODT_COMBOBOX;
    mis.CtlID = static_cast<UINT>(d->id);
    mis.itemID = static_cast<UINT>(item);
    mis.itemWidth = static_cast<UINT>(d->rect->width());
    mis.itemHeight = 16;
    mis.itemData = data;
    if (d->parent != nullptr)
        SendMessage(d->parent, WM_MEASUREITEM, static_cast<WPARAM>(d->id), reinterpret_cast<LPARAM>(&mis));
    return static_cast<int>(mis.itemHeight);
}

// A row that doesn't exist is ignored in both widgets.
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

// A missing row gives 0, which is also a legal value, so a caller that must tell them apart checks
// the row first, as ItemMessage does.
ULONG_PTR ItemData(WndData* d, int row)
{
    if (QListWidget* l = List(d))
        return l->item(row) != nullptr ? static_cast<ULONG_PTR>(l->item(row)->data(kDataRole).toULongLong()) : 0;
    if (QComboBox* c = Combo(d))
        return static_cast<ULONG_PTR>(c->itemData(row, kDataRole).toULongLong());
    return 0;
}

// Adds one item and returns the row it landed in. A row below 0 or above the count means the end.
// Only an add looks at the sort style; an insert keeps the position it was given even in a sorted
// list.
int InsertItem(WndData* d, int row, LPARAM l, bool add)
{
    const bool strings = HasStrings(d);
    const QString text = strings ? TextArg(l) : QString();
    // Without strings the argument is a value and must not be read as a pointer to text.
    const ULONG_PTR data = strings ? 0 : static_cast<ULONG_PTR>(l);
    const int n = Count(d);
    if (row < 0 || row > n)
        row = n;
    const bool sorted = add && (d->cls->kind == Kind::ListBox ? (d->style & LBS_SORT) != 0 : (d->style & CBS_SORT) != 0);
    // Linear search for the first item that sorts after the new one, so equals keep their order of
    // arrival: adding "b" to a, b, c passes a and the equal b, stops at c and gives row 2.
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
                // The new item has no row yet, so it goes by -1 and the parent compares by the two
                // data values.
                cis.itemID1 = static_cast<UINT>(-1);
                cis.itemData1 = data;
                cis.itemID2 = static_cast<UINT>(i);
                cis.itemData2 = ItemData(d, i);
                cmp = static_cast<int>(SendMessage(d->parent, WM_COMPAREITEM, static_cast<WPARAM>(d->id), reinterpret_cast<LPARAM>(&cis)));
            }
            if (cmp < 0) {
                row = i;
                break;
            }
        }
    }
    if (QListWidget* lw = List(d)) {
        // Without the blocker an insert could reach the parent as a change of selection made by
        // the user.
        const QSignalBlocker block(lw);
        auto* item = new QListWidgetItem(text);
        item->setData(kDataRole, QVariant::fromValue(static_cast<qulonglong>(data)));
        lw->insertItem(row, item);
    } else if (QComboBox* c = Combo(d)) {
        const QSignalBlocker block(c);
        // The toolkit makes the first item current and, in an editable
        // combo, puts it into the field; adding leaves both alone.
        const QString field = c->isEditable() ? c->currentText() : QString();
        c->insertItem(row, text, QVariant::fromValue(static_cast<qulonglong>(data)));
        if (c->count() == 1) {
            c->setCurrentIndex(-1);
            if (c->isEditable())
                c->setEditText(field);
        }
    }
    // Measured only after the insert, because the height is stored on the row and the row has to
    // exist. The kind is tested too, since the bit belongs to the list box's own numbering.
    if ((d->style & (LBS_OWNERDRAWVARIABLE)) != 0 && d->cls->kind == Kind::ListBox)
        SetItemRole(d, row, kHeightRole, MeasureItem(d, row, data));
    if ((d->style & CBS_OWNERDRAWVARIABLE) != 0 && d->cls->kind == Kind::ComboBox)
        SetItemRole(d, row, kHeightRole, MeasureItem(d, row, data));
    return row;
}

// Tells the parent that an owner-drawn item is going, so that it can release what the item's value
// refers to. Must run while the row still exists, because the value is read from it here.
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

// Searches every row once, starting after the given one and wrapping round. With 5 rows and start
// 3 the order is 4, 0, 1, 2, 3, so the start row itself is tried last. A start of -1 or past the
// end begins at row 0. Case is ignored; without exact, a matching beginning is enough.
int FindItem(WndData* d, int start, const QString& text, bool exact)
{
    const int n = Count(d);
    if (n == 0)
        return -1;
    const int first = start < 0 || start >= n ? 0 : start + 1;
    for (int k = 0; k < n; ++k) {
        const int i = (first + k) % n;
        const QString t = ItemText(d, i);
        if (exact ? t.compare(text, Qt::CaseInsensitive) == 0 : t.startsWith(text, Qt::CaseInsensitive))
            return i;
    }
    return -1;
}

// Collects the run of siblings the button belongs to, in the order of the parent's children. It
// walks back to the nearest one with WS_GROUP, or to the first child, then forward up to the next
// WS_GROUP. With A (group), B, C, D (group), starting from C gives A, B, C. Siblings of other
// kinds are included, so the caller filters them.
std::vector<HWND> RadioGroup(WndData* d)
{
    std::vector<HWND> group;
    WndData* p = Data(d->parent);
    if (p == nullptr)
        return group;
    const auto& kids = p->children;
    auto self = std::find(kids.begin(), kids.end(), d->handle);
    if (self == kids.end())
        return group;
    auto start = self;
    while (start != kids.begin() && (Data(*start)->style & WS_GROUP) == 0)
        --start;
    for (auto it = start; it != kids.end(); ++it) {
        if (it != start && (Data(*it)->style & WS_GROUP) != 0)
            break;
        group.push_back(*it);
    }
    return group;
}

// Records the state and shows it. The value in extra[kCheck] is the one ButtonClicked counts from;
// the widget only mirrors it, with signals blocked. A widget other than a QCheckBox has two looks,
// so there any nonzero state shows as checked.
void SetButtonCheck(WndData* d, int state)
{
    d->extra[kCheck] = state;
    if (auto* b = qobject_cast<QAbstractButton*>(d->widget.data())) {
        const QSignalBlocker block(b);
        if (auto* cb = qobject_cast<QCheckBox*>(b))
            cb->setCheckState(state == BST_INDETERMINATE ? Qt::PartiallyChecked : state ? Qt::Checked : Qt::Unchecked);
        else
            b->setChecked(state != 0);
    }
}

// Read-only fields take the dialog face colour as their background, others the window colour. Only
// the palette changes here; whether typing works is set by the caller.
void ShowReadOnly(QWidget* e, bool readOnly)
{
    QPalette pal = e->palette();
    const COLORREF c = GetSysColor(readOnly ? COLOR_3DFACE : COLOR_WINDOW);
    pal.setColor(QPalette::Base, QColor(GetRValue(c), GetGValue(c), GetBValue(c)));
    e->setPalette(pal);
}

// A null handle, or one with no icon behind it, clears the label.
void ShowStaticIcon(WndData* d, HICON icon)
{
    auto* l = qobject_cast<QLabel*>(d->widget.data());
    if (l == nullptr)
        return;
    kvgdi::IconObj* o = icon != nullptr ? kvgdi::Icon(icon) : nullptr;
    l->setPixmap(o != nullptr ? QPixmap::fromImage(*o->image) : QPixmap());
}

HICON LoadTemplateIcon(const std::wstring& name)
{
    if (name.empty())
        return nullptr;
    // A name made only of digits is a resource number: "128" becomes MAKEINTRESOURCE(128), while
    // "logo" is looked up by name.
    const bool number = std::all_of(name.begin(), name.end(), [](wchar_t c) { return c >= L'0' && c <= L'9'; });
    const LPCWSTR res = number ? MAKEINTRESOURCE(std::stoi(name)) : name.c_str();
    HICON icon = LoadIcon(AfxGetResourceHandle(), res);
    // The second lookup is skipped when both handles are the same module, as it would only repeat
    // the first.
    if (icon == nullptr && AfxGetInstanceHandle() != AfxGetResourceHandle())
        icon = LoadIcon(AfxGetInstanceHandle(), res);
    return icon;
}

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
    // The label gets its own copy of the pixels, so later drawing into the bitmap shows only after
    // another call.
    l->setPixmap(QPixmap::fromImage(*o->image));
}

// Loads each bitmap once per module and name and hands out the same handle afterwards. The handles
// belong to this map and are shared between controls, so a caller must not delete one. The
// resource module is tried before the instance module; a failed lookup isn't remembered and is
// tried again next time.
HBITMAP LoadTemplateBitmap(const std::wstring& name)
{
    if (name.empty())
        return nullptr;
    static auto& loaded = *new std::map<std::pair<HINSTANCE, std::wstring>, HBITMAP>;  // lives until exit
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

// Shows text with the Windows prefix rule: "&File" underlines the F, and "a && b" shows one
// ampersand. Underlining needs rich text, so the caption is rebuilt as HTML; text without a prefix
// to interpret stays plain.
void SetStaticText(QLabel* l, const std::wstring& text, DWORD style)
{
    const QString t = ToQ(text);
    if ((style & SS_NOPREFIX) != 0 || !t.contains(u'&')) {
        // Set explicitly, because a label left to detect the format could take a caption
        // containing tags for HTML.
        l->setTextFormat(Qt::PlainText);
        l->setText(t);
        return;
    }
    // HTML would otherwise fold runs of spaces into one.
    QString html = QStringLiteral("<span style=\"white-space:pre-wrap\">");
    for (qsizetype i = 0; i < t.size(); ++i) {
        const QChar ch = t[i];
        if (ch == u'&' && i + 1 < t.size()) {
            const QChar next = t[++i];
            if (next == u'&')
                html += QStringLiteral("&amp;");
            else
                html += QStringLiteral("<u>") + QString(next).toHtmlEscaped() + QStringLiteral("</u>");
        } else if (ch == u'&') {
            // A trailing ampersand has nothing to mark and is not shown.
        } else if (ch == u'\n') {
            html += QStringLiteral("<br>");
        } else if (ch != u'\r') {
            html += QString(ch).toHtmlEscaped();
        }
    }
    html += QStringLiteral("</span>");
    l->setTextFormat(Qt::RichText);
    l->setText(html);
}

// Runs after the toolkit has handled a click. It works out the new state from the recorded one,
// not from the widget, which has already toggled itself. The parent is told last, so its handler
// reads the new state.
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
        // The others in the group are cleared before this one is set; siblings that aren't
        // automatic radio buttons are left alone.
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

// Performs one arrow click: asks the parent with UDN_DELTAPOS, moves the position, then reports it
// by a scroll message.
void UpDownStep(HWND h, int delta)
{
    WndData* d = Data(h);
    if (d == nullptr)
        return;
    const int lo = static_cast<int>(d->extra[kUdMin]), hi = static_cast<int>(d->extra[kUdMax]);
    const int pos = static_cast<int>(d->extra[kUdPos]);
    // A range given high to low counts the other way, as on Windows.
    const int dir = lo <= hi ? 1 : -1;
    // With the range 100 down to 0, dir is -1, so the up arrow turns 50 into 49. The parent may
    // change iDelta, or refuse the step by answering nonzero.
    NMUPDOWN nm{{h, static_cast<UINT_PTR>(d->id), UDN_DELTAPOS}, pos, delta * dir};
    if (d->parent != nullptr && SendMessage(d->parent, WM_NOTIFY, static_cast<WPARAM>(d->id), reinterpret_cast<LPARAM>(&nm)) != 0)
        return;
    // The parent's handler may have destroyed the control, so the data is looked up again before
    // use.
    if ((d = Data(h)) == nullptr)
        return;
    int np = pos + nm.iDelta;
    const int mn = std::min(lo, hi), mx = std::max(lo, hi);
    // With wrapping in 0 to 100, a step up from 100 gives 101 and lands on 0, and a step down from
    // 0 lands on 100. Otherwise the position stops at the end.
    if ((d->style & UDS_WRAP) != 0)
        np = np > mx ? mn : np < mn ? mx : np;
    else
        np = std::clamp(np, mn, mx);
    SendMessage(h, UDM_SETPOS32, 0, np);
    if (d->parent != nullptr)
        SendMessage(d->parent, (d->style & UDS_HORZ) != 0 ? WM_HSCROLL : WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, np),
                    reinterpret_cast<LPARAM>(h));
}

namespace {

// Takes a row out of the list or combo without its change signals.
void RemoveRow(WndData* d, int row)
{
    if (QListWidget* lw = List(d)) {
        const QSignalBlocker block(lw);
        // takeItem hands the item over to the caller, so it has to be deleted here.
        delete lw->takeItem(row);
    } else if (QComboBox* c = Combo(d)) {
        const QSignalBlocker block(c);
        c->removeItem(row);
    }
}

// Empties the list or combo (and a combo's edit field).
void ClearRows(WndData* d)
{
    if (QListWidget* lw = List(d)) {
        const QSignalBlocker block(lw);
        lw->clear();
    } else if (QComboBox* c = Combo(d)) {
        const QSignalBlocker block(c);
        c->clear();
        if (c->isEditable())
            c->setEditText(QString());
    }
}

}  // namespace

// Answers the messages list boxes and combo boxes have in common; m supplies the numbers and the
// error value of the class. Returns false for a message it doesn't know, leaving result untouched,
// so the caller can try the class's own procedure.
bool ItemMessage(WndData* d, const ItemMessageNumbers& m, UINT msg, WPARAM w, LPARAM l, LRESULT& result)
{
    // The word is read as a row for every message, but means one only for some, so each branch
    // decides whether valid matters.
    const int i = static_cast<int>(w);
    const int n = Count(d);
    const bool valid = i >= 0 && i < n;
    if (msg == m.addString || msg == m.insertString) {
        const bool add = msg == m.addString;
        // An insert at -1 also appends, but without sorting, which is why the add flag is passed
        // separately.
        result = InsertItem(d, add ? -1 : i, l, add);
    } else if (msg == m.deleteString) {
        if (valid) {
            // The order matters: the notification reads the item's value from the row that the
            // next call removes.
            DeleteItemNotify(d, i);
            RemoveRow(d, i);
        }
        result = valid ? Count(d) : m.error;
    } else if (msg == m.resetContent) {
        // All rows are still present while the parent is told, from last to first; they are
        // cleared together afterwards.
        for (int k = n - 1; k >= 0; --k)
            DeleteItemNotify(d, k);
        ClearRows(d);
        result = 0;
    } else if (msg == m.getCount) {
        result = n;
    } else if (msg == WM_GETDLGCODE) {
        result = DLGC_WANTARROWS | DLGC_WANTCHARS;
    } else if (msg == WM_SETFOCUS || msg == WM_KILLFOCUS) {
        // A class with notifyStyle 0 reports focus changes unconditionally; otherwise the control
        // must have that style bit.
        if (m.notifyStyle == 0 || (d->style & m.notifyStyle) != 0)
            NotifyParent(d->handle, msg == WM_SETFOCUS ? m.setFocusNote : m.killFocusNote);
        g_defaultReached = true;
        result = 0;
    } else if (msg == m.getText) {
        if (!valid)
            result = m.error;
        else if (!HasStrings(d)) {
            *reinterpret_cast<ULONG_PTR*>(l) = ItemData(d, i);
            // Without strings the caller gets the item's value, not text, so its buffer must hold
            // a ULONG_PTR.
            result = sizeof(ULONG_PTR);
        } else
            result = CopyOut(ItemText(d, i), 0x7FFFFFFF, l);
    } else if (msg == m.getTextLength) {
        result = valid ? static_cast<LRESULT>(FromQ(ItemText(d, i)).size()) : m.error;
    } else if (msg == m.getItemData) {
        result = valid ? static_cast<LRESULT>(ItemData(d, i)) : m.error;
    } else if (msg == m.setItemData) {
        if (valid)
            SetItemRole(d, i, kDataRole, QVariant::fromValue(static_cast<qulonglong>(l)));
        result = valid ? 0 : m.error;
    } else if (msg == m.findString || msg == m.findStringExact) {
        result = FindItem(d, i, TextArg(l), msg == m.findStringExact);
    } else if (msg == m.selectString) {
        const int found = FindItem(d, i, TextArg(l), false);
        // Selecting by message goes through the control's own handling of setCurSel. When nothing
        // matches, the selection stays and the result is -1.
        if (found >= 0)
            SendMessage(d->handle, m.setCurSel, static_cast<WPARAM>(found), 0);
        result = found;
    } else {
        return false;
    }
    return true;
}

}  // namespace kvwin::ctl
