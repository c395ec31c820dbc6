#pragma once
// CListBoxExBuddy: the caption bar above an editable list box with its four
// buttons (add, delete, move up, move down) at the right end.

#include "platform/gdi/Bitmap.h"
#include "platform/win/ToolTipCtrl.h"
#include "platform/win/Wnd.h"

class CListBoxEx;

class CListBoxExBuddy : public CWnd {
public:
    enum { kAdd = 0, kDelete = 1, kUp = 2, kDown = 3, kButtons = 4, kNone = 4 };

    CListBoxExBuddy();
    ~CListBoxExBuddy() override;

    void SetListbox(CListBoxEx* pList) { m_pList = pList; }
    void DoButton(int nButton);
    CRect GetButtonRect(int nButton) const { return m_rects[nButton]; }
    // The tooltip text of tool 1..4.
    static CString TooltipText(UINT_PTR nTool);

protected:
    void PreSubclassWindow() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void CreateTooltips();
    void LayoutButtons();
    int ButtonAt(CPoint pt) const;
    void Paint();

    CListBoxEx* m_pList = nullptr;
    int m_nHot = kNone;
    bool m_bPressed = false;
    CRect m_rects[kButtons];
    CToolTipCtrl m_tips;
    // The four button pictures side by side, in the system's 3-D colours.
    CBitmap m_buttons;
};
