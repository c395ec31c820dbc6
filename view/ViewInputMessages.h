#pragma once
// Numbers of the commands and messages around the view's raw input: the
// mouse, the keys and the drawing-command launchers.

#include "platform/core/Types.h"
#include "view/ViewChangeMessages.h"

// ---- commands to the view (WM_COMMAND) ----
constexpr UINT ID_VIEW_SYMBOL_NUMBER_INPUT = 33534; // posted after point input
constexpr UINT ID_VIEW_POINT_AT_CURSOR = 32821;     // Enter in the text input box
constexpr UINT ID_VIEW_DECIDE = 32909;
constexpr UINT ID_VIEW_ENTER_GRID_POINT = 33089;
constexpr UINT ID_VIEW_PAGE_DOWN = 33118;
constexpr UINT ID_VIEW_PAGE_UP = 33119;
constexpr UINT ID_VIEW_CREATE_TABLE = 33887;
constexpr UINT ID_VIEW_CTRL_DOWN = 32870;
constexpr UINT ID_VIEW_CTRL_UP = 32871;
constexpr UINT ID_VIEW_SHIFT_DOWN = 33023;
constexpr UINT ID_VIEW_SHIFT_UP = 33024;
constexpr UINT ID_VIEW_ERASE_CURSOR_TIP = 32899;
constexpr UINT ID_VIEW_CLEAR_MARKS = 33725;
constexpr UINT ID_VIEW_LINE_GROUP = 32799;
constexpr UINT ID_VIEW_ARC_GROUP = 32800;
constexpr UINT ID_VIEW_TEXT_GROUP = 32815;
constexpr UINT ID_VIEW_HATCH_SETTINGS = 33083;
// Context menu of the view.
constexpr UINT ID_VIEW_RANGE_MAGNIFY = 32852;
constexpr UINT ID_VIEW_ZOOM_COMMAND = 32862;
constexpr UINT ID_VIEW_SCROLL_MODE = 33003;

// ---- private messages to the view ----
constexpr UINT VM_COMMAND_GROUP_MENU = 32914;  // wParam the group's command id
constexpr UINT VM_CIRCUIT_ARROW = 33088;       // wParam the arrow key

// ---- to the main frame ----
constexpr UINT FM_CLOSE_POPUP_FIRST = 33323;   // answers 1 when it closed one
constexpr UINT FM_CLOSE_POPUP_SECOND = 33365;
constexpr UINT FM_APP_IN_FRONT = 32988;        // nonzero: the main frame is in front
constexpr UINT FM_ISLAYERLISTOPEN = 33111;     // nonzero while the layer combo's list is down
constexpr UINT FM_TOOL_HAS_FOCUS = 33441;      // nonzero while a modeless tool of the frame has the keys
constexpr UINT FM_USER_SHORTCUT = 33255;       // wParam key; 1 when a bound command ran
constexpr UINT FM_BALLOON_BLOCKED = 33487;
constexpr UINT ID_FRAME_POINT_TAKEN = 32810;   // WM_COMMAND after point input
constexpr UINT ID_FRAME_FULL_SCREEN = 33478;
constexpr UINT ID_FRAME_NEW_WINDOW = 57648;

// Cursor resources of the view's gestures.
constexpr UINT IDC_KV_ZOOM_DRAG = 161;
constexpr UINT IDC_KV_SCROLL_MODE = 223;
constexpr UINT IDC_KV_JUMP_MODE = 243;
constexpr UINT IDC_KV_GRID_POINT = 292;
