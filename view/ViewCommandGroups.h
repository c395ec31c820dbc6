#pragma once
// Numbers of the view's command-group buttons, interrupt launchers, import
// commands, Create Table and Print Format File, and of their strings.

#include "platform/core/String.h"
#include "platform/core/Types.h"

// Tool-bar buttons of the drawing-command groups.
constexpr UINT ID_VIEW_GROUP_BOX = 32829;
constexpr UINT ID_VIEW_GROUP_DIMENSION = 32816;
constexpr UINT ID_VIEW_GROUP_NOTES = 32885;
constexpr UINT ID_VIEW_GROUP_DELETE = 33128;
constexpr UINT ID_VIEW_GROUP_EDIT = 32817;
constexpr UINT ID_VIEW_GROUP_AUXILIARY = 33115;
constexpr UINT ID_VIEW_GROUP_FUNCTION = 33351;
constexpr UINT ID_VIEW_GROUP_HATCHING = 33084;
constexpr UINT ID_VIEW_GROUP_ELECTRIC = 33055;

// Interrupt launchers.
constexpr UINT ID_VIEW_MARKING = 33180;
constexpr UINT ID_VIEW_ATTRIBUTE_EXTRACTION = 33227;
constexpr UINT ID_VIEW_ATTRIBUTE_INJECTION = 33361;
constexpr UINT ID_VIEW_MARK_DOT = 33310;
constexpr UINT ID_VIEW_MARK_SLASH = 33311;

// Imports and the others.
constexpr UINT ID_VIEW_INSERT_PARAMETRIC = 33394;
constexpr UINT ID_VIEW_NAME_PLATE_LIST = 33477;
constexpr UINT ID_VIEW_IMPORT_TERMINALS = 33614;
constexpr UINT ID_VIEW_EXPORT_TEXT_STRINGS = 33559;
constexpr UINT ID_VIEW_RATED_CAPACITY = 33573;
constexpr UINT ID_VIEW_PARTS_LAYOUT = 33594;
constexpr UINT ID_VIEW_PRINT_FORMAT = 33383;

// Strings of the terminal import.
constexpr UINT IDS_VIEW_TERMINAL_LOAD_FAILED = 24371;
constexpr UINT IDS_VIEW_TERMINAL_NO_WIRE_NUMBER = 24618;
constexpr UINT IDS_VIEW_TERMINAL_NO_EXTERNAL = 24960;
constexpr UINT IDS_VIEW_TERMINAL_NO_RELAY = 24961;

// The command type a group button passes; -1 for another id.
int KvGroupButtonType(UINT id);
// The message of a terminal generator's failure code; 0 for none.
UINT KvTerminalErrorString(int error);

// Print Format File: paper codes 0 and 2 print portrait (1), others
// landscape (2); the print job is named by the title cut to 31 characters.
int KvFormatPrintOrientation(int paperCode);
CString KvFormatPrintJobName(const CString& title);
