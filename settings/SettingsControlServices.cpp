/*
 * Answers the style-bar combos' questions by forwarding them to the settings host and to layer
 * records. The combos know a record only as a CObject pointer; the Layer helpers turn it back into
 * a CLayerTable, and each method that takes a record tests it for null first.
 */
#include "settings/SettingsControlServices.h"

#include "settings/LayerTable.h"
#include "settings/SettingsHost.h"

namespace {

// The cast is not checked at run time, so each record passed in must really be a CLayerTable.
const CLayerTable* Layer(const CObject* record)
{
    return static_cast<const CLayerTable*>(record);
}

CLayerTable* Layer(CObject* record)
{
    return static_cast<CLayerTable*>(record);
}

}  // namespace

HWND CSettingsControlServices::GetMainWindow() const
{
    const HWND main = GetSettingsMainWindow();
    // Falls back to the base class until the main frame has set a window.
    return main != nullptr ? main : CControlServices::GetMainWindow();
}

double CSettingsControlServices::GetUiScale() const
{
    return GetSettingsUiScale();
}

CString CSettingsControlServices::GetLayerName(const CObject* record) const
{
    return record != nullptr ? Layer(record)->GetName() : CString();
}

BOOL CSettingsControlServices::IsLayerDisplayed(const CObject* record) const
{
    // No record counts as displayed, so an item without a layer is not shown as hidden.
    return record != nullptr ? Layer(record)->IsDisplayed() : TRUE;
}

COLORREF CSettingsControlServices::GetLayerColor(const CObject* record) const
{
    return record != nullptr ? Layer(record)->GetColor() : 0;
}

void CSettingsControlServices::SetLayerColor(CObject* record, COLORREF color)
{
    if (record != nullptr)
        Layer(record)->SetColor(color);
}

void CSettingsControlServices::ToggleLayerSwitch(CObject* record, int slot)
{
    if (record == nullptr)
        return;
    CLayerTable* layer = Layer(record);
    // Slot 0 flips display, 1 lock and 2 print; any other slot changes nothing.
    switch (slot) {
    case 0:
        layer->SetDisplay(!layer->IsDisplayed(), TRUE);
        break;
    case 1:
        layer->SetLock(!layer->IsLocked(), TRUE);
        break;
    case 2:
        layer->SetPrint(!layer->IsPrinted(), TRUE);
        break;
    default:
        break;
    }
}

void CSettingsControlServices::SetLayerRowOffsets(int textOffset, int iconOffset)
{
    // Static members, so the offsets apply to all layer rows at once.
    CLayerTable::s_nTextOffset = textOffset;
    CLayerTable::s_nIconOffset = iconOffset;
}

void CSettingsControlServices::DrawLayerRow(CDC* dc, const CObject* record, const RECT& rect, BOOL highlighted,
                                            BOOL withText, BOOL disabled)
{
    if (record != nullptr)
        Layer(record)->DrawItem(dc, rect, highlighted, withText, disabled);
}
