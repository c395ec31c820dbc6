#pragma once
// CMarkSet (interrupt types 15 to 22): a mark built of ordinary entities at
// each clicked point: a filled dot, a slash, an open arrowhead or a short
// bar, sized by the mark size setting (CIRCUIT/DOT2R).

#include "commands/PDFunc.h"

// Values of CMarkSet::m_markKind.
enum MarkKind {
    MarkDot = 0,
    MarkSlash = 1,
    MarkArrowUp = 2,
    MarkArrowRight = 3,
    MarkArrowDown = 4,
    MarkArrowLeft = 5,
    MarkTermHorizontal = 6,
    MarkTermVertical = 7,
};

class CMarkSet : public CPDFunc {
public:
    void Start() override;
    CString GetName(CString& name) override;
    void OnPoint(CDoublePoint* point, CDC* dc, int decide) override;
    int Back() override;
    int Cancel() override;
    void SetCursor(CPoint* pos) override;
    void OnKeyDown(UINT key, UINT flags) override;
    int WantsSnap() override { return 1; }
    int HasInput() override { return 1; }
    int GetInterruptType() override { return 15; }
    void Activate() override;

    // The kind an interrupt type 15..22 starts, -1 for another type.
    static int KindOfInterruptType(int type);
    // The preview mode of a kind.
    static int PreviewModeOf(int kind);
    // The kind Space turns to (arrows clockwise, terms swapped).
    static int NextKindOnSpace(int kind);

    int m_markKind = MarkDot;
};
