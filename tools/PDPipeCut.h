#pragma once
// CPDPipeCut: Cross Section. Two picks on the parallel lines of a pipe or
// shaft remove the stretch between them from both lines and draw a break
// mark of three arcs across the pipe at each end, as one undo step.

#include "commands/PDFunc.h"
#include "uitools/DoubleLine.h"

class CPDPipeCut : public CPDFunc {
public:
    void Start() override;
    UINT NameId() const override;
    void OnPoint(CDoublePoint* point, CDC* dc, int decide) override;
    int Back() override;
    int Cancel() override { return Back(); }
    int WantsSnap() override { return 0; }
    int GetSnapFilter() override { return 1; }

    // The break mark from s to e bulging along angle a, thickness t percent;
    // the arcs drawn (fewer when an arc cannot be made).
    int AddBreakMark(const CDoublePoint& s, const CDoublePoint& e, double a, int t, bool commitLast);

private:
    CEntity* PickLine(CDoubleLine& segment);
    void BuildBreak(CEntity* second, const CDoubleLine& secondSegment);

    CDoubleLine m_firstSegment;
    CEntity* m_pFirst = nullptr;
    double m_angle = 0.0;
};
