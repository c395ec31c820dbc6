#pragma once
// CColorButton: an owner-drawn push button that shows a colour swatch. Its
// owner sets m_color and repaints it.

#include "platform/win/Button.h"

class CColorButton : public CButton {
public:
    CColorButton();
    void DrawItem(LPDRAWITEMSTRUCT dis) override;

    COLORREF m_color = 0;
};
