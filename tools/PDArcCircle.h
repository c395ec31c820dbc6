#pragma once
// The circle and arc commands of the arc group (command type 3, kinds 0 to
// 4): centre circle, two-point circle, three-point (or two points and a
// radius) circle, centre arc and three-point arc. Each can end in the
// offset step (CONFIG/OFFSET_INPUT) that adds concentric copies.

#include "commands/CommandSteps.h"
#include "tools/PDOffsetStep.h"

class CPDArcCenterCircle : public CPDOffsetStepFunc {
public:
    void Start() override;
    UINT NameId() const override;
    void OnPoint(CDoublePoint* point, CDC* dc, int decide) override;
    int Back() override;
    KV_COMMAND_INPUT_BAR_DECLARE
    CString GetStatusText(CString& text, CDoublePoint* point) override;

protected:
    int OffsetState() const override { return 2; }
    // The centre of the finished circle.
    virtual CDoublePoint FigureCentre() const { return m_points[0]; }
};

class CPDArc2pCircle : public CPDArcCenterCircle {
public:
    void Start() override;
    UINT NameId() const override;
    void OnPoint(CDoublePoint* point, CDC* dc, int decide) override;
    void ShowInputBar() override;
    void ApplyTypedInput() override;
    CString GetStatusText(CString& text, CDoublePoint* point) override;

protected:
    CDoublePoint FigureCentre() const override;
};

// What the three-point circle and the three-point arc share: the first two
// points (the band grows with each) and Back; the offset step is due at three.
class CPDArcThreePoint : public CPDOffsetStepFunc {
public:
    int Back() override;

protected:
    int OffsetState() const override { return 3; }
    // The first and second points; TRUE when point was one of them (or was
    // refused as a repeat), FALSE when the third point is due.
    BOOL TakeLeadingPoint(const CDoublePoint& point, int secondBandMode);
    // Back from two points to one: the band forgets the second.
    virtual void BackToFirstPoint();
};

class CPDArc3pCircle : public CPDArcThreePoint {
public:
    void Start() override;
    UINT NameId() const override;
    void OnPoint(CDoublePoint* point, CDC* dc, int decide) override;
    void ShowInputBar() override;
    void ApplyTypedInput() override;
    CString GetStatusText(CString& text, CDoublePoint* point) override;

    // The circle through three points within the accepted bounds; 0 when
    // they are in a line or the centre is too far away.
    static double CircleThrough(const CDoublePoint& a, const CDoublePoint& b, const CDoublePoint& c,
                                CDoublePoint& centre);
};

class CPDArcCenterArc : public CPDArcThreePoint {
public:
    void Start() override;
    UINT NameId() const override;
    void OnPoint(CDoublePoint* point, CDC* dc, int decide) override;
    KV_COMMAND_INPUT_BAR_DECLARE
    CString GetStatusText(CString& text, CDoublePoint* point) override;

protected:
    void BackToFirstPoint() override;
};

class CPDArc3pArc : public CPDArcThreePoint {
public:
    void Start() override;
    UINT NameId() const override;
    void OnPoint(CDoublePoint* point, CDC* dc, int decide) override;
    void ShowInputBar() override;
    void ApplyTypedInput() override;
    CString GetStatusText(CString& text, CDoublePoint* point) override;

protected:
    void BackToFirstPoint() override;
};
