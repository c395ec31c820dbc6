#include "controls/PopupCloseStamp.h"

namespace {

BOOL g_closed = FALSE;
DWORD g_tick = 0;
constexpr DWORD kIgnoreMs = 200;

}  // namespace

void SetPopupClosedStamp()
{
    SetPopupClosedStamp(GetTickCount());
}

void SetPopupClosedStamp(DWORD tick)
{
    g_closed = TRUE;
    g_tick = tick;
}

BOOL IsClickAfterPopupClose()
{
    const BOOL wasSet = g_closed;
    g_closed = FALSE;
    // Unsigned difference: right across the tick counter's wrap.
    return wasSet && static_cast<DWORD>(GetTickCount() - g_tick) < kIgnoreMs;
}

BOOL IsPopupClosedFlagSet()
{
    return g_closed;
}

DWORD GetPopupClosedTick()
{
    return g_tick;
}
