#pragma once
// CButtonST: an owner-drawn push button that shows an icon or a bitmap
// (one picture for the pointer inside, one outside), a tool tip, and a
// latched look: a checked button stays drawn sunken until unchecked.

#include <memory>

#include "platform/win/Button.h"

class CToolTipCtrl;

class CButtonST : public CButton {
    DECLARE_DYNAMIC(CButtonST)
public:
    CButtonST();
    ~CButtonST() override;

    // Icons from the resources (ids), or handles the button does not own.
    DWORD SetIcon(int nIconIn, int nIconOut = 0);
    DWORD SetIcon(HICON hIconIn, HICON hIconOut = nullptr);
    // Bitmaps with a colour that shows the face through.
    DWORD SetBitmaps(int nBitmapIn, COLORREF crTransColorIn, int nBitmapOut = 0, COLORREF crTransColorOut = 0);
    DWORD SetBitmaps(HBITMAP hBitmapIn, COLORREF crTransColorIn, HBITMAP hBitmapOut = nullptr,
                     COLORREF crTransColorOut = 0);
    void SetTooltipText(int nText, BOOL bActivate = TRUE);
    void SetTooltipText(LPCTSTR lpszText, BOOL bActivate = TRUE);
    CString GetTooltipText() const { return m_strTip; }
    void ActivateTooltip(BOOL bEnable = TRUE);
    // A button in check-box mode flips its latch on each click.
    DWORD SetCheckBoxMode(BOOL bCheckBox = TRUE);
    // The latched (sunken) look.
    DWORD SetCheck(int nCheck, BOOL bRepaint = TRUE);
    int GetCheck() const { return m_nCheck; }
    DWORD SetFlat(BOOL bFlat = TRUE, BOOL bRepaint = TRUE);
    BOOL IsPointerInside() const { return m_bMouseOnButton; }
    HICON GetShownIcon() const;

    void DrawItem(LPDRAWITEMSTRUCT lpDIS) override;
    void PreSubclassWindow() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    HICON m_hIconIn = nullptr;
    HICON m_hIconOut = nullptr;
    BOOL m_bOwnIcons = FALSE;
    HBITMAP m_hBitmapIn = nullptr;
    HBITMAP m_hBitmapOut = nullptr;
    COLORREF m_crTransIn = 0;
    COLORREF m_crTransOut = 0;
    BOOL m_bOwnBitmaps = FALSE;
    CString m_strTip;
    std::unique_ptr<CToolTipCtrl> m_pToolTip;
    int m_nCheck = 0;
    BOOL m_bCheckBox = FALSE;
    BOOL m_bFlat = TRUE;
    BOOL m_bMouseOnButton = FALSE;

    void FreeIcons();
    void FreeBitmaps();
    void EnsureToolTip();

    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnMouseLeave();
    afx_msg BOOL OnClickedEx();
    DECLARE_MESSAGE_MAP()
};
