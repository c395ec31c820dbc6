#pragma once
// CControlBar: a bar of a frame (tool bar, status bar, dialog bar, sizable
// dock bar). Its bar style says where it sits and what it may do; a frame
// that allows docking keeps it in one of its dock bars or floats it in a
// small frame of its own. Bars update their items on idle through the frame.

#include "platform/afx/AfxRes.h"
#include "platform/core/Rect.h"
#include "platform/win/Wnd.h"

class CDockBar;
class CFrameWnd;

#define CBRS_ALIGN_LEFT 0x1000L
#define CBRS_ALIGN_TOP 0x2000L
#define CBRS_ALIGN_RIGHT 0x4000L
#define CBRS_ALIGN_BOTTOM 0x8000L
#define CBRS_ALIGN_ANY 0xF000L
#define CBRS_BORDER_LEFT 0x0100L
#define CBRS_BORDER_TOP 0x0200L
#define CBRS_BORDER_RIGHT 0x0400L
#define CBRS_BORDER_BOTTOM 0x0800L
#define CBRS_BORDER_ANY 0x0F00L
#define CBRS_TOOLTIPS 0x0010L
#define CBRS_FLYBY 0x0020L
#define CBRS_FLOAT_MULTI 0x0040L
#define CBRS_BORDER_3D 0x0080L
#define CBRS_HIDE_INPLACE 0x0008L
#define CBRS_SIZE_DYNAMIC 0x0004L
#define CBRS_SIZE_FIXED 0x0002L
#define CBRS_FLOATING 0x0001L
#define CBRS_GRIPPER 0x00400000L
#define CBRS_ORIENT_HORZ (CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM)
#define CBRS_ORIENT_VERT (CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT)
#define CBRS_ORIENT_ANY (CBRS_ORIENT_HORZ | CBRS_ORIENT_VERT)
#define CBRS_ALL 0x0040FFFFL
#define CBRS_NOALIGN 0x00000000L
#define CBRS_LEFT (CBRS_ALIGN_LEFT | CBRS_BORDER_RIGHT)
#define CBRS_TOP (CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM)
#define CBRS_RIGHT (CBRS_ALIGN_RIGHT | CBRS_BORDER_LEFT)
#define CBRS_BOTTOM (CBRS_ALIGN_BOTTOM | CBRS_BORDER_TOP)

// modes of CalcDynamicLayout
#define LM_STRETCH 0x01
#define LM_HORZ 0x02
#define LM_MRUWIDTH 0x04
#define LM_HORZDOCK 0x08
#define LM_VERTDOCK 0x10
#define LM_LENGTHY 0x20
#define LM_COMMIT 0x40

class CControlBar : public CWnd {
    DECLARE_DYNAMIC(CControlBar)
public:
    CControlBar();
    ~CControlBar() override;

    DWORD GetBarStyle() const { return m_dwStyle; }
    virtual void SetBarStyle(DWORD dwStyle);
    void EnableDocking(DWORD dwDockStyle);
    DWORD m_dwDockStyle = 0;
    BOOL IsFloating() const;
    BOOL IsVisible() const;
    virtual BOOL IsDockBar() const { return FALSE; }
    CFrameWnd* GetDockingFrame() const;
    void SetBorders(int cxLeft = 0, int cyTop = 0, int cxRight = 0, int cyBottom = 0);
    void SetBorders(LPCRECT lpRect) { SetBorders(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom); }
    CRect GetBorders() const { return CRect(m_cxLeftBorder, m_cyTopBorder, m_cxRightBorder, m_cyBottomBorder); }
    virtual int GetCount() const { return 0; }
    // A bar that fills the rest of its row in a dock bar (sizable bars).
    virtual BOOL StretchesAlongDock() const { return FALSE; }
    // Values of the bar's own kept beside its entry of the bar state.
    virtual void SaveBarExtra(LPCTSTR lpszSection) const { (void)lpszSection; }
    virtual void LoadBarExtra(LPCTSTR lpszSection) { (void)lpszSection; }

    // The size the bar wants: docked along a side (bHorz: top or bottom),
    // or stretched over the whole side (bStretch).
    virtual CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz);
    // The size for a length (a floating width with LM_HORZ), LM_ flags.
    virtual CSize CalcDynamicLayout(int nLength, DWORD nMode);
    virtual void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) = 0;
    void OnUpdateCmdUI(void* pTarget, BOOL bDisable) override;

    // The frame the bar docks in, its dock bar (null while it is in none),
    // its floating width, and where it floated last.
    CFrameWnd* m_pDockSite = nullptr;
    CDockBar* m_pDockBar = nullptr;
    int m_nMRUWidth = 32767;
    CPoint m_ptFloat{0, 0};
    BOOL m_bAutoDelete = FALSE;

    int m_cxLeftBorder = 6;
    int m_cxRightBorder = 6;
    int m_cyTopBorder = 2;
    int m_cyBottomBorder = 2;

    // The gripper's share of the bar's left (horizontal) or top edge.
    CSize GripperSize() const;
    BOOL IsHorzDocked() const;

    void PostNcDestroy() override;

protected:
    DWORD m_dwStyle = 0;
    // A press on the bar's background starts a move; where it ends decides
    // the dock side, or floating.
    BOOL m_bTracking = FALSE;
    CPoint m_ptTrackStart;

    // The frame that owns the bar window: docking and idle updates go there.
    BOOL CreateBarWindow(LPCTSTR lpszClass, DWORD dwStyle, CWnd* pParentWnd, UINT nID, const RECT& rect);
    void DrawGripper(CDC* pDC, const CRect& rect);
    // The size stretched over the parent's client width (horz) or height.
    CSize StretchedOverParent(CSize size, BOOL horz) const;
    void EraseBackground(CDC* pDC);

    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnDestroy();
    afx_msg LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()
};

// TBBS_ styles of CToolBar::GetButtonStyle: the low word the button style,
// the high word the button state.
#define TBBS_BUTTON 0x0000
#define TBBS_SEPARATOR 0x0001
#define TBBS_CHECKBOX 0x0002
#define TBBS_GROUP 0x0004
#define TBBS_CHECKGROUP (TBBS_GROUP | TBBS_CHECKBOX)
#define TBBS_DROPDOWN 0x0008
#define TBBS_AUTOSIZE 0x0010
#define TBBS_CHECKED 0x00010000L
#define TBBS_PRESSED 0x00020000L
#define TBBS_DISABLED 0x00040000L
#define TBBS_HIDDEN 0x00080000L
#define TBBS_INDETERMINATE 0x00100000L
#define TBBS_WRAPPED 0x00200000L
#define TBBS_MARKED 0x00800000L

// styles of status panes
#define SBPS_NORMAL 0x0000
#define SBPS_NOBORDERS 0x0100
#define SBPS_POPOUT 0x0200
#define SBPS_OWNERDRAW 0x1000
#define SBPS_DISABLED 0x04000000
#define SBPS_STRETCH 0x08000000
#define ID_SEPARATOR 0
