/*
 * Shows a cell's full text in a topmost popup when it does not fit. Show stores text, font and
 * hover area, measures the text and places the window; OnPaint later draws from those stored
 * values. The hover area is kept in screen coordinates because the tip and its parent have
 * different client origins. Create must have succeeded before Show can display anything.
 */
#include "controls/TitleTip.h"

#include "platform/gdi/DC.h"
#include "platform/gdi/Gdi.h"
#include "platform/win/ClientDC.h"
#include "platform/win/PaintDC.h"
#include "platform/win/WinApi.h"

#include <algorithm>

namespace {
constexpr int kTipMargin = 3;
}

CTitleTip::~CTitleTip()
{
    if (m_hWnd != nullptr)
        DestroyWindow();
}

BOOL CTitleTip::Create(CWnd* pParentWnd)
{
    if (pParentWnd == nullptr || pParentWnd->GetSafeHwnd() == nullptr)
        return FALSE;
    m_pParentWnd = pParentWnd;
    // The window starts hidden and without size; Show gives it both place and size.
    return CreateEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, AfxRegisterWndClass(0), L"", WS_POPUP | WS_BORDER, 0, 0, 0, 0,
                    pParentWnd->GetSafeHwnd(), nullptr);
}

void CTitleTip::Show(CRect rectTitle, LPCTSTR lpszTitleText, int xoffset, LPRECT lpHoverRect, const LOGFONT* lpLogFont)
{
    if (m_hWnd == nullptr || m_pParentWnd == nullptr || lpszTitleText == nullptr || *lpszTitleText == 0 ||
        rectTitle.IsRectEmpty()) {
        Hide();
        return;
    }
    m_strText = lpszTitleText;
    m_bHasFont = lpLogFont != nullptr;
    if (m_bHasFont)
        m_lf = *lpLogFont;
    // Without a hover rectangle, the title rectangle itself is the area the pointer must stay in.
    m_rectHover = lpHoverRect != nullptr ? CRect(*lpHoverRect) : rectTitle;
    m_pParentWnd->ClientToScreen(&m_rectHover);

    CClientDC dc(this);
    CFont font;
    CFont* pOld = nullptr;
    if (m_bHasFont && font.CreateFontIndirect(&m_lf))
        pOld = dc.SelectObject(&font);
    const CSize extent = dc.GetTextExtent(m_strText);
    if (pOld != nullptr)
        dc.SelectObject(pOld);
    font.DeleteObject();
    // A text that fits needs no tip.
    if (extent.cx <= rectTitle.Width()) {
        Hide();
        return;
    }
    CRect rect = rectTitle;
    m_pParentWnd->ClientToScreen(&rect);
    rect.left += xoffset;
    // A text 80 wide with its left edge at 100 ends at 186, which leaves the margin on both sides.
    // The height grows only if the text is taller than the cell.
    rect.right = rect.left + extent.cx + 2 * kTipMargin;
    rect.bottom = rect.top + std::max(static_cast<int>(rect.Height()), static_cast<int>(extent.cy));
    ::SetWindowPos(m_hWnd, HWND_TOPMOST, rect.left, rect.top, rect.Width(), rect.Height(), SWP_NOACTIVATE | SWP_SHOWWINDOW);
    // A new text may need the same place and size, in which case moving the window alone would not
    // repaint it.
    Invalidate();
    m_bShown = TRUE;
}

void CTitleTip::Hide()
{
    if (m_hWnd != nullptr && m_bShown)
        ShowWindow(SW_HIDE);
    m_bShown = FALSE;
}

void CTitleTip::OnPaint()
{
    CPaintDC dc(this);
    CRect rect;
    GetClientRect(&rect);
    dc.FillSolidRect(&rect, ::GetSysColor(COLOR_INFOBK));
    CFont font;
    CFont* pOld = nullptr;
    if (m_bHasFont && font.CreateFontIndirect(&m_lf))
        pOld = dc.SelectObject(&font);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(::GetSysColor(COLOR_INFOTEXT));
    rect.left += kTipMargin;
    dc.DrawText(m_strText, &rect, DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX);
    // The font must be out of the device context before it is deleted.
    if (pOld != nullptr)
        dc.SelectObject(pOld);
    font.DeleteObject();
}

void CTitleTip::OnMouseMove(UINT, CPoint point)
{
    ClientToScreen(&point);
    if (!m_rectHover.PtInRect(point))
        Hide();
}

// A press on the tip is meant for the cell below: hide and hand it on.
LRESULT CTitleTip::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK: {
        Hide();
        if (m_pParentWnd != nullptr && m_pParentWnd->GetSafeHwnd() != nullptr) {
            // The point may lie outside the parent's client area, so the halves are read as
            // signed. It goes by way of the screen into the parent's coordinates, which is what
            // the parent expects with a mouse message.
            CPoint point(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
            ClientToScreen(&point);
            m_pParentWnd->ScreenToClient(&point);
            m_pParentWnd->SendMessage(message, wParam, MAKELPARAM(point.x, point.y));
        }
        return 0;
    }
    default:
        return CWnd::WindowProc(message, wParam, lParam);
    }
}

BEGIN_MESSAGE_MAP(CTitleTip, CWnd)
ON_WM_PAINT()
ON_WM_MOUSEMOVE()
END_MESSAGE_MAP()
