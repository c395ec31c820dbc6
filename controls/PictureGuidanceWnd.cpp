/*
 * Paints a bitmap resource at its own size from the top-left corner, loading it anew at each
 * WM_PAINT, so a changed m_nPictureId shows at the next repaint.
 */
#include "controls/PictureGuidanceWnd.h"

#include "platform/gdi/Bitmap.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Gdi.h"
#include "platform/win/PaintDC.h"
#include "platform/win/ReplaceDlgItem.h"
#include "platform/win/WinApi.h"

BOOL CPictureGuidanceWnd::SubclassDlgItem(UINT nID, CWnd* pParent)
{
    // What the picture leaves uncovered shows the button face.
    return KvReplaceDlgItem(*this, nID, pParent, WS_VISIBLE | WS_DISABLED | WS_BORDER | WS_GROUP,
                            AfxRegisterWndClass(0, nullptr, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1)));
}

LRESULT CPictureGuidanceWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_PAINT)
        return CWnd::WindowProc(message, wParam, lParam);
    CPaintDC dc(this);
    CBitmap picture;
    // An id of 0 and a bitmap that fails to load both fall through to the plain fill below.
    if (m_nPictureId != 0 && picture.LoadBitmap(m_nPictureId)) {
        BITMAP bm{};
        picture.GetObject(sizeof(bm), &bm);
        CDC mem;
        mem.CreateCompatibleDC(&dc);
        CBitmap* old = mem.SelectObject(&picture);
        dc.BitBlt(0, 0, bm.bmWidth, bm.bmHeight, &mem, 0, 0, SRCCOPY);
        // The picture leaves the memory DC before either object is destroyed.
        mem.SelectObject(old);
        return 0;
    }
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, ::GetSysColor(COLOR_BTNFACE));
    return 0;
}
