#pragma once
// CSymConnect: one connection point of a placed symbol, in world
// coordinates.

#include "platform/core/Object.h"
#include "uitools/DoublePoint.h"

class CSymConnect : public CObject {
public:
    CSymConnect() = default;
    explicit CSymConnect(const CDoublePoint& point) : m_Point(point) {}
    ~CSymConnect() override;

    CDoublePoint m_Point{0.0, 0.0};
};
