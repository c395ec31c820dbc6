#pragma once
// The progress dialog as the helpers see it: the controls subsystem's
// modeless progress dialog implements it, tests record it.

#include "platform/core/Types.h"

class IProgressSink {
public:
    virtual ~IProgressSink() = default;
    virtual void SetRange(int lower, int upper) = 0;
    virtual void SetStep(int step) = 0;
    // Pumps pending messages, then advances; the previous position.
    virtual int StepIt() = 0;
    // Pumps pending messages; nonzero once after the user pressed Cancel.
    virtual BOOL CheckCancelButton() = 0;
};
