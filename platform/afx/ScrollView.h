#pragma once
// CScrollView: a view larger than its window. The scroll position is kept
// here in full 32-bit pixels (never the 16-bit value of a scroll message),
// and OnPrepareDC moves the viewport origin by it.

#include "platform/afx/View.h"
#include "platform/core/Point.h"

class CScrollView : public CView {
    DECLARE_DYNAMIC(CScrollView)
public:
    static const SIZE sizeDefault;

    CScrollView();
    ~CScrollView() override;

    // Sizes in device pixels (MM_TEXT); page and line default to a tenth of
    // the total and a tenth of the page.
    void SetScrollSizes(int nMapMode, SIZE sizeTotal, const SIZE& sizePage = sizeDefault,
                        const SIZE& sizeLine = sizeDefault);
    CPoint GetScrollPosition() const { return m_ptScroll; }
    CPoint GetDeviceScrollPosition() const { return m_ptScroll; }
    // Clamped to the scrollable range.
    void ScrollToPosition(POINT pt);
    CSize GetTotalSize() const { return m_totalLog; }
    void GetDeviceScrollSizes(int& nMapMode, SIZE& sizeTotal, SIZE& sizePage, SIZE& sizeLine) const;
    // Makes the parent frame just big enough for the whole view.
    void ResizeParentToFit(BOOL bShrinkOnly = TRUE);
    // The position of one bar; the view's own position follows it.
    int SetScrollPos(int nBar, int nPos, BOOL bRedraw = TRUE);

    void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo = nullptr) override;
    // nScrollCode: the horizontal code in the low byte, the vertical in the
    // high byte, 0xFF for none.
    virtual BOOL OnScroll(UINT nScrollCode, UINT nPos, BOOL bDoScroll = TRUE);
    virtual BOOL OnScrollBy(CSize sizeScroll, BOOL bDoScroll = TRUE);

protected:
    int m_nMapMode = 0;
    CSize m_totalLog{0, 0};
    CSize m_totalDev{0, 0};
    CSize m_pageDev{0, 0};
    CSize m_lineDev{0, 0};
    CPoint m_ptScroll{0, 0};
    BOOL m_bInsideUpdate = FALSE;

    void UpdateBars();
    CSize ScrollLimit() const;

    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    // The wheel scrolls by the system's wheel lines (a page when so set).
    afx_msg BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);

    DECLARE_MESSAGE_MAP()
};
