#pragma once
// CPDMeasureTrace (command type 5, kind 8): the user chooses lines,
// polylines, circles, arcs and curves by click or rectangle, sees the sum of
// their lengths and places it as a text.

#include "commands/CommandSteps.h"
#include "commands/PDFunc.h"

class CObList;
class CText;

class CPDMeasureTrace : public CPDFunc {
public:
    CPDMeasureTrace() = default;
    ~CPDMeasureTrace() override;

    KV_COMMAND_STEPS_DECLARE
    int WantsSnap() override;
    int HasInput() override;
    CString GetStatusText(CString& text, CDoublePoint* point) override;
    int CanDecide() override;
    int GetSnapFilter() override;

    // The shown length of the chosen elements (world length over the page
    // scale factor).
    double SumLengths() const;

    double m_dSum = 0.0;
    CObList* m_pLabelList = nullptr;   // the label for the moving preview; owned
    CDoublePoint m_ptLabelBase;
    int m_bPlacing = 0;
    CText* m_pLabel = nullptr;         // owned until placed
    int m_bAreaPending = 0;            // the rectangle's first corner is m_points[0]

private:
    void DropLabel();
    void ToggleFound(CObList* found);
    void DecideSum();
    void PlaceLabel(const CDoublePoint& p);
};
