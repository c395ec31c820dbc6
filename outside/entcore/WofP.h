#pragma once
// The window-of-page transform: which part of a page a window shows and on
// how many pixels. The view fills it, the renderer and the entity search
// read it. Vertical page values run downwards from the page area's top
// edge, so `bottom` holds the window's upper edge and `top` its lower one.
// A plain record, copied by value (the view keeps a stack of them).

#include "platform/core/Types.h"

struct WofP {
    DWORD cx = 0;           // client width, pixels
    DWORD cy = 0;           // client height
    DWORD vx = 0;           // view width (equal to the client width)
    DWORD vy = 0;           // view height
    LONG dx = 0;            // device offset added on input, subtracted on output
    LONG dy = 0;
    double left = 0.0;      // window in page coordinates
    double bottom = 0.0;
    double right = 0.0;
    double top = 0.0;
    double ox = 0.0;        // window origin, kept for the previous-window stack
    double oy = 0.0;
    LONG nReserved = 0;     // zeroed by every fit, unused by the view
    double dReserved1 = 0.0;
    double dReserved2 = 0.0;
    LONG sx = 0;            // scroll offset for pages above 32767 pixels
    LONG sy = 0;
};
