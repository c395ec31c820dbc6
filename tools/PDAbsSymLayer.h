#pragma once
// CPDAbsSymLayer: Extract Specified Layer in Symbol. The user picks a placed
// symbol; the elements of its definition on the chosen layer (setting
// ABSSYMLAYER/NB) are copied onto the current layer and colour, and placed
// as free elements, as often as wanted, with a magnification and an angle.

#include "commands/CommandSteps.h"
#include "commands/PDFunc.h"
#include "platform/core/ObList.h"
#include "uitools/DoublePoint.h"

class CPDAbsSymLayer : public CPDFunc {
public:
    CPDAbsSymLayer() = default;
    ~CPDAbsSymLayer() override;

    void Start() override;
    UINT NameId() const override;
    void OnPoint(CDoublePoint* point, CDC* dc, int decide) override;
    int Back() override;
    int Cancel() override { return Back(); }
    void SetCursor(CPoint* pos) override;
    KV_COMMAND_INPUT_BAR_DECLARE
    int WantsSnap() override { return m_nPoints != 0 ? 1 : 0; }
    int GetSnapFilter() override { return 0x40000000; }

    // The layer number of the setting (default 6).
    static int ExtractionLayer();

    // What the tests look at.
    CObList& Extracted() { return m_list; }
    const CDoublePoint& BasePoint() const { return m_base; }

private:
    void Pick(const CDoublePoint& point);
    void Place(const CDoublePoint& point);
    void EmptyList();
    double PreviewScale() const;
    double PreviewAngle() const;

    CObList m_list{10};
    CDoublePoint m_base;
    // The preview's values while no preview exists (a view without one).
    double m_scale = 1.0;
    double m_angle = 0.0;
};
