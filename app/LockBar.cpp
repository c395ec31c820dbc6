/*
 * Hooks a tool bar's window so that a locked bar cannot be dragged: SetLock adjusts the gripper
 * and the layout, while WindowProc filters the mouse. Attach has to succeed first, since without a
 * bar SetLock merely stores the flag.
 */
#include "app/LockBar.h"

#include "platform/afx/DockBar.h"
#include "platform/afx/FrameWnd.h"
#include "platform/afx/ToolBar.h"
#include "platform/win/WinApi.h"

CLockBar::CLockBar() = default;

CLockBar::~CLockBar()
{
    if (IsHooked() && ::IsWindow(m_hWnd))
        Unhook();
}

BOOL CLockBar::Attach(CToolBar* bar)
{
    if (bar == nullptr || !HookWindow(bar->GetSafeHwnd()))
        return FALSE;
    m_pBar = bar;
    return TRUE;
}

void CLockBar::SetLock(BOOL lock)
{
    m_bLock = lock ? TRUE : FALSE;
    if (m_pBar == nullptr || m_pBar->GetSafeHwnd() == nullptr)
        return;
    CFrameWnd* frame = m_pBar->GetDockingFrame();
    DWORD style = m_pBar->GetBarStyle();
    if (m_bLock) {
        // Docked again where it lies, so a half-dragged bar settles.
        if (frame != nullptr && m_pBar->m_pDockBar != nullptr && !m_pBar->IsFloating())
            frame->DockControlBar(m_pBar, m_pBar->m_pDockBar);
        style &= ~static_cast<DWORD>(CBRS_GRIPPER);
    } else {
        style |= CBRS_GRIPPER;
    }
    m_pBar->SetBarStyle(style);
    if (frame != nullptr)
        frame->RecalcLayout();
}

LRESULT CLockBar::WindowProc(UINT msg, WPARAM wp, LPARAM lp)
{
    if (m_bLock && m_pBar != nullptr && (msg == WM_LBUTTONDOWN || msg == WM_LBUTTONDBLCLK)) {
        // The casts keep the sign, so a coordinate word of 0xFFFF is read as -1 and not as 65535.
        POINT pt{static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))};
        // A negative result means a separator or no button at all.
        if (m_pBar->GetToolBarCtrl().HitTest(&pt) < 0)
            return 0;
    }
    return Default();
}
