/*
 * Lets several objects intercept the messages of one window. The first hook on a window saves its
 * procedure in a chain and installs HookProc; later hooks only join the chain, in front. A message
 * reaches the newest hook through Dispatch, and each Default() hands it to the next older one,
 * until the saved procedure gets it. Removing the last hook, or WM_NCDESTROY, ends the chain.
 */
#include "platform/win/SubclassWnd.h"

#include <algorithm>
#include <map>
#include <vector>

#include "platform/win/WinApi.h"
#include "platform/win/Wnd.h"

IMPLEMENT_DYNAMIC(CSubclassWnd, CObject)

namespace {
struct Chain {
    WNDPROC original = nullptr;
    std::vector<CSubclassWnd*> hooks;  // newest first
};

std::map<HWND, Chain>& Chains()
{
    static auto* chains = new std::map<HWND, Chain>;  // lives until exit, for late unhooks
    return *chains;
}

LRESULT HookProc(HWND h, UINT msg, WPARAM wp, LPARAM lp);

// The next receiver after hook (null: the first hook).
LRESULT PassOn(HWND h, const CSubclassWnd* after, UINT msg, WPARAM wp, LPARAM lp)
{
    auto it = Chains().find(h);
    if (it == Chains().end())
        return ::DefWindowProc(h, msg, wp, lp);
    // A copy: a hook may unhook itself while it handles the message.
    const std::vector<CSubclassWnd*> hooks = it->second.hooks;
    const WNDPROC original = it->second.original;
    auto pos = hooks.begin();
    if (after != nullptr) {
        // A hook no longer in the chain leaves pos at the end, so its message goes straight to the
        // original procedure.
        pos = std::find(hooks.begin(), hooks.end(), after);
        if (pos != hooks.end())
            ++pos;
    }
    if (pos != hooks.end())
        return (*pos)->Dispatch(msg, wp, lp);
    return ::CallWindowProc(original, h, msg, wp, lp);
}

void Remove(HWND h, CSubclassWnd* hook)
{
    auto it = Chains().find(h);
    if (it == Chains().end())
        return;
    auto& hooks = it->second.hooks;
    hooks.erase(std::remove(hooks.begin(), hooks.end(), hook), hooks.end());
    if (hooks.empty()) {
        // Put the window's own procedure back unless someone replaced ours.
        if (reinterpret_cast<WNDPROC>(::GetWindowLongPtr(h, GWL_WNDPROC)) == HookProc)
            ::SetWindowLongPtr(h, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(it->second.original));
        Chains().erase(it);
    }
}

LRESULT HookProc(HWND h, UINT msg, WPARAM wp, LPARAM lp)
{
    const LRESULT r = PassOn(h, nullptr, msg, wp, lp);
    // Checked after the message has passed down the chain, so hooks still have their handle while
    // they handle WM_NCDESTROY.
    if (msg == WM_NCDESTROY) {
        // The window is gone: every hook lets go of it.
        auto it = Chains().find(h);
        if (it != Chains().end()) {
            const std::vector<CSubclassWnd*> hooks = it->second.hooks;
            Chains().erase(it);
            for (CSubclassWnd* hook : hooks)
                hook->m_hWnd = nullptr;
        }
    }
    return r;
}
}  // namespace

CSubclassWnd::CSubclassWnd() = default;

CSubclassWnd::~CSubclassWnd() { Unhook(); }

BOOL CSubclassWnd::HookWindow(CWnd* wnd) { return HookWindow(wnd != nullptr ? wnd->GetSafeHwnd() : nullptr); }

BOOL CSubclassWnd::HookWindow(HWND h)
{
    if (h == nullptr) {
        if (m_hWnd != nullptr)
            Remove(m_hWnd, this);
        m_hWnd = nullptr;
        return TRUE;
    }
    // A dead handle is refused before the old hook is removed, so a failed call leaves the present
    // hook working.
    if (!::IsWindow(h))
        return FALSE;
    if (m_hWnd != nullptr)
        Remove(m_hWnd, this);
    auto it = Chains().find(h);
    if (it == Chains().end()) {
        Chain c;
        // The procedure has to be read before HookProc replaces it, or the chain would end in
        // itself.
        c.original = reinterpret_cast<WNDPROC>(::GetWindowLongPtr(h, GWL_WNDPROC));
        it = Chains().emplace(h, c).first;
        ::SetWindowLongPtr(h, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(HookProc));
    }
    it->second.hooks.insert(it->second.hooks.begin(), this);
    m_hWnd = h;
    return TRUE;
}

LRESULT CSubclassWnd::Dispatch(UINT msg, WPARAM wp, LPARAM lp)
{
    const Current cur{msg, wp, lp};
    // Messages nest: a handler may cause another one to this object. Putting the outer one back
    // lets a later Default() in the outer handler pass on its own message.
    const Current* saved = m_pCurrent;
    m_pCurrent = &cur;
    const LRESULT r = WindowProc(msg, wp, lp);
    m_pCurrent = saved;
    return r;
}

LRESULT CSubclassWnd::WindowProc(UINT, WPARAM, LPARAM) { return Default(); }

LRESULT CSubclassWnd::Default()
{
    if (m_pCurrent == nullptr || m_hWnd == nullptr)
        return 0;
    return PassOn(m_hWnd, this, m_pCurrent->msg, m_pCurrent->wp, m_pCurrent->lp);
}
