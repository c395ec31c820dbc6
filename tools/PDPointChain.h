#pragma once
// CPDPointChain: a command that takes a chain of points one at a time,
// clicked or typed (absolute, or relative to the last point once one is
// held), and is decided once it holds three points or more. The curves and
// the hatched polygon are such chains; each keeps its own start, steps
// back and decision.

#include "commands/PDFunc.h"

class CPDPointChain : public CPDFunc {
public:
    void ShowInputBar() override;
    void ToggleInputMode() override;
    void ApplyTypedInput() override;
    // The pointer's coordinates against the user origin.
    CString GetStatusText(CString& text, CDoublePoint* point) override;
    int CanDecide() override;
    int OnDoubleClick() override;

protected:
    // Fewer points make no curve and no area.
    static constexpr int kFewestChainPoints = 3;
};
