#pragma once
// CPageEdit: the one-cell editor of the cell matrix window. It lies hidden
// over the active cell; Enter, Tab and the arrow keys at the ends of its text
// store the text and move on, Escape drops it.

#include "platform/core/Rect.h"
#include "platform/win/Edit.h"

class CMtxWnd;

class CPageEdit : public CEdit {
    DECLARE_DYNAMIC(CPageEdit)
public:
    CPageEdit() = default;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    // Widens the editor in place when its text no longer fits.
    void FitWidth();

    CRect m_rcClient;             // client rectangle, taken each time it is shown
    CMtxWnd* m_pOwner = nullptr;  // the matrix, looked up on first use
    int m_nCharWidth = 0;         // average character width of the text

protected:
    CMtxWnd* Owner();
    afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);
    afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnKillFocus(CWnd* pNewWnd);
    DECLARE_MESSAGE_MAP()
};
