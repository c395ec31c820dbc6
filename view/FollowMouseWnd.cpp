/*
 * Registers the window class of the pointer text before a window is created, then paints the
 * window's own text inside a thin black frame.
 */
#include "view/FollowMouseWnd.h"

#include "platform/core/ResourceTable.h"
#include "platform/gdi/Brush.h"
#include "platform/win/PaintDC.h"
#include "platform/win/WinApi.h"

IMPLEMENT_DYNAMIC(CFollowMouseWnd, CStatic)

BEGIN_MESSAGE_MAP(CFollowMouseWnd, CStatic)
ON_WM_CREATE()
ON_WM_PAINT()
END_MESSAGE_MAP()

const wchar_t* const CFollowMouseWnd::kClassName = L"AxisWindow";

// AfxRegisterClass succeeds at once for a class already registered, so running this for a second
// window does no harm.
BOOL CFollowMouseWnd::PreCreateWindow(CREATESTRUCT& cs)
{
    WNDCLASS wc{};
    wc.style = CS_DBLCLKS | CS_SAVEBITS;
    wc.lpfnWndProc = AfxWndProc;
    wc.hInstance = AfxGetInstanceHandle();
    wc.lpszClassName = kClassName;
    // No brush: nothing is erased beneath the frame.
    AfxRegisterClass(&wc);
    cs.lpszClass = kClassName;
    return CStatic::PreCreateWindow(cs);
}

int CFollowMouseWnd::OnCreate(LPCREATESTRUCT lpcs)
{
    return CStatic::OnCreate(lpcs) == -1 ? -1 : 0;
}

void CFollowMouseWnd::OnPaint()
{
    // CPaintDC marks the area as painted; without it WM_PAINT would keep coming.
    CPaintDC dc(this);
    CString text;
    GetWindowText(text);
    dc.TextOut(2, 1, text);
    CRect client;
    GetClientRect(&client);
    CBrush black(RGB(0, 0, 0));
    dc.FrameRect(&client, &black);
}
