#pragma once
// A key and a rectangle, kept in lists in ascending key order (equal keys
// by descending top y).

#include "platform/core/Object.h"
#include "uitools/DoubleRect.h"

class COrderedItem : public CObject {
    DECLARE_DYNCREATE(COrderedItem)
public:
    COrderedItem();
    COrderedItem(int key, const CDoubleRect& rect);
    ~COrderedItem() override;

    int m_nKey = 0;
    CDoubleRect m_rcArea;
};
