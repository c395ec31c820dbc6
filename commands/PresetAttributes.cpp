/*
 * Stamps one of five attribute presets on an entity, then asks the main window for the layer's
 * record to fill in whatever follows the layer. A bad index, null entity or disabled preset
 * changes nothing.
 */
#include "commands/PresetAttributes.h"

#include "commands/CommandHost.h"
#include "commands/SelectMessages.h"
#include "outside/entcore/Entity.h"
#include "platform/win/Wnd.h"
#include "platform/win/WinApi.h"
#include "settings/AppSettingValues.h"
#include "settings/LayerTable.h"

void ApplyPresetAttributes(CEntity* e, int index)
{
    if (index < 0 || index > 4) {
        return;
    }
    const DssAttribute& preset = TheAppSettingValues().dssAtt[index];
    if (e == nullptr || preset.enable == 0) {
        return;
    }
    e->m_nLayer = static_cast<WORD>(preset.layer);
    e->m_bColorByLayer = preset.colorByLayer != 0 ? TRUE : FALSE;
    e->m_Color = static_cast<COLORREF>(preset.color);
    e->m_bLstByLayer = preset.styleByLayer != 0 ? TRUE : FALSE;
    e->m_nLst = static_cast<WORD>(preset.style);
    // Width 0 means by layer; other widths are one above the pen index, so 1 stores pen 0 and 4
    // stores pen 3.
    if (preset.width == 0) {
        e->m_bPenByLayer = TRUE;
    } else {
        e->m_bPenByLayer = FALSE;
        e->m_nPen = static_cast<WORD>(preset.width - 1);
    }
    // Without a live window or a layer record, the values stored so far stay.
    CWnd* frame = KvCommandMainWindow();
    if (frame == nullptr || !::IsWindow(frame->GetSafeHwnd())) {
        return;
    }
    auto* layer = reinterpret_cast<CLayerTable*>(frame->SendMessage(FM_LAYER_RECORD, static_cast<WPARAM>(preset.layer)));
    if (layer == nullptr) {
        return;
    }
    if (e->m_bColorByLayer) {
        e->m_Color = layer->GetColor();
    }
    if (e->m_bLstByLayer) {
        e->m_nLst = layer->GetStyle();
    }
    if (e->m_bPenByLayer) {
        e->m_nPen = layer->GetWidth();
    }
}
