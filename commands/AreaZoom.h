#pragma once
// CAreaZoom (interrupt type 2): zooms the view to a rectangle given by two
// corners, and stays for the next rectangle until stepped back.

#include "commands/TwoCornerCommand.h"

class CAreaZoom : public CTwoCornerCommand {
public:
    void Start() override;
    void SetCursor(CPoint* pos) override;
    int WantsSnap() override { return 0; }
    int HasInput() override { return 1; }
    int GetInterruptType() override { return 2; }

protected:
    void OnRectangle(const CDoublePoint& first, const CDoublePoint& second) override;
};
