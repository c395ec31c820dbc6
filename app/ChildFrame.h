#pragma once
// CChildFrame: the MDI window that holds a drawing's view, split
// dynamically into at most two rows and two columns. Closing it asks about
// the page's changes first; closing the last view of a page of a
// newest-format drawing also closes the documents opened from that page.

#include "controls/CustomSplitterWnd.h"
#include "platform/afx/MDIChildWnd.h"

class CChildFrame : public CMDIChildWnd {
    DECLARE_DYNCREATE(CChildFrame)
public:
    CChildFrame();
    ~CChildFrame() override;

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    BOOL OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext) override;
    // Captions are written by the view and the document.
    void OnUpdateFrameTitle(BOOL bAddToTitle) override;

    // Asks about the active view's page; FALSE when the user kept the
    // window, else the window closes and TRUE.
    BOOL CloseAfterSaveQuestion();

    // Its bars cannot be dragged: the panes keep the sizes given them.
    CCustomSplitterWnd m_wndSplitter;
    // Stays above the other drawing windows when they are activated.
    int m_bAlwaysFront = 0;

protected:
    afx_msg void OnClose();
    afx_msg void OnClosePage();
    afx_msg void OnChildActivate();
    afx_msg void OnGetMinMaxInfo(MINMAXINFO* lpMMI);
    afx_msg BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
    DECLARE_MESSAGE_MAP()

private:
    // The save question of the active view's page; FALSE keeps the window.
    BOOL AskAboutPage();
};
