#pragma once
// The circle and arc commands of the arc group (command type 3, kinds 0 to
// 4): centre circle, two-point circle, three-point (or two points and a
// radius) circle, centre arc and three-point arc. Each can end in the
// offset step (CONFIG/OFFSET_INPUT) that adds concentric copies.

#include "commands/PDFunc.h"

class CPDArcCenterCircle : public CPDFunc {
public:
    void Start() override;
    CString GetName(CString& name) override;
    void OnPoint(CDoublePoint* point, CDC* dc, int decide) override;
    int Back() override;
    int Cancel() override;
    void SetCursor(CPoint* pos) override;
    void ShowInputBar() override;
    void ToggleInputMode() override;
    void ApplyTypedInput() override;
    int WantsSnap() override;
    CString GetStatusText(CString& text, CDoublePoint* point) override;
    int GetCursorShape() override;

protected:
    // The state of the offset step.
    virtual int OffsetState() const { return 2; }
    // The centre of the finished circle.
    virtual CDoublePoint FigureCentre() const { return m_points[0]; }
};

class CPDArc2pCircle : public CPDArcCenterCircle {
public:
    void Start() override;
    CString GetName(CString& name) override;
    void OnPoint(CDoublePoint* point, CDC* dc, int decide) override;
    void ShowInputBar() override;
    void ApplyTypedInput() override;
    CString GetStatusText(CString& text, CDoublePoint* point) override;

protected:
    CDoublePoint FigureCentre() const override;
};

// What the three-point circle and the three-point arc share: the first two
// points (the band grows with each), Back and Cancel, and the offset step's
// cursor, snap and cursor shape once the figure is done.
class CPDArcThreePoint : public CPDFunc {
public:
    int Back() override;
    int Cancel() override;
    void SetCursor(CPoint* pos) override;
    int WantsSnap() override;
    int GetCursorShape() override;

protected:
    // The first and second points; TRUE when point was one of them (or was
    // refused as a repeat), FALSE when the third point is due.
    BOOL TakeLeadingPoint(const CDoublePoint& point, int secondBandMode);
    // Back from two points to one: the band forgets the second.
    virtual void BackToFirstPoint();
};

class CPDArc3pCircle : public CPDArcThreePoint {
public:
    void Start() override;
    CString GetName(CString& name) override;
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
    CString GetName(CString& name) override;
    void OnPoint(CDoublePoint* point, CDC* dc, int decide) override;
    void ShowInputBar() override;
    void ToggleInputMode() override;
    void ApplyTypedInput() override;
    CString GetStatusText(CString& text, CDoublePoint* point) override;

protected:
    void BackToFirstPoint() override;
};

class CPDArc3pArc : public CPDArcThreePoint {
public:
    void Start() override;
    CString GetName(CString& name) override;
    void OnPoint(CDoublePoint* point, CDC* dc, int decide) override;
    void ShowInputBar() override;
    void ApplyTypedInput() override;
    CString GetStatusText(CString& text, CDoublePoint* point) override;

protected:
    void BackToFirstPoint() override;
};
