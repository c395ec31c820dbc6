#pragma once
// CPDClosedCurve: the curve through the points, always closed (line group,
// kind 10).

#include "tools/PDOpenedCurve.h"

class CPDClosedCurve : public CPDOpenedCurve {
public:
    CPDClosedCurve() = default;

    UINT NameId() const override;

protected:
    bool IsClosing() const override;
};
