/*
 * Names string-table entries as compile-time constants, so code that shows a text refers to it by
 * name instead of by a bare number. Each value has to match its entry in the string table, so a
 * number can only change together with that entry. The constants are inline, so several source
 * files can include them without clashing definitions.
 */
#pragma once
// String-table numbers of the workspace, project bar and project tree texts.

#include "platform/core/Types.h"

inline constexpr UINT IDS_WORKSPACE_WARNING = 29700;
inline constexpr UINT IDS_TREE_WORKSPACE = 29701;
inline constexpr UINT IDS_TREE_DRAWING = 29702;
inline constexpr UINT IDS_TREE_OTHER_FILES = 29703;
inline constexpr UINT IDS_TREE_PATH_INVALID = 29704;
inline constexpr UINT IDS_TREE_OPEN_FAILED = 29705;
inline constexpr UINT IDS_CLOSE_SAVE_EMBEDDED_FORMAT = 29706;
inline constexpr UINT IDS_CLOSE_SAVE_EMBEDDED_SYMBOL = 29707;
inline constexpr UINT IDS_CLOSE_SAVE_FORMAT = 29708;
inline constexpr UINT IDS_CLOSE_SAVE_DRAWING_PAGE = 29709;
inline constexpr UINT IDS_CLOSE_SAVE_NUMBER = 29710;
inline constexpr UINT IDS_MENU_EXCLUDE_ALL = 29711;
inline constexpr UINT IDS_MENU_EXCLUDE = 29712;
inline constexpr UINT IDS_MENU_OPEN_PAGE = 29713;
inline constexpr UINT IDS_MENU_FILE_PROPERTY = 29714;
inline constexpr UINT IDS_MENU_DOCKING = 29715;
inline constexpr UINT IDS_MENU_UNDISPLAY = 29716;
inline constexpr UINT IDS_MENU_PAGE_INFO_SETTING = 29717;
inline constexpr UINT IDS_WORKSPACE_NOT_FOUND = 29718;
inline constexpr UINT IDS_CLOSE_SAVE_FAILED = 29719;
// The one number outside the run 29700 to 29728. The run goes on below it with 29720, so a new
// text takes the number after the last line, not after this one.
inline constexpr UINT IDS_PAGE_EMPTY = 24000;
inline constexpr UINT IDS_PROJECT_WRONG_NAME = 29720;
inline constexpr UINT IDS_PROJECT_WRONG_PATH = 29721;
inline constexpr UINT IDS_PROJECT_ALREADY_OPEN = 29722;
inline constexpr UINT IDS_PROJECT_FILE_EXISTS = 29723;
inline constexpr UINT IDS_PROJECT_FOLDER_EXISTS = 29724;
inline constexpr UINT IDS_PROJECT_FOLDER_FAILED = 29725;
inline constexpr UINT IDS_PROJECT_PROPERTIES = 29726;
inline constexpr UINT IDS_PROJECT_UPDATE = 29727;
inline constexpr UINT IDS_PROJECT_FOLDER_TITLE = 29728;
