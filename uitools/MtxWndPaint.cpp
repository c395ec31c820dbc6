// Painting of the cell matrix window: header buttons, cells with their
// pooled brushes and fonts, texts cut with "..", the grid, the mark of the
// active cell with its bold headers, and the colours of selected rows.
#include "uitools/MtxWnd.h"

#include "platform/gdi/Brush.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Font.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/Pen.h"
#include "platform/win/ClientDC.h"
#include "platform/win/PaintDC.h"
#include "platform/win/WinApi.h"
#include "uitools/Cell.h"
#include "uitools/PageEdit.h"
#include "uitools/ScrollData.h"

#include <algorithm>
#include <cwchar>

namespace {
const COLORREF kBlack = RGB(0, 0, 0);
const COLORREF kWhite = RGB(255, 255, 255);
}  // namespace

void CMtxWnd::OnPaint()
{
    CPaintDC dc(this);
    CRect rc(dc.m_ps.rcPaint);
    Paint(dc, dc.m_ps.fErase, rc);
}

// Gives the x where a column starts at the present scroll position: column 0 is fixed and the
// columns after the position follow it. With widths of 50, 80, 80, 80 and position 1, column 3
// starts at 50 + 80 = 130. A column scrolled out of view also gives 50, so visibility has to be
// checked separately.
int CMtxWnd::ColLeft(int col) const
{
    if (col <= 0)
        return 0;
    int x = m_pColWidths[0];
    for (int c = GetHScrollPos() + 1; c < col && c < m_nCols; ++c)
        x += m_pColWidths[static_cast<size_t>(c)];
    return x;
}

int CMtxWnd::RowTop(int row) const
{
    if (row <= 0)
        return 0;
    int y = m_pRowHeights[0];
    for (int r = GetVScrollPos() + 1; r < row && r < m_nRows; ++r)
        y += m_pRowHeights[static_cast<size_t>(r)];
    return y;
}

// Tests only the top side; a row below the bottom edge of the window still counts as shown.
bool CMtxWnd::RowShown(int row) const { return row > 0 && row < m_nRows && row > GetVScrollPos(); }

// Finds the cells a rectangle touches, headers left out. The ranges are half open: nEndCol and
// nEndRow are one past the last, and xRight and yBottom are where the last cell ends. With a fixed
// width of 50, columns of 80 and no scrolling, a rectangle from 140 to 300 gives columns 2 to 4,
// nEndCol 5, xLeft 130 and xRight 370. Beyond the last column the range is empty.
BOUND CMtxWnd::BoundOf(const CRect& rc)
{
    BOUND b{};
    int x = m_pColWidths[0];
    int c = GetHScrollPos() + 1;
    while (c < m_nCols && x + m_pColWidths[static_cast<size_t>(c)] <= rc.left) {
        x += m_pColWidths[static_cast<size_t>(c)];
        ++c;
    }
    b.nLeftCol = c;
    b.xLeft = x;
    while (x < rc.right && c < m_nCols) {
        x += m_pColWidths[static_cast<size_t>(c)];
        ++c;
    }
    b.nEndCol = c;
    b.xRight = x;

    int y = m_pRowHeights[0];
    int r = GetVScrollPos() + 1;
    while (r < m_nRows && y + m_pRowHeights[static_cast<size_t>(r)] <= rc.top) {
        y += m_pRowHeights[static_cast<size_t>(r)];
        ++r;
    }
    b.nTopRow = r;
    b.yTop = y;
    while (y < rc.bottom && r < m_nRows) {
        y += m_pRowHeights[static_cast<size_t>(r)];
        ++r;
    }
    b.nEndRow = r;
    b.yBottom = y;
    return b;
}

void CMtxWnd::Paint(CDC& dc, int /*erase*/, CRect& rcPaint)
{
    if (m_pScroll == nullptr)
        return;  // not created yet
    BOUND b = BoundOf(rcPaint);
    Draw_ZeroZero(dc, rcPaint);
    Draw_ZeroRow(dc, b);
    Draw_ZeroCol(dc, b);
    Draw_Contents(dc, b);
    // The grid follows the contents, whose fills would cover it.
    if (m_bGrid)
        Draw_Grid(dc, b);
    // MarkActiveCell begins with SendEditEnter, so calling it with the editor open would end the
    // editing on every repaint. It need not erase, since the contents were just painted over, and
    // it sets m_rcActive anew after a change of widths.
    if (m_pEdit == nullptr || m_pEdit->m_hWnd == nullptr || !m_pEdit->IsWindowVisible())
        MarkActiveCell(false, true);
    CBrush back(m_crBack);
    if (b.xRight < rcPaint.right) {
        CRect r(b.xRight, rcPaint.top, rcPaint.right, rcPaint.bottom);
        dc.FillRect(&r, &back);
    }
    if (b.yBottom < rcPaint.bottom) {
        CRect r(rcPaint.left, b.yBottom, rcPaint.right, rcPaint.bottom);
        dc.FillRect(&r, &back);
    }
}

void CMtxWnd::Draw_ZeroZero(CDC& dc, CRect& rcPaint)
{
    const int w0 = m_pColWidths[0];
    const int h0 = m_pRowHeights[0];
    // The corner is skipped only when the rectangle lies both right of and below it; during a
    // resize it is drawn every time.
    if (rcPaint.left > w0 && rcPaint.top > h0 && !m_bResizing)
        return;
    CRect rc(0, 0, w0 + 1, h0 + 1);
    dc.DrawEdge(&rc, EDGE_ETCHED, BF_RECT | BF_MIDDLE);
    CellEntry(dc, 0, 0, rc);
}

namespace {
// Black along the top and left, white along the bottom and right.
void SunkenFrame(CDC& dc, const CRect& rc)
{
    CPen black(PS_SOLID, 1, kBlack);
    CPen white(PS_SOLID, 1, kWhite);
    CPen* old = dc.SelectObject(&black);
    dc.MoveTo(rc.left, rc.bottom - 1);
    dc.LineTo(rc.left, rc.top);
    dc.LineTo(rc.right, rc.top);
    dc.SelectObject(&white);
    dc.MoveTo(rc.left + 1, rc.bottom - 1);
    dc.LineTo(rc.right - 1, rc.bottom - 1);
    dc.LineTo(rc.right - 1, rc.top);
    // The old pen goes back before the local pens are destroyed, since a GDI object must not be
    // deleted while selected.
    dc.SelectObject(old);
}
}  // namespace

void CMtxWnd::Draw_ZeroRow(CDC& dc, BOUND& bound)
{
    const int h0 = m_pRowHeights[0];
    int x = bound.xLeft;
    for (int c = bound.nLeftCol; c < bound.nEndCol && c < m_nCols; ++c) {
        const int w = m_pColWidths[static_cast<size_t>(c)];
        if (c > GetHScrollPos()) {
            CRect rc(x, 0, x + w, h0);
            if (m_pColSel[static_cast<size_t>(c)] == 1) {
                // A one-cell range lets Draw_Contents fill the selected header with the colour
                // that RedrawCol stored in its cell.
                BOUND one{0, c, 1, c + 1, x, x + w, 0, h0};
                Draw_Contents(dc, one);
                SunkenFrame(dc, rc);
            } else {
                dc.DrawEdge(&rc, BDR_RAISEDINNER, BF_RECT | BF_MIDDLE);
            }
            // The text comes last, because DrawEdge with BF_MIDDLE fills the whole button.
            CellEntry(dc, 0, c, rc);
        }
        x += w;
    }
}

void CMtxWnd::Draw_ZeroCol(CDC& dc, BOUND& bound)
{
    const int w0 = m_pColWidths[0];
    int y = bound.yTop;
    for (int r = bound.nTopRow; r < bound.nEndRow && r < m_nRows; ++r) {
        const int h = m_pRowHeights[static_cast<size_t>(r)];
        if (r > GetVScrollPos()) {
            if (m_pRowSel[static_cast<size_t>(r)] == 1) {
                // Counts bands of m_nCellHeight from the top, as GetRow does, so it relies on rows
                // of equal height: position 5 and row 7 give 2 * 20 = 40.
                const int ys = m_nCellHeight * (r - GetVScrollPos());
                CRect rc(0, ys, w0, ys + h);
                BOUND one{r, 0, r + 1, 1, 0, w0, ys, ys + h};
                Draw_Contents(dc, one);
                SunkenFrame(dc, rc);
                CellEntry(dc, r, 0, rc);
            } else {
                CRect rc(0, y, w0, y + h);
                dc.DrawEdge(&rc, BDR_RAISEDINNER, BF_RECT | BF_MIDDLE);
                CellEntry(dc, r, 0, rc);
            }
        }
        y += h;
    }
}

void CMtxWnd::Draw_Contents(CDC& dc, BOUND& bound)
{
    int y = bound.yTop;
    for (int r = bound.nTopRow; r < bound.nEndRow && r < m_nRows; ++r) {
        const int h = m_pRowHeights[static_cast<size_t>(r)];
        int x = bound.xLeft;
        for (int c = bound.nLeftCol; c < bound.nEndCol && c < m_nCols; ++c) {
            const int w = m_pColWidths[static_cast<size_t>(c)];
            CBrush* brush = GetCellBrush(r, c);
            CBrush* old = brush != nullptr ? dc.SelectObject(brush) : nullptr;
            dc.PatBlt(x, y, w, h, PATCOPY);
            CellEntry(dc, r, c, CRect(x, y, x + w, y + h));
            // Restoring after each cell leaves no pooled brush selected in the DC.
            if (old != nullptr)
                dc.SelectObject(old);
            x += w;
        }
        y += h;
    }
}

void CMtxWnd::Draw_Grid(CDC& dc, BOUND& bound)
{
    CPen* old = m_pGridPen != nullptr ? dc.SelectObject(m_pGridPen) : nullptr;
    int y = bound.yTop;
    for (int r = bound.nTopRow; r < bound.nEndRow && r < m_nRows; ++r) {
        // Each row gets its top line and each column its left line; the outer right and bottom
        // edges get none.
        dc.MoveTo(bound.xLeft, y);
        dc.LineTo(bound.xRight, y);
        y += m_pRowHeights[static_cast<size_t>(r)];
    }
    int x = bound.xLeft;
    for (int c = bound.nLeftCol; c < bound.nEndCol && c < m_nCols; ++c) {
        dc.MoveTo(x, bound.yTop);
        dc.LineTo(x, bound.yBottom);
        x += m_pColWidths[static_cast<size_t>(c)];
    }
    if (old != nullptr)
        dc.SelectObject(old);
}

void CMtxWnd::CellEntry(CDC& dc, int row, int col, CRect rect)
{
    CCell* cell = GetCell(row, col);
    if (cell == nullptr || cell->m_pText == nullptr)
        return;
    rect.DeflateRect(1, 1);
    if (rect.Width() <= 0 || rect.Height() <= 0)
        return;  // a hidden column shows nothing
    const int oldMode = dc.GetBkMode();
    if (oldMode != TRANSPARENT)
        dc.SetBkMode(TRANSPARENT);
    CFont* font = GetCellFont(row, col);
    // The font has to be selected before any text is measured.
    CFont* oldFont = font != nullptr ? dc.SelectObject(font) : nullptr;

    const CString text(cell->m_pText);
    const int textWidth = dc.GetTextExtent(text).cx;
    // Only data cells are shortened; a long header text is just clipped.
    const bool tooLong = row > 0 && col > 0 && textWidth > rect.Width();

    const int baseline = rect.bottom - 2;
    // Only the horizontal part of an alignment places the text; values other
    // than left, right and centre go by their right and centre bits.
    const UINT horizontal = static_cast<UINT>(cell->m_nAlign) & TA_CENTER;
    int x = rect.left + 2;
    if (horizontal == TA_CENTER)
        x = (rect.left + rect.right) / 2;
    else if (horizontal == TA_RIGHT)
        x = rect.right - 2;
    const UINT oldAlign = dc.SetTextAlign(horizontal | TA_BOTTOM);
    const COLORREF oldColor = dc.SetTextColor(cell->m_crText);

    if (!tooLong) {
        dc.ExtTextOut(x, baseline, ETO_CLIPPED, &rect, text, nullptr);
    } else {
        const CString dots(L"..");
        // With a rectangle 58 wide and dots of 6, 58 - 6 - 4 leaves 48 pixels, so six letters of 8
        // pixels fit before the dots. The shortened text is drawn from the left whatever the
        // cell's alignment.
        const int avail = rect.Width() - dc.GetTextExtent(dots).cx - 4;
        if (avail > 0) {
            int n = 0;
            while (n < text.GetLength() && dc.GetTextExtent(text.GetString(), n + 1).cx <= avail)
                ++n;
            const CString cut = text.Left(n) + dots;
            dc.SetTextAlign(TA_LEFT | TA_BOTTOM);
            dc.ExtTextOut(rect.left + 2, baseline, ETO_CLIPPED, &rect, cut, nullptr);
        } else {
            // Where not even the dots fit, the cell is filled with m_chFill. The minimum of 1
            // prevents a division by zero, and the two extra characters cover the remainder: a
            // width of 10 and a character of 4 give 10 / 4 + 2 = 4 characters, clipped at the
            // edge.
            const int fillWidth = std::max(1, static_cast<int>(dc.GetTextExtent(&m_chFill, 1).cx));
            const int count = rect.Width() / fillWidth + 2;
            CString fill;
            for (int i = 0; i < count; ++i)
                fill += m_chFill;
            dc.ExtTextOut(x, baseline, ETO_CLIPPED, &rect, fill, nullptr);
        }
    }

    dc.SetTextAlign(oldAlign);
    dc.SetTextColor(oldColor);
    if (oldFont != nullptr)
        dc.SelectObject(oldFont);
    if (oldMode != TRANSPARENT)
        dc.SetBkMode(oldMode);
}

void CMtxWnd::SendEditEnter()
{
    // SendMessage returns only after the editor has handled the Return. With the editor hidden
    // nothing happens, so the scroll, mouse and marking code can call this freely.
    if (m_pEdit != nullptr && m_pEdit->m_hWnd != nullptr && m_pEdit->IsWindowVisible())
        m_pEdit->SendMessage(WM_CHAR, VK_RETURN, 1);
}

// Erasing works on the old cell (m_nRowEx, m_nColEx) and the m_rcActive left from the last
// drawing; drawing then recomputes m_rcActive for the current cell. The two steps must stay in
// this order. The null brush makes Rectangle draw only the frame, so the text inside survives, and
// erasing repaints that frame in the cell's own colour.
void CMtxWnd::MarkActiveCell(bool erase, bool draw)
{
    if (m_hWnd == nullptr || m_pScroll == nullptr)
        return;
    SendEditEnter();
    CClientDC dc(this);
    CGdiObject* oldBrush = dc.SelectStockObject(NULL_BRUSH);
    if (erase) {
        if (GetHScrollPos() < m_nColEx && GetVScrollPos() < m_nRowEx && m_nRowEx < m_nRows && m_nColEx < m_nCols) {
            CPen pen(PS_SOLID, 2, GetCellColor(m_nRowEx, m_nColEx));
            CPen* old = dc.SelectObject(&pen);
            dc.Rectangle(m_rcActive.left + 2, m_rcActive.top + 2, m_rcActive.right, m_rcActive.bottom);
            dc.SelectObject(old);
            MarkHeader(false);
        } else if (m_nColEx > 0 || m_nRowEx > 0) {
            MarkHeader(false);
        }
    }
    if (draw && GetHScrollPos() < m_nCurCol && GetVScrollPos() < m_nCurRow && m_nCurRow < m_nRows &&
        m_nCurCol < m_nCols) {
        const int x = ColLeft(m_nCurCol);
        int y = 0;
        // Adds up one height for each band above the cell, starting with the header row, so this
        // too relies on rows of equal height.
        for (int r = GetVScrollPos(); r < m_nCurRow; ++r)
            y += m_pRowHeights[static_cast<size_t>(r - GetVScrollPos())];
        m_rcActive.SetRect(x, y, x + m_pColWidths[static_cast<size_t>(m_nCurCol)],
                           y + m_pRowHeights[static_cast<size_t>(m_nCurRow)]);
        CPen pen(PS_SOLID, 2, GetSysColor(COLOR_WINDOWTEXT));
        CPen* old = dc.SelectObject(&pen);
        dc.Rectangle(m_rcActive.left + 2, m_rcActive.top + 2, m_rcActive.right, m_rcActive.bottom);
        dc.SelectObject(old);
        // The hidden editor follows the active cell here, so EditVisible only has to show it.
        if (m_pEdit != nullptr && m_pEdit->m_hWnd != nullptr)
            m_pEdit->SetWindowPos(nullptr, m_rcActive.left + 2, m_rcActive.top + 2, m_rcActive.Width() - 2,
                                  m_rcActive.Height() - 2, SWP_NOZORDER | SWP_NOREDRAW | SWP_NOACTIVATE);
        MarkHeader(true);
    }
    if (oldBrush != nullptr)
        dc.SelectObject(oldBrush);
}

// Redraws the row header and the column header of one cell, taking their extents from m_rcActive,
// which must still belong to that cell. The font is stored in the header cells, so later repaints
// keep the bold text until a call with on = false puts the default font back.
void CMtxWnd::MarkHeader(bool on)
{
    if (m_hWnd == nullptr || m_pScroll == nullptr)
        return;
    CClientDC dc(this);
    CRect rowHeader(0, m_rcActive.top, m_pColWidths[0], m_rcActive.bottom);
    CRect colHeader(m_rcActive.left, 0, m_rcActive.right, m_pRowHeights[0]);
    const int row = on ? m_nCurRow : m_nRowEx;
    const int col = on ? m_nCurCol : m_nColEx;
    CFont* font = on ? m_pBoldFont : m_pDefaultFont;
    for (int i = 0; i < 2; ++i) {
        CRect rc = i == 0 ? rowHeader : colHeader;
        const int r = i == 0 ? row : 0;
        const int c = i == 0 ? 0 : col;
        if (on)
            dc.DrawEdge(&rc, EDGE_RAISED, BF_RECT | BF_MIDDLE);
        dc.DrawEdge(&rc, BDR_RAISEDINNER, BF_RECT | BF_MIDDLE);
        if (font != nullptr && GetCell(r, c) != nullptr)
            SetCellFont(r, c, static_cast<HFONT>(*font));
        CellEntry(dc, r, c, rc);
    }
}

// ---- selection colours ----

void CMtxWnd::ColourRow(int row, int selected)
{
    // The colours are written into the cells themselves. Releasing a row sets the standard
    // colours, not those the cells had before the selection.
    SetCellColor(row, 0, GetSysColor(selected ? COLOR_BTNSHADOW : COLOR_BTNFACE));
    SetCellTextColor(row, 0, selected ? kWhite : kBlack);
    for (int c = 1; c < m_nCols; ++c) {
        SetCellColor(row, c, selected ? kBlack : GetSysColor(COLOR_WINDOW));
        SetCellTextColor(row, c, selected ? kWhite : kBlack);
    }
}

void CMtxWnd::DrawRowCells(int row)
{
    if (m_hWnd == nullptr || m_pScroll == nullptr || !RowShown(row))
        return;
    CRect client;
    GetClientRect(&client);
    const int y = RowTop(row);
    BOUND b = BoundOf(CRect(0, y, client.right, y + m_pRowHeights[static_cast<size_t>(row)]));
    // BoundOf supplies the columns; the row values are set outright, because it would step over a
    // row of zero height.
    b.nTopRow = row;
    b.nEndRow = row + 1;
    b.yTop = y;
    b.yBottom = y + m_pRowHeights[static_cast<size_t>(row)];
    CClientDC dc(this);
    Draw_Contents(dc, b);
    Draw_Grid(dc, b);
    Draw_ZeroCol(dc, b);
}

void CMtxWnd::DrawColHeader(int col)
{
    if (m_hWnd == nullptr || m_pScroll == nullptr || col <= GetHScrollPos() || col >= m_nCols)
        return;
    const int x = ColLeft(col);
    const int w = m_pColWidths[static_cast<size_t>(col)];
    BOUND b{0, col, 1, col + 1, x, x + w, 0, m_pRowHeights[0]};
    CClientDC dc(this);
    Draw_ZeroRow(dc, b);
}

void CMtxWnd::RedrawRow(int row, int selected)
{
    if (row < 0 || row >= m_nRows)
        return;
    if (selected == 1) {
        // A selection replaces the active cell.
        m_nRowEx = m_nCurRow;
        m_nColEx = m_nCurCol;
        // The frame is erased while the old cell is still known. Setting everything to 0
        // afterwards means no active cell: EditVisible then does nothing, and selecting further
        // rows finds no frame to erase.
        MarkActiveCell(true, false);
        m_nCurRow = m_nCurCol = 0;
        m_nRowEx = m_nColEx = 0;
    }
    // The flag and the colours come before the drawing, which reads both. A row scrolled out of
    // view still gets them and shows them when it comes back.
    m_pRowSel[static_cast<size_t>(row)] = selected == 1 ? 1 : 0;
    ColourRow(row, selected == 1);
    DrawRowCells(row);
}

void CMtxWnd::RedrawCol(int col, int selected)
{
    if (col < 0 || col >= m_nCols)
        return;
    m_pColSel[static_cast<size_t>(col)] = selected == 1 ? 1 : 0;
    // Only the header cell changes; the column's data cells and the active cell stay as they are.
    SetCellColor(0, col, GetSysColor(selected == 1 ? COLOR_BTNSHADOW : COLOR_BTNFACE));
    SetCellTextColor(0, col, selected == 1 ? kWhite : kBlack);
    DrawColHeader(col);
}

void CMtxWnd::ReleaseSelectedRows()
{
    // Starts at 1, since row 0 holds the column headers. RedrawRow with 0 leaves the active cell
    // alone.
    for (int r = 1; r < m_nRows; ++r)
        if (m_pRowSel[static_cast<size_t>(r)] == 1)
            RedrawRow(r, 0);
}

void CMtxWnd::ReleaseSelectedCols()
{
    for (int c = 1; c < m_nCols; ++c)
        if (m_pColSel[static_cast<size_t>(c)] == 1)
            RedrawCol(c, 0);
}
