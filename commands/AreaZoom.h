#pragma once
// CAreaZoom (interrupt type 2): zooms the view to a rectangle given by two
// corners, and stays for the next rectangle until stepped back.

#include "commands/PDFunc.h"

class CAreaZoom : public CPDFunc {
public:
    void Start() override;
    void OnPoint(CDoublePoint* point, CDC* dc, int decide) override;
    int Back() override;
    int Cancel() override;
    void SetCursor(CPoint* pos) override;
    int WantsSnap() override { return 0; }
    int HasInput() override { return 1; }
    int GetInterruptType() override { return 2; }
};
