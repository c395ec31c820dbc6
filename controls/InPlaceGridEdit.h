#pragma once
// CInPlaceGridEdit: the one-line editor a grid lays over a cell. It grows
// with its text, tells the grid by its last key how editing ended, and
// deletes itself once its window is gone.

#include "platform/core/String.h"
#include "platform/gdi/Font.h"
#include "platform/win/Edit.h"

class CInPlaceGridEdit : public CEdit {
public:
    // nFirstChar: 1 for a mouse start, else the key or character that began
    // the edit. nMaxLength 0 sets no limit; lf null takes the parent's font.
    CInPlaceGridEdit(CWnd* pParent, CRect& rect, DWORD dwStyle, UINT nID, int nRow, int nCol, CString sInitText,
                     UINT nFirstChar, UINT nMaxLength = 0, const LOGFONT* lf = nullptr);
    ~CInPlaceGridEdit() override;

    void EndEdit();
    BOOL PreTranslateMessage(MSG* pMsg) override;

    int m_nRow;
    int m_nCol;
    CString m_sInitText;
    UINT m_nLastChar = 0;
    BOOL m_bExitOnArrows;
    CRect m_Rect;
    CFont m_font;

protected:
    void PostNcDestroy() override;
    afx_msg void OnKillFocus(CWnd* pNewWnd);
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg UINT OnGetDlgCode();
    DECLARE_MESSAGE_MAP()

private:
    void LeaveWith(UINT key);
    void GrowToText();
    BOOL m_bEnded = FALSE;
};
