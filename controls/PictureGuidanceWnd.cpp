#include "controls/PictureGuidanceWnd.h"

#include "platform/gdi/Bitmap.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Gdi.h"
#include "platform/win/PaintDC.h"
#include "platform/win/WinApi.h"

BOOL CPictureGuidanceWnd::SubclassDlgItem(UINT nID, CWnd* pParent)
{
    if (pParent == nullptr || m_hWnd != nullptr)
        return FALSE;
    const HWND control = ::GetDlgItem(pParent->GetSafeHwnd(), static_cast<int>(nID));
    if (control == nullptr)
        return FALSE;
    CRect rc;
    ::GetWindowRect(control, &rc);
    pParent->ScreenToClient(&rc);
    const DWORD keep = WS_VISIBLE | WS_DISABLED | WS_BORDER | WS_GROUP;
    const DWORD style = (static_cast<DWORD>(::GetWindowLongPtr(control, GWL_STYLE)) & keep) | WS_CHILD;
    const DWORD exStyle = static_cast<DWORD>(::GetWindowLongPtr(control, GWL_EXSTYLE));
    const HWND before = ::GetWindow(control, GW_HWNDPREV);
    ::DestroyWindow(control);
    // What the picture leaves uncovered shows the button face.
    LPCTSTR windowClass = AfxRegisterWndClass(0, nullptr, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));
    if (!CreateEx(exStyle, windowClass, nullptr, style, rc, pParent, nID, nullptr))
        return FALSE;
    ::SetWindowPos(m_hWnd, before != nullptr ? before : HWND_TOP, 0, 0, 0, 0,
                   SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    return TRUE;
}

LRESULT CPictureGuidanceWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_PAINT)
        return CWnd::WindowProc(message, wParam, lParam);
    CPaintDC dc(this);
    CBitmap picture;
    if (m_nPictureId != 0 && picture.LoadBitmap(m_nPictureId)) {
        BITMAP bm{};
        picture.GetObject(sizeof(bm), &bm);
        CDC mem;
        mem.CreateCompatibleDC(&dc);
        CBitmap* old = mem.SelectObject(&picture);
        dc.BitBlt(0, 0, bm.bmWidth, bm.bmHeight, &mem, 0, 0, SRCCOPY);
        mem.SelectObject(old);
        return 0;
    }
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, ::GetSysColor(COLOR_BTNFACE));
    return 0;
}
