/*
 * Deletes the entries a group still holds when it is destroyed.
 */
#include "circuit/MapTable.h"

#include "circuit/CircuitCheckTable.h"

CMapTable::~CMapTable()
{
    while (!m_List.IsEmpty())
        delete static_cast<CCircuitCheckTable*>(m_List.RemoveHead());
}
