/*
 * Declares a brush object whose constructors call the matching Create method and drop its result,
 * so a caller who must know of a failure default-constructs the object and calls Create itself.
 */
#pragma once
// CBrush: solid, hatched (lines every 8 device pixels) and pattern brushes.

#include "platform/gdi/GdiObject.h"

class CBitmap;

class CBrush : public CGdiObject {
public:
    CBrush() = default;
    explicit CBrush(COLORREF color) { CreateSolidBrush(color); }
    CBrush(int hatch, COLORREF color) { CreateHatchBrush(hatch, color); }
    explicit CBrush(CBitmap* bitmap) { CreatePatternBrush(bitmap); }
    static CBrush* FromHandle(HBRUSH h);
    // Only lends the handle; the object still holds it.
    operator HBRUSH() const { return reinterpret_cast<HBRUSH>(m_hObject); }

    BOOL CreateSolidBrush(COLORREF color);
    BOOL CreateHatchBrush(int hatch, COLORREF color);
    BOOL CreateBrushIndirect(const LOGBRUSH* lb);
    BOOL CreatePatternBrush(CBitmap* bitmap);
    BOOL CreateSysColorBrush(int index);
    int GetLogBrush(LOGBRUSH* lb) const;
};
