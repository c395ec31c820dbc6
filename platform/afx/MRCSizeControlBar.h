#pragma once
// CMRCSizeControlBar: a control bar the user can size, docked along a side
// (filling the rest of its row) or floating. It keeps one size per place
// (docked along top or bottom, along left or right, floating) and tells
// derived classes each new client size through OnSizedOrDocked.

#include "platform/afx/ControlBar.h"
#include "platform/afx/FrameWnd.h"

// Creation styles of the bar itself.
#define SZBARF_STDMOUSECLICKS 0x0001
#define SZBARF_ALLOW_MDI_FLOAT 0x0002
#define SZBARF_AUTOTIDY 0x0004

class CMRCSizeControlBar : public CControlBar {
    DECLARE_DYNAMIC(CMRCSizeControlBar)
public:
    explicit CMRCSizeControlBar(int nStyle = SZBARF_STDMOUSECLICKS);
    ~CMRCSizeControlBar() override;

    // dwStyle holds the bar style (CBRS_...); the window is a visible child.
    // The rectangle's size is the bar's first size in every place.
    BOOL Create(CWnd* pParentWnd, LPCTSTR lpszWindowName, UINT nID = 1,
                DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_LEFT, const RECT& rect = CFrameWnd::rectDefault);

    BOOL IsProbablyFloating() const { return IsFloating(); }
    BOOL IsDockingAllowed() const { return m_dwDockStyle != 0; }
    // Called with the new client size whenever the bar is sized or moves
    // between docked and floating.
    virtual void OnSizedOrDocked(int cx, int cy, BOOL bFloating, int flags);

    afx_msg void OnHide();
    // Allows docking again (and docks the bar) or forbids it (and floats it).
    afx_msg void OnToggleAllowDocking();

    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
    CSize CalcDynamicLayout(int nLength, DWORD nMode) override;
    void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;
    BOOL StretchesAlongDock() const override { return TRUE; }
    void SaveBarExtra(LPCTSTR lpszSection) const override;
    void LoadBarExtra(LPCTSTR lpszSection) override;

    CSize m_HorzDockSize;
    CSize m_VertDockSize;
    CSize m_FloatSize;
    int m_Style;

protected:
    DWORD m_dwAllowedDocking = CBRS_ALIGN_ANY;
    // Sizing by the inner edge of a docked bar.
    BOOL m_bSizing = FALSE;
    CPoint m_ptSizeStart;
    CSize m_sizeAtStart;
    int EdgeHit(CPoint point) const;

    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnPaint();
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    DECLARE_MESSAGE_MAP()
};
