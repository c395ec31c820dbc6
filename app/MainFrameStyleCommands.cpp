// The main frame's handlers of the style bar's entries: a pick applies to
// the selection when the select command holds one, otherwise it becomes
// the current attribute of new entities (and of a pasted text).

#include "app/LentraxApp.h"
#include "app/MainFrame.h"
#include "app/MainFrameBars.h"
#include "app/StyleEntries.h"
#include "commands/PDFuncManager.h"
#include "common/NumberText.h"
#include "outside/entcore/Entity.h"
#include "outside/entcore/Text.h"
#include "platform/afx/View.h"
#include "settings/LayerTable.h"
#include "settings/LoadSaveSettings.h"
#include "settings/ProgramSettings.h"

#include <cmath>

namespace {

constexpr wchar_t kStyleDegreeMark = L'\xFF9F';
constexpr double kStyleDegreeToRadian = 0.017453292;
constexpr UINT ID_WIDTH_PICKED = 32940;
constexpr UINT ID_STYLE_PICKED = 32941;
constexpr UINT ID_SIZE_PICKED = 32969;
constexpr UINT ID_ANGLE_PICKED = 32970;
constexpr WORD kApplySize = 1;
constexpr WORD kApplyAngle = 2;
constexpr WORD kApplyOrigin = 12;

double StyleEntryNumber(const CString& text)
{
    const double value = std::fabs(ParseLeadingDouble(text.GetString(), nullptr));
    return std::isfinite(value) ? value : 0.0;
}

// The application's by-layer flags follow the entity library's.
void StoreByLayer(UINT id, BOOL on)
{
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

CString StyleSizeText(double value)
{
    CString text;
    FormatDecimalMinDigits(value, text, 0);
    return text;
}

}  // namespace

double KvTextSizeEntry(const CString& text)
{
    const double value = StyleEntryNumber(text);
    return value == 0.0 ? 1.0 : value;
}

double KvTextAngleEntry(const CString& text)
{
    double value = StyleEntryNumber(text);
    while (value <= -360.0)
        value += 360.0;
    while (value >= 360.0)
        value -= 360.0;
    return value;
}

CDoubleRect KvTurnedTextArea(const CDoubleRect& area, const CDoublePoint& base, double degrees)
{
    const double radians = degrees * kStyleDegreeToRadian;
    const double dx = area.x1 - base.x;
    const double dy = area.y1 - base.y;
    const double x = base.x + dx * std::cos(radians) - dy * std::sin(radians);
    const double y = base.y + dx * std::sin(radians) + dy * std::cos(radians);
    return CDoubleRect(x, y, x + (area.x2 - area.x1), y + (area.y2 - area.y1));
}

BOOL CMainFrame::IsStyleApplyMode() const
{
    if (GetActiveChildView() == nullptr)
        return FALSE;
    if (CPDFuncManager::GetFuncType() != 0 && CPDFuncManager::GetInterruptType() != 1)
        return FALSE;
    return CPDFuncManager::HasSelection() != 0 ? TRUE : FALSE;
}

void CMainFrame::OnLayerSelected()
{
    if (m_pBars == nullptr)
        return;
    CToolBarControls& c = m_pBars->m_controls;
    const int index = c.m_wndLayerCombo.GetCurSel();
    if (index >= 0) {
        if (IsStyleApplyMode() && CPDFuncManager::ApplyEntityAttributes(-1, 0, -1, 0, -1, 0, index) == 0) {
            c.m_wndLayerCombo.SetCurSel(m_nCurrentLayerIndex);
            return;
        }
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
    const int current = c.m_wndLayerCombo.GetCurSel();
    if (current < 0)
        return;
    m_nCurrentLayerIndex = current;
    CEntity::SetCurrentLayer(static_cast<WORD>(current));
}

void CMainFrame::OnLineAttributeSelected(UINT id)
{
    if (m_pBars == nullptr)
        return;
    CToolBarControls& c = m_pBars->m_controls;
    CComboBox& combo = id == ID_WIDTH_PICKED   ? static_cast<CComboBox&>(c.m_wndWidthCombo)
                       : id == ID_STYLE_PICKED ? static_cast<CComboBox&>(c.m_wndStyleCombo)
                                               : static_cast<CComboBox&>(c.m_wndColorCombo);
    int& remembered = id == ID_WIDTH_PICKED ? c.m_nWidthIndex : id == ID_STYLE_PICKED ? c.m_nStyleIndex : c.m_nColorIndex;
    const int index = combo.GetCurSel();
    if (index != -1) {
        const DWORD_PTR value = combo.GetItemData(index);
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
    CFontComboBox* combo = GetFontCombo();
    if (combo == nullptr || combo->GetSafeHwnd() == nullptr)
        return;
    const int index = combo->GetCurSel();
    if (index < 0)
        return;
    CString name;
    combo->GetLBText(index, name);
    const BYTE charSet = static_cast<BYTE>(combo->GetItemData(index) & 0xFF);
    if (IsStyleApplyMode()) {
        if (CPDFuncManager::ApplyTextFont(name.GetString(), charSet) == 0)
            combo->SelectString(-1, CEntity::GetCurrentTextFontName());
        return;
    }
    if (CText* pasted = CPDFuncManager::GetPastedText()) {
        pasted->m_FontName = name;
        pasted->m_nCharSet = charSet;
    }
    CEntity::SetCurrentTextFont(name.GetString(), charSet);
    SetMainTextComboFont(CEntity::GetCurrentTextFontName(), CEntity::GetCurrentTextCharSet());
    CPDFuncManager::OnTextSettingsChanged();
}

void CMainFrame::OnTextAttributeSelected(UINT id)
{
    if (m_pBars == nullptr)
        return;
    CToolBarControls& c = m_pBars->m_controls;
    double size = CEntity::GetCurrentTextSize();
    double angle = CEntity::GetCurrentTextAngle();
    WORD h = CEntity::GetCurrentTextPosiH();
    WORD v = CEntity::GetCurrentTextPosiV();
    CString text;
    if (id == ID_SIZE_PICKED) {
        c.m_wndSizeCombo.GetWindowText(text);
        size = KvTextSizeEntry(text);
    } else if (id == ID_ANGLE_PICKED) {
        c.m_wndAngleCombo.GetWindowText(text);
        angle = KvTextAngleEntry(text);
    } else {
        const int index = c.m_wndTextOrgCombo.GetCurSel();
        if (index < 0)
            return;
        CTextOrgComboBox::IndexToOrigin(index, h, v);
    }

    if (IsStyleApplyMode()) {
        const WORD what = id == ID_SIZE_PICKED ? kApplySize : id == ID_ANGLE_PICKED ? kApplyAngle : kApplyOrigin;
        if (CPDFuncManager::ApplyTextAttributes(what, size, angle, static_cast<short>(h), static_cast<short>(v),
                                                static_cast<int>(CEntity::GetCurrentTextSlant()),
                                                CEntity::GetCurrentTextBold(),
                                                CEntity::GetCurrentTextUnderLine()) != 0)
            return;
        // Refused: the combo shows the current value again.
        if (id == ID_SIZE_PICKED) {
            c.m_wndSizeCombo.SetSizeText(StyleSizeText(CEntity::GetCurrentTextSize()));
        } else if (id == ID_ANGLE_PICKED) {
            c.m_wndAngleCombo.SetAngleText(StyleSizeText(CEntity::GetCurrentTextAngle()) + kStyleDegreeMark);
        } else {
            c.m_wndTextOrgCombo.SetCurSel(
                CTextOrgComboBox::OriginToIndex(CEntity::GetCurrentTextPosiH(), CEntity::GetCurrentTextPosiV()));
        }
        return;
    }

    CText* pasted = CPDFuncManager::GetPastedText();
    if (id == ID_SIZE_PICKED) {
        if (pasted != nullptr)
            pasted->m_dHeight = size;
        CEntity::SetCurrentTextSize(size);
    } else if (id == ID_ANGLE_PICKED) {
        if (pasted != nullptr) {
            pasted->m_dAngle = angle;
            pasted->m_rcArea = KvTurnedTextArea(pasted->m_rcArea, pasted->m_ptOrigin, angle);
        }
        CEntity::SetCurrentTextAngle(angle);
    } else {
        if (pasted != nullptr) {
            pasted->m_nPosiH = h;
            pasted->m_nPosiV = v;
        }
        CEntity::SetCurrentTextPosiH(h);
        CEntity::SetCurrentTextPosiV(v);
    }
    CPDFuncManager::OnTextSettingsChanged();
}

void CMainFrame::OnTextFontChanged()
{
    const CString name = CEntity::GetCurrentTextFontName();
    const BYTE charSet = CEntity::GetCurrentTextCharSet();
    SendMessage(FM_SETFONT, reinterpret_cast<WPARAM>(name.GetString()), 1);
    CEntity::SetCurrentTextFont(name.GetString(), charSet);
    SetMainTextComboFont(CEntity::GetCurrentTextFontName(), CEntity::GetCurrentTextCharSet());
    CPDFuncManager::OnTextSettingsChanged();
}

void CMainFrame::OnTextSizeChanged()
{
    const double size = CEntity::GetCurrentTextSize();
    SendMessage(FM_SETTEXTSIZE, reinterpret_cast<WPARAM>(&size), 1);
    CPDFuncManager::OnTextSettingsChanged();
}

void CMainFrame::OnTextAngleChanged()
{
    const double angle = CEntity::GetCurrentTextAngle();
    SendMessage(FM_SETTEXTANGLE, reinterpret_cast<WPARAM>(&angle), 1);
    CPDFuncManager::OnTextSettingsChanged();
}

void CMainFrame::OnTextOriginChanged()
{
    SendMessage(FM_SETTEXTORIGIN, static_cast<WPARAM>(CTextOrgComboBox::OriginToIndex(
                                      CEntity::GetCurrentTextPosiH(), CEntity::GetCurrentTextPosiV())));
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
    m_pBars->m_controls.m_wndColorCombo.SetLayerItemColor(layer->GetColor());
    if (CEntity::GetCurrentColorByLayer())
        CEntity::SetCurrentColor(layer->GetColor());
}

void CMainFrame::OnRefreshDictionaryLists()
{
    std::vector<KvDictionaryText> texts;
    if (CCustomStatusBar::ReadDictionary(texts))
        m_wndStatusBar.FillTextHistory();
}

// The circuit bar's phase combo: the number of wires new circuit lines get.
// A half-drawn line of the old count is given up.
void CMainFrame::OnPhaseSelChange()
{
    if (m_pBars == nullptr)
        return;
    const int selected = m_pBars->m_controls.m_wndPhaseCombo.GetCurSel();
    if (selected < 0)
        return;
    CProgramSettings& settings = TheProgramSettings();
    settings.circuit.phase = RepairPhaseCount(selected + 1);
    HandCircuitLineDefaults(settings);
    if (GetActiveChildView() != nullptr && CPDFuncManager::HasInput() != 0)
        CPDFuncManager::Cancel();
    RestoreBarComboSelections();
}
