#include "settings/ColorEditListBox.h"

#include "platform/gdi/Brush.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Gdi.h"

namespace {

// A brush, not FillSolidRect, so the device's background colour stays.
void FillColorItem(CDC* dc, const RECT& item, COLORREF color)
{
    CBrush brush(color);
    dc->FillRect(&item, &brush);
}

}  // namespace

void CColorEditListBox::DrawItem(LPDRAWITEMSTRUCT dis)
{
    if (static_cast<int>(dis->itemID) < 0)
        return;
    CDC* dc = CDC::FromHandle(dis->hDC);
    const RECT item = dis->rcItem;
    const int height = item.bottom - item.top;
    const RECT swatch{item.left + 3, item.top + (height - 10) / 2, item.left + 13, item.top + (height - 10) / 2 + 10};

    const COLORREF background = dc->GetBkColor();
    const bool black = background == RGB(0, 0, 0);
    COLORREF textColor = RGB(0, 0, 0);
    if ((dis->itemState & ODS_SELECTED) != 0) {
        FillColorItem(dc, item, black ? RGB(255, 255, 255) : GetSysColor(COLOR_HIGHLIGHT));
        textColor = black ? RGB(0, 0, 0) : RGB(255, 255, 255);
    } else {
        FillColorItem(dc, item, background);
    }

    CString text;
    GetText(static_cast<int>(dis->itemID), text);
    const COLORREF oldText = dc->SetTextColor(textColor);
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    dc->TextOut(item.left + 18, item.top + 2, text, text.GetLength());
    dc->SetTextColor(oldText);
    dc->SetBkMode(oldMode);

    CBrush brush(static_cast<COLORREF>(dis->itemData));
    CGdiObject* oldPen = dc->SelectStockObject(BLACK_PEN);
    CBrush* oldBrush = dc->SelectObject(&brush);
    dc->Rectangle(&swatch);
    dc->SelectObject(oldPen);
    dc->SelectObject(oldBrush);
}
