#pragma once
// CPDEditErase2P: Partial Line Delete. A click on a line, circle, arc or
// polyline deletes its part between the crossings with other elements
// nearest to the click; a click on empty space and a second point cut every
// such element the straight drag line crosses. Each use is one undo step.

#include "commands/PDFunc.h"

#include <vector>

class CArc;
class CEntity;
class CCircle;
class CPlLine;

class CPDEditErase2P : public CPDFunc {
public:
    void Start() override;
    UINT NameId() const override;
    void OnPoint(CDoublePoint* point, CDC* dc, int decide) override;
    int Back() override;
    int Cancel() override { return Back(); }
    int WantsSnap() override { return 0; }

    // The rules, public for their tests: each cuts its element on the page
    // at the click and answers whether it changed anything.
    bool CutLine(CEntity* line, const CDoublePoint& click, const std::vector<CDoublePoint>& cuts);
    bool CutCircle(CCircle* circle, const CDoublePoint& click, const std::vector<CDoublePoint>& cuts);
    bool CutArc(CArc* arc, const CDoublePoint& click, std::vector<CDoublePoint> cuts);
    bool CutPolyline(CPlLine* pl, const CDoublePoint& click, const CDoubleLine& segment,
                     const std::vector<CDoublePoint>& cuts);

private:
    void ClickElement(const CDoublePoint& click);
    void DragCut(const CDoublePoint& from, const CDoublePoint& to);
    bool CutAt(CEntity* e, const CDoublePoint& click, bool fromDrag);
    void Commit();
};

namespace kvtools {
// Removes a line (its start given) and adds back what lies outside p-q as
// move pen and line pairs with its attributes and line number, uncommitted.
// Nothing when p and q coincide.
void CutLineBetween(CPDFunc& f, CEntity* line, const CDoublePoint& start, const CDoublePoint& p,
                    const CDoublePoint& q);
} // namespace kvtools
