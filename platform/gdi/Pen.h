#pragma once
// CPen: cosmetic (one pixel, dashes in pixels) and geometric pens.

#include "platform/gdi/GdiObject.h"

class CPen : public CGdiObject {
public:
    CPen() = default;
    CPen(int style, int width, COLORREF color) { CreatePen(style, width, color); }
    CPen(int style, int width, const LOGBRUSH* brush, int count = 0, const DWORD* entries = nullptr)
    {
        CreatePen(style, width, brush, count, entries);
    }
    static CPen* FromHandle(HPEN h);
    operator HPEN() const { return reinterpret_cast<HPEN>(m_hObject); }

    BOOL CreatePen(int style, int width, COLORREF color);
    // The extended form: PS_COSMETIC or PS_GEOMETRIC, end caps, joins and
    // user styles in device units.
    BOOL CreatePen(int style, int width, const LOGBRUSH* brush, int count = 0, const DWORD* entries = nullptr);
    BOOL CreatePenIndirect(const LOGPEN* lp);
    int GetLogPen(LOGPEN* lp) const;
    int GetExtLogPen(EXTLOGPEN* ep) const;
};
