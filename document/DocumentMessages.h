#pragma once
// Private messages the document core sends to the main frame. The frame
// answers them; the numbers are fixed because other subsystems send them
// by number too.

#include "platform/core/Types.h"

// A page's modified state changed: WPARAM the address of the page's file
// path (a CString), LPARAM the page number.
constexpr UINT FM_PAGEMODIFIED = 0x8026;

// The drawing file was written: WPARAM its path (a wide-character text);
// the frame tells the other running programs.
constexpr UINT FM_RELAYFILEWRITTEN = 0x8386;
