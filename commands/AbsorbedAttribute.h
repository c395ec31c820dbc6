#pragma once
// CAbsorbedAttribute (interrupt type 13): the attributes of a clicked
// element become the current ones (the values new elements take) and show
// in the attribute bar.

#include "commands/PDFunc.h"

class CAbsorbedAttribute : public CPDFunc {
public:
    void Start() override;
    CString GetName(CString& name) override;
    void OnPoint(CDoublePoint* point, CDC* dc, int decide) override;
    void SetCursor(CPoint* pos) override;
    int WantsSnap() override { return 0; }
    int HasInput() override { return 1; }
    int GetInterruptType() override { return 13; }
};
