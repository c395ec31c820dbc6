#pragma once
// The ladder drawing commands of the command manager's circuit group
// (type 12): connect lines (kind 0, with serial chains and Ctrl-click OR
// branches), power lines (kind 1), the L-type OR (kind 2) and the 3 Point
// OR (kind 3); and the interrupt that moves a corner of a connect line or
// an OR (interrupt 23). They edit the page only through view messages.

#include "commands/PDFunc.h"

class CElecLine;
class COR;
class CPageInfo;
class CEntity;

constexpr int kCircuitCommandType = 12;
constexpr int kCircuitRestructureInterrupt = 23;

// The same-point tolerance of the circuit commands.
constexpr double kCircuitSamePoint = 1e-10;

// Copies the program's circuit settings of the current phase count into the
// line defaults the new entities take (SetCircuitLineDefaults and its kin).
void SyncCircuitLineDefaults();

// Two-circuit pages: whether a and b lie on different sides of the middle
// line (a point on the line counts as the right side). Only pages of kind 6
// or less laid out as two circuits have sides.
bool IsAcrossCircuitSides(const CPageInfo& page, const CDoublePoint& a, const CDoublePoint& b);

// The OR point m moved to q with its neighbours following, the segments
// staying horizontal or vertical; direction as the restructure preview holds
// it. False (nothing changed) when a tested segment would get zero length.
bool MoveOrPoint(COR& branch, int m, int direction, const CDoublePoint& q);
// The direction value the restructure preview takes for point m.
int OrMoveDirection(const COR& branch, int m);

// Base of the four circuit drawing commands: the checks and view questions
// they share.
class CPDCircuitBase : public CPDFunc {
protected:
    CPageInfo* PageRecord() const;
    bool RefusedAcrossSides(const CDoublePoint& a, const CDoublePoint& b);
    void Warn(UINT id);
    void Inform(UINT id);
    // Shape by the on-line test of the view at p.
    WORD ShapeAt(const CDoublePoint& p, WORD onLine, WORD elsewhere) const;
    bool HasCircuitGrid() const;
    int CircuitDirection() const;
    // The point on the opposite power line (message 0x818B when across,
    // else 0x818C); false when the view has none.
    bool OppositePowerLine(const CDoublePoint& from, bool across, CDoublePoint& out) const;
    // The document's end probes: whether the end of the segment from a to b
    // (horizontal or vertical) lies in a symbol.
    bool EndInSymbol(const CDoublePoint& a, const CDoublePoint& b, bool horizontal, BOOL startFlag,
                     BOOL endFlag) const;
    bool StartBetweenSymbolTerminals(const CDoublePoint& p) const;
    void EndPreview();
    void AddToPage(CEntity* e);
    void RedrawAtPointer();
    void Finish();
};

class CPDCircuitLine : public CPDCircuitBase {
public:
    void Start() override;
    UINT NameId() const override;
    void OnPoint(CDoublePoint* point, CDC* dc, int decide) override;
    int Back() override;
    int Cancel() override;
    int CanDecide() override { return m_bSerial; }
    int OnDoubleClick() override;
    void OnCircuitLineOption(int value) override;

    int m_bSerial = 0;

private:
    void StartLinePreview(const CDoublePoint& start);
    void OnSerialPoint(const CDoublePoint& p, int decide);
    void FinishLine();
    void FinishOr(const CDoublePoint& p);
};

class CPDCircuitPowerline : public CPDCircuitBase {
public:
    void Start() override;
    UINT NameId() const override;
    void OnPoint(CDoublePoint* point, CDC* dc, int decide) override;
    int Back() override;
    int Cancel() override { return Back(); }
    int OnDoubleClick() override { return m_nPoints == 1 ? 1 : 0; }
};

// Both OR commands: the first click.
class CPDCircuitOrBase : public CPDCircuitBase {
protected:
    void StartOr(const CDoublePoint& p);
    // A click of either OR command: the first starts the branch, a later
    // one across the sides is refused. TRUE when the click goes on to the
    // command's own steps, with its point in p.
    BOOL TakeLaterPoint(const CDoublePoint* point, CDoublePoint& p);
    // The finished branch goes on the page and the command starts again.
    void PlaceBranch(COR* branch);
    // Connect flags from the OR settings, shapes by the on-line rule.
    void FinishShapesAndFlags(COR& branch, const CDoublePoint& start, const CDoublePoint& end, bool swap);
};

class CPDCircuit3pOR : public CPDCircuitOrBase {
public:
    void Start() override;
    UINT NameId() const override;
    void OnPoint(CDoublePoint* point, CDC* dc, int decide) override;
    int Back() override;
    int Cancel() override { return Back(); }
};

class CPDCircuit4pOR : public CPDCircuitOrBase {
public:
    void Start() override;
    UINT NameId() const override;
    void OnPoint(CDoublePoint* point, CDC* dc, int decide) override;
    int Back() override;
    int Cancel() override;
};

// Interrupt 23: one end of a connect line or one point of an OR moves; the
// picked element is out of the page's list while it runs and back on every
// way out.
class CRestructCline : public CPDFunc {
public:
    CRestructCline(CEntity* element, int index);
    ~CRestructCline() override;
    void Start() override;
    UINT NameId() const override;
    void Activate() override;
    void OnPoint(CDoublePoint* point, CDC* dc, int decide) override;
    int Back() override;
    int Cancel() override;
    void OnKeyDown(UINT, UINT) override {}
    int WantsSnap() override { return 1; }
    int HasInput() override { return 1; }
    int GetInterruptType() override { return kCircuitRestructureInterrupt; }

    CEntity* m_pElement = nullptr;
    int m_nIndex = 0;
    int m_bReversed = 0;
    int m_bTakenOut = 0;  // the element is out of the page's list

private:
    void PutBack();
    CEntity* m_pWork = nullptr;  // the preview owns it once the preview exists
};

// The factories of type 12 kinds 0..3 and interrupt 23.
CPDFunc* CreateCircuitTool(int type, int kind);
void RegisterCircuitTools();
