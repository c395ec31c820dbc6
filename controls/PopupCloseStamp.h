#pragma once
// The popup-closed stamp: a control that closes a popup list sets it, and
// the drawing view asks IsClickAfterPopupClose before it treats a click as
// input, so the click that closed the list does not also act on the drawing.
// User-interface thread only.

#include "platform/core/Types.h"

// Sets the flag and stamps it with the current tick count.
void SetPopupClosedStamp();
// TRUE when the flag is set and fewer than 200 ms have passed since its
// stamp; clears the flag either way.
BOOL IsClickAfterPopupClose();
// For the view and tests: the flag and its stamp.
BOOL IsPopupClosedFlagSet();
DWORD GetPopupClosedTick();
void SetPopupClosedStamp(DWORD tick);
