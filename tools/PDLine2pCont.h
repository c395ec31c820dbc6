#pragma once
// CPDLine2pCont: the continuous line, a chain of segments through any
// number of points, added to the page as one step when the chain is decided
// (double click, the Decide command). Closed back to its first point when
// the close-continuous-lines setting is on.

#include "commands/CommandSteps.h"
#include "tools/PDLine2p.h"

class CPDLine2pCont : public CPDLine2p {
public:
    CPDLine2pCont() = default;

    KV_COMMAND_STEPS_DECLARE
    KV_COMMAND_INPUT_BAR_DECLARE
    int CanDecide() override;
    int OnDoubleClick() override;
    void OnCtrlDown() override;
    void OnCtrlUp() override;

private:
    void DecideChain();
};
