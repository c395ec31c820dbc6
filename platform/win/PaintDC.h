#pragma once
// CPaintDC: the device of a WM_PAINT handler; validates the window.

#include "platform/gdi/DC.h"
#include "platform/win/WinStructs.h"

class CWnd;

class CPaintDC : public CDC {
public:
    explicit CPaintDC(CWnd* pWnd);
    ~CPaintDC() override;

    PAINTSTRUCT m_ps{};

protected:
    HWND m_hWnd = nullptr;
};
