#pragma once
// Whether the keyboard focus is on a window or on one of its own controls:
// the modeless dialogs answer the frame this way when it asks whether a key
// belongs to them.

#include "platform/core/Types.h"

BOOL KvIsFocusWithin(HWND window);
