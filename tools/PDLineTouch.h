#pragma once
// CPDLineTouch: the tangent line (line group, kind 7): a segment between
// free points, from a point tangent to a picked circle or arc, or tangent
// to two of them. Where each input was picked chooses among the tangents.

#include "commands/CommandSteps.h"
#include "commands/PDFunc.h"

class CPDLineTouch : public CPDFunc {
public:
    CPDLineTouch() = default;

    KV_COMMAND_STEPS_DECLARE
    int GetSnapFilter() override;

    int m_bFirstIsCircle = 0;
    CDoublePoint m_firstCenter;
    double m_firstRadius = 0.0;

private:
    // The circle or arc nearest to the pick, announced; null when none.
    CEntity* PickCircle(CDoublePoint& centre, double& radius);
};
