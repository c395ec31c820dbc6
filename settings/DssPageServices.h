#pragma once
// What the drawing-settings pages need of the main frame and the view,
// set by the main frame when it is created: the scale text of the active
// drawing page ("1/10") and the main frame's layer list. Unset, the scale
// text is empty and there is no layer list. The scale factor itself is the
// one the view keeps for dimensions (GetMeasureScaleFactor); the Ver4.0
// form and the input histories are asked of the settings' main window.

#include "platform/core/String.h"

#include <functional>

class CObList;

struct DssPageServices {
    std::function<CString()> scaleText;
    std::function<CObList*()> layerList;
};
void SetDssPageServices(const DssPageServices& services);
const DssPageServices& GetDssPageServices();

// Messages the pages send to the settings' main window.
constexpr UINT WM_QUERY_VER40_FORM = 33487;
constexpr UINT WM_DELETE_INPUT_HISTORY = 33463;

// Nonzero while new drawings are made in the Ver4.0 form (0 without a main
// window).
BOOL DssIsVer40Form();
