#include "settings/ColorEditListBox.h"

#include "platform/gdi/Brush.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Gdi.h"
#include "settings/ColorItemDrawing.h"

void CColorEditListBox::DrawItem(LPDRAWITEMSTRUCT dis)
{
    if (static_cast<int>(dis->itemID) < 0)
        return;
    CDC* dc = CDC::FromHandle(dis->hDC);
    const RECT item = dis->rcItem;
    const RECT swatch = ColorItemSwatch(item);

    const COLORREF background = dc->GetBkColor();
    const bool black = background == RGB(0, 0, 0);
    COLORREF textColor = RGB(0, 0, 0);
    if ((dis->itemState & ODS_SELECTED) != 0)
        textColor = FillSelectedColorItem(dc, item, black);
    else
        FillColorItem(dc, item, background);

    CString text;
    GetText(static_cast<int>(dis->itemID), text);
    DrawColorItemName(dc, item, text, textColor);

    CBrush brush(static_cast<COLORREF>(dis->itemData));
    CGdiObject* oldPen = dc->SelectStockObject(BLACK_PEN);
    CBrush* oldBrush = dc->SelectObject(&brush);
    dc->Rectangle(&swatch);
    dc->SelectObject(oldPen);
    dc->SelectObject(oldBrush);
}
