/*
 * Makes a GDI brush for each request and hands it to Attach, whose result tells the caller whether
 * the object now holds a brush.
 */
#include "platform/gdi/Brush.h"

#include "platform/gdi/Bitmap.h"
#include "platform/gdi/Gdi.h"

CBrush* CBrush::FromHandle(HBRUSH h)
{
    return static_cast<CBrush*>(CGdiObject::FromHandle(h));
}

BOOL CBrush::CreateSolidBrush(COLORREF color) { return Attach(::CreateSolidBrush(color)); }
BOOL CBrush::CreateHatchBrush(int hatch, COLORREF color) { return Attach(::CreateHatchBrush(hatch, color)); }

BOOL CBrush::CreateBrushIndirect(const LOGBRUSH* lb)
{
    if (lb != nullptr && lb->lbStyle == BS_NULL)
        return CreateStockObject(NULL_BRUSH);
    return Attach(::CreateBrushIndirect(lb));
}

BOOL CBrush::CreatePatternBrush(CBitmap* bitmap)
{
    return bitmap != nullptr && Attach(::CreatePatternBrush(*bitmap));
}

BOOL CBrush::CreateSysColorBrush(int index)
{
    // COLOR_MENUBAR is the highest index accepted: -1 or COLOR_MENUBAR + 1 gives FALSE and no
    // brush is made.
    if (index < 0 || index > COLOR_MENUBAR)
        return FALSE;
    return Attach(::CreateSolidBrush(::GetSysColor(index)));
}

int CBrush::GetLogBrush(LOGBRUSH* lb) const
{
    return ::GetObject(m_hObject, sizeof(LOGBRUSH), lb);
}
