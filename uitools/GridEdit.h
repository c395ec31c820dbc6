#pragma once
// CGridEdit: the edit CGridListCtrl lays over its current cell; losing the
// focus finishes the edit (command 32771 to the grid).

#include "platform/win/Edit.h"
#include "platform/win/MsgMap.h"

class CGridEdit : public CEdit {
public:
    static constexpr UINT kFinish = 32771;

    CGridEdit(int row, int col) : m_nRow(row), m_nCol(col) {}
    ~CGridEdit() override = default;

    int m_nRow;
    int m_nCol;
    // Set by the grid before it destroys the edit: that focus loss finishes nothing.
    BOOL m_bClosing = FALSE;

protected:
    afx_msg void OnKillFocus(CWnd* pNewWnd);
    DECLARE_MESSAGE_MAP()
};
