#pragma once
// CPictureGuidanceWnd: shows the guidance picture its owner chooses, or
// plain button face when there is none.

#include "platform/win/Wnd.h"

class CPictureGuidanceWnd : public CWnd {
public:
    UINT m_nPictureId = 0;  // bitmap resource; 0 = none

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};
