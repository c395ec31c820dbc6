#pragma once
// Circular dimensions (command type 5): CPDMeasureRadius (kind 4) dimensions
// a picked circle or arc as a diameter or a radius; CPDMeasureAngle (kind 5)
// the angle of an arc or between two line segments.

#include "commands/CommandSteps.h"
#include "commands/PDFunc.h"

class CPDMeasureRadius : public CPDFunc {
public:
    KV_COMMAND_STEPS_DECLARE
    void OnKeyDown(UINT key, UINT flags) override;
    int WantsSnap() override;
    CString GetStatusText(CString& text, CDoublePoint* point) override;
    int GetSnapFilter() override;

    CDoublePoint m_ptPickCenter;
    double m_dPickRadius = 0.0;

    // Kept for the program's run, so the next command starts with them:
    // 0 diameter, 1 radius; the display mode 0, 1 or 2.
    // (Held in TheRadiusDimensionState(), which the preview reads.)
    static int& s_nRadiusChoice;
    static int& s_nDisplayMode;
};

class CPDMeasureAngle : public CPDFunc {
public:
    KV_COMMAND_STEPS_DECLARE
    int WantsSnap() override;
    CString GetStatusText(CString& text, CDoublePoint* point) override;
    int GetSnapFilter() override;

    CDoublePoint m_ptAngleCenter;
    double m_dAngleStart = 0.0;     // radians
    double m_dAngleSweep = 0.0;     // radians, counter-clockwise
    CDoubleLine m_firstSegment;
    int m_nPickKind = 0;            // 1 an arc, 2 two line segments

private:
    bool IsAngleKnown() const;
    void PickFirst(const CDoublePoint& p);
    void PickSecondLine(const CDoublePoint& p);
    void PlaceAngle(const CDoublePoint& p);
};
