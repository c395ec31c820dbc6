/*
 * Places and paints the parts of an owner-drawn colour row. ColorItemPlaceOf gathers the device
 * and the geometry, the fill helpers paint the row, and DrawColorItemName writes on top of that
 * fill.
 */
#include "settings/ColorItemDrawing.h"

#include "platform/gdi/Brush.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Gdi.h"
#include "platform/win/WinApi.h"

ColorItemPlace ColorItemPlaceOf(const DRAWITEMSTRUCT& dis)
{
    ColorItemPlace at{};
    at.dc = CDC::FromHandle(dis.hDC);
    at.item = dis.rcItem;
    at.swatch = ColorItemSwatch(at.item);
    at.background = at.dc->GetBkColor();
    at.black = at.background == RGB(0, 0, 0);
    return at;
}

void FillColorItem(CDC* dc, const RECT& item, COLORREF color)
{
    CBrush brush(color);
    dc->FillRect(&item, &brush);
}

COLORREF FillSelectedColorItem(CDC* dc, const RECT& item, bool blackBackground)
{
    FillColorItem(dc, item, blackBackground ? RGB(255, 255, 255) : GetSysColor(COLOR_HIGHLIGHT));
    return blackBackground ? RGB(0, 0, 0) : RGB(255, 255, 255);
}

// A row from 20 to 36 is 16 high, so the square runs from 20 + (16 - 10) / 2 = 23 down to 33.
RECT ColorItemSwatch(const RECT& item)
{
    const int top = item.top + (item.bottom - item.top - 10) / 2;
    return RECT{item.left + 3, top, item.left + 13, top + 10};
}

void DrawColorItemName(CDC* dc, const RECT& item, const CString& text, COLORREF color)
{
    // Colour and mode are put back because the caller goes on drawing on the same device.
    const COLORREF oldText = dc->SetTextColor(color);
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    dc->TextOut(item.left + 18, item.top + 2, text, text.GetLength());
    dc->SetTextColor(oldText);
    dc->SetBkMode(oldMode);
}
