#pragma once
// CMiniDockFrameWnd: the small tool window a floating bar lives in. Its
// client area is a floating dock bar (AFX_IDW_DOCKBAR_FLOAT); closing it
// hides the bar instead of destroying anything.

#include "platform/afx/DockBar.h"
#include "platform/afx/FrameWnd.h"

class CMiniDockFrameWnd : public CFrameWnd {
    DECLARE_DYNAMIC(CMiniDockFrameWnd)
public:
    CMiniDockFrameWnd();
    ~CMiniDockFrameWnd() override;

    BOOL Create(CWnd* pParent, DWORD dwBarStyle);
    // Fits the window around the dock bar's bars.
    void RecalcLayout(BOOL bNotify = TRUE) override;

    CDockBar m_wndDockBar;

protected:
    BOOL RoutesToApplication() const override { return FALSE; }
    afx_msg void OnClose();
    DECLARE_MESSAGE_MAP()
};
