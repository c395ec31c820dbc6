// The tab control: a row of tabs; a click asks the parent first
// (TCN_SELCHANGING may refuse), then tells it (TCN_SELCHANGE). Selecting
// from the program (TCM_SETCURSEL) notifies nobody, as on Windows.
#include <QFontMetrics>
#include <QPainter>
#include <QWidget>

#include "platform/gdi/Gdi.h"
#include "platform/win/commctrl/CommonImpl.h"
#include "platform/win/ImageList.h"

#include <algorithm>

namespace kvwin {

namespace {

// An image of -1 means the tab has none, and TabRect then reserves no room for an icon.
struct Tab {
    std::wstring text;
    int image = -1;
    LPARAM param = 0;
    DWORD state = 0;
};

// cur is the index of the selected tab, or -1 for none. Inserting and deleting must adjust it,
// because it is a position and not tied to a tab. The image list is only stored here and is never
// destroyed by this code.
struct TabState : ControlState {
    std::vector<Tab> tabs;
    int cur = -1;
    HIMAGELIST images = nullptr;
};

// The cast holds only for windows set up by CreateTab, which attaches a TabState.
TabState* St(WndData* d) { return static_cast<TabState*>(d->state.get()); }
int RowH(WndData* d) { return RowHeight(d) + 6; }

// Adds up the widths of the tabs before i, starting 2 pixels in. With text 40 pixels wide and no
// image a tab takes 56, so the first spans 2 to 58 and the second starts at 58. An index outside
// the tabs gives an empty rectangle.
QRect TabRect(WndData* d, int i)
{
    TabState* s = St(d);
    const QFontMetrics fm(d->widget->font());
    int cx = 0, cy = 0;
    // Without a usable image list the icon share is 0, even for tabs that have an image index.
    const int icon = ImageList_GetIconSize(s->images, &cx, &cy) ? cx + 4 : 0;
    int x = 2;
    for (int k = 0; k < static_cast<int>(s->tabs.size()); ++k) {
        const Tab& t = s->tabs[static_cast<size_t>(k)];
        const int w = fm.horizontalAdvance(ToQ(t.text)) + 16 + (t.image >= 0 ? icon : 0);
        if (k == i)
            return QRect(x, 0, w, RowH(d));
        x += w;
    }
    return QRect();
}

// Neighbouring rectangles share no pixel, so at most one tab matches; -1 means the point is on no
// tab.
int HitTab(WndData* d, QPoint p)
{
    for (int i = 0; i < static_cast<int>(St(d)->tabs.size()); ++i)
        if (TabRect(d, i).contains(p))
            return i;
    return -1;
}

void Update(WndData* d)
{
    // While redraw is off the change is stored but no repaint is requested.
    if (d->widget != nullptr && d->redraw)
        d->widget->update();
}

// A change the user makes: the parent may refuse it.
void UserSelect(WndData* d, int i)
{
    // The handle is kept because the notification below can destroy the window and leave d
    // dangling.
    const HWND h = d->handle;
    TabState* s = St(d);
    // Choosing the current tab again notifies nobody. The range check also lets the arrow keys
    // pass cur - 1 or cur + 1 without testing for the ends.
    if (i < 0 || i >= static_cast<int>(s->tabs.size()) || i == s->cur)
        return;
    NMHDR nm{};
    if (SendNotify(d, &nm, TCN_SELCHANGING) != 0)
        return;
    // The parent's handler may have destroyed the window or deleted tabs, so the data is fetched
    // again and the index is checked against the new count.
    if ((d = Data(h)) == nullptr || i >= static_cast<int>(St(d)->tabs.size()))
        return;
    St(d)->cur = i;
    Update(d);
    // Sent last, after cur is set, so the parent reads the new selection. Nothing may use d after
    // this call.
    SendNotify(d, &nm, TCN_SELCHANGE);
}

void FillItem(const Tab& t, TCITEM* it)
{
    if ((it->mask & TCIF_TEXT) != 0)
        CopyText(t.text, it->pszText, it->cchTextMax);
    if ((it->mask & TCIF_IMAGE) != 0)
        it->iImage = t.image;
    if ((it->mask & TCIF_PARAM) != 0)
        it->lParam = t.param;
    // Only the bits the caller asked for are reported: state 6 with mask 2 gives 2.
    if ((it->mask & TCIF_STATE) != 0)
        it->dwState = t.state & it->dwStateMask;
}

void TakeItem(Tab& t, const TCITEM* it)
{
    if ((it->mask & TCIF_TEXT) != 0)
        t.text = TextOf(it->pszText);
    if ((it->mask & TCIF_IMAGE) != 0)
        t.image = it->iImage;
    if ((it->mask & TCIF_PARAM) != 0)
        t.param = it->lParam;
    // Bits outside the mask keep their old value: state 6, mask 2 and new state 1 give 4, since
    // bit 2 is cleared and bit 1 is not in the mask.
    if ((it->mask & TCIF_STATE) != 0)
        t.state = (t.state & ~it->dwStateMask) | (it->dwState & it->dwStateMask);
}

}  // namespace

QWidget* CreateTab(WndData* d, QWidget* parent)
{
    QWidget* w = NewPaintedControlWith<TabState>(d, parent);
    w->setAutoFillBackground(false);
    return w;
}

// Draws the background, the frame of the display area and then the tabs from left to right, either
// here or through the parent when the style is TCS_OWNERDRAWFIXED.
void PaintTab(WndData* d, QPainter& p)
{
    TabState* s = St(d);
    const HWND h = d->handle;
    RECT rc;
    GetClientRect(h, &rc);
    p.fillRect(QRect(0, 0, rc.right, rc.bottom), QColor(240, 240, 240));
    p.setPen(QColor(160, 160, 160));
    p.drawRect(QRect(0, RowH(d), rc.right - 1, rc.bottom - RowH(d) - 1));
    // TabRect measures with this same font, so the text fits the widths it worked out.
    p.setFont(d->widget->font());
    for (int i = 0; i < static_cast<int>(s->tabs.size()); ++i) {
        // Unselected tabs start 2 pixels lower, which makes the selected one stand out.
        const QRect r = TabRect(d, i).adjusted(0, i == s->cur ? 0 : 2, 0, 0);
        if ((d->style & TCS_OWNERDRAWFIXED) != 0) {
            // The parent draws into a separate image whose origin is the tab's corner, hence the
            // rcItem starting at 0, 0. The image is then copied to the tab's place.
            QImage img;
            HDC dc = BeginItemImage(img, r.size());
            DRAWITEMSTRUCT dis{};
            dis.CtlType = ODT_TAB;
            dis.CtlID = static_cast<UINT>(d->id);
            dis.itemID = static_cast<UINT>(i);
            dis.itemAction = ODA_DRAWENTIRE;
            dis.itemState = i == s->cur ? ODS_SELECTED : 0;
            dis.hwndItem = h;
            dis.hDC = dc;
            dis.rcItem = RECT{0, 0, r.width(), r.height()};
            dis.itemData = static_cast<ULONG_PTR>(s->tabs[static_cast<size_t>(i)].param);
            SendMessage(d->parent, WM_DRAWITEM, static_cast<WPARAM>(d->id), reinterpret_cast<LPARAM>(&dis));
            EndItemImage(dc);
            // The parent's drawing code can destroy the window. If it is still there, s is fetched
            // again so that the loop condition tests the current number of tabs.
            if ((d = Data(h)) == nullptr)
                return;
            s = St(d);
            p.drawImage(r.topLeft(), img);
            continue;
        }
        p.fillRect(r, i == s->cur ? Qt::white : QColor(230, 230, 230));
        p.setPen(QColor(160, 160, 160));
        p.drawRect(r.adjusted(0, 0, -1, 0));
        p.setPen(Qt::black);
        p.drawText(r, Qt::AlignCenter, ToQ(s->tabs[static_cast<size_t>(i)].text));
    }
}

LRESULT TabProc(WndData* d, UINT msg, WPARAM w, LPARAM l, bool& handled)
{
    handled = true;
    TabState* s = St(d);
    // This is the count before the message takes effect; the insert case relies on that.
    const int n = static_cast<int>(s->tabs.size());
    // The cast to int makes a WPARAM of -1 negative, so it is rejected rather than read as a huge
    // index.
    auto valid = [&](WPARAM i) { return static_cast<int>(i) >= 0 && static_cast<int>(i) < n; };
    switch (msg) {
    case TCM_GETITEMCOUNT:
        return n;
    case TCM_INSERTITEM: {
        auto* it = reinterpret_cast<const TCITEM*>(l);
        if (it == nullptr)
            return -1;
        Tab t;
        TakeItem(t, it);
        // An index past the end appends and a negative one goes first: with 3 tabs, 10 becomes 3.
        const int at = std::clamp(static_cast<int>(w), 0, n);
        s->tabs.insert(s->tabs.begin() + at, t);
        // With nothing selected, tab 0 becomes current without a notification. Otherwise an insert
        // at or before the current tab moves cur along, so the same tab stays selected: cur 1 and
        // an insert at 0 give 2.
        if (s->cur < 0)
            s->cur = 0;
        else if (at <= s->cur && n > 0)
            ++s->cur;
        Update(d);
        return at;
    }
    case TCM_GETITEM:
        if (!valid(w) || l == 0)
            return FALSE;
        FillItem(s->tabs[w], reinterpret_cast<TCITEM*>(l));
        return TRUE;
    case TCM_SETITEM:
        if (!valid(w) || l == 0)
            return FALSE;
        TakeItem(s->tabs[w], reinterpret_cast<const TCITEM*>(l));
        Update(d);
        return TRUE;
    case TCM_DELETEITEM:
        if (!valid(w))
            return FALSE;
        s->tabs.erase(s->tabs.begin() + static_cast<int>(w));
        // Deleting a tab before the current one shifts cur down, so cur 2 becomes 1. Deleting the
        // current tab selects the one before it if it was the last, and otherwise leaves nothing
        // selected.
        if (s->cur >= static_cast<int>(s->tabs.size()) || static_cast<int>(w) < s->cur)
            --s->cur;
        else if (static_cast<int>(w) == s->cur)
            s->cur = -1;
        Update(d);
        return TRUE;
    case TCM_DELETEALLITEMS:
        s->tabs.clear();
        s->cur = -1;
        Update(d);
        return TRUE;
    // Focus and selection are one and the same index here.
    case TCM_GETCURSEL:
    case TCM_GETCURFOCUS:
        return s->cur;
    case TCM_SETCURSEL:
    case TCM_SETCURFOCUS: {
        const int old = s->cur;
        // A bad index leaves the selection as it was. The same -1 is also returned when nothing
        // was selected before.
        if (!valid(w))
            return -1;
        s->cur = static_cast<int>(w);
        Update(d);
        return old;
    }
    case TCM_GETITEMRECT: {
        auto* r = reinterpret_cast<RECT*>(l);
        if (r == nullptr || !valid(w))
            return FALSE;
        // The right and bottom edges are built from the width and height because QRect::right() is
        // one less than the exclusive edge a RECT needs.
        const QRect q = TabRect(d, static_cast<int>(w));
        *r = RECT{q.left(), q.top(), q.left() + q.width(), q.top() + q.height()};
        return TRUE;
    }
    case TCM_HITTEST: {
        auto* hit = reinterpret_cast<TCHITTESTINFO*>(l);
        if (hit == nullptr)
            return -1;
        const int i = HitTab(d, QPoint(hit->pt.x, hit->pt.y));
        hit->flags = i < 0 ? TCHT_NOWHERE : TCHT_ONITEMLABEL;
        return i;
    }
    case TCM_ADJUSTRECT: {
        // The display area lies below the tab row inside a 2-pixel frame.
        auto* r = reinterpret_cast<RECT*>(l);
        if (r == nullptr)
            return 0;
        // A nonzero w turns a display area into the window rectangle around it, and zero does the
        // reverse. With a row height of 24, {0, 0, 200, 100} becomes {2, 26, 198, 98}.
        const int top = RowH(d) + 2;
        if (w != 0)
            *r = RECT{r->left - 2, r->top - top, r->right + 2, r->bottom + 2};
        else
            *r = RECT{r->left + 2, r->top + top, r->right - 2, r->bottom - 2};
        return 0;
    }
    case TCM_SETIMAGELIST: {
        HIMAGELIST old = s->images;
        s->images = reinterpret_cast<HIMAGELIST>(l);
        Update(d);
        // The old list goes back to the caller, who must deal with it.
        return reinterpret_cast<LRESULT>(old);
    }
    case TCM_GETIMAGELIST:
        return reinterpret_cast<LRESULT>(s->images);
    // Asks a dialog to leave the arrow keys to this control; WM_KEYDOWN below needs them to change
    // tabs.
    case WM_GETDLGCODE:
        return DLGC_WANTARROWS;
    case WM_LBUTTONDOWN: {
        // The tab is found before NM_CLICK is sent, since the handler may alter the tabs.
        // UserSelect checks the index again.
        const int i = HitTab(d, QPoint(static_cast<short>(LOWORD(l)), static_cast<short>(HIWORD(l))));
        NMHDR nm{};
        const HWND h = d->handle;
        SendNotify(d, &nm, NM_CLICK);
        if ((d = Data(h)) != nullptr && i >= 0)
            UserSelect(d, i);
        return 0;
    }
    case WM_RBUTTONDOWN: {
        NMHDR nm{};
        SendNotify(d, &nm, NM_RCLICK);
        return 0;
    }
    // With no selection, cur is -1: right then picks tab 0, and left passes -2, which UserSelect
    // ignores.
    case WM_KEYDOWN:
        if (w == VK_LEFT)
            UserSelect(d, s->cur - 1);
        else if (w == VK_RIGHT)
            UserSelect(d, s->cur + 1);
        else
            handled = false;
        return 0;
    default:
        handled = false;
        return 0;
    }
}

}  // namespace kvwin
