#pragma once
// CPDLineH: the horizontal line from a start point; the second point gives only
// its length (line group, kind 3).

#include "tools/PDLine2p.h"

class CPDLineH : public CPDLine2p {
public:
    CPDLineH() = default;

    void Start() override;
    CString GetName(CString& name) override;
    void OnPoint(CDoublePoint* point, CDC* dc, int decide) override;
    void ShowInputBar() override;
    void ToggleInputMode() override;
    void ApplyTypedInput() override;
    CString GetStatusText(CString& text, CDoublePoint* point) override;
};
