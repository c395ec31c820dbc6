#pragma once
// CPictureGuidanceWnd: shows the guidance picture its owner chooses, or
// plain button face when there is none.

#include "platform/win/Wnd.h"

class CPictureGuidanceWnd : public CWnd {
public:
    UINT m_nPictureId = 0;  // bitmap resource; 0 = none

    // Takes the place of a dialog's placeholder control: a window of its own
    // at the control's place, number, frame and tab position, since a native
    // static paints itself and never asks for WM_PAINT.
    BOOL SubclassDlgItem(UINT nID, CWnd* pParent);

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};
