// The common controls' share of the window layer: which widget each kind
// gets, and which procedure answers its messages.
#include <QFontMetrics>
#include <QPainter>
#include <QWidget>

#include "platform/win/commctrl/CommonImpl.h"

#include <algorithm>

namespace kvwin {

namespace {

// Holds only the window handle, no items: each paint reads the control's current data through it.
class PaintedControl : public QWidget {
public:
    PaintedControl(HWND h, QWidget* parent) : QWidget(parent), m_hwnd(h)
    {
        setFocusPolicy(Qt::StrongFocus);
        // Windows tell a control of every move, a button held or not: a
        // list asks for the hover of a resting pointer from those moves.
        setMouseTracking(true);
    }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    HWND m_hwnd;
};

void PaintedControl::paintEvent(QPaintEvent*)
{
    // Looked up at each paint rather than kept, because the widget can outlive the window data.
    WndData* d = Data(m_hwnd);
    if (d == nullptr)
        return;
    QPainter p(this);
    // The background for all kinds; one without a painter below stays plain white.
    p.fillRect(rect(), Qt::white);
    switch (d->cls->kind) {
    case Kind::ListView: PaintListView(d, p); break;
    case Kind::Header: PaintHeader(d, p); break;
    case Kind::TreeView: PaintTreeView(d, p); break;
    case Kind::Tab: PaintTab(d, p); break;
    default: break;
    }
}

}  // namespace

QWidget* NewPaintedControl(HWND h, QWidget* parent) { return new PaintedControl(h, parent); }

LRESULT SendNotify(WndData* d, NMHDR* hdr, UINT code)
{
    hdr->hwndFrom = d->handle;
    hdr->idFrom = static_cast<UINT_PTR>(d->id);
    hdr->code = code;
    HWND parent = d->parent;
    // With no parent there is nobody to ask, and 0 stands for the answer. Otherwise the parent's
    // own answer is returned, for callers that act on it.
    if (parent == nullptr)
        return 0;
    return SendMessage(parent, WM_NOTIFY, static_cast<WPARAM>(d->id), reinterpret_cast<LPARAM>(hdr));
}

LRESULT NotifyFocusChange(WndData* d, UINT msg, void (*update)(WndData*))
{
    // The handle is copied first because the parent may destroy the control while handling the
    // notification; afterwards d is valid only if Data still finds it.
    const HWND h = d->handle;
    NMHDR nm{};
    SendNotify(d, &nm, msg == WM_SETFOCUS ? NM_SETFOCUS : NM_KILLFOCUS);
    if ((d = Data(h)) != nullptr)
        update(d);
    g_defaultReached = true;
    return 0;
}

LRESULT SetImageListSlot(WndData* d, HIMAGELIST* images, WPARAM last, WPARAM which, LPARAM list,
                         void (*update)(WndData*))
{
    // The bound is the highest slot, not a count: last 1 allows slots 0 and 1. WPARAM is unsigned,
    // so a negative slot is refused as well.
    if (which > last)
        return 0;
    const HIMAGELIST old = images[which];
    images[which] = reinterpret_cast<HIMAGELIST>(list);
    update(d);
    return reinterpret_cast<LRESULT>(old);
}

int ScrolledFirstRow(UINT msg, WPARAM w, int first, int count, int page)
{
    if (msg == WM_MOUSEWHEEL) {
        // The delta is signed, hence the cast to short: 120 gives three rows up, -240 gives six
        // rows down.
        first -= static_cast<short>(HIWORD(w)) / 120 * 3;
    } else {
        switch (LOWORD(w)) {
        case SB_LINEUP: --first; break;
        case SB_LINEDOWN: ++first; break;
        case SB_PAGEUP: first -= page; break;
        case SB_PAGEDOWN: first += page; break;
        case SB_TOP: first = 0; break;
        // Deliberately too far; the clamp below pulls it back to the last full page.
        case SB_BOTTOM: first = count; break;
        case SB_THUMBPOSITION:
        case SB_THUMBTRACK: first = static_cast<short>(HIWORD(w)); break;
        default: break;
        }
    }
    // With 50 rows and 20 to a page the highest first row is 30. If all rows fit, the upper limit
    // is 0, never negative, which std::clamp needs.
    return std::clamp(first, 0, std::max(0, count - page));
}

int CopyText(const std::wstring& s, LPWSTR buf, int cap)
{
    if (buf == nullptr || cap <= 0)
        return 0;
    // The capacity includes the terminator: "hello" with cap 4 copies "hel" and returns 3.
    const int n = std::min<int>(static_cast<int>(s.size()), cap - 1);
    std::copy(s.begin(), s.begin() + n, buf);
    buf[n] = 0;
    return n;
}

// LPSTR_TEXTCALLBACK is a marker, not an address, so it must be caught before the string is read.
std::wstring TextOf(LPCWSTR s) { return s != nullptr && s != LPSTR_TEXTCALLBACK ? std::wstring(s) : std::wstring(); }

int RowHeight(WndData* d)
{
    const QFontMetrics fm(d->widget != nullptr ? d->widget->font() : QFont());
    // Two pixels of air, but at least 16 in all: a font height of 12 gives 16, one of 20 gives 22.
    return std::max(fm.height() + 2, 16);
}

QWidget* CreateCommonWidget(WndData* d, QWidget* parent)
{
    switch (d->cls->kind) {
    case Kind::ListView: return CreateListView(d, parent);
    case Kind::TreeView: return CreateTreeView(d, parent);
    case Kind::Tab: return CreateTab(d, parent);
    case Kind::DateTime: return CreateDateTime(d, parent);
    case Kind::ToolTip: return CreateToolTip(d, parent);
    // A header gets no state here, which is why CommonControlProc leaves it out of its state
    // check.
    case Kind::Header: return NewPaintedControl(d->handle, parent);
    default: return CreatePlainWidget(d, parent);
    }
}

LRESULT CommonControlProc(WndData* d, UINT msg, WPARAM w, LPARAM l, bool& handled)
{
    // Cleared first, so that the early returns and the default case report the message as not
    // answered, whatever their 0 says.
    handled = false;
    const Kind kind = d->cls->kind;
    // A list, tree or tab answers nothing before its creation gave it a state.
    if ((kind == Kind::ListView || kind == Kind::TreeView || kind == Kind::Tab) && d->state == nullptr)
        return 0;
    // Lists and trees take the arrow keys and typed characters themselves.
    if ((kind == Kind::ListView || kind == Kind::TreeView) && msg == WM_GETDLGCODE) {
        // Without this answer a dialog would use the arrow keys to move between its controls.
        handled = true;
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    }
    switch (kind) {
    case Kind::ListView: return ListViewProc(d, msg, w, l, handled);
    case Kind::Header: return HeaderProc(d, msg, w, l, handled);
    case Kind::TreeView: return TreeViewProc(d, msg, w, l, handled);
    case Kind::Tab: return TabProc(d, msg, w, l, handled);
    case Kind::DateTime: return DateTimeProc(d, msg, w, l, handled);
    case Kind::ToolTip: return ToolTipProc(d, msg, w, l, handled);
    default: return 0;
    }
}

}  // namespace kvwin
