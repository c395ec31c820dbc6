#pragma once
// CPDTextArc: writes a string along a circle or an arc, outside it (kind 3)
// or inside it (kind 4). With CIRCUM_STR/INSTRUCT_ANGLE on, the circle comes
// from three points (a centre or a picked circle, a start point and an end
// point); off, one click on a circle or an arc takes it whole.

#include "commands/CommandSteps.h"
#include "commands/PDFunc.h"

class CCircumStr;

class CPDTextArc : public CPDFunc {
public:
    explicit CPDTextArc(int inner = 0) : m_bInner(inner) {}

    KV_COMMAND_STEPS_DECLARE
    void SetCursor(CPoint* pos) override;
    void ShowInputBar() override;
    void ApplyTypedInput() override;
    int WantsSnap() override;
    CString GetStatusText(CString& text, CDoublePoint* point) override;
    void Activate() override;
    void OnTextSettingsChanged() override {}
    int GetSnapFilter() override { return 6; }

    // The central angle from start to end (radians, 0..2pi), counter-clockwise.
    static double CentralAngle(double start, double end);

    // 0 outer, 1 inner; copied into every text made.
    int m_bInner;

private:
    static bool ThreePointStyle();
    void OnPick(const CDoublePoint& point);
    void OnCentre(const CDoublePoint& point);
    void OnStartPoint(const CDoublePoint& point);
    void OnEndPoint(const CDoublePoint& point);
    CCircumStr* MakeText(const CDoublePoint& at, const CString& typed, const CDoublePoint& centre, double radius,
                         double start, double sweep) const;
    // The dialog over the shown circle or arc, marked red meanwhile; afterwards
    // the view draws it in afterMode (32813: 0 normal, 10 erased). IDOK with
    // the string and the angles (degrees).
    int RunDialog(CEntity* shown, LPARAM afterMode, double start, double sweep, CString& typed, double& startOut,
                  double& sweepOut);
    void HandOver(CCircumStr* text);
    // The text typed in the frame's box placed on the circle or arc; without
    // one the command says so and waits.
    void PlaceFrameText(const CDoublePoint& point, const CDoublePoint& centre, double radius, double start,
                        double sweep);
};
