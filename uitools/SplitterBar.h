#pragma once
// CSplitterBar: a vertical bar between a left and a right child window of one
// parent; dragging it moves the boundary between the two panes. The parent
// hears message 2024 after each drop.

#include "platform/win/MsgMap.h"
#include "platform/win/Wnd.h"

class CSplitterBar : public CWnd {
    DECLARE_DYNAMIC(CSplitterBar)
public:
    // Sent to the parent after a drop (both parameters 0).
    static constexpr UINT kDropped = WM_USER + 1000;
    enum DRAGFLAG { DRAG_START = 0, DRAG_END = 1, DRAG_MOVE = 2 };

    CSplitterBar();
    ~CSplitterBar() override = default;

    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
    void SetPanes(CWnd* left, CWnd* right);
    void MovePanes();
    BOOL IsCursorOverSplitter(const CPoint& screenPoint) const;
    void DrawDraggingBar(CPoint clientPoint, DRAGFLAG flag);
    BOOL IsDragging() const { return m_bDragging; }
    int GetMinimum() const { return m_nMinLeft; }
    int GetMaximum() const { return m_nMaxLeft; }

protected:
    afx_msg void OnPaint();
    afx_msg LRESULT OnNcHitTest(CPoint point);
    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    DECLARE_MESSAGE_MAP()

private:
    CRect m_rcBar;       // screen coordinates
    CRect m_rcLastDrag;  // parent client coordinates
    CRect m_rcWork;
    BOOL m_bDragging = FALSE;
    CWnd* m_pLeft = nullptr;
    CWnd* m_pRight = nullptr;
    int m_nMinLeft = 0;
    int m_nMaxLeft = 0;
};
