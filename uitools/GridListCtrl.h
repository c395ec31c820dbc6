#pragma once
// CGridListCtrl: the report list as a small grid of fixed lines and columns.
// One cell of the selected row is current; arrows and Tab move it with
// wrap-around, Enter, a double click or a second click edits it, and the
// parent accepts or refuses each edited text (message 1025).

#include "uitools/ListCtrlEx.h"

class CGridEdit;

class CGridListCtrl : public CListCtrlEx {
public:
    // Asks the parent to take an edited text: wParam MAKELONG(column, row),
    // lParam the text; non-zero stores it.
    static constexpr UINT kCellEdited = WM_USER + 1;
    static constexpr UINT kFinishEdit = 32771;
    static constexpr UINT kJumpNext = 32772;
    static constexpr UINT kJumpPrev = 32773;
    static constexpr UINT kJumpNextNoEdit = 32774;
    static constexpr UINT kJumpPrevNoEdit = 32775;

    CGridListCtrl();
    ~CGridListCtrl() override;

    void SetLimitLine(int lines) { m_nLimitLine = lines; }
    void SetLimitColumn(int cols) { m_nLimitColumn = cols; }
    void SetBaseColor(COLORREF color) { m_crBase = color; }
    void SetBorderColor(COLORREF color) { m_crBorder = color; }
    void BeginItemEdit();
    int GetCurCol() const { return m_nCurCol; }
    CGridEdit* GetGridEdit() const { return m_pGridEdit; }

    BOOL PreTranslateMessage(MSG* pMsg) override;
    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

    BOOL m_bShortText = FALSE;

protected:
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnKillFocusEdit();
    afx_msg void OnJumpNextItem();
    afx_msg void OnJumpPrevItem();
    afx_msg void OnJumpNextItemNoEdit();
    afx_msg void OnJumpPrevItemNoEdit();
    DECLARE_MESSAGE_MAP()

private:
    void DeleteGridEdit();
    // The current cell's span in x (column widths from minus the scroll), or
    // false when the column is not there.
    bool ColumnSpan(int col, int& left, int& right);
    // What the four jump commands share: the edit finished, the cell after
    // (step 1) or before (step -1) the current one, wrapping at row ends;
    // FALSE at the grid's ends or without a selected row.
    BOOL FinishEditAndStep(int step, int& row, int& nextRow, int& col);
    // The jump, into an edit of the new cell or not.
    void JumpEditing(int step);
    void JumpWithoutEdit(int step);

    int m_nLimitLine = 0;
    int m_nLimitColumn = 0;
    int m_nCurCol = -1;
    CGridEdit* m_pGridEdit = nullptr;
    COLORREF m_crBase;
    COLORREF m_crBorder = RGB(0, 0, 0);
};
