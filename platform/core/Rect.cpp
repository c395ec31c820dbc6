/*
 * Implements the rectangle functions on plain RECT pointers, and the CRect members that are too
 * long for the header. CRect's intersection and union forward to the free functions, so the rules
 * for empty results live in one place. Edges are half-open, which makes rectangles that merely
 * touch disjoint.
 */
#include "platform/core/Rect.h"

#include <algorithm>

void CRect::NormalizeRect()
{
    // Each axis is swapped on its own: {30, 0, 10, 5} becomes {10, 0, 30, 5}.
    if (left > right)
        std::swap(left, right);
    if (top > bottom)
        std::swap(top, bottom);
}

BOOL CRect::IntersectRect(LPCRECT a, LPCRECT b)
{
    // The :: is needed, since the member of the same name hides the free function here.
    return ::IntersectRect(this, a, b);
}

BOOL CRect::UnionRect(LPCRECT a, LPCRECT b)
{
    return ::UnionRect(this, a, b);
}

BOOL SetRect(LPRECT r, int l, int t, int rr, int b)
{
    if (r == nullptr)
        return FALSE;
    *r = RECT{l, t, rr, b};
    return TRUE;
}

BOOL SetRectEmpty(LPRECT r)
{
    return SetRect(r, 0, 0, 0, 0);
}

BOOL IsRectEmpty(const RECT* r)
{
    // A null pointer counts as empty.
    return r == nullptr || r->right <= r->left || r->bottom <= r->top;
}

BOOL PtInRect(const RECT* r, POINT p)
{
    return r != nullptr && p.x >= r->left && p.x < r->right && p.y >= r->top && p.y < r->bottom;
}

BOOL IntersectRect(LPRECT dst, const RECT* a, const RECT* b)
{
    // Copy first: dst may be one of the inputs.
    const RECT ra = *a;
    const RECT rb = *b;
    RECT r{std::max(ra.left, rb.left), std::max(ra.top, rb.top), std::min(ra.right, rb.right),
           std::min(ra.bottom, rb.bottom)};
    // Touching edges end here: {0, 0, 10, 10} and {10, 0, 20, 10} give left 10 and right 10.
    if (IsRectEmpty(&r)) {
        *dst = RECT{0, 0, 0, 0};
        return FALSE;
    }
    *dst = r;
    return TRUE;
}

BOOL UnionRect(LPRECT dst, const RECT* a, const RECT* b)
{
    const RECT ra = *a;
    const RECT rb = *b;
    // Empty inputs are left out of the union. Otherwise {0, 0, 0, 0} joined with {50, 50, 60, 60}
    // would stretch to the origin.
    const bool ea = IsRectEmpty(&ra);
    const bool eb = IsRectEmpty(&rb);
    if (ea && eb) {
        *dst = RECT{0, 0, 0, 0};
        return FALSE;
    }
    if (ea) {
        *dst = rb;
        return TRUE;
    }
    if (eb) {
        *dst = ra;
        return TRUE;
    }
    *dst = RECT{std::min(ra.left, rb.left), std::min(ra.top, rb.top), std::max(ra.right, rb.right),
                std::max(ra.bottom, rb.bottom)};
    return TRUE;
}

BOOL InflateRect(LPRECT r, int dx, int dy)
{
    if (r == nullptr)
        return FALSE;
    // Negative amounts shrink the rectangle, and nothing stops the edges from crossing.
    r->left -= dx;
    r->top -= dy;
    r->right += dx;
    r->bottom += dy;
    return TRUE;
}

BOOL OffsetRect(LPRECT r, int dx, int dy)
{
    if (r == nullptr)
        return FALSE;
    r->left += dx;
    r->right += dx;
    r->top += dy;
    r->bottom += dy;
    return TRUE;
}

BOOL EqualRect(const RECT* a, const RECT* b)
{
    return a && b && a->left == b->left && a->top == b->top && a->right == b->right && a->bottom == b->bottom;
}

BOOL CopyRect(LPRECT dst, const RECT* src)
{
    if (dst == nullptr || src == nullptr)
        return FALSE;
    *dst = *src;
    return TRUE;
}
