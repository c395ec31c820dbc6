#pragma once
// CToolBarEx: the main frame's tool bar. It paints its buttons itself in a
// flat style: hot tracking under the mouse, a checked background, etched
// separators, embossed disabled images, a double gripper, texts under or
// beside the images and custom-draw stages sent to its owner. With the flat
// flag cleared it is a plain tool bar.

#include <memory>
#include <vector>

#include "platform/afx/ToolBar.h"
#include "platform/core/Rect.h"

class CDC;
class CFont;

class CToolBarEx : public CToolBar {
    DECLARE_DYNAMIC(CToolBarEx)
public:
    CToolBarEx();
    ~CToolBarEx() override;

    // TRUE when the bar is docked at the left or the right.
    BOOL IsDockedVertically() const;
    void CalcImageOffset();
    void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;

    BOOL IsFlat() const { return m_bFlatLook; }
    CPoint GetImageOffset() const { return m_ptImageOffset; }
    int GetHotItem() const { return m_nHotItem; }
    COLORREF GetCheckedBackground() const { return m_clrBtnChecked; }
    BOOL HasButtonTexts() const;

    // ---- geometry shared with the tests ----
    // Where the image sits inside a button.
    static CPoint ImageOffsetFor(CSize button, CSize image, BOOL hasTexts, int topBorder);
    // The etched line of a separator: a 2-pixel column in the middle of a
    // horizontal bar's slot, a 2-pixel row one button wide otherwise.
    static CRect EtchedSeparatorRect(const CRect& item, BOOL horizontal, int buttonWidth);
    // A separator this wide holds an embedded control and is not drawn.
    static BOOL HoldsControl(const CRect& item) { return item.Width() > 8; }
    // The two strips of the double gripper inside the bar's rectangle
    // (client coordinates, at the origin).
    static void GripperStrips(const CRect& bar, BOOL horizontal, CRect& first, CRect& second);
    // One button as hot tracking sees it.
    struct HotButton {
        CRect rect;
        BOOL separator = FALSE;
        BOOL enabled = TRUE;
    };
    // The hot button for the cursor at pt; repaint receives the buttons
    // whose look changes (the old and the new hot button).
    static int TrackHot(const std::vector<HotButton>& buttons, int oldHot, CPoint pt, std::vector<int>& repaint);

    // The hot-tracking timer's number and period.
    static constexpr UINT_PTR kHotTimer = 1;
    static constexpr UINT kHotPeriod = 250;

protected:
    BOOL m_bFlatLook = TRUE;
    CPoint m_ptImageOffset{0, 0};
    COLORREF m_clrBtnFace = 0;
    COLORREF m_clrBtnHilight = 0;
    COLORREF m_clrBtnShadow = 0;
    COLORREF m_clrBtnChecked = 0;
    int m_nHotItem = -1;
    UINT_PTR m_nTimerId = 0;
    std::vector<UINT> m_arrStyles;
    HWND m_hwndOwner = nullptr;
    std::unique_ptr<CFont> m_pTextFont;

    void ReadSysColors();
    void DrawFlatGripper(CDC* dc, const CRect& client);
    void PaintFlat();
    void DrawButton(CDC* dc, int index, const CPoint& cursor, LRESULT prePaint);
    void DrawDisabledImage(CDC* dc, const CRect& rect);
    LRESULT SendCustomDraw(CDC* dc, DWORD stage, const CRect& rect, DWORD_PTR item, UINT state);
    std::vector<HotButton> HotButtons() const;

    // A control on the bar (the phase combo) reports to the frame, as a
    // bar's owner hears what the bar itself does not answer.
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnPaint();
    afx_msg void OnSysColorChange();
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg LRESULT OnSetButtonSize(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnSetBitmapSize(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()
};

class CControlBar;
class CFrameWnd;

// Docks the bar on the side where the neighbour is docked, just right of it
// (the frames' bars stand in one row this way).
void KvDockBarBeside(CFrameWnd& frame, CControlBar* bar, CControlBar* neighbour);
