#pragma once
// CPDLineIntersect: the orthogonal line, a segment perpendicular to a
// picked line from a start point to the foot of the end point (line group,
// kind 6). It takes no offset: nothing tells where an offset perpendicular
// would lie.

#include "tools/PDLineParallel.h"

class CPDLineIntersect : public CPDLineParallel {
public:
    CPDLineIntersect();

    void Start() override;
    UINT NameId() const override;
    void ToggleInputMode() override;
};
