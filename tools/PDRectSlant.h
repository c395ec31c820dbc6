#pragma once
// CPDRectSlant: the parallelogram from a diagonal and a third vertex (box
// group, kind 2); it takes no typed input.

#include "commands/CommandSteps.h"
#include "tools/PDRectStd.h"

class CPDRectSlant : public CPDRectStd {
public:
    CPDRectSlant() = default;

    KV_COMMAND_STEPS_DECLARE
    void SetCursor(CPoint* pos) override;
    KV_COMMAND_INPUT_BAR_DECLARE
    int WantsSnap() override;
    CString GetStatusText(CString& text, CDoublePoint* point) override;
    int GetCursorShape() override;
};
