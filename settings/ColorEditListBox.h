#pragma once
// CColorEditListBox: the list of "Colors Setting": each item a colour name
// with its colour as item data, drawn with a swatch; entries are dragged
// to a new place.

#include "platform/win/DragListBox.h"

class CColorEditListBox : public CDragListBox {
public:
    void DrawItem(LPDRAWITEMSTRUCT dis) override;
    void MeasureItem(LPMEASUREITEMSTRUCT) override {}
};
