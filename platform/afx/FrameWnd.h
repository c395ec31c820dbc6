#pragma once
// CFrameWnd: a window that holds views (and later bars) and routes commands:
// the active view (and through it its document) first, then the frame
// itself, then - for a frame that is not an MDI child - the application.

#include "platform/afx/AfxRes.h"
#include "platform/core/PtrList.h"
#include "platform/core/Rect.h"
#include "platform/win/Wnd.h"

struct CCreateContext;
class CControlBar;
class CDockBar;
class CDocument;
class CMenu;
class CCmdUI;
class CView;

class CFrameWnd : public CWnd {
    DECLARE_DYNCREATE(CFrameWnd)
public:
    static const CRect rectDefault;

    CFrameWnd();
    ~CFrameWnd() override;

    BOOL Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle = WS_OVERLAPPEDWINDOW,
                const RECT& rect = rectDefault, CWnd* pParentWnd = nullptr, LPCTSTR lpszMenuName = nullptr,
                DWORD dwExStyle = 0, CCreateContext* pContext = nullptr);
    // The title is the first part of string nIDResource; the menu bar is the
    // MENU of the same number, when there is one; the context makes the view.
    virtual BOOL LoadFrame(UINT nIDResource, DWORD dwDefaultStyle = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                           CWnd* pParentWnd = nullptr, CCreateContext* pContext = nullptr);

    // ---- views and documents ----
    CView* GetActiveView() const { return m_pViewActive; }
    virtual void SetActiveView(CView* pViewNew, BOOL bNotify = TRUE);
    virtual CDocument* GetActiveDocument();
    // The frame whose view commands go to: this, or an MDI frame's active child.
    virtual CFrameWnd* GetActiveFrame() { return this; }
    CWnd* CreateView(CCreateContext* pContext, UINT nID = AFX_IDW_PANE_FIRST);
    virtual BOOL OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext);
    void InitialUpdateFrame(CDocument* pDoc, BOOL bMakeVisible);
    virtual void ActivateFrame(int nCmdShow = -1);
    virtual BOOL IsFrameWnd() const { return TRUE; }

    // ---- menu bar ----
    // Shows hMenuAlt, or the frame's own menu when it is null.
    virtual void OnUpdateFrameMenu(HMENU hMenuAlt);

    // ---- title ----
    virtual void OnUpdateFrameTitle(BOOL bAddToTitle);
    void UpdateFrameTitleForDocument(LPCTSTR lpszDocName);
    void SetTitle(LPCTSTR lpszTitle) { m_strTitle = lpszTitle != nullptr ? lpszTitle : L""; }
    CString GetTitle() const { return m_strTitle; }

    // ---- layout, status text ----
    virtual void RecalcLayout(BOOL bNotify = TRUE);
    // The prompt of a command: the part of its string before the line feed.
    virtual void GetMessageString(UINT nID, CString& rMessage) const;
    void SetMessageText(LPCTSTR lpszText);
    void SetMessageText(UINT nID);
    // The status window (AFX_IDW_STATUS_BAR), when there is one.
    virtual CWnd* GetMessageBar();
    // The last text shown through WM_SETMESSAGESTRING.
    const CString& GetLastMessageText() const { return m_strLastMessage; }

    // ---- control bars and docking (FrameDock.cpp) ----
    // Makes the dock bars of the sides dwDockStyle names (CBRS_ALIGN_...).
    void EnableDocking(DWORD dwDockStyle);
    // nDockBarID 0: the first side both the frame and the bar allow.
    void DockControlBar(CControlBar* pBar, UINT nDockBarID = 0, LPCRECT lpRect = nullptr);
    void DockControlBar(CControlBar* pBar, CDockBar* pDockBar, LPCRECT lpRect = nullptr);
    // Floats the bar in a small frame whose top-left corner is point (screen).
    void FloatControlBar(CControlBar* pBar, CPoint point, DWORD dwStyle = 0x2000L /* CBRS_ALIGN_TOP */);
    void ShowControlBar(CControlBar* pBar, BOOL bShow, BOOL bDelay);
    CControlBar* GetControlBar(UINT nID);
    CDockBar* GetDockBar(UINT nDockBarID) const;
    // The layout of the bars in the profile: "<name>-Summary" and
    // "<name>-Bar<n>" sections.
    void SaveBarState(LPCTSTR lpszProfileName) const;
    void LoadBarState(LPCTSTR lpszProfileName);
    void AddControlBar(CControlBar* pBar);
    void RemoveControlBar(CControlBar* pBar);
    CPtrList m_listControlBars;
    DWORD m_dwDockStyle = 0;

    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    // Shortcut keys of the frame's table become commands of the top-level frame.
    BOOL PreTranslateMessage(MSG* pMsg) override;

    // ---- shortcut keys ----
    // The ACCELERATORS table of the resource (LoadFrame loads the frame's own).
    BOOL LoadAccelTable(LPCTSTR lpszResourceName);
    virtual HACCEL GetDefaultAccelerator() { return m_hAccelTable; }
    // Runs the command a key message stands for in the table, unless the
    // command's update handler disables it; TRUE when the key was a shortcut.
    BOOL TranslateShortcut(HACCEL hAccel, const MSG* pMsg);
    HACCEL m_hAccelTable = nullptr;
    void PostNcDestroy() override;

    CString m_strTitle;
    int m_nWindow = 0;  // ":n" of the title when a document has several frames
    UINT m_nIDHelp = 0;
    BOOL m_bAutoMenuEnable = TRUE;
    // The frame's own menu (loaded by Create or LoadFrame); the frame destroys it.
    HMENU m_hMenuDefault = nullptr;

protected:
    CView* m_pViewActive = nullptr;
    UINT m_nIDLastMessage = 0;
    // The prompt the status bar should show; idle brings it back (the idle text at first).
    UINT m_nIDTracking = AFX_IDS_IDLEMESSAGE;
    CString m_strLastMessage;
    // Application-wide routing stops at MDI children (their main frame asks it).
    virtual BOOL RoutesToApplication() const { return TRUE; }
    // Places the bars that sit directly on the frame and its dock bars,
    // taking their room from rc.
    void LayoutControlBars(CRect& rc);
    // Floating bars live in windows of their own; idle updates reach them here.
    void UpdateFloatingBars(WPARAM bDisableIfNoHndler);

    afx_msg int OnCreate(LPCREATESTRUCT lpcs);
    afx_msg void OnClose();
    afx_msg void OnDestroy();
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);
    afx_msg void OnSetFocus(CWnd* pOldWnd);
    afx_msg void OnInitMenuPopup(CMenu* pPopupMenu, UINT nIndex, BOOL bSysMenu);
    afx_msg LRESULT OnSetMessageString(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);
    // WM_MENUSELECT: the prompt of the highlighted item, the idle text when the menu closes.
    afx_msg LRESULT OnMenuSelect(WPARAM wParam, LPARAM lParam);
    // ID_VIEW_TOOLBAR, ID_VIEW_STATUS_BAR: show or hide the bar of that number.
    afx_msg BOOL OnBarCheck(UINT nID);
    afx_msg void OnUpdateControlBarMenu(CCmdUI* pCmdUI);

    DECLARE_MESSAGE_MAP()
};
