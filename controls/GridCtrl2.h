#pragma once
// CGridCtrl2: the grid of the connector data and table data dialogs:
// quoted spreadsheet text, a table mode with two header rows, and
// the drawing text font as an alternative to the interface font.

#include "controls/GridComb.h"
#include "controls/GridCtrlBase.h"

#include <memory>

// Sent to the owner after every Undo.
#define GRID2_UNDONE 0x8460
// Sent to the owner when a paste needs more columns: wParam how many.
#define GRID2_NEED_COLUMNS 0x8461
// The table tool's list editor has this control id; each change of its
// choice is sent to the grid's parent: wParam the row, lParam the column.
#define IDC_GRID2_TABLE_LIST 1324
#define GRID2_LIST_CHANGED 0x52D
// Commands of the grid's context menu, forwarded to the parent.
#define ID_GRID_INSERT_LINE 33421
#define ID_GRID_DELETE_LINE 33405

class CGridCtrl2 : public CGridCtrlBase {
    DECLARE_DYNCREATE(CGridCtrl2)
public:
    CGridCtrl2(int nRows = 0, int nCols = 0, int nFixedRows = 0, int nFixedCols = 0);
    ~CGridCtrl2() override;

    void UseDrawingFont(BOOL bDrawing);
    void RenumberRows() override;
    CSize GetCellExtent(int nRow, int nCol, CDC* pDC) override;

    int GetWidestTextInColumn(int nCol, int* pRow = nullptr);
    int GetTallestTextInRow(int nRow, int* pCol = nullptr);
    int GetRowFitHeight(int nRow);
    int GetColumnFitWidth(int nCol);
    BOOL FitCellSize(int nRow, int nCol);

    // The list editor in table mode and in the combo columns 4 and 6; other
    // cells get the one-line editor (GridCtrlEditors.cpp).
    void CreateInPlaceEditControl(CRect& rect, DWORD dwStyle, UINT nID, int nRow, int nCol, LPCTSTR szText,
                                  UINT nChar) override;

    // Spreadsheet text: every line ends with CR LF, a cell with line breaks
    // is quoted; the grid grows its rows for a paste and asks its owner
    // (GRID2_NEED_COLUMNS) for columns.
    CString MakeClipboardText(const CCellRange& range) const override;
    void SplitClipboardText(const CString& text, std::vector<std::vector<CString>>& lines) const override;
    // Rows and columns a pasted text fills (at least one each).
    static void MeasureClipboardText(const CString& text, int& nRows, int& nCols);

    // Shows the repeated texts of a column, or says there are none.
    void CheckDuplicates(int nCol);

    virtual void OnInsertLine();
    virtual void OnDeleteLine();

    BOOL m_bComboColumns = FALSE;
    // Its window is made by the dialog that uses the grid.
    std::unique_ptr<CGridComb> m_pListEditor = std::make_unique<CGridComb>(FALSE);
    BOOL m_bItemNameRowEnabled = TRUE;
    BOOL m_bTableMode = FALSE;
    LOGFONT m_lfInterface{};
    LOGFONT m_lfDrawing{};

protected:
    BOOL TextNoPrefix() const override { return FALSE; }
    void PrepareForPaste(int nRow, int nCol, const CString& text) override;
    BOOL AcceptsPastedText(int nRow, int nCol, const CString& text) const override;
    void OnRowRestored(int nRow) override;
    void OnUndoApplied() override;
    void GetCellColours(int nRow, int nCol, COLORREF& bk, COLORREF& fg) const override;
    void GetFixedTextColour(int nRow, int nCol, COLORREF& fg) const override;
    void AdjustTextRect(CDC* pDC, const CString& text, UINT nFormat, CRect& rect) const override;
    BOOL InvalidateWholeOnLineStep() const override { return TRUE; }
    void BeforeRightPress(CCellID& cell, UINT nFlags) override;
    void AfterKeyMove(UINT nChar, bool shift) override;
    DWORD GetEditStyle(UINT nFormat) const override;
    int DraggedColumnWidth(int nCol, int width) override;
    int DraggedRowHeight(int nRow, int height) override;
    afx_msg void OnIgnoredCommand() {}
    afx_msg void OnTableListChanged();

    DECLARE_MESSAGE_MAP()
};

void DDX_GridControl(CDataExchange* pDX, int nIDC, CGridCtrl2& rControl);
