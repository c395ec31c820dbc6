/*
 * Compares the focused window and its immediate parent with the given window; nulls give FALSE.
 */
#include "common/FocusWithin.h"

#include "platform/win/WinApi.h"

BOOL KvIsFocusWithin(HWND window)
{
    const HWND focus = ::GetFocus();
    if (focus == nullptr || window == nullptr)
        return FALSE;
    return focus == window || ::GetParent(focus) == window ? TRUE : FALSE;
}
