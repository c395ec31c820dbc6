#pragma once
// What full-screen mode keeps while it is on: the frame's rectangle before,
// the placement of the drawing window that was active and the menu taken
// off the frame. One frame runs the mode at a time.

#include "platform/core/Rect.h"
#include "platform/win/WinStructs.h"

struct KvFullScreenState {
    CRect frameRect;
    WINDOWPLACEMENT childPlacement{};
    BOOL haveChildPlacement = FALSE;
    HMENU menu = nullptr;
};
KvFullScreenState& TheFullScreenState();
