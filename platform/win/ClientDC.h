#pragma once
// CClientDC: draws on a window's client area outside a paint (rubber
// bands, direct drawing); the drawing reaches the screen at the next repaint.

#include "platform/gdi/DC.h"

class CWnd;

class CClientDC : public CDC {
public:
    explicit CClientDC(CWnd* pWnd);
    ~CClientDC() override;

protected:
    HWND m_hWnd = nullptr;
};
