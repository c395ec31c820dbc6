#pragma once
// The numbers of the view's object, template, pattern, metafile and
// page-settings commands.

#include "platform/core/Types.h"

// OLE objects
constexpr UINT ID_VIEW_INSERT_OBJECT = 33242;
constexpr UINT ID_VIEW_DELETE_OBJECT = 33243;
constexpr UINT ID_VIEW_OBJECT_TO_FRONT = 33244;
constexpr UINT ID_VIEW_OBJECT_TO_BACK = 33245;
constexpr UINT ID_VIEW_OBJECT_FRAME = 33476;
// templates, patterns, metafile
constexpr UINT ID_VIEW_SAVE_AS_TEMPLATE = 33015;
constexpr UINT ID_VIEW_INITIALIZE_BY_TEMPLATE = 33287;
constexpr UINT ID_VIEW_REGISTER_PATTERN = 33343;
constexpr UINT ID_VIEW_PASTE_PATTERN = 33344;
constexpr UINT ID_VIEW_CREATE_METAFILE = 33241;
// format, page property, reference settings
constexpr UINT ID_VIEW_OPEN_FORMAT_FILE = 33152;
constexpr UINT ID_VIEW_PAGE_PROPERTY = 33014;
constexpr UINT ID_VIEW_REFERENCE_AREA_SETTING = 33158;
constexpr UINT ID_VIEW_REFERENCE_TABLE_SETTING = 33154;
