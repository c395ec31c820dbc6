#pragma once
// What the text angle, text size and phase combos share: their font, the
// numeric find-or-insert of typed values, the drawing of their items, and
// the input method, focus and change notice of the style bar's combos; the
// font and text-origin combos draw their picture items with them too.

#include "platform/core/String.h"
#include "platform/win/WinStructs.h"

class CComboBox;
class CDC;
class CFont;

namespace kvcombo {

// The degree mark after angle values (halfwidth semi-voiced mark).
inline constexpr wchar_t kDegreeMark[] = L"\xFF9F";

// Design pixels times the UI scale factor, truncated toward zero.
int Scaled(double pixels);
// The parent's font with the height -12 x scale (kept when that is 0),
// made into font and set on the combo with redraw. FALSE without a parent font.
BOOL ApplyItemFont(CComboBox& combo, CFont& font);
// The value of a text as the value combos read it ('.' as decimal point).
double ParseValue(const CString& text);
// The value with as many decimals as it has significant ones.
CString MinimalText(double value);
// Index of the item of equal value, else the index where the text went in
// (before the first item of greater value, or at the end).
int FindOrInsertValue(CComboBox& combo, const CString& text);
// Where value texts sit in an item: the given offset on Windows 8 and
// later; on Vista or 7 (2, -2) for a UI font on a style bar; (2, 2)
// otherwise.
CPoint ValueTextOffset(CWnd& combo, CPoint modern);
// Figures are typed without the input method: the combo and the edit
// field it keeps inside. Nothing before the combo has a window.
void NoInputMethod(CComboBox& combo);
// The combo or its edit field has the focus.
BOOL HoldsFocus(const CComboBox& combo);
// In the style bar (dialog 0) each change goes to the main window as the
// combo's command; dialogs read the combo themselves.
void PostValueChange(int dialog, UINT command);
// The device of an owner-drawn item; null for the empty item (no index).
CDC* ItemDevice(const DRAWITEMSTRUCT& dis);
// Picture items (font faces, text origins): the highlight and its text
// colour when selected (true), else the device's background.
bool FillPictureItem(CDC* dc, const DRAWITEMSTRUCT& dis);
// Owner drawing of a value item (angle with the degree mark) or a phase
// item (its text). bFocusOnly: only the focus state highlights.
void DrawValueItem(CComboBox& combo, const DRAWITEMSTRUCT& dis, bool bValue, bool bDegree, CPoint offset,
                   bool bFocusOnly);

}  // namespace kvcombo
