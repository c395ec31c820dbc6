/*
 * Serves the owner-drawn line combos with shared filling, notifying and item drawing.
 * FillLineCombo sets the font, adds the texts with their indices as item data and selects the
 * first row. At drawing time BeginLineComboItem fetches the text, has DrawLineComboText paint it
 * and returns the context for the caller to draw its sample. Sizes pass through the control
 * services' Scale.
 */
#include "controls/LineComboItem.h"

#include "controls/ControlServices.h"
#include "platform/gdi/Brush.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Font.h"
#include "platform/gdi/Gdi.h"
#include "platform/win/ComboBox.h"
#include "platform/win/WinApi.h"

namespace {
constexpr UINT IDS_LAYER_ITEM = 24200;
}  // namespace

void FillLineCombo(CComboBox& combo, CFont& font, BOOL withLayerItem, const std::vector<CString>& texts)
{
    ApplyLineComboFont(combo, font);
    if (withLayerItem) {
        CString text;
        text.LoadString(IDS_LAYER_ITEM);
        combo.SetItemData(combo.AddString(text), 0);
    }
    // Item data counts the texts, not the rows: behind a layer item, two texts added in order
    // stand in rows 1 and 2 but carry 0 and 1.
    for (size_t i = 0; i < texts.size(); ++i)
        combo.SetItemData(combo.AddString(texts[i]), static_cast<DWORD_PTR>(i));
    // Index -1 addresses the combo's closed part, whose height is kept apart from that of the list
    // rows.
    combo.SetItemHeight(-1, LineComboItemHeight());
    combo.SetCurSel(0);
}

UINT LineComboItemHeight()
{
    return static_cast<UINT>(KvControlServices().Scale(14));
}

void SetLineComboLayerData(CComboBox& combo, int value)
{
    if (combo.GetCount() == 0)
        return;
    // Row 0 is taken to be the layer item without a check, so this fits only combos filled with
    // one.
    combo.SetItemData(0, static_cast<DWORD_PTR>(value));
    if (combo.GetCurSel() == 0)
        combo.Invalidate();
}

void PostLineComboChange(BOOL withLayerItem, CWnd* notifyWindow, UINT command)
{
    if (!withLayerItem)
        return;
    // Without a notify window the change goes to the application's main window.
    const HWND target = notifyWindow != nullptr ? notifyWindow->GetSafeHwnd() : KvControlServices().GetMainWindow();
    // Posted, so the combo finishes its own handling of the selection before the command runs; the
    // parameters look like those of a menu command.
    if (target != nullptr)
        ::PostMessage(target, WM_COMMAND, command, 0);
}

void NotifyLineComboKillFocus(CComboBox& combo, UINT message, UINT command)
{
    if (message != WM_KILLFOCUS)
        return;
    CWnd* parent = combo.GetParent();
    if (parent != nullptr)
        parent->SendMessage(WM_COMMAND, command, 0);
}

void ApplyLineComboFont(CComboBox& combo, CFont& font)
{
    CWnd* parent = combo.GetParent();
    CFont* parentFont = parent != nullptr ? parent->GetFont() : nullptr;
    if (parentFont == nullptr)
        return;
    LOGFONTW lf{};
    if (parentFont->GetLogFont(&lf) == 0)
        return;
    // A negative height asks for that character height without internal leading; if scaling gives
    // 0, the parent's height stays.
    const int height = KvControlServices().Scale(-12);
    if (height != 0)
        lf.lfHeight = height;
    font.DeleteObject();
    // The combo uses this font without copying it, so the caller must keep the font object alive
    // as long as the combo.
    if (font.CreateFontIndirect(&lf))
        combo.SetFont(&font, TRUE);
}

COLORREF DrawLineComboText(CDC* dc, const DRAWITEMSTRUCT& dis, int textStart, const CString& text)
{
    const COLORREF background = dc->GetBkColor();
    // The context's background colour picks the scheme: on black, text is white and a selected row
    // turns to black on white; on other colours the usual highlight applies.
    const bool black = background == RGB(0, 0, 0);
    const bool disabled = (dis.itemState & ODS_DISABLED) != 0;
    const bool selected = (dis.itemState & ODS_SELECTED) != 0;
    COLORREF textColor = black ? RGB(255, 255, 255) : RGB(0, 0, 0);
    COLORREF brushColor = background;
    // Disabled is tested first, so a row both disabled and selected gets grey text and no
    // highlight.
    if (disabled) {
        textColor = GetSysColor(COLOR_BTNSHADOW);
    } else if (selected) {
        brushColor = black ? RGB(255, 255, 255) : GetSysColor(COLOR_HIGHLIGHT);
        textColor = black ? RGB(0, 0, 0) : RGB(255, 255, 255);
    }
    // A brush, not FillSolidRect: the device's background colour must stay.
    CBrush brush(brushColor);
    // Only the part from textStart rightwards is filled, leaving the sample's area to the caller.
    const RECT area{textStart, dis.rcItem.top, dis.rcItem.right, dis.rcItem.bottom};
    dc->FillRect(&area, &brush);

    const COLORREF oldText = dc->SetTextColor(textColor);
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    dc->TextOut(textStart + 2, dis.rcItem.top - 2, text, text.GetLength());
    dc->SetTextColor(oldText);
    dc->SetBkMode(oldMode);
    return disabled ? GetSysColor(COLOR_BTNSHADOW) : RGB(0, 0, 0);
}

CDC* BeginLineComboItem(CComboBox& combo, const DRAWITEMSTRUCT& dis, int textStart, COLORREF& sample)
{
    // For the item number -1 there is nothing to draw; callers must test for null, and sample is
    // then left unset.
    if (static_cast<int>(dis.itemID) < 0)
        return nullptr;
    CDC* dc = CDC::FromHandle(dis.hDC);
    CString text;
    combo.GetLBText(static_cast<int>(dis.itemID), text);
    // The offset becomes an absolute position here: a row at left 3 with textStart 40 fills from
    // 43 and writes its text at 45.
    sample = DrawLineComboText(dc, dis, dis.rcItem.left + textStart, text);
    return dc;
}
