/*
 * Creates dimensions with the current settings and hands them to the view. NewToolDimension
 * prepares the object, StartPlacedDimension wraps it for commands at their last step, and
 * SendDimension takes the finished one over. The presets, scale and key helpers serve these steps
 * and the commands themselves.
 */
#include "tools/DimensionToolSupport.h"

#include "commands/CommandMessages.h"
#include "commands/DimensionCore.h"
#include "commands/PDFunc.h"
#include "commands/SelectMessages.h"
#include "common/MeasureGripEdit.h"
#include "outside/entcore/Measurement.h"
#include "platform/win/WinApi.h"
#include "settings/DssPageServices.h"
#include "settings/ProgramSettings.h"
#include "tools/ToolSupport.h"


namespace kvdims {

namespace {

int g_dimensionBeeps = 0;

} // namespace

void ApplyDimensionPreset(CEntity* e)
{
    kvtools::ApplyPresetAttributes(e, 1);
}

int ValueTextProportional()
{
    return DssIsVer40Form() ? 0 : TheProgramSettings().font.proportional;
}

double DimensionScale()
{
    // Lengths are divided by this factor, so zero or a negative value becomes 1.
    const double f = GetMeasureScaleFactor();
    return f > 0.0 ? f : 1.0;
}

CMeasurement* StartPlacedDimension(CPDFunc& f)
{
    // Made before the points are reset and the band dropped, so a failure leaves both in place.
    CMeasurement* m = NewToolDimension(false);
    if (m == nullptr) {
        DimensionBeep();
        return nullptr;
    }
    f.m_nPoints = 0;
    kvtools::SendToToolView(f, VM_BAND_DROP, 1, 0);
    return m;
}

CMeasurement* NewToolDimension(bool linear)
{
    auto* m = new CMeasurement;
    if (m == nullptr) {
        return nullptr;
    }
    // With a scale factor of 50, a gap of 2 becomes 100.
    if (linear && IsDimensionAffectedByScale()) {
        m->m_dDist *= DimensionScale();
    }
    if (DssIsVer40Form()) {
        m->m_nMark = static_cast<WORD>(CollapseMeasureStyle(m->m_nMark));
    }
    ApplyDimensionPreset(m);
    ApplyDimensionPreset(&m->m_Text);
    return m;
}

bool SendDimension(const CPDFunc& f, CMeasurement* m)
{
    if (m == nullptr) {
        return false;
    }
    // The dimension is given away on either path, so the caller must not use it afterwards.
    if (!kvtools::HasLiveView(f)) {
        delete m;
        return false;
    }
    kvtools::SendToToolView(f, VM_ADD_ENTITIES, reinterpret_cast<WPARAM>(m), 0);
    return true;
}

// GetKeyState sets the top bit while a key is down, which makes the result negative.
bool CtrlHeld() { return ::GetKeyState(VK_CONTROL) < 0; }
bool ShiftHeld() { return ::GetKeyState(VK_SHIFT) < 0; }

void DimensionBeep()
{
    ++g_dimensionBeeps;
    ::MessageBeep(MB_ICONASTERISK);
}

int DimensionBeepCount() { return g_dimensionBeeps; }

} // namespace kvdims
