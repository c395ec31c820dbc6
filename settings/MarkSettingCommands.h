#pragma once
// The main frame's side of the mark dialogs: it fills them from the
// settings and stores what they answer.

#include "platform/core/Types.h"

class CWnd;

constexpr UINT ID_MARK_SIZE_SETTING = 33326;
constexpr UINT ID_POINT_MARK_SETTING = 33167;
constexpr UINT ID_REDRAW_ALL_WINDOWS = 32866;

// "Mark Size Setting": on OK the size becomes CIRCUIT/DOT2R (its low 16
// bits, as Entcore keeps it) and Entcore's current mark size. Answers the
// dialog's result.
INT_PTR RunMarkSizeSetting(CWnd* parent);
// "Point Mark Setting": on OK with any of the seven values changed, stores
// them all and posts "Redraw All Windows" to the settings' main window.
INT_PTR RunPointMarkSetting(CWnd* parent);
