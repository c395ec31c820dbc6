#pragma once
// CStaticFilespec: a static that shows a path; when the path does not fit,
// the middle gives way to an ellipsis and the file name stays whole. With
// path shortening off it cuts at the end instead.

#include "platform/gdi/GdiTypes.h"
#include "platform/win/Static.h"

class CStaticFilespec : public CStatic {
    DECLARE_DYNAMIC(CStaticFilespec)
public:
    CStaticFilespec(DWORD dwFormat = DT_LEFT | DT_NOPREFIX | DT_VCENTER, BOOL bPathEllipsis = TRUE);
    ~CStaticFilespec() override;

    BOOL IsPath() const { return m_bPathEllipsis; }
    void SetPath(BOOL bPathEllipsis) { m_bPathEllipsis = bPathEllipsis; }
    DWORD GetFormat() const { return m_dwFormat; }
    void SetFormat(DWORD dwFormat) { m_dwFormat = dwFormat; }
    // The text as it is drawn in the control's width now.
    CString GetShownText();

protected:
    DWORD m_dwFormat;
    BOOL m_bPathEllipsis;

    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnPaint();
    afx_msg LRESULT OnSetText(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()
};
