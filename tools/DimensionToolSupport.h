#pragma once
// What the dimension commands share beyond the dimension core: the texts and
// messages they use, a new dimension with the current settings and the
// dimension attribute preset, the keys they read and the beep of a refused
// pick.

#include "platform/core/Types.h"
#include "uitools/DoublePoint.h"

class CPDFunc;
class CEntity;
class CMeasurement;

constexpr UINT IDS_DIM_LINE_NAME = 24054;
constexpr UINT IDS_DIM_2P_NAME = 24057;
constexpr UINT IDS_DIM_RADIUS_NAME = 24060;
constexpr UINT IDS_DIM_DIAMETER = 24061;
constexpr UINT IDS_DIM_PICK_CIRCLE = 24062;
constexpr UINT IDS_DIM_PICK_SEGMENT = 24070;
constexpr UINT IDS_DIM_PLACE_SWITCH = 24071;
constexpr UINT IDS_DIM_PLACE = 24072;
constexpr UINT IDS_DIM_PLACE_RADIUS = 24073;
constexpr UINT IDS_DIM_ANGLE_NAME = 24074;
constexpr UINT IDS_DIM_PICK_ANGLE = 24075;
constexpr UINT IDS_DIM_PICK_OTHER_LINE = 24076;
constexpr UINT IDS_DIM_POSITION = 24027;
constexpr UINT IDS_DIM_NTH_POINT = 24047;
constexpr UINT IDS_DIM_RADIUS = 24083;
constexpr UINT IDS_DIM_NO_ANGLE = 24154;
constexpr UINT IDS_DIM_UNSUITABLE = 24329;
constexpr UINT IDS_DIM_XPOINTS_NAME = 24438;
constexpr UINT IDS_DIM_YPOINTS_NAME = 24439;
constexpr UINT IDS_DIM_LEADER_START = 24440;
constexpr UINT IDS_DIM_PLACE_LAYOUT = 24441;
constexpr UINT IDS_DIM_HORIZONTAL = 25040;
constexpr UINT IDS_DIM_VERTICAL = 25041;
constexpr UINT IDS_DIM_SEGMENT = 25042;
constexpr UINT IDS_DIM_BETWEEN = 25043;
constexpr UINT IDS_DIM_TRACE_START = 25053;
constexpr UINT IDS_DIM_TRACE_NAME = 25054;
constexpr UINT IDS_DIM_TRACE_NONE = 25055;
constexpr UINT IDS_DIM_TRACE_PLACE = 25056;
constexpr UINT IDS_DIM_TRACE_CHOSEN = 25057;
constexpr UINT IDS_DIM_COLLECT_ONE = 25401;
constexpr UINT IDS_DIM_COLLECT_MORE = 25402;
constexpr UINT IDS_DIM_NO_POINT_FOUND = 25408;
constexpr UINT IDS_DIM_SELECT_LINE = 25412;
constexpr UINT IDS_DIM_SERIES_NAME = 25413;
constexpr UINT IDS_DIM_PARALLEL_NAME = 25414;
constexpr UINT IDS_DIM_RUN_START = 25415;
constexpr UINT IDS_DIM_BAD_BASE = 25416;
constexpr UINT IDS_DIM_PICK_CIRCLE_AGAIN = 25481;

// View message: wParam a world point; lParam 0 marks it with a red cross, 1
// takes the mark away.
constexpr UINT VM_MARK_POINT = 33231;
// Main frame: wParam 1 shows the decision bar, 0 hides it.
constexpr UINT FM_DECISION_BAR = 33595;

// The pick masks of the dimension commands.
constexpr unsigned kDimSegmentMask = 81;
constexpr unsigned kDimBaseMask = 128;
constexpr unsigned kDimCircleMask = 6;
constexpr unsigned kDimAngleMask = 5;
constexpr unsigned kDimLineMask = 1;
constexpr unsigned kDimTraceMask = 8215;

namespace kvdims {

// A new dimension with the current settings, the older form's mark and the
// dimension attribute preset on it and its text; linear: the gap follows
// the page scale when dimensions are affected by it. Null when none can be
// made.
CMeasurement* NewToolDimension(bool linear);
// The radius, diameter and angle dimensions begin their last step here: a
// new dimension (null, with the beep, when none can be made), the band
// dropped and the command holding no point.
CMeasurement* StartPlacedDimension(CPDFunc& f);
// The dimension attribute preset (the drawing settings' second preset).
void ApplyDimensionPreset(CEntity* e);
// The proportional flag of a new value text: never in the older form.
int ValueTextProportional();
// The page scale factor shown lengths are divided by (1 when unset).
double DimensionScale();
// Hands a finished dimension to the view as one undo step; false (and the
// dimension deleted) without a view.
bool SendDimension(const CPDFunc& f, CMeasurement* m);

bool CtrlHeld();
bool ShiftHeld();

// The default beep of a refused pick; counted for the tests.
void DimensionBeep();
int DimensionBeepCount();

} // namespace kvdims
