/*
 * Drives a tooltips_class32 window by messages. Info builds the TOOLINFO that names a tool by
 * window and id, and the other calls add a text or a rectangle to it and send it to the control.
 * Adding and finding share Info, so a tool is found again when it is named by the same window and
 * id.
 */
#include "platform/win/ToolTipCtrl.h"

#include "platform/core/ResourceTable.h"
#include "platform/win/WinApi.h"

#include <string>

IMPLEMENT_DYNAMIC(CToolTipCtrl, CWnd)

BOOL CToolTipCtrl::Create(CWnd* parent, DWORD style)
{
    return CWnd::CreateEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, L"tooltips_class32", L"", WS_POPUP | style, 0, 0, 0, 0,
                          parent != nullptr ? parent->GetSafeHwnd() : nullptr, nullptr);
}

// A null rect with a zero id names the whole window: the parent goes in hwnd (the window itself if
// it has no parent) and the window's handle becomes the id. The calls that pass no rectangle
// therefore need a nonzero id to name a rectangle tool.
TOOLINFO CToolTipCtrl::Info(CWnd* wnd, UINT_PTR id, LPCRECT rect) const
{
    TOOLINFO ti{};
    ti.cbSize = sizeof(TOOLINFO);
    ti.hwnd = wnd != nullptr ? wnd->GetSafeHwnd() : nullptr;
    if (rect == nullptr && id == 0 && wnd != nullptr) {
        // The whole window is the tool.
        ti.uFlags = TTF_IDISHWND;
        ti.hwnd = ::GetParent(wnd->GetSafeHwnd()) != nullptr ? ::GetParent(wnd->GetSafeHwnd()) : wnd->GetSafeHwnd();
        ti.uId = reinterpret_cast<UINT_PTR>(wnd->GetSafeHwnd());
    } else {
        ti.uId = id;
        if (rect != nullptr)
            ti.rect = *rect;
    }
    return ti;
}

BOOL CToolTipCtrl::AddTool(CWnd* wnd, LPCTSTR text, LPCRECT rect, UINT_PTR id)
{
    if (wnd == nullptr)
        return FALSE;
    TOOLINFO ti = Info(wnd, id, rect);
    ti.lpszText = const_cast<LPWSTR>(text);
    return static_cast<BOOL>(SendMessage(TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(&ti)));
}

BOOL CToolTipCtrl::AddTool(CWnd* wnd, UINT textId, LPCRECT rect, UINT_PTR id)
{
    if (wnd == nullptr)
        return FALSE;
    TOOLINFO ti = Info(wnd, id, rect);
    ti.hinst = AfxGetResourceHandle();
    // The string id travels in the pointer itself, and hinst tells the control which module to
    // load it from.
    ti.lpszText = reinterpret_cast<LPWSTR>(static_cast<std::uintptr_t>(textId));
    return static_cast<BOOL>(SendMessage(TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(&ti)));
}

void CToolTipCtrl::DelTool(CWnd* wnd, UINT_PTR id)
{
    TOOLINFO ti = Info(wnd, id, nullptr);
    SendMessage(TTM_DELTOOL, 0, reinterpret_cast<LPARAM>(&ti));
}

void CToolTipCtrl::SetToolRect(CWnd* wnd, UINT_PTR id, LPCRECT rect)
{
    TOOLINFO ti = Info(wnd, id, rect);
    SendMessage(TTM_NEWTOOLRECT, 0, reinterpret_cast<LPARAM>(&ti));
}

void CToolTipCtrl::UpdateTipText(LPCTSTR text, CWnd* wnd, UINT_PTR id)
{
    TOOLINFO ti = Info(wnd, id, nullptr);
    ti.lpszText = const_cast<LPWSTR>(text);
    SendMessage(TTM_UPDATETIPTEXT, 0, reinterpret_cast<LPARAM>(&ti));
}

void CToolTipCtrl::UpdateTipText(UINT textId, CWnd* wnd, UINT_PTR id)
{
    TOOLINFO ti = Info(wnd, id, nullptr);
    ti.hinst = AfxGetResourceHandle();
    ti.lpszText = reinterpret_cast<LPWSTR>(static_cast<std::uintptr_t>(textId));
    SendMessage(TTM_UPDATETIPTEXT, 0, reinterpret_cast<LPARAM>(&ti));
}

void CToolTipCtrl::GetText(CString& str, CWnd* wnd, UINT_PTR id) const
{
    TOOLINFO ti = Info(wnd, id, nullptr);
    // The buffer's size goes along as wParam, which ToolTipProc takes as the copy limit.
    std::wstring buf(1024, L'\0');
    ti.lpszText = buf.data();
    if (!SendMessage(TTM_GETTEXT, buf.size(), reinterpret_cast<LPARAM>(&ti))) {
        str.Empty();
        return;
    }
    // Cuts the 1024 characters down to those before the first terminator.
    buf.resize(std::wstring(buf.c_str()).size());
    str = CString(buf);
}
