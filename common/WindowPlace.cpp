/*
 * Stores a window's position and size as four profile integers and moves a window back to them.
 * Both directions build their keys with PlaceKey, so saving and restoring must be given the same
 * section and prefix.
 */
#include "common/WindowPlace.h"

#include "platform/afx/WinApp.h"
#include "platform/core/String.h"
#include "platform/win/Wnd.h"

namespace {
CString PlaceKey(const wchar_t* prefix, const wchar_t* name) { return CString(prefix) + name; }
}  // namespace

BOOL KvRestoreWindowPlace(CWnd& window, const wchar_t* section, const wchar_t* prefix)
{
    CWinApp* app = AfxGetApp();
    if (app == nullptr)
        return FALSE;
    auto read = [&](const wchar_t* name) {
        return static_cast<int>(app->GetProfileInt(section, PlaceKey(prefix, name).GetString(), 0));
    };
    const int width = read(L"WIDTH");
    // A missing entry reads as 0. Only the width can tell that nothing was kept, since 0 is a
    // valid position.
    if (width == 0)
        return FALSE;
    window.MoveWindow(read(L"POSX"), read(L"POSY"), width, read(L"HEIGHT"));
    return TRUE;
}

void KvSaveWindowPlace(const CWnd& window, const wchar_t* section, const wchar_t* prefix)
{
    CWinApp* app = AfxGetApp();
    WINDOWPLACEMENT placement{};
    // GetWindowPlacement needs the structure's length set before the call.
    placement.length = sizeof(placement);
    if (app == nullptr || !window.GetWindowPlacement(&placement))
        return;
    const RECT& r = placement.rcNormalPosition;
    app->WriteProfileInt(section, PlaceKey(prefix, L"POSX").GetString(), r.left);
    app->WriteProfileInt(section, PlaceKey(prefix, L"POSY").GetString(), r.top);
    app->WriteProfileInt(section, PlaceKey(prefix, L"WIDTH").GetString(), r.right - r.left);
    app->WriteProfileInt(section, PlaceKey(prefix, L"HEIGHT").GetString(), r.bottom - r.top);
}
