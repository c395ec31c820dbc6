#pragma once
// CRectTracker: the frame a container draws round an embedded item: a solid
// or dotted border, a hatched inside for an open item and resize handles
// inside or outside the rectangle. Only drawing and the true rectangle are
// here; dragging a tracker is not.

#include "platform/core/Rect.h"

class CDC;

class CRectTracker {
public:
    enum StyleFlags {
        solidLine = 1,
        dottedLine = 2,
        hatchedBorder = 4,
        resizeInside = 8,
        resizeOutside = 16,
        hatchInside = 32,
    };

    CRectTracker() = default;
    CRectTracker(LPCRECT lpSrcRect, UINT nStyle);

    // The rectangle the drawn tracker covers: the normalised rectangle,
    // widened by the border line and by handles drawn outside it.
    void GetTrueRect(LPRECT lpTrueRect) const;
    void Draw(CDC* pDC) const;
    int GetHandleSize() const { return m_nHandleSize; }

    CRect m_rect;
    UINT m_nStyle = 0;
    CSize m_sizeMin{0, 0};
    int m_nHandleSize = 7;
};
