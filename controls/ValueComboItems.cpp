/*
 * Holds the functions that value and picture combos share: scaled item fonts, a list kept in
 * numeric order, owner drawing and change notices. Values are compared as parsed numbers, not as
 * text, so lookup and insertion agree on order.
 */
#include "controls/ValueComboItems.h"

#include "common/AppShell.h"
#include "common/NumberText.h"
#include "controls/ControlServices.h"
#include "controls/DialogItems.h"
#include "platform/afx/WinApp.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Font.h"
#include "platform/gdi/Gdi.h"
#include "platform/win/ComboBox.h"

namespace kvcombo {

// The cast cuts towards zero: at a scale of 1.25, 15 pixels give 18 and -12 gives -15.
int Scaled(double pixels) { return static_cast<int>(pixels * KvAppShell().GetScreenScale()); }

// Gives the combo the parent's font at a scaled height. The caller's font object must outlive its
// use by the combo, which keeps only the handle.
BOOL ApplyItemFont(CComboBox& combo, CFont& font)
{
    CWnd* parent = combo.GetParent();
    CFont* parentFont = parent != nullptr ? parent->GetFont() : nullptr;
    if (parentFont == nullptr)
        return FALSE;
    LOGFONT lf{};
    if (parentFont->GetLogFont(&lf) == 0)
        return FALSE;
    const int height = Scaled(-12);
    // Zero would ask GDI for a default height, so the parent's height stays then.
    if (height != 0)
        lf.lfHeight = height;
    font.DeleteObject();
    if (!font.CreateFontIndirect(&lf))
        return FALSE;
    combo.SetFont(&font, TRUE);
    return TRUE;
}

double ParseValue(const CString& text) { return ParseLeadingDouble(text, nullptr); }

CString MinimalText(double value)
{
    CString out;
    FormatDecimalMinDigits(value, out, 0);
    return out;
}

// Relies on the list being in ascending order. For 10 in a list of 8, 9 and 11 it inserts at index
// 2; an equal value returns its index and adds nothing.
int FindOrInsertValue(CComboBox& combo, const CString& text)
{
    const double target = ParseValue(text);
    const int count = combo.GetCount();
    for (int i = 0; i < count; ++i) {
        CString item;
        combo.GetLBText(i, item);
        const double value = ParseValue(item);
        if (value == target)
            return i;
        if (value > target)
            return combo.InsertString(i, text);
    }
    return combo.AddString(text);
}

CPoint ValueTextOffset(CWnd& combo, CPoint modern)
{
    const KvComboTextPlace place = KvComboTextPlaceOf(combo);
    switch (place.windows) {
    case KvWindowsClass::Windows8To10:
    case KvWindowsClass::Windows11:
        return modern;
    case KvWindowsClass::VistaOr7:
        if (place.uiFont && place.onStyleBar)
            return CPoint(2, -2);
        break;
    case KvWindowsClass::Other:
        break;
    }
    return CPoint(2, 2);
}

void DrawValueItem(CComboBox& combo, const DRAWITEMSTRUCT& dis, bool bValue, bool bDegree, CPoint offset,
                   bool bFocusOnly)
{
    // An itemID of -1 means there is no item to draw, as in an empty list.
    if (static_cast<int>(dis.itemID) < 0)
        return;
    CDC* pDC = CDC::FromHandle(dis.hDC);
    if (pDC == nullptr)
        return;
    const COLORREF bk = pDC->GetBkColor();
    const bool black = bk == RGB(0, 0, 0);
    const bool highlighted = bFocusOnly ? (dis.itemState & ODS_FOCUS) != 0
                                        : (dis.itemState & (ODS_FOCUS | ODS_SELECTED)) != 0;
    COLORREF fill = bk;
    COLORREF text = black ? RGB(255, 255, 255) : RGB(0, 0, 0);
    // Disabled wins over highlighted, so a disabled item keeps the plain background.
    if ((dis.itemState & ODS_DISABLED) != 0) {
        text = GetSysColor(COLOR_BTNSHADOW);
    } else if (highlighted) {
        fill = black ? RGB(255, 255, 255) : GetSysColor(COLOR_HIGHLIGHT);
        text = black ? RGB(0, 0, 0) : RGB(255, 255, 255);
    }
    const COLORREF oldText = pDC->SetTextColor(text);
    const int oldMode = pDC->SetBkMode(TRANSPARENT);
    pDC->FillSolidRect(&dis.rcItem, fill);
    CString label;
    combo.GetLBText(static_cast<int>(dis.itemID), label);
    if (bValue) {
        label = MinimalText(ParseValue(label));
        if (bDegree)
            label += kDegreeMark;
    }
    pDC->TextOut(dis.rcItem.left + offset.x, dis.rcItem.top + offset.y, label);
    pDC->SetTextColor(oldText);
    pDC->SetBkMode(oldMode);
}

CDC* ItemDevice(const DRAWITEMSTRUCT& dis)
{
    if (static_cast<int>(dis.itemID) < 0)
        return nullptr;
    return CDC::FromHandle(dis.hDC);
}

// Returns whether the item is selected. The highlight text colour stays set in the device context
// afterwards.
bool FillPictureItem(CDC* dc, const DRAWITEMSTRUCT& dis)
{
    if ((dis.itemState & ODS_SELECTED) != 0) {
        dc->FillSolidRect(&dis.rcItem, GetSysColor(COLOR_HIGHLIGHT));
        dc->SetTextColor(GetSysColor(COLOR_HIGHLIGHTTEXT));
        return true;
    }
    dc->FillSolidRect(&dis.rcItem, dc->GetBkColor());
    return false;
}

void NoInputMethod(CComboBox& combo)
{
    if (combo.GetSafeHwnd() == nullptr)
        return;
    KvNoInputMethod(combo);
}

BOOL HoldsFocus(const CComboBox& combo)
{
    if (combo.GetSafeHwnd() == nullptr)
        return FALSE;
    CWnd* focus = CWnd::GetFocus();
    // In a combo with an edit field the focus is on that child, so its parent is compared too.
    return focus != nullptr && (focus == &combo || focus->GetParent() == &combo) ? TRUE : FALSE;
}

void PostValueChange(int dialog, UINT command)
{
    // Posted rather than sent, so the main window acts after the combo has finished its
    // notification. A nonzero dialog posts nothing.
    if (dialog == 0)
        if (CWnd* main = AfxGetMainWnd())
            main->PostMessage(WM_COMMAND, command, 0);
}

}  // namespace kvcombo
