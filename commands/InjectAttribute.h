#pragma once
// CInjectAttribute (started as interrupt type 14): a clicked element is
// replaced by a copy that carries the current attributes, in one undo step.

#include "commands/AttributeTransfer.h"

class CInjectAttribute : public CAttributeTransfer {
public:
    CInjectAttribute();

protected:
    void Transfer(CEntity* picked) override;
};
