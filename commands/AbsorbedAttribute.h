#pragma once
// CAbsorbedAttribute (interrupt type 13): the attributes of a clicked
// element become the current ones (the values new elements take) and show
// in the attribute bar.

#include "commands/AttributeTransfer.h"

class CAbsorbedAttribute : public CAttributeTransfer {
public:
    CAbsorbedAttribute();

protected:
    void Transfer(CEntity* picked) override;
};
