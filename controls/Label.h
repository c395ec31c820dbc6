#pragma once
// CLabel: a static text with its own colour and font; set as a link, a click
// opens its text (a web address, say) with the desktop's opener.

#include "platform/gdi/Brush.h"
#include "platform/gdi/Font.h"
#include "platform/win/Static.h"

class CLabel : public CStatic {
public:
    CLabel();
    ~CLabel() override;

    CLabel& SetTextColor(COLORREF color);
    CLabel& SetFontBold(BOOL bBold);
    CLabel& SetFontUnderline(BOOL bUnderline);
    CLabel& SetLink(BOOL bLink);
    CLabel& SetLinkCursor(HCURSOR hCursor);

    COLORREF GetTextColor() const { return m_crText; }
    const LOGFONTW& GetLogFont() const { return m_lf; }

protected:
    // Hands the text to the desktop's opener.
    virtual void OpenLink(const CString& text);
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    afx_msg HBRUSH CtlColor(CDC* pDC, UINT nCtlColor);
    DECLARE_MESSAGE_MAP()

private:
    void ReconstructFont();
    void RedrawNow();

    COLORREF m_crText;
    CBrush m_brBack;
    LOGFONTW m_lf{};
    CFont m_font;
    HCURSOR m_hCursor = nullptr;
};
