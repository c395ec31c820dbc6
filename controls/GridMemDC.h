#pragma once
// CGridMemDC: an off-screen device context over the clip box of another,
// copied back when it goes, so a grid paints without flicker.

#include "platform/gdi/Bitmap.h"
#include "platform/gdi/DC.h"
#include "platform/core/Rect.h"

class CGridMemDC : public CDC {
public:
    explicit CGridMemDC(CDC* pDC);
    CGridMemDC(const CGridMemDC&) = delete;
    CGridMemDC& operator=(const CGridMemDC&) = delete;
    ~CGridMemDC() override;

    CGridMemDC* operator->() { return this; }
    operator CGridMemDC*() { return this; }

private:
    CBitmap m_bitmap;
    CBitmap* m_pOldBitmap = nullptr;
    CDC* m_pDC;
    CRect m_rect;
    bool m_bMemDC = false;
};
