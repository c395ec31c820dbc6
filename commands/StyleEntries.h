#pragma once
// The rules of the style bar's text entries: a typed size or angle read as
// the frame takes it, and the frame of a pasted text turned with its angle.

#include "platform/core/String.h"
#include "uitools/DoublePoint.h"
#include "uitools/DoubleRect.h"

// The absolute value of the text as a decimal number; 0 (an empty or
// unreadable text) becomes 1.
double KvTextSizeEntry(const CString& text);
// The absolute value of the text, brought below 360.
double KvTextAngleEntry(const CString& text);
// The rectangle moved so that its top-left corner is that corner turned
// about the base point by the angle (degrees); its size stays.
CDoubleRect KvTurnedTextArea(const CDoubleRect& area, const CDoublePoint& base, double degrees);
