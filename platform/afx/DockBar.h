#pragma once
// CDockBar: one side of a frame (AFX_IDW_DOCKBAR_TOP ... _BOTTOM) or the
// inside of a floating bar's small frame (AFX_IDW_DOCKBAR_FLOAT). It holds
// its bars in rows; a null entry ends a row.

#include <vector>

#include "platform/afx/ControlBar.h"

class CDockBar : public CControlBar {
    DECLARE_DYNAMIC(CDockBar)
public:
    explicit CDockBar(BOOL bFloating = FALSE);
    ~CDockBar() override;

    BOOL Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID);
    BOOL IsDockBar() const override { return TRUE; }
    BOOL IsHorz() const;
    int GetCount() const override;

    // Puts the bar in: with a screen rectangle on the row it lies in, before
    // the first bar to its right; without one on a row of its own at the end.
    void DockControlBar(CControlBar* pBar, LPCRECT lpRect = nullptr);
    // Takes the bar out; TRUE when it was here.
    BOOL RemoveControlBar(CControlBar* pBar);
    // Orders bars that are here into rows as given (nullptr ends a row);
    // bars here that the list leaves out follow on rows of their own.
    void SetRows(const std::vector<CControlBar*>& rows);
    BOOL Contains(const CControlBar* pBar) const;
    int GetDockedVisibleCount() const;

    // Places the bars and answers the bar's thickness (horizontal) or width.
    CSize Layout(int nLength);
    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
    void OnUpdateCmdUI(CFrameWnd*, BOOL) override {}

    BOOL m_bFloating;
    // Bars and row breaks (nullptr), in order.
    std::vector<CControlBar*> m_arrBars;

protected:
    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()
};
