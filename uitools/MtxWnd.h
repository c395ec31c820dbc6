#pragma once
// CMtxWnd: a spreadsheet-like window with a fixed matrix of cells. Row 0
// holds the column headers, column 0 the row headers (both drawn as
// buttons); every cell has its own text, background, text colour, font and
// alignment. Columns can be resized with the mouse (width 0 hides one), one
// cell is active and has a one-cell editor, rows can be selected in the
// header column, and the body scrolls under the fixed headers.
//
// The settings an owner writes directly (m_nEnterMove, m_bRowSelect,
// m_bWrapRight, m_bGrid, m_bReadOnly, m_nSavedRow/Col, m_pColAlign,
// m_nMarkInterval, m_bEdited) are public members without setters.

#include "platform/core/Array.h"
#include "platform/core/Rect.h"
#include "platform/gdi/GdiTypes.h"
#include "platform/win/Wnd.h"

#include <vector>

class CBrush;
class CCell;
class CFont;
class CPageEdit;
class CPen;
class CScrollData;

// The range of cells a drawing step works on.
struct BOUND {
    int nTopRow;   // first row to draw
    int nLeftCol;  // first column to draw
    int nEndRow;   // row after the last one
    int nEndCol;   // column after the last one
    int xLeft;     // client x of the left edge of nLeftCol
    int xRight;    // client x of the right edge of the last column
    int yTop;      // client y of the top edge of nTopRow
    int yBottom;   // client y of the bottom edge of the last row
};

class CMtxWnd : public CWnd {
    DECLARE_DYNAMIC(CMtxWnd)
    friend class CPageEdit;

public:
    CMtxWnd();
    CMtxWnd(int rows, int cols, int param);
    ~CMtxWnd() override;

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

    // ---- the operations an owner's subclass may replace, in this order ----
    virtual int IsSplitLine(int x, int y);
    virtual int HeightInPixels(int points);
    virtual void Init();
    virtual void GetCellPosition(int index, int& row, int& col);
    virtual int GetCellIndex(int row, int col);
    virtual CCell* GetCell(int row, int col);
    virtual CCell* GetCell(int index);
    virtual void Paint(CDC& dc, int erase, CRect& rcPaint);
    virtual void Draw_ZeroZero(CDC& dc, CRect& rcPaint);
    virtual void Draw_ZeroRow(CDC& dc, BOUND& bound);
    virtual void Draw_ZeroCol(CDC& dc, BOUND& bound);
    virtual void Draw_Contents(CDC& dc, BOUND& bound);
    virtual void Draw_Grid(CDC& dc, BOUND& bound);
    virtual void CellEntry(CDC& dc, int row, int col, CRect rect);
    virtual void AdjustScrollBars();
    virtual void MarkActiveCell(bool erase, bool draw);
    virtual void MarkHeader(bool on);
    virtual void EditAccept(bool accept);
    virtual COLORREF GetCellColor(int row, int col);
    virtual int SetCellColor(int row, int col, COLORREF color);
    virtual CBrush* GetCellBrush(int row, int col);
    virtual bool SetCellText(int row, int col, const wchar_t* text);
    virtual int GetCellText(int row, int col, wchar_t* buffer, int length);
    virtual wchar_t* GetCellTextPtr(int row, int col);
    virtual int GetRowCount();
    virtual int GetColCount();
    virtual HFONT GetCellFontHandle(int row, int col);
    virtual CFont* GetCellFont(int row, int col);
    virtual int SetCellFont(int row, int col, LOGFONTW* lf);
    virtual int SetCellFont(int row, int col, int fontIndex);
    virtual int SetCellFont(int row, int col, HFONT font);
    virtual void SetCellAlign(int row, int col, short align);
    virtual short GetCellAlign(int row, int col);
    virtual COLORREF GetCellTextColor(int row, int col);
    virtual void SetCellTextColor(int row, int col, COLORREF color);
    virtual CFont* GetDefaultFont();

    // ---- sizes and positions ----
    int GetCellWidth() const { return m_nCellWidth; }
    int GetCellWidth(int col) const;
    // Stores only; the caller repaints.
    void SetCellWidth(int col, int width);
    int GetCellHeight() const { return m_nCellHeight; }
    int GetCurrentRow() const { return m_nCurRow; }
    int GetCurrentCol() const { return m_nCurCol; }
    int GetRowEx() const { return m_nRowEx; }
    int GetColEx() const { return m_nColEx; }
    int GetHScrollPos() const;
    int GetVScrollPos() const;
    int GetRow(CPoint point);
    int GetCol(CPoint point);
    // Shows the horizontal bar when the columns are wider than the window; never hides it.
    void HScrollChk();

    // ---- rows and contents ----
    BOOL RenumRow(int rows);
    void AllCellClear();
    int GetLastRow();
    int GetSelectedRowNum();
    int GetSelectedTopRow();
    void RedrawRow(int row, int selected);
    void RedrawCol(int col, int selected);
    void ReleaseSelectedRows();
    void ReleaseSelectedCols();

    // ---- the editor ----
    void EditVisible();
    // Stores the editor's text into the active cell without hiding it.
    void GetEditStrings();
    void SetFinalAct() { GetEditStrings(); }
    void LineEraseAfterWork();

    // ---- settings the owner writes ----
    int m_nEnterMove = 1;   // Enter in the editor: 0 stays, 1 moves right, else down
    BOOL m_bRowSelect = 0;  // clicks in the header column select rows
    BOOL m_bWrapRight = 1;  // Right and Tab in the last column go on in the next row
    COLORREF m_crBack = 0;  // the area outside the cells

protected:
    int m_nCols = 0;
    int m_nRows = 0;
    int m_nCells = 0;
    int m_nCellWidth = 0;
    int m_nCellHeight = 0;
    int m_nTotalWidth = 0;
    int m_nTotalHeight = 0;
    CScrollData* m_pScroll = nullptr;
    std::vector<CCell*> m_ppCells;
    std::vector<int> m_pRowHeights;
    std::vector<int> m_pColWidths;
    BYTE m_bResizing = 0;

public:
    BYTE m_bGrid = 1;
    BYTE m_bReadOnly = 0;

protected:
    CRect m_rcActive;
    int m_nCurRow = 1, m_nCurCol = 1;
    int m_nRowEx = 1, m_nColEx = 1;
    int m_nSizeCol = -1;
    int m_nSizeX = -1;
    int m_nSizeLeft = 0;
    int m_nSizeLimit = 0;

public:
    int m_nParam = 0;
    wchar_t m_chFill = L'.';
    int m_nSavedRow = 1, m_nSavedCol = 1;

protected:
    CFont* m_pDefaultFont = nullptr;
    CFont* m_pBoldFont = nullptr;
    CPen* m_pGridPen = nullptr;
    CPageEdit* m_pEdit = nullptr;
    HCURSOR m_hSizeCursor = nullptr;
    HCURSOR m_hArrowCursor = nullptr;
    CArray<CFont*, CFont*>* m_pFonts = nullptr;
    CArray<CBrush*, CBrush*>* m_pBrushes = nullptr;

public:
    std::vector<int> m_pRowSel;  // 1 marks a selected row
    std::vector<int> m_pColSel;  // 1 marks a selected column
    BOOL m_bEdited = 0;          // the user typed into the editor; the owner clears it
    std::vector<int> m_pColAlign;  // alignment of the cells of rows RenumRow adds
    int m_nMarkInterval = -1;    // asterisk interval of the last row's header after RenumRow
    std::vector<BYTE> m_pRowFlags;  // a byte per row for the owner

    CPageEdit* GetEdit() const { return m_pEdit; }
    int GetFontPoolSize() const;
    int GetBrushPoolSize() const;
    BOOL IsResizing() const { return m_bResizing; }

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnPaint();
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    afx_msg void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    DECLARE_MESSAGE_MAP()

private:
    void Construct(int rows, int cols, int param);
    // The range of cells that reaches into the rectangle.
    BOUND BoundOf(const CRect& rc);
    // Left edge as shown of a column that is not scrolled out (0 for column 0).
    int ColLeft(int col) const;
    int RowTop(int row) const;
    bool RowShown(int row) const;
    void SendEditEnter();
    // Moves the active cell and marks it.
    void MoveTo(int row, int col);
    void ColourRow(int row, int selected);
    void DrawRowCells(int row);
    void DrawColHeader(int col);
    void ClearPools();
};
