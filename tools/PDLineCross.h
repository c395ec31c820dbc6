#pragma once
// CPDLineCross: a horizontal and a vertical segment crossing at a centre,
// as wide and high as the vertex makes them, with the cross lines' fixed
// attributes (line group, kind 8).

#include "commands/CommandSteps.h"
#include "tools/PDLine2p.h"

class CPDLineCross : public CPDLine2p {
public:
    CPDLineCross() = default;

    void Start() override;
    UINT NameId() const override;
    void OnPoint(CDoublePoint* point, CDC* dc, int decide) override;
    KV_COMMAND_INPUT_BAR_DECLARE
};
