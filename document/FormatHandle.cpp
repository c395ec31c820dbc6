/*
 * Assignment keeps either the cache serial or the pointer, never both, and Get turns whichever was
 * kept into a container.
 */
#include "document/FormatHandle.h"

#include "document/DocumentCaches.h"

CFormatHandle& CFormatHandle::operator=(CDataContainer* format)
{
    m_nSerial = format != nullptr ? DocumentCaches().CachedFormatSerial(format) : 0;
    m_pOwned = m_nSerial != 0 ? nullptr : format;
    return *this;
}

CDataContainer* CFormatHandle::Get() const
{
    return m_nSerial != 0 ? DocumentCaches().CachedFormatOfSerial(m_nSerial) : m_pOwned;
}
