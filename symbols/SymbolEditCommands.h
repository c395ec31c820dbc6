#pragma once
// The commands that set what a symbol page carries for placing it: its
// connection points (CSymPoint, interrupt type 7), its placement origin
// (CSymPosition, 8), its display and print range (CSymArea, 9) and the
// order of its attribute texts (CSymAttOrder, 10). The view starts them
// from its commands 33066, 33067, 33068 and 33590.

#include "commands/PDFunc.h"

// What the four have in common: each interrupts the running command (its
// interrupt type says which of them it is), takes input, is named by its
// string, and cancels as it steps back.
class CSymbolPageCommand : public CPDFunc {
public:
    CSymbolPageCommand(int interruptType, UINT nameId) : m_interruptType(interruptType), m_nameId(nameId) {}

    UINT NameId() const override { return m_nameId; }
    int Cancel() override { return Back(); }
    int HasInput() override { return 1; }
    int GetInterruptType() override { return m_interruptType; }

private:
    const int m_interruptType;
    const UINT m_nameId;
};

class CSymPoint : public CSymbolPageCommand {
public:
    CSymPoint();
    void Start() override;
    void OnPoint(CDoublePoint* point, CDC* dc, int decide) override;
    int Back() override { return 1; }
};

class CSymPosition : public CSymbolPageCommand {
public:
    CSymPosition();
    void Start() override;
    void OnPoint(CDoublePoint* point, CDC* dc, int decide) override;
    int Back() override { return 1; }
};

class CSymArea : public CSymbolPageCommand {
public:
    CSymArea();
    void Start() override;
    void OnPoint(CDoublePoint* point, CDC* dc, int decide) override;
    int Back() override;

    int Step() const { return m_nStep; }

private:
    int m_nStep = 0;
};

class CSymAttOrder : public CSymbolPageCommand {
public:
    CSymAttOrder();
    void Start() override;
    void OnPoint(CDoublePoint* point, CDC* dc, int decide) override;
    int Back() override;
    int WantsSnap() override { return 0; }
    void Activate() override;
    void SetCursor(CPoint* pos) override;

    // Moves text to the order position of the page's list: 0 after the
    // last imaginary entity before its old place (else to the head), k
    // after the k-th input-attribute text, at the end when there is no k-th
    // one. The texts' order numbers are cleared (-1). FALSE when it is not
    // in the list.
    static BOOL MoveAttributeText(CObList& list, CEntity* text, int position);

private:
    int m_nOrder = 0;
};

// Registers the four commands with the command manager.
void RegisterSymbolEditCommands();
