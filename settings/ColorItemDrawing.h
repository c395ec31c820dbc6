#pragma once
// What the colour combo and the "Colors Setting" list share when they draw
// an item: the fill, the selected look, the name and the swatch sit at the
// same places in both.

#include "platform/core/String.h"
#include "platform/win/WinStructs.h"

class CDC;

// An item as both draw it: the device, the item's and the swatch's
// rectangles, and the device's background (black takes white text).
struct ColorItemPlace {
    CDC* dc;
    RECT item;
    RECT swatch;
    COLORREF background;
    bool black;
};
ColorItemPlace ColorItemPlaceOf(const DRAWITEMSTRUCT& dis);

// Fills with a brush, not FillSolidRect, so the device's background colour stays.
void FillColorItem(CDC* dc, const RECT& item, COLORREF color);
// The selected fill (white on a black background, else the highlight);
// answers the text colour to go on it.
COLORREF FillSelectedColorItem(CDC* dc, const RECT& item, bool blackBackground);
// The 10-pixel swatch square, three pixels in, centred in the item's height.
RECT ColorItemSwatch(const RECT& item);
// The colour's name, transparent, 18 pixels in and two below the item's top.
void DrawColorItemName(CDC* dc, const RECT& item, const CString& text, COLORREF color);
