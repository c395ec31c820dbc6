#pragma once
// The bold, slant and underline buttons of the text dialogs: a picture
// button whose check mark is the style, flipped when it is pressed.

#include "platform/win/ButtonST.h"

class CWnd;

class CStyleToggleButton : public CButtonST {
public:
    enum Style { Bold, Slant, Underline };

    // Takes over the dialog's control and gives it the style's picture and
    // tip; false when the dialog has no such control.
    bool Attach(CWnd* dialog, int id, Style style);
    void SetOn(bool on) { SetCheck(on ? 1 : 0); }
    void Flip() { SetOn(!IsOn()); }
    bool IsOn() const { return GetCheck() != 0; }
};
