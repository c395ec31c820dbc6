#pragma once
// CToolBar: a control bar holding a tool-bar control. Buttons come from a
// TOOLBAR resource and the bitmap of the same number; separator slots can
// hold controls (SetButtonInfo with a width); update handlers enable and
// check the buttons on idle. With CBRS_FLYBY the frame's status bar shows
// the prompt of the button under the pointer; with CBRS_TOOLTIPS a tip shows
// the tip part of the button's string ("prompt\ntip").

#include <memory>

#include "platform/afx/ControlBar.h"
#include "platform/win/ToolBarCtrl.h"

class KvToolBarCore;
class CToolTipCtrl;

class CToolBar : public CControlBar {
    DECLARE_DYNAMIC(CToolBar)
public:
    CToolBar();
    ~CToolBar() override;

    BOOL Create(CWnd* pParentWnd, DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_TOP, UINT nID = AFX_IDW_TOOLBAR);
    BOOL CreateEx(CWnd* pParentWnd, DWORD dwCtrlStyle = TBSTYLE_FLAT,
                  DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP, CRect rcBorders = CRect(0, 0, 0, 0),
                  UINT nID = AFX_IDW_TOOLBAR);

    // The TOOLBAR resource's buttons and button size, the bitmap of the same number.
    BOOL LoadToolBar(UINT nIDResource);
    BOOL LoadToolBar(LPCTSTR lpszResourceName);
    BOOL LoadBitmap(UINT nIDResource);
    BOOL SetBitmap(HBITMAP hbmImageWell);
    // 0 in lpIDArray makes a separator; a null array makes nIDCount empty buttons.
    BOOL SetButtons(const UINT* lpIDArray, int nIDCount);
    void SetSizes(SIZE sizeButton, SIZE sizeImage);
    void SetHeight(int cyHeight);

    int CommandToIndex(UINT nIDFind) const;
    UINT GetItemID(int nIndex) const;
    void GetItemRect(int nIndex, LPRECT lpRect) const;
    UINT GetButtonStyle(int nIndex) const;
    void SetButtonStyle(int nIndex, UINT nStyle);
    void GetButtonInfo(int nIndex, UINT& nID, UINT& nStyle, int& iImage) const;
    // For a separator, iImage is its width: the slot a control sits in.
    void SetButtonInfo(int nIndex, UINT nID, UINT nStyle, int iImage);
    BOOL SetButtonText(int nIndex, LPCTSTR lpszText);
    CString GetButtonText(int nIndex) const;
    void GetButtonText(int nIndex, CString& rString) const { rString = GetButtonText(nIndex); }
    int GetCount() const override;

    // A view of this window as the control.
    CToolBarCtrl& GetToolBarCtrl() const;
    // The tip window of CBRS_TOOLTIPS (null until the pointer first rests on a button).
    CToolTipCtrl* GetToolTips() const { return m_pToolTip.get(); }

    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
    CSize CalcDynamicLayout(int nLength, DWORD nMode) override;
    void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    CSize m_sizeButton{23, 22};
    CSize m_sizeImage{16, 15};
    HBITMAP m_hbmImageWell = nullptr;

protected:
    std::unique_ptr<KvToolBarCore> m_core;
    mutable CToolBarCtrl m_ctrlView;
    // Margins and wrap width of the control for the bar's place and style.
    void UpdateCoreGeometry(int nWrapWidth);
    // Prompt and tip of the button under the pointer (-1: none).
    std::unique_ptr<CToolTipCtrl> m_pToolTip;
    int m_nFlyBy = -1;
    void TrackFlyBy(UINT message, LPARAM lParam);

    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    DECLARE_MESSAGE_MAP()
};
