// Full-screen mode: the frame becomes a borderless top-most window over its
// monitor with the docked bars hidden and the drawing maximised; the
// release bar floats in the corner to leave it again.

#include "app/FullScreen.h"
#include "app/DisplayCommands.h"
#include "app/LentraxApp.h"
#include "app/MainFrame.h"
#include "app/MainFrameBars.h"
#include "app/ShortcutTable.h"
#include "common/ShortcutText.h"
#include "platform/afx/MDIChildWnd.h"
#include "platform/afx/View.h"
#include "platform/win/Menu.h"
#include "platform/win/WinApi.h"

#include <vector>

namespace {

constexpr UINT ID_FULL_SCREEN = 33478;
constexpr UINT ID_VIEW_FIT_WHOLE_PAGE = 33277;
constexpr UINT kFullScreenToastText = 25664;
constexpr int kFullScreenToastTime = 3000;
constexpr int kReleaseBarInset = 5;

// The bars hidden on entering, when docked and shown.
std::vector<CControlBar*> FullScreenHiddenBars(CMainFrame& frame)
{
    // The list borrows its pointers. Without the bars object it holds the status bar alone.
    std::vector<CControlBar*> bars;
    if (CMainFrameBars* b = frame.Bars()) {
        bars = {&b->m_wndCommandBar, &b->m_wndMainBar,     &b->m_wndPriorityBar, &b->m_wndUserBar,
                &b->m_wndCountupBar, &b->m_wndSymbolBar,   &b->m_wndProjectBar,  &b->m_wndLayerBar,
                &b->m_wndFormatCommandBar};
    }
    bars.push_back(&frame.StatusBar());
    if (CMainFrameBars* b = frame.Bars()) {
        for (CControlBar* bar : {static_cast<CControlBar*>(&b->m_wndPageBar), static_cast<CControlBar*>(&b->m_wndFontBar),
                                 static_cast<CControlBar*>(&b->m_wndCircuitBar), static_cast<CControlBar*>(&b->m_wndStyleBar),
                                 static_cast<CControlBar*>(&b->m_wndIntersectionBar)})
            bars.push_back(bar);
    }
    return bars;
}

// The bars shown again on leaving; the others wait for the Toolbar menu.
std::vector<CControlBar*> FullScreenRestoredBars(CMainFrame& frame)
{
    // What was shown on entering is not recorded: these bars come back even if they were hidden
    // before, and the status bar alone when there is no bars object.
    std::vector<CControlBar*> bars;
    CMainFrameBars* b = frame.Bars();
    if (b != nullptr)
        bars.push_back(&b->m_wndProjectBar);
    bars.push_back(&frame.StatusBar());
    if (b != nullptr) {
        bars.push_back(&b->m_wndPageBar);
        bars.push_back(&b->m_wndPriorityBar);
        bars.push_back(&b->m_wndMainBar);
    }
    return bars;
}

}  // namespace

KvFullScreenState& TheFullScreenState()
{
    // One object for the whole run, so what entering stores is still there when the next toggle
    // leaves.
    static KvFullScreenState state;
    return state;
}

// Returns 1 after entering and 0 after leaving; m_bFullScreen decides which half runs. Entering
// saves the rectangle, menu and child placement before changing them, and leaving puts them back
// from the shared state.
int CMainFrame::ToggleFullScreen()
{
    KvFullScreenState& state = TheFullScreenState();
    CMDIChildWnd* child = MDIGetActive();
    CToolBar* release = m_pBars != nullptr ? &m_pBars->m_wndReleaseBar : nullptr;
    if (!m_bFullScreen) {
        // Read before the style and size change, or leaving would restore the monitor's rectangle.
        GetWindowRect(&state.frameRect);
        // Visible stays set, or the frame would drop out of sight where no
        // monitor answers.
        const LONG_PTR visible = ::GetWindowLongPtr(m_hWnd, GWL_STYLE) & WS_VISIBLE;
        ::SetWindowLongPtr(m_hWnd, GWL_STYLE, WS_POPUP | visible);
        ::SetWindowLongPtr(m_hWnd, GWL_EXSTYLE, WS_EX_TOPMOST);
        // Used as it stands if no monitor answers. Otherwise the inset is added to the monitor's
        // corner: one starting at (1920, 0) puts the bar at (1925, 5).
        CPoint releaseAt(kReleaseBarInset, kReleaseBarInset);
        MONITORINFO info{};
        info.cbSize = sizeof(info);
        if (::GetMonitorInfo(::MonitorFromWindow(m_hWnd, MONITOR_DEFAULTTONEAREST), &info)) {
            const RECT& m = info.rcMonitor;
            ::SetWindowPos(m_hWnd, HWND_TOPMOST, m.left, m.top, m.right - m.left, m.bottom - m.top,
                           SWP_SHOWWINDOW | SWP_FRAMECHANGED);
            releaseAt = CPoint(m.left + kReleaseBarInset, m.top + kReleaseBarInset);
        }
        // A floating bar takes no room from the docked layout and is left as it is.
        for (CControlBar* bar : FullScreenHiddenBars(*this))
            if (bar->GetSafeHwnd() != nullptr && bar->IsWindowVisible() && !bar->IsFloating())
                ShowControlBar(bar, FALSE, FALSE);
        if (HMENU menu = ::GetMenu(m_hWnd)) {
            // Taking a menu off a window does not destroy it, so the handle can be put back later.
            state.menu = menu;
            ::SetMenu(m_hWnd, nullptr);
        }
        if (release != nullptr && release->GetSafeHwnd() != nullptr) {
            // Floated first, so that its parent is the small frame whose Close is greyed below;
            // the test against this keeps the main frame's own Close usable.
            FloatControlBar(release, releaseAt, CBRS_ALIGN_TOP);
            ShowControlBar(release, TRUE, FALSE);
            // The bar stays until the mode ends: its frame cannot be closed.
            if (CWnd* mini = release->GetParentFrame(); mini != nullptr && mini != this)
                if (HMENU system = ::GetSystemMenu(mini->m_hWnd, FALSE))
                    ::EnableMenuItem(system, SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);
        }
        auto* app = CLentraxApp::Get();
        // The toast is built from the key assigned to this command, so with no shortcut there is
        // none.
        if (CShortcut* key = app != nullptr ? app->FindShortcut(ID_FULL_SCREEN) : nullptr) {
            CString format;
            format.LoadString(kFullScreenToastText);
            ShowToast(this, KvFullScreenToastText(format, key->m_bModifiers, KeyCodeText(key->m_wKey)),
                      kFullScreenToastTime);
        }
        // Cleared first, so a placement from an earlier run is not applied when no drawing is
        // active now.
        state.haveChildPlacement = FALSE;
        if (child != nullptr) {
            state.childPlacement.length = sizeof(WINDOWPLACEMENT);
            state.haveChildPlacement = child->GetWindowPlacement(&state.childPlacement);
            // Comes after the placement is saved and before the page is fitted, which needs the
            // final window size.
            MDIMaximize(child);
            if (CView* view = child->GetActiveView())
                view->SendMessage(WM_COMMAND, ID_VIEW_FIT_WHOLE_PAGE);
        }
        m_bFullScreen = TRUE;
        RecalcLayout(TRUE);
        return 1;
    }

    ::SetWindowLongPtr(m_hWnd, GWL_STYLE, WS_OVERLAPPEDWINDOW);
    ::SetWindowLongPtr(m_hWnd, GWL_EXSTYLE, 0);
    // SetWindowPos takes a size, not a far corner: a rectangle from (100, 50) to (1100, 850) gives
    // 1000 by 800.
    const CRect& r = state.frameRect;
    ::SetWindowPos(m_hWnd, HWND_NOTOPMOST, r.left, r.top, r.Width(), r.Height(), SWP_SHOWWINDOW | SWP_FRAMECHANGED);
    for (CControlBar* bar : FullScreenRestoredBars(*this))
        if (bar->GetSafeHwnd() != nullptr && !bar->IsWindowVisible())
            ShowControlBar(bar, TRUE, FALSE);
    if (state.menu != nullptr) {
        ::SetMenu(m_hWnd, state.menu);
        // Forgotten once it is back on, so a later entry that finds no menu leaves nothing to
        // restore.
        state.menu = nullptr;
    }
    if (child != nullptr && state.haveChildPlacement)
        child->SetWindowPlacement(&state.childPlacement);
    if (release != nullptr && release->GetSafeHwnd() != nullptr)
        ShowControlBar(release, FALSE, FALSE);
    // Changed before the layout runs, as on entering, so code called by the layout sees the new
    // mode.
    m_bFullScreen = FALSE;
    RecalcLayout(TRUE);
    return 0;
}
