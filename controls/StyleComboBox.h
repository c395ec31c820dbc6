#pragma once
// CStyleComboBox: the line styles of new entities, each item a sample line
// next to its name. With the layer-item flag, "(*) Layer" comes first (its
// data is the current layer's style) and every selection change posts
// ID_STYLE_COMBO_CHANGED to the notify window. Needs the drop-down-list,
// owner-draw-fixed and has-strings styles.

#include "platform/gdi/Font.h"
#include "platform/win/ComboBox.h"

constexpr UINT ID_STYLE_COMBO_CHANGED = 32941;
constexpr UINT ID_LINE_STYLE_KILLFOCUS = 32933;

class CStyleComboBox : public CComboBox {
public:
    explicit CStyleComboBox(BOOL withLayerItem);
    ~CStyleComboBox() override;

    void SetNotifyWindow(CWnd* window) { m_pNotifyWnd = window; }
    // Fills the empty combo and selects item 0.
    void Initialize();
    // The data of "(*) Layer": the current layer's style index.
    void SetLayerStyle(int style);

    void DrawItem(LPDRAWITEMSTRUCT dis) override;
    void MeasureItem(LPMEASUREITEMSTRUCT mis) override;

    BOOL m_bWithLayerItem = FALSE;

protected:
    afx_msg void OnSelchange();
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    DECLARE_MESSAGE_MAP()

private:
    CWnd* m_pNotifyWnd = nullptr;
    CFont m_font;
};
