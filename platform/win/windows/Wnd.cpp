// CWnd: attaching objects to handles, the message-map dispatcher,
// reflection, and the members that wrap the window calls.
#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QTimer>

#include "platform/core/Exceptions.h"
#include "platform/win/Button.h"
#include "platform/win/CmdUI.h"
#include "platform/win/ComboBox.h"
#include "platform/win/DateTimeCtrl.h"
#include "platform/win/HeaderCtrl.h"
#include "platform/win/ListCtrl.h"
#include "platform/win/TabCtrl.h"
#include "platform/win/ToolTipCtrl.h"
#include "platform/win/TreeCtrl.h"
#include "platform/win/Edit.h"
#include "platform/win/ListBox.h"
#include "platform/win/Menu.h"
#include "platform/win/ProgressCtrl.h"
#include "platform/win/ScrollBar.h"
#include "platform/win/SpinButtonCtrl.h"
#include "platform/win/Static.h"
#include "platform/win/DataExchange.h"
#include "platform/win/WinImpl.h"
#include "platform/gdi/Font.h"
#include "platform/win/OleDropTarget.h"
#include "platform/win/Wnd.h"

using namespace kvwin;

// Connects C++ window objects to window handles and routes each window message to a handler
// method. A handle's WndData record links to at most one permanent object, and AfxWndProc uses
// that link to pass a message on to WindowProc, then OnWndMsg, then a message-map entry or the
// earlier window procedure. Parents offer control messages back to the child object before acting
// on them. Creation hands the new object over through a thread-local pointer, and destruction must
// restore the old procedure before the object goes away. The remaining members mostly forward to
// the window calls, with a nested Qt event loop for modal windows.
struct KvWndAccess {
    static void Hook(CWnd* w, WNDPROC super) { w->m_pfnSuper = super; }
    static void PreSubclass(CWnd* w) { w->PreSubclassWindow(); }
};

namespace kvwin {
// The object waiting for its window on this thread. CreateEx sets it just before the window call,
// and AttachInitWnd takes it while that call is still running.
extern thread_local CWnd* g_wndInit;
CDC* DCFromHandle(HDC h);
HFONT FontHandle(CFont* f);

// Binds the pending object to the window being made, so that messages sent later in the creation
// already reach its message map. With nothing pending the window keeps its class procedure and
// gets no permanent object.
void AttachInitWnd(WndData* d)
{
    CWnd* w = g_wndInit;
    if (w == nullptr)
        return;
    // Cleared before PreSubclassWindow can run program code: a window created from there would
    // otherwise claim this same object.
    g_wndInit = nullptr;
    w->m_hWnd = d->handle;
    d->perm = w;
    // The old procedure has to be saved before the next line replaces it, because DefWindowProc
    // and the later unhooking both rely on m_pfnSuper.
    KvWndAccess::Hook(w, d->proc);
    d->proc = AfxWndProc;
    // Runs last, when the handle, the permanent link and the procedure are all in place, so an
    // override can already use the window.
    KvWndAccess::PreSubclass(w);
}
}  // namespace kvwin

// The map below lists the messages CWnd handles for its derived classes: owner-draw, colour and
// scroll messages are offered to the child control that caused them, and WM_NCDESTROY ends the
// link to the handle. Lookup starts at the most derived map, so a derived entry for one of these
// messages replaces the behaviour here unless its handler calls the base method.
IMPLEMENT_DYNCREATE(CWnd, CCmdTarget)

BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
    ON_WM_DRAWITEM()
    ON_WM_MEASUREITEM()
    ON_WM_COMPAREITEM()
    ON_WM_DELETEITEM()
    ON_WM_CTLCOLOR()
    ON_WM_HSCROLL()
    ON_WM_VSCROLL()
    ON_WM_NCDESTROY()
END_MESSAGE_MAP()

CWnd::CWnd() = default;

// Destroys the window only if this object is its permanent one. Temporary objects and the desktop
// object also hold a handle, but they fail the perm test, so deleting them leaves the window
// alone.
CWnd::~CWnd()
{
    if (m_hWnd != nullptr) {
        WndData* d = Data(m_hWnd);
        if (d != nullptr && d->perm == this) {
            // A window must not outlive its object.
            d->perm = nullptr;
            // By now the derived parts of the object are gone, so the messages sent during
            // destruction must go to the earlier procedure and not to this object. As a result,
            // OnDestroy and PostNcDestroy of the class do not run on this path.
            d->proc = m_pfnSuper != nullptr ? m_pfnSuper : d->cls->proc;
            HWND h = m_hWnd;
            m_hWnd = nullptr;
            ::DestroyWindow(h);
        }
    }
}

// Finds only an object that was attached, subclassed or created for the handle, and never makes
// one. Code that must know whether the program has its own object for a window uses this and not
// FromHandle.
CWnd* CWnd::FromHandlePermanent(HWND h)
{
    WndData* d = Data(h);
    return d != nullptr ? d->perm : nullptr;
}

// Gives an object for a handle, preferring the permanent one and otherwise making a temporary one.
// The result is null for a null handle or one without window data, so callers must test it where
// the handle may be stale.
CWnd* CWnd::FromHandle(HWND h)
{
    if (h == nullptr)
        return nullptr;
    if (h == ::GetDesktopWindow()) {
        // One desktop object is built on first use and kept for the process. It is never entered
        // as a permanent object, so it only carries the handle.
        static CWnd* desktop = [] {
            auto* w = new CWnd();
            w->m_hWnd = ::GetDesktopWindow();
            return w;
        }();
        return desktop;
    }
    WndData* d = Data(h);
    if (d == nullptr)
        return nullptr;
    if (d->perm != nullptr)
        return d->perm;
    // The temporary object is made once and owned by the window data, so repeated calls return the
    // same pointer. Callers must not delete it or keep it beyond the life of the window.
    if (!d->temp) {
        // The temporary object has the control's own class, so the program's
        // usual cast of GetDlgItem to CComboBox* and the like is sound.
        switch (d->cls->kind) {
        case Kind::Button: d->temp = std::make_unique<CButton>(); break;
        case Kind::Static: d->temp = std::make_unique<CStatic>(); break;
        case Kind::Edit: d->temp = std::make_unique<CEdit>(); break;
        case Kind::ComboBox: d->temp = std::make_unique<CComboBox>(); break;
        case Kind::ListBox: d->temp = std::make_unique<CListBox>(); break;
        case Kind::ScrollBar: d->temp = std::make_unique<CScrollBar>(); break;
        case Kind::UpDown: d->temp = std::make_unique<CSpinButtonCtrl>(); break;
        case Kind::Progress: d->temp = std::make_unique<CProgressCtrl>(); break;
        case Kind::ListView: d->temp = std::make_unique<CListCtrl>(); break;
        case Kind::Header: d->temp = std::make_unique<CHeaderCtrl>(); break;
        case Kind::TreeView: d->temp = std::make_unique<CTreeCtrl>(); break;
        case Kind::Tab: d->temp = std::make_unique<CTabCtrl>(); break;
        case Kind::DateTime: d->temp = std::make_unique<CDateTimeCtrl>(); break;
        case Kind::ToolTip: d->temp = std::make_unique<CToolTipCtrl>(); break;
        default: d->temp = std::make_unique<CWnd>(); break;
        }
        // Only the handle is set: perm and the window procedure stay as they were, so messages to
        // the window do not pass through the temporary object's message map.
        d->temp->m_hWnd = h;
    }
    return d->temp.get();
}

// Links object and handle one to one, refusing if either side is already linked. The window
// procedure is not changed here, so messages start to reach the object only through SubclassWindow
// or creation.
BOOL CWnd::Attach(HWND h)
{
    WndData* d = Data(h);
    if (d == nullptr || d->perm != nullptr || m_hWnd != nullptr)
        return FALSE;
    d->perm = this;
    m_hWnd = h;
    return TRUE;
}

// Breaks the link without destroying the window and returns the handle, which the caller now looks
// after. The procedure is left alone, so a hooked window needs UnsubclassWindow instead; until
// then AfxWndProc finds no object and uses the default handling.
HWND CWnd::Detach()
{
    HWND h = m_hWnd;
    if (WndData* d = Data(h); d != nullptr && d->perm == this)
        d->perm = nullptr;
    m_hWnd = nullptr;
    return h;
}

// ---- creation ----

BOOL CWnd::PreCreateWindow(CREATESTRUCT& cs)
{
    // Supplies a class name when the caller gave none. An override may change any field of cs, and
    // CreateEx passes the changed values on.
    if (cs.lpszClass == nullptr)
        cs.lpszClass = L"AfxWnd";
    return TRUE;
}

// Creates the window and binds it to this object while the window call is running. Returns FALSE
// if PreCreateWindow refuses or no handle comes back.
BOOL CWnd::CreateEx(DWORD ex, LPCTSTR cls, LPCTSTR name, DWORD style, int x, int y, int cx, int cy, HWND parent,
                    HMENU menu, LPVOID param)
{
    AfxWinInit();
    CREATESTRUCT cs{};
    cs.dwExStyle = ex;
    cs.lpszClass = cls;
    cs.lpszName = name;
    cs.style = static_cast<LONG>(style);
    cs.x = x;
    cs.y = y;
    cs.cx = cx;
    cs.cy = cy;
    cs.hwndParent = parent;
    cs.hMenu = menu;
    cs.lpCreateParams = param;
    if (!PreCreateWindow(cs)) {
        // A refused window will never send WM_NCDESTROY, so the final notification is given here.
        // An override may delete the object in it, which is why no member is touched afterwards.
        PostNcDestroy();
        return FALSE;
    }
    g_wndInit = this;
    HWND h = ::CreateWindowEx(cs.dwExStyle, cs.lpszClass, cs.lpszName, static_cast<DWORD>(cs.style), cs.x, cs.y, cs.cx,
                              cs.cy, cs.hwndParent, cs.hMenu, cs.hInstance, cs.lpCreateParams);
    // If creation failed before the object was claimed, the pointer is still set, and the next
    // window made on this thread would be bound to the wrong object. Only the pointer value is
    // compared, which holds even if a failed creation has already deleted the object.
    if (g_wndInit == this)
        g_wndInit = nullptr;
    return h != nullptr ? TRUE : FALSE;
}

BOOL CWnd::CreateEx(DWORD ex, LPCTSTR cls, LPCTSTR name, DWORD style, const RECT& r, CWnd* parent, UINT nID,
                    LPVOID param)
{
    // Turns the rectangle into position and size: left 10 and right 110 give x 10 and width 100.
    // The control ID travels in the menu argument, where a child window expects it.
    return CreateEx(ex, cls, name, style, r.left, r.top, r.right - r.left, r.bottom - r.top,
                    parent != nullptr ? parent->m_hWnd : nullptr,
                    reinterpret_cast<HMENU>(static_cast<std::uintptr_t>(nID)), param);
}

BOOL CWnd::Create(LPCTSTR cls, LPCTSTR name, DWORD style, const RECT& r, CWnd* parent, UINT nID, void* pContext)
{
    // The context (a view's document) reaches OnCreate as lpCreateParams.
    return CreateEx(0, cls, name, style | WS_CHILD, r, parent, nID, pContext);
}

BOOL CWnd::DestroyWindow()
{
    if (m_hWnd == nullptr)
        return FALSE;
    return ::DestroyWindow(m_hWnd);
}

// Takes over an existing window: the object is attached first, then its procedure is put in front
// of the old one. It fails without changing the procedure if the window already has a permanent
// object or this object already has a handle.
BOOL CWnd::SubclassWindow(HWND h)
{
    WndData* d = Data(h);
    if (d == nullptr || d->perm != nullptr || !Attach(h))
        return FALSE;
    m_pfnSuper = d->proc;
    d->proc = AfxWndProc;
    // Called after the hook is in place, as in AttachInitWnd, so the same override serves both
    // created and subclassed windows.
    PreSubclassWindow();
    return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT nID, CWnd* parent)
{
    if (parent == nullptr)
        return FALSE;
    HWND h = ::GetDlgItem(parent->m_hWnd, static_cast<int>(nID));
    return h != nullptr ? SubclassWindow(h) : FALSE;
}

// Puts back the procedure that was in force before the hook, or the class's own if none was saved,
// and returns the still living window's handle. The procedure must be restored before Detach
// clears m_hWnd for the caller.
HWND CWnd::UnsubclassWindow()
{
    WndData* d = Data(m_hWnd);
    if (d == nullptr)
        return nullptr;
    d->proc = m_pfnSuper != nullptr ? m_pfnSuper : d->cls->proc;
    m_pfnSuper = nullptr;
    return Detach();
}

// The procedure installed on hooked windows. It finds the object afresh for each message, so a
// window whose object has been detached falls through to the default handling.
LRESULT AfxWndProc(HWND h, UINT msg, WPARAM w, LPARAM l)
{
    CWnd* p = CWnd::FromHandlePermanent(h);
    if (p == nullptr)
        return ::DefWindowProc(h, msg, w, l);
    const LRESULT r = p->WindowProc(msg, w, l);
    // p may have been deleted by its own PostNcDestroy during the call above, so it is compared as
    // a pointer before it is used. OnNcDestroy detaches the object, so a match means that a
    // derived handler took the message without calling the base one.
    if (msg == WM_NCDESTROY && CWnd::FromHandlePermanent(h) == p) {
        // The handler did not run the class library's own ending: do it here.
        WNDPROC super = p->m_pfnSuper;
        // The same steps as in OnNcDestroy: detach, restore the procedure, and notify last,
        // because PostNcDestroy may delete p. The saved procedure was copied out earlier for that
        // reason.
        p->Detach();
        if (WndData* d = Data(h))
            d->proc = super != nullptr ? super : d->cls->proc;
        p->PostNcDestroy();
    }
    return r;
}

// ---- messages ----

LRESULT CWnd::SendMessage(UINT message, WPARAM w, LPARAM l) const { return ::SendMessage(m_hWnd, message, w, l); }
BOOL CWnd::PostMessage(UINT message, WPARAM w, LPARAM l) const { return ::PostMessage(m_hWnd, message, w, l); }

// A missing control gives 0, which the caller cannot tell from a real answer of 0.
LRESULT CWnd::SendDlgItemMessage(int nID, UINT message, WPARAM w, LPARAM l) const
{
    HWND c = ::GetDlgItem(m_hWnd, nID);
    return c != nullptr ? ::SendMessage(c, message, w, l) : 0;
}

// Walks the direct children, and with deep also their children, each window getting the message
// before its own descendants. With onlyPerm, a child lacking a permanent object is skipped but its
// descendants are still visited.
void CWnd::SendMessageToDescendants(UINT message, WPARAM w, LPARAM l, BOOL deep, BOOL onlyPerm)
{
    for (HWND c = ::GetWindow(m_hWnd, GW_CHILD); c != nullptr; c = ::GetWindow(c, GW_HWNDNEXT)) {
        if (!onlyPerm || FromHandlePermanent(c) != nullptr)
            ::SendMessage(c, message, w, l);
        if (deep && ::GetWindow(c, GW_CHILD) != nullptr)
            FromHandle(c)->SendMessageToDescendants(message, w, l, deep, onlyPerm);
    }
}

// The message map has the first say, and the earlier procedure gets whatever it leaves. A FALSE
// from OnWndMsg therefore means that the result is still to be found, not that something failed.
LRESULT CWnd::WindowProc(UINT message, WPARAM w, LPARAM l)
{
    LRESULT result = 0;
    if (!OnWndMsg(message, w, l, &result))
        result = DefWindowProc(message, w, l);
    return result;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM w, LPARAM l)
{
    // Goes to the procedure that was in force before the hook, so a subclassed control keeps its
    // own behaviour. The comparison with AfxWndProc prevents endless recursion, since that
    // procedure would lead straight back here.
    if (m_pfnSuper != nullptr && m_pfnSuper != AfxWndProc)
        return ::CallWindowProc(m_pfnSuper, m_hWnd, message, w, l);
    return ::DefWindowProc(m_hWnd, message, w, l);
}

// Lets a handler fall back on the standard processing. It resends the message being dispatched
// with its original parameters, so changed handler arguments have no effect. Outside a message
// there is nothing to resend and the result is 0.
LRESULT CWnd::Default()
{
    if (g_current == nullptr)
        return 0;
    const MSG& m = g_current->msg;
    return DefWindowProc(m.message, m.wParam, m.lParam);
}

const MSG* CWnd::GetCurrentMessage() { return g_current != nullptr ? &g_current->msg : nullptr; }

BOOL CWnd::PreTranslateMessage(MSG*) { return FALSE; }

namespace {

// Relies on the colour messages being numbered in one unbroken run from the message box one to the
// static one.
bool IsCtlColor(UINT m) { return m >= WM_CTLCOLORMSGBOX && m <= WM_CTLCOLORSTATIC; }

// Searches the class's own map and then each base map, and the first match wins; this is how a
// derived handler overrides a base one. Null means that no class in the chain has an entry.
const AFX_MSGMAP_ENTRY* FindEntry(const AFX_MSGMAP* map, UINT message)
{
    for (; map != nullptr; map = map->pfnGetBaseMap != nullptr ? map->pfnGetBaseMap() : nullptr) {
        for (const AFX_MSGMAP_ENTRY* e = map->lpEntries; e->nSig != AfxSig_end; ++e) {
            // For a registered message the number is known only at run time, so the entry keeps
            // the address of the variable holding it in nSig. Such numbers start at 0xC000, and
            // lower messages skip the read altogether.
            if (e->nMessage == KV_REGISTERED_MESSAGE_MARK) {
                if (message >= 0xC000 && *reinterpret_cast<const UINT*>(e->nSig) == message)
                    return e;
                continue;
            }
            // Commands and notifications are excluded because they are matched by ID and code as
            // well, through OnCommand, OnNotify or ReflectChildNotify. Entries with an ID or a
            // code belong to those routes.
            if (e->nMessage == message && e->nID == 0 && e->nCode == 0 && message != WM_COMMAND && message != WM_NOTIFY)
                return e;
        }
    }
    return nullptr;
}

}  // namespace

// Finds the entry for a message, unpacks w and l as its signature demands and calls the handler.
// TRUE means handled, with the result in pResult if given; FALSE sends the message on to
// DefWindowProc.
BOOL CWnd::OnWndMsg(UINT message, WPARAM w, LPARAM l, LRESULT* pResult)
{
    LRESULT r = 0;
    if (message == WM_COMMAND) {
        if (!OnCommand(w, l))
            return FALSE;
        if (pResult != nullptr)
            *pResult = 1;
        return TRUE;
    }
    if (message == WM_NOTIFY) {
        LRESULT nr = 0;
        if (!OnNotify(w, l, &nr))
            return FALSE;
        if (pResult != nullptr)
            *pResult = nr;
        return TRUE;
    }
    UINT lookup = message;
    UINT ctlColor = 0;
    // The colour messages share one map entry, filed under the static number, and the kind of
    // control is passed separately. WM_CTLCOLOREDIT is one above WM_CTLCOLORMSGBOX, so its handler
    // gets ctlColor 1, which is CTLCOLOR_EDIT. The reflected messages are folded in the same way.
    if (IsCtlColor(message)) {
        lookup = WM_CTLCOLORSTATIC;
        ctlColor = message - WM_CTLCOLORMSGBOX;
    } else if (message >= WM_REFLECT_BASE && IsCtlColor(message - WM_REFLECT_BASE)) {
        lookup = WM_REFLECT_BASE + WM_CTLCOLORSTATIC;
        ctlColor = message - WM_REFLECT_BASE - WM_CTLCOLORMSGBOX;
    }
    const AFX_MSGMAP_ENTRY* e = FindEntry(GetMessageMap(), lookup);
    if (e == nullptr)
        return FALSE;
    CCmdTarget* self = this;
    const AFX_MSGMAP_FN& fn = e->fn;
    // The words must be sign-extended, since coordinates can be negative to the left of or above
    // the origin: a low word of 0xFFF6 is -10, not 65526.
    auto pt = [&] { return CPoint(static_cast<short>(LOWORD(l)), static_cast<short>(HIWORD(l))); };
    // In a registered entry nSig is an address and says nothing about the handler's form, so the
    // two-parameter form with a result is assumed. The signature must match the handler's real
    // type, as the union member chosen below is called without further checks.
    const UINT_PTR sig = e->nMessage == KV_REGISTERED_MESSAGE_MARK ? static_cast<UINT_PTR>(AfxSig_lwl) : e->nSig;
    switch (sig) {
    case AfxSig_vv:
        (self->*fn.pfn)();
        break;
    case AfxSig_bv:
        r = (self->*fn.pfn_bv)();
        break;
    case AfxSig_lwl:
        r = (self->*fn.pfn_lwl)(w, l);
        break;
    case AfxSig_is:
        r = (self->*fn.pfn_is)(reinterpret_cast<LPCREATESTRUCT>(l));
        break;
    case AfxSig_vwii:
        (self->*fn.pfn_vwii)(static_cast<UINT>(w), static_cast<short>(LOWORD(l)),
                                                                            static_cast<short>(HIWORD(l)));
        break;
    case AfxSig_vii:
        (self->*fn.pfn_vii)(static_cast<short>(LOWORD(l)), static_cast<short>(HIWORD(l)));
        break;
    case AfxSig_bD:
        r = (self->*fn.pfn_bD)(DCFromHandle(reinterpret_cast<HDC>(w)));
        break;
    case AfxSig_vwp:
        (self->*fn.pfn_vwp)(static_cast<UINT>(w), pt());
        break;
    case AfxSig_bwsp:
        r = (self->*fn.pfn_bwsp)(LOWORD(w), static_cast<short>(HIWORD(w)), pt());
        break;
    case AfxSig_vwww:
        (self->*fn.pfn_vwww)(static_cast<UINT>(w), LOWORD(l), HIWORD(l));
        break;
    // WM_CAPTURECHANGED names the other window in l, while the remaining messages of this form
    // carry it in w.
    case AfxSig_vW:
        (self->*fn.pfn_vW)(
            CWnd::FromHandle(reinterpret_cast<HWND>(message == WM_CAPTURECHANGED ? static_cast<WPARAM>(l) : w)));
        break;
    case AfxSig_vWp:
        (self->*fn.pfn_vWp)(CWnd::FromHandle(reinterpret_cast<HWND>(w)), pt());
        break;
    case AfxSig_vt:
        (self->*fn.pfn_vt)(static_cast<UINT_PTR>(w));
        break;
    // l is null for a window's own scroll bars, so the handler then gets a null pointer. Otherwise
    // the object is whatever class FromHandle gives for that control, passed under the CScrollBar
    // type.
    case AfxSig_vwwW:
        (self->*fn.pfn_vwwW)(
            LOWORD(w), static_cast<short>(HIWORD(w)),
            reinterpret_cast<CScrollBar*>(CWnd::FromHandle(reinterpret_cast<HWND>(l))));
        break;
    case AfxSig_hDWw:
        r = reinterpret_cast<LRESULT>((self->*fn.pfn_hDWw)(
            DCFromHandle(reinterpret_cast<HDC>(w)), CWnd::FromHandle(reinterpret_cast<HWND>(l)), ctlColor));
        break;
    case AfxSig_hDw:
        r = reinterpret_cast<LRESULT>(
            (self->*fn.pfn_hDw)(DCFromHandle(reinterpret_cast<HDC>(w)), ctlColor));
        // A null brush from a reflected colour handler counts as not handled. ReflectLastMsg then
        // returns FALSE, and the parent's OnCtlColor goes on to its default colours.
        if (r == 0)
            return FALSE;  // the control left the colour to its parent
        break;
    // Draw, measure and delete handlers return nothing, so TRUE is reported for them as the sign
    // that the message was processed.
    case AfxSig_vDRAW:
        (self->*fn.pfn_vDRAW)(static_cast<int>(w), reinterpret_cast<LPDRAWITEMSTRUCT>(l));
        r = TRUE;
        break;
    case AfxSig_vMEASURE:
        (self->*fn.pfn_vMEASURE)(static_cast<int>(w), reinterpret_cast<LPMEASUREITEMSTRUCT>(l));
        r = TRUE;
        break;
    case AfxSig_iCOMPARE:
        r = (self->*fn.pfn_iCOMPARE)(static_cast<int>(w), reinterpret_cast<LPCOMPAREITEMSTRUCT>(l));
        break;
    case AfxSig_vDELETE:
        (self->*fn.pfn_vDELETE)(static_cast<int>(w), reinterpret_cast<LPDELETEITEMSTRUCT>(l));
        r = TRUE;
        break;
    case AfxSig_vMINMAX:
        (self->*fn.pfn_vMINMAX)(reinterpret_cast<MINMAXINFO*>(l));
        break;
    case AfxSig_vbw:
        (self->*fn.pfn_vbw)(static_cast<BOOL>(w), static_cast<UINT>(l));
        break;
    case AfxSig_vwl:
        (self->*fn.pfn_vwl)(static_cast<UINT>(w), l);
        break;
    case AfxSig_hv:
        r = reinterpret_cast<LRESULT>((self->*fn.pfn_hv)());
        break;
    case AfxSig_bWww:
        r = (self->*fn.pfn_bWww)(CWnd::FromHandle(reinterpret_cast<HWND>(w)), LOWORD(l), HIWORD(l));
        break;
    case AfxSig_wv:
        r = (self->*fn.pfn_wv)();
        break;
    case AfxSig_lp:
        r = (self->*fn.pfn_lp)(pt());
        break;
    case AfxSig_vwWb:
        (self->*fn.pfn_vwWb)(LOWORD(w), CWnd::FromHandle(reinterpret_cast<HWND>(l)), HIWORD(w));
        break;
    case AfxSig_bb:
        r = (self->*fn.pfn_bb)(static_cast<BOOL>(w));
        break;
    case AfxSig_vb:
        (self->*fn.pfn_vb)(static_cast<BOOL>(w));
        break;
    case AfxSig_iWww:
        r = (self->*fn.pfn_iWww)(CWnd::FromHandle(reinterpret_cast<HWND>(w)), LOWORD(l), HIWORD(l));
        break;
    case AfxSig_vPOS:
        (self->*fn.pfn_vPOS)(reinterpret_cast<WINDOWPOS*>(l));
        break;
    case AfxSig_vp:
        (self->*fn.pfn_vp)(pt());
        break;
    case AfxSig_vbWW:
        // WM_MDIACTIVATE reaches a child frame with the one losing and the
        // one gaining activation.
        (self->*fn.pfn_vbWW)(reinterpret_cast<HWND>(l) == m_hWnd, CWnd::FromHandle(reinterpret_cast<HWND>(l)),
                             CWnd::FromHandle(reinterpret_cast<HWND>(w)));
        break;
    case AfxSig_vMwb:
        // The popup, its position in the parent menu, and whether it is the system menu.
        (self->*fn.pfn_vMwb)(CMenu::FromHandle(reinterpret_cast<HMENU>(w)), LOWORD(l), HIWORD(l) != 0 ? TRUE : FALSE);
        break;
    // An entry with a signature not listed here is treated as if it did not exist, and the message
    // gets its default handling. A new signature needs a case above.
    default:
        return FALSE;
    }
    if (pResult != nullptr)
        *pResult = r;
    return TRUE;
}

// Sorts out where a command came from, offers it to the sending control, and then routes it by ID
// and code through OnCmdMsg. FALSE leaves it to the default processing.
BOOL CWnd::OnCommand(WPARAM w, LPARAM l)
{
    const UINT nID = LOWORD(w);
    HWND ctrl = reinterpret_cast<HWND>(l);
    int nCode = HIWORD(w);
    if (ctrl == nullptr) {
        // An accelerator arrives with 1 in the high word and a menu item with 0. Setting the same
        // code for both lets a single map entry serve them.
        nCode = CN_COMMAND;  // menus and accelerators
    } else {
        // The control sees its own notification first.
        if (ReflectLastMsg(ctrl))
            return TRUE;
        // A control that is no descendant of this window has no business with its command map,
        // where an equal ID would call an unrelated handler.
        if (::GetParent(ctrl) != m_hWnd && !::IsChild(m_hWnd, ctrl))
            return FALSE;
    }
    return OnCmdMsg(nID, nCode, nullptr, nullptr);
}

// Offers a notification to the sending control first, then to this window's map. A null header has
// nothing to route and is left unhandled.
BOOL CWnd::OnNotify(WPARAM, LPARAM l, LRESULT* pResult)
{
    auto* nm = reinterpret_cast<NMHDR*>(l);
    if (nm == nullptr)
        return FALSE;
    if (nm->hwndFrom != nullptr && ReflectLastMsg(nm->hwndFrom, pResult))
        return TRUE;
    // The handler writes its answer through this pair. The message number is packed above the code
    // so that both travel in one integer: NM_CLICK is -2, which becomes 0x004EFFFE with WM_NOTIFY
    // as 0x004E.
    AFX_NOTIFY n{pResult, nm};
    return OnCmdMsg(static_cast<UINT>(nm->idFrom), static_cast<int>(MAKELONG(static_cast<WORD>(nm->code), WM_NOTIFY)), &n, nullptr);
}

// Hands the message now being dispatched to the child's own object. It takes the message from
// g_current, so it must be called from within the parent's handling of that message. A child
// without a permanent object has no handlers of its own and gives FALSE.
BOOL CWnd::ReflectLastMsg(HWND child, LRESULT* pResult)
{
    CWnd* c = FromHandlePermanent(child);
    if (c == nullptr || g_current == nullptr)
        return FALSE;
    const MSG& m = g_current->msg;
    return c->OnChildNotify(m.message, m.wParam, m.lParam, pResult);
}

// The place where a control class can take its reflected messages directly instead of through map
// entries. TRUE stops the parent's own handling.
BOOL CWnd::OnChildNotify(UINT message, WPARAM w, LPARAM l, LRESULT* pResult)
{
    return ReflectChildNotify(message, w, l, pResult);
}

// Looks up a parent's message in the control's map under its number plus WM_REFLECT_BASE, so a
// control can tell its own reflected messages from those of its children.
BOOL CWnd::ReflectChildNotify(UINT message, WPARAM w, LPARAM l, LRESULT* pResult)
{
    const UINT reflected = WM_REFLECT_BASE + message;
    if (message == WM_COMMAND || message == WM_NOTIFY) {
        // Commands and notifications are matched here by code as well, which FindEntry cannot do.
        // The walk again runs from the derived map to its bases, and the first match decides even
        // if its handler returns FALSE.
        const UINT code = message == WM_COMMAND ? HIWORD(w) : reinterpret_cast<NMHDR*>(l)->code;
        for (const AFX_MSGMAP* map = GetMessageMap(); map != nullptr;
             map = map->pfnGetBaseMap != nullptr ? map->pfnGetBaseMap() : nullptr) {
            for (const AFX_MSGMAP_ENTRY* e = map->lpEntries; e->nSig != AfxSig_end; ++e) {
                if (e->nMessage != reflected || e->nCode != code)
                    continue;
                if (message == WM_COMMAND)
                    return DispatchCmdEntry(e, 0, static_cast<int>(code), nullptr);
                // Gives the handler somewhere to write its result when the caller did not ask for
                // one. The ID passed on is 0, as a reflected entry is tied to the control itself
                // and not to an ID.
                LRESULT local = 0;
                AFX_NOTIFY n{pResult != nullptr ? pResult : &local, reinterpret_cast<NMHDR*>(l)};
                return DispatchCmdEntry(e, 0, static_cast<int>(code), &n);
            }
        }
        return FALSE;
    }
    if (IsCtlColor(message))
        return OnWndMsg(reflected, w, l, pResult);
    // Only these messages concern the child rather than the parent. They keep their w and l, so
    // OnWndMsg unpacks them as it does for the parent.
    switch (message) {
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
    case WM_COMPAREITEM:
    case WM_DELETEITEM:
    case WM_HSCROLL:
    case WM_VSCROLL:
        return OnWndMsg(reflected, w, l, pResult);
    default:
        return FALSE;
    }
}

// Runs the command update handlers for the direct children, taking each control's ID as the
// command ID.
void CWnd::UpdateDialogControls(CCmdTarget* target, BOOL disableIfNoHandler)
{
    for (HWND c = ::GetWindow(m_hWnd, GW_CHILD); c != nullptr; c = ::GetWindow(c, GW_HWNDNEXT)) {
        // A fresh object for each control keeps the state left by one update from carrying over to
        // the next.
        CCmdUI ui;
        ui.m_nID = static_cast<UINT>(::GetDlgCtrlID(c));
        ui.m_pOther = FromHandle(c);
        // Only push buttons are updated this way, as in the class library.
        if ((ui.m_pOther->SendMessage(WM_GETDLGCODE) & DLGC_BUTTON) == 0)
            continue;
        ui.DoUpdate(target, disableIfNoHandler);
    }
}

// ---- default handlers ----

int CWnd::OnCreate(LPCREATESTRUCT) { return static_cast<int>(Default()); }
// This and the simple handlers that follow ignore their arguments and call Default, which resends
// the original message. A derived handler that calls the base version therefore gets the standard
// behaviour for the message as it arrived.
void CWnd::OnDestroy() { Default(); }
// Ends the link between object and window on the last message. The default processing comes first,
// while the handle is still set, and PostNcDestroy comes last, because an override may delete the
// object there.
void CWnd::OnNcDestroy()
{
    Default();
    // Copied out because Detach clears m_hWnd, and the handle is still needed to restore the
    // procedure.
    HWND h = m_hWnd;
    WNDPROC super = m_pfnSuper;
    Detach();
    if (WndData* d = Data(h))
        d->proc = super != nullptr ? super : d->cls->proc;
    PostNcDestroy();
}
void CWnd::OnClose() { Default(); }
void CWnd::OnPaint() { Default(); }
void CWnd::OnNcPaint() { Default(); }
BOOL CWnd::OnEraseBkgnd(CDC*) { return static_cast<BOOL>(Default()); }
void CWnd::OnSize(UINT, int, int) { Default(); }
void CWnd::OnMove(int, int) { Default(); }
void CWnd::OnShowWindow(BOOL, UINT) { Default(); }
void CWnd::OnGetMinMaxInfo(MINMAXINFO*) { Default(); }
void CWnd::OnSysCommand(UINT, LPARAM) { Default(); }
HCURSOR CWnd::OnQueryDragIcon() { return reinterpret_cast<HCURSOR>(Default()); }
void CWnd::OnTimer(UINT_PTR) { Default(); }
void CWnd::OnSetFocus(CWnd*) { Default(); }
void CWnd::OnKillFocus(CWnd*) { Default(); }
void CWnd::OnCaptureChanged(CWnd*) { Default(); }
void CWnd::OnContextMenu(CWnd*, CPoint) { Default(); }
void CWnd::OnMouseMove(UINT, CPoint) { Default(); }
void CWnd::OnLButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnLButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnLButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnRButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnRButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnRButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnMButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnMButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnMouseHover(UINT, CPoint) { Default(); }
void CWnd::OnMouseLeave() { Default(); }
BOOL CWnd::OnMouseWheel(UINT, short, CPoint) { return static_cast<BOOL>(Default()); }
void CWnd::OnKeyDown(UINT, UINT, UINT) { Default(); }
void CWnd::OnKeyUp(UINT, UINT, UINT) { Default(); }
void CWnd::OnChar(UINT, UINT, UINT) { Default(); }
void CWnd::OnSysKeyDown(UINT, UINT, UINT) { Default(); }
void CWnd::OnSysKeyUp(UINT, UINT, UINT) { Default(); }
void CWnd::OnSysChar(UINT, UINT, UINT) { Default(); }
UINT CWnd::OnGetDlgCode() { return static_cast<UINT>(Default()); }
// Scrolling by a control is offered to that control first. The window's own scroll bars come with
// a null bar and go straight to the default processing.
void CWnd::OnHScroll(UINT, UINT, CScrollBar* bar)
{
    if (bar != nullptr && ReflectLastMsg(reinterpret_cast<CWnd*>(bar)->m_hWnd))
        return;
    Default();
}
void CWnd::OnVScroll(UINT, UINT, CScrollBar* bar)
{
    if (bar != nullptr && ReflectLastMsg(reinterpret_cast<CWnd*>(bar)->m_hWnd))
        return;
    Default();
}
// Asks the child for its brush before using the default. A dialog is sent WM_CTLCOLORDLG with its
// own handle, and the handle comparison keeps it from treating itself as its child.
HBRUSH CWnd::OnCtlColor(CDC*, CWnd* pWnd, UINT)
{
    LRESULT r = 0;
    if (pWnd != nullptr && pWnd->m_hWnd != m_hWnd && ReflectLastMsg(pWnd->m_hWnd, &r))
        return reinterpret_cast<HBRUSH>(r);
    return reinterpret_cast<HBRUSH>(Default());
}
void CWnd::OnDrawItem(int, LPDRAWITEMSTRUCT dis)
{
    if (dis != nullptr && ReflectLastMsg(dis->hwndItem))
        return;
    Default();
}
// The measure structure carries no window handle, unlike the other owner-draw structures, so the
// control is found by its ID. The message is passed to OnChildNotify directly for the same reason.
void CWnd::OnMeasureItem(int id, LPMEASUREITEMSTRUCT mis)
{
    if (mis != nullptr) {
        if (CWnd* c = FromHandlePermanent(::GetDlgItem(m_hWnd, id)))
            if (c->OnChildNotify(WM_MEASUREITEM, static_cast<WPARAM>(id), reinterpret_cast<LPARAM>(mis), nullptr))
                return;
    }
    Default();
}
// The control's answer gives the sort order, so it is returned as it is: negative, zero or
// positive.
int CWnd::OnCompareItem(int, LPCOMPAREITEMSTRUCT cis)
{
    LRESULT r = 0;
    if (cis != nullptr && ReflectLastMsg(cis->hwndItem, &r))
        return static_cast<int>(r);
    return static_cast<int>(Default());
}
void CWnd::OnDeleteItem(int, LPDELETEITEMSTRUCT del)
{
    if (del != nullptr && ReflectLastMsg(del->hwndItem))
        return;
    Default();
}
BOOL CWnd::OnSetCursor(CWnd*, UINT, UINT) { return static_cast<BOOL>(Default()); }
LRESULT CWnd::OnNcHitTest(CPoint) { return Default(); }
void CWnd::OnActivate(UINT, CWnd*, BOOL) { Default(); }
BOOL CWnd::OnNcActivate(BOOL) { return static_cast<BOOL>(Default()); }
void CWnd::OnEnable(BOOL) { Default(); }
int CWnd::OnMouseActivate(CWnd*, UINT, UINT) { return static_cast<int>(Default()); }
void CWnd::OnWindowPosChanged(WINDOWPOS*) { Default(); }
void CWnd::OnWindowPosChanging(WINDOWPOS*) { Default(); }
void CWnd::OnCancelMode() { Default(); }
void CWnd::OnSysColorChange() { Default(); }
void CWnd::OnChildActivate() { Default(); }

// ---- relations ----

CWnd* CWnd::GetParent() const { return FromHandle(::GetParent(m_hWnd)); }
CWnd* CWnd::SetParent(CWnd* p) { return FromHandle(::SetParent(m_hWnd, p != nullptr ? p->m_hWnd : nullptr)); }
// An owner that was set explicitly wins. Without one a child window gives its parent, and a
// top-level window gives null.
CWnd* CWnd::GetOwner() const
{
    WndData* d = Data(m_hWnd);
    if (d == nullptr)
        return nullptr;
    return FromHandle((d->style & WS_CHILD) != 0 && d->owner == nullptr ? d->parent : d->owner);
}
// Changes only the recorded owner, not the parent. Passing null clears it, and a child window then
// reports its parent again.
void CWnd::SetOwner(CWnd* o)
{
    if (WndData* d = Data(m_hWnd))
        d->owner = o != nullptr ? o->m_hWnd : nullptr;
}
CWnd* CWnd::GetTopLevelParent() const { return FromHandle(::GetAncestor(m_hWnd, GA_ROOT)); }
// Climbs through the parents until it meets a window without WS_CHILD, which may be this window
// itself. If the chain ends before that, the result is null.
CWnd* CWnd::GetParentOwner() const
{
    HWND h = m_hWnd;
    while (WndData* d = Data(h)) {
        if ((d->style & WS_CHILD) == 0)
            break;
        h = d->parent;
    }
    return FromHandle(h);
}
// Finds a top-level window to own a dialog: the root above the given parent, or above the active
// window if none is given. Both the result and *top are null when no window is active.
CWnd* CWnd::GetSafeOwner(CWnd* parent, HWND* top)
{
    HWND h = parent != nullptr ? parent->m_hWnd : ::GetActiveWindow();
    if (h != nullptr)
        h = ::GetAncestor(h, GA_ROOT);
    if (top != nullptr)
        *top = h;
    return FromHandle(h);
}
CWnd* CWnd::GetDlgItem(int nID) const { return FromHandle(::GetDlgItem(m_hWnd, nID)); }
void CWnd::GetDlgItem(int nID, HWND* ph) const { *ph = ::GetDlgItem(m_hWnd, nID); }
int CWnd::GetDlgCtrlID() const { return ::GetDlgCtrlID(m_hWnd); }
int CWnd::SetDlgCtrlID(int nID) { return static_cast<int>(::SetWindowLongPtr(m_hWnd, GWL_ID, nID)); }
CWnd* CWnd::GetWindow(UINT cmd) const { return FromHandle(::GetWindow(m_hWnd, cmd)); }
CWnd* CWnd::GetNextWindow(UINT flag) const { return FromHandle(::GetWindow(m_hWnd, flag)); }
CWnd* CWnd::GetTopWindow() const { return FromHandle(::GetWindow(m_hWnd, GW_CHILD)); }
BOOL CWnd::IsChild(const CWnd* w) const { return w != nullptr && ::IsChild(m_hWnd, w->m_hWnd); }
CWnd* CWnd::GetDesktopWindow() { return FromHandle(::GetDesktopWindow()); }
CWnd* CWnd::GetForegroundWindow() { return FromHandle(::GetForegroundWindow()); }
CWnd* CWnd::GetActiveWindow() { return FromHandle(::GetActiveWindow()); }
CWnd* CWnd::WindowFromPoint(POINT p) { return FromHandle(::WindowFromPoint(p)); }
CWnd* CWnd::ChildWindowFromPoint(POINT p) const { return FromHandle(::ChildWindowFromPoint(m_hWnd, p)); }
// The active window is read before the change, since the result must be the one that was active
// until now.
CWnd* CWnd::SetActiveWindow()
{
    HWND old = ::GetActiveWindow();
    ::SetForegroundWindow(m_hWnd);
    return FromHandle(old);
}
BOOL CWnd::SetForegroundWindow() { return ::SetForegroundWindow(m_hWnd); }
CWnd* CWnd::GetNextDlgTabItem(CWnd* c, BOOL prev) const
{
    return FromHandle(::GetNextDlgTabItem(m_hWnd, c != nullptr ? c->m_hWnd : nullptr, prev));
}
CWnd* CWnd::GetNextDlgGroupItem(CWnd* c, BOOL prev) const
{
    return FromHandle(::GetNextDlgGroupItem(m_hWnd, c != nullptr ? c->m_hWnd : nullptr, prev));
}

// ---- state ----

BOOL CWnd::IsWindowVisible() const { return ::IsWindowVisible(m_hWnd); }
BOOL CWnd::IsWindowEnabled() const { return ::IsWindowEnabled(m_hWnd); }
BOOL CWnd::EnableWindow(BOOL b) { return ::EnableWindow(m_hWnd, b); }
BOOL CWnd::ShowWindow(int cmd) { return ::ShowWindow(m_hWnd, cmd); }
BOOL CWnd::IsIconic() const { return ::IsIconic(m_hWnd); }
BOOL CWnd::IsZoomed() const { return ::IsZoomed(m_hWnd); }
DWORD CWnd::GetStyle() const { return static_cast<DWORD>(::GetWindowLongPtr(m_hWnd, GWL_STYLE)); }
DWORD CWnd::GetExStyle() const { return static_cast<DWORD>(::GetWindowLongPtr(m_hWnd, GWL_EXSTYLE)); }
// Clears the remove bits and then sets the add bits, so a bit in both ends up set: 0x6 with remove
// 0x3 and add 0x1 gives 0x5. FALSE means that nothing changed, and in that case flags are not
// acted on either.
BOOL CWnd::ModifyStyle(DWORD remove, DWORD add, UINT flags)
{
    const DWORD old = GetStyle();
    const DWORD now = (old & ~remove) | add;
    if (old == now)
        return FALSE;
    ::SetWindowLongPtr(m_hWnd, GWL_STYLE, static_cast<LONG_PTR>(now));
    // Flags such as SWP_FRAMECHANGED make the window take notice of the new style. Size, position
    // and order are masked out, so the zeros passed are not used.
    if (flags != 0)
        ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | flags);
    return TRUE;
}
BOOL CWnd::ModifyStyleEx(DWORD remove, DWORD add, UINT flags)
{
    const DWORD old = GetExStyle();
    const DWORD now = (old & ~remove) | add;
    if (old == now)
        return FALSE;
    ::SetWindowLongPtr(m_hWnd, GWL_EXSTYLE, static_cast<LONG_PTR>(now));
    // Being topmost is a matter of window order, which the style bit alone does not change, so the
    // window is also moved into or out of the topmost group.
    if ((add & WS_EX_TOPMOST) != 0 || (remove & WS_EX_TOPMOST) != 0)
        ::SetWindowPos(m_hWnd, (now & WS_EX_TOPMOST) != 0 ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                       SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE);
    if (flags != 0)
        ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | flags);
    return TRUE;
}
void CWnd::SetWindowText(LPCTSTR s) { ::SetWindowText(m_hWnd, s); }
int CWnd::GetWindowText(LPTSTR buf, int n) const { return ::GetWindowText(m_hWnd, buf, n); }
void CWnd::GetWindowText(CString& s) const { s = KvGetWindowText(m_hWnd); }
int CWnd::GetWindowTextLength() const { return ::GetWindowTextLength(m_hWnd); }
void CWnd::SetDlgItemText(int id, LPCTSTR s) { ::SetDlgItemText(m_hWnd, id, s); }
int CWnd::GetDlgItemText(int id, LPTSTR buf, int n) const { return static_cast<int>(::GetDlgItemText(m_hWnd, id, buf, n)); }
int CWnd::GetDlgItemText(int id, CString& s) const
{
    s = KvGetWindowText(::GetDlgItem(m_hWnd, id));
    return s.GetLength();
}
// The same bits print differently by sign: 0xFFFFFFFF appears as -1 when signed and as 4294967295
// when not.
void CWnd::SetDlgItemInt(int id, UINT v, BOOL isSigned)
{
    CString s;
    if (isSigned)
        s.Format(L"%d", static_cast<int>(v));
    else
        s.Format(L"%u", v);
    SetDlgItemText(id, s);
}
// Reads a control's whole text as a decimal number. Failure gives 0, so a caller that accepts 0 as
// a value must look at ok. A signed -5 comes back as 4294967291 and has to be cast to int.
UINT CWnd::GetDlgItemInt(int id, BOOL* ok, BOOL isSigned) const
{
    CString s;
    GetDlgItemText(id, s);
    s.Trim();
    // Set in advance, so that the early returns below report failure without each having to do so.
    if (ok != nullptr)
        *ok = FALSE;
    if (s.IsEmpty())
        return 0;
    wchar_t* end = nullptr;
    // The conversion functions set errno on overflow but never clear it, so an old error would
    // make a good number fail.
    errno = 0;
    const long long v = isSigned ? wcstoll(s.GetString(), &end, 10) : static_cast<long long>(wcstoull(s.GetString(), &end, 10));
    // The end pointer must stand at the end of the text, so "12abc" is refused. The signed parse
    // is 64 bits wide, so 2147483648 is read without error and only then found to exceed an int. A
    // minus sign is tested separately for unsigned input, as wcstoull accepts it and wraps the
    // value.
    if (end == nullptr || *end != 0 || errno != 0 || (isSigned && (v < INT32_MIN || v > INT32_MAX)) ||
        (!isSigned && (s[0] == L'-' || v > static_cast<long long>(UINT32_MAX))))
        return 0;
    if (ok != nullptr)
        *ok = TRUE;
    return static_cast<UINT>(v);
}
void CWnd::CheckDlgButton(int id, UINT check) { SendDlgItemMessage(id, BM_SETCHECK, check, 0); }
UINT CWnd::IsDlgButtonChecked(int id) const { return static_cast<UINT>(SendDlgItemMessage(id, BM_GETCHECK, 0, 0)); }
// Goes through the IDs from first to last inclusive, so the buttons of a group need consecutive
// IDs. If check lies outside the range, the whole group is cleared.
void CWnd::CheckRadioButton(int first, int last, int check)
{
    for (int id = first; id <= last; ++id)
        CheckDlgButton(id, id == check ? BST_CHECKED : BST_UNCHECKED);
}
// Returns the first checked button in the inclusive range. The 0 for none means that 0 cannot
// serve as a button ID here.
int CWnd::GetCheckedRadioButton(int first, int last) const
{
    for (int id = first; id <= last; ++id)
        if (IsDlgButtonChecked(id) == BST_CHECKED)
            return id;
    return 0;
}
void CWnd::SetFont(CFont* font, BOOL redraw)
{
    HFONT h = FontHandle(font);
    SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(h), redraw);
}
CFont* CWnd::GetFont() const
{
    return CFont::FromHandle(reinterpret_cast<HFONT>(SendMessage(WM_GETFONT)));
}
HICON CWnd::SetIcon(HICON icon, BOOL big)
{
    return reinterpret_cast<HICON>(SendMessage(WM_SETICON, big ? ICON_BIG : ICON_SMALL, reinterpret_cast<LPARAM>(icon)));
}
// Reads the window data directly instead of sending WM_GETICON, so a handler for that message is
// not asked.
HICON CWnd::GetIcon(BOOL big) const
{
    WndData* d = Data(m_hWnd);
    return d == nullptr ? nullptr : big ? d->iconBig : d->iconSmall;
}
int CWnd::GetClassName(LPTSTR buf, int n) const { return ::GetClassName(m_hWnd, buf, n); }
CString CWnd::GetClassName() const
{
    wchar_t buf[256];
    ::GetClassName(m_hWnd, buf, 256);
    return CString(buf);
}
void CWnd::SetRedraw(BOOL b) { SendMessage(WM_SETREDRAW, b, 0); }

// ---- geometry ----

void CWnd::GetWindowRect(LPRECT r) const { ::GetWindowRect(m_hWnd, r); }
void CWnd::GetClientRect(LPRECT r) const { ::GetClientRect(m_hWnd, r); }
void CWnd::ClientToScreen(LPPOINT p) const { ::ClientToScreen(m_hWnd, p); }
// Converts the two corners in place. This relies on left and top, then right and bottom, lying
// next to each other in RECT just as x and y do in POINT.
void CWnd::ClientToScreen(LPRECT r) const
{
    ::ClientToScreen(m_hWnd, reinterpret_cast<LPPOINT>(&r->left));
    ::ClientToScreen(m_hWnd, reinterpret_cast<LPPOINT>(&r->right));
}
void CWnd::ScreenToClient(LPPOINT p) const { ::ScreenToClient(m_hWnd, p); }
void CWnd::ScreenToClient(LPRECT r) const
{
    ::ScreenToClient(m_hWnd, reinterpret_cast<LPPOINT>(&r->left));
    ::ScreenToClient(m_hWnd, reinterpret_cast<LPPOINT>(&r->right));
}
// The rectangle is passed as an array of two points. A null target stands for the screen.
void CWnd::MapWindowPoints(CWnd* to, LPRECT r) const
{
    ::MapWindowPoints(m_hWnd, to != nullptr ? to->m_hWnd : nullptr, reinterpret_cast<LPPOINT>(r), 2);
}
void CWnd::MapWindowPoints(CWnd* to, LPPOINT p, UINT n) const
{
    ::MapWindowPoints(m_hWnd, to != nullptr ? to->m_hWnd : nullptr, p, n);
}
void CWnd::MoveWindow(int x, int y, int w, int h, BOOL repaint) { ::MoveWindow(m_hWnd, x, y, w, h, repaint); }
void CWnd::MoveWindow(LPCRECT r, BOOL repaint) { ::MoveWindow(m_hWnd, r->left, r->top, r->right - r->left, r->bottom - r->top, repaint); }
BOOL CWnd::SetWindowPos(const CWnd* after, int x, int y, int cx, int cy, UINT flags)
{
    // The special order values are small numbers dressed up as CWnd pointers and must be
    // recognised before anything is read through them. Null means the top of the order.
    HWND a = after == nullptr ? nullptr
             : after == reinterpret_cast<const CWnd*>(HWND_TOPMOST) || after == reinterpret_cast<const CWnd*>(HWND_NOTOPMOST) ||
                       after == reinterpret_cast<const CWnd*>(HWND_BOTTOM)
                 ? reinterpret_cast<HWND>(const_cast<CWnd*>(after))
                 : after->m_hWnd;
    return ::SetWindowPos(m_hWnd, a, x, y, cx, cy, flags);
}
BOOL CWnd::GetWindowPlacement(WINDOWPLACEMENT* wp) const { return ::GetWindowPlacement(m_hWnd, wp); }
BOOL CWnd::SetWindowPlacement(const WINDOWPLACEMENT* wp) { return ::SetWindowPlacement(m_hWnd, wp); }
// Centres a child in client coordinates and a top-level window in screen coordinates. A hidden or
// minimised owner gives no useful place, so the work area is used instead.
void CWnd::CenterWindow(CWnd* alt)
{
    CRect me;
    GetWindowRect(&me);
    CRect area;
    CWnd* owner = alt != nullptr ? alt : ((GetStyle() & WS_CHILD) != 0 ? GetParent() : GetOwner());
    if (owner != nullptr && (GetStyle() & WS_CHILD) != 0) {
        owner->GetClientRect(&area);
    } else if (owner != nullptr && owner->IsWindowVisible() && !owner->IsIconic()) {
        owner->GetWindowRect(&area);
    } else {
        ::SystemParametersInfo(SPI_GETWORKAREA, 0, &area, 0);
    }
    int x = area.left + (area.Width() - me.Width()) / 2;
    int y = area.top + (area.Height() - me.Height()) / 2;
    if ((GetStyle() & WS_CHILD) == 0) {
        RECT work;
        ::SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
        // Keeps the window inside the work area. With a work area 0 to 1920 wide and an owner from
        // 1800 to 2000, a 400 wide window would be centred at 1700 and is moved back to 1520. The
        // outer max comes last, so a window larger than the area starts at its left and top edge.
        x = std::max<int>(work.left, std::min<int>(x, work.right - me.Width()));
        y = std::max<int>(work.top, std::min<int>(y, work.bottom - me.Height()));
    }
    ::SetWindowPos(m_hWnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}
void CWnd::BringWindowToTop() { ::BringWindowToTop(m_hWnd); }

// ---- painting ----

void CWnd::Invalidate(BOOL erase) { ::InvalidateRect(m_hWnd, nullptr, erase); }
void CWnd::InvalidateRect(LPCRECT r, BOOL erase) { ::InvalidateRect(m_hWnd, r, erase); }
void CWnd::ValidateRect(LPCRECT r) { ::ValidateRect(m_hWnd, r); }
void CWnd::UpdateWindow() { ::UpdateWindow(m_hWnd); }
BOOL CWnd::RedrawWindow(LPCRECT r, void* rgn, UINT flags) { return ::RedrawWindow(m_hWnd, r, rgn, flags); }
BOOL CWnd::GetUpdateRect(LPRECT r, BOOL erase) { return ::GetUpdateRect(m_hWnd, r, erase); }
void CWnd::ScrollWindow(int dx, int dy, LPCRECT r, LPCRECT clip) { ::ScrollWindow(m_hWnd, dx, dy, r, clip); }
BOOL CWnd::SetScrollInfo(int bar, LPSCROLLINFO si, BOOL redraw)
{
    ::SetScrollInfo(m_hWnd, bar, si, redraw);
    return TRUE;
}
BOOL CWnd::GetScrollInfo(int bar, LPSCROLLINFO si, UINT mask)
{
    // Only the mask is filled in. The caller must have set cbSize before the call.
    si->fMask = mask;
    return ::GetScrollInfo(m_hWnd, bar, si);
}
int CWnd::SetScrollPos(int bar, int pos, BOOL redraw) { return ::SetScrollPos(m_hWnd, bar, pos, redraw); }
int CWnd::GetScrollPos(int bar) const { return ::GetScrollPos(m_hWnd, bar); }
void CWnd::SetScrollRange(int bar, int lo, int hi, BOOL redraw) { ::SetScrollRange(m_hWnd, bar, lo, hi, redraw); }
void CWnd::GetScrollRange(int bar, int* lo, int* hi) const { ::GetScrollRange(m_hWnd, bar, lo, hi); }
// The highest position the thumb can reach, which is less than the maximum when there is a page
// size: 0 to 99 with a page of 10 gives 90. Without a page it is the maximum, and a page larger
// than the range gives the minimum.
int CWnd::GetScrollLimit(int bar)
{
    SCROLLINFO si{sizeof(si), SIF_RANGE | SIF_PAGE, 0, 0, 0, 0, 0};
    ::GetScrollInfo(m_hWnd, bar, &si);
    return std::max(si.nMin, si.nMax - std::max(static_cast<int>(si.nPage) - 1, 0));
}
void CWnd::ShowScrollBar(UINT bar, BOOL show) { ::ShowScrollBar(m_hWnd, static_cast<int>(bar), show); }

// ---- focus, capture, timers ----

CWnd* CWnd::SetFocus() { return FromHandle(::SetFocus(m_hWnd)); }
CWnd* CWnd::GetFocus() { return FromHandle(::GetFocus()); }
CWnd* CWnd::SetCapture() { return FromHandle(::SetCapture(m_hWnd)); }
CWnd* CWnd::GetCapture() { return FromHandle(::GetCapture()); }
UINT_PTR CWnd::SetTimer(UINT_PTR id, UINT ms, TIMERPROC fn) { return ::SetTimer(m_hWnd, id, ms, fn); }
BOOL CWnd::KillTimer(UINT_PTR id) { return ::KillTimer(m_hWnd, id); }
void CWnd::DragAcceptFiles(BOOL accept) { ::DragAcceptFiles(m_hWnd, accept); }

// ---- dialog helpers ----

void CWnd::NextDlgCtrl() const
{
    HWND next = ::GetNextDlgTabItem(m_hWnd, ::GetFocus(), FALSE);
    if (next != nullptr)
        ::SetFocus(next);
}
void CWnd::PrevDlgCtrl() const
{
    HWND prev = ::GetNextDlgTabItem(m_hWnd, ::GetFocus(), TRUE);
    if (prev != nullptr)
        ::SetFocus(prev);
}
// Moves the focus and selects the text of controls that ask for it, so that typing replaces the
// old contents. A null control is ignored.
void CWnd::GotoDlgCtrl(CWnd* ctrl)
{
    if (ctrl == nullptr)
        return;
    ::SetFocus(ctrl->m_hWnd);
    // Edits select their text when reached this way.
    if ((ctrl->SendMessage(WM_GETDLGCODE) & DLGC_HASSETSEL) != 0)
        ctrl->SendMessage(EM_SETSEL, 0, -1);
}
BOOL CWnd::IsDialogMessage(LPMSG msg) { return ::IsDialogMessage(m_hWnd, msg); }
int CWnd::MessageBox(LPCTSTR text, LPCTSTR caption, UINT type) { return ::MessageBox(m_hWnd, text, caption, type); }

// Moves data from controls to members if save is TRUE, and the other way if not. FALSE means that
// a field was refused; values exchanged before that field are not rolled back here.
BOOL CWnd::UpdateData(BOOL save)
{
    CDataExchange dx(this, save);
    try {
        DoDataExchange(&dx);
    } catch (CUserException* e) {
        // Validation has told the user and put the focus on the field.
        e->Delete();
        return FALSE;
    }
    return TRUE;
}

namespace {
// Lets EndModalLoop find the event loop of a window. The loops live on the stack of RunModalLoop,
// so each entry must be erased before that function returns.
std::map<const CWnd*, QEventLoop*>& ModalLoops()
{
    static auto* m = new std::map<const CWnd*, QEventLoop*>();
    return *m;
}
}  // namespace

namespace {

// Re-arms the idle message after the user did something, so that a modal
// loop sends WM_KICKIDLE once each time it runs out of work, not in a spin.
class IdleArm : public QObject {
public:
    // Starts as true, so the first time the loop runs out of work a kick is sent even without any
    // input.
    bool armed = true;
    bool eventFilter(QObject*, QEvent* e) override
    {
        switch (e->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::FocusIn:
            armed = true;
            break;
        default:
            break;
        }
        // The filter only watches: returning true would swallow the event before its receiver saw
        // it.
        return false;
    }
};

}  // namespace

// Runs a nested event loop until EndModalLoop is called or the window is gone, and returns the
// result stored by EndModalLoop. It blocks its caller while events are still delivered.
int CWnd::RunModalLoop(DWORD flags)
{
    m_bInModal = TRUE;
    QEventLoop loop;
    ModalLoops()[this] = &loop;
    // Update handlers of menus and controls in modal dialogs run on WM_KICKIDLE.
    IdleArm arm;
    QMetaObject::Connection idle;
    if ((flags & MLF_NOKICKIDLE) == 0) {
        QCoreApplication::instance()->installEventFilter(&arm);
        // The handle is captured instead of the object, because the delayed call can check with
        // IsWindow that the window still exists.
        HWND self = m_hWnd;
        idle = QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, &loop,
                                [&arm, self, &loop] {
                                    if (!arm.armed)
                                        return;
                                    // Disarmed before the timer is started. The timer wakes the
                                    // loop, which then prepares to block again, and would
                                    // otherwise schedule one kick after another for ever.
                                    arm.armed = false;
                                    // Sent from the loop, never from inside the dispatcher.
                                    QTimer::singleShot(0, &loop, [self] {
                                        if (::IsWindow(self))
                                            ::SendMessage(self, WM_KICKIDLE, MSGF_DIALOGBOX, 0);
                                    });
                                });
    }
    // Leaving exec alone does not end the modal state: while the flag is set and the window lives,
    // the loop is entered again.
    while (m_bInModal && ::IsWindow(m_hWnd)) {
        if (!::IsWindowVisible(m_hWnd))
            ShowWindow(SW_SHOWNORMAL);
        loop.exec();
    }
    // The connected function refers to arm and loop on this stack frame, so it is cut off before
    // they are destroyed. With MLF_NOKICKIDLE there is no connection, and removing a filter that
    // was never installed does nothing.
    if (idle)
        QObject::disconnect(idle);
    QCoreApplication::instance()->removeEventFilter(&arm);
    ModalLoops().erase(this);
    m_bInModal = FALSE;
    return m_nModalResult;
}

// Stores the result and lets RunModalLoop return once control is back there. The window is neither
// hidden nor destroyed here.
void CWnd::EndModalLoop(int result)
{
    m_nModalResult = result;
    if (m_bInModal) {
        // The flag has to fall before the loop is told to exit, since RunModalLoop tests it to
        // decide whether to start exec again.
        m_bInModal = FALSE;
        auto it = ModalLoops().find(this);
        if (it != ModalLoops().end())
            it->second->exit(0);
    }
}

BOOL CWnd::ContinueModal() { return m_bInModal; }
