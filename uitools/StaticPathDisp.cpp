/*
 * Paints the text of a static control itself, so that text too wide for it ends in or contains an
 * ellipsis. A new text is stored by the default procedure and invalidates the control; the
 * background is then filled with the button-face colour and the stored text drawn in the parent's
 * font.
 */
#include "uitools/StaticPathDisp.h"

#include "platform/gdi/Brush.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Font.h"
#include "platform/gdi/Gdi.h"
#include "platform/win/PaintDC.h"

BEGIN_MESSAGE_MAP(CStaticPathDisp, CStatic)
    ON_MESSAGE(WM_SETTEXT, OnSetText)
    ON_WM_ERASEBKGND()
    ON_WM_PAINT()
END_MESSAGE_MAP()

CStaticPathDisp::CStaticPathDisp(DWORD format, BOOL path) : m_bPath(path), m_dwFormat(format) {}

void CStaticPathDisp::DrawPathText(CDC* dc)
{
    CFont* old = nullptr;
    if (CWnd* parent = GetParent()) {
        // A null reply means the parent uses the system font; the device context then keeps its
        // current one.
        auto hfont = reinterpret_cast<HFONT>(parent->SendMessage(WM_GETFONT));
        if (hfont != nullptr)
            old = dc->SelectObject(CFont::FromHandle(hfont));
    }
    CRect client;
    GetClientRect(&client);
    CString text;
    GetWindowText(text);
    const UINT format = m_dwFormat | (m_bPath ? DT_PATH_ELLIPSIS : DT_END_ELLIPSIS);
    dc->DrawTextEx(text, &client, format, nullptr);
    if (old != nullptr)
        dc->SelectObject(old);
}

void CStaticPathDisp::OnPaint()
{
    CPaintDC dc(this);
    DrawPathText(&dc);
}

BOOL CStaticPathDisp::OnEraseBkgnd(CDC* pDC)
{
    CRect client;
    GetClientRect(&client);
    pDC->FillRect(&client, CBrush::FromHandle(::GetSysColorBrush(COLOR_BTNFACE)));
    return TRUE;
}

LRESULT CStaticPathDisp::OnSetText(WPARAM wParam, LPARAM lParam)
{
    DefWindowProc(WM_SETTEXT, wParam, lParam);
    // TRUE requests an erase, so the old text does not show through the new.
    Invalidate(TRUE);
    return 1;
}
