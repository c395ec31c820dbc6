#pragma once
// CMDIFrameWnd: the main frame of a multiple-document program. Its client
// area holds the MDI client window, whose children are the child frames
// (CMDIChildWnd) in z-order, the active one first. Commands go to the active
// child frame (its view, its document, the child frame) first, then to this
// frame, then to the application.

#include "platform/afx/FrameWnd.h"

#include <vector>

class CMDIChildWnd;
class CMenu;

class CMDIFrameWnd : public CFrameWnd {
    DECLARE_DYNCREATE(CMDIFrameWnd)
public:
    CMDIFrameWnd();
    ~CMDIFrameWnd() override;

    HWND m_hWndMDIClient = nullptr;

    BOOL OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext) override;
    virtual BOOL CreateClient(LPCREATESTRUCT lpCreateStruct, CMenu* pWindowMenu);

    // ---- the child frames ----
    CMDIChildWnd* MDIGetActive(BOOL* pbMaximized = nullptr) const;
    void MDIActivate(CWnd* pWndActivate);
    void MDIMaximize(CWnd* pWnd);
    void MDIRestore(CWnd* pWnd);
    void MDINext();
    void MDIPrev();
    void MDICascade();
    void MDICascade(int nType);
    // MDITILE_HORIZONTAL stacks the frames top to bottom, MDITILE_VERTICAL
    // puts them side by side.
    void MDITile();
    void MDITile(int nType);
    void MDIIconArrange();
    // Puts hMenuFrame on the frame's menu bar (null keeps the current one);
    // the previous menu. The window list of a Window menu is not kept.
    HMENU MDISetMenu(HMENU hMenuFrame, HMENU hMenuWindow);
    // The active child frame chooses the menu; with none, hMenuAlt or the
    // frame's own.
    void OnUpdateFrameMenu(HMENU hMenuAlt) override;

    CFrameWnd* GetActiveFrame() override;
    CDocument* GetActiveDocument() override;
    void OnUpdateFrameTitle(BOOL bAddToTitle) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    // The active child frame's keys stand in for the frame's own, as its
    // menu does; the frame's own table while no child is open.
    HACCEL GetDefaultAccelerator() override;
    void RecalcLayout(BOOL bNotify = TRUE) override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    // The window list: AFX_IDM_FIRST_MDICHILD + n activates the n-th entry.
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    // A child frame was made: it goes to the end of the window list.
    void NoteNewChildFrame(HWND hWnd) { m_windowList.push_back(hWnd); }

protected:
    // A popup holding the Window commands gets the list of child frames at
    // its end ("&1 title" ..., the active one checked), numbered in the
    // order the frames were made, so numbers stay put as frames are
    // activated.
    afx_msg void OnInitMenuPopup(CMenu* pPopupMenu, UINT nIndex, BOOL bSysMenu);
    afx_msg void OnWindowNew();
    afx_msg BOOL OnMDIWindowCmd(UINT nID);
    afx_msg void OnUpdateMDIWindowCmd(CCmdUI* pCmdUI);

    DECLARE_MESSAGE_MAP()

private:
    // The child frames in the window list's order.
    std::vector<HWND> WindowListOrder();
    std::vector<HWND> m_windowList;
};
