/*
 * Constructs a COrderedItem, either with defaults or from key and rectangle.
 */
#include "common/OrderedItem.h"

IMPLEMENT_DYNCREATE(COrderedItem, CObject)

COrderedItem::COrderedItem() = default;
COrderedItem::COrderedItem(int key, const CDoubleRect& rect) : m_nKey(key), m_rcArea(rect) {}
COrderedItem::~COrderedItem() = default;
