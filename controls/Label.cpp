/*
 * Keeps a text colour, a font and a background brush, and supplies them each time the static
 * control asks for its colours before painting. The setters change the stored values, rebuild the
 * font where needed, repaint at once and return the label so that calls can be chained. A click
 * opens the label's text only while the SS_NOTIFY style is set.
 */
#include "controls/Label.h"

#include "platform/core/system/Process.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Gdi.h"
#include "platform/win/WaitCursor.h"
#include "platform/win/WinApi.h"

BEGIN_MESSAGE_MAP(CLabel, CStatic)
    ON_WM_CTLCOLOR_REFLECT()
END_MESSAGE_MAP()

CLabel::CLabel() : m_crText(::GetSysColor(COLOR_WINDOWTEXT))
{
    m_brBack.CreateSolidBrush(::GetSysColor(COLOR_BTNFACE));
    ::GetObject(::GetStockObject(DEFAULT_GUI_FONT), sizeof(m_lf), &m_lf);
    m_font.CreateFontIndirect(&m_lf);
}

CLabel::~CLabel()
{
    m_font.DeleteObject();
    m_brBack.DeleteObject();
}

void CLabel::RedrawNow()
{
    // The colour and font setters may run before the window exists; the stored values are then
    // used at the first paint.
    if (GetSafeHwnd() == nullptr)
        return;
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void CLabel::ReconstructFont()
{
    // The old font object is released first, as m_font can hold only one handle; m_lf remains the
    // source for each rebuild.
    m_font.DeleteObject();
    m_font.CreateFontIndirect(&m_lf);
}

CLabel& CLabel::SetTextColor(COLORREF color)
{
    m_crText = color;
    RedrawNow();
    return *this;
}

CLabel& CLabel::SetFontBold(BOOL bBold)
{
    m_lf.lfWeight = bBold ? FW_BOLD : FW_NORMAL;
    ReconstructFont();
    RedrawNow();
    return *this;
}

CLabel& CLabel::SetFontUnderline(BOOL bUnderline)
{
    m_lf.lfUnderline = bUnderline ? 1 : 0;
    ReconstructFont();
    RedrawNow();
    return *this;
}

CLabel& CLabel::SetLink(BOOL bLink)
{
    // The link state lives only in the window style, so a call before the window is created has no
    // effect.
    if (GetSafeHwnd() != nullptr)
        ModifyStyle(bLink ? 0 : SS_NOTIFY, bLink ? SS_NOTIFY : 0);
    return *this;
}

CLabel& CLabel::SetLinkCursor(HCURSOR hCursor)
{
    m_hCursor = hCursor;
    return *this;
}

HBRUSH CLabel::CtlColor(CDC* pDC, UINT nCtlColor)
{
    if (nCtlColor == CTLCOLOR_STATIC && pDC != nullptr) {
        // The font is selected at each paint instead of being set on the control, so a rebuilt
        // m_font needs no further message.
        pDC->SelectObject(&m_font);
        pDC->SetTextColor(m_crText);
        pDC->SetBkMode(TRANSPARENT);
    }
    // The brush stays the label's own; the system uses it to fill the background and does not
    // delete it.
    return static_cast<HBRUSH>(m_brBack.GetSafeHandle());
}

void CLabel::OpenLink(const CString& text)
{
    CWaitCursor wait;
    ::ShellExecute(nullptr, L"open", text, nullptr, nullptr, SW_SHOWNORMAL);
}

LRESULT CLabel::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_LBUTTONDOWN:
        // Without the notify style the label takes no clicks at all.
        if ((GetStyle() & SS_NOTIFY) != 0) {
            CString text;
            GetWindowText(text);
            OpenLink(text);
        }
        break;
    case WM_SETCURSOR:
        if (m_hCursor != nullptr) {
            ::SetCursor(m_hCursor);
            // Returning here keeps the default handling from setting its own cursor over this one.
            return TRUE;
        }
        break;
    default:
        break;
    }
    return CStatic::WindowProc(message, wParam, lParam);
}
