/*
 * Puts a notice on the parent's monitor and takes it away by timer. Show creates the window and
 * starts the timer, OnTimer destroys the window, and PostNcDestroy then deletes the object, so it
 * must be allocated with new.
 */
#include "app/ToastWindow.h"

#include "app/MainFrameServices.h"
#include "platform/gdi/Font.h"
#include "platform/win/PaintDC.h"
#include "platform/win/WinApi.h"

namespace {
constexpr UINT_PTR kToastTimer = 1;
}  // namespace

BEGIN_MESSAGE_MAP(CToastWindow, CWnd)
    ON_WM_PAINT()
    ON_WM_TIMER()
END_MESSAGE_MAP()

CToastWindow::CToastWindow()
{
    m_black.CreateSolidBrush(RGB(0, 0, 0));
    m_white.CreateSolidBrush(RGB(255, 255, 255));
}

CToastWindow::~CToastWindow() = default;

BOOL CToastWindow::Show(CWnd* parent, const CString& text, int milliseconds)
{
    m_strText = text;
    m_nDuration = milliseconds;
    LPCTSTR windowClass = AfxRegisterWndClass(CS_HREDRAW | CS_VREDRAW);
    // Used when the monitor cannot be found or queried.
    CRect monitor(0, 0, 800, 600);
    MONITORINFO info{};
    info.cbSize = sizeof(info);
    HMONITOR handle = ::MonitorFromWindow(parent != nullptr ? parent->GetSafeHwnd() : nullptr,
                                          MONITOR_DEFAULTTONEAREST);
    if (handle != nullptr && ::GetMonitorInfo(handle, &info))
        monitor = info.rcMonitor;
    const CRect place = ToastRect(monitor);
    if (!CreateEx(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, windowClass, L"Toast", WS_POPUP | WS_VISIBLE, place.left,
                  place.top, place.Width(), place.Height(), parent != nullptr ? parent->GetSafeHwnd() : nullptr,
                  nullptr))
        return FALSE;
    // The timer belongs to the window, so it can start only after CreateEx has succeeded.
    SetTimer(kToastTimer, static_cast<UINT>(milliseconds), nullptr);
    return TRUE;
}

void CToastWindow::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.FillRect(&client, &m_black);
    CFont font;
    // The height is in tenths of a point, so 120 is 12 points.
    font.CreatePointFont(120, L"Arial", &dc);
    CFont* old = dc.SelectObject(&font);
    dc.SetTextColor(RGB(255, 255, 255));
    dc.SetBkMode(TRANSPARENT);
    dc.DrawText(m_strText, &client, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    // The local font must be out of the device context before its destructor deletes it.
    dc.SelectObject(old);
}

void CToastWindow::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent != kToastTimer) {
        CWnd::OnTimer(nIDEvent);
        return;
    }
    KillTimer(kToastTimer);
    // This ends in PostNcDestroy and frees the object, so no member may be touched afterwards.
    DestroyWindow();
}

void CToastWindow::PostNcDestroy() { delete this; }
