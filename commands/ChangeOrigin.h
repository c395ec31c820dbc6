#pragma once
// CChangeOrigin (interrupt type 4): each click makes the snapped point the
// user origin of the view.

#include "commands/PDFunc.h"

class CChangeOrigin : public CPDFunc {
public:
    void Start() override;
    void OnPoint(CDoublePoint* point, CDC* dc, int decide) override;
    int Back() override { return 1; }
    int Cancel() override { return Back(); }
    void SetCursor(CPoint* pos) override;
    int HasInput() override { return 1; }
    int GetInterruptType() override { return 4; }
    // The click is snapped, but the view does not report how.
    int ShowsSnapMessage() override { return 0; }
};
