#pragma once
// The one-click attribute commands on their base CAttributeTransfer: each
// click picks the nearest element of any kind a transfer takes (or says
// nothing was found) and hands it to the command's own transfer.

#include "commands/PDFunc.h"

class CEntity;

class CAttributeTransfer : public CPDFunc {
public:
    void Start() override;
    CString GetName(CString& name) override;
    void OnPoint(CDoublePoint* point, CDC* dc, int decide) override;
    void SetCursor(CPoint* pos) override;
    int WantsSnap() override { return 0; }
    int HasInput() override { return 1; }
    // Both transfer commands answer 13; nothing tells them apart by it.
    int GetInterruptType() override { return 13; }

protected:
    CAttributeTransfer(UINT nameId, UINT stepId, UINT cursor) : m_nameId(nameId), m_stepId(stepId), m_cursor(cursor) {}
    // The element the click picked (never null).
    virtual void Transfer(CEntity* picked) = 0;

private:
    UINT m_nameId;
    UINT m_stepId;
    UINT m_cursor;
};

// CAbsorbedAttribute (interrupt type 13): the attributes of a clicked
// element become the current ones (the values new elements take) and show
// in the attribute bar.
class CAbsorbedAttribute : public CAttributeTransfer {
public:
    CAbsorbedAttribute();

protected:
    void Transfer(CEntity* picked) override;
};

// CInjectAttribute (started as interrupt type 14): a clicked element is
// replaced by a copy that carries the current attributes, in one undo step.
class CInjectAttribute : public CAttributeTransfer {
public:
    CInjectAttribute();

protected:
    void Transfer(CEntity* picked) override;
};
