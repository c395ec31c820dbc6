#pragma once
// CListCtrlExEdit: the edit window CListCtrlEx lays over a cell while it is
// edited. Its keys become commands posted to the list.

#include "platform/core/String.h"
#include "platform/win/Edit.h"
#include "platform/win/MsgMap.h"
#include "platform/win/WinApi.h"

class CListCtrlExEdit : public CEdit {
public:
    // Commands to the list (WM_COMMAND, lParam 0).
    static constexpr UINT kKillFocus = 1124;
    static constexpr UINT kNext = 1125;
    static constexpr UINT kPrev = 1126;
    static constexpr UINT kUp = 1127;
    static constexpr UINT kDown = 1128;

    CListCtrlExEdit() = default;
    ~CListCtrlExEdit() override = default;

    BOOL PreTranslateMessage(MSG* pMsg) override;

    BOOL m_bFocusRefused = FALSE;
    CString m_strInitial;
    int m_nRow = -1;
    int m_nCol = -1;
    BOOL m_bOnlyNum = FALSE;
    // The input context taken away for a digits-only column, given back when
    // the edit moves on to a column that takes any text.
    HIMC m_hDetachedIme = nullptr;
    // Set by the list before it destroys the edit: that focus loss is no
    // request to end an edit (a later one may be open by the time it arrives).
    BOOL m_bClosing = FALSE;

protected:
    afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnKillFocus(CWnd* pNewWnd);
    afx_msg LRESULT OnRetakeFocus(WPARAM, LPARAM);
    DECLARE_MESSAGE_MAP()

private:
    void PostToParent(UINT id);
};
