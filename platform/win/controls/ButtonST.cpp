/*
 * Draws a button with an icon, a bitmap or text, which can change its picture under the mouse,
 * look flat and act as a check box. The setters store the pictures and flags and invalidate the
 * window; DrawItem later paints from that state. Mouse messages keep m_bMouseOnButton up to date,
 * which picks the picture and the edge. Icons and bitmaps replace each other, and m_bOwnBitmaps
 * decides whether the bitmaps are deleted with the button.
 */
#include "platform/win/ButtonST.h"

#include "platform/core/ResourceTable.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/ResourceImage.h"
#include "platform/win/ImageList.h"
#include "platform/win/ToolTipCtrl.h"
#include "platform/win/WinApi.h"

IMPLEMENT_DYNAMIC(CButtonST, CButton)

BEGIN_MESSAGE_MAP(CButtonST, CButton)
    ON_WM_MOUSEMOVE()
    ON_WM_MOUSELEAVE()
    ON_CONTROL_REFLECT_EX(BN_CLICKED, OnClickedEx)
END_MESSAGE_MAP()

CButtonST::CButtonST() = default;

CButtonST::~CButtonST()
{
    FreeBitmaps();
}

void CButtonST::FreeIcons()
{
    // Icons from the resources are shared and live as long as the process.
    m_hIconIn = m_hIconOut = nullptr;
}

void CButtonST::FreeBitmaps()
{
    if (m_bOwnBitmaps) {
        if (m_hBitmapIn != nullptr)
            ::DeleteObject(m_hBitmapIn);
        // Both fields may hold the same handle, which must be deleted only once.
        if (m_hBitmapOut != nullptr && m_hBitmapOut != m_hBitmapIn)
            ::DeleteObject(m_hBitmapOut);
    }
    m_hBitmapIn = m_hBitmapOut = nullptr;
    // Cleared along with the handles, so that bitmaps set next belong to the caller unless the
    // resource overload claims them.
    m_bOwnBitmaps = FALSE;
}

void CButtonST::PreSubclassWindow()
{
    CButton::PreSubclassWindow();
    // Owner draw is what makes the system send WM_DRAWITEM, and so what leads to DrawItem. It
    // replaces the button type the window was created with.
    ModifyStyle(BS_TYPEMASK, BS_OWNERDRAW);
}

DWORD CButtonST::SetIcon(int in, int out)
{
    const HINSTANCE module = AfxGetResourceHandle();
    const HICON a = in != 0 ? ::LoadIcon(module, MAKEINTRESOURCE(in)) : nullptr;
    const HICON b = out != 0 ? ::LoadIcon(module, MAKEINTRESOURCE(out)) : nullptr;
    // Only a missing first icon is an error, and it leaves the present pictures in place. A
    // missing second one just stays null, and GetShownIcon falls back to the first.
    if (in != 0 && a == nullptr)
        return 1;
    return SetIcon(a, b);
}

DWORD CButtonST::SetIcon(HICON in, HICON out)
{
    FreeIcons();
    // The bitmaps go too, because DrawItem shows either an icon or a bitmap.
    FreeBitmaps();
    m_hIconIn = in;
    m_hIconOut = out;
    if (m_hWnd != nullptr)
        Invalidate();
    return 0;
}

DWORD CButtonST::SetBitmaps(int in, COLORREF transIn, int out, COLORREF transOut)
{
    const HINSTANCE module = AfxGetResourceHandle();
    const HBITMAP a = in != 0 ? ::LoadBitmap(module, MAKEINTRESOURCE(in)) : nullptr;
    const HBITMAP b = out != 0 ? ::LoadBitmap(module, MAKEINTRESOURCE(out)) : nullptr;
    // The second bitmap may have loaded already; nobody else holds it, so it is deleted before
    // giving up. The pictures shown so far stay.
    if (in != 0 && a == nullptr) {
        if (b != nullptr)
            ::DeleteObject(b);
        return 1;
    }
    const DWORD r = SetBitmaps(a, transIn, b, transOut);
    // This has to follow the call, since the overload runs FreeBitmaps, which resets the flag. Set
    // earlier, it would be lost and the loaded bitmaps would never be deleted.
    m_bOwnBitmaps = TRUE;
    return r;
}

// The handles passed in stay the caller's and must live as long as the button shows them.
DWORD CButtonST::SetBitmaps(HBITMAP in, COLORREF transIn, HBITMAP out, COLORREF transOut)
{
    FreeIcons();
    FreeBitmaps();
    m_hBitmapIn = in;
    m_hBitmapOut = out;
    m_crTransIn = transIn;
    m_crTransOut = transOut;
    if (m_hWnd != nullptr)
        Invalidate();
    return 0;
}

HICON CButtonST::GetShownIcon() const
{
    // The first icon is for the mouse over the button, the second for the rest of the time. If one
    // is missing the other is used.
    if (m_bMouseOnButton && m_hIconIn != nullptr)
        return m_hIconIn;
    return m_hIconOut != nullptr ? m_hIconOut : m_hIconIn;
}

void CButtonST::EnsureToolTip()
{
    // Needs a window, and creates the tip only once.
    if (m_pToolTip != nullptr || m_hWnd == nullptr)
        return;
    m_pToolTip = std::make_unique<CToolTipCtrl>();
    if (!m_pToolTip->Create(this)) {
        // Dropping the object after a failed Create lets a later call try again.
        m_pToolTip.reset();
        return;
    }
    m_pToolTip->AddTool(this, m_strTip);
}

void CButtonST::SetTooltipText(int id, BOOL activate)
{
    CString text;
    if (id != 0)
        text.LoadString(static_cast<UINT>(id));
    SetTooltipText(text, activate);
}

void CButtonST::SetTooltipText(LPCTSTR text, BOOL activate)
{
    m_strTip = text != nullptr ? text : L"";
    EnsureToolTip();
    if (m_pToolTip != nullptr) {
        // EnsureToolTip adds the text only when it creates the tip, so an existing tip gets the
        // new text here.
        m_pToolTip->UpdateTipText(m_strTip, this);
        m_pToolTip->Activate(activate);
    }
}

void CButtonST::ActivateTooltip(BOOL enable)
{
    if (m_pToolTip != nullptr)
        m_pToolTip->Activate(enable);
}

BOOL CButtonST::PreTranslateMessage(MSG* msg)
{
    // The tip control sees no mouse messages of the button by itself; they are passed to it before
    // they are dispatched.
    if (m_pToolTip != nullptr && m_pToolTip->GetSafeHwnd() != nullptr)
        m_pToolTip->RelayEvent(msg);
    return CButton::PreTranslateMessage(msg);
}

DWORD CButtonST::SetCheckBoxMode(BOOL on)
{
    m_bCheckBox = on;
    return 0;
}

DWORD CButtonST::SetCheck(int check, BOOL repaint)
{
    // The check state is kept in this object and no message is sent to the control. Any value but
    // 0 counts as checked.
    m_nCheck = check != 0 ? 1 : 0;
    if (repaint && m_hWnd != nullptr)
        Invalidate();
    return 0;
}

DWORD CButtonST::SetFlat(BOOL flat, BOOL repaint)
{
    m_bFlat = flat;
    if (repaint && m_hWnd != nullptr)
        Invalidate();
    return 0;
}

void CButtonST::OnMouseMove(UINT flags, CPoint pt)
{
    CRect rc;
    GetClientRect(&rc);
    const BOOL inside = rc.PtInRect(pt);
    // Repaints only when the mouse crosses the edge, not on every move. A move can lie outside
    // while the mouse is captured.
    if (inside != m_bMouseOnButton) {
        m_bMouseOnButton = inside;
        Invalidate();
    }
    if (inside) {
        // A leave request is used up once WM_MOUSELEAVE has come, so it is renewed on each move
        // inside.
        TRACKMOUSEEVENT t{sizeof(TRACKMOUSEEVENT), TME_LEAVE, m_hWnd, 0};
        ::TrackMouseEvent(&t);
    }
    CButton::OnMouseMove(flags, pt);
}

void CButtonST::OnMouseLeave()
{
    if (m_bMouseOnButton) {
        m_bMouseOnButton = FALSE;
        Invalidate();
    }
    Default();
}

BOOL CButtonST::OnClickedEx()
{
    if (m_bCheckBox)
        SetCheck(m_nCheck == 0 ? 1 : 0);
    return FALSE;  // the parent hears the click as well
}

// Paints from back to front: face, edge, picture or text, focus frame. Text is drawn only when
// there is neither an icon nor a bitmap.
void CButtonST::DrawItem(LPDRAWITEMSTRUCT dis)
{
    if (dis == nullptr)
        return;
    CDC* dc = CDC::FromHandle(dis->hDC);
    CRect rc(dis->rcItem);
    // A checked button looks the same as one held down.
    const bool pressed = (dis->itemState & ODS_SELECTED) != 0 || m_nCheck != 0;
    const bool disabled = (dis->itemState & ODS_DISABLED) != 0;
    const COLORREF face = ::GetSysColor(COLOR_BTNFACE);
    const COLORREF light = ::GetSysColor(COLOR_BTNHIGHLIGHT);
    const COLORREF shadow = ::GetSysColor(COLOR_BTNSHADOW);
    dc->FillSolidRect(&rc, face);
    // Shadow at the top left looks sunken, light there looks raised. A flat button gets no edge
    // until the mouse is over it or it is pressed.
    if (pressed)
        dc->Draw3dRect(&rc, shadow, light);
    else if (!m_bFlat || m_bMouseOnButton)
        dc->Draw3dRect(&rc, light, shadow);
    const int p = pressed ? 1 : 0;
    CString text;
    GetWindowText(text);
    CRect picture(0, 0, 0, 0);
    if (HICON icon = GetShownIcon()) {
        const int x = rc.left + (rc.Width() - kIconSize) / 2 + p;
        const int y = rc.top + (rc.Height() - kIconSize) / 2 + p;
        dc->DrawIcon(x, y, icon);
        picture.SetRect(x, y, x + kIconSize, y + kIconSize);
    } else if (HBITMAP bmp = (m_bMouseOnButton && m_hBitmapIn != nullptr) || m_hBitmapOut == nullptr ? m_hBitmapIn : m_hBitmapOut) {
        // The condition takes the first bitmap under the mouse or when there is no second one,
        // else the second.
        BITMAP info{};
        ::GetObject(bmp, sizeof(info), &info);
        const COLORREF trans = bmp == m_hBitmapIn ? m_crTransIn : m_crTransOut;
        // A list made for this one drawing supplies the mask that leaves out the transparent
        // colour. It holds its own copy of the pixels, so destroying it does not touch bmp.
        if (HIMAGELIST list = ImageList_Create(info.bmWidth, info.bmHeight, ILC_COLOR32 | ILC_MASK, 1, 0)) {
            ImageList_AddMasked(list, bmp, trans);
            // Centred, and one pixel further when pressed: a bitmap 16 wide on a button 100 wide
            // goes to 42, or 43 when pressed.
            const int x = rc.left + (rc.Width() - info.bmWidth) / 2 + p;
            const int y = rc.top + (rc.Height() - info.bmHeight) / 2 + p;
            ImageList_Draw(list, 0, dc->GetSafeHdc(), x, y, disabled ? (ILD_TRANSPARENT | ILD_BLEND50) : ILD_TRANSPARENT);
            ImageList_Destroy(list);
        }
    } else if (!text.IsEmpty()) {
        CRect tr = rc;
        tr.OffsetRect(p, p);
        dc->SetBkMode(TRANSPARENT);
        dc->SetTextColor(::GetSysColor(disabled ? COLOR_GRAYTEXT : COLOR_BTNTEXT));
        dc->DrawText(text, &tr, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
    if ((dis->itemState & ODS_FOCUS) != 0) {
        CRect f = rc;
        f.DeflateRect(3, 3);
        dc->DrawFocusRect(&f);
    }
}
