#pragma once
// CTitleTip: a small window over a grid cell that shows the cell's whole
// text when the cell is too narrow for it. It hides when the pointer leaves
// the cell, at a press (which goes on to the grid) and when the grid scrolls.

#include "platform/core/Rect.h"
#include "platform/gdi/Font.h"
#include "platform/win/Wnd.h"

class CTitleTip : public CWnd {
public:
    CTitleTip() = default;
    ~CTitleTip() override;

    BOOL Create(CWnd* pParentWnd);
    // rectTitle: the text rectangle, lpHoverRect: the cell, both in the
    // parent's client coordinates. Shown only when the text is wider than
    // rectTitle; otherwise the tip is hidden.
    void Show(CRect rectTitle, LPCTSTR lpszTitleText, int xoffset = 0, LPRECT lpHoverRect = nullptr,
              const LOGFONT* lpLogFont = nullptr);
    void Hide();
    BOOL IsShown() const { return m_bShown; }
    const CString& GetText() const { return m_strText; }

protected:
    afx_msg void OnPaint();
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    DECLARE_MESSAGE_MAP()

private:
    CWnd* m_pParentWnd = nullptr;
    CString m_strText;
    CRect m_rectHover;  // screen coordinates
    LOGFONT m_lf{};
    BOOL m_bHasFont = FALSE;
    BOOL m_bShown = FALSE;
};
