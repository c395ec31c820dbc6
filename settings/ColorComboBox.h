#pragma once
// CColorComboBox: a colour choice over the colour table: optionally
// "(*) Layer" first (the current layer's colour), then the table's named
// colours, then "Others", which carries any colour the table lacks. Each
// item's data is its colour. Needs the drop-down-list, owner-draw-fixed and
// has-strings styles.

#include "controls/LayerItemComboBox.h"

// Commands the combo sends: a choice in a combo with the layer item, and
// the loss of the focus.
constexpr UINT ID_COLOR_COMBO_CHANGED = 32942;
constexpr UINT ID_STYLE_COMBO_KILLFOCUS = 32935;

class CColorComboBox : public CLayerItemComboBox {
public:
    explicit CColorComboBox(BOOL withLayerItem = FALSE);
    ~CColorComboBox() override;

    void LoadColors();
    void Reload();
    // The first item from the table on (the layer item never counts) whose
    // colour this is; -1 when none.
    int FindColor(COLORREF color, BOOL select);
    void SetLastItemData(COLORREF color);
    void SelectLastItem();
    // Chooses the colour's item; a colour the table lacks goes on "Others",
    // which is chosen.
    void SelectColorOrOthers(COLORREF color);
    // A dialog's start: the selection field's height, the table, the colour.
    void LoadAndSelect(COLORREF color, int fieldHeight);
    COLORREF GetSelectedColor() const;
    void SetLayerItemColor(COLORREF color);
    static void WriteDefaultColors();

    void DrawItem(LPDRAWITEMSTRUCT dis) override;
    void MeasureItem(LPMEASUREITEMSTRUCT mis) override;

protected:
    afx_msg void OnSelchange();
    DECLARE_MESSAGE_MAP()
};
