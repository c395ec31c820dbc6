#pragma once
// CInjectAttribute (started as interrupt type 14): a clicked element is
// replaced by a copy that carries the current attributes, in one undo step.

#include "commands/PDFunc.h"

class CInjectAttribute : public CPDFunc {
public:
    void Start() override;
    CString GetName(CString& name) override;
    void OnPoint(CDoublePoint* point, CDC* dc, int decide) override;
    void SetCursor(CPoint* pos) override;
    int WantsSnap() override { return 0; }
    int HasInput() override { return 1; }
    // Both transfer commands answer 13; nothing tells them apart by it.
    int GetInterruptType() override { return 13; }
};
