#pragma once
// CFollowMouseWnd: the small child window of a drawing view that carries a
// short text near the pointer, painted in a thin black frame. Its window
// class, AxisWindow, saves the pixels beneath it while it is shown. The
// view creates it hidden and keeps it for its whole life.

#include "platform/win/Static.h"

class CFollowMouseWnd : public CStatic {
    DECLARE_DYNAMIC(CFollowMouseWnd)
public:
    CFollowMouseWnd() = default;
    ~CFollowMouseWnd() override = default;
    CFollowMouseWnd(const CFollowMouseWnd&) = delete;
    CFollowMouseWnd& operator=(const CFollowMouseWnd&) = delete;

    // The class's name; registered before each window of the kind is made.
    static const wchar_t* const kClassName;

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpcs);
    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()
};
