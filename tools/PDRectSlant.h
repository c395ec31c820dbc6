#pragma once
// CPDRectSlant: the parallelogram from a diagonal and a third vertex (box
// group, kind 2); it takes no typed input.

#include "tools/PDRectStd.h"

class CPDRectSlant : public CPDRectStd {
public:
    CPDRectSlant() = default;

    void Start() override;
    UINT NameId() const override;
    void OnPoint(CDoublePoint* point, CDC* dc, int decide) override;
    int Back() override;
    int Cancel() override;
    void SetCursor(CPoint* pos) override;
    void ShowInputBar() override;
    void ToggleInputMode() override;
    void ApplyTypedInput() override;
    int WantsSnap() override;
    CString GetStatusText(CString& text, CDoublePoint* point) override;
    int GetCursorShape() override;
};
