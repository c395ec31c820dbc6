#pragma once
// CTwoCornerCommand: what the area zoom and the marking share: a rectangle
// given by two corners, the band shown from the first corner, Back dropping
// it, and the next rectangle taken at once.

#include "commands/PDFunc.h"

class CTwoCornerCommand : public CPDFunc {
public:
    void OnPoint(CDoublePoint* point, CDC* dc, int decide) override;
    int Back() override;
    int Cancel() override;

protected:
    // The second corner came; FALSE refuses it and the first corner stays.
    virtual BOOL AcceptSecondCorner(const CDoublePoint&) { return TRUE; }
    // The rectangle is done: the band is already dropped.
    virtual void OnRectangle(const CDoublePoint& first, const CDoublePoint& second) = 0;
};
