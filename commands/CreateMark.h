#pragma once
// CCreateMark (interrupt type 12): a marking rectangle given by two corners,
// one per pair of points, until stepped back with no corner held.

#include "commands/TwoCornerCommand.h"

class CCreateMark : public CTwoCornerCommand {
public:
    void Start() override;
    CString GetName(CString& name) override;
    void SetCursor(CPoint* pos) override;
    int HasInput() override { return 1; }
    int GetInterruptType() override { return 12; }

protected:
    BOOL AcceptSecondCorner(const CDoublePoint& point) override;
    void OnRectangle(const CDoublePoint& first, const CDoublePoint& second) override;
};
