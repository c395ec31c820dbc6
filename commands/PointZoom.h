#pragma once
// CPointZoom (interrupt type 3): zooms in about a clicked point, or out one
// step while SHIFT is held.

#include "commands/PDFunc.h"

class CPointZoom : public CPDFunc {
public:
    void Start() override;
    void OnPoint(CDoublePoint* point, CDC* dc, int decide) override;
    int Back() override { return 1; }
    int Cancel() override { return Back(); }
    void SetCursor(CPoint* pos) override;
    int WantsSnap() override { return 0; }
    int HasInput() override { return 1; }
    int GetInterruptType() override { return 3; }
};
