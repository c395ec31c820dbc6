#pragma once
// The eight line styles: the pen style where user dashes are not available
// and the dash pattern of each. The renderer's pens and the style samples of
// the combos and the layer list are made from this one table.

#include "platform/core/Types.h"

// The pen style of line style 0..7 where user dashes are not available
// (PS_SOLID for any other style).
int KvLineStylePenStyle(int lineStyle);
// The dash elements of a line style: the thin pattern below width 2, the
// thick one from 2 on. The element count; null for an unknown style.
const DWORD* KvLineStyleDashes(int lineStyle, int& count, int width);
