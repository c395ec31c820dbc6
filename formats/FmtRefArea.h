#pragma once
// CFmtRefArea (interrupt type 11): the rectangle of a format's reference
// area, dragged with two clicks; rectangles under 5 mm a side are ignored.

#include "commands/PDFunc.h"

class CFmtRefArea : public CPDFunc {
public:
    void Start() override;
    CString GetName(CString& name) override;
    void OnPoint(CDoublePoint* point, CDC* dc, int decide) override;
    int Back() override;
    int Cancel() override;
    int HasInput() override { return 1; }
    int GetInterruptType() override { return 11; }

    static CPDFunc* Make(int type, INT_PTR, INT_PTR, INT_PTR);
};

// The smallest side of a reference area (world units, 0.1 mm).
constexpr double kRefAreaMinimumSide = 50.0;
