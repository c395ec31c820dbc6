#pragma once
// CWidthComboBox: the pen widths of new entities, "1" to "10" pixels with
// the width index 0 to 9 as item data, each drawn as a bar of that many
// lines. With the layer-item flag, "(*) Layer" comes first (its data is the
// current layer's width index) and every selection change posts
// ID_WIDTH_COMBO_CHANGED to the notify window. Needs the drop-down-list,
// owner-draw-fixed and has-strings styles.

#include "controls/LayerItemComboBox.h"

constexpr UINT ID_WIDTH_COMBO_CHANGED = 32940;
constexpr UINT ID_LINE_WIDTH_KILLFOCUS = 32934;

class CWidthComboBox : public CLayerItemComboBox {
public:
    explicit CWidthComboBox(BOOL withLayerItem);
    ~CWidthComboBox() override;

    // Fills the empty combo and selects item 0.
    void Initialize();
    // The data of "(*) Layer": the current layer's width index.
    void SetLayerWidth(int width);

    BOOL PreTranslateMessage(MSG* msg) override;
    void DrawItem(LPDRAWITEMSTRUCT dis) override;
};
