#pragma once
// CSubclassWnd: a hook on a window. Once attached (HookWindow) it sees
// every message of that window before the window's own procedure; what its
// WindowProc does not consume it passes on with Default(). Several hooks
// may sit on one window; the newest sees a message first.

#include "platform/core/Object.h"
#include "platform/win/WinStructs.h"

class CWnd;

class CSubclassWnd : public CObject {
    DECLARE_DYNAMIC(CSubclassWnd)
public:
    CSubclassWnd();
    ~CSubclassWnd() override;
    CSubclassWnd(const CSubclassWnd&) = delete;
    CSubclassWnd& operator=(const CSubclassWnd&) = delete;

    // A null handle unhooks. FALSE for a window that does not exist.
    virtual BOOL HookWindow(HWND hWnd);
    BOOL HookWindow(CWnd* pWnd);
    BOOL Unhook() { return HookWindow(static_cast<HWND>(nullptr)); }
    BOOL IsHooked() const { return m_hWnd != nullptr; }

    HWND m_hWnd = nullptr;

    // Runs a message through this hook (the window's procedure calls it).
    LRESULT Dispatch(UINT msg, WPARAM wp, LPARAM lp);

protected:
    virtual LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp);
    // Passes the message being handled on to the next hook or the window.
    LRESULT Default();

private:
    struct Current {
        UINT msg;
        WPARAM wp;
        LPARAM lp;
    };
    const Current* m_pCurrent = nullptr;
};
