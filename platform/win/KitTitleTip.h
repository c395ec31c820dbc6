#pragma once
// CKitTitleTip: a small pop-up that shows a cell's whole text over the cell
// when the text is wider than its place. Show does nothing for text that
// fits; the tip goes when the pointer leaves the cell, a key or button is
// pressed, or the owner hides it (when it scrolls). Named apart from the
// grid's own CTitleTip (controls/), which links into the same programs: two
// classes of one name break the one-definition rule.

#include "platform/gdi/GdiTypes.h"
#include "platform/win/CommCtrl.h"
#include "platform/win/Wnd.h"

class CFont;

class CKitTitleTip : public CWnd {
    DECLARE_DYNAMIC(CKitTitleTip)
public:
    CKitTitleTip();
    ~CKitTitleTip() override;

    BOOL Create(CWnd* pParentWnd);
    // rectTitle: the text's place (parent client coordinates); xoffset: where
    // the text starts in it; lpHoverRect: the cell (the tip stays while the
    // pointer is in it), null for rectTitle; lpLogFont: the cell's font.
    void Show(CRect rectTitle, LPCTSTR lpszTitleText, int xoffset = 0, LPRECT lpHoverRect = nullptr,
              const LOGFONT* lpLogFont = nullptr, COLORREF crTextClr = CLR_DEFAULT, COLORREF crBackClr = CLR_DEFAULT);
    void Hide();
    BOOL IsShown() const { return m_hWnd != nullptr && IsWindowVisible(); }
    CString GetTipText() const { return m_strTitle; }
    CRect GetHoverRect() const { return m_rectHover; }

    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    CWnd* m_pParentWnd = nullptr;
    CRect m_rectTitle;
    CRect m_rectHover;
    CString m_strTitle;
    LOGFONT m_lf{};
    BOOL m_bHaveFont = FALSE;
    COLORREF m_crText = CLR_DEFAULT;
    COLORREF m_crBack = CLR_DEFAULT;
    int m_xOffset = 0;

    afx_msg void OnPaint();
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    DECLARE_MESSAGE_MAP()
};
