#pragma once
// CToastWindow: a short notice in white on black over the parent's
// monitor, gone by itself after its time.

#include "platform/gdi/Brush.h"
#include "platform/win/Wnd.h"

class CToastWindow : public CWnd {
public:
    CToastWindow();
    ~CToastWindow() override;

    // Shows the notice; FALSE when the window could not be made (the
    // caller then deletes the object). Afterwards the window frees itself.
    BOOL Show(CWnd* parent, const CString& text, int milliseconds);
    const CString& GetText() const { return m_strText; }
    int GetDuration() const { return m_nDuration; }

protected:
    afx_msg void OnPaint();
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    void PostNcDestroy() override;
    DECLARE_MESSAGE_MAP()

private:
    CString m_strText;
    int m_nDuration = 0;
    CBrush m_black;
    CBrush m_white;
};
