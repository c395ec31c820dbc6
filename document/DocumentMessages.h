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

// Show a page in the active view: WPARAM the page number (1-based), LPARAM 0.
// Sent by the page bar's combo box and page input.
constexpr UINT FM_SHOWPAGE = 0x8155;

// Rewrite a closed drawing's page table in a new order: WPARAM the path (a
// wide-character text), LPARAM the new-position array (WORD per old page:
// its new 0-based position). Nonzero when the file was rewritten.
constexpr UINT FM_APPLYPAGEORDER = 0x82D3;

// A page-kind combo box tells its parent that its selection changed: WPARAM
// the control id, LPARAM the selected index.
constexpr UINT WM_PAGEKIND_SELECTED = 0x82D7;
