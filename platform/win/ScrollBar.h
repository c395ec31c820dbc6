/*
 * Puts the by-handle scroll calls behind a control object: the inline members pass m_hWnd with
 * SB_CTL, so they address a window that is itself the scroll bar, not the bars on another window's
 * edge.
 */
#pragma once
// CScrollBar: a scroll-bar control; the program moves the thumb itself.

#include "platform/win/WinApi.h"
#include "platform/win/Wnd.h"

class CScrollBar : public CWnd {
    DECLARE_DYNAMIC(CScrollBar)
public:
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    int GetScrollPos() const { return ::GetScrollPos(m_hWnd, SB_CTL); }
    int SetScrollPos(int nPos, BOOL bRedraw = TRUE) { return ::SetScrollPos(m_hWnd, SB_CTL, nPos, bRedraw); }
    void GetScrollRange(int* lo, int* hi) const { ::GetScrollRange(m_hWnd, SB_CTL, lo, hi); }
    void SetScrollRange(int lo, int hi, BOOL bRedraw = TRUE) { ::SetScrollRange(m_hWnd, SB_CTL, lo, hi, bRedraw); }
    // The comma operator drops the int that the call returns and yields TRUE.
    BOOL SetScrollInfo(LPSCROLLINFO si, BOOL bRedraw = TRUE) { return ::SetScrollInfo(m_hWnd, SB_CTL, si, bRedraw), TRUE; }
    // Overwrites si->fMask with mask, so a mask set by the caller beforehand has no effect.
    BOOL GetScrollInfo(LPSCROLLINFO si, UINT mask = SIF_ALL) { si->fMask = mask; return ::GetScrollInfo(m_hWnd, SB_CTL, si); }
    void ShowScrollBar(BOOL bShow = TRUE) { ::ShowScrollBar(m_hWnd, SB_CTL, bShow); }
};
