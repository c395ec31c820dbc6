#pragma once
// Linear dimensions (command type 5): CPDMeasureLine measures a picked line,
// polyline segment or area edge (kind 0); CPDMeasure2p two given points
// (kind 1). Both are placed with the linear preview; Space cycles aligned,
// horizontal and vertical unless the segment is exactly horizontal or
// vertical, CTRL places the dimension line through the click.

#include "commands/CommandSteps.h"
#include "commands/PDFunc.h"

class CMeasurement;

class CPDMeasureLine : public CPDFunc {
public:
    KV_COMMAND_STEPS_DECLARE
    void OnKeyDown(UINT key, UINT flags) override;
    int WantsSnap() override;
    CString GetStatusText(CString& text, CDoublePoint* point) override;
    void OnCtrlDown() override;
    void OnCtrlUp() override;
    int GetSnapFilter() override;

    // A dimension between m_ptFirst and m_ptSecond placed at p, copied from
    // templ when given; handed to the view and kept as m_pLastDimension.
    // 0 when the placement is refused.
    int CreateDimension(const CDoublePoint& p, int free, CMeasurement* templ);

    int m_bBaseReady = 0;
    CMeasurement* m_pLastDimension = nullptr;   // the page's, not owned
    int m_bSwapEnds = 1;
    int m_bStartFixed = 0;
    CDoublePoint m_ptStart;
    int m_nSide = 1;
    double m_dStepAngle = 0.0;
    CDoublePoint m_ptFirst;
    CDoublePoint m_ptSecond;
    int m_bDirectionLocked = 0;

protected:
    // Both measured points are known and the placement is awaited.
    virtual bool IsPlacing() const { return m_nPoints >= 1; }
    virtual UINT StatusQualifier(int mode) const;
    // An exactly horizontal or vertical segment fixes the direction.
    void ApplyDirectionLock();
    // The linear preview over m_ptFirst and m_ptSecond.
    void StartLinearPreview();
    // The placement click of a held segment: the dimension or a refusal.
    void PlaceDimension(const CDoublePoint& p);
    void ShowPlacePrompt();
};

class CPDMeasure2p : public CPDMeasureLine {
public:
    KV_COMMAND_STEPS_DECLARE
    int WantsSnap() override;
    CString GetStatusText(CString& text, CDoublePoint* point) override;
    int GetSnapFilter() override;

protected:
    bool IsPlacing() const override { return m_nPoints >= 2; }
    UINT StatusQualifier(int mode) const override;
    // The two-point steps without the prompt.
    void TakePoint(const CDoublePoint& p);
};
