#pragma once
// CPDRectStd: the box from two diagonal corners (box group, kind 0), with
// plain, rounded or cut corners (Space) and, with the offset-input setting,
// concentric copies at a typed offset. ALT at the first click takes the
// first point as the centre instead; SHIFT makes the box square.

#include "commands/CommandSteps.h"
#include "tools/PDLine2p.h"

class CPDRectStd : public CPDLine2p {
public:
    CPDRectStd() = default;

    KV_COMMAND_STEPS_DECLARE
    void SetCursor(CPoint* pos) override;
    KV_COMMAND_INPUT_BAR_DECLARE
    void OnKeyDown(UINT key, UINT flags) override;
    int WantsSnap() override;
    CString GetStatusText(CString& text, CDoublePoint* point) override;
    int GetCursorShape() override;
    void OnShiftDown() override;
    void OnShiftUp() override;
    void OnAltDown() override;
    void OnAltUp() override;

    // The kind the command returns to after every box (1: centre box).
    int m_nBaseCenter = 0;
    // 1: the first point is the centre.
    int m_nCenter = 0;
    // 0 plain corners, 1 rounded, 2 cut.
    int m_nCornerMode = 0;
    // Radius or cut width in typed units.
    double m_dCornerValue = 0.0;

    // The text of a corner value as it is stored: its decimals, at least one.
    static CString FormatCornerValue(double value);

protected:
    void Reset();
    // Boxes from the upper-left and lower-right corners: count copies, each
    // step further out, the corners' radius grown by extra; one undo step.
    void BuildBoxes(CDoublePoint upperLeft, CDoublePoint lowerRight, int count, double step, double extra);

private:
    void SetPreviewSquare(int on);
};
