#pragma once
// CSeparater: the thin line between control groups of the main bar.

#include "platform/win/Wnd.h"

class CSeparater : public CWnd {
protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};
