#pragma once
// Message numbers and texts only the select command uses.

#include "platform/core/Types.h"

// View, commands.
constexpr UINT VC_DROP_HIGHLIGHT = 33713;
constexpr UINT VC_DELETE_AUXILIARY = 33694;
constexpr UINT VC_END_SELECT_INTERRUPT = 33094;
constexpr UINT VC_REFRESH_OPTION_AREAS = 33765;
// View, private messages.
constexpr UINT VM_ON_GRIP = 33911;

// Main frame.
constexpr UINT FM_LAYER_RECORD = 32943;        // wParam layer: CLayerTable* or null
constexpr UINT FM_SET_LINE_TYPE = 32946;
constexpr UINT FM_CONNECT_BAR_SHOWN = 33303;
constexpr UINT FM_SHOW_CONNECT_BAR = 33304;    // wParam 1 show, 0 hide
constexpr UINT FC_SYMBOL_INFO_EDIT = 32998;
constexpr UINT FC_PROPERTY = 32920;

// Texts.
constexpr UINT IDS_SEL_NOTHING_FOUND = 24331;
constexpr UINT IDS_SEL_LAYER_LOCKED = 24395;
constexpr UINT IDS_SEL_SOME_LOCKED = 24396;
constexpr UINT IDS_SEL_ALL_LOCKED = 24397;
constexpr UINT IDS_SEL_SPECIFY_SYMBOL = 24499;
constexpr UINT IDS_SEL_NO_EFFECT_POINT = 24148;
constexpr UINT IDS_SEL_ORIGIN_MOVED = 25411;
constexpr UINT IDS_SEL_SCALE_LIMIT = 25346;
constexpr UINT IDS_SEL_SCALE_FORMAT = 25345;

// The symbol filter of an ALT pick; texts only.
constexpr unsigned kSelectSymbolFilter = 0x40000000u;
constexpr unsigned kSelectTextsOnlyFilter = 8u;
constexpr unsigned kSelectMirrorAxisFilter = 4097u;

// The edit modes: view messages and commands, texts.
constexpr UINT VC_CLEAR_SNAP_MARKER = 33727;
constexpr UINT VC_COMMIT = 32887;
constexpr UINT VC_REPAINT_ALL = 32780;
constexpr UINT VM_DRAW_PAGE_ALL_VIEWS = 33376;
constexpr UINT VM_REMOVE_SYMBOLS = 33199;
constexpr UINT VM_RECONNECT_SYMBOL = 32999;
constexpr UINT VM_SYMBOL_CONNECT_POINTS = 33000;
constexpr UINT VC_AUTO_COUNTUP = 33198;
constexpr UINT IDS_EDIT_SOME_LOCKED = 24223;
constexpr UINT IDS_EDIT_ALL_LOCKED = 24222;
constexpr UINT IDS_SELECT_NAME = 25343;
// Making the slide records; the copy quantity out of its range.
constexpr UINT IDS_SLIDE_PROGRESS = 26980;
constexpr UINT IDS_COPY_QUANTITY_RANGE = 26981;
constexpr int kCopyQuantityMax = 100;
