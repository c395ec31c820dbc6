#pragma once
// CPDLine2pContR: the continuous line with rounded corners. Its inner
// corners become arcs of the corner radius where the radius fits; the
// others stay sharp. The radius is typed in its own input mode and kept
// for the rest of the session.

#include "commands/CommandSteps.h"
#include "commands/PDFunc.h"

// The corner radius in typed units, for the whole session (not stored).
extern double g_cornerRadius;

class CPDLine2pContR : public CPDFunc {
public:
    CPDLine2pContR() = default;

    KV_COMMAND_STEPS_DECLARE
    KV_COMMAND_INPUT_BAR_DECLARE
    int CanDecide() override;
    int OnDoubleClick() override;
    void OnShiftDown() override;
    void OnShiftUp() override;
    void OnCtrlDown() override;
    void OnCtrlUp() override;

    int m_bOrthoMode = 0;

private:
    void DecideChain();
    // The preview's corners follow the radius in drawing units.
    void PassRadiusToPreview() const;
};
