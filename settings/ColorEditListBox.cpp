/*
 * Paints one owner-drawn row: the fill comes first and settles the text colour, then come the name
 * and a framed swatch in the colour held as item data.
 */
#include "settings/ColorEditListBox.h"

#include "platform/gdi/Brush.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Gdi.h"
#include "settings/ColorItemDrawing.h"

void CColorEditListBox::DrawItem(LPDRAWITEMSTRUCT dis)
{
    // An empty list that gets the focus asks for item -1.
    if (static_cast<int>(dis->itemID) < 0)
        return;
    const ColorItemPlace at = ColorItemPlaceOf(*dis);
    COLORREF textColor = RGB(0, 0, 0);
    if ((dis->itemState & ODS_SELECTED) != 0)
        textColor = FillSelectedColorItem(at.dc, at.item, at.black);
    else
        FillColorItem(at.dc, at.item, at.background);

    CString text;
    GetText(static_cast<int>(dis->itemID), text);
    DrawColorItemName(at.dc, at.item, text, textColor);

    CBrush brush(static_cast<COLORREF>(dis->itemData));
    // The brush is a local, so the old one must be selected back before it is destroyed on return.
    CGdiObject* oldPen = at.dc->SelectStockObject(BLACK_PEN);
    CBrush* oldBrush = at.dc->SelectObject(&brush);
    at.dc->Rectangle(&at.swatch);
    at.dc->SelectObject(oldPen);
    at.dc->SelectObject(oldBrush);
}
