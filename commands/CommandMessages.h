#pragma once
// Message numbers between the commands, their view and the main frame.
// Private messages go by SendMessage; the ones marked as commands go as
// WM_COMMAND. A command and a message may share a number; they never mix.

#include "platform/core/Types.h"

// View, private messages.
constexpr UINT VM_BAND_CREATE = 32801;       // wParam mode, lParam CDoublePoint*
constexpr UINT VM_BAND_DROP = 32802;         // wParam nonzero: erase first
constexpr UINT VM_BAND_ERASE = 32803;
constexpr UINT VM_ADD_ENTITIES = 32804;      // wParam first, lParam second or 0
constexpr UINT VM_DRAW_FROM = 32805;
constexpr UINT VM_BAND_MOVED = 32811;        // wParam CObList*, lParam base point
constexpr UINT VM_REPAINT_ENTITY = 32813;    // wParam entity, lParam drawing mode
constexpr UINT VM_ADD_ENTITY = 32840;        // wParam entity, lParam commit / no draw
constexpr UINT VM_ZOOM_RECT = 32853;         // wParam, lParam the two corners
constexpr UINT VM_ZOOM_POINT = 32863;        // wParam point, lParam nonzero: zoom out
constexpr UINT VM_SEARCH_CONTEXT = 32874;
constexpr UINT VM_BAND_REDRAW = 32875;
constexpr UINT VM_REMOVE_ENTITY = 32877;
constexpr UINT VM_USER_ORIGIN = 32893;       // wParam CDoublePoint* or null
constexpr UINT VM_FLASH_ENTITY = 32902;
constexpr UINT VM_WARNING_TEXT = 32903;      // wParam string id, or text with lParam 1
constexpr UINT VM_INFO_TEXT = 32906;
constexpr UINT VM_DELETE_SELECTION = 32915;
constexpr UINT VM_DOCUMENT_TYPE = 32990;
constexpr UINT VM_PAGE = 32992;
constexpr UINT VM_SET_ORIGIN = 33030;        // wParam CDoublePoint*
constexpr UINT VM_SCALE_TEXT = 33466;        // wParam a wide buffer

// View, commands.
constexpr UINT VC_BAND_REPROJECT = 32876;
constexpr UINT VC_POINTER_MOVE = 32894;
constexpr UINT VC_CLEAR_MARKINGS = 33725;

// Main frame, private messages.
constexpr UINT FM_STATUS_TEXT = 866;         // lParam the text
constexpr UINT FM_INPUT_BAR = 32873;         // answers the numeric-input bar
constexpr UINT FM_FUNC_TYPE = 32878;         // wParam the command type
constexpr UINT FM_COMMAND_GROUP = 33719;

// Main frame: the status bar's text input combo, which the text commands
// show, read and feed.
constexpr UINT FM_CHAR_INPUT_BOX = 32960;        // wParam 1 show, 0 hide; nonzero when it was shown
constexpr UINT FM_CHAR_INPUT_BOX_SHOWN = 32961;  // 1 while it is visible
constexpr UINT FM_GET_INPUT_TEXT = 32962;        // wParam a buffer, lParam its capacity in characters
constexpr UINT FM_ADD_TEXT_HISTORY = 32963;      // wParam the string as typed

// Main frame: the style bar's combo boxes.
constexpr UINT FM_GET_LAYER_INDEX = 32948;
constexpr UINT FM_GET_COLOR_INDEX = 32949;
constexpr UINT FM_GET_STYLE_INDEX = 32950;
constexpr UINT FM_GET_PEN_INDEX = 32951;
constexpr UINT FM_GET_FONT_INDEX = 32965;
constexpr UINT FM_GET_SIZE_INDEX = 32973;
constexpr UINT FM_GET_ANGLE_INDEX = 32974;
constexpr UINT FM_GET_ORIGIN_INDEX = 32975;
constexpr UINT FM_SET_LAYER_INDEX = 32944;
constexpr UINT FM_SET_COLOR = 32945;
constexpr UINT FM_SET_PEN_INDEX = 32947;
constexpr UINT FM_SET_FONT = 32964;
constexpr UINT FM_SET_SIZE = 32976;
constexpr UINT FM_SET_ANGLE = 32977;
constexpr UINT FM_SET_ORIGIN_INDEX = 32978;
constexpr UINT FM_SET_STYLE_INDEX = 33315;
