#pragma once
// CChangeBgDialog: a child dialog that can paint itself and its controls on
// one solid colour, so that it blends into the owner it is embedded in.

#include "platform/gdi/Brush.h"
#include "platform/win/Dialog.h"

class CChangeBgDialog : public CDialog {
public:
    explicit CChangeBgDialog(UINT nIDTemplate = 0, CWnd* pParentWnd = nullptr);
    ~CChangeBgDialog() override;

    void SetBkColor(COLORREF color);
    BOOL HasCustomBackground() const { return m_bCustomBg; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    BOOL m_bCustomBg = FALSE;
    CBrush m_brush;
};
