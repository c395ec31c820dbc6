#pragma once
// CStaticPathDisp: a static text that shortens its text with an ellipsis to
// fit: in the middle for a path, else at the end.

#include "platform/gdi/GdiTypes.h"
#include "platform/win/MsgMap.h"
#include "platform/win/Static.h"

class CDC;

class CStaticPathDisp : public CStatic {
public:
    explicit CStaticPathDisp(DWORD format = DT_VCENTER | DT_NOPREFIX, BOOL path = FALSE);
    ~CStaticPathDisp() override = default;

    void SetFormat(DWORD format) { m_dwFormat = format; }
    DWORD GetFormat() const { return m_dwFormat; }
    void SetPath(BOOL path) { m_bPath = path; }
    BOOL IsPath() const { return m_bPath; }

protected:
    // Draws the window text into the client rectangle on dc.
    void DrawPathText(CDC* dc);
    afx_msg LRESULT OnSetText(WPARAM wParam, LPARAM lParam);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()

private:
    BOOL m_bPath;
    DWORD m_dwFormat;
};
