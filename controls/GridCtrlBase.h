#pragma once
// CGridCtrlBase: what both editable grids share: the cells and their
// storage, geometry and painting, rows and columns, and the grid's own undo
// history. CGridCtrl and CGridCtrl2 add their differences.

#include "controls/CellID.h"
#include "controls/CellRange.h"
#include "controls/GridCell.h"
#include "controls/GridItem.h"
#include "platform/core/Map.h"
#include "platform/core/ObArray.h"
#include "platform/core/ObList.h"
#include "platform/core/TypedPtrArray.h"
#include "platform/core/UIntArray.h"
#include "platform/gdi/Font.h"
#include "platform/win/Wnd.h"

class CDataExchange;
class CGridUndo;
class COleDataObject;
class COleDataSource;

#include <vector>

#define GRIDCTRL_CLASSNAME L"MFCGridCtrl"

// Grid lines.
#define GVL_NONE 0
#define GVL_HORZ 1
#define GVL_VERT 2
#define GVL_BOTH 3

// What a grid sends its owner with WM_COMMAND for every new undo entry.
#define GRID_UNDO_PUSHED 1227
// Private messages to the owner: a left press on a data row (first grid
// only), right presses on a row header, a column header and a cell.
#define GRID_RIGHT_PRESS_ROW 1224
#define GRID_RIGHT_PRESS_COL 1225
#define GRID_RIGHT_PRESS_CELL 1226
#define GRID_LEFT_PRESS 1228
// The Select All command.
#define GRID_ID_EDIT_SELECT_ALL 57642
// What the search/replace dialog and the duplicate list send the grid.
#define GRID_FIND_NEXT 0x590
#define GRID_REPLACE 0x591
#define GRID_REPLACE_ALL 0x592
#define GRID_FIND_OPTIONS 0x593
#define GRID_REPLACE_TEXT 0x594
#define GRID_SHOW_ROW 0x658
// Option bits of GRID_FIND_OPTIONS.
#define GRID_FIND_MATCH_CASE 1
#define GRID_FIND_MATCH_WIDTH 2
#define GRID_FIND_WHOLE_CELL 4
// The edit commands.
#define GRID_ID_EDIT_CUT 57635
#define GRID_ID_EDIT_COPY 57634
#define GRID_ID_EDIT_DELETE 32918
#define GRID_ID_EDIT_PASTE 57637
// Ends an open combo-box cell edit.
#define GRID_END_COMBO_EDIT 1340

// The control id of the in-place editors.
#define IDC_INPLACE_EDIT 8

// Mouse operations in progress.
#define MOUSE_NOTHING 0
#define MOUSE_SELECT_ALL 1
#define MOUSE_SELECT_COL 2
#define MOUSE_SELECT_ROW 3
#define MOUSE_SELECT_CELLS 4
#define MOUSE_OVER_ROW_DIVIDE 6
#define MOUSE_SIZING_ROW 7
#define MOUSE_OVER_COL_DIVIDE 8
#define MOUSE_SIZING_COL 9
#define MOUSE_PREPARE_EDIT 10
#define MOUSE_PREPARE_DRAG 11
#define MOUSE_DRAGGING 12

using CGridRow = CTypedPtrArray<CObArray, CGridCell*>;

class CGridCtrlBase : public CWnd {
    DECLARE_DYNAMIC(CGridCtrlBase)
public:
    CGridCtrlBase(int nRows, int nCols, int nFixedRows, int nFixedCols);
    ~CGridCtrlBase() override;

    static BOOL RegisterWindowClass();
    BOOL SubclassWindow(HWND hWnd);

    // ---- counts and sizes ----
    int GetRowCount() const { return m_nRows; }
    int GetColumnCount() const { return m_nCols; }
    int GetFixedRowCount() const { return m_nFixedRows; }
    int GetFixedColumnCount() const { return m_nFixedCols; }
    BOOL SetRowCount(int nRows);
    BOOL SetColumnCount(int nCols);
    BOOL SetFixedRowCount(int nFixedRows);
    BOOL SetFixedColumnCount(int nFixedCols);
    int GetRowHeight(int nRow) const;
    BOOL SetRowHeight(int nRow, int height);
    int GetColumnWidth(int nCol) const;
    BOOL SetColumnWidth(int nCol, int width);

    // ---- cells ----
    CGridCell* GetCell(int nRow, int nCol) const;
    BOOL SetCell(int nRow, int nCol, CGridCell* pCell);
    BOOL SetItem(const GRIDITEM* pItem);
    BOOL GetItem(GRIDITEM* pItem);
    BOOL SetItemText(int nRow, int nCol, LPCTSTR str);
    virtual CString GetItemText(int nRow, int nCol) const;
    BOOL SetItemData(int nRow, int nCol, LPARAM lParam);
    LPARAM GetItemData(int nRow, int nCol) const;
    BOOL SetItemImage(int nRow, int nCol, int iImage);
    int GetItemImage(int nRow, int nCol) const;
    BOOL SetItemState(int nRow, int nCol, UINT state);
    UINT GetItemState(int nRow, int nCol) const;
    BOOL SetItemFormat(int nRow, int nCol, UINT nFormat);
    // Text and format in one SetItem.
    BOOL SetItemTextAndFormat(int nRow, int nCol, LPCTSTR text, UINT nFormat);
    UINT GetItemFormat(int nRow, int nCol) const;
    BOOL SetItemBkColour(int nRow, int nCol, COLORREF cr = CLR_DEFAULT);
    COLORREF GetItemBkColour(int nRow, int nCol) const;
    BOOL SetItemFgColour(int nRow, int nCol, COLORREF cr = CLR_DEFAULT);
    COLORREF GetItemFgColour(int nRow, int nCol) const;
    BOOL SetItemFont(int nRow, int nCol, const LOGFONT* lf);
    const LOGFONT* GetItemFont(int nRow, int nCol) const;
    void SetModified(BOOL bModified = TRUE, int nRow = -1, int nCol = -1);
    BOOL GetModified(int nRow, int nCol) const;
    BOOL GetModified() const { return m_bModified; }
    BOOL IsCellFixed(int nRow, int nCol) const { return nRow < m_nFixedRows || nCol < m_nFixedCols; }

    // ---- colours and switches ----
    void SetTextColor(COLORREF cr) { m_crTextColour = cr; }
    COLORREF GetTextColor() const { return m_crTextColour; }
    void SetTextBkColor(COLORREF cr) { m_crTextBkColour = cr; }
    COLORREF GetTextBkColor() const { return m_crTextBkColour; }
    void SetBkColor(COLORREF cr) { m_crBkColour = cr; }
    COLORREF GetBkColor() const { return m_crBkColour; }
    void SetFixedTextColor(COLORREF cr) { m_crFixedTextColour = cr; }
    COLORREF GetFixedTextColor() const { return m_crFixedTextColour; }
    void SetFixedBkColor(COLORREF cr) { m_crFixedBkColour = cr; }
    COLORREF GetFixedBkColor() const { return m_crFixedBkColour; }
    void SetGridColor(COLORREF cr) { m_crGridColour = cr; }
    COLORREF GetGridColor() const { return m_crGridColour; }
    void SetGridLines(int nWhichLines = GVL_BOTH) { m_nGridLines = nWhichLines; }
    int GetGridLines() const { return m_nGridLines; }
    void SetEditable(BOOL bEditable = TRUE) { m_bEditable = bEditable; }
    BOOL IsEditable() const { return m_bEditable; }
    void SetListMode(BOOL bEnableListMode = TRUE) { m_bListMode = bEnableListMode; }
    BOOL GetListMode() const { return m_bListMode; }
    void SetSingleRowSelection(BOOL bSing = TRUE) { m_bSingleRowSelection = bSing; }
    BOOL GetSingleRowSelection() const { return m_bSingleRowSelection; }
    void EnableDragAndDrop(BOOL bAllow = TRUE) { m_bAllowDragAndDrop = bAllow; }
    void EnableTitleTips(BOOL bEnable = TRUE) { m_bTitleTips = bEnable; }
    void SetSortOnClick(BOOL bSortOnClick) { m_bSortOnClick = bSortOnClick; }
    void EnableSelection(BOOL bEnable = TRUE) { m_bEnableSelection = bEnable; }
    void SetDoubleBuffering(BOOL bBuffer = TRUE) { m_bDoubleBuffer = bBuffer; }
    // Columns 1024 and above keep no limit.
    void SetColumnTextLimit(int nCol, WORD limit);
    WORD GetColumnTextLimit(int nCol) const;
    void SetOwnerWnd(CWnd* pOwner) { m_pOwnerWnd = pOwner; }
    CWnd* GetOwnerWnd() const;

    // ---- focus and selection ----
    CCellID GetFocusCell() const { return m_idCurrentCell; }
    CCellID SetFocusCell(CCellID cell);
    CCellID SetFocusCell(int nRow, int nCol) { return SetFocusCell(CCellID(nRow, nCol)); }
    void ResetSelection();
    LRESULT NotifyOwner(int nRow, int nCol, int nCode);
    BOOL CanPaste();

    // ---- geometry (GridCtrlLayout.cpp) ----
    int GetFixedRowHeight() const;
    int GetFixedColumnWidth() const;
    int GetVirtualWidth() const;
    int GetVirtualHeight() const;
    CCellID GetTopLeftScrolledCell();
    BOOL GetCellOrigin(int nRow, int nCol, LPPOINT p);
    BOOL GetCellOrigin(const CCellID& cell, LPPOINT p) { return GetCellOrigin(cell.row, cell.col, p); }
    BOOL GetCellRect(int nRow, int nCol, LPRECT pRect);
    BOOL GetCellRect(const CCellID& cell, LPRECT pRect) { return GetCellRect(cell.row, cell.col, pRect); }
    BOOL GetTextRect(int nRow, int nCol, LPRECT pRect);
    BOOL GetTextRect(const CCellID& cell, LPRECT pRect) { return GetTextRect(cell.row, cell.col, pRect); }
    BOOL GetCellRangeRect(const CCellRange& cellRange, LPRECT lpRect);
    CCellRange GetVisibleCellRange(LPRECT pRect = nullptr);
    CCellRange GetFullyVisibleCellRange();
    CCellID GetCellFromPoint(CPoint point, BOOL bAllowFixedCellCheck = TRUE);
    BOOL IsOnRowResizeEdge(CPoint point);
    BOOL IsOnColumnResizeEdge(CPoint point);
    void UpdateScrollBars();
    int GetScrollPos32(int nBar, BOOL bGetTrackPos = FALSE);
    BOOL SetScrollPos32(int nBar, int nPos, BOOL bRedraw = TRUE);
    BOOL InvalidateCell(const CCellID& cell);
    BOOL InvalidateCellRange(const CCellRange& cellRange);
    void EraseBackground(CDC* pDC);
    virtual void OnDraw(CDC* pDC);
    virtual BOOL DrawFixedCell(CDC* pDC, int nRow, int nCol, CRect rect, BOOL bEraseBk = FALSE);
    virtual BOOL DrawCell(CDC* pDC, int nRow, int nCol, CRect rect, BOOL bEraseBk = FALSE);

    // ---- rows and columns (GridCtrlRows.cpp) ----
    int InsertRow(LPCTSTR strHeading, int nRow = -1);
    BOOL DeleteRow(int nRow);
    BOOL DeleteAllItems();
    void DeleteAllDataRows();
    int InsertRowWithUndo(int nRow);
    BOOL InsertRowsWithUndo(int nRow, int nCount);
    BOOL DeleteRowsWithUndo(int nFirst, int nLast);
    BOOL AutoSizeRow(int nRow);
    BOOL AutoSizeColumn(int nCol);
    void AutoSizeColumns();
    void AutoSizeRows();
    CSize GetTextExtent(LPCTSTR str, BOOL bBold = FALSE);
    BOOL IsValid(int nRow, int nCol) const;
    BOOL IsValid(const CCellID& cell) const { return IsValid(cell.row, cell.col); }
    BOOL IsValid(const CCellRange& range) const;
    BOOL IsCellVisible(int nRow, int nCol);
    BOOL IsCellVisible(const CCellID& cell) { return IsCellVisible(cell.row, cell.col); }
    BOOL IsCellEditable(int nRow, int nCol) const;
    BOOL IsCellEditable(const CCellID& cell) const { return IsCellEditable(cell.row, cell.col); }
    void EnsureVisible(int nRow, int nCol);
    void EnsureVisible(const CCellID& cell) { EnsureVisible(cell.row, cell.col); }
    BOOL RedrawCell(int nRow, int nCol, CDC* pDC = nullptr);
    BOOL RedrawCell(const CCellID& cell, CDC* pDC = nullptr) { return RedrawCell(cell.row, cell.col, pDC); }
    BOOL RedrawRow(int nRow);
    BOOL RedrawColumn(int nCol);
    CCellRange GetSelectedCellRange() const;
    void SetSelectedRange(const CCellRange& range, BOOL bForceRedraw = FALSE);
    void SetSelectedRange(int nMinRow, int nMinCol, int nMaxRow, int nMaxCol, BOOL bForceRedraw = FALSE);
    int GetSelectionShape() const;
    BOOL GetSelectedRowRange(int& nFirst, int& nLast) const;
    CCellID GetSingleSelectedCell() const;
    void EditFocusCell();
    // Row headers: running numbers and the new-entry row "*".
    virtual void RenumberRows();

    // ---- selection by mouse and keys (GridCtrlInput.cpp) ----
    void OnSelecting(const CCellID& currentCell);
    void SelectAllCells();
    void SelectColumns(CCellID currentCell);
    void SelectRows(CCellID currentCell);
    void SelectCells(CCellID currentCell);
    virtual void OnEditSelectAll();
    virtual void OnFixedColumnClick(CCellID& cell);
    virtual void OnFixedRowClick(CCellID& cell);
    // ---- sorting (GridCtrlSort.cpp) ----
    BOOL SortTextItems(int nCol, BOOL bAscending);
    BOOL SortTextRange(int nCol, BOOL bAscending, int low, int high, BOOL bRecord);
    virtual int CompareCellText(int nRow, int nCol, const CString& text) const;
    // Prefix, hexadecimal number and rest of a numbered text ("X1F": "X",
    // 0x1F, "1F"); -1 when it holds no number.
    static int SplitNumberedText(const CString& text, CString& prefix, CString& rest);

    // ---- find and replace (GridCtrlFind.cpp) ----
    // Runs the search/replace dialog over a column, from the focus row on.
    void OpenFindReplace(int nCol);
    // From *pRow down to the last row: selects the first cell of the column
    // that matches, stores its row and answers TRUE.
    BOOL FindNextInColumn(const CString& text, int* pRow, int nCol, BOOL bMatchCase, BOOL bWholeCell);

    // ---- undo and redo (GridCtrlUndo.cpp) ----
    BOOL RecordRowsUndo(int nFirst, int nLast, int nKind);
    CGridUndo* SnapshotRows(int nFirst, int nLast, int nKind);
    CGridUndo* AddRowsToUndo(CGridUndo* pUndo, int nFirst, int nLast, int nKind);
    void PushUndo(CGridUndo* pUndo);
    BOOL Undo();
    BOOL Redo();
    BOOL CanUndo() const { return m_posUndo != nullptr; }
    BOOL CanRedo() const;
    // Drops the whole history; a dialog calls it when it loads new rows, so
    // that no entry can address rows that now hold other records.
    void ClearUndo();
    int GetUndoCount() const { return static_cast<int>(m_UndoList.GetCount()); }
    // The entry at a place in the history (0 = oldest), for readers of it.
    const CGridUndo* GetUndoAt(int index) const;
    // Index of the current entry, -1 when there is nothing to undo.
    int GetUndoIndex() const;

    // ---- editing protocol (the derived grids make the editor itself) ----
    virtual CSize GetCellExtent(int nRow, int nCol, CDC* pDC);
    virtual void OnEditCell(int nRow, int nCol, UINT nChar);
    virtual void OnEndEditCell(int nRow, int nCol, CString str);
    // Opens the editor over a cell; the grids always use the control id 8.
    virtual void CreateInPlaceEditControl(CRect& rect, DWORD dwStyle, UINT nID, int nRow, int nCol, LPCTSTR szText,
                                          UINT nChar);
    // The edit style of a cell: its horizontal alignment.
    virtual DWORD GetEditStyle(UINT nFormat) const;

    // ---- clipboard and drag and drop (GridCtrlClipboard.cpp) ----
    virtual void ClearSelectedText();
    // A new data source with the selected cells as text, or null; the caller owns it.
    virtual COleDataSource* CopySelection();
    virtual BOOL PasteTextAt(CCellID cell, COleDataObject* pDataObject);
    virtual void OnEditCut();
    virtual void OnEditCopy();
    virtual void OnEditDelete();
    virtual void OnEditPaste();
    // The clipboard text of a rectangle of cells (unselected cells give
    // empty fields), and the fields of a clipboard text line by line.
    virtual CString MakeClipboardText(const CCellRange& range) const;
    virtual void SplitClipboardText(const CString& text, std::vector<std::vector<CString>>& lines) const;

    // ---- cell creation ----
    virtual CGridCell* CreateCell(int nRow, int nCol);
    virtual void EmptyCell(CGridCell* pCell, int nRow, int nCol);

    // Fields read and set by dialogs directly.
    int m_nFirstRowNumber = 1;
    BOOL m_bNumberLastRow = FALSE;
    BOOL m_bRowNumbering = TRUE;
    BOOL m_bAllowRowResize = FALSE;
    BOOL m_bAllowColumnResize = TRUE;

protected:
    // AutoSizeRow and AutoSizeColumn: the largest cell height of a row, or
    // the largest cell width of a column; FALSE without a window or a device.
    BOOL LargestCellExtent(bool row, int index, int& extent);
    // RedrawRow and RedrawColumn: every cell of a row or a column, through
    // one device.
    BOOL RedrawCellsOf(bool row, int index);
    // The selected cells, copied (the selection may change while they are
    // walked); with existingOnly, those inside the grid that have a cell.
    std::vector<CCellID> SelectedCells(bool existingOnly) const;
    // The font a cell's text is measured in: its own, bold in fixed cells.
    void CreateCellFont(int nRow, int nCol, CFont& font) const;

    // Hooks of the second grid.
    virtual BOOL TextNoPrefix() const { return TRUE; }
    virtual void OnRowRestored(int /*nRow*/) {}
    virtual void OnUndoApplied() {}
    virtual void GetCellColours(int nRow, int nCol, COLORREF& bk, COLORREF& fg) const;
    virtual void GetFixedTextColour(int nRow, int nCol, COLORREF& fg) const;
    virtual void AdjustTextRect(CDC* pDC, const CString& text, UINT nFormat, CRect& rect) const;
    virtual BOOL InvalidateWholeOnLineStep() const { return FALSE; }
    virtual void BeforeLeftPress() {}
    virtual BOOL SendsLeftPressNotice() const { return FALSE; }
    virtual void BeforeRightPress(CCellID& /*cell*/, UINT /*nFlags*/) {}
    virtual void BeforeTabKey() {}
    virtual void AfterKeyMove(UINT /*nChar*/, bool /*shift*/) {}
    virtual void OnControlKey(UINT nChar);
    virtual void OnDeleteKey() { OnEditDelete(); }
    virtual void OnBeginDrag();
    // Called once the grid has its window.
    virtual void OnAttached() {}
    // The first grid's title tip over the cell under the pointer.
    virtual void ShowTitleTip(CPoint /*point*/) {}
    virtual void HideTitleTip() {}
    // Paste hooks of the second grid: room for the text before anything is
    // written, and which fields a cell takes.
    virtual void PrepareForPaste(int /*nRow*/, int /*nCol*/, const CString& /*text*/) {}
    virtual BOOL AcceptsPastedText(int /*nRow*/, int /*nCol*/, const CString& /*text*/) const { return TRUE; }
    virtual int DraggedColumnWidth(int nCol, int width);
    virtual int DraggedRowHeight(int nRow, int height);
    void InvertStrip(CPoint at, bool vertical);
    // Counts the equal pairs among the non-empty texts of a column and,
    // unless quiet, shows them (or says there are none).
    int CountDuplicates(int nCol, BOOL bQuiet);
    // Replaces in the single selected cell; TRUE when its text changed.
    BOOL ReplaceInSelectedCell(const CString& text, CGridUndo** ppShared, int* pRow);

    void PreSubclassWindow() override;
    void ApplyFont(const LOGFONT& lf);
    BOOL ApplyUndoEntry(CGridUndo* pUndo, BOOL bUndo);
    CGridUndo* MakeInverseUndo(CGridUndo* pUndo, int nInverseKind);
    void DeleteUndoFrom(POSITION pos);
    void AddRowTexts(CGridUndo* pUndo, int nRow);
    void RestoreRow(const class CGridData* pData, BOOL bUndo);
    void DeleteAllRowData();
    void NumberRowsFrom(int firstRow);
    void SwapRows(int nRow1, int nRow2);
    // One pass of the sort and its recursion; SortTextRange starts it.
    void SortRangeStep(int nCol, BOOL bAscending, int low, int high, BOOL bRecord);
    BOOL m_bSortRecorded = FALSE;
    void DrawGridLinesOfCell(CDC* pDC, const CRect& rect);
    void ScrollBy(int nBar, UINT nSBCode);

    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg LRESULT OnSetFont(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnGetFont(WPARAM wParam, LPARAM lParam);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
    afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg UINT OnGetDlgCode();
    afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    afx_msg void OnCaptureChanged(CWnd* pWnd);
    afx_msg void OnSysColorChange();
    afx_msg void OnEndInPlaceEdit(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnSelectAllCommand();
    afx_msg void OnUpdateEditSelectAll(class CCmdUI* pCmdUI);
    afx_msg LRESULT OnFindNextMessage(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnReplaceMessage(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnReplaceAllMessage(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnFindOptionsMessage(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnReplaceTextMessage(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnShowRowMessage(WPARAM wParam, LPARAM lParam);
    afx_msg void OnEditCutCommand() { OnEditCut(); }
    afx_msg void OnEditCopyCommand() { OnEditCopy(); }
    afx_msg void OnEditDeleteCommand() { OnEditDelete(); }
    afx_msg void OnEditPasteCommand() { OnEditPaste(); }
    afx_msg void OnUpdateEditCopy(class CCmdUI* pCmdUI);
    afx_msg void OnUpdateEditCutOrDelete(class CCmdUI* pCmdUI);
    afx_msg void OnUpdateEditPaste(class CCmdUI* pCmdUI);
    DECLARE_MESSAGE_MAP()

public:
    // Fields, in the grids' own order where it matters to readers.
    CObList m_UndoList{10};
    POSITION m_posUndo = nullptr;
    int m_nEditRow = 0;
    int m_nEditCol = 0;
    int m_nFindColumn = 0;
    BOOL m_bFindMatchCase = FALSE;
    BOOL m_bFindMatchWidth = FALSE;
    BOOL m_bFindWholeCell = FALSE;
    CString m_strReplaceText;
    WORD m_arColumnTextLimit[1024] = {};

    COLORREF m_crTextColour = 0;
    COLORREF m_crTextBkColour = 0;
    COLORREF m_crBkColour = 0;
    COLORREF m_crFixedTextColour = 0;
    COLORREF m_crFixedBkColour = 0;
    COLORREF m_crGridColour = RGB(192, 192, 192);
    COLORREF m_crWindowText = 0;
    COLORREF m_crWindow = 0;
    COLORREF m_cr3DFace = 0;
    COLORREF m_cr3DShadow = 0;
    int m_nGridLines = GVL_BOTH;
    BOOL m_bEditable = TRUE;
    BOOL m_bModified = FALSE;
    BOOL m_bAllowDragAndDrop = FALSE;
    BOOL m_bListMode = FALSE;
    BOOL m_bSingleRowSelection = FALSE;
    BOOL m_bAllowDraw = TRUE;
    BOOL m_bEnableSelection = TRUE;
    BOOL m_bSortOnClick = TRUE;
    BOOL m_bHandleTabKey = TRUE;
    BOOL m_bDoubleBuffer = TRUE;
    BOOL m_bTitleTips = TRUE;
    int m_nRows = 0;
    int m_nFixedRows = 0;
    int m_nCols = 0;
    int m_nFixedCols = 0;
    CUIntArray m_arRowHeights;
    CUIntArray m_arColWidths;
    int m_nMargin = 0;
    int m_nDefCellWidth = 30;
    int m_nDefCellHeight = 10;
    int m_nVScrollMax = 0;
    int m_nHScrollMax = 0;
    LOGFONT m_Logfont{};
    CFont m_Font;
    CTypedPtrArray<CObArray, CGridRow*> m_RowData;
    int m_nMouseMode = 0;
    CPoint m_ptClickDown;
    CPoint m_ptLastMouse;
    CCellID m_cellClickDown;
    CCellID m_cellSelectionStart;
    CCellID m_idCurrentCell;
    UINT_PTR m_nTimerID = 0;
    int m_nTimerInterval = 25;
    int m_nResizeMargin = 3;
    int m_nWheelLines = 3;
    CMap<DWORD, DWORD, CCellID, CCellID&> m_mapSelected{10};
    CMap<DWORD, DWORD, CCellID, CCellID&> m_mapPrevSelected{10};
    BOOL m_bOleInitialised = FALSE;
    CCellID m_cellLastDragOver;
    BOOL m_bAscending = TRUE;
    int m_nSortColumn = -1;

protected:
    CWnd* m_pOwnerWnd = nullptr;
};

// The key of the selected-cell maps: column high, row low.
inline DWORD GridCellKey(int nRow, int nCol)
{
    return (static_cast<DWORD>(static_cast<WORD>(nCol)) << 16) | static_cast<WORD>(nRow);
}

// Reads the mouse-wheel step of the desktop settings; 3 when absent.
int GridWheelScrollLines();
