// Drop targets on the toolkit's drag events: an event filter on the
// window's widget turns enter, move, leave and drop into the target's calls.
#include <QApplication>
#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QList>
#include <QMimeData>
#include <QPointer>
#include <QUrl>
#include <QWidget>

#include "platform/core/files/Path.h"
#include "platform/win/shell/ClipboardImpl.h"
#include "platform/win/OleDataSource.h"
#include "platform/win/OleDropTarget.h"
#include "platform/win/Wnd.h"
#include "platform/win/WinImpl.h"

#include <map>

struct KvOleAccess {
    static void Attach(COleDataObject& o, const QMimeData* mime)
    {
        // Release also clears the clipboard flag; left set, it would make the object read the
        // clipboard and ignore the mime stored next. The mime is only borrowed and must outlive
        // the object's use.
        o.Release();
        o.m_mime = mime;
    }
};

namespace {

DROPEFFECT EffectOf(Qt::DropAction a)
{
    switch (a) {
    case Qt::CopyAction: return DROPEFFECT_COPY;
    case Qt::MoveAction: return DROPEFFECT_MOVE;
    case Qt::LinkAction: return DROPEFFECT_LINK;
    default: return DROPEFFECT_NONE;
    }
}

DROPEFFECT EffectsOf(Qt::DropActions a)
{
    DROPEFFECT e = DROPEFFECT_NONE;
    if (a & Qt::CopyAction)
        e |= DROPEFFECT_COPY;
    if (a & Qt::MoveAction)
        e |= DROPEFFECT_MOVE;
    if (a & Qt::LinkAction)
        e |= DROPEFFECT_LINK;
    return e;
}

Qt::DropAction ActionOf(DROPEFFECT e)
{
    // Qt wants one action, so of several bits the first match wins: copy and move together give
    // MoveAction.
    if (e & DROPEFFECT_MOVE)
        return Qt::MoveAction;
    if (e & DROPEFFECT_COPY)
        return Qt::CopyAction;
    if (e & DROPEFFECT_LINK)
        return Qt::LinkAction;
    return Qt::IgnoreAction;
}

DWORD KeyState(Qt::MouseButtons b, Qt::KeyboardModifiers m)
{
    DWORD k = 0;
    if (b & Qt::LeftButton)
        k |= MK_LBUTTON;
    if (b & Qt::RightButton)
        k |= MK_RBUTTON;
    if (b & Qt::MiddleButton)
        k |= MK_MBUTTON;
    if (m & Qt::ShiftModifier)
        k |= MK_SHIFT;
    if (m & Qt::ControlModifier)
        k |= MK_CONTROL;
    if (m & Qt::AltModifier)
        k |= 0x20;  // MK_ALT
    return k;
}

// Copy without a key, move with Shift, link with Ctrl+Shift, among the allowed.
DROPEFFECT DefaultEffect(DWORD keyState, DROPEFFECT allowed)
{
    DROPEFFECT want = DROPEFFECT_COPY;
    if ((keyState & (MK_CONTROL | MK_SHIFT)) == (MK_CONTROL | MK_SHIFT))
        want = DROPEFFECT_LINK;
    else if (keyState & MK_SHIFT)
        want = DROPEFFECT_MOVE;
    if (allowed & want)
        return want;
    // The wanted effect is not on offer, so the first allowed one in this order is taken. With
    // Shift held and only copy and link allowed, move fails the test above and copy is returned.
    for (DROPEFFECT e : {DROPEFFECT_COPY, DROPEFFECT_MOVE, DROPEFFECT_LINK})
        if (allowed & e)
            return e;
    return DROPEFFECT_NONE;
}

// Sits on one window's widget and is its QObject child, so it dies with the widget. The target is
// a plain pointer that is not owned; COleDropTarget revokes itself on destruction so that no
// filter is left calling it.
class DropFilter : public QObject {
public:
    DropFilter(HWND hwnd, COleDropTarget* target, QObject* parent) : QObject(parent), m_target(target), m_hwnd(hwnd)
    {
    }
    COleDropTarget* m_target;  // null: WM_DROPFILES for a window that accepts files

    bool eventFilter(QObject* watched, QEvent* ev) override
    {
        // The event takes the effect the window chose, or is refused.
        auto answer = [](QDropEvent* e, DROPEFFECT effect) {
            if (effect != DROPEFFECT_NONE) {
                // DragOnto reads this action back from the drop event to learn the effect, so it
                // has to be set for each accepted event.
                e->setDropAction(ActionOf(effect));
                e->accept();
            } else {
                e->ignore();
            }
            // True ends the event here, whether accepted or refused; the widget's own handlers
            // don't see it.
            return true;
        };
        switch (ev->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            // QDragEnterEvent derives from QDragMoveEvent, so the one cast serves both cases.
            auto* e = static_cast<QDragMoveEvent*>(ev);
            return answer(e, Over(ev->type() == QEvent::DragEnter, e));
        }
        case QEvent::DragLeave:
            if (m_target != nullptr && IsWindow(m_hwnd))
                m_target->OnDragLeave(CWnd::FromHandle(m_hwnd));
            return true;
        case QEvent::Drop: {
            auto* e = static_cast<QDropEvent*>(ev);
            return answer(e, Drop(e));
        }
        default:
            return QObject::eventFilter(watched, ev);
        }
    }

private:
    HWND m_hwnd;
    // The effect last answered to an enter or move; Drop passes it to the target as the chosen
    // one.
    DROPEFFECT m_last = DROPEFFECT_NONE;

    // Turns a widget position into client coordinates by taking off the client's origin. With the
    // origin at (8, 30), widget point (50, 40) becomes client point (42, 10). DragOnto does the
    // reverse.
    CPoint Client(const QPointF& widgetPos) const
    {
        kvwin::WndData* d = kvwin::Data(m_hwnd);
        const QPoint origin = d != nullptr ? kvwin::ClientOriginInWidget(d) : QPoint();
        const QPoint p = widgetPos.toPoint() - origin;
        return CPoint(p.x(), p.y());
    }

    DROPEFFECT Over(bool enter, QDragMoveEvent* e)
    {
        if (!IsWindow(m_hwnd))
            return DROPEFFECT_NONE;
        const DWORD keys = KeyState(e->buttons(), e->modifiers());
        const DROPEFFECT allowed = EffectsOf(e->possibleActions());
        if (m_target == nullptr) {
            // A window that accepts files takes a list of local files, as a copy.
            const bool files = kvwin::MimeHasFormat(e->mimeData(), CF_HDROP);
            // Masking with copy first means the result is copy if the source allows it and none
            // otherwise, whatever keys are held.
            return m_last = files ? DefaultEffect(0, allowed & DROPEFFECT_COPY) : DROPEFFECT_NONE;
        }
        // This object lives only for the call, so a target must not keep the pointer it is given.
        COleDataObject data;
        KvOleAccess::Attach(data, e->mimeData());
        CWnd* wnd = CWnd::FromHandle(m_hwnd);
        const DROPEFFECT e2 = enter ? m_target->OnDragEnter(wnd, &data, keys, Client(e->position()))
                                    : m_target->OnDragOver(wnd, &data, keys, Client(e->position()));
        // Bits the source does not allow, and any beyond the three effects, are dropped. A target
        // that answers move when only copy is allowed ends up with none, and the event is refused.
        return m_last = (e2 & allowed & (DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK));
    }

    DROPEFFECT Drop(QDropEvent* e)
    {
        if (!IsWindow(m_hwnd))
            return DROPEFFECT_NONE;
        const CPoint pt = Client(e->position());
        if (m_target == nullptr) {
            HGLOBAL h = kvwin::MimeToGlobal(e->mimeData(), CF_HDROP);
            if (h == nullptr)
                return DROPEFFECT_NONE;
            if (auto* head = static_cast<DROPFILES*>(GlobalLock(h))) {
                // The drop point goes into the block in client coordinates, for the handler of
                // WM_DROPFILES to read.
                head->pt = pt;
                GlobalUnlock(h);
            }
            // The handler frees the block with DragFinish.
            SendMessage(m_hwnd, WM_DROPFILES, reinterpret_cast<WPARAM>(h), 0);
            return DROPEFFECT_COPY;
        }
        COleDataObject data;
        KvOleAccess::Attach(data, e->mimeData());
        CWnd* wnd = CWnd::FromHandle(m_hwnd);
        const DROPEFFECT allowed = EffectsOf(e->possibleActions());
        // Without an effect from an earlier enter or move, the choice falls back to the default
        // for no keys: copy if allowed, then move, then link.
        const DROPEFFECT chosen = m_last != DROPEFFECT_NONE ? m_last : DefaultEffect(0, allowed);
        DROPEFFECT done = m_target->OnDropEx(wnd, &data, chosen, allowed, pt);
        // The value -1 means OnDropEx did not handle the drop, so the simpler OnDrop gets it. Its
        // TRUE stands for the chosen effect, its FALSE for none.
        if (done == static_cast<DROPEFFECT>(-1))
            done = m_target->OnDrop(wnd, &data, chosen, pt) ? chosen : DROPEFFECT_NONE;
        // Qt sends no leave event after a drop, so the target gets its leave call here, once it is
        // done with the data.
        m_target->OnDragLeave(wnd);
        return done & (DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK);
    }
};

// One entry per window. When a widget dies with its filter the entry stays and its QPointer turns
// null, so a found entry must also be tested for a live filter.
std::map<HWND, QPointer<DropFilter>> g_filters;

// Puts a filter on the window's widget, taking the place of any earlier one; a null target makes
// it a WM_DROPFILES filter. Returns null if the window has no widget.
DropFilter* Install(HWND hwnd, COleDropTarget* target)
{
    kvwin::WndData* d = kvwin::Data(hwnd);
    if (d == nullptr || !d->widget)
        return nullptr;
    auto it = g_filters.find(hwnd);
    // Two filters on one widget would compete for the same events, so the old one goes first.
    // Deleting it also takes it off the widget's filter list.
    if (it != g_filters.end() && it->second)
        delete it->second.data();
    auto* f = new DropFilter(hwnd, target, d->widget);
    d->widget->installEventFilter(f);
    d->widget->setAcceptDrops(true);
    g_filters[hwnd] = f;
    return f;
}

void Remove(HWND hwnd)
{
    auto it = g_filters.find(hwnd);
    if (it == g_filters.end())
        return;
    if (it->second) {
        // The filter's parent is the widget it was installed on, so the widget is reached without
        // looking up the window again.
        if (QWidget* w = qobject_cast<QWidget*>(it->second->parent()))
            w->setAcceptDrops(false);
        delete it->second.data();
    }
    g_filters.erase(it);
}

// Plays a whole drag on the window by sending enter, move and drop events in turn, stopping at the
// first refusal. The events are sent synchronously, so the mime only has to live until this
// returns.
DROPEFFECT DragOnto(HWND hwnd, const QMimeData* mime, POINT client, DWORD keyState, DROPEFFECT allowed)
{
    kvwin::WndData* d = kvwin::Data(hwnd);
    if (d == nullptr || !d->widget)
        return DROPEFFECT_NONE;
    QWidget* w = d->widget;
    const QPoint pos = QPoint(client.x, client.y) + kvwin::ClientOriginInWidget(d);
    Qt::MouseButtons buttons;
    if (keyState & MK_LBUTTON)
        buttons |= Qt::LeftButton;
    if (keyState & MK_RBUTTON)
        buttons |= Qt::RightButton;
    Qt::KeyboardModifiers mods;
    if (keyState & MK_SHIFT)
        mods |= Qt::ShiftModifier;
    if (keyState & MK_CONTROL)
        mods |= Qt::ControlModifier;
    const Qt::DropActions actions = Qt::DropActions::fromInt(kvwin::DropActionsOf(allowed));
    QDragEnterEvent enter(pos, actions, mime, buttons, mods);
    // Each event starts out ignored, so that isAccepted afterwards reports an answer and not an
    // initial value.
    enter.ignore();
    QApplication::sendEvent(w, &enter);
    if (!enter.isAccepted())
        return DROPEFFECT_NONE;
    QDragMoveEvent move(pos, actions, mime, buttons, mods);
    move.ignore();
    QApplication::sendEvent(w, &move);
    if (!move.isAccepted()) {
        // The enter was accepted, so the target may hold state for this drag; the leave lets it
        // clean up. A refused enter above sends none.
        QDragLeaveEvent leave;
        QApplication::sendEvent(w, &leave);
        return DROPEFFECT_NONE;
    }
    QDropEvent drop(QPointF(pos), actions, mime, buttons, mods);
    drop.ignore();
    QApplication::sendEvent(w, &drop);
    return drop.isAccepted() ? EffectOf(drop.dropAction()) : DROPEFFECT_NONE;
}

}  // namespace

COleDropTarget::COleDropTarget() = default;
COleDropTarget::~COleDropTarget() { Revoke(); }

BOOL COleDropTarget::Register(CWnd* wnd)
{
    if (wnd == nullptr || !IsWindow(wnd->m_hWnd))
        return FALSE;
    // A target serves one window at a time, so it lets go of the former one first. If Install then
    // fails, it is left unregistered.
    Revoke();
    if (Install(wnd->m_hWnd, this) == nullptr)
        return FALSE;
    m_pWnd = wnd;
    m_hWnd = wnd->m_hWnd;
    return TRUE;
}

void COleDropTarget::Revoke()
{
    if (m_hWnd != nullptr) {
        auto it = g_filters.find(m_hWnd);
        // Another target may have registered on the same window since and replaced this one's
        // filter. Only a filter that still points here is removed, so the newer registration
        // survives. A second Revoke finds a null handle and does nothing.
        if (it != g_filters.end() && it->second && it->second->m_target == this)
            Remove(m_hWnd);
    }
    m_pWnd = nullptr;
    m_hWnd = nullptr;
}

DROPEFFECT COleDropTarget::OnDragEnter(CWnd*, COleDataObject*, DWORD, CPoint) { return DROPEFFECT_NONE; }
DROPEFFECT COleDropTarget::OnDragOver(CWnd*, COleDataObject*, DWORD, CPoint) { return DROPEFFECT_NONE; }
DROPEFFECT COleDropTarget::OnDropEx(CWnd*, COleDataObject*, DROPEFFECT, DROPEFFECT, CPoint)
{
    // Tells Drop to call OnDrop instead, so a derived class needs to override only one of the two.
    return static_cast<DROPEFFECT>(-1);
}
BOOL COleDropTarget::OnDrop(CWnd*, COleDataObject*, DROPEFFECT, CPoint) { return FALSE; }
void COleDropTarget::OnDragLeave(CWnd*) {}
DROPEFFECT COleDropTarget::OnDragScroll(CWnd*, DWORD, CPoint) { return DROPEFFECT_NONE; }

void DragAcceptFiles(HWND hwnd, BOOL accept)
{
    if (!IsWindow(hwnd))
        return;
    const LONG_PTR ex = GetWindowLongPtr(hwnd, GWL_EXSTYLE);
    SetWindowLongPtr(hwnd, GWL_EXSTYLE, accept ? (ex | WS_EX_ACCEPTFILES) : (ex & ~static_cast<LONG_PTR>(WS_EX_ACCEPTFILES)));
    auto it = g_filters.find(hwnd);
    // A filter with a null target was installed by this function; one with a target belongs to a
    // COleDropTarget.
    const bool mine = it != g_filters.end() && it->second && it->second->m_target == nullptr;
    // A live registered target keeps the window: accepting files then changes just the style bit,
    // and withdrawing leaves its filter in place.
    if (accept && !mine && (it == g_filters.end() || !it->second))
        Install(hwnd, nullptr);
    else if (!accept && mine)
        Remove(hwnd);
}

DROPEFFECT KvDragOnto(HWND hwnd, const COleDataSource& data, POINT client, DWORD keyState, DROPEFFECT allowed)
{
    std::vector<kvwin::FormatBlock> blocks;
    for (const auto& [cf, h] : data.CachedData())
        blocks.emplace_back(cf, kvwin::BytesOf(h));
    // The events borrow the mime, so it is owned here until DragOnto has returned.
    std::unique_ptr<QMimeData> mime(kvwin::MimeFromBlocks(blocks));
    return DragOnto(hwnd, mime.get(), client, keyState, allowed);
}

DROPEFFECT KvDragFilesOnto(HWND hwnd, const std::vector<CString>& paths, POINT client, DWORD keyState,
                           DROPEFFECT allowed)
{
    QMimeData mime;
    QList<QUrl> urls;
    for (const CString& p : paths)
        urls << QUrl::fromLocalFile(QString::fromStdString(KvNativePath(p)));
    mime.setUrls(urls);
    return DragOnto(hwnd, &mime, client, keyState, allowed);
}

// The way back from EffectsOf: each of the three effects maps to its Qt action, and other bits are
// dropped. Callers rebuild the flags with Qt::DropActions::fromInt.
int kvwin::DropActionsOf(DROPEFFECT e)
{
    Qt::DropActions a;
    if (e & DROPEFFECT_COPY)
        a |= Qt::CopyAction;
    if (e & DROPEFFECT_MOVE)
        a |= Qt::MoveAction;
    if (e & DROPEFFECT_LINK)
        a |= Qt::LinkAction;
    return a.toInt();
}
