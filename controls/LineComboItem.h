#pragma once
// What the line-style and line-width combos share: the item font taken
// from the parent, and the text part of an item drawn against the device's
// background colour.

#include "platform/core/String.h"
#include "platform/win/WinStructs.h"

class CComboBox;
class CDC;
class CFont;

// Makes the item font from the parent's font with the height -12 scaled
// (the parent's own height when that is 0) and sets it on the combo. A
// parent without a font leaves the combo's font as it is.
void ApplyLineComboFont(CComboBox& combo, CFont& font);

// Fills the item from textStart to its right edge and writes the text at
// textStart + 2, two pixels above the item's top; returns the colour of the
// sample (button shadow when disabled, else black).
COLORREF DrawLineComboText(CDC* dc, const DRAWITEMSTRUCT& dis, int textStart, const CString& text);
