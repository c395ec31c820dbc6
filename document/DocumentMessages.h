#pragma once
// Private messages the document core sends to the main frame. The frame
// answers them; the numbers are fixed because other subsystems send them
// by number too.

#include "platform/core/Types.h"

// A page's modified state changed: WPARAM the address of the page's file
// path (a CString), LPARAM the page number.
constexpr UINT FM_PAGEMODIFIED = 0x8026;
