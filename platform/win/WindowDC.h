#pragma once
// CWindowDC: the whole window, here the same surface as its client area
// (the toolkit draws the frame).

#include "platform/gdi/DC.h"

class CWnd;

class CWindowDC : public CDC {
public:
    explicit CWindowDC(CWnd* pWnd);
    ~CWindowDC() override;

protected:
    HWND m_hWnd = nullptr;
};
