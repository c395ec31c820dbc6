#pragma once
// What the colour combo and the "Colors Setting" list share when they draw
// an item: the fill, the selected look, the name and the swatch sit at the
// same places in both. Inline: small steps of two drawers.

#include "platform/core/String.h"
#include "platform/gdi/Brush.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Gdi.h"
#include "platform/win/WinStructs.h"

// The 10-pixel swatch square, three pixels in, centred in the item's height.
inline RECT ColorItemSwatch(const RECT& item)
{
    const int top = item.top + (item.bottom - item.top - 10) / 2;
    return RECT{item.left + 3, top, item.left + 13, top + 10};
}

// An item as both draw it: the device, the item's and the swatch's
// rectangles, and the device's background (black takes white text).
struct ColorItemPlace {
    CDC* dc;
    RECT item;
    RECT swatch;
    COLORREF background;
    bool black;
};

inline ColorItemPlace ColorItemPlaceOf(const DRAWITEMSTRUCT& dis)
{
    ColorItemPlace at{};
    at.dc = CDC::FromHandle(dis.hDC);
    at.item = dis.rcItem;
    at.swatch = ColorItemSwatch(at.item);
    at.background = at.dc->GetBkColor();
    at.black = at.background == RGB(0, 0, 0);
    return at;
}

// Fills with a brush, not FillSolidRect, so the device's background colour stays.
inline void FillColorItem(CDC* dc, const RECT& item, COLORREF color)
{
    CBrush brush(color);
    dc->FillRect(&item, &brush);
}

// The selected fill (white on a black background, else the highlight);
// answers the text colour to go on it.
inline COLORREF FillSelectedColorItem(CDC* dc, const RECT& item, bool blackBackground)
{
    FillColorItem(dc, item, blackBackground ? RGB(255, 255, 255) : GetSysColor(COLOR_HIGHLIGHT));
    return blackBackground ? RGB(0, 0, 0) : RGB(255, 255, 255);
}

// The colour's name, transparent, 18 pixels in and two below the item's top.
inline void DrawColorItemName(CDC* dc, const RECT& item, const CString& text, COLORREF color, int dy = 2)
{
    const COLORREF oldText = dc->SetTextColor(color);
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    dc->TextOut(item.left + 18, item.top + dy, text, text.GetLength());
    dc->SetTextColor(oldText);
    dc->SetBkMode(oldMode);
}
