#pragma once
// CTextInputStatusBar: a program's status bar that carries the text input
// combo in which the user types the string the text commands place. Moving
// or sizing the bar, or kCmdPlaceChildren, places its children again (a
// bar that leaves them where they were made places nothing); what the bar
// does not handle itself goes on to its frame, as the combo's commands must.

#include "controls/ComboBoxAc.h"
#include "platform/afx/StatusBar.h"

class CTextInputStatusBar : public CStatusBar {
    DECLARE_DYNAMIC(CTextInputStatusBar)
public:
    enum : UINT { IDC_MAIN_TEXT_COMBO = 33065, kCmdPlaceChildren = 32872, kTextLimit = 255 };

    virtual void PlaceChildren() {}

    CComboBoxAc m_wndMainText;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    afx_msg void OnMove(int x, int y);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnPlaceChildren();
    DECLARE_MESSAGE_MAP()
};
