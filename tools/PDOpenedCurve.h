#pragma once
// CPDOpenedCurve: a smooth curve through three or more points (line group,
// kind 9), open unless the close-continuous-lines setting is on, made as
// one curve entity when the points are decided. CPDClosedCurve always closes.

#include "commands/CommandSteps.h"
#include "tools/PDPointChain.h"

class CPDOpenedCurve : public CPDPointChain {
public:
    CPDOpenedCurve() = default;

    KV_COMMAND_STEPS_DECLARE
    void OnCloseLine() override;

protected:
    // Whether the curve made now joins its last point to the first.
    virtual bool IsClosing() const;

private:
    void DecideCurve();
};
