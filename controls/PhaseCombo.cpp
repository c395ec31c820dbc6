/*
 * Draws and measures the combo's items through the kvcombo helpers; Initialize sets the item font
 * but adds no items itself.
 */
#include "controls/PhaseCombo.h"

#include "controls/ValueComboItems.h"

IMPLEMENT_DYNAMIC(CPhaseCombo, CComboBox)

void CPhaseCombo::Initialize() { kvcombo::ApplyItemFont(*this, m_font); }

void CPhaseCombo::MeasureItem(LPMEASUREITEMSTRUCT mis) { mis->itemHeight = static_cast<UINT>(kvcombo::Scaled(16)); }

void CPhaseCombo::DrawItem(LPDRAWITEMSTRUCT dis) { kvcombo::DrawValueItem(*this, *dis, false, false, CPoint(2, 0), true); }
