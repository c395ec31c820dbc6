#pragma once
// CPDAssistLine: endless construction lines. The direction comes from a
// picked line (turned a right angle with SHIFT), a typed angle, the Space
// toggle between horizontal and vertical, or two points; each route click
// places a line through it, and typed offsets repeat it across. The base
// point of the offsets follows Edit > Undo and Redo.

#include "commands/CommandSteps.h"
#include "commands/PDFunc.h"

#include <vector>

class CPDAssistLine : public CPDFunc {
public:
    KV_COMMAND_STEPS_DECLARE
    void SetCursor(CPoint* pos) override;
    KV_COMMAND_INPUT_BAR_DECLARE
    int WantsSnap() override;
    int GetCursorShape() override;
    void Activate() override;
    void OnShiftDown() override;
    void OnShiftUp() override;
    int CancelOnUndo() override;
    int Undo() override;
    int Redo() override;

    // The direction of new lines in degrees, shared by every instance
    // while the program runs.
    static double& CurrentAngle();

    bool InTwoPointMode() const { return m_bTwoPoint; }
    const CDoublePoint& BasePoint() const { return m_points[0]; }
    const CString& OffsetText() const { return m_offsetText; }

private:
    void PlaceLine(const CDoublePoint& through, double radians, bool commit, bool single);
    void SetBandAngle(double radians);
    static int StoredOffsetMethod();

    bool m_bTwoPoint = false;
    bool m_bVertical = false;
    CString m_offsetText;
    std::vector<CDoublePoint> m_undo;
    std::vector<CDoublePoint> m_redo;
};
