#pragma once
// What the pointer feedback reads of the system (the clock, the keys, the
// cursor, a pause) and the program-wide state of the cursor tracking and the
// cursor tip. The sources default to the system's; tests put their own in.

#include "platform/core/String.h"
#include "platform/core/Types.h"
#include "platform/win/WinStructs.h"

#include <functional>

struct KvFeedbackSources {
    std::function<DWORD()> tick;               // GetTickCount
    std::function<SHORT(int)> keyState;        // GetKeyState
    std::function<SHORT(int)> asyncKeyState;   // GetAsyncKeyState
    std::function<HCURSOR()> cursor;           // GetCursor
    std::function<BOOL(POINT*)> cursorPos;     // GetCursorPos, screen
    std::function<void(DWORD)> sleep;          // Sleep
    // The screen commands' beep (MessageBeep); empty: the system's.
    std::function<void(UINT)> beep;
};

// The sources in force; never empty.
KvFeedbackSources& TheFeedbackSources();
// Back to the system's.
void KvResetFeedbackSources();

struct KvTrackingState {
    // Set while the symbol attribute dialog runs; no tip shows or is erased.
    BOOL tipsSuppressed = FALSE;
    // The sticky prompt's text (at most 255 characters kept) and colour kind.
    CString stickyText;
    int stickyColourKind = 0;
    // The cursor shape to go back to when the cursor leaves a circuit-grid node.
    int savedCursorShape = 0;
    BOOL savedCursorShapeTaken = FALSE;
    // Set by the pointer-move handler when it asks for a leave notification.
    BOOL pointerTracking = FALSE;
    // When the symbol-number input last placed a symbol.
    BOOL symbolNumberPlaced = FALSE;
    DWORD symbolNumberPlacedTick = 0;
    // Ticks of the view timer until tipsSuppressed is cleared (0: none running).
    int tipCountdown = 0;
};

KvTrackingState& TheTrackingState();

// The index of a drawing-command group's popup (1-12) for its command id;
// 0 for an id that has none.
int KvCommandGroupPopupIndex(UINT commandId);
// The zoom factor of the wheel and the point zooms: ratio / 5 + 1, a stored
// ratio outside 0-10 read as 5.
double KvWheelZoomFactor(int ratio);
// MessageBeep through the sources (tests count the beeps).
void KvViewBeep(UINT type);
