#pragma once
// CBarSlotControls: the controls that both programs' frames put into the
// separator slots of their font, circuit and page bars (text font, size,
// angle and origin, phase count, page input and page combo), what a pick in
// them does, and the frame's private messages that set and read the text
// combos. The main program's frame adds the bars only it has (CToolBarControls).

#include "controls/AngleComboBox.h"
#include "controls/FontComboBox.h"
#include "controls/PhaseCombo.h"
#include "controls/SizeComboBox.h"
#include "controls/TextOrgComboBox.h"
#include "document/PageComboBox.h"
#include "document/PageInput.h"
#include "platform/core/Rect.h"

class CComboBox;
class CComboBoxAc;
class CToolBar;
class CWnd;

// The frame's private messages about the text combos.
enum : UINT {
    FM_SETFONT = 0x80C4,
    FM_GETFONTINDEX = 0x80C5,
    FM_GETSIZEINDEX = 0x80CD,
    FM_GETANGLEINDEX = 0x80CE,
    FM_GETORIGININDEX = 0x80CF,
    FM_SETTEXTSIZE = 0x80D0,
    FM_SETTEXTANGLE = 0x80D1,
    FM_SETTEXTORIGIN = 0x80D2,
    FM_HASFONTFACE = 0x8257,
    // the controls' numbers
    IDC_FONT_COMBO = 32952,
    IDC_SIZE_COMBO = 32967,
    IDC_ANGLE_COMBO = 32968,
    IDC_TEXTORG_COMBO = 32971,
    IDC_PHASE_COMBO = 33062,
    IDC_PAGE_INPUT = 33105,
    IDC_PAGE_COMBO = 33172,
    // what the text combos send their frame when the user picks
    ID_FONT_PICKED = 32958,
    ID_SIZE_PICKED = 32969,
    ID_ANGLE_PICKED = 32970,
    ID_ORIGIN_PICKED = 32972,
};

class CBarSlotControls {
public:
    CBarSlotControls();
    virtual ~CBarSlotControls();
    CBarSlotControls(const CBarSlotControls&) = delete;
    CBarSlotControls& operator=(const CBarSlotControls&) = delete;

    // ---- creation, in the frames' order ----
    BOOL CreateCircuitBarControls(CToolBar& bar);
    BOOL CreateFontBarControls(CToolBar& bar);
    BOOL CreatePageBarControls(CToolBar& bar);
    // Puts the page combo (combo set) or the page input box on the page
    // bar's third slot and shows it, hiding the other.
    void ShowPageControl(CToolBar& bar, BOOL combo);

    // ---- the user's picks (viewActive: the frame has an active drawing view) ----
    // A pick applies to the selection while the select command (or the
    // interrupt select) holds one in the active view.
    static BOOL IsApplyMode(BOOL viewActive);
    // The font picked (32958); the frame's text input box takes the new font.
    void OnTextFontPicked(BOOL viewActive, CComboBoxAc* mainText);
    // Size (32969), angle (32970) or origin (32972) picked.
    void OnTextAttributePicked(UINT id, BOOL viewActive);
    // The phase combo's pick: the phase count of new circuit lines. TRUE
    // when a count was taken.
    BOOL OnPhasePicked(BOOL viewActive);
    // 33146-33149: the combos show the current text values again.
    void OnTextSettingChanged(UINT id, CComboBoxAc* mainText);
    static void SetMainTextFont(CComboBoxAc* mainText);

    // The private messages about the text combos; FALSE for another message.
    BOOL OnFrameMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result);

    // ---- rules shared with the tests ----
    static int Scaled(int width, double scale) { return static_cast<int>(width * scale); }
    static int PhaseComboWidth(double s, BOOL japanese) { return Scaled(japanese ? 56 : 78, s); }

    CFontComboBox m_wndFontCombo;
    CSizeComboBox m_wndSizeCombo;
    CAngleComboBox m_wndAngleCombo;
    CTextOrgComboBox m_wndTextOrgCombo;
    CPhaseCombo m_wndPhaseCombo;
    CPageInput m_wndPageInput;
    CPageComboBox m_wndPageCombo;
    CRect m_rcPageInput;
    CRect m_rcPageCombo;

protected:
    // Makes the slot a separator of the control's id and width and moves
    // the control onto it (dy pixels below the slot's top).
    static void PlaceOnSlot(CToolBar& bar, int slot, CWnd& control, int width, int dy);
    static BOOL IsJapaneseResources();

private:
    LRESULT SetTextValue(CComboBox& combo, WPARAM wParam, LPARAM lParam, BOOL angle);
};
