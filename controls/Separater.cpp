/*
 * Paints a white strip with a one-pixel line in the button shadow colour down its left edge, and
 * leaves other messages to CWnd.
 */
#include "controls/Separater.h"

#include "platform/gdi/DC.h"
#include "platform/gdi/Gdi.h"
#include "platform/win/PaintDC.h"
#include "platform/win/WinApi.h"

LRESULT CSeparater::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_PAINT)
        return CWnd::WindowProc(message, wParam, lParam);
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, RGB(255, 255, 255));
    dc.FillSolidRect(0, 0, 1, client.Height(), ::GetSysColor(COLOR_BTNSHADOW));
    return 0;
}
