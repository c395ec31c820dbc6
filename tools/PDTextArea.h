#pragma once
// CPDTextArea: a text fitted into a box dragged from two corners. The
// string comes from the frame's character-input box or the numbering; the
// text is no taller than the box and is narrowed or broken into rows to fit.

#include "commands/CommandSteps.h"
#include "commands/PDFunc.h"

class CPDTextArea : public CPDFunc {
public:
    KV_COMMAND_STEPS_DECLARE
    CString GetStatusText(CString& text, CDoublePoint* point) override;
    void Activate() override;
    void OnTextSettingsChanged() override {}

    // The size of a text in a box of this height: the current size, or the
    // height cut to whole units when the box is lower, never below 1
    // (nor above the current size).
    static double SizeForBoxHeight(double current, double height);
};
