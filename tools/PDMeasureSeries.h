#pragma once
// Runs of linear dimensions (command type 5): CPDMeasureSeries (kind 2)
// chains dimensions on one dimension line, each from where the last one
// ended; CPDMeasureParallel (kind 3) stacks them from one common point, each
// line one stack pitch further out. A run starts from a picked horizontal,
// vertical or aligned dimension or from a new two-point dimension, and goes
// on until Back or Cancel.

#include "tools/PDMeasureLine.h"

class CPDMeasureRun : public CPDMeasure2p {
public:
    void Start() override;
    void OnPoint(CDoublePoint* point, CDC* dc, int decide) override;
    int Back() override;
    int Cancel() override;
    int HasInput() override;
    int GetSnapFilter() override;

protected:
    virtual bool IsParallel() const = 0;

private:
    // The next template from m_pLastDimension, handed to the run preview.
    void StartRun();
    // A click during the run; 1 when a dimension was made.
    int PlaceRunDimension(const CDoublePoint& p);
    // +1 or -1 from the template's measured point and dimension-line end.
    static int SideOf(const CMeasurement& m, const CDoublePoint* marks);
    void LeaveRun();

    // The template's second point when the step began: the far end of the
    // dimension the run came from. A click back on its side of the run's
    // point does not move the run's point on.
    CDoublePoint m_ptRunBack;
};

class CPDMeasureSeries : public CPDMeasureRun {
public:
    UINT NameId() const override;

protected:
    bool IsParallel() const override { return false; }
};

class CPDMeasureParallel : public CPDMeasureRun {
public:
    UINT NameId() const override;

protected:
    bool IsParallel() const override { return true; }
};
