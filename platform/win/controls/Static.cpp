/*
 * Wraps the system's Static control: it creates the child window, exchanges its picture or icon by
 * message, and hands owner drawing to the object's own DrawItem.
 */
#include "platform/win/Static.h"
#include "platform/win/WinApi.h"

IMPLEMENT_DYNAMIC(CStatic, CWnd)

BOOL CStatic::Create(LPCTSTR text, DWORD style, const RECT& r, CWnd* parent, UINT id)
{
    return CWnd::CreateEx(0, L"Static", text, style | WS_CHILD, r, parent, id);
}
// The wParam of 0 is IMAGE_BITMAP. The result is the previous image, which is not freed here.
HBITMAP CStatic::SetBitmap(HBITMAP b) { return reinterpret_cast<HBITMAP>(SendMessage(STM_SETIMAGE, 0, reinterpret_cast<LPARAM>(b))); }
HBITMAP CStatic::GetBitmap() const { return reinterpret_cast<HBITMAP>(SendMessage(STM_GETIMAGE, 0, 0)); }
// StaticProc takes the icon of STM_SETICON from wParam.
HICON CStatic::SetIcon(HICON i) { return reinterpret_cast<HICON>(SendMessage(STM_SETICON, reinterpret_cast<WPARAM>(i), reinterpret_cast<LPARAM>(i))); }
HICON CStatic::GetIcon() const { return reinterpret_cast<HICON>(SendMessage(STM_GETICON, 0, 0)); }

BOOL CStatic::OnChildNotify(UINT message, WPARAM w, LPARAM l, LRESULT* pResult)
{
    if (message == WM_DRAWITEM) {
        DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(l));
        return TRUE;
    }
    return CWnd::OnChildNotify(message, w, l, pResult);
}
