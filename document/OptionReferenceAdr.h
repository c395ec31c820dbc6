#pragma once
// COptionReferenceAdr: one place of an option area: the option number (or
// the number a conditional area names), the place text, the page and the
// area.

#include "platform/core/Object.h"
#include "uitools/DoubleRect.h"
#include "uitools/StringEx.h"

class COptionReferenceAdr : public CObject {
public:
    COptionReferenceAdr() = default;
    ~COptionReferenceAdr() override;

    CStringEx m_strOptionNo;
    CStringEx m_strPlace;
    int m_nPage = 0;
    CDoubleRect m_Rect{0.0, 0.0, 0.0, 0.0};
};
