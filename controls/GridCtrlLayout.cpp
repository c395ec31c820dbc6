// Geometry and painting of the grids: where cells lie for the current
// scroll position, the scroll ranges, and the cell-by-cell painting.
#include "controls/GridCtrlBase.h"
#include "controls/GridMemDC.h"

#include "platform/gdi/Brush.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/Pen.h"
#include "platform/win/PaintDC.h"
#include "platform/win/WinApi.h"

#include <algorithm>

namespace {

// One axis of a grid, its columns or its rows: the fixed ones first, then
// the scrolled ones from the first shown.
struct GridAxis {
    // A reference, so an axis reads the grid's sizes as they are at each call and must not outlive
    // the grid; it is built on the spot wherever it is needed.
    const CGridCtrlBase& grid;
    bool columns;

    int Fixed() const { return columns ? grid.GetFixedColumnCount() : grid.GetFixedRowCount(); }
    int Count() const { return columns ? grid.GetColumnCount() : grid.GetRowCount(); }
    int Size(int i) const { return columns ? grid.GetColumnWidth(i) : grid.GetRowHeight(i); }
    // Covers from up to but not including to, and gives 0 when to is not above from.
    int Extent(int from, int to) const
    {
        int n = 0;
        for (int i = from; i < to; ++i)
            n += Size(i);
        return n;
    }
    int FixedExtent() const { return Extent(0, Fixed()); }
    // The first scrolled one shown at a scroll position.
    int FirstShown(int scrollPos) const
    {
        int i = Fixed();
        // A position inside a cell counts that cell as scrolled away, so the scrolled part always
        // starts on a whole cell. With sizes of 20 and a position of 25, at goes 0, 20, 40 and the
        // third scrolled one comes first. The Count() - 1 bound keeps the last one showing however
        // far the position goes.
        for (int at = 0; at < scrollPos && i < Count() - 1;)
            at += Size(i++);
        return i;
    }
    // Where one begins, with the scrolled ones from firstShown.
    int Origin(int i, int firstShown) const
    {
        // Fixed ones ignore firstShown. For scrolled ones i must not be below firstShown, as the
        // empty extent would then place it right after the fixed ones; GetCellOrigin rejects such
        // cells beforehand.
        return i < Fixed() ? Extent(0, i) : FixedExtent() + Extent(firstShown, i);
    }
    // The last one shown (only wholly shown ones when fully) within limit;
    // end gets where the shown ones end, or limit where they reach it.
    int LastShown(int firstShown, int limit, bool fully, int* end = nullptr) const
    {
        int at = FixedExtent();
        int i = firstShown;
        // Stops at the one that reaches limit. With 50 of fixed extent, sizes of 30 and a limit of
        // 100, at goes 80, 110 and the second scrolled one is the last shown, cut off at 100.
        for (; i < Count(); ++i) {
            at += Size(i);
            if (at >= limit)
                break;
        }
        // When all of them end short of limit the loop leaves i at Count(), one past the last
        // index.
        int last = std::min(i, Count() - 1);
        // The one that crosses limit is dropped, but one that ends exactly on it stays. If not
        // even the first shown fits, the result is one below firstShown.
        if (fully && last > 0 && at > limit)
            --last;
        if (end != nullptr)
            *end = i < Count() ? limit : at;
        return last;
    }
};

// Lays the ones from first to last along an axis from start, and calls
// each(index, first pixel, last pixel); with a clip range, those outside it
// are passed over.
template <class Each>
void Lay(const GridAxis& axis, int first, int last, int start, const std::pair<LONG, LONG>* clip, Each each)
{
    // Pixels are inclusive at both ends: from a start of 0, sizes of 20 give 0 to 19, then 20 to
    // 39. A size of 0 gives a last pixel one below the first, and the next one starts at the same
    // pixel.
    int hi = start - 1;
    for (int i = first; i <= last; ++i) {
        const int lo = hi + 1;
        hi = lo + axis.Size(i) - 1;
        // Positions only grow, so nothing after this one can reach the clip range either; the ones
        // before the range are skipped one by one because their sizes still have to be added up.
        if (clip != nullptr && lo > clip->second)
            break;
        if (clip != nullptr && hi < clip->first)
            continue;
        each(i, lo, hi);
    }
}

// Lays the cells of rows [row0, row1] and columns [col0, col1] from (left,
// top) and draws each; with a clip box, those outside it are passed over.
template <class Draw>
void ForCells(const GridAxis& rows, int row0, int row1, int top, const GridAxis& cols, int col0, int col1, int left,
              const CRect* clip, Draw draw)
{
    const std::pair<LONG, LONG> across = clip ? std::pair(clip->left, clip->right) : std::pair<LONG, LONG>();
    const std::pair<LONG, LONG> down = clip ? std::pair(clip->top, clip->bottom) : std::pair<LONG, LONG>();
    // The row test comes first, so the columns of a row outside the clip are not walked at all.
    Lay(rows, row0, row1, top, clip ? &down : nullptr, [&](int row, int t, int b) {
        Lay(cols, col0, col1, left, clip ? &across : nullptr,
            [&](int col, int l, int r) { draw(row, col, CRect(l, t, r, b)); });
    });
}

}  // namespace

int CGridCtrlBase::GetFixedRowHeight() const { return GridAxis{*this, false}.FixedExtent(); }

int CGridCtrlBase::GetFixedColumnWidth() const { return GridAxis{*this, true}.FixedExtent(); }

int CGridCtrlBase::GetVirtualWidth() const { return GridAxis{*this, true}.Extent(0, m_nCols); }

int CGridCtrlBase::GetVirtualHeight() const { return GridAxis{*this, false}.Extent(0, m_nRows); }

// Turns the two pixel scroll positions into cells. Without a window GetScrollPos32 gives 0, which
// leads to the first cells after the fixed ones.
CCellID CGridCtrlBase::GetTopLeftScrolledCell()
{
    CCellID id;
    id.col = GridAxis{*this, true}.FirstShown(GetScrollPos32(SB_HORZ));
    id.row = GridAxis{*this, false}.FirstShown(GetScrollPos32(SB_VERT));
    return id;
}

// Fails for a cell scrolled off above or to the left, but not for one beyond the right or bottom
// of the window: that one gets an origin outside the client area.
BOOL CGridCtrlBase::GetCellOrigin(int nRow, int nCol, LPPOINT p)
{
    if (!IsValid(nRow, nCol) || p == nullptr)
        return FALSE;
    CCellID idTopLeft;
    // A cell in the fixed corner does not depend on scrolling, so the scroll position is not read
    // for it; Origin does not use idTopLeft in that case.
    if (nCol >= m_nFixedCols || nRow >= m_nFixedRows)
        idTopLeft = GetTopLeftScrolledCell();
    if ((nRow >= m_nFixedRows && nRow < idTopLeft.row) || (nCol >= m_nFixedCols && nCol < idTopLeft.col))
        return FALSE;
    p->x = GridAxis{*this, true}.Origin(nCol, idTopLeft.col);
    p->y = GridAxis{*this, false}.Origin(nRow, idTopLeft.row);
    return TRUE;
}

// Right and bottom are the last pixels inside the cell, not one past them: a column of width 20 at
// 50 gives 50 to 69. Callers that hand the rectangle to GDI or InvalidateRect add 1 to both.
BOOL CGridCtrlBase::GetCellRect(int nRow, int nCol, LPRECT pRect)
{
    CPoint origin;
    if (pRect == nullptr || !GetCellOrigin(nRow, nCol, &origin))
        return FALSE;
    pRect->left = origin.x;
    pRect->top = origin.y;
    pRect->right = origin.x + GetColumnWidth(nCol) - 1;
    pRect->bottom = origin.y + GetRowHeight(nRow) - 1;
    return TRUE;
}

BOOL CGridCtrlBase::GetTextRect(int nRow, int nCol, LPRECT pRect)
{
    if (GetCell(nRow, nCol) == nullptr)
        return FALSE;
    return GetCellRect(nRow, nCol, pRect);
}

// Built from the origins of the two corner cells, so it fails when the first corner is scrolled
// off, even if part of the range still shows. InvalidateCellRange cuts the range to the visible
// cells first for this reason.
BOOL CGridCtrlBase::GetCellRangeRect(const CCellRange& cellRange, LPRECT lpRect)
{
    CPoint minOrigin, maxOrigin;
    if (lpRect == nullptr || !GetCellOrigin(cellRange.GetMinRow(), cellRange.GetMinCol(), &minOrigin) ||
        !GetCellOrigin(cellRange.GetMaxRow(), cellRange.GetMaxCol(), &maxOrigin))
        return FALSE;
    lpRect->left = minOrigin.x;
    lpRect->top = minOrigin.y;
    lpRect->right = maxOrigin.x + GetColumnWidth(cellRange.GetMaxCol()) - 1;
    lpRect->bottom = maxOrigin.y + GetRowHeight(cellRange.GetMaxRow()) - 1;
    return TRUE;
}

// The range holds scrolled cells only and may end in partly shown ones. The rectangle differs from
// it: it starts at 0, 0, takes in the fixed cells, and ends where the cells end or at the client
// edge.
CCellRange CGridCtrlBase::GetVisibleCellRange(LPRECT pRect)
{
    CRect rect;
    GetClientRect(&rect);
    const CCellID idTopLeft = GetTopLeftScrolledCell();
    int right = 0, bottom = 0;
    const int maxVisibleRow = GridAxis{*this, false}.LastShown(idTopLeft.row, rect.bottom, false, &bottom);
    const int maxVisibleCol = GridAxis{*this, true}.LastShown(idTopLeft.col, rect.right, false, &right);
    if (pRect != nullptr) {
        pRect->left = pRect->top = 0;
        pRect->right = right;
        pRect->bottom = bottom;
    }
    return CCellRange(idTopLeft.row, idTopLeft.col, maxVisibleRow, maxVisibleCol);
}

// Starts at the same cell as GetVisibleCellRange but leaves out a last row or column that the
// client edge cuts off.
CCellRange CGridCtrlBase::GetFullyVisibleCellRange()
{
    CRect rect;
    GetClientRect(&rect);
    const CCellID idTopLeft = GetTopLeftScrolledCell();
    return CCellRange(idTopLeft.row, idTopLeft.col, GridAxis{*this, false}.LastShown(idTopLeft.row, rect.bottom, true),
                      GridAxis{*this, true}.LastShown(idTopLeft.col, rect.right, true));
}

namespace {

// The row or column under a coordinate along one axis: the fixed ones from
// 0, the scrolled ones from the end of the fixed ones starting at the first
// shown; -1 outside (or over a fixed one when those are not asked for).
template <class SizeOf>
int CellAlong(int at, int fixedExtent, int fixedCount, int firstShown, int count, bool allowFixed, SizeOf sizeOf)
{
    if (at < 0 || (!allowFixed && at < fixedExtent))
        return -1;
    // The fixed ones cover whatever is scrolled beneath them, so a coordinate over them is
    // searched among them alone.
    const bool inFixed = at < fixedExtent;
    int pos = inFixed ? 0 : fixedExtent;
    const int end = inFixed ? fixedCount : count;
    for (int i = inFixed ? 0 : firstShown; i < end; ++i) {
        pos += sizeOf(i);
        // The strict test gives a boundary pixel to the next one: with sizes of 20, coordinate 19
        // is in the first and 20 in the second. One of size 0 is never found.
        if (pos > at)
            return i;
    }
    return -1;
}

}  // namespace

// Column and row are looked up independently, so one can be -1 while the other is valid; callers
// have to check both.
CCellID CGridCtrlBase::GetCellFromPoint(CPoint point, BOOL bAllowFixedCellCheck)
{
    const CCellID idTopLeft = GetTopLeftScrolledCell();
    CCellID cellID;
    cellID.col = CellAlong(point.x, GetFixedColumnWidth(), m_nFixedCols, idTopLeft.col, m_nCols, bAllowFixedCellCheck != FALSE,
                           [this](int col) { return GetColumnWidth(col); });
    cellID.row = CellAlong(point.y, GetFixedRowHeight(), m_nFixedRows, idTopLeft.row, m_nRows, bAllowFixedCellCheck != FALSE,
                           [this](int row) { return GetRowHeight(row); });
    return cellID;
}

namespace {

// Whether a point over the fixed columns (for rows) or the fixed rows (for
// columns) lies within the margin of a cell's edge along the axis, not the
// leading edge of the first.
bool OnResizeEdge(CGridCtrlBase& grid, CPoint point, const GridAxis& axis, int margin)
{
    const LONG across = axis.columns ? point.y : point.x;
    // Column edges are grabbed only in the fixed rows and row edges only in the fixed columns,
    // hence the extent of the other axis.
    if (across >= GridAxis{grid, !axis.columns}.FixedExtent())
        return false;
    const CCellID cell = grid.GetCellFromPoint(point);
    CPoint start;
    if (!grid.GetCellOrigin(cell, &start))
        return false;
    const int index = axis.columns ? cell.col : cell.row;
    const int at = axis.columns ? point.x : point.y, from = axis.columns ? start.x : start.y;
    // For a cell from 100 with a size of 50 and a margin of 3, coordinates 100 to 103 and 147 to
    // 149 are on an edge. The leading edge belongs to the boundary with the cell before, which
    // index 0 does not have.
    return (at - from <= margin && index != 0) || from + axis.Size(index) - at <= margin;
}

}  // namespace

BOOL CGridCtrlBase::IsOnRowResizeEdge(CPoint point)
{
    return OnResizeEdge(*this, point, GridAxis{*this, false}, m_nResizeMargin);
}

BOOL CGridCtrlBase::IsOnColumnResizeEdge(CPoint point)
{
    return OnResizeEdge(*this, point, GridAxis{*this, true}, m_nResizeMargin);
}

// Sets page sizes and ranges in pixels from the client size and the cell sizes, and stores the
// maxima that ScrollBy tests against. It changes nothing while drawing is off, without a window,
// or when the fixed cells leave no room for others.
void CGridCtrlBase::UpdateScrollBars()
{
    if (!m_bAllowDraw || GetSafeHwnd() == nullptr)
        return;
    CRect rect;
    GetClientRect(&rect);
    rect.left += GetFixedColumnWidth();
    rect.top += GetFixedRowHeight();
    if (rect.left >= rect.right || rect.top >= rect.bottom)
        return;
    const CRect visibleRect(GetFixedColumnWidth(), GetFixedRowHeight(), rect.right, rect.bottom);
    // Both rectangles start after the fixed cells, so widths and heights compare just the scrolled
    // part.
    const CRect virtualRect(GetFixedColumnWidth(), GetFixedRowHeight(), GetVirtualWidth(), GetVirtualHeight());
    const CCellRange visibleCells = GetFullyVisibleCellRange();
    if (!IsValid(visibleCells))
        return;
    SCROLLINFO si{};
    si.cbSize = sizeof(SCROLLINFO);
    si.fMask = SIF_PAGE;
    si.nPage = static_cast<UINT>(visibleRect.Width());
    SetScrollInfo(SB_HORZ, &si, FALSE);
    si.nPage = static_cast<UINT>(visibleRect.Height());
    SetScrollInfo(SB_VERT, &si, FALSE);
    // The maximum is the last pixel, not the last position. With 1000 pixels of scrolled rows and
    // a page of 300 it is 999, and Windows stops the position at 999 - 300 + 1 = 700. A maximum of
    // 0 means everything fits.
    m_nVScrollMax = visibleRect.Height() < virtualRect.Height() ? virtualRect.Height() - 1 : 0;
    m_nHScrollMax = visibleRect.Width() < virtualRect.Width() ? virtualRect.Width() - 1 : 0;
    SetScrollRange(SB_VERT, 0, m_nVScrollMax, TRUE);
    SetScrollRange(SB_HORZ, 0, m_nHScrollMax, TRUE);
}

// With bGetTrackPos it gives the position of a thumb being dragged, in full 32 bits, where the
// scroll message itself carries only 16.
int CGridCtrlBase::GetScrollPos32(int nBar, BOOL bGetTrackPos)
{
    if (GetSafeHwnd() == nullptr)
        return 0;
    SCROLLINFO si{};
    si.cbSize = sizeof(SCROLLINFO);
    si.fMask = bGetTrackPos ? SIF_TRACKPOS : SIF_POS;
    if (!GetScrollInfo(nBar, &si, si.fMask))
        return 0;
    return bGetTrackPos ? si.nTrackPos : si.nPos;
}

BOOL CGridCtrlBase::SetScrollPos32(int nBar, int nPos, BOOL bRedraw)
{
    if (GetSafeHwnd() == nullptr)
        return FALSE;
    SCROLLINFO si{};
    si.cbSize = sizeof(SCROLLINFO);
    si.fMask = SIF_POS;
    si.nPos = nPos;
    return SetScrollInfo(nBar, &si, bRedraw);
}

BOOL CGridCtrlBase::InvalidateCell(const CCellID& cell)
{
    if (GetSafeHwnd() == nullptr || !m_bAllowDraw)
        return FALSE;
    CRect rect;
    if (!IsCellVisible(cell) || !GetCellRect(cell, &rect))
        return FALSE;
    // The rectangle's right and bottom are the cell's last pixels, while InvalidateRect leaves out
    // its right and bottom edge.
    rect.right++;
    rect.bottom++;
    InvalidateRect(&rect, TRUE);
    return TRUE;
}

BOOL CGridCtrlBase::InvalidateCellRange(const CCellRange& cellRange)
{
    if (GetSafeHwnd() == nullptr || !m_bAllowDraw)
        return FALSE;
    // A range with nothing visible must end up with no rectangle; one partly scrolled off is cut
    // so that its first corner has an origin.
    const CCellRange visible = cellRange.Intersect(GetVisibleCellRange());
    CRect rect;
    if (!GetCellRangeRect(visible, &rect))
        return FALSE;
    rect.right++;
    rect.bottom++;
    InvalidateRect(&rect, TRUE);
    return TRUE;
}

// ---- painting ----

void CGridCtrlBase::EraseBackground(CDC* pDC)
{
    CRect clipRect;
    if (pDC->GetClipBox(&clipRect) == ERROR)
        return;
    CRect visRect;
    GetVisibleCellRange(&visRect);
    CBrush fixedBack(GetFixedBkColor());
    CBrush textBack(GetTextBkColor());
    CBrush back(GetBkColor());
    const int nFixedColumnWidth = GetFixedColumnWidth();
    const int nFixedRowHeight = GetFixedRowHeight();
    if (clipRect.left < nFixedColumnWidth && clipRect.top < visRect.bottom) {
        CRect r(clipRect.left, clipRect.top, nFixedColumnWidth, visRect.bottom);
        pDC->FillRect(&r, &fixedBack);
    }
    if (clipRect.top < nFixedRowHeight && clipRect.right > nFixedColumnWidth && clipRect.left < visRect.right) {
        CRect r(nFixedColumnWidth - 1, clipRect.top, visRect.right, nFixedRowHeight);
        pDC->FillRect(&r, &fixedBack);
    }
    CRect cellRect;
    if (cellRect.IntersectRect(&visRect, &clipRect)) {
        CRect r(std::max(nFixedColumnWidth, static_cast<int>(cellRect.left)),
                std::max(nFixedRowHeight, static_cast<int>(cellRect.top)), cellRect.right, cellRect.bottom);
        pDC->FillRect(&r, &textBack);
    }
    // This strip takes the full height of the clip box, so the one below the cells stops at
    // visRect.right and the corner is not filled twice.
    if (visRect.right < clipRect.right) {
        CRect r(visRect.right, clipRect.top, clipRect.right, clipRect.bottom);
        pDC->FillRect(&r, &back);
    }
    if (visRect.bottom < clipRect.bottom && clipRect.left < visRect.right) {
        CRect r(clipRect.left, visRect.bottom, visRect.right, clipRect.bottom);
        pDC->FillRect(&r, &back);
    }
}

// Paints background, fixed cells, cells and grid lines in that order. The lines have to come last
// because DrawCell fills up to and including the pixels they run on.
void CGridCtrlBase::OnDraw(CDC* pDC)
{
    CRect clipRect;
    if (pDC->GetClipBox(&clipRect) == ERROR)
        return;
    EraseBackground(pDC);
    const int nFixedRowHeight = GetFixedRowHeight();
    const int nFixedColWidth = GetFixedColumnWidth();
    const CCellID idTopLeft = GetTopLeftScrolledCell();
    const int minVisibleRow = idTopLeft.row;
    const int minVisibleCol = idTopLeft.col;
    CRect visRect;
    const CCellRange visCellRange = GetVisibleCellRange(&visRect);
    const int maxVisibleRow = visCellRange.GetMaxRow();
    const int maxVisibleCol = visCellRange.GetMaxCol();

    const GridAxis rows{*this, false}, cols{*this, true};
    // The corner is passed no clip box and is drawn on each paint; the other three blocks skip
    // cells outside it.
    auto fixedCell = [&](int row, int col, const CRect& r) { DrawFixedCell(pDC, row, col, r); };
    // Corner, fixed columns of the visible rows, fixed rows of the visible columns, the cells.
    ForCells(rows, 0, m_nFixedRows - 1, 0, cols, 0, m_nFixedCols - 1, 0, nullptr, fixedCell);
    ForCells(rows, minVisibleRow, maxVisibleRow, nFixedRowHeight, cols, 0, m_nFixedCols - 1, 0, &clipRect, fixedCell);
    ForCells(rows, 0, m_nFixedRows - 1, 0, cols, minVisibleCol, maxVisibleCol, nFixedColWidth, &clipRect, fixedCell);
    ForCells(rows, minVisibleRow, maxVisibleRow, nFixedRowHeight, cols, minVisibleCol, maxVisibleCol, nFixedColWidth,
             &clipRect, [&](int row, int col, const CRect& r) { DrawCell(pDC, row, col, r, FALSE); });
    // Grid lines of the cells; fixed cells draw their own edges.
    CPen pen;
    if (!pen.CreatePen(PS_SOLID, 0, m_crGridColour))
        return;
    CPen* pOldPen = pDC->SelectObject(&pen);
    // Along an axis, a line at the last pixel of each shown one.
    auto lines = [&](const GridAxis& axis, int first, int last, int from, auto lineAt) {
        for (int i = first, at = from; i <= last; ++i) {
            at += axis.Size(i);
            lineAt(at - 1);
        }
    };
    if (m_nGridLines == GVL_BOTH || m_nGridLines == GVL_VERT)
        lines(cols, minVisibleCol, maxVisibleCol, nFixedColWidth, [&](int x) {
            pDC->MoveTo(x, nFixedRowHeight);
            pDC->LineTo(x, visRect.bottom);
        });
    if (m_nGridLines == GVL_BOTH || m_nGridLines == GVL_HORZ)
        lines(rows, minVisibleRow, maxVisibleRow, nFixedRowHeight, [&](int y) {
            pDC->MoveTo(nFixedColWidth, y);
            pDC->LineTo(visRect.right, y);
        });
    // The pen must be out of the DC before it is destroyed at the end of this method.
    pDC->SelectObject(pOldPen);
    pDC->SelectStockObject(NULL_PEN);
}

// CLR_DEFAULT in a cell means that it has no colour of its own and takes the grid's; the
// backgrounds and GetCellColours follow the same rule.
void CGridCtrlBase::GetFixedTextColour(int nRow, int nCol, COLORREF& fg) const
{
    const COLORREF cr = GetItemFgColour(nRow, nCol);
    fg = cr == CLR_DEFAULT ? m_crFixedTextColour : cr;
}

BOOL CGridCtrlBase::DrawFixedCell(CDC* pDC, int nRow, int nCol, CRect rect, BOOL)
{
    if (!m_bAllowDraw)
        return FALSE;
    GRIDITEM item;
    item.mask = GVIF_TEXT | GVIF_FORMAT | GVIF_BKCLR | GVIF_FGCLR;
    item.row = nRow;
    item.col = nCol;
    if (!GetItem(&item))
        return FALSE;
    const COLORREF bk = item.crBkClr == CLR_DEFAULT ? m_crFixedBkColour : item.crBkClr;
    CBrush brush(bk);
    // FillRect leaves out the last pixel column and row of the inclusive rectangle; the edge drawn
    // below covers them.
    pDC->FillRect(&rect, &brush);
    COLORREF fg = 0;
    GetFixedTextColour(nRow, nCol, fg);
    pDC->SetTextColor(fg);

    const int nSavedDC = pDC->SaveDC();
    // Fixed cells in the row or column of the current cell are drawn sunken and bold, so they have
    // to be repainted when the current cell moves.
    const bool onFocusLine = IsValid(m_idCurrentCell) && (m_idCurrentCell.row == nRow || m_idCurrentCell.col == nCol);
    // A copy, so that the bold weight does not reach the font stored for the cell.
    LOGFONT lf = *GetItemFont(nRow, nCol);
    if (m_idCurrentCell.row == nRow || m_idCurrentCell.col == nCol)
        lf.lfWeight = 600;
    CFont font;
    font.CreateFontIndirect(&lf);
    pDC->SelectObject(&font);
    if (onFocusLine) {
        rect.right++;
        rect.bottom++;
        pDC->DrawEdge(&rect, BDR_SUNKENINNER, BF_RECT);
        rect.DeflateRect(1, 1);
    } else {
        CPen lightpen(PS_SOLID, 1, ::GetSysColor(COLOR_3DHIGHLIGHT));
        CPen darkpen(PS_SOLID, 1, ::GetSysColor(COLOR_3DDKSHADOW));
        // The old pen goes back before the end of this block, where both pens are destroyed.
        CPen* pOldPen = pDC->SelectObject(&lightpen);
        // Light along the top and left, dark along the right and bottom, which makes the cell look
        // raised.
        pDC->MoveTo(rect.right, rect.top);
        pDC->LineTo(rect.left, rect.top);
        pDC->LineTo(rect.left, rect.bottom);
        pDC->SelectObject(&darkpen);
        pDC->MoveTo(rect.right, rect.top);
        pDC->LineTo(rect.right, rect.bottom);
        pDC->LineTo(rect.left, rect.bottom);
        pDC->SelectObject(pOldPen);
        rect.DeflateRect(1, 1);
    }
    pDC->SetBkMode(TRANSPARENT);
    rect.DeflateRect(m_nMargin, 0);
    pDC->DrawText(item.szText, &rect, item.nFormat);
    // Restoring the DC takes the font out of it, which has to happen before the font is deleted.
    pDC->RestoreDC(nSavedDC);
    font.DeleteObject();
    return TRUE;
}

void CGridCtrlBase::GetCellColours(int nRow, int nCol, COLORREF& bk, COLORREF& fg) const
{
    const COLORREF cellBk = GetItemBkColour(nRow, nCol);
    const COLORREF cellFg = GetItemFgColour(nRow, nCol);
    bk = cellBk == CLR_DEFAULT ? m_crTextBkColour : cellBk;
    fg = cellFg == CLR_DEFAULT ? m_crTextColour : cellFg;
}

// Leaves the rectangle alone. DrawCell calls it after taking off the margins and right before
// drawing the text, when TextNoPrefix() is false, so a change to the rectangle here would move the
// text.
void CGridCtrlBase::AdjustTextRect(CDC*, const CString&, UINT, CRect&) const {}

BOOL CGridCtrlBase::DrawCell(CDC* pDC, int nRow, int nCol, CRect rect, BOOL)
{
    if (!m_bAllowDraw)
        return FALSE;
    GRIDITEM item;
    item.mask = GVIF_TEXT | GVIF_FORMAT | GVIF_STATE | GVIF_BKCLR | GVIF_FGCLR;
    item.row = nRow;
    item.col = nCol;
    if (!GetItem(&item))
        return FALSE;
    COLORREF bk = 0;
    COLORREF fg = 0;
    GetCellColours(nRow, nCol, bk, fg);

    const int nSavedDC = pDC->SaveDC();
    pDC->SetBkMode(TRANSPARENT);
    // Focus is tested before selection: a cell that has both keeps its own colours and gets a
    // black frame instead of the highlight.
    if (item.state & GVIS_FOCUSED) {
        CRect fill(rect.left, rect.top, rect.right + 1, rect.bottom + 1);
        CBrush brush(bk);
        pDC->FillRect(&fill, &brush);
        pDC->SelectStockObject(BLACK_PEN);
        pDC->SelectStockObject(NULL_BRUSH);
        // The null brush keeps the fill intact. Rectangle leaves out the right and bottom edge, so
        // for a cell from 50 to 69 the frame runs from 50 to 68 and pixel 69 is left to the grid
        // line.
        pDC->Rectangle(&rect);
        pDC->SetTextColor(fg);
        rect.DeflateRect(1, 1);
    } else if (item.state & GVIS_SELECTED) {
        CRect fill(rect.left, rect.top, rect.right + 1, rect.bottom + 1);
        pDC->FillSolidRect(&fill, ::GetSysColor(COLOR_HIGHLIGHT));
        pDC->SetTextColor(::GetSysColor(COLOR_HIGHLIGHTTEXT));
    } else {
        CRect fill(rect.left, rect.top, rect.right + 1, rect.bottom + 1);
        CBrush brush(bk);
        pDC->FillRect(&fill, &brush);
        pDC->SetTextColor(fg);
    }
    // Comes on top of any of the three looks. On a focused cell the rectangle has already shrunk
    // by 1, so this frame lies inside the focus frame.
    if (item.state & GVIS_DROPHILITED) {
        pDC->SelectStockObject(BLACK_PEN);
        pDC->SelectStockObject(NULL_BRUSH);
        pDC->Rectangle(&rect);
    }
    CFont font;
    font.CreateFontIndirect(GetItemFont(nRow, nCol));
    pDC->SelectObject(&font);
    rect.DeflateRect(m_nMargin, 0);
    UINT format = item.nFormat;
    // With DT_NOPREFIX an ampersand is drawn as it stands; without it DrawText takes it as a mark
    // to underline the next character.
    if (TextNoPrefix())
        format |= DT_NOPREFIX;
    else
        AdjustTextRect(pDC, item.szText, format, rect);
    pDC->DrawText(item.szText, &rect, format);
    pDC->RestoreDC(nSavedDC);
    font.DeleteObject();
    return TRUE;
}

// ---- window messages of painting, size, scrolling and font ----

void CGridCtrlBase::OnPaint()
{
    CPaintDC dc(this);
    if (m_bDoubleBuffer) {
        // Built on dc and scoped to this block, so it is destroyed before dc ends the paint.
        CGridMemDC memDC(&dc);
        OnDraw(&memDC);
    } else {
        OnDraw(&dc);
    }
}

BOOL CGridCtrlBase::OnEraseBkgnd(CDC*)
{
    return TRUE;  // everything is painted by OnDraw
}

// Showing or hiding a scroll bar changes the client area and sends WM_SIZE again from within
// UpdateScrollBars; the flag makes such a nested call return at once instead of recursing.
void CGridCtrlBase::OnSize(UINT nType, int cx, int cy)
{
    static bool bAlreadyInsideThisProcedure = false;
    if (bAlreadyInsideThisProcedure || GetSafeHwnd() == nullptr)
        return;
    bAlreadyInsideThisProcedure = true;
    SetFocus();
    CWnd::OnSize(nType, cx, cy);
    UpdateScrollBars();
    bAlreadyInsideThisProcedure = false;
}

// Handles both bars, with horz choosing the axis. Line steps move the pixels already on screen and
// repaint just the uncovered strip, while page, thumb and end moves repaint. The top left cell is
// taken before the position changes, as the steps and the thumb comparison need the old one.
void CGridCtrlBase::ScrollBy(int nBar, UINT nSBCode)
{
    if (GetFocus() != this)
        SetFocus();
    HideTitleTip();
    const bool horz = nBar == SB_HORZ;
    const int scrollPos = GetScrollPos32(nBar);
    const CCellID idTopLeft = GetTopLeftScrolledCell();
    CRect rect;
    GetClientRect(&rect);
    const int fixed = horz ? GetFixedColumnWidth() : GetFixedRowHeight();
    const int maxPos = horz ? m_nHScrollMax : m_nVScrollMax;
    const int tlIndex = horz ? idTopLeft.col : idTopLeft.row;
    const int firstIndex = horz ? m_nFixedCols : m_nFixedRows;
    auto size = [&](int i) { return horz ? GetColumnWidth(i) : GetRowHeight(i); };
    CRect area = rect;
    (horz ? area.left : area.top) = fixed;
    switch (nSBCode) {
    // Windows gives the horizontal codes the same values as the vertical ones, so SB_LINEDOWN is
    // also a step to the right, and likewise for the others.
    case SB_LINEDOWN: {
        if (scrollPos >= maxPos)
            break;
        // The step is the size of the first shown cell, so that the next one takes its place.
        const int step = size(tlIndex);
        SetScrollPos32(nBar, scrollPos + step);
        // Windows limits the position to the range less the page. If it has not moved, the pixels
        // must not be shifted either.
        if (GetScrollPos32(nBar) == scrollPos)
            break;
        if (InvalidateWholeOnLineStep()) {
            Invalidate();
        } else {
            // With 50 fixed, a step of 20 and a client width of 200, pixels 70 to 199 move to 50
            // to 179 and the strip from 180 to 199 is repainted. Starting at 70 keeps the outgoing
            // cell from being copied over the fixed ones.
            CRect scroll = area;
            (horz ? scroll.left : scroll.top) += step;
            ScrollWindow(horz ? -step : 0, horz ? 0 : -step, &scroll);
            CRect strip = area;
            (horz ? strip.left : strip.top) = (horz ? rect.right : rect.bottom) - step;
            InvalidateRect(&strip);
        }
        break;
    }
    case SB_LINEUP: {
        if (scrollPos <= 0 || tlIndex <= firstIndex)
            break;
        // Going back, the step is the size of the cell about to appear. The area moves away from
        // the fixed cells by that much and the gap right after them is repainted.
        const int step = size(tlIndex - 1);
        SetScrollPos32(nBar, std::max(0, scrollPos - step));
        if (InvalidateWholeOnLineStep()) {
            Invalidate();
        } else {
            ScrollWindow(horz ? step : 0, horz ? 0 : step, &area);
            CRect strip = area;
            (horz ? strip.right : strip.bottom) = fixed + step;
            InvalidateRect(&strip);
        }
        break;
    }
    case SB_PAGEDOWN:
        if (scrollPos < maxPos) {
            // A page is the client size less the fixed cells, the same length UpdateScrollBars
            // sets as the bar's page.
            const int page = horz ? rect.Width() - fixed : rect.Height() - fixed;
            SetScrollPos32(nBar, std::min(maxPos, scrollPos + page));
            InvalidateRect(&area);
        }
        break;
    case SB_PAGEUP:
        if (scrollPos > 0) {
            const int page = horz ? rect.Width() - fixed : rect.Height() - fixed;
            SetScrollPos32(nBar, std::max(0, scrollPos - page));
            InvalidateRect(&area);
        }
        break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: {
        SetScrollPos32(nBar, GetScrollPos32(nBar, TRUE));
        const CCellID newTopLeft = GetTopLeftScrolledCell();
        // Cells are laid out from a whole first cell, so a drag that stays within one cell changes
        // nothing on screen and needs no repaint.
        if (newTopLeft != idTopLeft)
            InvalidateRect(&area);
        break;
    }
    case SB_TOP:
        if (scrollPos > 0) {
            SetScrollPos32(nBar, 0);
            Invalidate();
        }
        break;
    case SB_BOTTOM:
        if (scrollPos < maxPos) {
            SetScrollPos32(nBar, maxPos);
            Invalidate();
        }
        break;
    default:
        break;
    }
}

// The position in the message is not passed on; ScrollBy asks the bar for it.
void CGridCtrlBase::OnHScroll(UINT nSBCode, UINT, CScrollBar*) { ScrollBy(SB_HORZ, nSBCode); }

void CGridCtrlBase::OnVScroll(UINT nSBCode, UINT, CScrollBar*) { ScrollBy(SB_VERT, nSBCode); }

// Gives the font to each cell, fixed ones included, replacing any font a cell had. With a window
// it also remakes m_Font and derives the margin and default cell size from it; rows and columns
// that exist keep their sizes here.
void CGridCtrlBase::ApplyFont(const LOGFONT& lf)
{
    m_Logfont = lf;
    for (int row = 0; row < m_nRows; ++row)
        for (int col = 0; col < m_nCols; ++col)
            SetItemFont(row, col, &m_Logfont);
    if (GetSafeHwnd() == nullptr)
        return;
    CDC* pDC = GetDC();
    if (pDC != nullptr) {
        m_Font.DeleteObject();
        m_Font.CreateFontIndirect(&m_Logfont);
        CFont* pOldFont = pDC->SelectObject(&m_Font);
        TEXTMETRIC tm{};
        pDC->GetTextMetrics(&tm);
        // The margin is the width of a space and has to be set before the two sizes below. With a
        // text height of 16, no external leading, an average width of 7 and a margin of 4 they
        // come to 24 and 12 * 7 + 8 = 92.
        m_nMargin = pDC->GetTextExtent(L" ", 1).cx;
        pDC->SelectObject(pOldFont);
        ReleaseDC(pDC);
        m_nDefCellHeight = tm.tmHeight + tm.tmExternalLeading + 2 * m_nMargin;
        m_nDefCellWidth = 12 * tm.tmAveCharWidth + 2 * m_nMargin;
    }
    Invalidate();
}

LRESULT CGridCtrlBase::OnSetFont(WPARAM wParam, LPARAM)
{
    const LRESULT result = Default();
    LOGFONT lf{};
    // A null font, or a handle GetObject cannot read, leaves the grid's font as it was. Only the
    // description is taken, so the grid does not hold on to the sender's handle.
    if (wParam == 0 || ::GetObject(reinterpret_cast<HGDIOBJ>(wParam), sizeof(LOGFONT), &lf) == 0)
        return result;
    ApplyFont(lf);
    return result;
}

// Returns the grid's own font made by ApplyFont, not the handle that came with WM_SETFONT; it is
// null as long as none has been made.
LRESULT CGridCtrlBase::OnGetFont(WPARAM, LPARAM)
{
    return reinterpret_cast<LRESULT>(m_Font.GetSafeHandle());
}

void CGridCtrlBase::PreSubclassWindow()
{
    // The window handle is already attached at this point, so ApplyFont can get a DC and measure
    // the font.
    CWnd::PreSubclassWindow();
    // The font the grid took at construction sizes its default rows and columns.
    const LOGFONT lf = m_Logfont;
    ApplyFont(lf);
    UpdateScrollBars();
}

// Cut and delete share one update handler, so the two commands are enabled under the same
// conditions. Handlers under ON_MESSAGE take the raw WPARAM and LPARAM and return an LRESULT.
BEGIN_MESSAGE_MAP(CGridCtrlBase, CWnd)
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_SIZE()
ON_WM_HSCROLL()
ON_WM_VSCROLL()
ON_MESSAGE(WM_SETFONT, OnSetFont)
ON_MESSAGE(WM_GETFONT, OnGetFont)
ON_NOTIFY(GVN_ENDLABELEDIT, IDC_INPLACE_EDIT, OnEndInPlaceEdit)
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_LBUTTONDBLCLK()
ON_WM_RBUTTONDOWN()
ON_WM_MOUSEMOVE()
ON_WM_MOUSEWHEEL()
ON_WM_TIMER()
ON_WM_KEYDOWN()
ON_WM_CHAR()
ON_WM_GETDLGCODE()
ON_WM_SETCURSOR()
ON_WM_CAPTURECHANGED()
ON_WM_SYSCOLORCHANGE()
ON_COMMAND(GRID_ID_EDIT_SELECT_ALL, OnSelectAllCommand)
ON_UPDATE_COMMAND_UI(GRID_ID_EDIT_SELECT_ALL, OnUpdateEditSelectAll)
ON_MESSAGE(GRID_FIND_NEXT, OnFindNextMessage)
ON_MESSAGE(GRID_REPLACE, OnReplaceMessage)
ON_MESSAGE(GRID_REPLACE_ALL, OnReplaceAllMessage)
ON_MESSAGE(GRID_FIND_OPTIONS, OnFindOptionsMessage)
ON_MESSAGE(GRID_REPLACE_TEXT, OnReplaceTextMessage)
ON_MESSAGE(GRID_SHOW_ROW, OnShowRowMessage)
ON_COMMAND(GRID_ID_EDIT_CUT, OnEditCutCommand)
ON_COMMAND(GRID_ID_EDIT_COPY, OnEditCopyCommand)
ON_COMMAND(GRID_ID_EDIT_DELETE, OnEditDeleteCommand)
ON_COMMAND(GRID_ID_EDIT_PASTE, OnEditPasteCommand)
ON_UPDATE_COMMAND_UI(GRID_ID_EDIT_COPY, OnUpdateEditCopy)
ON_UPDATE_COMMAND_UI(GRID_ID_EDIT_CUT, OnUpdateEditCutOrDelete)
ON_UPDATE_COMMAND_UI(GRID_ID_EDIT_DELETE, OnUpdateEditCutOrDelete)
ON_UPDATE_COMMAND_UI(GRID_ID_EDIT_PASTE, OnUpdateEditPaste)
END_MESSAGE_MAP()
