#pragma once
// CStyleComboBox: the line styles of new entities, each item a sample line
// next to its name. With the layer-item flag, "(*) Layer" comes first (its
// data is the current layer's style) and every selection change posts
// ID_STYLE_COMBO_CHANGED to the notify window. Needs the drop-down-list,
// owner-draw-fixed and has-strings styles.

#include "controls/LayerItemComboBox.h"

constexpr UINT ID_STYLE_COMBO_CHANGED = 32941;
constexpr UINT ID_LINE_STYLE_KILLFOCUS = 32933;

class CStyleComboBox : public CLayerItemComboBox {
public:
    explicit CStyleComboBox(BOOL withLayerItem);
    ~CStyleComboBox() override;

    // Fills the empty combo and selects item 0.
    void Initialize();
    // The data of "(*) Layer": the current layer's style index.
    void SetLayerStyle(int style);

    void DrawItem(LPDRAWITEMSTRUCT dis) override;
};
