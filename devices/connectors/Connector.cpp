/*
 * Finds a connector's pin by zero-based position, null when out of range, and frees both pin lists
 * with the connector.
 */
#include "devices/connectors/ConnectorRecords.h"

CConnector::~CConnector()
{
    DeletePins();
    FreeConnectorRecords<CPin_Wire>(m_ExtraPins);
}

CPin_Wire* CConnector::PinAt(int index) const
{
    if (index < 0)
        return nullptr;
    POSITION pos = m_Pins.FindIndex(index);
    return pos != nullptr ? static_cast<CPin_Wire*>(m_Pins.GetAt(pos)) : nullptr;
}

void CConnector::DeletePins() { FreeConnectorRecords<CPin_Wire>(m_Pins); }
