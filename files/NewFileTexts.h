#pragma once
// String numbers of the create-drawing, drawing-setting and file commands.

#include "platform/core/Types.h"

inline constexpr UINT IDS_NEWFILE_IMPORT_TITLE = 29900;
inline constexpr UINT IDS_NEWFILE_IMPORT_FILTER = 29901;
inline constexpr UINT IDS_NEWFILE_IMPORT_DONE = 29902;
inline constexpr UINT IDS_NEWFILE_IMPORT_FAILED = 29903;
inline constexpr UINT IDS_NEWFILE_MODE_FIRST = 29904;  // four processing modes
inline constexpr UINT IDS_NEWFILE_IE_FIRST = 29908;    // two *IE forms
inline constexpr UINT IDS_NEWFILE_WRONG_NAME = 29910;
inline constexpr UINT IDS_NEWFILE_IN_WORKSPACE = 29911;
inline constexpr UINT IDS_NEWFILE_NO_DIRECTIONS = 29912;
inline constexpr UINT IDS_NEWFILE_DIRECTIONS_MISSING = 29913;
inline constexpr UINT IDS_NEWFILE_DIRECTIONS_ASK = 29914;
inline constexpr UINT IDS_NEWFILE_PROPERTY_CAPTION = 29915;
inline constexpr UINT IDS_NEWFILE_PROPERTY_GUIDE = 29916;
inline constexpr UINT IDS_NEWFILE_CPU_37 = 29917;      // caption, then two entries
inline constexpr UINT IDS_NEWFILE_CPU_CAPTION = 29920;
inline constexpr UINT IDS_NEWFILE_CPU_40 = 29921;      // two entries
inline constexpr UINT IDS_NEWFILE_CPU_43 = 29923;      // two entries
inline constexpr UINT IDS_NEWFILE_DIRECTIONS_FILTER = 29925;
inline constexpr UINT IDS_NEWFILE_NOTHING = 29926;
inline constexpr UINT IDS_NEWFILE_NUMBER_KIND = 29927; // two entries
inline constexpr UINT IDS_NEWFILE_OPEN_FILTER = 29931;
inline constexpr UINT IDS_NEWFILE_ADD_DRAWING_FILTER = 29932;
inline constexpr UINT IDS_NEWFILE_ADD_OTHER_FILTER = 29933;
inline constexpr UINT IDS_NEWFILE_ADD_ANY_FILTER = 29934;
inline constexpr UINT IDS_NEWFILE_INSERT_OK = 29935;
inline constexpr UINT IDS_NEWFILE_INSERT_TITLE = 29936;
inline constexpr UINT IDS_NEWFILE_ALREADY_SHOWN = 29937;
inline constexpr UINT IDS_NEWFILE_HEADER_NOT_WRITTEN = 29938;
inline constexpr UINT IDS_NEWFILE_UNTITLED = 24282;
inline constexpr UINT IDS_NEWFILE_CREATION_FAILED = 24284;
inline constexpr UINT IDS_NEWFILE_OVERWRITE = 24283;
inline constexpr UINT IDS_NEWFILE_FOLDER_TITLE = 29728;
// "98/01/09" .. "9 Jan,'98", the 26 date forms.
inline constexpr UINT IDS_NEWFILE_DATE_FORM_FIRST = 26910;
inline constexpr int kNewFileDateForms = 26;

// The text of a string-table entry.
CString NewFileText(UINT id);
// The application's help at a context number.
void NewFileHelp(DWORD context);
