#pragma once
// Numbers of the commands and private messages the drawing view sends or
// answers. Fixed: commands, dialogs and the main frame use them by number.

#include "platform/core/Types.h"

// ---- commands to the view (WM_COMMAND) ----
constexpr UINT ID_VIEW_DATA_SELECTION = 32812;     // 0x802C
constexpr UINT ID_VIEW_HIDE_TEXT_INPUT = 32819;    // 0x8033
constexpr UINT ID_VIEW_REACTIVATE_SAME = 32876;    // 0x806C
constexpr UINT ID_VIEW_ZOOM_FOLLOWUP = 32894;      // 0x807E
constexpr UINT ID_VIEW_ESCAPE = 32985;             // 0x80D9
constexpr UINT ID_VIEW_FIT_WHOLE_PAGE = 33277;     // 0x81FD
constexpr UINT ID_VIEW_V40_CYCLE_WARNING = 33502;  // 0x82DE
constexpr UINT ID_VIEW_SAVE_AND_CLOSE = 33646;     // 0x836E
constexpr UINT ID_VIEW_ALT_DOWN = 33692;           // 0x839C
constexpr UINT ID_VIEW_ALT_UP = 33693;             // 0x839D
constexpr UINT ID_VIEW_ZOOM_CHANGED = 33780;       // 0x83F4
constexpr UINT ID_VIEW_MARK_EDITED_SYMBOL = 33808; // 0x8410

// ---- commands to the main frame (WM_COMMAND) ----
constexpr UINT ID_FRAME_CLOSE_ACTIVE_VIEW = 33013; // 0x80F5, posted
constexpr UINT ID_FRAME_REFRESH_PAGE_BAR = 33174;  // 0x8196, posted
constexpr UINT ID_FRAME_REFRESH_PROJECT = 33280;   // 0x8200
constexpr UINT ID_FRAME_CHECK_DOCUMENTS = 33809;   // 0x8411

// ---- private messages to the main frame ----
constexpr UINT FM_NUMERIC_INPUT_BAR = 32873;       // 0x8069: the bar or null
constexpr UINT FM_ACTIVE_PAGE = 32928;             // 0x80A0: (page container, page number)
constexpr UINT FM_GET_ACTIVE_VIEW = 32982;         // 0x80D6
constexpr UINT FM_ACTIVE_PLC_TYPE = 33278;         // 0x81FE
constexpr UINT FM_ACTIVE_PAGE_KIND = 33279;        // 0x81FF
constexpr UINT FM_VISIBLE_AREA = 33518;            // 0x82EE: (CDoubleRect*)
constexpr UINT FM_PROJECT_TREE_SUSPENDED = 33563;  // 0x831B

// ---- private messages to the view ----
constexpr UINT VM_CENTRE_ON_POINT = 33521;        // 0x82F1: (CDoublePoint* world)
constexpr UINT VM_DOCUMENT_KIND = 32990;           // 0x80DE
