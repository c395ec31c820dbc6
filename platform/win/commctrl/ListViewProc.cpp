// The list view (report mode) and its header: items with subitem texts,
// states, images and data; columns; sorting through the program's callback;
// label editing; custom and owner draw; the notifications of each change.
#include <QFontMetrics>
#include <QPainter>
#include <QWidget>

#include "platform/gdi/Gdi.h"
#include "platform/win/commctrl/CommonImpl.h"
#include "platform/win/commctrl/LabelEdit.h"
#include "platform/win/ImageList.h"

#include <algorithm>

namespace kvwin {

namespace {

// One row of the list. Image, state, data and indent belong to the row as a whole; the texts alone
// differ by subitem.
struct LvItem {
    // Grows just as far as the highest subitem that was set; Text reads anything beyond as empty.
    std::vector<std::wstring> text;  // by subitem number
    int image = 0;
    // LVIS_ bits, with the state image number in bits 12 to 15. With check boxes, number 1
    // (0x1000) is unchecked and 2 (0x2000) is checked.
    UINT state = 0;
    LPARAM param = 0;
    int indent = 0;
};

// One column, used both by the list and by the header that shows it.
struct LvColumn {
    int fmt = LVCFMT_LEFT;
    int cx = 60;
    // Number of the item text this column shows. It can differ from the column's position, so
    // translate with SubOfColumn and ColumnOfSub.
    int sub = 0;
    int image = -1;
    std::wstring text;
};

// The list's whole state. Notifications run the program's code, which may change or destroy it, so
// fetch it again through Data and St after each one.
struct ListState : ControlState {
    std::vector<LvColumn> cols;
    std::vector<LvItem> items;
    // Indexed by LVSIL_NORMAL, LVSIL_SMALL and LVSIL_STATE.
    HIMAGELIST images[3]{};
    DWORD exStyle = 0;
    HWND header = nullptr;
    // Index of the first visible row; scrolling goes by rows, not by pixels.
    int top = 0;
    // The fixed end of a Shift selection, -1 when there is none. Inserting and deleting rows keep
    // it on the same item.
    int selMark = -1;
    // Editor window of the label edit in progress, null when there is none.
    HWND edit = nullptr;
    int editItem = -1;
    // True while the end notification of an edit is out, so that a focus change during it does not
    // end the edit twice.
    bool ending = false;
    // Where the left button went down; a drag is measured from here and reported for the row at
    // this point.
    QPoint press;
    bool pressed = false;
    bool dragged = false;
};

// An unchecked cast: use it just for a window whose kind is ListView, as ListOf makes sure.
ListState* St(WndData* d) { return static_cast<ListState*>(d->state.get()); }
bool Report(WndData* d) { return (d->style & LVS_TYPEMASK) == LVS_REPORT; }
bool Valid(ListState* s, int i) { return i >= 0 && i < static_cast<int>(s->items.size()); }

int HeaderHeight(WndData* d)
{
    // Rows start below this height, and it is 0 when no header is shown.
    return Report(d) && (d->style & LVS_NOCOLUMNHEADER) == 0 ? RowHeight(d) + 4 : 0;
}

int ItemHeight(WndData* d)
{
    int h = RowHeight(d);
    int cx = 0, cy = 0;
    // The extra pixel keeps icons of neighbouring rows apart: 16 pixel icons need rows of at least
    // 17. An empty slot makes the size call fail and leaves h as it was.
    if (ImageList_GetIconSize(St(d)->images[LVSIL_SMALL], &cx, &cy))
        h = std::max(h, cy + 1);
    if (ImageList_GetIconSize(St(d)->images[LVSIL_STATE], &cx, &cy))
        h = std::max(h, cy + 1);
    return h;
}

int ClientHeight(WndData* d)
{
    RECT rc;
    GetClientRect(d->handle, &rc);
    return rc.bottom;
}

// Counts whole rows: a client height of 200 with a header of 20 and rows of 18 gives 10. The
// minimum of 1 keeps paging moving in a very small window.
int PerPage(WndData* d) { return std::max(1, (ClientHeight(d) - HeaderHeight(d)) / ItemHeight(d)); }

int TotalWidth(ListState* s)
{
    int w = 0;
    for (const auto& c : s->cols)
        w += c.cx;
    // Without columns the rows still get a width, so they can be drawn and hit.
    return s->cols.empty() ? 100 : w;
}

// Adds up the widths before col; a col past the end gives the right edge of the last column.
int ColumnLeft(ListState* s, int col)
{
    int x = 0;
    for (int i = 0; i < col && i < static_cast<int>(s->cols.size()); ++i)
        x += s->cols[static_cast<size_t>(i)].cx;
    return x;
}

// A number outside the columns stands for itself, so a list without columns still shows text 0.
int SubOfColumn(ListState* s, int col) { return col >= 0 && col < static_cast<int>(s->cols.size()) ? s->cols[static_cast<size_t>(col)].sub : col; }

int ColumnOfSub(ListState* s, int sub)
{
    for (size_t i = 0; i < s->cols.size(); ++i)
        if (s->cols[i].sub == sub)
            return static_cast<int>(i);
    // Subitem 0 maps to column 0 even when no column names it; other subitems that are not shown
    // give -1.
    return sub == 0 ? 0 : -1;
}

QRect RowRect(WndData* d, int i)
{
    ListState* s = St(d);
    // Rows scrolled off the top get smaller y values: with a header of 20, rows of 18 and top 5,
    // row 7 starts at 56 and row 4 at 2. Callers pick the rows that are really visible.
    return QRect(0, HeaderHeight(d) + (i - s->top) * ItemHeight(d), TotalWidth(s), ItemHeight(d));
}

int IconWidth(ListState* s, int list)
{
    int cx = 0, cy = 0;
    // An empty slot takes no room.
    return ImageList_GetIconSize(s->images[list], &cx, &cy) ? cx : 0;
}

const std::wstring& Text(const LvItem& it, int sub)
{
    static const std::wstring& empty = *new std::wstring;  // lives until exit, for late destroys
    // Returns a reference, good until the row's texts change; copy it before calling out.
    return sub >= 0 && sub < static_cast<int>(it.text.size()) ? it.text[static_cast<size_t>(sub)] : empty;
}

void SetText(LvItem& it, int sub, const std::wstring& t)
{
    if (sub < 0)
        return;
    // Setting subitem 3 of a row with one text makes four entries, the ones between being empty.
    if (static_cast<int>(it.text.size()) <= sub)
        it.text.resize(static_cast<size_t>(sub) + 1);
    it.text[static_cast<size_t>(sub)] = t;
}

// A field the caller's mask names takes the caller's value.
template <class Field, class Value>
void TakeMasked(UINT mask, UINT bit, Field& field, const Value& value)
{
    if ((mask & bit) != 0)
        field = value;
}

// The item-wide fields the caller's mask names (the text and the state
// are each caller's own).
void TakeItemFields(LvItem& item, const LVITEM& it)
{
    TakeMasked(it.mask, LVIF_IMAGE, item.image, it.iImage);
    TakeMasked(it.mask, LVIF_PARAM, item.param, it.lParam);
    TakeMasked(it.mask, LVIF_INDENT, item.indent, it.iIndent);
}

// The format, width and text a column description's mask names.
void TakeColumnFields(LvColumn& col, const LVCOLUMN& c)
{
    TakeMasked(c.mask, LVCF_FMT, col.fmt, c.fmt);
    TakeMasked(c.mask, LVCF_WIDTH, col.cx, c.cx);
    if ((c.mask & LVCF_TEXT) != 0)  // the text pointer is read only when named
        col.text = TextOf(c.pszText);
}

void UpdateList(WndData* d)
{
    if (d->widget != nullptr && d->redraw)
        d->widget->update();
    // The header draws the same columns, so it is repainted along with the list.
    if (ListState* s = St(d); s->header != nullptr)
        if (WndData* h = Data(s->header); h != nullptr && h->widget != nullptr)
            h->widget->update();
}

// Changes one item's state with LVN_ITEMCHANGING (which may refuse) and
// LVN_ITEMCHANGED; false when nothing changed.
bool ChangeState(WndData* d, int i, UINT state, UINT mask)
{
    // The handle is kept because the parent may destroy the window while it handles a
    // notification; Data(h) then returns null and d must not be touched.
    const HWND h = d->handle;
    ListState* s = St(d);
    if (!Valid(s, i))
        return false;
    const UINT old = s->items[static_cast<size_t>(i)].state;
    // Bits outside the mask survive: old 0x2 with state 0x1 and mask 0x3 becomes 0x1, with mask
    // 0x1 it becomes 0x3.
    const UINT now = (old & ~mask) | (state & mask);
    // Sends nothing when the bits already match, so the loops in SetState and ClickSelect are
    // silent for rows that need no change.
    if (now == old)
        return false;
    NMLISTVIEW nm{};
    nm.iItem = i;
    nm.uChanged = LVIF_STATE;
    nm.uOldState = old;
    nm.uNewState = now;
    nm.ptAction = POINT{0, 0};
    nm.lParam = s->items[static_cast<size_t>(i)].param;
    if (SendNotify(d, &nm.hdr, LVN_ITEMCHANGING) != 0)
        return false;
    // The row may have been deleted during the notification as well, so the index is checked
    // again.
    if ((d = Data(h)) == nullptr || !Valid(s = St(d), i))
        return false;
    s->items[static_cast<size_t>(i)].state = now;
    // A row that becomes selected turns into the start of the next Shift range.
    if ((now & LVIS_SELECTED) != 0 && (old & LVIS_SELECTED) == 0)
        s->selMark = i;
    SendNotify(d, &nm.hdr, LVN_ITEMCHANGED);
    if ((d = Data(h)) != nullptr)
        UpdateList(d);
    // True means that the state was stored, even if the window was destroyed during
    // LVN_ITEMCHANGED.
    return true;
}

// Selection and focus rules: one focused item, and one selected item in a
// single-selection list.
void SetState(WndData* d, int i, UINT state, UINT mask)
{
    const HWND h = d->handle;
    ListState* s = St(d);
    // Index -1 addresses all rows and skips the one-focus and one-selection rules below. The row
    // count is read on each turn because handlers may delete rows.
    if (i == -1) {
        for (int k = 0; Data(h) != nullptr && k < static_cast<int>(St(d)->items.size()); ++k)
            ChangeState(d, k, state, mask);
        return;
    }
    if (!Valid(s, i))
        return;
    const bool selecting = (mask & LVIS_SELECTED) != 0 && (state & LVIS_SELECTED) != 0;
    const bool focusing = (mask & LVIS_FOCUSED) != 0 && (state & LVIS_FOCUSED) != 0;
    // The other rows lose their bits before row i gains its own, so a handler does not see two
    // focused rows, nor two selected ones in a single-selection list.
    for (int k = 0; (selecting || focusing) && Data(h) != nullptr && k < static_cast<int>(St(d)->items.size()); ++k) {
        if (k == i)
            continue;
        UINT m = 0;
        if (selecting && (d->style & LVS_SINGLESEL) != 0)
            m |= LVIS_SELECTED;
        if (focusing)
            m |= LVIS_FOCUSED;
        if (m != 0)
            ChangeState(d, k, 0, m);
    }
    if (Data(h) != nullptr)
        ChangeState(d, i, state, mask);
}

int CompareText(WndData* d, const std::wstring& a, const std::wstring& b)
{
    const int c = QString::compare(ToQ(a), ToQ(b), Qt::CaseInsensitive);
    // Turning the sign here lets InsertItem search for the place in the same way for both sort
    // directions.
    return (d->style & LVS_SORTDESCENDING) != 0 ? -c : c;
}

int InsertItem(WndData* d, const LVITEM* it)
{
    ListState* s = St(d);
    // Rows are inserted whole, so a subitem number other than 0 is refused.
    if (it == nullptr || it->iSubItem != 0)
        return -1;
    LvItem item;
    if ((it->mask & LVIF_TEXT) != 0)
        SetText(item, 0, TextOf(it->pszText));
    TakeItemFields(item, *it);
    if ((it->mask & LVIF_STATE) != 0)
        item.state = it->state & it->stateMask;
    // With check boxes a new row starts as unchecked unless the caller gave it a state image.
    if ((s->exStyle & LVS_EX_CHECKBOXES) != 0 && (item.state & LVIS_STATEIMAGEMASK) == 0)
        item.state |= INDEXTOSTATEIMAGEMASK(1);
    // Out-of-range places are pulled in: 100 in a list of 3 appends at 3, and -1 inserts at 0.
    int at = std::clamp(it->iItem, 0, static_cast<int>(s->items.size()));
    // A sorting style overrides the requested place. The row goes before the first one that sorts
    // after it, so equal texts keep their order of insertion: "b" goes to 1 between "a" and "c".
    // This relies on the rows being in order already; later text changes do not move them.
    if ((d->style & (LVS_SORTASCENDING | LVS_SORTDESCENDING)) != 0) {
        at = static_cast<int>(s->items.size());
        for (size_t k = 0; k < s->items.size(); ++k)
            if (CompareText(d, Text(item, 0), Text(s->items[k], 0)) < 0) {
                at = static_cast<int>(k);
                break;
            }
    }
    s->items.insert(s->items.begin() + at, item);
    // Rows from the insertion point on moved down by one, and the mark follows its item. A mark of
    // -1 is below any place and stays.
    if (s->selMark >= at)
        ++s->selMark;
    NMLISTVIEW nm{};
    nm.iItem = at;
    nm.lParam = item.param;
    const HWND h = d->handle;
    SendNotify(d, &nm.hdr, LVN_INSERTITEM);
    if ((d = Data(h)) != nullptr)
        UpdateList(d);
    return at;
}

BOOL DeleteItem(WndData* d, int i)
{
    ListState* s = St(d);
    if (!Valid(s, i))
        return FALSE;
    const HWND h = d->handle;
    NMLISTVIEW nm{};
    nm.iItem = i;
    nm.lParam = s->items[static_cast<size_t>(i)].param;
    // Sent while the row is still there, so the parent can read it and release what its data
    // refers to.
    SendNotify(d, &nm.hdr, LVN_DELETEITEM);
    if ((d = Data(h)) == nullptr || !Valid(s = St(d), i))
        return FALSE;
    s->items.erase(s->items.begin() + i);
    // A deleted mark is forgotten, and one below the deleted row moves up with its item.
    if (s->selMark == i)
        s->selMark = -1;
    else if (s->selMark > i)
        --s->selMark;
    // Keeps the first visible row inside the shortened list, or at 0 when the list is empty.
    s->top = std::clamp(s->top, 0, std::max(0, static_cast<int>(s->items.size()) - 1));
    UpdateList(d);
    return TRUE;
}

BOOL GetItem(WndData* d, LVITEM* it)
{
    ListState* s = St(d);
    if (it == nullptr || !Valid(s, it->iItem))
        return FALSE;
    // Fields not named by the mask stay as the caller left them. iSubItem matters for the text
    // alone; the other fields come from the row.
    const LvItem& item = s->items[static_cast<size_t>(it->iItem)];
    if ((it->mask & LVIF_TEXT) != 0)
        CopyText(Text(item, it->iSubItem), it->pszText, it->cchTextMax);
    if ((it->mask & LVIF_IMAGE) != 0)
        it->iImage = item.image;
    if ((it->mask & LVIF_PARAM) != 0)
        it->lParam = item.param;
    if ((it->mask & LVIF_INDENT) != 0)
        it->iIndent = item.indent;
    // stateMask chooses the bits that are returned, so a zero mask reads as state 0.
    if ((it->mask & LVIF_STATE) != 0)
        it->state = item.state & it->stateMask;
    return TRUE;
}

BOOL SetItem(WndData* d, const LVITEM* it)
{
    ListState* s = St(d);
    if (it == nullptr || !Valid(s, it->iItem))
        return FALSE;
    LvItem& item = s->items[static_cast<size_t>(it->iItem)];
    if ((it->mask & LVIF_TEXT) != 0)
        SetText(item, it->iSubItem, TextOf(it->pszText));
    // Image, data, indent and state belong to the row, so they are ignored for other subitems.
    if (it->iSubItem == 0) {
        TakeItemFields(item, *it);
        // Goes through SetState so that the selection rules and notifications apply. It comes
        // after TakeItemFields, so the notifications carry the new data. Do not use item after
        // this call, since a handler may have changed the rows.
        if ((it->mask & LVIF_STATE) != 0)
            SetState(d, it->iItem, it->state, it->stateMask);
    }
    if (Data(reinterpret_cast<HWND>(d->handle)) != nullptr)
        UpdateList(d);
    return TRUE;
}

int NextItem(WndData* d, int start, UINT flags)
{
    ListState* s = St(d);
    const int n = static_cast<int>(s->items.size());
    const UINT want = flags & (LVNI_FOCUSED | LVNI_SELECTED | LVNI_CUT | LVNI_DROPHILITED);
    // A row must have all the wanted bits; with none wanted, every row matches.
    auto match = [&](int i) { return (s->items[static_cast<size_t>(i)].state & want) == want; };
    // Searches upward from the row before start, which is itself left out.
    if ((flags & LVNI_ABOVE) != 0) {
        for (int i = start - 1; i >= 0; --i)
            if (match(i))
                return i;
        return -1;
    }
    // start is left out, and a negative one begins at row 0: with rows 1 and 4 selected, -1 gives
    // 1, 1 gives 4 and 4 gives -1.
    for (int i = start < 0 ? 0 : start + 1; i < n; ++i)
        if (match(i))
            return i;
    return -1;
}

// Rectangle of a column's cell in an item; code as LVIR_...
QRect CellRect(WndData* d, int i, int col, int code)
{
    ListState* s = St(d);
    QRect row = RowRect(d, i);
    if (col < 0)
        return row;
    const int left = ColumnLeft(s, col);
    // Without columns, column 0 takes the whole row width.
    const int width = col < static_cast<int>(s->cols.size()) ? s->cols[static_cast<size_t>(col)].cx : row.width();
    QRect cell(left, row.top(), width, row.height());
    // Only column 0 is divided into state image, icon and label, so the code makes no difference
    // for the others.
    if (col != 0)
        return cell;
    // Check boxes drawn without a state image list still reserve 16 pixels. In a column at 0, 100
    // wide, with 16 pixel icons, the state part is 0 to 15, the icon 16 to 31 and the label 32 to
    // 99.
    const int state = IconWidth(s, LVSIL_STATE) + ((s->exStyle & LVS_EX_CHECKBOXES) != 0 && s->images[LVSIL_STATE] == nullptr ? 16 : 0);
    const int icon = IconWidth(s, LVSIL_SMALL);
    const QRect iconRect(left + state, row.top(), icon, row.height());
    if (code == LVIR_ICON)
        return iconRect;
    // QRect::right() is the last pixel inside, hence the + 1. For an icon of width 0 this gives
    // the icon's own left edge, so the label starts right there.
    if (code == LVIR_LABEL)
        return QRect(iconRect.right() + 1, row.top(), std::max(0, width - state - icon), row.height());
    // The selection bar leaves out the state image; it runs to the end of the row with full row
    // select, otherwise to the end of column 0.
    if (code == LVIR_SELECTBOUNDS)
        return QRect(left + state, row.top(), (s->exStyle & LVS_EX_FULLROWSELECT) != 0 ? row.width() - state : width - state, row.height());
    // The bounds of column 0 in report mode mean the whole row.
    return code == LVIR_BOUNDS && Report(d) ? row : cell;
}

// RECT has exclusive right and bottom edges while QRect::right() and bottom() are inclusive, so
// the edges are built from width and height.
void ToRect(const QRect& q, RECT* r) { *r = RECT{q.left(), q.top(), q.left() + q.width(), q.top() + q.height()}; }

int HitTest(WndData* d, LVHITTESTINFO* hit, bool sub)
{
    ListState* s = St(d);
    // The record is set to a miss first, so that the early returns leave a defined item number.
    hit->iItem = -1;
    hit->iSubItem = 0;
    hit->flags = LVHT_NOWHERE;
    const int y = hit->pt.y - HeaderHeight(d);
    if (y < 0) {
        hit->flags = LVHT_ABOVE;
        return -1;
    }
    // With a header of 20, rows of 18 and top 5, a point at y 60 is 40 below the header and hits
    // row 5 + 2 = 7.
    const int i = s->top + y / ItemHeight(d);
    if (!Valid(s, i)) {
        hit->flags = LVHT_BELOW;
        return -1;
    }
    int col = 0;
    // Finds the first column whose right edge lies beyond the point: with widths 60 and 40, x 59
    // is column 0 and x 60 is column 1. Past the last one, col equals the column count.
    for (int x = 0; col < static_cast<int>(s->cols.size()); ++col) {
        x += s->cols[static_cast<size_t>(col)].cx;
        if (hit->pt.x < x)
            break;
    }
    // Right of the last column counts as a hit on it just for full row select or a subitem test.
    if (col >= static_cast<int>(s->cols.size()) && !s->cols.empty()) {
        if ((s->exStyle & LVS_EX_FULLROWSELECT) == 0 && !sub)
            return -1;
        col = static_cast<int>(s->cols.size()) - 1;
    }
    if (col == 0) {
        const QRect icon = CellRect(d, i, 0, LVIR_ICON);
        // Left of the icon is the state image or check box. Without an icon the right edge lies
        // one before the left one, so the middle case cannot occur.
        hit->flags = hit->pt.x < icon.left() ? LVHT_ONITEMSTATEICON : hit->pt.x <= icon.right() ? LVHT_ONITEMICON : LVHT_ONITEMLABEL;
    } else {
        hit->flags = LVHT_ONITEMLABEL;
        if (!sub && (s->exStyle & LVS_EX_FULLROWSELECT) == 0)
            return -1;
    }
    hit->iItem = i;
    // Reports the subitem number the column shows, not the column's position.
    hit->iSubItem = SubOfColumn(s, col);
    return i;
}

void EnsureVisible(WndData* d, int i)
{
    ListState* s = St(d);
    if (!Valid(s, i))
        return;
    const int per = PerPage(d);
    // Scrolls no further than needed: with 10 rows per page and top 0, row 12 sets top to 3, so
    // that it becomes the last whole row.
    if (i < s->top)
        s->top = i;
    else if (i >= s->top + per)
        s->top = i - per + 1;
    UpdateList(d);
}

// Adapts the list to BeginLabelEdit and EndLabelEdit, which know a control through these members
// alone. Labels are the texts of subitem 0, and items are row indexes.
struct ListLabels {
    using State = ListState;
    using Item = int;
    using DispInfo = NMLVDISPINFO;
    static constexpr Kind kKind = Kind::ListView;
    static constexpr int kNone = -1;
    static constexpr UINT kBegin = LVN_BEGINLABELEDIT, kEnd = LVN_ENDLABELEDIT;
    static ListState* StateOf(WndData* d) { return St(d); }
    static bool Live(ListState* s, int i) { return Valid(s, i); }
    static std::wstring Text(ListState* s, int i) { return kvwin::Text(s->items[static_cast<size_t>(i)], 0); }
    static void Describe(ListState* s, int i, LVITEM& item, bool begin)
    {
        item.mask = begin ? LVIF_TEXT | LVIF_PARAM | LVIF_STATE : LVIF_TEXT;
        item.iItem = i;
        // At the end of an edit the row may have been deleted in the meantime; the notification is
        // then sent without its data.
        if (Valid(s, i)) {
            item.lParam = s->items[static_cast<size_t>(i)].param;
            if (begin)
                item.state = s->items[static_cast<size_t>(i)].state;
        }
    }
    static QRect EditorBox(WndData* d, ListState*, int i)
    {
        // Scrolls first, because the label's rectangle depends on the first visible row.
        EnsureVisible(d, i);
        const QRect r = CellRect(d, i, 0, LVIR_LABEL);
        // A narrow label still gets an editor of at least 40 pixels.
        return QRect(r.left(), r.top(), std::max(r.width(), 40), r.height());
    }
    static void SetText(ListState* s, int i, const std::wstring& text)
    {
        kvwin::SetText(s->items[static_cast<size_t>(i)], 0, text);
    }
    static void Update(WndData* d) { UpdateList(d); }
};

HWND BeginEdit(WndData* d, int i) { return BeginLabelEdit<ListLabels>(d, i); }
void EndEdit(HWND list, bool cancel) { EndLabelEdit<ListLabels>(list, cancel); }

void ItemActivate(WndData* d, UINT code, const QPoint& p, int item, int sub)
{
    NMITEMACTIVATE nm{};
    nm.iItem = item;
    nm.iSubItem = sub;
    nm.ptAction = POINT{p.x(), p.y()};
    // A negative key state means that the key is down.
    if (GetKeyState(VK_SHIFT) < 0)
        nm.uKeyFlags |= 0x0004;  // LVKF_SHIFT
    if (GetKeyState(VK_CONTROL) < 0)
        nm.uKeyFlags |= 0x0002;  // LVKF_CONTROL
    SendNotify(d, &nm.hdr, code);
}

// Applies a click or a key move to the selection: Ctrl toggles the row, Shift selects from the
// mark to the row, and anything else leaves only the row selected. An i of -1 takes the last way
// and clears the selection. In a single-selection list both keys are ignored.
void ClickSelect(WndData* d, int i, WPARAM keys)
{
    const HWND h = d->handle;
    ListState* s = St(d);
    const bool multi = (d->style & LVS_SINGLESEL) == 0;
    if (multi && (keys & MK_CONTROL) != 0 && Valid(s, i)) {
        const UINT sel = s->items[static_cast<size_t>(i)].state & LVIS_SELECTED;
        // The exclusive or flips the selection bit, and the row gets the focus in either case.
        SetState(d, i, (sel ^ LVIS_SELECTED) | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        return;
    }
    if (multi && (keys & MK_SHIFT) != 0 && Valid(s, i) && Valid(s, s->selMark)) {
        const int a = std::min(i, s->selMark), b = std::max(i, s->selMark);
        // ChangeState moves the mark to each newly selected row, so it is saved and put back.
        // After mark 3 and a Shift click on 6, which selects 3 to 6, a Shift click on 1 then
        // selects 1 to 3.
        const int mark = s->selMark;
        for (int k = 0; Data(h) != nullptr && k < static_cast<int>(St(d)->items.size()); ++k)
            ChangeState(d, k, k >= a && k <= b ? LVIS_SELECTED : 0, LVIS_SELECTED);
        if ((d = Data(h)) != nullptr) {
            St(d)->selMark = mark;
            SetState(d, i, LVIS_FOCUSED, LVIS_FOCUSED);
        }
        return;
    }
    for (int k = 0; Data(h) != nullptr && k < static_cast<int>(St(d)->items.size()); ++k)
        if (k != i)
            ChangeState(d, k, 0, LVIS_SELECTED);
    if ((d = Data(h)) != nullptr && Valid(St(d), i))
        SetState(d, i, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

void Sort(WndData* d, PFNLVCOMPARE fn, LPARAM data)
{
    ListState* s = St(d);
    if (fn == nullptr)
        return;
    // The callback may look into the list; it sees the old order until the end.
    std::vector<LvItem> items = s->items;
    // The callback receives the data values of two rows, not their indexes. Rows it calls equal
    // keep their order, and states, images and texts travel with their row.
    std::stable_sort(items.begin(), items.end(), [&](const LvItem& a, const LvItem& b) { return fn(a.param, b.param, data) < 0; });
    if ((d = Data(d->handle)) == nullptr)
        return;
    s = St(d);
    s->items = std::move(items);
    // The mark was an index into the old order, so it no longer names the same item.
    s->selMark = -1;
    UpdateList(d);
}

int AutoWidth(WndData* d, int col, bool header)
{
    ListState* s = St(d);
    const QFontMetrics fm(d->widget->font());
    const int sub = SubOfColumn(s, col);
    int w = header ? fm.horizontalAdvance(ToQ(s->cols[static_cast<size_t>(col)].text)) + 12 : 0;
    // Twelve pixels of padding, plus the icons in column 0: a text 50 wide beside a 16 pixel icon
    // needs 78. Each row is measured, so the cost grows with the list.
    for (const auto& it : s->items)
        w = std::max(w, fm.horizontalAdvance(ToQ(Text(it, sub))) + 12 + (col == 0 ? IconWidth(s, LVSIL_SMALL) + IconWidth(s, LVSIL_STATE) : 0));
    return std::max(w, 8);
}

}  // namespace

QWidget* CreateListView(WndData* d, QWidget* parent) { return NewPaintedControlWith<ListState>(d, parent); }

void PaintListView(WndData* d, QPainter& p)
{
    ListState* s = St(d);
    const HWND h = d->handle;
    const int n = static_cast<int>(s->items.size());
    // One more than the whole rows, so that a row cut off at the bottom is drawn too.
    const int per = PerPage(d) + 1;
    NMLVCUSTOMDRAW cd{};
    cd.nmcd.dwDrawStage = CDDS_PREPAINT;
    // The answer decides whether the parent is asked again for each row below.
    const LRESULT pre = SendNotify(d, &cd.nmcd.hdr, NM_CUSTOMDRAW);
    if ((d = Data(h)) == nullptr)
        return;
    s = St(d);
    const bool owner = (d->style & LVS_OWNERDRAWFIXED) != 0 && Report(d);
    for (int i = s->top; i < n && i < s->top + per; ++i) {
        // A copy, because the handlers called while this row is drawn may change the list.
        const LvItem item = s->items[static_cast<size_t>(i)];
        const QRect row = RowRect(d, i);
        // Without the focus the selection is shown only when the style asks for it to stay
        // visible.
        const bool selected = (item.state & LVIS_SELECTED) != 0 && (GetFocus() == h || (d->style & LVS_SHOWSELALWAYS) != 0);
        QImage img;
        // Each row is drawn into an image of its own with its corner at 0, 0, so the rectangles
        // given to handlers start at 0 and the cell rectangles below are moved up by the row's
        // top.
        HDC dc = BeginItemImage(img, row.size());
        COLORREF text = selected ? GetSysColor(COLOR_HIGHLIGHTTEXT) : GetSysColor(COLOR_WINDOWTEXT);
        COLORREF back = selected ? GetSysColor(COLOR_HIGHLIGHT) : GetSysColor(COLOR_WINDOW);
        bool skip = false;
        // The item stage comes before the row is drawn, owner-drawn rows too:
        // they get the colours it chose on their device.
        if ((pre & CDRF_NOTIFYITEMDRAW) != 0) {
            NMLVCUSTOMDRAW ci{};
            ci.nmcd.dwDrawStage = CDDS_ITEMPREPAINT;
            ci.nmcd.hdc = dc;
            ci.nmcd.rc = RECT{0, 0, row.width(), row.height()};
            ci.nmcd.dwItemSpec = static_cast<DWORD_PTR>(i);
            ci.nmcd.uItemState = ((item.state & LVIS_SELECTED) != 0 ? CDIS_SELECTED : 0) | ((item.state & LVIS_FOCUSED) != 0 ? CDIS_FOCUS : 0);
            ci.nmcd.lItemlParam = item.param;
            ci.clrText = text;
            ci.clrTextBk = back;
            const LRESULT r = SendNotify(d, &ci.nmcd.hdr, NM_CUSTOMDRAW);
            if ((d = Data(h)) == nullptr) {
                // The device context was opened for this row, so it is closed even when the window
                // is gone.
                EndItemImage(dc);
                return;
            }
            s = St(d);
            // When the handler has drawn the row itself, its image is still copied to the list but
            // the default text and background are left out.
            skip = (r & CDRF_SKIPDEFAULT) != 0;
            // The handler changes the colours in the record, so they are read back from it.
            text = ci.clrText;
            back = ci.clrTextBk;
        }
        if (owner) {
            if (!skip) {
                DRAWITEMSTRUCT dis{};
                dis.CtlType = ODT_LISTVIEW;
                dis.CtlID = static_cast<UINT>(d->id);
                dis.itemID = static_cast<UINT>(i);
                dis.itemAction = ODA_DRAWENTIRE;
                dis.itemState = ((item.state & LVIS_SELECTED) != 0 ? ODS_SELECTED : 0) | ((item.state & LVIS_FOCUSED) != 0 && GetFocus() == h ? ODS_FOCUS : 0);
                dis.hwndItem = h;
                dis.hDC = dc;
                dis.rcItem = RECT{0, 0, row.width(), row.height()};
                dis.itemData = static_cast<ULONG_PTR>(item.param);
                // Set on the device before the parent draws, so that its text output starts with
                // the chosen colours.
                SetTextColor(dc, text);
                SetBkColor(dc, back);
                SendMessage(d->parent, WM_DRAWITEM, static_cast<WPARAM>(d->id), reinterpret_cast<LPARAM>(&dis));
            }
            // Drawing through the device is finished before the image is put on the list.
            EndItemImage(dc);
            p.drawImage(row.topLeft(), img);
            if ((d = Data(h)) == nullptr)
                return;
            s = St(d);
            continue;
        }
        EndItemImage(dc);
        if (!skip) {
            QPainter ip(&img);
            ip.setFont(d->widget->font());
            const QRect sel = CellRect(d, i, 0, LVIR_SELECTBOUNDS).translated(0, -row.top());
            ip.fillRect(sel, QColor(GetRValue(back), GetGValue(back), GetBValue(back)));
            ip.setPen(QColor(GetRValue(text), GetGValue(text), GetBValue(text)));
            const int cols = std::max<int>(1, static_cast<int>(s->cols.size()));
            for (int c = 0; c < cols; ++c) {
                // Column 0 uses the label part, so its text starts after the check box and icon;
                // the other columns use their whole cell.
                QRect cell = (c == 0 ? CellRect(d, i, 0, LVIR_LABEL) : CellRect(d, i, c, LVIR_BOUNDS)).translated(0, -row.top());
                const int fmt = c < static_cast<int>(s->cols.size()) ? s->cols[static_cast<size_t>(c)].fmt & LVCFMT_JUSTIFYMASK : 0;
                const Qt::Alignment al = fmt == LVCFMT_RIGHT ? Qt::AlignRight : fmt == LVCFMT_CENTER ? Qt::AlignHCenter : Qt::AlignLeft;
                ip.drawText(cell.adjusted(3, 0, -3, 0), al | Qt::AlignVCenter, ToQ(Text(item, SubOfColumn(s, c))));
            }
            if ((s->exStyle & LVS_EX_GRIDLINES) != 0) {
                ip.setPen(QColor(192, 192, 192));
                ip.drawLine(0, row.height() - 1, row.width(), row.height() - 1);
            }
            ip.end();
        }
        p.drawImage(row.topLeft(), img);
        // The icon is painted straight onto the list, after the row image that would otherwise
        // cover it.
        if (s->images[LVSIL_SMALL] != nullptr && item.image >= 0 && !skip) {
            QImage icon;
            int cx = 0, cy = 0;
            ImageList_GetIconSize(s->images[LVSIL_SMALL], &cx, &cy);
            HDC idc = BeginItemImage(icon, QSize(cx, cy));
            PatBlt(idc, 0, 0, cx, cy, WHITENESS);
            ImageList_Draw(s->images[LVSIL_SMALL], item.image, idc, 0, 0, ILD_NORMAL);
            EndItemImage(idc);
            p.drawImage(CellRect(d, i, 0, LVIR_ICON).topLeft(), icon);
        }
        if ((s->exStyle & LVS_EX_CHECKBOXES) != 0) {
            // Centred in the row's height: in a row of 18 the box of 12 starts 3 pixels down.
            const QRect box(ColumnLeft(s, 0) + 2, row.top() + (row.height() - 12) / 2, 12, 12);
            p.setPen(Qt::black);
            p.drawRect(box);
            if ((item.state & LVIS_STATEIMAGEMASK) == static_cast<UINT>(INDEXTOSTATEIMAGEMASK(2)))
                p.drawText(box, Qt::AlignCenter, QStringLiteral("\u2713"));
        }
    }
}

LRESULT ListViewProc(WndData* d, UINT msg, WPARAM w, LPARAM l, bool& handled)
{
    // Set in advance, so a case that leaves the message to the default processing must set it to
    // false. s and n are also taken once at the start; after a notification, fetch the state and
    // the count again.
    handled = true;
    ListState* s = St(d);
    const HWND h = d->handle;
    const int n = static_cast<int>(s->items.size());
    switch (msg) {
    case LVM_GETITEMCOUNT:
        return n;
    case LVM_SETITEMCOUNT:
        return TRUE;
    case LVM_INSERTITEM:
        return InsertItem(d, reinterpret_cast<const LVITEM*>(l));
    case LVM_SETITEM:
        return SetItem(d, reinterpret_cast<const LVITEM*>(l));
    case LVM_GETITEM:
        return GetItem(d, reinterpret_cast<LVITEM*>(l));
    case LVM_GETITEMTEXT: {
        auto* it = reinterpret_cast<LVITEM*>(l);
        if (it == nullptr || !Valid(s, static_cast<int>(w)))
            return 0;
        return CopyText(Text(s->items[w], it->iSubItem), it->pszText, it->cchTextMax);
    }
    case LVM_SETITEMTEXT: {
        auto* it = reinterpret_cast<LVITEM*>(l);
        if (it == nullptr || !Valid(s, static_cast<int>(w)))
            return FALSE;
        // Writes the text directly: no notification is sent, and a sorted list is not put in order
        // again.
        SetText(s->items[w], it->iSubItem, TextOf(it->pszText));
        UpdateList(d);
        return TRUE;
    }
    case LVM_SETITEMSTATE: {
        auto* it = reinterpret_cast<LVITEM*>(l);
        // Index -1 is let through because SetState takes it as all rows.
        if (it == nullptr || (static_cast<int>(w) != -1 && !Valid(s, static_cast<int>(w))))
            return FALSE;
        SetState(d, static_cast<int>(w), it->state, it->stateMask);
        return TRUE;
    }
    case LVM_GETITEMSTATE:
        return Valid(s, static_cast<int>(w)) ? static_cast<LRESULT>(s->items[w].state & static_cast<UINT>(l)) : 0;
    case LVM_GETSELECTEDCOUNT:
        return std::count_if(s->items.begin(), s->items.end(), [](const LvItem& i) { return (i.state & LVIS_SELECTED) != 0; });
    case LVM_GETSELECTIONMARK:
        return s->selMark;
    case LVM_SETSELECTIONMARK: {
        const int old = s->selMark;
        s->selMark = static_cast<int>(l);
        return old;
    }
    case LVM_DELETEITEM:
        return DeleteItem(d, static_cast<int>(w));
    case LVM_DELETEALLITEMS: {
        NMLISTVIEW nm{};
        nm.iItem = -1;
        // A nonzero answer means the parent wants no LVN_DELETEITEM for the single rows, so they
        // can be dropped in one go.
        const bool quiet = SendNotify(d, &nm.hdr, LVN_DELETEALLITEMS) != 0;
        if ((d = Data(h)) == nullptr)
            return FALSE;
        while (!St(d)->items.empty()) {
            if (quiet) {
                St(d)->items.clear();
                break;
            }
            // Works from the end, so no remaining row changes its index while the parent is being
            // told about each.
            DeleteItem(d, static_cast<int>(St(d)->items.size()) - 1);
            if ((d = Data(h)) == nullptr)
                return FALSE;
        }
        St(d)->top = 0;
        St(d)->selMark = -1;
        UpdateList(d);
        return TRUE;
    }
    case LVM_GETNEXTITEM:
        return NextItem(d, static_cast<int>(w), static_cast<UINT>(LOWORD(l)));
    case LVM_FINDITEM: {
        auto* fi = reinterpret_cast<const LVFINDINFO*>(l);
        if (fi == nullptr)
            return -1;
        // w is the row to start after, so -1 searches from the first one. With both data and text
        // flags given, a match on either is enough.
        for (int i = static_cast<int>(w) + 1; i < n; ++i) {
            const LvItem& it = s->items[static_cast<size_t>(i)];
            if ((fi->flags & LVFI_PARAM) != 0 && it.param == fi->lParam)
                return i;
            if ((fi->flags & LVFI_STRING) != 0) {
                const QString a = ToQ(Text(it, 0)), b = ToQ(fi->psz);
                if ((fi->flags & LVFI_PARTIAL) != 0 ? a.startsWith(b, Qt::CaseInsensitive) : a.compare(b, Qt::CaseInsensitive) == 0)
                    return i;
            }
        }
        return -1;
    }
    case LVM_SORTITEMS:
        Sort(d, reinterpret_cast<PFNLVCOMPARE>(l), static_cast<LPARAM>(w));
        return TRUE;
    case LVM_INSERTCOLUMN: {
        auto* c = reinterpret_cast<const LVCOLUMN*>(l);
        if (c == nullptr)
            return -1;
        LvColumn col;
        const int at = std::clamp(static_cast<int>(w), 0, static_cast<int>(s->cols.size()));
        // A column that names no subitem shows the one with the number of its place.
        col.sub = (c->mask & LVCF_SUBITEM) != 0 ? c->iSubItem : at;
        TakeColumnFields(col, *c);
        if ((c->mask & LVCF_IMAGE) != 0)
            col.image = c->iImage;
        s->cols.insert(s->cols.begin() + at, col);
        UpdateList(d);
        return at;
    }
    case LVM_SETCOLUMN:
    case LVM_GETCOLUMN: {
        auto* c = reinterpret_cast<LVCOLUMN*>(l);
        if (c == nullptr || static_cast<int>(w) < 0 || static_cast<int>(w) >= static_cast<int>(s->cols.size()))
            return FALSE;
        LvColumn& col = s->cols[w];
        if (msg == LVM_GETCOLUMN) {
            if ((c->mask & LVCF_FMT) != 0)
                c->fmt = col.fmt;
            if ((c->mask & LVCF_WIDTH) != 0)
                c->cx = col.cx;
            if ((c->mask & LVCF_TEXT) != 0)
                CopyText(col.text, c->pszText, c->cchTextMax);
            if ((c->mask & LVCF_SUBITEM) != 0)
                c->iSubItem = col.sub;
            if ((c->mask & LVCF_IMAGE) != 0)
                c->iImage = col.image;
            // Columns are shown in the order they are stored, so the order is the index itself.
            if ((c->mask & LVCF_ORDER) != 0)
                c->iOrder = static_cast<int>(w);
            return TRUE;
        }
        TakeColumnFields(col, *c);
        if ((c->mask & LVCF_SUBITEM) != 0)
            col.sub = c->iSubItem;
        UpdateList(d);
        return TRUE;
    }
    case LVM_DELETECOLUMN:
        if (static_cast<int>(w) < 0 || static_cast<int>(w) >= static_cast<int>(s->cols.size()))
            return FALSE;
        s->cols.erase(s->cols.begin() + static_cast<int>(w));
        UpdateList(d);
        return TRUE;
    case LVM_GETCOLUMNWIDTH:
        return static_cast<int>(w) >= 0 && static_cast<int>(w) < static_cast<int>(s->cols.size()) ? s->cols[w].cx : 0;
    case LVM_SETCOLUMNWIDTH: {
        if (static_cast<int>(w) < 0 || static_cast<int>(w) >= static_cast<int>(s->cols.size()))
            return FALSE;
        // Read as a signed 16-bit value so that the two automatic widths, which are negative,
        // survive: 0xFFFF becomes -1.
        const int cx = static_cast<short>(LOWORD(l));
        s->cols[w].cx = cx == LVSCW_AUTOSIZE || cx == LVSCW_AUTOSIZE_USEHEADER ? AutoWidth(d, static_cast<int>(w), cx == LVSCW_AUTOSIZE_USEHEADER) : cx;
        UpdateList(d);
        return TRUE;
    }
    case LVM_GETSTRINGWIDTH:
        return QFontMetrics(d->widget->font()).horizontalAdvance(ToQ(reinterpret_cast<LPCWSTR>(l)));
    case LVM_GETHEADER:
        return reinterpret_cast<LRESULT>(s->header);
    case LVM_SETIMAGELIST:
        return SetImageListSlot(d, s->images, LVSIL_STATE, w, l, &UpdateList);
    case LVM_GETIMAGELIST:
        return w <= LVSIL_STATE ? reinterpret_cast<LRESULT>(s->images[w]) : 0;
    case LVM_SETEXTENDEDLISTVIEWSTYLE: {
        const DWORD old = s->exStyle;
        // A zero mask means that all extended styles are replaced. Otherwise just the masked ones
        // change: old 0x4 with mask and value 0x20 gives 0x24.
        const DWORD mask = w == 0 ? 0xFFFFFFFFu : static_cast<DWORD>(w);
        s->exStyle = (old & ~mask) | (static_cast<DWORD>(l) & mask);
        // When check boxes are switched on, rows without a state image become unchecked; those
        // that have one keep it.
        if ((s->exStyle & LVS_EX_CHECKBOXES) != 0 && (old & LVS_EX_CHECKBOXES) == 0)
            for (auto& it : s->items)
                if ((it.state & LVIS_STATEIMAGEMASK) == 0)
                    it.state |= INDEXTOSTATEIMAGEMASK(1);
        UpdateList(d);
        return old;
    }
    case LVM_GETEXTENDEDLISTVIEWSTYLE:
        return s->exStyle;
    case LVM_GETITEMRECT: {
        auto* r = reinterpret_cast<RECT*>(l);
        if (r == nullptr || !Valid(s, static_cast<int>(w)))
            return FALSE;
        // The caller's left field holds the LVIR_ code on entry. It is read before ToRect
        // overwrites it.
        ToRect(CellRect(d, static_cast<int>(w), 0, r->left), r);
        return TRUE;
    }
    case LVM_GETSUBITEMRECT: {
        auto* r = reinterpret_cast<RECT*>(l);
        if (r == nullptr || !Valid(s, static_cast<int>(w)))
            return FALSE;
        // top holds the subitem number, which has to be turned into a column before there is a
        // place to report.
        const int col = r->top == 0 ? 0 : ColumnOfSub(s, r->top);
        if (col < 0)
            return FALSE;
        ToRect(r->top == 0 && r->left == LVIR_BOUNDS ? RowRect(d, static_cast<int>(w)) : CellRect(d, static_cast<int>(w), col, r->top == 0 ? r->left : LVIR_BOUNDS), r);
        return TRUE;
    }
    case LVM_GETITEMPOSITION: {
        auto* p = reinterpret_cast<POINT*>(l);
        if (p == nullptr || !Valid(s, static_cast<int>(w)))
            return FALSE;
        const QRect r = CellRect(d, static_cast<int>(w), 0, LVIR_ICON);
        *p = POINT{r.left(), r.top()};
        return TRUE;
    }
    case LVM_HITTEST:
    case LVM_SUBITEMHITTEST:
        return l != 0 ? HitTest(d, reinterpret_cast<LVHITTESTINFO*>(l), msg == LVM_SUBITEMHITTEST) : -1;
    case LVM_GETTOPINDEX:
        return s->top;
    case LVM_GETCOUNTPERPAGE:
        return PerPage(d);
    case LVM_ENSUREVISIBLE:
        EnsureVisible(d, static_cast<int>(w));
        return Valid(s, static_cast<int>(w));
    case LVM_SCROLL: {
        // The distance comes in pixels and is cut to whole rows: 40 with rows of 18 moves by 2.
        // The limit below keeps the last page full.
        const int rows = static_cast<int>(l) / ItemHeight(d);
        s->top = std::clamp(s->top + rows, 0, std::max(0, n - PerPage(d)));
        UpdateList(d);
        return TRUE;
    }
    case LVM_REDRAWITEMS:
        UpdateList(d);
        return TRUE;
    case LVM_SETBKCOLOR:
        return TRUE;
    case LVM_GETBKCOLOR:
        return GetSysColor(COLOR_WINDOW);
    case LVM_EDITLABEL:
        // A negative index cancels the edit in progress and returns null.
        return reinterpret_cast<LRESULT>(static_cast<int>(w) < 0 ? (EndEdit(h, true), nullptr) : BeginEdit(d, static_cast<int>(w)));
    case LVM_CANCELEDITLABEL:
        EndEdit(h, true);
        return 0;
    case LVM_GETEDITCONTROL:
        return reinterpret_cast<LRESULT>(s->edit);
    case WM_NCCREATE:
        // The header is a child window numbered 0, as the program expects.
        // It is made once the list's own object is attached, so that the
        // object being created is not given to the header.
        if (Report(d) && s->header == nullptr)
            s->header = CreateWindowEx(0, L"SysHeader32", L"", WS_CHILD | ((d->style & LVS_NOCOLUMNHEADER) != 0 ? 0 : WS_VISIBLE),
                                       0, 0, std::max(d->rect->width(), 1), HeaderHeight(d), h, nullptr, nullptr, nullptr);
        // The default processing still has to see the creation message.
        handled = false;
        return 0;
    case WM_NOTIFY:
        // The header's notifications go on to the list's parent.
        if (l != 0 && reinterpret_cast<NMHDR*>(l)->hwndFrom == s->header && d->parent != nullptr)
            return SendMessage(d->parent, WM_NOTIFY, w, l);
        handled = false;
        return 0;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN: {
        // Taking the focus from a label editor ends its edit, which sends notifications, so the
        // window is looked up again before the hit test.
        SetFocus(h);
        if ((d = Data(h)) == nullptr)
            return 0;
        LVHITTESTINFO hit{POINT{static_cast<short>(LOWORD(l)), static_cast<short>(HIWORD(l))}, 0, -1, 0};
        // Tested as a subitem hit, so a press on any column finds the row even without full row
        // select.
        const int i = HitTest(d, &hit, true);
        if (msg == WM_LBUTTONDOWN && i >= 0 && (hit.flags & LVHT_ONITEMSTATEICON) != 0 && (St(d)->exStyle & LVS_EX_CHECKBOXES) != 0) {
            // A press on the check box switches between 1 and 2 and leaves the selection alone.
            const UINT st = St(d)->items[static_cast<size_t>(i)].state & LVIS_STATEIMAGEMASK;
            ChangeState(d, i, INDEXTOSTATEIMAGEMASK(st == static_cast<UINT>(INDEXTOSTATEIMAGEMASK(2)) ? 1 : 2), LVIS_STATEIMAGEMASK);
        } else if (i >= 0 || (w & (MK_CONTROL | MK_SHIFT)) == 0) {
            // A right press on a selected row keeps the selection, so that a menu can act on all
            // of it. A press on empty space clears the selection, unless Ctrl or Shift is down.
            if (!(msg == WM_RBUTTONDOWN && i >= 0 && (St(d)->items[static_cast<size_t>(i)].state & LVIS_SELECTED) != 0))
                ClickSelect(d, i, w);
        }
        if ((d = Data(h)) == nullptr)
            return 0;
        if (msg == WM_RBUTTONDOWN) {
            ItemActivate(d, NM_RCLICK, QPoint(hit.pt.x, hit.pt.y), i, hit.iSubItem);
            return 0;
        }
        s = St(d);
        s->press = QPoint(hit.pt.x, hit.pt.y);
        // Only a press on a row can become a drag or a click on release; on empty space the click
        // is reported right here.
        s->pressed = i >= 0;
        s->dragged = false;
        if (i < 0)
            ItemActivate(d, NM_CLICK, s->press, -1, 0);
        return 0;
    }
    case WM_MOUSEMOVE:
        if (s->pressed && !s->dragged && (w & MK_LBUTTON) != 0) {
            const QPoint p(static_cast<short>(LOWORD(l)), static_cast<short>(HIWORD(l)));
            // The drag starts when the two distances add up to more than 4 pixels: 3 and 1 do not
            // start it, 3 and 2 do. dragged then keeps it to one notification per press.
            if ((p - s->press).manhattanLength() > 4) {
                s->dragged = true;
                // Tests the place of the press, since the mouse may already be over another row.
                LVHITTESTINFO hit{POINT{s->press.x(), s->press.y()}, 0, -1, 0};
                NMLISTVIEW nm{};
                nm.iItem = HitTest(d, &hit, true);
                nm.ptAction = hit.pt;
                if (nm.iItem >= 0)
                    nm.lParam = s->items[static_cast<size_t>(nm.iItem)].param;
                SendNotify(d, &nm.hdr, LVN_BEGINDRAG);
            }
        }
        return 0;
    case WM_LBUTTONUP:
        // A press that became a drag gives no click.
        if (s->pressed && !s->dragged) {
            s->pressed = false;
            LVHITTESTINFO hit{POINT{static_cast<short>(LOWORD(l)), static_cast<short>(HIWORD(l))}, 0, -1, 0};
            const int i = HitTest(d, &hit, true);
            ItemActivate(d, NM_CLICK, QPoint(hit.pt.x, hit.pt.y), i, hit.iSubItem);
        }
        if ((d = Data(h)) != nullptr)
            St(d)->pressed = false;
        return 0;
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK: {
        LVHITTESTINFO hit{POINT{static_cast<short>(LOWORD(l)), static_cast<short>(HIWORD(l))}, 0, -1, 0};
        const int i = HitTest(d, &hit, true);
        ItemActivate(d, msg == WM_LBUTTONDBLCLK ? NM_DBLCLK : NM_RDBLCLK, QPoint(hit.pt.x, hit.pt.y), i, hit.iSubItem);
        return 0;
    }
    case WM_KEYDOWN: {
        NMLVKEYDOWN kd{};
        kd.wVKey = static_cast<WORD>(w);
        // The parent hears of the key before the list acts on it, and may destroy the window.
        SendNotify(d, &kd.hdr, LVN_KEYDOWN);
        if ((d = Data(h)) == nullptr)
            return 0;
        s = St(d);
        // Without a focused row cur is -1, so Up and Down both go to row 0. In an empty list the
        // targets fail the check below and nothing happens.
        const int cur = NextItem(d, -1, LVNI_FOCUSED);
        int to = -1;
        switch (w) {
        case VK_UP: to = std::max(0, cur - 1); break;
        case VK_DOWN: to = std::min(static_cast<int>(s->items.size()) - 1, cur + 1); break;
        case VK_HOME: to = 0; break;
        case VK_END: to = static_cast<int>(s->items.size()) - 1; break;
        case VK_PRIOR: to = std::max(0, cur - PerPage(d)); break;
        case VK_NEXT: to = std::min(static_cast<int>(s->items.size()) - 1, cur + PerPage(d)); break;
        case VK_SPACE:
            if (cur >= 0 && (s->exStyle & LVS_EX_CHECKBOXES) != 0) {
                const UINT st = s->items[static_cast<size_t>(cur)].state & LVIS_STATEIMAGEMASK;
                ChangeState(d, cur, INDEXTOSTATEIMAGEMASK(st == static_cast<UINT>(INDEXTOSTATEIMAGEMASK(2)) ? 1 : 2), LVIS_STATEIMAGEMASK);
            }
            return 0;
        case VK_F2:
            // The key respects the style that allows label edits; LVM_EDITLABEL starts one without
            // asking for it.
            if (cur >= 0 && (d->style & LVS_EDITLABELS) != 0)
                BeginEdit(d, cur);
            return 0;
        default: return 0;
        }
        if (to >= 0 && Valid(s, to)) {
            // Borrows the mouse rules: Shift extends the range from the mark, and any other move
            // selects just the new row.
            ClickSelect(d, to, GetKeyState(VK_SHIFT) < 0 ? MK_SHIFT : 0);
            if ((d = Data(h)) != nullptr)
                EnsureVisible(d, to);
        }
        return 0;
    }
    case WM_MOUSEWHEEL:
    case WM_VSCROLL:
        s->top = ScrolledFirstRow(msg, w, s->top, n, PerPage(d));
        UpdateList(d);
        return 0;
    case WM_SIZE:
        if (s->header != nullptr)
            MoveWindow(s->header, 0, 0, std::max<int>(LOWORD(l), TotalWidth(s)), HeaderHeight(d), TRUE);
        handled = false;
        return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        return NotifyFocusChange(d, msg, &UpdateList);
    default:
        handled = false;
        return 0;
    }
}

// ---- the header: a view of its list's columns ----

namespace {

// Finds the list a header belongs to, or null for a header used on its own. The kind is checked
// because St casts without looking.
ListState* ListOf(WndData* hd)
{
    WndData* p = Data(hd->parent);
    return p != nullptr && p->cls->kind == Kind::ListView ? St(p) : nullptr;
}

// The header's own columns when it is not a list's.
struct HeaderState : ControlState {
    std::vector<LvColumn> cols;
};

std::vector<LvColumn>* Columns(WndData* hd)
{
    // A list's header has no columns of its own: it works on the list's vector, so a change
    // through either control shows in both. A separate header makes its state at first use. Do not
    // keep the pointer across a notification, which may destroy the list.
    if (ListState* s = ListOf(hd))
        return &s->cols;
    if (!hd->state)
        hd->state = std::make_unique<HeaderState>();
    return &static_cast<HeaderState*>(hd->state.get())->cols;
}

// The width, text and alignment a header item's mask names.
void TakeHeaderFields(LvColumn& c, const HDITEM& it)
{
    TakeMasked(it.mask, HDI_WIDTH, c.cx, it.cxy);
    if ((it.mask & HDI_TEXT) != 0)
        c.text = TextOf(it.pszText);
    // The low two bits are the alignment, with the same values for header items and list columns.
    TakeMasked(it.mask, HDI_FORMAT, c.fmt, it.fmt & 3);
}

}  // namespace

void PaintHeader(WndData* d, QPainter& p)
{
    std::vector<LvColumn>* cols = Columns(d);
    RECT rc;
    GetClientRect(d->handle, &rc);
    p.fillRect(QRect(0, 0, rc.right, rc.bottom), QColor(240, 240, 240));
    // Adds up the widths as ColumnLeft does, so the headings line up with the cells below.
    int x = 0;
    for (const auto& c : *cols) {
        const QRect r(x, 0, c.cx, rc.bottom);
        p.setPen(QColor(160, 160, 160));
        p.drawLine(r.right(), 0, r.right(), rc.bottom);
        p.setPen(Qt::black);
        const int fmt = c.fmt & LVCFMT_JUSTIFYMASK;
        p.drawText(r.adjusted(4, 0, -4, 0), (fmt == LVCFMT_RIGHT ? Qt::AlignRight : fmt == LVCFMT_CENTER ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter, ToQ(c.text));
        x += c.cx;
    }
}

LRESULT HeaderProc(WndData* d, UINT msg, WPARAM w, LPARAM l, bool& handled)
{
    handled = true;
    std::vector<LvColumn>* cols = Columns(d);
    const int n = static_cast<int>(cols->size());
    // Compared as int, so that an index of -1 is refused as well.
    auto valid = [&](WPARAM i) { return static_cast<int>(i) >= 0 && static_cast<int>(i) < n; };
    auto refresh = [d] {
        // The parent is repainted too, because a list's cells follow the widths and alignments
        // changed here.
        if (WndData* p = Data(d->parent); p != nullptr && p->widget != nullptr)
            p->widget->update();
        if (d->widget != nullptr)
            d->widget->update();
    };
    switch (msg) {
    case HDM_GETITEMCOUNT:
        return n;
    case HDM_GETITEM:
    case HDM_SETITEM: {
        auto* it = reinterpret_cast<HDITEM*>(l);
        if (it == nullptr || !valid(w))
            return FALSE;
        LvColumn& c = (*cols)[w];
        if (msg == HDM_GETITEM) {
            if ((it->mask & HDI_WIDTH) != 0)
                it->cxy = c.cx;
            if ((it->mask & HDI_TEXT) != 0)
                CopyText(c.text, it->pszText, it->cchTextMax);
            if ((it->mask & HDI_FORMAT) != 0)
                it->fmt = (c.fmt & LVCFMT_JUSTIFYMASK) | HDF_STRING;
            if ((it->mask & HDI_ORDER) != 0)
                it->iOrder = static_cast<int>(w);
            return TRUE;
        }
        TakeHeaderFields(c, *it);
        refresh();
        return TRUE;
    }
    case HDM_INSERTITEM: {
        auto* it = reinterpret_cast<const HDITEM*>(l);
        if (it == nullptr)
            return -1;
        LvColumn c;
        const int at = std::clamp(static_cast<int>(w), 0, n);
        // A new column shows the subitem with the number of its place, as with LVM_INSERTCOLUMN.
        c.sub = at;
        TakeHeaderFields(c, *it);
        cols->insert(cols->begin() + at, c);
        refresh();
        return at;
    }
    case HDM_DELETEITEM:
        if (!valid(w))
            return FALSE;
        cols->erase(cols->begin() + static_cast<int>(w));
        refresh();
        return TRUE;
    case HDM_GETITEMRECT: {
        auto* r = reinterpret_cast<RECT*>(l);
        if (r == nullptr || !valid(w))
            return FALSE;
        // With widths 60 and 40, item 1 reaches from 60 up to but not including 100.
        int x = 0;
        for (int i = 0; i < static_cast<int>(w); ++i)
            x += (*cols)[static_cast<size_t>(i)].cx;
        RECT rc;
        GetClientRect(d->handle, &rc);
        *r = RECT{x, 0, x + (*cols)[w].cx, rc.bottom};
        return TRUE;
    }
    case HDM_HITTEST: {
        auto* hit = reinterpret_cast<HDHITTESTINFO*>(l);
        if (hit == nullptr)
            return -1;
        hit->flags = HHT_NOWHERE;
        hit->iItem = -1;
        RECT rc;
        GetClientRect(d->handle, &rc);
        // Points above or below the header hit nothing, and item and flags already say so.
        if (hit->pt.y < 0 || hit->pt.y >= rc.bottom)
            return -1;
        int x = 0;
        for (int i = 0; i < n; ++i) {
            const int right = x + (*cols)[static_cast<size_t>(i)].cx;
            if (hit->pt.x >= x && hit->pt.x < right) {
                hit->iItem = i;
                // The last four pixels of a column count as its divider: 56 to 59 in a column from
                // 0 to 60.
                hit->flags = hit->pt.x >= right - 4 ? HHT_ONDIVIDER : HHT_ONHEADER;
                return i;
            }
            x = right;
        }
        return -1;
    }
    case WM_LBUTTONUP: {
        // A click on a column reaches the list's parent as a header click
        // and as the list's column click.
        HDHITTESTINFO hit{POINT{static_cast<short>(LOWORD(l)), static_cast<short>(HIWORD(l))}, 0, -1};
        SendMessage(d->handle, HDM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit));
        // A release on a divider is not a click on the column.
        if (hit.iItem < 0 || (hit.flags & HHT_ONHEADER) == 0)
            return 0;
        const HWND h = d->handle;
        NMHEADER nh{};
        nh.iItem = hit.iItem;
        SendNotify(d, &nh.hdr, HDN_ITEMCLICKW);
        // The first notification may have destroyed the header or its list, so both are looked up
        // again by handle.
        WndData* hd = Data(h);
        WndData* list = hd != nullptr ? Data(hd->parent) : nullptr;
        // LVS_NOSORTHEADER holds back just the list's column click; the header's own click has
        // been sent already.
        if (list != nullptr && list->cls->kind == Kind::ListView && (list->style & LVS_NOSORTHEADER) == 0) {
            NMLISTVIEW nm{};
            nm.iItem = -1;
            // Carries the column's position, with -1 in iItem because no row is involved.
            nm.iSubItem = hit.iItem;
            SendNotify(list, &nm.hdr, LVN_COLUMNCLICK);
        }
        return 0;
    }
    case WM_LBUTTONDOWN:
        // Taken without any action: the click is reported when the button is released.
        return 0;
    default:
        handled = false;
        return 0;
    }
}

}  // namespace kvwin
