/*
 * Shows a cell's whole text in a small popup over the cell when the cell is too narrow for it.
 * Create makes the window without showing it. Show then stores text, colours, font and rectangles,
 * measures the text and either hides the window or places it, and OnPaint draws from the stored
 * values. The tip ends through Hide, reached from Show, from keys and presses in
 * PreTranslateMessage, and from mouse moves off the hover area.
 */
#include "platform/win/KitTitleTip.h"

#include "platform/gdi/DC.h"
#include "platform/gdi/Font.h"
#include "platform/gdi/Gdi.h"
#include "platform/win/PaintDC.h"
#include "platform/win/WinApi.h"

IMPLEMENT_DYNAMIC(CKitTitleTip, CWnd)

BEGIN_MESSAGE_MAP(CKitTitleTip, CWnd)
    ON_WM_PAINT()
    ON_WM_MOUSEMOVE()
END_MESSAGE_MAP()

CKitTitleTip::CKitTitleTip() = default;
CKitTitleTip::~CKitTitleTip()
{
    if (m_hWnd != nullptr)
        DestroyWindow();
}

BOOL CKitTitleTip::Create(CWnd* parent)
{
    if (m_hWnd != nullptr)
        return TRUE;
    // Kept for later calls: Show measures in this window, and both stored rectangles are in its
    // client coordinates.
    m_pParentWnd = parent;
    return CreateEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, nullptr, L"", WS_POPUP | WS_BORDER, 0, 0, 10, 10,
                    parent != nullptr ? parent->GetSafeHwnd() : nullptr, nullptr);
}

void CKitTitleTip::Show(CRect rectTitle, LPCTSTR text, int xoffset, LPRECT hover, const LOGFONT* lf, COLORREF crText,
                     COLORREF crBack)
{
    if (m_hWnd == nullptr || m_pParentWnd == nullptr || text == nullptr || *text == 0)
        return;
    // While the same text stands in the same place, new colours, font, offset or hover area are
    // not taken up.
    if (IsShown() && m_strTitle == text && m_rectTitle == rectTitle)
        return;
    m_rectTitle = rectTitle;
    // Without a hover area the title rectangle itself decides in OnMouseMove when the tip ends.
    m_rectHover = hover != nullptr ? CRect(*hover) : rectTitle;
    m_strTitle = text;
    m_xOffset = xoffset;
    m_crText = crText;
    m_crBack = crBack;
    m_bHaveFont = lf != nullptr;
    if (lf != nullptr)
        m_lf = *lf;
    // Measure with the cell's font.
    CDC* dc = m_pParentWnd->GetDC();
    if (dc == nullptr)
        return;
    CFont font;
    CFont* old = nullptr;
    if (m_bHaveFont && font.CreateFontIndirect(&m_lf))
        old = dc->SelectObject(&font);
    else if (CFont* pf = m_pParentWnd->GetFont())
        old = dc->SelectObject(pf);
    const CSize extent = dc->GetTextExtent(m_strTitle);
    // The DC must let go of the local font before that font is destroyed.
    if (old != nullptr)
        dc->SelectObject(old);
    m_pParentWnd->ReleaseDC(dc);
    // Text that fits its place needs no tip.
    if (extent.cx + xoffset <= rectTitle.Width()) {
        // With a title 100 wide and an offset of 4, text of 96 pixels fits and hides the tip; 97
        // shows it.
        Hide();
        return;
    }
    // Left 10, text 120 and offset 3 give a right edge of 137; the height stays that of the title.
    CRect at(rectTitle.left, rectTitle.top, rectTitle.left + extent.cx + xoffset + 4, rectTitle.bottom);
    m_pParentWnd->ClientToScreen(&at);
    ::SetWindowPos(m_hWnd, HWND_TOP, at.left, at.top, at.Width(), at.Height(), SWP_SHOWWINDOW | SWP_NOACTIVATE);
    // A tip that is already visible may keep its place and size, so the new text needs a forced
    // repaint.
    Invalidate();
}

void CKitTitleTip::Hide()
{
    if (m_hWnd != nullptr && IsWindowVisible())
        ShowWindow(SW_HIDE);
}

BOOL CKitTitleTip::PreTranslateMessage(MSG* msg)
{
    // Any key or press ends the tip; the parent gets the message as well.
    if (msg != nullptr && IsShown()) {
        switch (msg->message) {
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
        case WM_MBUTTONDOWN:
        case WM_MOUSEWHEEL: Hide(); break;
        default: break;
        }
    }
    return CWnd::PreTranslateMessage(msg);
}

void CKitTitleTip::OnMouseMove(UINT, CPoint point)
{
    // The tip stays while the pointer is over the cell it stands for.
    CPoint p = point;
    // The point arrives in the tip's coordinates but m_rectHover is in the parent's, so it goes by
    // way of the screen.
    ClientToScreen(&p);
    if (m_pParentWnd != nullptr)
        m_pParentWnd->ScreenToClient(&p);
    if (!m_rectHover.PtInRect(p))
        Hide();
}

void CKitTitleTip::OnPaint()
{
    CPaintDC dc(this);
    CRect rc;
    GetClientRect(&rc);
    dc.FillSolidRect(&rc, m_crBack == CLR_DEFAULT ? ::GetSysColor(COLOR_INFOBK) : m_crBack);
    CFont font;
    CFont* old = nullptr;
    if (m_bHaveFont && font.CreateFontIndirect(&m_lf))
        old = dc.SelectObject(&font);
    else if (m_pParentWnd != nullptr && m_pParentWnd->GetFont() != nullptr)
        old = dc.SelectObject(m_pParentWnd->GetFont());
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(m_crText == CLR_DEFAULT ? ::GetSysColor(COLOR_INFOTEXT) : m_crText);
    rc.left += m_xOffset;
    // DT_NOPREFIX draws an ampersand as itself, which matches the width GetTextExtent gave in
    // Show.
    dc.DrawText(m_strTitle, &rc, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_NOCLIP);
    if (old != nullptr)
        dc.SelectObject(old);
}
