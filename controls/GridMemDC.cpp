/*
 * Redirects drawing into a bitmap the size of the target's clip box and copies it back on
 * destruction; when no bitmap or context can be made, drawing goes straight to the target.
 */
#include "controls/GridMemDC.h"

CGridMemDC::CGridMemDC(CDC* pDC) : m_pDC(pDC)
{
    pDC->GetClipBox(&m_rect);
    if (m_rect.Width() > 0 && m_rect.Height() > 0 &&
        m_bitmap.CreateCompatibleBitmap(pDC, m_rect.Width(), m_rect.Height()) && CreateCompatibleDC(pDC)) {
        m_pOldBitmap = SelectObject(&m_bitmap);
        // Callers keep the target's coordinates: with a clip box at (40, 20), that point lands on
        // bitmap pixel (0, 0).
        SetWindowOrg(m_rect.left, m_rect.top);
        m_bMemDC = true;
    } else {
        // Nothing to buffer: draw straight on the given context.
        Attach(pDC->GetSafeHdc());
    }
}

CGridMemDC::~CGridMemDC()
{
    if (m_bMemDC) {
        m_pDC->BitBlt(m_rect.left, m_rect.top, m_rect.Width(), m_rect.Height(), this, m_rect.left, m_rect.top,
                      SRCCOPY);
        SelectObject(m_pOldBitmap);
    } else {
        // The handle is borrowed here, so it is let go before the base destructor could delete it.
        Detach();
    }
}
