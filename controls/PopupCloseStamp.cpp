/*
 * Keeps a single flag and tick; a new stamp overwrites the last one, and a click test uses the
 * flag up.
 */
#include "controls/PopupCloseStamp.h"

#include "common/DateText.h"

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
    // 199 ms after the stamp still counts, 200 does not.
    return wasSet && TicksSince(g_tick) < kIgnoreMs;
}

BOOL IsPopupClosedFlagSet()
{
    return g_closed;
}

DWORD GetPopupClosedTick()
{
    return g_tick;
}
