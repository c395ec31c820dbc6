/*
 * Wraps the button window class: the state stays in the control, and the accessors reach it by
 * messages or through the window style.
 */
#include "platform/win/Button.h"
#include "platform/win/WinApi.h"

IMPLEMENT_DYNAMIC(CButton, CWnd)

BOOL CButton::Create(LPCTSTR caption, DWORD style, const RECT& r, CWnd* parent, UINT id)
{
    return CWnd::CreateEx(0, L"Button", caption, style | WS_CHILD, r, parent, id);
}
int CButton::GetCheck() const { return static_cast<int>(SendMessage(BM_GETCHECK)); }
void CButton::SetCheck(int n) { SendMessage(BM_SETCHECK, static_cast<WPARAM>(n)); }
UINT CButton::GetState() const { return static_cast<UINT>(SendMessage(BM_GETSTATE)); }
void CButton::SetState(BOOL b) { SendMessage(BM_SETSTATE, static_cast<WPARAM>(b)); }
// The button type and its BS_ flags sit in the low word of the window style.
UINT CButton::GetButtonStyle() const { return GetStyle() & 0xFFFF; }
void CButton::SetButtonStyle(UINT s, BOOL redraw) { SendMessage(BM_SETSTYLE, s, redraw); }
// The first argument of BM_SETIMAGE is the image type: 0 for a bitmap here, 1 for an icon in
// SetIcon.
HBITMAP CButton::SetBitmap(HBITMAP b) { return reinterpret_cast<HBITMAP>(SendMessage(BM_SETIMAGE, 0, reinterpret_cast<LPARAM>(b))); }
HBITMAP CButton::GetBitmap() const { return reinterpret_cast<HBITMAP>(SendMessage(BM_GETIMAGE, 0, 0)); }
HICON CButton::SetIcon(HICON i) { return reinterpret_cast<HICON>(SendMessage(BM_SETIMAGE, 1, reinterpret_cast<LPARAM>(i))); }
HICON CButton::GetIcon() const { return reinterpret_cast<HICON>(SendMessage(BM_GETIMAGE, 1, 0)); }

// WM_DRAWITEM goes to the button itself, so a derived class only overrides DrawItem; TRUE marks
// the message as done.
BOOL CButton::OnChildNotify(UINT message, WPARAM w, LPARAM l, LRESULT* pResult)
{
    if (message == WM_DRAWITEM) {
        DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(l));
        return TRUE;
    }
    return CWnd::OnChildNotify(message, w, l, pResult);
}
