#pragma once
// CPDOpenedCurve: a smooth curve through three or more points (line group,
// kind 9), open unless the close-continuous-lines setting is on, made as
// one curve entity when the points are decided. CPDClosedCurve always closes.

#include "commands/PDFunc.h"

class CPDOpenedCurve : public CPDFunc {
public:
    CPDOpenedCurve() = default;

    void Start() override;
    UINT NameId() const override;
    void OnPoint(CDoublePoint* point, CDC* dc, int decide) override;
    int Back() override;
    int Cancel() override;
    void ShowInputBar() override;
    void ToggleInputMode() override;
    void ApplyTypedInput() override;
    CString GetStatusText(CString& text, CDoublePoint* point) override;
    int CanDecide() override;
    void OnCloseLine() override;
    int OnDoubleClick() override;

protected:
    // Whether the curve made now joins its last point to the first.
    virtual bool IsClosing() const;

private:
    void DecideCurve();
};
