#pragma once
// CBatchStatusBar: KVPTR's status bar. Beside its message pane it carries
// the text input combo in which the user types the string the text
// commands of the view's Commands menu place; the bar keeps it at its
// right end.

#include "controls/ComboBoxAc.h"
#include "platform/afx/StatusBar.h"

class CBatchStatusBar : public CStatusBar {
    DECLARE_DYNAMIC(CBatchStatusBar)
public:
    enum : UINT { IDC_MAIN_TEXT_COMBO = 33065, kCmdPlaceChildren = 32872, kTextLimit = 255 };
    enum : int { kComboWidth = 500, kComboHeight = 300, kComboFromRight = 515 };

    // The combo 515 pixels from the bar's right edge, 500 wide and 300 high
    // with its list; a bar without width or height leaves it where it is.
    void PlaceChildren();

    CComboBoxAc m_wndMainText;

protected:
    // What the bar does not handle itself goes on to its frame, as the
    // combo's commands must.
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnMove(int x, int y);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnPlaceChildren();
    DECLARE_MESSAGE_MAP()
};
