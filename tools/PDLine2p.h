#pragma once
// CPDLine2p: the straight line, one segment between two points (line group,
// kind 0). SHIFT held while the start is fixed makes the segment horizontal
// or vertical. The base of the other line commands and of the boxes.

#include "commands/CommandSteps.h"
#include "commands/PDFunc.h"

class CPDLine2p : public CPDFunc {
public:
    CPDLine2p() = default;

    KV_COMMAND_STEPS_DECLARE
    KV_COMMAND_INPUT_BAR_DECLARE
    CString GetStatusText(CString& text, CDoublePoint* point) override;
    void OnShiftDown() override;
    void OnShiftUp() override;

    // Orthogonal mode: set by SHIFT while points are held.
    int m_bOrthoMode = 0;

protected:
    // The segment from the first point to end: the band dropped and the
    // segment handed over; FALSE (with a warning) when end is the start.
    BOOL FinishSegment(const CDoublePoint& end);
};
