#pragma once
// Dimensions over several points (command type 5): CPDMeasureXPoints (kind 6)
// collects up to 255 points, by click or by a SHIFT rectangle, and places a
// set of horizontal dimensions between them in one of five layouts (chain,
// baseline from either end, cumulative from either end);
// CPDMeasureXPointsV (kind 7) does the same with vertical dimensions.

#include "commands/CommandSteps.h"
#include "commands/PDFunc.h"

class CMeasurement;

class CPDMeasureXPoints : public CPDFunc {
public:
    CPDMeasureXPoints() = default;

    KV_COMMAND_STEPS_DECLARE
    void OnKeyDown(UINT key, UINT flags) override;
    int WantsSnap() override;
    int HasInput() override;
    CString GetStatusText(CString& text, CDoublePoint* point) override;
    int CanDecide() override;
    int OnDoubleClick() override;
    void OnCtrlDown() override;
    void OnCtrlUp() override;
    int EscapeCancels() override;

    // Makes the set for a placement at p; 0 when the placement is refused.
    int CreateDimensionSet(const CDoublePoint& p, int free);
    // One dimension of the set between a and b through the dimension-line
    // point; null when none can be made.
    CMeasurement* NewDimension(CDoublePoint a, CDoublePoint b, CDoublePoint linePoint, int vertical);

    int m_bVertical = 0;
    int m_bPlacing = 0;
    int m_bArea = 0;
    // The collected points; the view marks each of them.
    CDoublePoint m_markPoints[kCommandPointCapacity];
    int m_nMarkCount = 0;
    int m_bLeaderGiven = 0;   // the leader start (XSP_FLAT) is in m_points[0]

protected:
    bool IsFlat() const;
    double Along(const CDoublePoint& p) const { return m_bVertical ? p.y : p.x; }
    double Across(const CDoublePoint& p) const { return m_bVertical ? p.x : p.y; }
    CDoublePoint Make(double along, double across) const
    {
        return m_bVertical ? CDoublePoint(across, along) : CDoublePoint(along, across);
    }

private:
    bool AddMarkPoint(const CDoublePoint& p);
    void RemoveMarkPoint(int index);
    void CollectRectangle(const CDoublePoint& corner);
    void StartSetPreview(const CDoublePoint& p);
    bool WaitsForLeader() const { return m_bPlacing && IsFlat() && !m_bLeaderGiven; }
};

class CPDMeasureXPointsV : public CPDMeasureXPoints {
public:
    CPDMeasureXPointsV() { m_bVertical = 1; }
    UINT NameId() const override;
};
