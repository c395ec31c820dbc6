#pragma once
// The ellipse and the regular polygon of the arc group (command type 3,
// kinds 5 and 6), both about a centre. The ellipse has the offset step of
// the circles; the polygon keeps its vertex count and its inscribed or
// circumscribed form in PARAMS/POLYGON_EDGE and POLYGON_OUTER.

#include "commands/CommandSteps.h"
#include "tools/PDOffsetStep.h"

class CPDArcEllipse : public CPDOffsetStepFunc {
public:
    void Start() override;
    UINT NameId() const override;
    void OnPoint(CDoublePoint* point, CDC* dc, int decide) override;
    int Back() override;
    KV_COMMAND_INPUT_BAR_DECLARE
    CString GetStatusText(CString& text, CDoublePoint* point) override;

    // The inclination stored for an ellipse about centre whose longer axis
    // runs through p: the direction from the point with the smaller x.
    static double Inclination(const CDoublePoint& centre, const CDoublePoint& p);

protected:
    int OffsetState() const override { return 4; }
};

class CPDArcPolygon : public CPDFunc {
public:
    CPDArcPolygon();

    KV_COMMAND_STEPS_DECLARE
    KV_COMMAND_INPUT_BAR_DECLARE
    void OnKeyDown(UINT key, UINT flags) override;
    int WantsSnap() override;
    CString GetStatusText(CString& text, CDoublePoint* point) override;
};
