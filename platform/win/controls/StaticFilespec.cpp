/*
 * Draws a one-line static text that is shortened with an ellipsis, in the middle of a path or at
 * the end, as the constructor's flag says. OnPaint fills the background and draws the text itself,
 * and a text change forces a repaint. GetShownText runs the same shortening without drawing and
 * returns the result, or the full text if no DC is to be had.
 */
#include "platform/win/StaticFilespec.h"

#include <vector>

#include "platform/gdi/DC.h"
#include "platform/gdi/Font.h"
#include "platform/gdi/Gdi.h"
#include "platform/win/PaintDC.h"
#include "platform/win/WinApi.h"

IMPLEMENT_DYNAMIC(CStaticFilespec, CStatic)

BEGIN_MESSAGE_MAP(CStaticFilespec, CStatic)
    ON_WM_ERASEBKGND()
    ON_WM_PAINT()
    ON_MESSAGE(WM_SETTEXT, OnSetText)
END_MESSAGE_MAP()

CStaticFilespec::CStaticFilespec(DWORD format, BOOL path) : m_dwFormat(format), m_bPathEllipsis(path) {}
CStaticFilespec::~CStaticFilespec() = default;

CString CStaticFilespec::GetShownText()
{
    CString text;
    GetWindowText(text);
    CRect rc;
    GetClientRect(&rc);
    CDC* dc = GetDC();
    if (dc == nullptr)
        return text;
    CFont* old = nullptr;
    if (CFont* font = GetFont())
        old = dc->SelectObject(font);
    std::vector<wchar_t> buffer(static_cast<std::size_t>(text.GetLength()) + 1);
    std::wmemcpy(buffer.data(), text.GetString(), static_cast<std::size_t>(text.GetLength()) + 1);
    // The flags must stay the same as in OnPaint, or the returned text would differ from the one
    // on screen.
    const UINT ellipsis = m_bPathEllipsis ? DT_PATH_ELLIPSIS : DT_END_ELLIPSIS;
    dc->DrawText(buffer.data(), -1, &rc, m_dwFormat | DT_SINGLELINE | ellipsis | DT_MODIFYSTRING | DT_CALCRECT);
    if (old != nullptr)
        dc->SelectObject(old);
    ReleaseDC(dc);
    return CString(buffer.data());
}

// Reports the background as erased, because OnPaint fills the whole client area; a separate erase
// would only flicker.
BOOL CStaticFilespec::OnEraseBkgnd(CDC*) { return TRUE; }

void CStaticFilespec::OnPaint()
{
    CPaintDC dc(this);
    CRect rc;
    GetClientRect(&rc);
    dc.FillSolidRect(&rc, ::GetSysColor(COLOR_BTNFACE));
    CFont* old = nullptr;
    if (CFont* font = GetFont())
        old = dc.SelectObject(font);
    CString text;
    GetWindowText(text);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(::GetSysColor(IsWindowEnabled() ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT));
    const UINT ellipsis = m_bPathEllipsis ? DT_PATH_ELLIPSIS : DT_END_ELLIPSIS;
    dc.DrawText(text, &rc, m_dwFormat | DT_SINGLELINE | ellipsis);
    if (old != nullptr)
        dc.SelectObject(old);
}

LRESULT CStaticFilespec::OnSetText(WPARAM w, LPARAM l)
{
    // The default handling stores the new text first, so the repaint asked for below reads it.
    const LRESULT r = Default();
    (void)w;
    (void)l;
    Invalidate();
    return r;
}
