#pragma once
// CPDAssistGrid: a construction grid over a dragged range, as auxiliary
// lines or points, with the pitches and the kind asked in the Drawing
// Auxiliary Grid dialog. The whole grid is one undo step.

#include "commands/PDFunc.h"
#include "uitools/DoubleRect.h"

class CPDAssistGrid : public CPDFunc {
public:
    void Start() override;
    UINT NameId() const override;
    void OnPoint(CDoublePoint* point, CDC* dc, int decide) override;
    int Back() override;
    int Cancel() override { return 0; }

    // Adds the grid over the range (world units) with the pitches already
    // in world units; answers how many entities went to the view.
    int BuildGrid(const CDoubleRect& range, double xp, double yp, int type);
};
