#pragma once
// CPDOffsetStepFunc: what the circle, three-point arc and ellipse commands
// share once a figure is done and the offset step (concentric copies) is
// due: the arrow with a question mark as cursor, no snapping, the plain
// cursor shape. Cancel steps back as Back does.

#include "commands/PDFunc.h"

class CPDOffsetStepFunc : public CPDFunc {
public:
    int Cancel() override;
    void SetCursor(CPoint* pos) override;
    int WantsSnap() override;
    int GetCursorShape() override;

protected:
    // The point count at which the offset step is due.
    virtual int OffsetState() const = 0;
};
