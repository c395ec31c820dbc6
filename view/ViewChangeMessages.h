#pragma once
// Numbers of the private messages and internal commands by which commands,
// dialogs and the document add, remove, replace and redraw a page's
// entities through its view. The commands' own names for the older ones
// stand in commands/CommandMessages.h (VM_ADD_ENTITIES, VM_ADD_ENTITY,
// VM_REMOVE_ENTITY, VM_DRAW_FROM, VM_REPAINT_ENTITY, VM_DELETE_SELECTION).

#include "platform/core/Types.h"

// ---- private messages to the view ----
constexpr UINT VM_PREV_ENTITY = 32916;           // 0x8094: wParam entity
constexpr UINT VM_EXPLODE_SYMBOL = 32991;        // 0x80DF: wParam symbol, lParam draw
constexpr UINT VM_FORGET_PENDING_ADDITION = 32996; // 0x80E4: wParam entity
constexpr UINT VM_RECONNECT_SYMBOLS = 32999;     // 0x80E7: wParam symbol or 0
constexpr UINT VM_INVALIDATE_ASSIST_LINE = 33117; // 0x815D: wParam entity
constexpr UINT VM_DELETE_SELECTED_SYMBOLS = 33199; // 0x81AF
constexpr UINT VM_DRAW_RANGE_IN_VIEWS = 33376;   // 0x8260: wParam, lParam list positions
constexpr UINT VM_PAINT_LIST_IN_VIEWS = 33910;   // 0x8476: wParam CObList*, lParam colour
constexpr UINT VM_CHANGE_COMMENT_TEXT = 33064; // 0x8128: wParam entity, lParam text; the changed copy or 0
constexpr UINT VM_INSERT_ROWS = 33480;           // 0x82C8: (line, count)
constexpr UINT VM_DELETE_ROWS = 33481;           // 0x82C9: (line, count)
constexpr UINT VM_EDIT_SYMBOL_ATTRIBUTES = 32997; // 0x80E5: wParam symbol, lParam (row, mode)
constexpr UINT VM_CIRCUIT_SNAP_ALLOWED = 33087;  // 0x813F
constexpr UINT VM_HAS_CIRCUIT_GRID = 33162;      // 0x818A

// ---- commands to the view (WM_COMMAND) ----
constexpr UINT ID_VIEW_CTRL_RELEASED = 32871;    // 0x8067
constexpr UINT ID_VIEW_COMMIT_UNDO = 32887;      // 0x8077: the pending step becomes one undo step

// ---- strings ----
constexpr UINT IDS_VIEW_ALL_LOCKED = 24222;      // "All the data is locked."
constexpr UINT IDS_VIEW_SOME_LOCKED = 24223;     // "Some data is locked."
constexpr UINT IDS_VIEW_PROCESSED_STRINGS = 25565; // "Processed %d strings."
