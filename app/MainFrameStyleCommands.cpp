// The main frame's handlers of the style bar's entries: a pick applies to
// the selection when the select command holds one, otherwise it becomes
// the current attribute of new entities (and of a pasted text).

#include "app/LentraxApp.h"
#include "app/MainFrame.h"
#include "app/MainFrameBars.h"
#include "commands/StyleEntries.h"
#include "commands/PDFuncManager.h"
#include "common/NumberText.h"
#include "outside/entcore/Entity.h"
#include "outside/entcore/Text.h"
#include "platform/afx/View.h"
#include "settings/LayerTable.h"
#include "settings/DssTextPage.h"
#include "settings/LoadSaveSettings.h"
#include "settings/ProgramSettings.h"

#include <cmath>

namespace {

// The shared handlers below recognise width and line style by these two ids; an id that matches
// neither is handled as a colour pick.
constexpr UINT ID_WIDTH_PICKED = 32940;
constexpr UINT ID_STYLE_PICKED = 32941;

// The application's by-layer flags follow the entity library's.
void StoreByLayer(UINT id, BOOL on)
{
    // CEntity gets the flag even when the cast gives null; in that case just the application's
    // copy is skipped.
    auto* app = dynamic_cast<CLentraxApp*>(AfxGetApp());
    switch (id) {
    case ID_WIDTH_PICKED:
        CEntity::SetCurrentPenByLayer(on);
        if (app != nullptr)
            app->m_bPenByLayer = on;
        break;
    case ID_STYLE_PICKED:
        CEntity::SetCurrentLstByLayer(on);
        if (app != nullptr)
            app->m_bLineStyleByLayer = on;
        break;
    default:
        CEntity::SetCurrentColorByLayer(on);
        if (app != nullptr)
            app->m_bColorByLayer = on;
        break;
    }
}

}  // namespace

BOOL CMainFrame::IsStyleApplyMode() const
{
    return CBarSlotControls::IsApplyMode(GetActiveChildView() != nullptr ? TRUE : FALSE);
}

// Unlike the line attributes, a layer that has been applied to the selection still goes on to
// become the current layer. With no item chosen nothing is applied and the current layer stays.
void CMainFrame::OnLayerSelected()
{
    if (m_pBars == nullptr)
        return;
    CToolBarControls& c = m_pBars->m_controls;
    const int index = c.m_wndLayerCombo.GetCurSel();
    if (index >= 0) {
        // -1 marks an attribute this pick leaves alone, so the layer index in the last place is
        // the one real value. A result of 0 means the pick was not applied: the combo returns to
        // the layer still current, and the early return keeps the current attributes from
        // following it.
        if (IsStyleApplyMode() && CPDFuncManager::ApplyEntityAttributes(-1, 0, -1, 0, -1, 0, index) == 0) {
            c.m_wndLayerCombo.SetCurSel(m_nCurrentLayerIndex);
            return;
        }
        // The other combos show the layer's values in their by-layer entries, so they must follow
        // the pick. CEntity holds actual values beside its by-layer flags; a value is replaced
        // just where its flag is on, so an explicitly chosen colour survives a change of layer.
        if (CLayerTable* layer = GetLayerTableAt(index)) {
            c.m_wndColorCombo.SetLayerItemColor(layer->GetColor());
            c.m_wndStyleCombo.SetLayerStyle(layer->GetStyle());
            c.m_wndWidthCombo.SetLayerWidth(layer->GetWidth());
            if (CEntity::GetCurrentColorByLayer())
                CEntity::SetCurrentColor(layer->GetColor());
            if (CEntity::GetCurrentLstByLayer())
                CEntity::SetCurrentLst(layer->GetStyle());
            if (CEntity::GetCurrentPenByLayer())
                CEntity::SetCurrentPen(layer->GetWidth());
        }
    }
    // A missing selection has to stop here: cast to WORD, -1 would become layer 65535.
    const int current = c.m_wndLayerCombo.GetCurSel();
    if (current < 0)
        return;
    m_nCurrentLayerIndex = current;
    CEntity::SetCurrentLayer(static_cast<WORD>(current));
}

// One handler serves three combos: the id chooses the combo, the index to fall back on and the
// argument position. Without a selection to apply to, the current value and its by-layer flag
// change together; in apply mode this handler leaves both alone.
void CMainFrame::OnLineAttributeSelected(UINT id)
{
    if (m_pBars == nullptr)
        return;
    CToolBarControls& c = m_pBars->m_controls;
    CComboBox& combo = id == ID_WIDTH_PICKED   ? static_cast<CComboBox&>(c.m_wndWidthCombo)
                       : id == ID_STYLE_PICKED ? static_cast<CComboBox&>(c.m_wndStyleCombo)
                                               : static_cast<CComboBox&>(c.m_wndColorCombo);
    // Being a reference, this lets the last line write into the bar's own field. It has to hold
    // the last accepted index, because a refused pick is undone from it.
    int& remembered = id == ID_WIDTH_PICKED ? c.m_nWidthIndex : id == ID_STYLE_PICKED ? c.m_nStyleIndex : c.m_nColorIndex;
    const int index = combo.GetCurSel();
    if (index != -1) {
        const DWORD_PTR value = combo.GetItemData(index);
        // Entry 0 of each combo stands for by-layer. Picking index 0 for the width sets the pen to
        // that entry's data and the flag to TRUE; index 3 sets its own data and FALSE.
        const BOOL byLayer = index == 0 ? TRUE : FALSE;
        if (!IsStyleApplyMode()) {
            if (id == ID_WIDTH_PICKED)
                CEntity::SetCurrentPen(static_cast<WORD>(value));
            else if (id == ID_STYLE_PICKED)
                CEntity::SetCurrentLst(static_cast<WORD>(value));
            else
                CEntity::SetCurrentColor(static_cast<COLORREF>(value));
            StoreByLayer(id, byLayer);
        } else {
            const int v = static_cast<int>(value);
            const int applied =
                id == ID_WIDTH_PICKED   ? CPDFuncManager::ApplyEntityAttributes(v, byLayer, -1, 0, -1, 0, -1)
                : id == ID_STYLE_PICKED ? CPDFuncManager::ApplyEntityAttributes(-1, 0, v, byLayer, -1, 0, -1)
                                        : CPDFuncManager::ApplyEntityAttributes(-1, 0, -1, 0, v, byLayer, -1);
            // Returning here keeps the refused index from being remembered.
            if (applied == 0) {
                combo.SetCurSel(remembered);
                return;
            }
        }
    }
    remembered = index;
}

void CMainFrame::OnTextFontSelected()
{
    if (m_pBars != nullptr)
        m_pBars->m_controls.OnTextFontPicked(GetActiveChildView() != nullptr ? TRUE : FALSE,
                                             &m_wndStatusBar.m_wndMainText);
}

void CMainFrame::OnTextAttributeSelected(UINT id)
{
    if (m_pBars != nullptr)
        m_pBars->m_controls.OnTextAttributePicked(id, GetActiveChildView() != nullptr ? TRUE : FALSE);
}

void CMainFrame::OnTextFontChanged() { OnTextSettingChanged(ID_TEXT_FONT_CHANGED); }
void CMainFrame::OnTextSizeChanged() { OnTextSettingChanged(ID_TEXT_SIZE_CHANGED); }
void CMainFrame::OnTextAngleChanged() { OnTextSettingChanged(ID_TEXT_ANGLE_CHANGED); }
void CMainFrame::OnTextOriginChanged() { OnTextSettingChanged(ID_TEXT_ORIGIN_CHANGED); }

void CMainFrame::OnTextSettingChanged(UINT id)
{
    // Without the bars a running command must still hear of the change, so it is told directly.
    if (m_pBars != nullptr)
        m_pBars->m_controls.OnTextSettingChanged(id, &m_wndStatusBar.m_wndMainText);
    else
        CPDFuncManager::OnTextSettingsChanged();
}

void CMainFrame::OnTextInputChanged() { CPDFuncManager::OnTextSettingsChanged(); }

void CMainFrame::OnLayerColorChanged()
{
    if (m_pBars == nullptr)
        return;
    CLayerTable* layer = GetLayerTableAt(m_nCurrentLayerIndex);
    if (layer == nullptr)
        return;
    // The layer's colour lives in two more places, the combo's by-layer entry and the current
    // colour. The second follows just while colour is by layer.
    m_pBars->m_controls.m_wndColorCombo.SetLayerItemColor(layer->GetColor());
    if (CEntity::GetCurrentColorByLayer())
        CEntity::SetCurrentColor(layer->GetColor());
}

void CMainFrame::OnRefreshDictionaryLists()
{
    // The texts themselves are dropped here; the read serves as a test, and a failed one leaves
    // the history list as it is.
    std::vector<KvDictionaryText> texts;
    if (CCustomStatusBar::ReadDictionary(texts))
        m_wndStatusBar.FillTextHistory();
}

// The circuit bar's phase combo: the number of wires new circuit lines get.
void CMainFrame::OnPhaseSelChange()
{
    if (m_pBars != nullptr && m_pBars->m_controls.OnPhasePicked(GetActiveChildView() != nullptr ? TRUE : FALSE))
        RestoreBarComboSelections();
}
