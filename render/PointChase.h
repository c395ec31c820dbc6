#pragma once
// One link of a chain of figures connected end to end (CEntitySearch::
// ChaseConnected): the entity and the two ends later figures are compared
// with.

#include "platform/core/Object.h"
#include "uitools/DoublePoint.h"

class CEntity;

class CChasePoint : public CObject {
public:
    CChasePoint() = default;
    ~CChasePoint() override = default;

    CEntity* m_pEntity = nullptr;  // the page's
    CDoublePoint m_Points[2];
};

// String shown while a chase runs.
constexpr unsigned IDS_CHASE_PROMPT = 24596;
