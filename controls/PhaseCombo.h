#pragma once
// CPhaseCombo: the owner-drawn phase combo of the style bar; the frame
// fills it.

#include "platform/gdi/Font.h"
#include "platform/win/ComboBox.h"

class CPhaseCombo : public CComboBox {
    DECLARE_DYNAMIC(CPhaseCombo)
public:
    void Initialize();
    void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) override;
    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

    CFont m_font;
};
