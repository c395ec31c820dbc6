#pragma once
// CPDLineParallel: a segment parallel to a picked line, from a start point
// (or from the line a typed offset away) to the foot of the end point
// (line group, kind 5). CPDLineIntersect draws the perpendicular instead.

#include "commands/CommandSteps.h"
#include "tools/PDLine2p.h"
#include "uitools/DoubleLine.h"

class CPDLineParallel : public CPDLine2p {
public:
    CPDLineParallel();

    KV_COMMAND_STEPS_DECLARE
    KV_COMMAND_INPUT_BAR_DECLARE
    int WantsSnap() override;
    CString GetStatusText(CString& text, CDoublePoint* point) override;
    int GetCursorShape() override;
    int GetSnapFilter() override;

    // Direction of the picked line (the perpendicular for the orthogonal line).
    double m_lineAngle = 0.0;
    // Typed offset in drawing units, signed.
    double m_offset = 0.0;
    int m_bOffsetMode = 0;
    CDoubleLine m_pickedSegment;
    CDoublePoint m_offsetBase;

protected:
    // The orthogonal line: the perpendicular of the picked line, no offset.
    int m_bPerpendicular = 0;

private:
    void EmptySelectionList();
};
