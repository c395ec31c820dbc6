#pragma once
// CDetailsFold: the details part of the Print and Plotter Output dialogs.
// The dialog opens cut off just below its details button; the button shows
// and hides the rest and says which it will do.

#include "platform/core/Rect.h"
#include "platform/core/Types.h"

class CWnd;

class CDetailsFold {
public:
    // Measures the dialog and its button (after the dialog's controls are
    // made), then folds the details away.
    void Attach(CWnd& dialog, int buttonId);
    void Show(BOOL show);
    void Toggle() { Show(!m_bShown); }
    BOOL IsShown() const { return m_bShown; }

private:
    CWnd* m_pDialog = nullptr;
    int m_nButton = 0;
    CRect m_rcFull;
    int m_nCollapsedHeight = 0;
    BOOL m_bShown = FALSE;
};
