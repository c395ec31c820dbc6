/*
 * Draws a border, hatching and handles round a rectangle as the style bits ask, and works out the
 * area they cover. Both methods use a normalised copy, so m_rect may be reversed and is left
 * unchanged.
 */
#include "platform/afx/RectTracker.h"

#include "platform/gdi/Brush.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/Pen.h"

CRectTracker::CRectTracker(LPCRECT lpSrcRect, UINT nStyle) : m_nStyle(nStyle)
{
    if (lpSrcRect != nullptr)
        m_rect = *lpSrcRect;
}

void CRectTracker::GetTrueRect(LPRECT lpTrueRect) const
{
    if (lpTrueRect == nullptr)
        return;
    CRect r = m_rect;
    r.NormalizeRect();
    int grow = 0;
    if (m_nStyle & (resizeOutside | hatchedBorder))
        grow += m_nHandleSize - 1;
    if (m_nStyle & (solidLine | dottedLine))
        grow += 1;
    r.InflateRect(grow, grow);
    *lpTrueRect = r;
}

void CRectTracker::Draw(CDC* pDC) const
{
    if (pDC == nullptr)
        return;
    CRect r = m_rect;
    r.NormalizeRect();
    if (m_nStyle & (solidLine | dottedLine)) {
        CPen pen((m_nStyle & dottedLine) ? PS_DOT : PS_SOLID, 0, RGB(0, 0, 0));
        CPen* oldPen = pDC->SelectObject(&pen);
        CGdiObject* oldBrush = pDC->SelectStockObject(HOLLOW_BRUSH);
        CRect line = r;
        line.InflateRect(1, 1);
        pDC->Rectangle(&line);
        // Pen and brush are selected out before the local objects are destroyed, since a device
        // must not keep a deleted one.
        if (oldBrush != nullptr)
            pDC->SelectObject(oldBrush);
        pDC->SelectObject(oldPen);
    }
    if (m_nStyle & hatchInside) {
        CBrush hatch(HS_BDIAGONAL, RGB(0, 0, 0));
        CBrush* oldBrush = pDC->SelectObject(&hatch);
        CGdiObject* oldPen = pDC->SelectStockObject(NULL_PEN);
        const int oldMode = pDC->SetBkMode(TRANSPARENT);
        // With a null pen, Rectangle leaves out the last column and row, hence the 1 added.
        pDC->Rectangle(r.left, r.top, r.right + 1, r.bottom + 1);
        pDC->SetBkMode(oldMode);
        if (oldPen != nullptr)
            pDC->SelectObject(oldPen);
        pDC->SelectObject(oldBrush);
    }
    if (m_nStyle & (resizeInside | resizeOutside)) {
        const int h = m_nHandleSize;
        const bool inside = (m_nStyle & resizeInside) != 0;
        // For 0 to 100 and handles of 7, the outside positions are -7, 46 and 100, the inside ones
        // 0, 46 and 93.
        const int xs[3] = {inside ? r.left : r.left - h, (r.left + r.right - h) / 2, inside ? r.right - h : r.right};
        const int ys[3] = {inside ? r.top : r.top - h, (r.top + r.bottom - h) / 2, inside ? r.bottom - h : r.bottom};
        // Eight handles: the centre is skipped.
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                if (i != 1 || j != 1)
                    pDC->FillSolidRect(xs[i], ys[j], h, h, RGB(0, 0, 0));
    }
}
