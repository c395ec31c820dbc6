#pragma once
// CSettingsControlServices: the style-bar combos' view of the settings: the
// records of the layer list are CLayerTable, drawn as layer rows, and the
// main window and UI scale are the ones the main frame gave the settings.
// The main frame installs one at start-up (KvSetControlServices).

#include "controls/ControlServices.h"

class CSettingsControlServices : public CControlServices {
public:
    HWND GetMainWindow() const override;
    double GetUiScale() const override;
    CString GetLayerName(const CObject* record) const override;
    BOOL IsLayerDisplayed(const CObject* record) const override;
    COLORREF GetLayerColor(const CObject* record) const override;
    void SetLayerColor(CObject* record, COLORREF color) override;
    void ToggleLayerSwitch(CObject* record, int slot) override;
    void SetLayerRowOffsets(int textOffset, int iconOffset) override;
    void DrawLayerRow(CDC* dc, const CObject* record, const RECT& rect, BOOL highlighted, BOOL withText,
                      BOOL disabled) override;
};
