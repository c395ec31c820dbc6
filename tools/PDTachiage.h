#pragma once
// CPDTachiage: "Up/Down Mark", a box spanned by two clicks whose height of
// change and kind of mark the Up/Down Mark dialog asks for.

#include "commands/CommandSteps.h"
#include "commands/PDFunc.h"

class CTachiage;

class CPDTachiage : public CPDFunc {
public:
    KV_COMMAND_STEPS_DECLARE
    void ShowInputBar() override;
    void ToggleInputMode() override {}
    int WantsSnap() override { return 0; }
    int HasInput() override;

    // The mark of a box (any two corners), its height and kind.
    static CTachiage* MakeMark(const CDoublePoint& a, const CDoublePoint& b, int height, int mark);
};
