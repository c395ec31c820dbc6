#pragma once
// The construction commands (command type 8): auxiliary points at a click,
// between two points, as a perpendicular foot and as the crossing of two
// segments; auxiliary lines; the auxiliary grid. Partial Line Delete
// (types 9 and 10, one command). Also the division dialog of the view's
// Insert Division Points.

#include "commands/PDFunc.h"
#include "platform/win/Dialog.h"
#include "uitools/DoubleLine.h"

// An auxiliary point at every click.
class CPDAssistPoint : public CPDFunc {
public:
    void Start() override;
    UINT NameId() const override;
    void OnPoint(CDoublePoint* point, CDC* dc, int decide) override;
    int Back() override { return 0; }
    int Cancel() override { return 0; }
};

// Points dividing the span between two clicks into ASSIST/SEPNUM parts,
// added as one undo step.
class CPDAssistPointSep : public CPDFunc {
public:
    void Start() override;
    UINT NameId() const override;
    void OnPoint(CDoublePoint* point, CDC* dc, int decide) override;
    int Back() override;
    int Cancel() override { return Back(); }
    void ShowInputBar() override;
    void ApplyTypedInput() override;

    // The stored division count, 2 when the profile holds none in 2..255.
    static int StoredCount();
    static void StoreCount(int count);
};

// The foot of the perpendicular from a click on a picked segment's line.
class CPDAssistRightAngle : public CPDFunc {
public:
    void Start() override;
    UINT NameId() const override;
    void OnPoint(CDoublePoint* point, CDC* dc, int decide) override;
    int Back() override;
    int Cancel() override { return Back(); }
    void SetCursor(CPoint* pos) override;
    int WantsSnap() override { return m_nPoints != 0; }

private:
    CDoubleLine m_held;
};

// The crossing of the endless lines of two picked segments.
class CPDAssistLineCross : public CPDFunc {
public:
    void Start() override;
    UINT NameId() const override;
    void OnPoint(CDoublePoint* point, CDC* dc, int decide) override;
    int Back() override;
    int Cancel() override { return Back(); }
    void SetCursor(CPoint* pos) override;
    int WantsSnap() override { return 0; }

private:
    CDoubleLine m_held;
};

// Insert Division Points: the section count (2..255) and, for a circle, the
// start angle in degrees (-359..359).
class CDivisionDialog : public CDialog {
public:
    enum { IDD = 348 };
    enum { IDC_START_LABEL = 1337, IDC_SPIN = 1338, IDC_COUNT = 1339, IDC_ANGLE = 1340 };

    explicit CDivisionDialog(CWnd* pParent = nullptr);
    BOOL OnInitDialog() override;

    int m_nAngle = 0;
    UINT m_nCount = 2;
    BOOL m_bCircle = FALSE;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};

// The command of a kind of types 8 to 10; null for any other pair.
CPDFunc* CreateAssistTool(int type, int kind);
// Registers types 8 to 10 with the command manager.
void RegisterAssistTools();

// Runs the division dialog with the count and start angle given; on IDOK
// they hold the values chosen.
int RunDivisionDialog(CWnd* parent, int& count, int& angle, BOOL circle);
