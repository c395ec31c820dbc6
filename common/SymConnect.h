#pragma once
// One connection point of a placed symbol, in page coordinates. A symbol's
// connection list holds these.

#include "platform/core/Object.h"
#include "uitools/DoublePoint.h"

class CSymConnect : public CObject {
    DECLARE_DYNCREATE(CSymConnect)
public:
    CSymConnect();
    explicit CSymConnect(const CDoublePoint& point);
    ~CSymConnect() override;

    CDoublePoint m_Point;
};
