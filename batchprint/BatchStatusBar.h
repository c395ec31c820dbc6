#pragma once
// CBatchStatusBar: KVPTR's status bar. Beside its message pane it carries
// the value input strip of the drawing commands and the text input combo
// in which the user types the string the text commands of the view's
// Commands menu place; the bar keeps both at its right end.

#include "commands/InputBase.h"
#include "controls/TextInputStatusBar.h"

class CBatchSnapControls;

class CBatchStatusBar : public CTextInputStatusBar {
    DECLARE_DYNAMIC(CBatchStatusBar)
public:
    enum : int {
        kComboWidth = 500,
        kComboHeight = 300,
        kComboFromRight = 515,
        kStripWidth = 320,
        kStripFromRight = 335,
        // Beside the snap buttons, from the left edge of their row.
        kStripBeforeSnap = 322,
        kComboBeforeSnap = 502,
        kSnapRightMargin = 2,
    };

    // The strip 335 pixels from the bar's right edge, 320 wide and two
    // pixels higher than the bar; the combo 515 from it, 500 wide and 300
    // high with its list. A bar without width or height leaves them where
    // they are. While the snap bar is hidden the snap buttons stand at the
    // bar's right end, and the strip and the combo 322 and 502 pixels left
    // of them.
    void PlaceChildren() override;

    CInputBase m_wndInput;
    // The frame's snap buttons; null before they are made.
    CBatchSnapControls* m_pSnapControls = nullptr;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    DECLARE_MESSAGE_MAP()
};
