/*
 * Lets a test create a window, look up its object and ask for the application from inside a shared
 * library, to compare with what the executable gets.
 */
#include "platform/afx/tests/lib/AfxTestLib.h"

#include "platform/afx/WinApp.h"
#include "platform/win/WinApi.h"

// A window class and a run-time class that live only in this library.
class CLibPanel : public CWnd {
    DECLARE_DYNCREATE(CLibPanel)
public:
    CLibPanel() = default;
    // Nobody keeps the pointer from new, so the panel frees itself once its window is gone.
    void PostNcDestroy() override { delete this; }
};

IMPLEMENT_DYNCREATE(CLibPanel, CWnd)

CWinApp* KvTestLibApp() { return AfxGetApp(); }

HWND KvTestLibCreateWindow(HWND parent, UINT id)
{
    auto* panel = new CLibPanel();
    if (!panel->Create(nullptr, L"lib panel", WS_CHILD | WS_VISIBLE, CRect(0, 0, 50, 20), CWnd::FromHandle(parent), id)) {
        return nullptr;
    }
    return panel->GetSafeHwnd();
}

CWnd* KvTestLibWindowObject(HWND h) { return CWnd::FromHandlePermanent(h); }
