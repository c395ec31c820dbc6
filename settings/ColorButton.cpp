/*
 * Paints a push button by hand: face, optional focus frame, pressed or raised edge, then the
 * swatch. One rectangle is carried through these steps and altered on the way, so their order
 * decides where the swatch lands.
 */
#include "settings/ColorButton.h"

#include "platform/gdi/Brush.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/Pen.h"

CColorButton::CColorButton() = default;

void CColorButton::DrawItem(LPDRAWITEMSTRUCT dis)
{
    CDC* dc = CDC::FromHandle(dis->hDC);
    RECT r = dis->rcItem;
    dc->FillSolidRect(&r, GetSysColor(COLOR_BTNFACE));

    if ((dis->itemState & ODS_FOCUS) != 0) {
        CBrush frame(RGB(0, 0, 0));
        dc->FrameRect(&r, &frame);
        r.left += 1;
        r.top += 1;
        r.right -= 1;
        r.bottom -= 1;
    }
    if ((dis->itemState & ODS_SELECTED) != 0) {
        CBrush shadow(GetSysColor(COLOR_BTNSHADOW));
        dc->FrameRect(&r, &shadow);
        // All four sides move by +1, so the rectangle shifts instead of shrinking and the swatch
        // steps right and down while pressed.
        r.left += 1;
        r.top += 1;
        r.right += 1;
        r.bottom += 1;
    } else {
        CPen white(PS_SOLID, 1, RGB(255, 255, 255));
        CPen black(PS_SOLID, 1, RGB(0, 0, 0));
        CPen shadow(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW));
        CPen* old = dc->SelectObject(&white);
        dc->MoveTo(r.left, r.bottom - 1);
        dc->LineTo(r.left, r.top);
        dc->LineTo(r.right, r.top);
        dc->SelectObject(&black);
        dc->MoveTo(r.right - 1, r.top);
        dc->LineTo(r.right - 1, r.bottom - 1);
        // LineTo leaves out its end point; aiming at r.left - 1 makes the line cover r.left.
        dc->LineTo(r.left - 1, r.bottom - 1);
        dc->SelectObject(&shadow);
        dc->MoveTo(r.left + 1, r.bottom - 2);
        dc->LineTo(r.right - 2, r.bottom - 2);
        dc->LineTo(r.right - 2, r.top);
        dc->SelectObject(old);
    }

    CBrush swatch(m_color);
    CGdiObject* oldPen = dc->SelectStockObject(BLACK_PEN);
    CBrush* oldBrush = dc->SelectObject(&swatch);
    // For an unfocused, raised 40 by 20 button this is Rectangle(4, 4, 35, 15).
    dc->Rectangle(r.left + 4, r.top + 4, r.right - 5, r.bottom - 5);
    dc->SelectObject(oldPen);
    dc->SelectObject(oldBrush);
}
