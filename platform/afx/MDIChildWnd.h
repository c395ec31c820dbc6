#pragma once
// CMDIChildWnd: a frame inside the main frame's MDI client, with its own
// caption and border. It is activated, maximised, restored, cascaded and
// tiled through the MDI client; its commands reach its view and document,
// then the child frame, then the main frame and the application.

#include "platform/afx/FrameWnd.h"

class CMDIFrameWnd;

class CMDIChildWnd : public CFrameWnd {
    DECLARE_DYNCREATE(CMDIChildWnd)
public:
    CMDIChildWnd();
    ~CMDIChildWnd() override;

    // pParentWnd: the MDI frame (null: the application's main window).
    BOOL Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName,
                DWORD dwStyle = WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, const RECT& rect = rectDefault,
                CMDIFrameWnd* pParentWnd = nullptr, CCreateContext* pContext = nullptr);
    BOOL LoadFrame(UINT nIDResource, DWORD dwDefaultStyle = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                   CWnd* pParentWnd = nullptr, CCreateContext* pContext = nullptr) override;

    CMDIFrameWnd* GetMDIFrame() const;
    void MDIDestroy();
    void MDIActivate();
    void MDIMaximize();
    void MDIRestore();

    // Puts this frame's menu (hMenuAlt, else the template's shared one) on
    // the main frame when it becomes active, and the main frame's own menu
    // back when the last child frame goes.
    virtual void OnUpdateFrameMenu(BOOL bActive, CWnd* pActiveWnd, HMENU hMenuAlt);
    using CFrameWnd::OnUpdateFrameMenu;

    // The menu of the document template that made this frame (not owned).
    HMENU m_hMenuShared = nullptr;
    // The template's shortcut keys (not owned); the frame's own table when
    // the template has none.
    HACCEL m_hAccelShared = nullptr;
    HACCEL GetDefaultAccelerator() override;

    void ActivateFrame(int nCmdShow = -1) override;
    void OnUpdateFrameTitle(BOOL bAddToTitle) override;
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    // A press on the frame itself (its caption or border) activates it.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    BOOL RoutesToApplication() const override { return FALSE; }

    afx_msg void OnMDIActivate(BOOL bActivate, CWnd* pActivateWnd, CWnd* pDeactivateWnd);
    afx_msg int OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message);
    afx_msg void OnChildActivate();
    afx_msg void OnDestroy();

    DECLARE_MESSAGE_MAP()
};
