#pragma once
// CListCtrlEx: the report list of the program's dialogs. Typed columns sort
// on a header click; rows are owner-drawn with three highlight types, row
// marks, check boxes and per-column fonts; cells are edited in place; rows
// move or copy by drag and drop within and between lists, and header items
// drag to reorder columns; a cell too narrow for its text shows a tool tip.

#include "platform/core/Array.h"
#include "platform/core/OleDateTime.h"
#include "platform/gdi/Font.h"
#include "platform/win/ListCtrl.h"
#include "platform/win/MsgMap.h"
#include "platform/win/OleDataSource.h"
#include "platform/win/ToolTipCtrl.h"
#include "uitools/HeaderCtrlEx.h"
#include "uitools/OleListCtrlDropTarget.h"

#include <memory>

class CListCtrlExEdit;

// A row drag of any list is under way, and how many rows it carries.
extern BOOL g_bDragActive;
extern int g_nDragCount;

class CListCtrlEx : public CListCtrl {
    DECLARE_DYNAMIC(CListCtrlEx)
public:
    // Commands to the parent (WM_COMMAND with this number, lParam 0).
    static constexpr UINT kSorted = 1524;
    static constexpr UINT kDropped = 1525;
    // Drop options.
    static constexpr int kDropCopy = 1;
    static constexpr int kDropMove = 2;
    static constexpr int kDropOverwrite = 4;
    // Per-column and per-row tables.
    static constexpr int kMaxCols = 32;
    static constexpr int kMaxRows = 256;

    CListCtrlEx();
    ~CListCtrlEx() override;

    // ---- columns and items ----
    int AddColumn(LPCWSTR text, int index, int subItem = -1, int mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM,
                  int fmt = LVCFMT_LEFT, int width = 0);
    int AddItem(int item, int subItem, LPCWSTR text, int image = -1);
    void AutoNumber();
    int GetCols() const;
    BOOL SetColumnTypes(const BYTE* types, UINT count);
    BOOL EnableSort(BOOL enable);
    BOOL EnableHoriBorderLine(BOOL enable);
    BOOL EnableVertBorderLine(BOOL enable);
    int SetHighlightType(int type);
    int GetHighlightType() const { return m_nHighlightType; }
    BOOL SetBaseTime(CString text);
    int SetColFont(int col, LPCWSTR faceName, BYTE charSet);
    CFont* GetColFont(int col);
    void SetUseCheckBox(BOOL use) { m_bUseCheckBox = use; }
    void CheckBoxCol(int col, BOOL on);
    void DisableCheckBoxRow(int row, BOOL disable);
    BOOL IsModified() const { return m_bModified; }
    void SetModified(BOOL modified) { m_bModified = modified; }

    // What a row's item data stands in for while one sort runs.
    struct SortRecord {
        LPARAM data = 0;
        CString text;
        COleDateTime base;
    };
    // The sort callback: records of the sort (item data, cell text, base
    // time); the word holds the column type << 8 | (1 ascending, 0 descending).
    // Not a strict weak order (equal values compare +dir, unreadable dates 0).
    static int Compare(LPARAM a, LPARAM b, LPARAM sortWord);

    // ---- selection ----
    int GetSelectedItem() const;
    int GetSelectedItemCount() const;
    void SelectItem(int row);
    void UnselectItem(int row);
    void UnselectItemAll();
    void UnhighlightItemAll();
    void RedrawLastItem();
    void RepaintSelectedItems();
    BOOL GetItemFromPos(LVHITTESTINFO* info);

    // ---- in-place editing ----
    void EditColLimitText(int col, WORD limit);
    void EnableEditColOnlyNum(int col, BOOL only);
    void SetInputWindowStyle(DWORD style) { m_dwInputStyle = style; }
    void SetBeginEditMessageID(UINT id) { m_nBeginEditMsgID = id; }
    void SetEndEditMessageID(UINT id) { m_nEndEditMsgID = id; }
    void SetEndEditMessageID2(UINT id) { m_nEndEditMsgID2 = id; }
    CRect GetEditRect(int row, int col);
    void BeginEdit(int row, int col);
    void EndEdit();
    BOOL GetEditPosition(int* row, int* col) const;
    int GetLastSelectedRow() const { return m_nLastSelectedRow; }
    int GetLastSelectedCol() const { return m_nLastSelectedCol; }
    CListCtrlExEdit* GetEdit() const { return m_pEdit; }

    // ---- drag and drop ----
    void EnableDrag(int mode, int optSelf, int optOther);
    BOOL OleDragDropInitialize();
    BOOL EnableHeaderDrag(BOOL enable);
    BOOL SubclassHeaderCtrl();
    void SetOverWriteConfirmID(UINT msg) { m_nOverWriteConfirmID = msg; }
    int OverWriteConfirm(int row, int count);
    void SelectDropTarget(int row);
    void RemoveHighlightFromDropTarget();
    int HighlightDropTarget(CPoint point);
    void SetDragSourceRect();
    CRect GetDragSourceRect() const { return m_rcDragSource; }
    void DrawDragTargetMark(int row);
    void DragColumn(int from, int to);
    // The drag data block of the selected rows, or null.
    HGLOBAL BuildDragData();
    // The clipboard format the rows travel under.
    static CLIPFORMAT DragFormat();
    // How a row drag is carried out: by default the data source's own drag
    // loop; a test may put a function here that delivers it by hand.
    using DragRunner = DROPEFFECT (*)(CListCtrlEx& source, COleDataSource& data);
    static void SetDragRunner(DragRunner runner);

    // Handlers of the drop target (the target list's side).
    DROPEFFECT OnDragEnter(COleDataObject* data, DWORD keyState, CPoint point);
    DROPEFFECT OnDragOver(COleDataObject* data, DWORD keyState, CPoint point);
    BOOL OnDrop(COleDataObject* data, DROPEFFECT effect, CPoint point);
    void OnDragLeave();

    // ---- tool tip ----
    void RelayEvent(MSG* msg);
    CToolTipCtrl* GetToolTip() const { return m_pToolTip; }
    int GetTipRow() const { return m_nTipRow; }
    int GetTipCol() const { return m_nTipCol; }

    BOOL PreTranslateMessage(MSG* pMsg) override;
    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
    int OnCreate(LPCREATESTRUCT lpCreateStruct);

    // Public settings the owner writes directly.
    BOOL m_bDropOnSelf = TRUE;
    BOOL m_bAutoScroll = TRUE;
    int m_nScrollMargin = 10;
    int m_nScrollDelay = 300;
    int m_nScrollInterval = 100;
    BOOL m_bDeleteMoved = TRUE;
    BOOL m_bSepLines = FALSE;
    CArray<int, int>* m_pSepRows = nullptr;
    BOOL m_bToolTip = TRUE;
    BOOL m_bGroupMarks = FALSE;
    int m_nGroupKey = 0;
    BOOL m_bRecordData = FALSE;

    // The owner's row record when m_bRecordData is on: the list reads only
    // the greyed flag at its start.
    struct RowRecord {
        BOOL bGreyed;
    };

protected:
    void PreSubclassWindow() override;
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    afx_msg void OnPaint();
    afx_msg void OnSetFocus(CWnd* pOldWnd);
    afx_msg void OnKillFocus(CWnd* pNewWnd);
    afx_msg void OnHeaderClicked(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnEditKillFocus();
    afx_msg void OnEditNext();
    afx_msg void OnEditPrev();
    afx_msg void OnEditUp();
    afx_msg void OnEditDown();
    afx_msg void OnBegindrag(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnMouseHover(UINT nFlags, CPoint point);
    DECLARE_MESSAGE_MAP()

protected:
    // Steps of drawing a row that the grid list draws the same way.
    // The row's bounds, the device moved so that drawing goes in client
    // coordinates (the device may be the row alone).
    CRect RowBoundsOnDevice(CDC* dc, const DRAWITEMSTRUCT& dis);
    // The row's image and state.
    LVITEM RowImageAndState(int row);
    // Column 0's text in its label, inset by half the margin on the left.
    static void DrawLabelText(CDC* dc, const CRect& label, int margin, const CString& text, UINT format);
    // Past column 0: the clip opened to the row's cells, out to right at least.
    static void ClipToRowCells(CDC* dc, const CRect& bounds, int right);
    // Column col's cell from cellLeft on, with the column's format; cellLeft
    // moves past it. FALSE past the last column.
    BOOL NextColumnCell(int col, const CRect& bounds, int& cellLeft, CRect& cell, int& columnFormat);
    // A cell's text rectangle and its format aligned as its column is.
    static CRect CellTextRect(const CRect& cell, int margin);
    static UINT AlignedCellFormat(UINT format, int columnFormat);
    // The right edges of the columns in the selected pen, from below the
    // header to the client's bottom.
    void DrawColumnLines(CDC* dc, const CRect& client);

    // The column under x in row coordinates (a boundary belongs to the left
    // column), or -1.
    int ColumnFromX(int x);
    // Opens the edit on a cell without closing or storing anything first.
    void OpenEdit(int row, int col, const CRect& rect);
    // The open edit takes the column's font, digits-only flag and input method.
    void SetEditColumn(int col);
    // The open edit starts on the cell's text, all of it selected, and the
    // parent hears that editing began.
    void StartEditText(int row, int col);
    void CreateToolTip();
    int DropOptions() const;
    void MarkRows(int row, UINT state);

    COleListCtrlDropTarget m_DropTarget;
    COleDataSource m_DataSource;
    BOOL m_bDropRegistered = FALSE;
    BOOL m_bDragSource = FALSE;
    CRect m_rcDragSource;
    BOOL m_bDropped = FALSE;
    int m_nDropIndex = -1;
    std::unique_ptr<int[]> m_pDragItems;
    int m_nDragItems = 0;
    int m_nHighlightType = 0;
    BOOL m_bSort = FALSE;
    std::unique_ptr<BYTE[]> m_pColTypes;
    UINT m_nColTypes = 0;
    COleDateTime m_BaseTime;
    BOOL m_bHoriBorderLine = FALSE;
    BOOL m_bVertBorderLine = FALSE;
    int m_nSortCol = -1;
    BOOL m_bSortAscending = TRUE;
    CHeaderCtrlEx m_HeaderCtrl;
    WORD m_EditLimit[kMaxCols] = {};
    BYTE m_EditOnlyNum[kMaxCols] = {};
    CListCtrlExEdit* m_pEdit = nullptr;
    UINT m_nBeginEditMsgID = 0;
    UINT m_nEndEditMsgID = 0;
    DWORD m_dwInputStyle = ES_AUTOHSCROLL;
    UINT m_nEndEditMsgID2 = 0;
    int m_nLastSelectedRow = 0;
    int m_nLastSelectedCol = 0;
    BOOL m_bModified = FALSE;
    BOOL m_bColFont[kMaxCols] = {};
    CFont m_ColFonts[kMaxCols];
    CFont m_Font;
    CToolTipCtrl* m_pToolTip = nullptr;
    MSG m_ToolMsg{};
    int m_nTipRow = -1;
    int m_nTipCol = -1;
    BOOL m_bUseCheckBox = FALSE;
    BOOL m_CheckBoxCol[kMaxCols] = {};
    BOOL m_DisableCheckBoxRow[kMaxRows] = {};
    UINT m_nOverWriteConfirmID = 0;
    int m_nDragMode = 0;
    int m_nDragOptSelf = 0;
    int m_nDragOptOther = 0;
    int m_nFirstRowTop = -1;
    BOOL m_bEndLineShown = FALSE;
    // How the last drop into this list went: overwritten rather than
    // inserted, and how many rows it wrote.
    BOOL m_bDropOverwrote = FALSE;
    int m_nDropWritten = 0;
    int m_nDroppedAt = -1;  // the drop row, kept after the marks are cleared
};
