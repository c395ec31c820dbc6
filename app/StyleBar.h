#pragma once
// CToolBarControls: the controls that sit in separator slots of the main
// frame's tool bars: those both programs' frames have (text font, size,
// angle and origin, phase count, page: CBarSlotControls) and the main
// program's own (layer, colour, line style and width, the two cross-point
// shapes and the count-up check boxes), their remembered selections, and
// the frame's private messages that set and read them.

#include <functional>
#include <memory>

#include "circuit/CircuitParamSheet.h"
#include "commands/BarSlotControls.h"
#include "controls/ComboBoxLayer.h"
#include "controls/StyleComboBox.h"
#include "controls/WidthComboBox.h"
#include "platform/core/Rect.h"
#include "platform/gdi/Font.h"
#include "platform/win/Button.h"
#include "platform/win/ComboBox.h"
#include "platform/win/Edit.h"
#include "settings/ColorComboBox.h"
#include "settings/ProgramSettings.h"

class CMainFrame;
class CSubclassWnd;
class CToolBar;

// The frame's private messages answered here.
enum : UINT {
    FM_SETLAYERINDEX = 0x80B0,
    FM_SETCOLOR = 0x80B1,
    FM_SETSTYLEINDEX = 0x80B2,
    FM_SETWIDTHINDEX = 0x80B3,
    FM_GETLAYERINDEX = 0x80B4,
    FM_GETCOLORINDEX = 0x80B5,
    FM_GETSTYLEINDEX = 0x80B6,
    FM_GETWIDTHINDEX = 0x80B7,
    FM_CROSSPOINTCHANGED = 0x8204,
    FM_ISINTERSECTIONBARVISIBLE = 0x8217,
    FM_SHOWINTERSECTIONBAR = 0x8218,
    FM_APPLYSTYLEINDEX = 0x8223,
    ID_LAYER_CHANGED = 32930,
    // the controls' numbers
    IDC_LAYER_COMBO = 32923,
    IDC_COLOR_COMBO = 32927,
    IDC_STYLE_COMBO = 32931,
    IDC_WIDTH_COMBO = 32932,
    IDC_CROSSPOINT_START = 33285,
    IDC_CROSSPOINT_END = 33286,
    // the five shape names of the cross-point combos
    IDS_CROSSPOINT_FIRST = 25700,
};

class CToolBarControls : public CBarSlotControls {
public:
    explicit CToolBarControls(CMainFrame& frame);
    ~CToolBarControls() override;

    // ---- creation, in the frame's order ----
    BOOL CreateCountupBarControls(CToolBar& bar);
    BOOL CreateLayerBarControls(CToolBar& bar, int slot);
    BOOL CreateStyleBarControls(CToolBar& bar);
    BOOL CreateIntersectionBarControls(CToolBar& bar);
    BOOL IsCountupBarControlFocused() const;

    // The private messages; FALSE for a message that is not one of them.
    BOOL OnFrameMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result);
    // The remembered selections go to the profile (frame close).
    void SaveRemembered() const;

    // ---- rules shared with the tests ----
    static int ColorComboWidth(double s) { return Scaled(140, s); }
    static int StyleComboWidth(double s) { return Scaled(165, s); }
    static int WidthComboWidth(double s, BOOL japanese) { return Scaled(japanese ? 100 : 104, s); }
    static int CrossPointComboWidth(BOOL japanese) { return japanese ? 75 : 90; }
    // The style index in the short list of the other platform class.
    static int ShortStyleIndex(int index);
    // A remembered index restored from the profile: TRUE when the combo
    // and the entity library take it (0 is "(*) Layer" and keeps by-layer).
    static BOOL RestoreIndex(BOOL keep, int saved, int& remembered);
    // Which of the three shape groups a drawing command writes: 1 power
    // line, 2 the OR commands, 0 every other command.
    static int CrossPointGroup(int funcType, int funcKind);
    static void StoreCrossPointShape(CProgramSettings::PhaseLines& lines, int group, int phase, BOOL start, int shape);

    // The running command, as the command framework tells it (type, kind);
    // without one the shapes go to the group of every other command.
    static void SetCommandQuery(std::function<void(int& type, int& kind)> query);
    static const std::function<void(int& type, int& kind)>& GetCommandQuery();

    // ---- the controls and what is remembered of them ----
    CComboBoxLayer m_wndLayerCombo;
    CColorComboBox m_wndColorCombo{TRUE};
    CStyleComboBox m_wndStyleCombo{TRUE};
    CWidthComboBox m_wndWidthCombo{TRUE};
    // The start and end shapes of new connect lines, with their pictures;
    // each tells the frame of its selection changes itself.
    CCrossPointCombo m_wndCrossPointCombo1;
    CCrossPointCombo m_wndCrossPointCombo2;
    CButton m_wndCountupChecks[7];
    CFont m_fontCountup;
    int m_nColorIndex = 0;
    int m_nStyleIndex = 0;
    int m_nWidthIndex = 0;
    CToolBar* m_pIntersectionBar = nullptr;

    static const UINT kCountupIds[7];
    static const int kCountupSlots[7];
    static const UINT kCountupTexts[7];

private:
    void CrossPointChanged(HWND combo);

    CMainFrame& m_frame;
};
