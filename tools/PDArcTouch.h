#pragma once
// The tangent circles of the arc group (command type 3, kinds 7 to 9): a
// circle of a given radius touching two elements (lines, polyline
// segments, circles, arcs), and circles touching three lines or three
// circles. The elements are picked one by one, then a position click
// chooses among the circles that fit; the preview keeps the elements.

#include "commands/CommandSteps.h"
#include "commands/PDFunc.h"

class CEntity;
class CRubberBand;

// What the three share: picking an element near the click.
class CPDArcTouchBase : public CPDFunc {
public:
    KV_COMMAND_INPUT_BAR_DECLARE
    // Space changes nothing in these commands.
    void OnKeyDown(UINT key, UINT flags) override;
    int WantsSnap() override;
    CString GetStatusText(CString& text, CDoublePoint* point) override;
    int Cancel() override;

    double m_dTangentRadius = 0.0;
    int m_bFirstCircular = 0;
    int m_bSecondCircular = 0;

protected:
    struct Element {
        CEntity* entity = nullptr;
        int circular = 0;
        int arc = 0;
        CDoublePoint centre;
        double radius = 0.0;
        CDoubleLine line;
    };
    // The nearest entity of the mask in the pick rectangle and its
    // geometry; false when there is none or it yields none.
    bool FindElement(unsigned mask, const CDoublePoint& click, Element& out) const;
    // Flashes the element and names what was picked.
    void ConfirmElement(const Element& el);
    // FindElement, then ConfirmElement; false when there is none (or, with
    // circularOnly, no circle or arc).
    bool PickElement(unsigned mask, const CDoublePoint& click, Element& out, bool circularOnly);
    void SendTouchCircle(const CDoublePoint& centre, double radius);
    void StartTouchBand(int mode);
    void SetTouchBandMode(int mode, bool redraw);
    // One element back, the band in the mode of two picked elements or of
    // one (-1: as it is).
    int BackOneStep(int modeWithTwo, int modeWithOne);
    // The commands of three elements: the circle found at the third click
    // (radius 0: none, the command waits for another click).
    // Their prompt: the numbered pick step, then the circle's placing.
    void ShowThreeElementPrompt(UINT pickPrompt);
    void PlaceThirdElementCircle(double radius, const CDoublePoint& centre);
};

class CPDArcTouch2E : public CPDArcTouchBase {
public:
    void Start() override;
    UINT NameId() const override;
    void OnPoint(CDoublePoint* point, CDC* dc, int decide) override;
    int Back() override;
    void ShowInputBar() override;
    void ApplyTypedInput() override;
    int GetSnapFilter() override;

private:
    void FixRadius(double r);
};

// Three lines or three circles: the same steps over another kind of element.
class CPDArcTouchThree : public CPDArcTouchBase {
public:
    void Start() override;
    UINT NameId() const override;
    void OnPoint(CDoublePoint* point, CDC* dc, int decide) override;
    int Back() override;
    int GetSnapFilter() override;

protected:
    struct Kind {
        unsigned mask;
        bool circular;
        UINT prompt;
        UINT name;
        // The band's mode with one, two and three elements picked.
        int bandOne;
        int bandTwo;
        int bandThree;
    };
    static const Kind kLines;
    static const Kind kCircles;
    explicit CPDArcTouchThree(const Kind& kind) : m_kind(kind) {}

private:
    bool IsPicked(const CRubberBand& band, int at, const Element& el) const;
    void Keep(CRubberBand& band, int at, const Element& el) const;

    const Kind& m_kind;
};

class CPDArcTouch3L : public CPDArcTouchThree {
public:
    CPDArcTouch3L() : CPDArcTouchThree(kLines) {}
};

class CPDArcTouch3C : public CPDArcTouchThree {
public:
    CPDArcTouch3C() : CPDArcTouchThree(kCircles) {}
};
