#pragma once
// CBatchStatusBar: KVPTR's status bar. Beside its message pane it carries
// the value input strip of the drawing commands and the text input combo
// in which the user types the string the text commands of the view's
// Commands menu place; the bar keeps both at its right end.

#include "commands/InputBase.h"
#include "controls/TextInputStatusBar.h"

class CBatchStatusBar : public CTextInputStatusBar {
    DECLARE_DYNAMIC(CBatchStatusBar)
public:
    enum : int {
        kComboWidth = 500,
        kComboHeight = 300,
        kComboFromRight = 515,
        kStripWidth = 320,
        kStripFromRight = 335,
    };

    // The strip 335 pixels from the bar's right edge, 320 wide and two
    // pixels higher than the bar; the combo 515 from it, 500 wide and 300
    // high with its list. A bar without width or height leaves them where
    // they are.
    void PlaceChildren() override;

    CInputBase m_wndInput;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    DECLARE_MESSAGE_MAP()
};
