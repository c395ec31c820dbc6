#pragma once
// What the line-style and line-width combos share: the item font taken
// from the parent, the items and their height, the "(*) Layer" item, the
// notices they send, and the text part of an item drawn against the
// device's background colour.

#include <vector>

#include "platform/core/String.h"
#include "platform/win/WinStructs.h"

class CComboBox;
class CDC;
class CFont;
class CWnd;

// Fills the empty combo: the item font, "(*) Layer" (data 0) first when
// asked, then the texts with their index as data; selects item 0.
void FillLineCombo(CComboBox& combo, CFont& font, BOOL withLayerItem, const std::vector<CString>& texts);
// The height of an item.
UINT LineComboItemHeight();
// The data of "(*) Layer", the item redrawn when it is the one shown.
void SetLineComboLayerData(CComboBox& combo, int value);
// A selection change of a combo with the layer item: command posted to the
// notify window (the main window when none).
void PostLineComboChange(BOOL withLayerItem, CWnd* notifyWindow, UINT command);
// After the combo's own handling of message: on WM_KILLFOCUS the parent
// gets command.
void NotifyLineComboKillFocus(CComboBox& combo, UINT message, UINT command);

// Makes the item font from the parent's font with the height -12 scaled
// (the parent's own height when that is 0) and sets it on the combo. A
// parent without a font leaves the combo's font as it is.
void ApplyLineComboFont(CComboBox& combo, CFont& font);

// Fills the item from textStart to its right edge and writes the text at
// textStart + 2, two pixels above the item's top; returns the colour of the
// sample (button shadow when disabled, else black).
COLORREF DrawLineComboText(CDC* dc, const DRAWITEMSTRUCT& dis, int textStart, const CString& text);
// An item of the combo begun: its text drawn from textStart, the sample's
// colour answered; the device, null for the empty item (no index).
CDC* BeginLineComboItem(CComboBox& combo, const DRAWITEMSTRUCT& dis, int textStart, COLORREF& sample);
