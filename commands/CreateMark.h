#pragma once
// CCreateMark (interrupt type 12): a marking rectangle given by two corners,
// one per pair of points, until stepped back with no corner held.

#include "commands/PDFunc.h"

class CCreateMark : public CPDFunc {
public:
    void Start() override;
    CString GetName(CString& name) override;
    void OnPoint(CDoublePoint* point, CDC* dc, int decide) override;
    int Back() override;
    int Cancel() override;
    void SetCursor(CPoint* pos) override;
    int HasInput() override { return 1; }
    int GetInterruptType() override { return 12; }
};
