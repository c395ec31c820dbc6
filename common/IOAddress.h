#pragma once
// An I/O address text and the point it was found at, as the wire-number
// address matching collects them.

#include "platform/core/Object.h"
#include "uitools/DoublePoint.h"
#include "uitools/StringEx.h"

class CIOAddress : public CObject {
    DECLARE_DYNCREATE(CIOAddress)
public:
    CIOAddress();
    ~CIOAddress() override;

    CStringEx m_Text;
    CDoublePoint m_Point;
};
