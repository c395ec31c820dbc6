#pragma once
// CPDPointChain: a command that takes a chain of points one at a time,
// clicked or typed (absolute, or relative to the last point once one is
// held), and is decided once it holds three points or more. The curves and
// the hatched polygon are such chains; each keeps its own start, steps
// back and decision.

#include "commands/CommandSteps.h"
#include "commands/PDFunc.h"

class CPDPointChain : public CPDFunc {
public:
    KV_COMMAND_INPUT_BAR_DECLARE
    // The pointer's coordinates against the user origin.
    CString GetStatusText(CString& text, CDoublePoint* point) override;
    int CanDecide() override;
    int OnDoubleClick() override;

protected:
    // Fewer points make no curve and no area.
    static constexpr int kFewestChainPoints = 3;
};
