#pragma once
// CBatchStatusBar: KVPTR's status bar. Beside its message pane it carries
// the text input combo in which the user types the string the text
// commands of the view's Commands menu place; the bar keeps it at its
// right end.

#include "controls/TextInputStatusBar.h"

class CBatchStatusBar : public CTextInputStatusBar {
    DECLARE_DYNAMIC(CBatchStatusBar)
public:
    enum : int { kComboWidth = 500, kComboHeight = 300, kComboFromRight = 515 };

    // The combo 515 pixels from the bar's right edge, 500 wide and 300 high
    // with its list; a bar without width or height leaves it where it is.
    void PlaceChildren() override;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    DECLARE_MESSAGE_MAP()
};
