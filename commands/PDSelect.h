#pragma once
// CPDSelect: the select command. It is the main program's current command
// and, as interrupt type 1, runs over drawing commands. Selection, grips,
// edit modes, prompts and its context menu come with a later step; until
// then it keeps the protocol's defaults.

#include "commands/PDFunc.h"

class CPDSelect : public CPDFunc {
public:
    // interruptType: -1 as the current command, 1 as an interrupt command.
    explicit CPDSelect(int interruptType = -1) : m_interruptType(interruptType) {}
    int GetInterruptType() override { return m_interruptType; }

private:
    int m_interruptType;
};
